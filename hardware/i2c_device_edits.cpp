// The changes a user makes to the simulated I2C devices through the I2C
// Devices window, kept apart from the window so they follow the same rules
// from a test or a script: which addresses Add takes, the temperature and
// pin inputs set from outside, register edits and their texts.

#include "hardware/i2c_device_edits.h"
#include <algorithm>
#include <cmath>
#include "environment/status_bar.h"
#include "interpreter/number_format.h"

namespace tarvelo {

// Applies user edits to the shared device table, whose first i2c_device_count entries are in use.
// The public functions that take an index ignore one out of range, giving an empty string where
// they return text. Adding goes in steps: the refusal functions return an empty string when there
// is no objection, and i2c_address_refusal also delivers the parsed address for add_i2c_device_at.
// Direct changes to the table set i2c_devices_changed. The selection is an index, with -1 for
// none, so it has to be clamped again whenever the table shrinks.
int i2c_selected_device = -1;

static bool valid_index(int index) { return index >= 0 && index < i2c_device_count; }
// The index is not checked here, so callers must test it with valid_index or bound it themselves.
static I2cDevice& device_at(int index) { return i2c_devices[static_cast<size_t>(index)]; }

bool i2c_selection_valid() { return valid_index(i2c_selected_device); }

void clamp_i2c_selection() {
  // The order of the two steps matters. Index 3 with three devices left becomes 2; with none left
  // it becomes -1, and the second step then leaves it there. A selection of -1 moves to the first
  // device as soon as there is one.
  if (i2c_selected_device >= i2c_device_count) i2c_selected_device = i2c_device_count - 1;
  if (i2c_selected_device < 0 && i2c_device_count > 0) i2c_selected_device = 0;
}

// ---- typed numbers ----

static int digit_value(QChar c) {
  // Only capitals are recognised, so the text must be upper-cased first. Letters past F get values
  // of 16 or more, and other characters 99, which no base used here accepts.
  const char16_t u = c.unicode();
  if (u >= u'0' && u <= u'9') return u - u'0';
  if (u >= u'A' && u <= u'Z') return u - u'A' + 10;
  return 99;
}

// Reading stops at the first character that is not a digit of the base, so 48C in base 10 gives
// 48, and text without a leading digit gives 0.
static int64_t digits_in_base(QStringView digits, int base) {
  uint64_t value = 0;
  const uint64_t limit = static_cast<uint64_t>(INT64_MAX);
  for (QChar c : digits) {
    const int d = digit_value(c);
    if (d >= base) break;
    // Tested before multiplying, so the value never passes INT64_MAX; a number too long to fit
    // gives INT64_MAX itself.
    if (value > (limit - static_cast<uint64_t>(d)) / static_cast<uint64_t>(base)) return INT64_MAX;
    value = value * static_cast<uint64_t>(base) + static_cast<uint64_t>(d);
  }
  return static_cast<int64_t>(value);
}

// Prefixes win over the default: &H48, 0x48 and $48 are all 72, while a bare 48 is 72 only with
// hexadecimal_default. The % prefix for binary works only without that default. A minus sign is
// not a digit, so -5 gives 0.
int64_t parse_typed_number(const QString& text, bool hexadecimal_default) {
  const QString upper = text.trimmed().toUpper();
  const QStringView t(upper);
  if (t.startsWith(u"&H") || t.startsWith(u"0X")) return digits_in_base(t.mid(2), 16);
  if (t.startsWith(u"$")) return digits_in_base(t.mid(1), 16);
  if (t.startsWith(u"&B")) return digits_in_base(t.mid(2), 2);
  if (hexadecimal_default) return digits_in_base(t, 16);
  if (t.startsWith(u"%")) return digits_in_base(t.mid(1), 2);
  return digits_in_base(t, 10);
}

// ---- adding and removing ----

QString i2c_bus_full_refusal() {
  if (i2c_device_count < i2c_max_devices) return QString();
  return QStringLiteral("The I2C bus already has ") + QString::number(i2c_max_devices) + QStringLiteral(" devices.");
}

QString i2c_address_refusal(const QString& typed, int64_t& address) {
  const int64_t value = parse_typed_number(typed, true);
  // This also refuses unreadable text, which parses as 0, and overlong numbers, which parse as
  // INT64_MAX.
  if (value < 0x08 || value > 0x77) return QStringLiteral("The address must be between &H08 and &H77.");
  if (find_i2c_device(value) >= 0)
    return QStringLiteral("There is already a device at ") + hex_byte_text(value) + QStringLiteral(".");
  // Written only on success, so after a refusal the caller's address is unchanged.
  address = value;
  return QString();
}

QString i2c_default_address_text(int64_t type) { return hex_byte_text(i2c_default_address(type)).mid(2); }

int add_i2c_device_at(int64_t type, int64_t address, int64_t register_count) {
  const int index = append_i2c_device(type, address, register_count);
  // A failed append gives a negative index, and the selection then stays where it was.
  if (index >= 0) i2c_selected_device = index;
  return index;
}

void remove_i2c_device_at(int index) {
  if (!valid_index(index)) return;
  // Later devices move down one place, keeping the table free of gaps and in order. The old last
  // slot keeps a stale copy, which the lowered count puts out of use.
  for (int k = index; k + 1 < i2c_device_count; ++k) device_at(k) = device_at(k + 1);
  --i2c_device_count;
  i2c_devices_changed = 1;
  // Must follow the lowered count, so that a selection on the old last row moves to the new last
  // one.
  clamp_i2c_selection();
}

// ---- set from outside ----

QString set_i2c_temperature_text(int index, const QString& typed) {
  if (!valid_index(index)) return QString();
  QString text = typed;
  // The comma is replaced in a copy, so 21,5 is read as 21.5 while the message below can still
  // quote what was typed.
  const double value = decimal_text_to_number(text.replace(u',', u'.').trimmed());
  if (!std::isfinite(value)) {
    set_status_text(QStringLiteral("Not a temperature: ") + typed);
    return QString();
  }
  I2cDevice& device = device_at(index);
  // Out-of-range values are limited, not refused: 200 is stored as 125, and the returned text is
  // 125.00.
  device.temperature = std::clamp(value, -55.0, 125.0);
  i2c_devices_changed = 1;
  const QString reading = QString::number(device.temperature, 'f', 2);
  set_status_text(i2c_device_type_name(device.type) + QStringLiteral(" at ") + hex_byte_text(device.address) +
                  QStringLiteral(" now reads ") + reading + QStringLiteral(" C"));
  return reading;
}

void set_pcf8574_input(int index, int bit, bool high) {
  if (!valid_index(index) || bit < 0 || bit > 7) return;
  I2cDevice& device = device_at(index);
  // Each pin is one bit of inputs: bit 3 sets or clears the value 8 and leaves the other seven
  // alone.
  if (high) device.inputs |= int64_t{1} << bit;
  else device.inputs &= ~(int64_t{1} << bit);
  i2c_devices_changed = 1;
}

void set_i2c_clock_to_pc_time(int index) {
  if (!valid_index(index)) return;
  device_at(index).clock_offset = 0;
  i2c_devices_changed = 1;
}

void erase_i2c_eeprom(int index) {
  if (!valid_index(index)) return;
  // An erased EEPROM cell reads as all ones, hence 0xFF rather than 0.
  device_at(index).memory.fill(0xFF);
  i2c_devices_changed = 1;
}

// ---- registers ----

QString i2c_register_name(const I2cDevice& device, int64_t reg) {
  // The position in each list is the register number, so the order must not change. QStringList's
  // value() gives an empty string for a position outside the list, so reg needs no range check.
  static const QStringList ds3231 = QStringLiteral(
      "Seconds,Minutes,Hours,Day of week,Date,Month,Year,Alarm 1 seconds,Alarm 1 minutes,Alarm 1 hours,Alarm 1 day,"
      "Alarm 2 minutes,Alarm 2 hours,Alarm 2 day,Control,Status,Aging offset,Temperature MSB,Temperature LSB")
                                        .split(u',');
  static const QStringList lm75 =
      QStringLiteral("Temperature,Configuration,Hysteresis (Thyst),Over-temperature (Tos)").split(u',');
  static const QStringList pcf8574 = QStringLiteral(
      "Input pins (from outside),Outputs (written by the Pico),Read value (inputs AND outputs)")
                                         .split(u',');
  const qsizetype k = static_cast<qsizetype>(reg);
  switch (device.type) {
    case i2c_ds3231: return hex_byte_text(reg) + QStringLiteral("  ") + ds3231.value(k);
    case i2c_lm75: return QString::number(reg) + QStringLiteral("  ") + lm75.value(k);
    case i2c_pcf8574: return pcf8574.value(k);
    case i2c_24c32:
      // The mask keeps the label within 4096 bytes, which always fits three hex digits.
      return QStringLiteral("Byte &H") + QString::number(reg & 0xFFF, 16).toUpper().rightJustified(3, u'0');
    default: return QStringLiteral("Register ") + hex_byte_text(reg);
  }
}

static QString padded(int64_t value, int base, int width) {
  return QString::number(static_cast<qulonglong>(value), base).toUpper().rightJustified(width, u'0');
}

QStringList register_value_text(int64_t value, int width) {
  // Masking first turns a negative value into its register bits: -1 at width 8 gives &HFF, 255 and
  // 11111111.
  const int64_t masked = value & ((int64_t{1} << width) - 1);
  return {QStringLiteral("&H") + padded(masked, 16, width / 4), QString::number(masked), padded(masked, 2, width)};
}

bool i2c_register_editable(const I2cDevice& device, int64_t reg) {
  // Register 2 of the PCF8574 is the inputs combined with the outputs, so there is nothing of its
  // own to store.
  return reg >= 0 && reg < i2c_register_count(device) && !(device.type == i2c_pcf8574 && reg == 2);
}

static int64_t register_now(int index, int64_t reg, int& width) {
  I2cDevice& device = device_at(index);
  // The DS3231's registers are refreshed before reading, or the prompt could show an earlier time.
  if (device.type == i2c_ds3231) ds3231_update_registers(device);
  width = i2c_register_width(device, reg);
  return i2c_read_register(device, reg) & ((int64_t{1} << width) - 1);
}

QString i2c_register_prompt(int index, int64_t reg) {
  if (!valid_index(index)) return QString();
  int width = 8;
  const int64_t value = register_now(index, reg, width);
  return i2c_register_name(device_at(index), reg) + QStringLiteral(" is &H") + padded(value, 16, width / 4) +
         QStringLiteral(" (") + QString::number(value) +
         QStringLiteral(").\nNew value (&H.. for hex, &B.. for binary, or decimal):");
}

QString i2c_register_default_text(int index, int64_t reg) {
  if (!valid_index(index)) return QString();
  int width = 8;
  const int64_t value = register_now(index, reg, width);
  // The &H is needed because store_typed_register reads bare digits as decimal; with it, accepting
  // the default gives back the same value.
  return QStringLiteral("&H") + padded(value, 16, width / 4);
}

void store_typed_register(int index, int64_t reg, const QString& typed) {
  if (!valid_index(index) || !i2c_register_editable(device_at(index), reg)) return;
  I2cDevice& device = device_at(index);
  // The other time registers as they are now, for a time register moves
  // the clock by all seven.
  if (device.type == i2c_ds3231) ds3231_update_registers(device);
  const int width = i2c_register_width(device, reg);
  // Bits beyond the register's width are dropped, not refused: 300 typed for an 8-bit register
  // stores 44.
  i2c_store_register(device, reg, parse_typed_number(typed, false) & ((int64_t{1} << width) - 1));
}

void reset_i2c_device_edits() { i2c_selected_device = -1; }

}  // namespace tarvelo
