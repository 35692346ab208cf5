// The simulated I2C devices' registers and transfers, by device type.
#include <cmath>
#include <limits>
#include "i2c_fixture.h"
#include "interpreter/date_functions.h"

using namespace tarvelo;
using tarvelo_test::I2cFixture;

namespace {

using I2cDevicesTest = I2cFixture;
using Bytes = std::vector<uint8_t>;

// Sets the DS3231 at index to show this date and time now.
void set_clock(int index, int64_t year, int64_t month, int64_t day, int64_t hour, int64_t minute, int64_t second) {
  // The device stores no time, only its distance from the PC's clock, so the time it shows keeps
  // running after this call.
  i2c_devices[static_cast<size_t>(index)].clock_offset =
      date_to_seconds(year, month, day, hour, minute, second) - local_seconds_now();
}

// The temperature is rounded to half degrees, and their count is shifted up by seven bits: 22.5 is
// 45 halves, and 45 * 128 = 0x1680. Quarters round away from zero, so 0.25 gives one half and
// -0.25 minus one, 0xFF80 in two's complement. NaN gives 0.
TEST_F(I2cDevicesTest, Lm75TemperatureWordIsHalfDegreesInNineBits) {
  const struct {
    double t;
    int64_t word;
  } rows[] = {{22.5, 0x1680}, {-0.5, 0xFF80}, {-10.5, 0xF580}, {125, 0x7D00}, {-55, 0xC900}, {0.25, 0x0080},
              {-0.25, 0xFF80}, {0, 0}, {std::numeric_limits<double>::quiet_NaN(), 0}};
  for (const auto& row : rows) EXPECT_EQ(lm75_temperature_word(row.t), row.word) << row.t;
}

TEST_F(I2cDevicesTest, Ds3231RegistersShowItsClockAndSensor) {
  const int clock = append_i2c_device(i2c_ds3231, 0x68, 19);
  set_clock(clock, 2031, 5, 12, 10, 15, 30);  // a Monday
  const struct {
    double temperature;
    // The word counts quarter degrees in its top ten bits: 25.75 is 25 and three quarters, and 3
    // << 6 is 0xC0. -0.25 is minus one quarter, so the high byte is 0xFF and the low one 0xC0. 0.1
    // is less than half a quarter and reads as 0.
    uint8_t msb, lsb;
  } rows[] = {{22.5, 22, 0x80}, {25.75, 25, 0xC0}, {-0.25, 0xFF, 0xC0}, {-10, 0xF6, 0x00}, {0.1, 0, 0}};
  for (const auto& row : rows) {
    device(clock).temperature = row.temperature;
    // Registers 0 to 6 hold the seconds, minutes, hours, weekday, day, month and year in BCD, so
    // 30 seconds read as 0x30. The weekday counts from Sunday as 1, which makes Monday 2.
    EXPECT_EQ(write_read(clock, {0}, 19),
              Bytes({0x30, 0x15, 0x10, 2, 0x12, 0x05, 0x31, 0, 0, 0, 0, 0, 0, 0, 0x1C, 0, 0, row.msb, row.lsb}))
        << row.temperature;
  }
  // The clock goes on with the PC's.
  advance_virtual_clock(61000);
  // 61 seconds after 10:15:30 it is 10:16:31.
  EXPECT_EQ(write_read(clock, {0}, 3), Bytes({0x31, 0x16, 0x10}));
}

// The first byte of a write sets the register pointer and the rest is data. The new value is put
// into the time now shown, and the clock moves only if the result is a real date and time.
TEST_F(I2cDevicesTest, Ds3231TimeRegistersMoveOnlyItsOffset) {
  const int clock = append_i2c_device(i2c_ds3231, 0x68, 19);
  set_clock(clock, 2031, 5, 12, 10, 15, 30);
  const int64_t offset = device(clock).clock_offset;
  // The 20th of the same month, the time unchanged.
  i2c_device_write(clock, {4, 0x20});
  // From the 12th to the 20th is eight days of 86400 seconds.
  EXPECT_EQ(device(clock).clock_offset, offset + 8 * 86400);
  // No real date (month 13, day 32, minute 60): the clock stays.
  for (const Bytes& bytes : {Bytes{5, 0x13}, Bytes{4, 0x32}, Bytes{1, 0x60}}) {
    i2c_device_write(clock, bytes);
    EXPECT_EQ(device(clock).clock_offset, offset + 8 * 86400) << int(bytes[0]);
  }
  // The seconds alone, and the day of the week is not looked at.
  i2c_device_write(clock, {0, 0x45, 0x15, 0x10, 7});
  // From second 30 to 45 adds 15; the minute and hour written are those already shown.
  EXPECT_EQ(device(clock).clock_offset, offset + 8 * 86400 + 15);
  // The 7 written above is not kept, as the weekday is worked out from the date.
  EXPECT_EQ(write_read(clock, {3}, 1), Bytes({3}));  // the 20th is a Tuesday
  // Nor is 31 April one.
  set_clock(clock, 2031, 4, 12, 10, 15, 30);
  const int64_t april = device(clock).clock_offset;
  // 31 is a valid day by itself, so the check has to look at the month too.
  i2c_device_write(clock, {4, 0x31});
  EXPECT_EQ(device(clock).clock_offset, april);
}

// The two bytes form a signed word in 1/256 degrees: 0xF6 is -10, and 0x40 adds a quarter, which
// gives -9.75. The last row shows that the value is stored as written, not rounded to quarters.
TEST_F(I2cDevicesTest, Ds3231TemperatureRegistersSetTheSensor) {
  const int clock = append_i2c_device(i2c_ds3231, 0x68, 19);
  const struct {
    uint8_t msb, lsb;
    double temperature;
  } rows[] = {{25, 0x40, 25.25}, {0xF6, 0x40, -9.75}, {0x80, 0, -128}, {0x7F, 0xFF, 32767.0 / 256}};
  for (const auto& row : rows) {
    i2c_device_write(clock, {17, row.msb, row.lsb});
    EXPECT_DOUBLE_EQ(device(clock).temperature, row.temperature) << int(row.msb);
  }
  // Register 18 then 0: the pointer wraps from 18 to 0 and the seconds change the clock.
  set_clock(clock, 2030, 1, 1, 0, 0, 0);
  // 0x40 goes to register 18 and 0x59 to register 0, where it means 59 seconds in BCD.
  i2c_device_write(clock, {18, 0x40, 0x59});
  EXPECT_EQ(write_read(clock, {0}, 1), Bytes({0x59}));
}

TEST_F(I2cDevicesTest, Lm75PointerStaysAndPairsStore) {
  const int sensor = append_i2c_device(i2c_lm75, 0x48, 4);
  // The pointer does not move on, so the third byte is the high byte of the same word again.
  EXPECT_EQ(write_read(sensor, {0}, 3), Bytes({0x16, 0x80, 0x16}));
  // A byte pair per store, high first; an odd byte left over is dropped.
  i2c_device_write(sensor, {2, 0x12, 0x34, 0x56});
  EXPECT_EQ(device(sensor).hysteresis, 0x1234);
  EXPECT_EQ(write_read(sensor, {3}, 2), Bytes({0x50, 0x00}));
  // Writes to the temperature register are ignored; the pointer is AND 3.
  i2c_device_write(sensor, {4, 0x00, 0x00});
  EXPECT_EQ(device(sensor).temperature, 22.5);
  EXPECT_EQ(device(sensor).pointer, 0);
  // 5 AND 3 is 1, the config register. It is eight bits wide but still takes a pair, and the low
  // byte is the one kept.
  i2c_device_write(sensor, {5, 0xAB, 0xCD});
  EXPECT_EQ(device(sensor).config, 0xCD);
}

TEST_F(I2cDevicesTest, RegistersByNumberFollowEachType) {
  const int sensor = append_i2c_device(i2c_lm75, 0x48, 4);
  const int port = append_i2c_device(i2c_pcf8574, 0x20, 3);
  const int memory = append_i2c_device(i2c_24c32, 0x50, 4096);
  const int generic = append_i2c_device(i2c_generic, 0x40, 8);
  // Unlike a bus write, a store by number does set the temperature.
  i2c_store_register(device(sensor), 0, 0xF580);
  EXPECT_DOUBLE_EQ(device(sensor).temperature, -10.5);
  i2c_store_register(device(sensor), 1, 0x1FF);
  i2c_store_register(device(sensor), 2, 0x12345);
  EXPECT_EQ(i2c_read_register(device(sensor), 1), 0xFF);
  EXPECT_EQ(i2c_read_register(device(sensor), 2), 0x2345);
  // The number is taken AND 3 here as well: 7 is register 3, and its initial 0x5000 is 20480.
  EXPECT_EQ(i2c_read_register(device(sensor), 7), 20480);
  EXPECT_EQ(i2c_register_width(device(sensor), 0), 16);
  EXPECT_EQ(i2c_register_width(device(sensor), 1), 8);
  EXPECT_EQ(i2c_register_width(device(port), 0), 8);
  device(port).inputs = 0xF0;
  device(port).outputs = 0x3C;
  // 0xF0 AND 0x3C is 0x30.
  EXPECT_EQ(i2c_read_register(device(port), 2), 0x30);
  i2c_store_register(device(port), 2, 0);  // the read value is not a register of its own
  EXPECT_EQ(i2c_read_register(device(port), 2), 0x30);
  EXPECT_EQ(i2c_read_register(device(memory), 4095), 0xFF);
  // Past the last byte the read gives 0 and does not wrap, as a transfer over the bus does.
  EXPECT_EQ(i2c_read_register(device(memory), 4096), 0);
  // Far beyond the eight registers of this device, so the number has to be checked before it is
  // used as an index.
  i2c_store_register(device(generic), 4096, 1);
  i2c_store_register(device(generic), 3, 0x1AB);
  EXPECT_EQ(i2c_read_register(device(generic), 3), 0xAB);
  EXPECT_EQ(i2c_register_count(device(generic)), 8);
  EXPECT_EQ(i2c_register_count(device(memory)), 4096);
}

TEST_F(I2cDevicesTest, EepromAddressHalvesAndWrap) {
  const int memory = append_i2c_device(i2c_24c32, 0x50, 4096);
  // One byte sets the high part and keeps the low part of the pointer.
  i2c_device_write(memory, {0x00, 0x34});
  // Only the low four bits of the high byte count, so 0x1F gives 0xF and the pointer becomes
  // 0xF34.
  i2c_device_write(memory, {0x1F});
  EXPECT_EQ(device(memory).pointer, 0xF34);
  // The three bytes go to 0xFFF, 0x000 and 0x001: the pointer wraps at 4096. The read from 0xFFE
  // crosses the same edge and leaves the pointer at 2.
  i2c_device_write(memory, {0x0F, 0xFF, 1, 2, 3});
  EXPECT_EQ(write_read(memory, {0x0F, 0xFE}, 4), Bytes({0xFF, 1, 2, 3}));
  EXPECT_EQ(device(memory).pointer, 2);
}

TEST_F(I2cDevicesTest, InitialisedRecordsAndTheTable) {
  // The count kept lies between 1 and 256, so 0 and -7 become 1. The EEPROM's record says 256 as
  // well, while i2c_register_count gives 4096 for it. Its memory starts as 0xFF, the erased state,
  // and the DS3231 has 0x1C in register 14.
  const struct {
    int64_t type, count, kept_count;
    uint8_t byte0, byte14;
  } rows[] = {{i2c_ds3231, 19, 19, 0, 0x1C}, {i2c_24c32, 4096, 256, 0xFF, 0xFF}, {i2c_generic, 0, 1, 0, 0},
              {0, 300, 256, 0, 0}, {i2c_lm75, -7, 1, 0, 0}};
  for (const auto& row : rows) {
    I2cDevice d;
    init_i2c_device(d, row.type, 0x33, row.count);
    EXPECT_EQ(d.register_count, row.kept_count) << row.type;
    EXPECT_EQ(d.memory[0], row.byte0) << row.type;
    EXPECT_EQ(d.memory[14], row.byte14) << row.type;
    EXPECT_EQ(d.temperature, 22.5);
    EXPECT_EQ(d.hysteresis, 0x4B00);
    EXPECT_EQ(d.overtemperature, 0x5000);
    EXPECT_EQ(d.inputs, 255);
  }
  for (int k = 0; k < i2c_max_devices; ++k) EXPECT_EQ(append_i2c_device(i2c_generic, 0x10 + k, 4), k);
  EXPECT_EQ(append_i2c_device(i2c_generic, 0x70, 4), -1);
  EXPECT_EQ(find_i2c_device(0x1F), 15);
  EXPECT_EQ(find_i2c_device(0x70), -1);
  EXPECT_FALSE(i2c_write(0x70, {1}));
  // Filled beforehand, so that the failed read has to empty it rather than leave old bytes behind.
  Bytes back{9};
  EXPECT_FALSE(i2c_read(0x70, 1, back));
  EXPECT_TRUE(back.empty());
}

// hex_byte_text shows the low eight bits only, so -1 and 0x1FF both give &HFF. sign_extend16
// likewise drops everything above bit 15 first: 0x1FFFF becomes 0xFFFF, which is -1. A type that
// is not known, such as 0, is named as a generic device.
TEST_F(I2cDevicesTest, NumberTexts) {
  EXPECT_EQ(hex_byte_text(0x48), QStringLiteral("&H48"));
  EXPECT_EQ(hex_byte_text(0x1FF), QStringLiteral("&HFF"));
  EXPECT_EQ(hex_byte_text(-1), QStringLiteral("&HFF"));
  EXPECT_EQ(hex_byte_text(7), QStringLiteral("&H07"));
  EXPECT_EQ(to_bcd(59), 0x59);
  EXPECT_EQ(from_bcd(0x59), 59);
  EXPECT_EQ(sign_extend16(0x1FFFF), -1);
  EXPECT_EQ(sign_extend16(0x7FFF), 32767);
  EXPECT_EQ(i2c_device_type_name(0), QStringLiteral("Generic device"));
  EXPECT_EQ(i2c_device_type_name(i2c_pcf8574), QStringLiteral("PCF8574 I/O expander"));
}

}  // namespace
