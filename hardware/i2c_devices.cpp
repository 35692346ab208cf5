// The simulated I2C devices: the table shared by both buses, what each type
// does with the bytes of a write or read transfer, and its registers by
// number. The bus statements and their log are hardware/i2c's, the settings
// group hardware/i2c_settings', the window's edits hardware/i2c_device_edits'.

#include "hardware/i2c_devices.h"
#include <algorithm>
#include <cmath>
#include "interpreter/date_functions.h"
#include "interpreter/numeric.h"
#include "platform/clock.h"

namespace tarvelo {

// Keeps a table of simulated devices and plays the device's side of each bus transfer. i2c_write
// and i2c_read turn an address into a table index, and i2c_device_write and i2c_device_read then
// act by the device's type. The pointer stays in the record between transfers, so a program can
// write a register number in one transfer and read from there in the next. A DS3231's time
// registers are only a snapshot, so they are renewed from its clock before a transfer uses them.
// The transfer functions that take an index do not check it.
std::array<I2cDevice, i2c_max_devices> i2c_devices;
int i2c_device_count = 0;
int i2c_devices_changed = 0;

static constexpr int64_t ds3231_registers = 19;

// The whole record is replaced, so a reused slot keeps nothing of its former device. The lower
// limit of 1 matters because transfers take a generic device's pointer modulo register_count; a
// count of 0 becomes 1, and 300 becomes 256.
void init_i2c_device(I2cDevice& device, int64_t type, int64_t address, int64_t register_count) {
  device = I2cDevice();
  device.type = type;
  device.address = address;
  device.register_count = std::clamp<int64_t>(register_count, 1, 256);
  if (type == i2c_24c32) device.memory.fill(0xFF);
  // Register 14 is outside the ranges ds3231_update_registers rewrites, so this start value lasts
  // until something is stored over it.
  if (type == i2c_ds3231) device.memory[14] = 0x1C;
}

int find_i2c_device(int64_t address) {
  for (int i = 0; i < i2c_device_count; ++i)
    if (i2c_devices[static_cast<size_t>(i)].address == address) return i;
  return -1;
}

// A taken address is not refused here; find_i2c_device would go on returning the earlier record.
int append_i2c_device(int64_t type, int64_t address, int64_t register_count) {
  if (i2c_device_count >= i2c_max_devices) return -1;
  const int index = i2c_device_count++;
  init_i2c_device(i2c_devices[static_cast<size_t>(index)], type, address, register_count);
  i2c_devices_changed = 1;
  return index;
}

// 59 gives 5 * 16 + 9 = 89, which is &H59. The result fits a register byte for n from 0 to 99.
int64_t to_bcd(int64_t n) { return (n / 10) * 16 + n % 10; }
// Digits above 9 are not refused: &H1F gives 10 + 15 = 25, so the caller has to check the result's
// range.
int64_t from_bcd(int64_t b) { return (b >> 4) * 10 + (b & 15); }
// Bits above the low 16 are dropped first. &HE700 is 59136 and gives -6400, which is -25 degrees
// in units of 1/256.
int64_t sign_extend16(int64_t v) {
  const int64_t low = v & 0xFFFF;
  return low >= 0x8000 ? low - 0x10000 : low;
}

int64_t lm75_temperature_word(double t) {
  // Far beyond any reading, and never NaN, before it is converted.
  const double halves = std::isnan(t) ? 0 : round_half_away(std::clamp(t, -1e6, 1e6) * 2);
  // 22.5 gives 45, shifted to 5760 (&H1680). -25 gives -50, whose low 9 bits are 462, shifted to
  // 59136 (&HE700).
  return (static_cast<int64_t>(halves) & 0x1FF) << 7;
}

QString hex_byte_text(int64_t b) {
  return QStringLiteral("&H") + QString::number(b & 0xFF, 16).toUpper().rightJustified(2, u'0');
}

QString i2c_device_type_name(int64_t type) {
  switch (type) {
    case i2c_ds3231: return QStringLiteral("DS3231 clock");
    case i2c_lm75: return QStringLiteral("LM75 temperature");
    case i2c_pcf8574: return QStringLiteral("PCF8574 I/O expander");
    case i2c_24c32: return QStringLiteral("24C32 EEPROM");
    default: return QStringLiteral("Generic device");
  }
}

int64_t i2c_default_address(int64_t type) {
  switch (type) {
    case i2c_ds3231: return 0x68;
    case i2c_lm75: return 0x48;
    case i2c_pcf8574: return 0x20;
    case i2c_24c32: return 0x50;
    default: return 0x40;
  }
}

int64_t i2c_default_register_count(int64_t type) {
  switch (type) {
    case i2c_ds3231: return ds3231_registers;
    case i2c_lm75: return 4;
    case i2c_pcf8574: return 3;
    case i2c_24c32: return i2c_memory_size;
    default: return 16;
  }
}

int64_t i2c_register_count(const I2cDevice& device) {
  // Relies on the four fixed types being numbered without a gap. For them the stored
  // register_count is ignored: an LM75 has 4 registers whatever its record says.
  const bool fixed = device.type >= i2c_ds3231 && device.type <= i2c_24c32;
  return fixed ? i2c_default_register_count(device.type) : device.register_count;
}

int i2c_register_width(const I2cDevice& device, int64_t reg) {
  return device.type == i2c_lm75 && reg != 1 ? 16 : 8;
}

// ---- the DS3231's clock ----

// The device's time, kept within the calendar's years.
int64_t ds3231_seconds(const I2cDevice& device) {
  const int64_t now = local_seconds_now();
  // The offset is limited before it is added, so the sum cannot overflow; both limits use the same
  // reading of the clock. The stored offset itself is not changed.
  const int64_t offset = std::clamp(device.clock_offset, first_date_seconds - now, last_date_seconds - now);
  return now + offset;
}

void ds3231_update_registers(I2cDevice& device) {
  const int64_t t = ds3231_seconds(device);
  const DateParts parts = date_parts_of(t);
  auto& m = device.memory;
  m[0] = static_cast<uint8_t>(to_bcd(parts.second));
  m[1] = static_cast<uint8_t>(to_bcd(parts.minute));
  m[2] = static_cast<uint8_t>(to_bcd(parts.hour));
  m[3] = static_cast<uint8_t>(day_of_week(t) + 1);
  m[4] = static_cast<uint8_t>(to_bcd(parts.day));
  m[5] = static_cast<uint8_t>(to_bcd(parts.month));
  m[6] = static_cast<uint8_t>(to_bcd(parts.year % 100));
  // Rounds down to quarter degrees: 22.6 gives 90 quarters, so register 17 holds 22 and register
  // 18 holds 2 << 6 = 128. For -0.25 the quarter count is -1 and the registers are 255 and 192.
  const double quarters = std::floor(std::clamp(device.temperature, -1e6, 1e6) * 4);
  const int64_t q = std::isnan(quarters) ? 0 : static_cast<int64_t>(quarters);
  m[17] = static_cast<uint8_t>((q >> 2) & 255);
  m[18] = static_cast<uint8_t>((q & 3) << 6);
}

void ds3231_time_from_registers(I2cDevice& device) {
  const auto& m = device.memory;
  const int64_t second = from_bcd(m[0] & 0x7F), minute = from_bcd(m[1] & 0x7F), hour = from_bcd(m[2] & 0x3F);
  const int64_t day = from_bcd(m[4] & 0x3F), month = from_bcd(m[5] & 0x1F), year = 2000 + from_bcd(m[6]);
  // A date written byte by byte can be impossible for a moment, such as day 31 while the month is
  // still February. The offset then stays as it was, and the month byte that completes a real date
  // sets it.
  if (second > 59 || minute > 59 || hour > 23 || !valid_calendar_day(year, month, day)) return;
  device.clock_offset = date_to_seconds(year, month, day, hour, minute, second) - local_seconds_now();
}

// ---- registers by number ----

int64_t i2c_read_register(const I2cDevice& device, int64_t reg) {
  // Changes nothing in the device. A DS3231's bytes come straight from memory, so
  // ds3231_update_registers has to run first for a current time.
  switch (device.type) {
    case i2c_lm75:
      if (reg == 0) return lm75_temperature_word(device.temperature);
      if (reg == 1) return device.config;
      if (reg == 2) return device.hysteresis;
      return device.overtemperature;
    case i2c_pcf8574:
      if (reg == 0) return device.inputs;
      if (reg == 1) return device.outputs;
      return device.inputs & device.outputs;
    default:
      return reg >= 0 && reg < i2c_memory_size ? device.memory[static_cast<size_t>(reg)] : 0;
  }
}

void i2c_store_register(I2cDevice& device, int64_t reg, int64_t value) {
  i2c_devices_changed = 1;
  switch (device.type) {
    case i2c_ds3231:
      if (reg < 0 || reg >= i2c_memory_size) return;
      device.memory[static_cast<size_t>(reg)] = static_cast<uint8_t>(value & 0xFF);
      // All seven time registers are read back together, so the ones not being written must be
      // fresh, or the clock would return to the time of the last snapshot.
      if (reg <= 6) ds3231_time_from_registers(device);
      if (reg == 17 || reg == 18)
        device.temperature = static_cast<double>(sign_extend16(device.memory[17] * 256 + device.memory[18])) / 256;
      return;
    case i2c_lm75:
      if (reg == 0) device.temperature = static_cast<double>(sign_extend16(value)) / 256;
      else if (reg == 1) device.config = value & 0xFF;
      else if (reg == 2) device.hysteresis = value & 0xFFFF;
      else if (reg == 3) device.overtemperature = value & 0xFFFF;
      return;
    case i2c_pcf8574:
      if (reg == 0) device.inputs = value & 0xFF;
      else if (reg == 1) device.outputs = value & 0xFF;
      return;
    default:
      if (reg >= 0 && reg < i2c_memory_size) device.memory[static_cast<size_t>(reg)] = static_cast<uint8_t>(value & 0xFF);
      return;
  }
}

// ---- transfers ----

static void lm75_write(I2cDevice& device, const std::vector<uint8_t>& bytes) {
  // Higher bits are ignored, so 5 selects register 1. Needs at least one byte, which
  // i2c_device_write checks. With pointer 0 the data bytes after it store nothing.
  device.pointer = bytes[0] & 3;
  if (device.pointer == 1) {
    for (size_t i = 1; i < bytes.size(); ++i) device.config = bytes[i];
  } else if (device.pointer >= 2) {
    // Values come as pairs, high byte first: 2, &H4B, &H00 stores 75 * 256 = 19200. A last byte
    // without a partner is dropped.
    for (size_t i = 2; i < bytes.size(); i += 2) i2c_store_register(device, device.pointer, bytes[i - 1] * 256 + bytes[i]);
  }
}

void i2c_device_write(int index, const std::vector<uint8_t>& bytes) {
  I2cDevice& device = i2c_devices[static_cast<size_t>(index)];
  i2c_devices_changed = 1;
  if (device.type == i2c_ds3231) ds3231_update_registers(device);
  // A transfer without data bytes leaves the pointer alone, though the device is already marked
  // changed.
  if (bytes.empty()) return;
  switch (device.type) {
    case i2c_ds3231:
      device.pointer = bytes[0] % ds3231_registers;
      for (size_t i = 1; i < bytes.size(); ++i) {
        i2c_store_register(device, device.pointer, bytes[i]);
        device.pointer = (device.pointer + 1) % ds3231_registers;
      }
      return;
    case i2c_lm75:
      lm75_write(device, bytes);
      return;
    case i2c_pcf8574:
      device.outputs = bytes.back();
      return;
    case i2c_24c32:
      // The first byte sets the upper 4 address bits, the second the lower 8. &H12, &H34, &HAB
      // stores &HAB at &H234 and leaves the pointer at &H235; a lone first byte keeps the old
      // lower 8 bits.
      device.pointer = ((bytes[0] & 15) << 8) | (device.pointer & 0xFF);
      if (bytes.size() > 1) device.pointer = (device.pointer & 0xF00) | bytes[1];
      for (size_t i = 2; i < bytes.size(); ++i) {
        device.memory[static_cast<size_t>(device.pointer)] = bytes[i];
        device.pointer = (device.pointer + 1) % i2c_memory_size;
      }
      return;
    default:
      device.pointer = bytes[0] % device.register_count;
      for (size_t i = 1; i < bytes.size(); ++i) {
        i2c_store_register(device, device.pointer, bytes[i]);
        device.pointer = (device.pointer + 1) % device.register_count;
      }
      return;
  }
}

// i counts the bytes of one transfer from 1; the LM75 alone uses it, to send the high byte on odd
// counts and the low byte on even ones. Its pointer does not move, so a longer read repeats the
// same register.
static uint8_t read_one_byte(I2cDevice& device, int64_t i) {
  switch (device.type) {
    case i2c_ds3231: {
      const uint8_t byte = device.memory[static_cast<size_t>(device.pointer)];
      device.pointer = (device.pointer + 1) % ds3231_registers;
      return byte;
    }
    case i2c_lm75: {
      const int64_t value = i2c_read_register(device, device.pointer);
      if (i2c_register_width(device, device.pointer) == 8) return static_cast<uint8_t>(value & 0xFF);
      return static_cast<uint8_t>(i % 2 == 1 ? (value >> 8) & 0xFF : value & 0xFF);
    }
    case i2c_pcf8574:
      return static_cast<uint8_t>(device.inputs & device.outputs);
    case i2c_24c32: {
      const uint8_t byte = device.memory[static_cast<size_t>(device.pointer)];
      device.pointer = (device.pointer + 1) % i2c_memory_size;
      return byte;
    }
    default: {
      const uint8_t byte = device.memory[static_cast<size_t>(device.pointer)];
      device.pointer = (device.pointer + 1) % device.register_count;
      return byte;
    }
  }
}

void i2c_device_read(int index, int64_t n, std::vector<uint8_t>& bytes) {
  bytes.clear();
  I2cDevice& device = i2c_devices[static_cast<size_t>(index)];
  i2c_devices_changed = 1;
  // Done once per transfer and not per byte, so seconds, minutes and hours belong to the same
  // moment even if the PC's clock ticks over meanwhile.
  if (device.type == i2c_ds3231) ds3231_update_registers(device);
  for (int64_t i = 1; i <= n; ++i) bytes.push_back(read_one_byte(device, i));
}

bool i2c_write(int64_t address, const std::vector<uint8_t>& bytes) {
  const int index = find_i2c_device(address);
  if (index < 0) return false;
  i2c_device_write(index, bytes);
  return true;
}

bool i2c_read(int64_t address, int64_t n, std::vector<uint8_t>& bytes) {
  bytes.clear();
  const int index = find_i2c_device(address);
  if (index < 0) return false;
  i2c_device_read(index, n, bytes);
  return true;
}

void reset_i2c_devices() {
  // The old records stay in the array beyond the count; append_i2c_device initialises a slot again
  // before it is used.
  i2c_device_count = 0;
  i2c_devices_changed = 0;
}

}  // namespace tarvelo
