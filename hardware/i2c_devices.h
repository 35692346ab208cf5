#pragma once
#include <array>
#include <cstdint>
#include <vector>
#include <QString>

namespace tarvelo {

// Device types; any other number is a generic device with a register file.
enum I2cDeviceType : int64_t {
  i2c_ds3231 = 1,
  i2c_lm75 = 2,
  i2c_pcf8574 = 3,
  i2c_24c32 = 4,
  i2c_generic = 5,
};

constexpr int i2c_max_devices = 16;
constexpr int64_t i2c_memory_size = 4096;

// One simulated device of the bus, shared by I2C and I2C2.
struct I2cDevice {
  int64_t type = 0;
  int64_t address = 0;
  int64_t register_count = 1;  // a generic device's register file, 1 to 256
  int64_t pointer = 0;         // register or memory pointer
  double temperature = 22.5;   // the LM75's reading and the DS3231's sensor, degrees C
  int64_t clock_offset = 0;    // DS3231: seconds added to the PC's local time
  int64_t config = 0;          // LM75 configuration register
  int64_t hysteresis = 19200;  // LM75 Thyst, 16 bits (75.0 C)
  int64_t overtemperature = 20480;  // LM75 Tos, 16 bits (80.0 C)
  int64_t inputs = 255;        // PCF8574: the levels applied from outside
  int64_t outputs = 255;       // PCF8574: the latch the program writes
  // The DS3231's registers 0 to 18, the EEPROM's contents, the generic
  // device's registers.
  std::array<uint8_t, i2c_memory_size> memory{};
};

// The table: records 0 to i2c_device_count - 1 in the order they were
// added. It lives for the whole process (runs never reset it) and is kept
// in the settings from one start to the next.
extern std::array<I2cDevice, i2c_max_devices> i2c_devices;
extern int i2c_device_count;
// Set when a transfer or an edit touched a device; the I2C Devices window
// redraws and clears it.
extern int i2c_devices_changed;

void init_i2c_device(I2cDevice& device, int64_t type, int64_t address, int64_t register_count);
// Index of the first device at address, or -1.
int find_i2c_device(int64_t address);
// Adds an initialised device at the end of the table; its index, or -1
// when the table is full.
int append_i2c_device(int64_t type, int64_t address, int64_t register_count);

// One write transfer of bytes to the device at index; one read transfer of
// n bytes from it (bytes emptied first). Both mark the devices changed.
void i2c_device_write(int index, const std::vector<uint8_t>& bytes);
void i2c_device_read(int index, int64_t n, std::vector<uint8_t>& bytes);
// The same by address: false (a NACK) when no device has it.
bool i2c_write(int64_t address, const std::vector<uint8_t>& bytes);
bool i2c_read(int64_t address, int64_t n, std::vector<uint8_t>& bytes);

// Registers by number, for the transfers and the I2C Devices window.
int64_t i2c_register_count(const I2cDevice& device);
int i2c_register_width(const I2cDevice& device, int64_t reg);  // 8 or 16 bits
int64_t i2c_read_register(const I2cDevice& device, int64_t reg);
void i2c_store_register(I2cDevice& device, int64_t reg, int64_t value);

// The DS3231's time registers 0 to 6 and its temperature registers 17 and
// 18 from its clock and sensor; its clock offset from registers 0 to 6
// when they hold a real date, else unchanged.
void ds3231_update_registers(I2cDevice& device);
// The clock's time now: the PC's local time plus the offset, within the
// calendar's years.
int64_t ds3231_seconds(const I2cDevice& device);
void ds3231_time_from_registers(I2cDevice& device);

int64_t to_bcd(int64_t n);
int64_t from_bcd(int64_t b);
int64_t sign_extend16(int64_t v);
// The LM75's temperature register for t degrees: t x 2 rounded half away
// from zero, its low 9 bits, shifted left by 7.
int64_t lm75_temperature_word(double t);
// "&H" and two upper-case hexadecimal digits of b AND 255.
QString hex_byte_text(int64_t b);
QString i2c_device_type_name(int64_t type);

// What a device of type starts as when it is added: its address and
// register count.
int64_t i2c_default_address(int64_t type);
int64_t i2c_default_register_count(int64_t type);

// Empties the table (the start-up fills it from the settings or the
// defaults).
void reset_i2c_devices();

}  // namespace tarvelo
