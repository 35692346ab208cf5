// What the I2C Devices window does to the devices: adding and removing,
// typed numbers, the temperature, the PCF8574 inputs and register edits.
#include "environment/status_bar.h"
#include "i2c_fixture.h"
#include "interpreter/date_functions.h"

using namespace tarvelo;
using tarvelo_test::I2cFixture;

namespace {

using I2cDeviceEditsTest = I2cFixture;

// A prefix decides the base whatever the flag says, except that % is not read as binary when
// hexadecimal is set and then gives 0. Reading stops at the first character that is no digit of
// the base, so "12abc" is 12 and "4G" is 4. With no digit at all, or with a minus sign in front,
// the result is 0. Numbers too large stop at INT64_MAX instead of wrapping.
TEST_F(I2cDeviceEditsTest, TypedNumbersReadTheirBase) {
  const struct {
    const char* text;
    bool hexadecimal;
    int64_t value;
  } rows[] = {
      {"77", true, 0x77},       {"0x77", true, 0x77},      {"&H77", true, 0x77},   {" &h4b00 ", false, 0x4B00},
      {"$1F", false, 0x1F},     {"&B101", true, 5},        {"%101", false, 5},     {"%101", true, 0},
      {"77", false, 77},        {"12abc", false, 12},      {"4G", true, 4},        {"", true, 0},
      {"zz", false, 0},         {"-5", false, 0},          {"&H", false, 0},       {"9223372036854775807", false, INT64_MAX},
      {"99999999999999999999999", false, INT64_MAX},       {"&HFFFFFFFFFFFFFFFFFFFF", false, INT64_MAX},
      {"&B1111111111111111111111111111111111111111111111111111111111111111111", false, INT64_MAX},
  };
  for (const auto& row : rows)
    EXPECT_EQ(parse_typed_number(QString::fromLatin1(row.text), row.hexadecimal), row.value) << row.text;
}

TEST_F(I2cDeviceEditsTest, AddressRequesterTakesOnlyFreeSevenBitAddresses) {
  // Takes &H48, for the two rows that are refused as duplicates.
  append_i2c_device(i2c_lm75, 0x48, 4);
  // Text without a prefix is read as hexadecimal here, so "77" is &H77, the highest address
  // allowed. "junk" reads as 0 and the overlong number as INT64_MAX, so both get the range message
  // and need none of their own.
  const struct {
    const char* typed;
    const char* refusal;
    int64_t address;
  } rows[] = {
      {"77", "", 0x77},
      {"0x77", "", 0x77},
      {"&H77", "", 0x77},
      {"08", "", 0x08},
      {"78", "The address must be between &H08 and &H77.", -1},
      {"07", "The address must be between &H08 and &H77.", -1},
      {"junk", "The address must be between &H08 and &H77.", -1},
      {"&HFFFFFFFFFFFFFFFFFF", "The address must be between &H08 and &H77.", -1},
      {"48", "There is already a device at &H48.", -1},
      {"&h48", "There is already a device at &H48.", -1},
  };
  for (const auto& row : rows) {
    // A refusal must leave this at -1; an address is stored only together with an empty refusal
    // text.
    int64_t address = -1;
    EXPECT_EQ(i2c_address_refusal(QString::fromLatin1(row.typed), address).toStdString(), row.refusal) << row.typed;
    EXPECT_EQ(address, row.address) << row.typed;
  }
  // The default is given without a prefix, which works because the requester reads bare digits as
  // hexadecimal.
  EXPECT_EQ(i2c_default_address_text(i2c_pcf8574), QStringLiteral("20"));
  EXPECT_EQ(i2c_default_address_text(i2c_generic), QStringLiteral("40"));
  EXPECT_EQ(i2c_default_register_count(i2c_generic), 16);
}

// Devices fill the table from index 0, and each one added becomes the selected one. The refused
// seventeenth returns -1 and leaves the selection on 15.
TEST_F(I2cDeviceEditsTest, AddingSelectsAndAFullBusRefuses) {
  for (int k = 0; k < i2c_max_devices; ++k) {
    EXPECT_EQ(i2c_bus_full_refusal(), QString());
    EXPECT_EQ(add_i2c_device_at(i2c_generic, 0x10 + k, 4), k);
    EXPECT_EQ(i2c_selected_device, k);
  }
  EXPECT_EQ(i2c_bus_full_refusal(), QStringLiteral("The I2C bus already has 16 devices."));
  EXPECT_EQ(add_i2c_device_at(i2c_generic, 0x70, 4), -1);
  EXPECT_EQ(i2c_selected_device, 15);
}

// The devices behind the removed one move down a place, so index 1 then holds the device at &H22.
// The selection is an index: it keeps its number and so points to another device.
TEST_F(I2cDeviceEditsTest, RemovingKeepsTheSelectionInRange) {
  for (int64_t address : {0x20, 0x21, 0x22}) add_i2c_device_at(i2c_pcf8574, address, 3);
  i2c_selected_device = 1;
  remove_i2c_device_at(1);
  EXPECT_EQ(i2c_device_count, 2);
  EXPECT_EQ(device(1).address, 0x22);
  EXPECT_EQ(i2c_selected_device, 1);
  // The last one removed: the new last is selected.
  remove_i2c_device_at(1);
  EXPECT_EQ(i2c_selected_device, 0);
  // With no device left no index can be valid, so callers must ask i2c_selection_valid before they
  // use the selection.
  remove_i2c_device_at(0);
  EXPECT_EQ(i2c_device_count, 0);
  EXPECT_FALSE(i2c_selection_valid());
  // Removing from an empty table does nothing, and the count must not go below 0.
  remove_i2c_device_at(0);
  EXPECT_EQ(i2c_device_count, 0);
  // A negative selection becomes the first device when there is one.
  add_i2c_device_at(i2c_lm75, 0x48, 4);
  i2c_selected_device = -1;
  clamp_i2c_selection();
  EXPECT_EQ(i2c_selected_device, 0);
}

// The rows run in order on one sensor, so the refused ones expect the -55 left by the row before
// them. A comma is taken as the decimal point, and finite values are clamped to -55 and 125. 1e999
// is refused like a typed infinity, not clamped. Text without a number reads as 0 and is accepted.
TEST_F(I2cDeviceEditsTest, TemperatureTextIsClampedOrRefused) {
  const int sensor = append_i2c_device(i2c_lm75, 0x48, 4);
  const struct {
    const char* typed;
    const char* field;
    double stored;
    const char* status;
  } rows[] = {
      {"22,75", "22.75", 22.75, "LM75 temperature at &H48 now reads 22.75 C"},
      {" 200 ", "125.00", 125, "LM75 temperature at &H48 now reads 125.00 C"},
      {"-80", "-55.00", -55, "LM75 temperature at &H48 now reads -55.00 C"},
      {"1e999", "", -55, "Not a temperature: 1e999"},
      {"NaN", "", -55, "Not a temperature: NaN"},
      {"+Infinity", "", -55, "Not a temperature: +Infinity"},
      {"-Infinity", "", -55, "Not a temperature: -Infinity"},
      {"warm", "0.00", 0, "LM75 temperature at &H48 now reads 0.00 C"},
      {"21.456", "21.46", 21.456, "LM75 temperature at &H48 now reads 21.46 C"},
  };
  for (const auto& row : rows) {
    // Reset for each row, so that an accepted text must count as exactly one change and a refused
    // one as none.
    i2c_devices_changed = 0;
    // The returned text is what the field shows, with two decimals, while the device keeps the
    // full value: 21.456 is stored and 21.46 shown. An empty text means refused.
    EXPECT_EQ(set_i2c_temperature_text(sensor, QString::fromLatin1(row.typed)).toStdString(), row.field) << row.typed;
    EXPECT_DOUBLE_EQ(device(sensor).temperature, row.stored) << row.typed;
    EXPECT_EQ(status_text.toStdString(), row.status) << row.typed;
    EXPECT_EQ(i2c_devices_changed, row.field[0] != 0 ? 1 : 0) << row.typed;
  }
  const int clock = append_i2c_device(i2c_ds3231, 0x68, 19);
  EXPECT_EQ(set_i2c_temperature_text(clock, QStringLiteral("30")), QStringLiteral("30.00"));
  EXPECT_EQ(status_text, QStringLiteral("DS3231 clock at &H68 now reads 30.00 C"));
  // There are two devices, so index 5 names none and gives the same empty text as a refusal.
  EXPECT_EQ(set_i2c_temperature_text(5, QStringLiteral("30")), QString());
}

// The inputs start at 255. Clearing bits 0 and 7 leaves 255 - 1 - 128 = 126, or 0x7E. Bits 8 and
// -1 do not exist and change nothing.
TEST_F(I2cDeviceEditsTest, Pcf8574InputsAndTheOtherButtons) {
  const int port = append_i2c_device(i2c_pcf8574, 0x20, 3);
  set_pcf8574_input(port, 0, false);
  set_pcf8574_input(port, 7, false);
  set_pcf8574_input(port, 8, false);
  set_pcf8574_input(port, -1, false);
  EXPECT_EQ(device(port).inputs, 0x7E);
  set_pcf8574_input(port, 7, true);
  EXPECT_EQ(device(port).inputs, 0xFE);
  const int memory = append_i2c_device(i2c_24c32, 0x50, 4096);
  // The last byte is used so that an erase which stops short of the end would show.
  device(memory).memory[4095] = 1;
  erase_i2c_eeprom(memory);
  EXPECT_EQ(device(memory).memory[4095], 0xFF);
  const int clock = append_i2c_device(i2c_ds3231, 0x68, 19);
  // The offset is the device's lead over the PC's clock in seconds, so setting PC time means 0.
  device(clock).clock_offset = 999;
  set_i2c_clock_to_pc_time(clock);
  EXPECT_EQ(device(clock).clock_offset, 0);
}

// Excess high bits are dropped, not refused: &H123456 becomes 0x3456 in a 16-bit register, 511
// becomes 0xFF in the 8-bit config, and 300 becomes 300 - 256 = 44.
TEST_F(I2cDeviceEditsTest, RegisterEditsAreMaskedToTheirWidth) {
  const int sensor = append_i2c_device(i2c_lm75, 0x48, 4);
  const int port = append_i2c_device(i2c_pcf8574, 0x20, 3);
  const int generic = append_i2c_device(i2c_generic, 0x40, 16);
  EXPECT_EQ(i2c_register_default_text(sensor, 2), QStringLiteral("&H4B00"));
  EXPECT_EQ(i2c_register_prompt(sensor, 2),
            QStringLiteral("2  Hysteresis (Thyst) is &H4B00 (19200).\nNew value (&H.. for hex, &B.. for binary, or "
                           "decimal):"));
  store_typed_register(sensor, 2, QStringLiteral("&B1"));
  EXPECT_EQ(device(sensor).hysteresis, 1);
  store_typed_register(sensor, 3, QStringLiteral("&H123456"));
  EXPECT_EQ(device(sensor).overtemperature, 0x3456);
  store_typed_register(sensor, 1, QStringLiteral("511"));
  EXPECT_EQ(device(sensor).config, 0xFF);
  // The word is signed and counts 1/256 degrees: 0xF580 is -2688, and -2688 / 256 = -10.5.
  store_typed_register(sensor, 0, QStringLiteral("&HF580"));
  EXPECT_DOUBLE_EQ(device(sensor).temperature, -10.5);
  store_typed_register(generic, 5, QStringLiteral("300"));
  EXPECT_EQ(device(generic).memory[5], 44);
  // The registers run from 0 to 15, so 16 is one past the end and the store is ignored.
  store_typed_register(generic, 16, QStringLiteral("1"));
  EXPECT_EQ(device(generic).memory[16], 0);
  // Register 2 of the PCF8574 is worked out from its inputs and outputs. There is nothing to store
  // in it, and an edit must change neither of the two.
  EXPECT_FALSE(i2c_register_editable(device(port), 2));
  device(port).outputs = 0x0F;
  store_typed_register(port, 2, QStringLiteral("0"));
  EXPECT_EQ(device(port).outputs, 0x0F);
  store_typed_register(port, 0, QStringLiteral("&H1AA"));
  EXPECT_EQ(device(port).inputs, 0xAA);
  EXPECT_EQ(i2c_register_default_text(generic, 5), QStringLiteral("&H2C"));
}

// The edit applies to the time at the moment of storing, not at the moment of the prompt. The
// clock goes on by 2 seconds in between, so the result is 3:04:07 on the 9th, and the offset has
// grown by exactly seven days.
TEST_F(I2cDeviceEditsTest, Ds3231TimeRegisterEditMovesItsClock) {
  const int clock = append_i2c_device(i2c_ds3231, 0x68, 19);
  device(clock).clock_offset = date_to_seconds(2030, 1, 2, 3, 4, 5) - local_seconds_now();
  EXPECT_EQ(i2c_register_prompt(clock, 4),
            QStringLiteral("&H04  Date is &H02 (2).\nNew value (&H.. for hex, &B.. for binary, or decimal):"));
  advance_virtual_clock(2000);
  store_typed_register(clock, 4, QStringLiteral("&H09"));
  EXPECT_EQ(device(clock).clock_offset, date_to_seconds(2030, 1, 9, 3, 4, 7) - local_seconds_now());
}

TEST_F(I2cDeviceEditsTest, RegisterNamesAndCells) {
  // One record is set up anew for each row; the names need no device on the bus.
  I2cDevice d;
  const struct {
    // The name follows from the type and the number alone: byte &HABC gets one although the record
    // is set up with 16 registers.
    int64_t type, reg;
    const char* name;
  } rows[] = {{i2c_ds3231, 0, "&H00  Seconds"},      {i2c_ds3231, 18, "&H12  Temperature LSB"},
              {i2c_lm75, 3, "3  Over-temperature (Tos)"}, {i2c_pcf8574, 2, "Read value (inputs AND outputs)"},
              {i2c_24c32, 0xABC, "Byte &HABC"},      {i2c_generic, 10, "Register &H0A"}};
  for (const auto& row : rows) {
    init_i2c_device(d, row.type, 0x10, 16);
    EXPECT_EQ(i2c_register_name(d, row.reg).toStdString(), row.name);
  }
  // The width sets the number of digits: four hexadecimal and sixteen binary ones for 16 bits, two
  // and eight for 8 bits. The decimal text is not padded.
  EXPECT_EQ(register_value_text(0x1680, 16), QStringList({"&H1680", "5760", "0001011010000000"}));
  EXPECT_EQ(register_value_text(5, 8), QStringList({"&H05", "5", "00000101"}));
}

}  // namespace
