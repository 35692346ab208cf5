// The device table's settings group: the default bus of a first start, and
// reading and writing the group I2CDevices that the settings file keeps as
// key and value pairs (environment/settings). Values from the file are kept
// within what the devices can hold, so a hand-edited file cannot make a
// device the program could not have made.

#include "hardware/i2c_settings.h"
#include <algorithm>
#include <cmath>
#include <QHash>
#include <QStringList>
#include "environment/settings.h"
#include "interpreter/date_functions.h"
#include "interpreter/number_format.h"
#include "platform/clock.h"

namespace tarvelo {

void default_i2c_devices() {
  reset_i2c_devices();
  append_i2c_device(i2c_ds3231, 0x68, 19);
  append_i2c_device(i2c_lm75, 0x48, 4);
}

// A whole number, or 0 when the field is missing or is not one.
static int64_t integer_field(const QStringList& fields, qsizetype k) {
  bool ok = false;
  const int64_t value = fields.value(k).trimmed().toLongLong(&ok, 10);
  return ok ? value : 0;
}

// The temperatures the device registers can hold.
static double temperature_field(const QStringList& fields, qsizetype k) {
  const double value = decimal_text_to_number(fields.value(k).trimmed());
  if (!std::isfinite(value)) return 0;
  return std::clamp(value, -128.0, 32767.0 / 256);
}

// An offset that keeps the clock within the calendar's years.
static int64_t clock_offset_field(const QStringList& fields, qsizetype k) {
  const int64_t now = local_seconds_now();
  return std::clamp(integer_field(fields, k), first_date_seconds - now, last_date_seconds - now);
}

static int hex_digit(QChar c) {
  const char16_t u = c.unicode();
  if (u >= u'0' && u <= u'9') return u - u'0';
  if (u >= u'A' && u <= u'F') return u - u'A' + 10;
  if (u >= u'a' && u <= u'f') return u - u'a' + 10;
  return -1;
}

// Bytes from the start of the memory, up to the first pair that is not two
// hexadecimal digits.
static void fill_memory(I2cDevice& device, const QString& text) {
  const qsizetype pairs = std::min<qsizetype>(text.size() / 2, i2c_memory_size);
  for (qsizetype k = 0; k < pairs; ++k) {
    const int high = hex_digit(text[2 * k]), low = hex_digit(text[2 * k + 1]);
    if (high < 0 || low < 0) return;
    device.memory[static_cast<size_t>(k)] = static_cast<uint8_t>(high * 16 + low);
  }
}

static bool address_usable(int64_t address) {
  return address >= 0x08 && address <= 0x77 && find_i2c_device(address) < 0;
}

void load_i2c_devices() {
  QHash<QString, QString> values;
  for (const SettingsEntry& entry : settings_record.i2c_devices) {
    const QString key = entry.key.trimmed().toCaseFolded();
    if (!values.contains(key)) values.insert(key, entry.value);
  }
  bool ok = false;
  const auto count_value = values.constFind(QStringLiteral("count"));
  const int64_t count = count_value == values.constEnd() ? -1 : count_value->trimmed().toLongLong(&ok, 10);
  if (!ok || count < 0) {
    default_i2c_devices();
    return;
  }
  reset_i2c_devices();
  for (int64_t i = 0; i < std::min<int64_t>(count, i2c_max_devices); ++i) {
    const QString number = QString::number(i);
    const QString dev = values.value(QStringLiteral("dev") + number).trimmed();
    if (dev.isEmpty()) continue;
    const QStringList fields = dev.split(u',');
    const int64_t address = integer_field(fields, 1);
    if (!address_usable(address)) continue;
    I2cDevice& device = i2c_devices[static_cast<size_t>(append_i2c_device(integer_field(fields, 0), address,
                                                                          integer_field(fields, 2)))];
    device.temperature = temperature_field(fields, 3);
    device.inputs = integer_field(fields, 4) & 0xFF;
    device.config = integer_field(fields, 5) & 0xFF;
    device.hysteresis = integer_field(fields, 6) & 0xFFFF;
    device.overtemperature = integer_field(fields, 7) & 0xFFFF;
    device.clock_offset = clock_offset_field(fields, 8);
    const auto memory = values.constFind(QStringLiteral("mem") + number);
    if (memory != values.constEnd()) fill_memory(device, memory->trimmed());
  }
  i2c_devices_changed = 1;
}

QString i2c_device_settings_value(const I2cDevice& device) {
  return QStringList{QString::number(device.type),
                     QString::number(device.address),
                     QString::number(device.register_count),
                     QString::number(device.temperature, 'f', 2),
                     QString::number(device.inputs),
                     QString::number(device.config),
                     QString::number(device.hysteresis),
                     QString::number(device.overtemperature),
                     QString::number(device.clock_offset)}
      .join(u',');
}

static QString memory_text(const I2cDevice& device) {
  static const char digits[] = "0123456789ABCDEF";
  const int64_t size = std::min(i2c_register_count(device), i2c_memory_size);
  QString text(static_cast<qsizetype>(size * 2), Qt::Uninitialized);
  for (int64_t k = 0; k < size; ++k) {
    const uint8_t byte = device.memory[static_cast<size_t>(k)];
    text[static_cast<qsizetype>(2 * k)] = QChar::fromLatin1(digits[byte >> 4]);
    text[static_cast<qsizetype>(2 * k + 1)] = QChar::fromLatin1(digits[byte & 15]);
  }
  return text;
}

void save_i2c_devices() {
  SettingsGroup group;
  group.push_back({QStringLiteral("Count"), QString::number(i2c_device_count)});
  for (int i = 0; i < i2c_device_count; ++i) {
    const I2cDevice& device = i2c_devices[static_cast<size_t>(i)];
    const QString number = QString::number(i);
    group.push_back({QStringLiteral("Dev") + number, i2c_device_settings_value(device)});
    if (device.type != i2c_ds3231 && device.type != i2c_lm75 && device.type != i2c_pcf8574)
      group.push_back({QStringLiteral("Mem") + number, memory_text(device)});
  }
  settings_record.i2c_devices = std::move(group);
}

}  // namespace tarvelo
