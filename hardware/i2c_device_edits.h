#pragma once
#include <cstdint>
#include <QString>
#include <QStringList>
#include "hardware/i2c_devices.h"

namespace tarvelo {

// What the I2C Devices window does to the devices, by the same rules
// whoever asks: adding and removing devices, the temperature, the PCF8574's
// input pins, a register's value, the clock and the EEPROM. The window
// asks the user and shows the result; these change the table.

// The device chosen in the window's list; -1 (or out of range) for none.
extern int i2c_selected_device;
bool i2c_selection_valid();
// An index at or beyond the count becomes the last device, a negative one
// the first when there are devices.
void clamp_i2c_selection();

// A number the user typed: "&H" or "0X" or "$" in front for hexadecimal,
// "&B" for base 2; otherwise hexadecimal when hexadecimal_default is set,
// else decimal, where a leading "%" means base 2. The first character that
// does not fit ends it; an empty or unreadable text is 0, and digits past
// the 64-bit range leave it at the largest value.
int64_t parse_typed_number(const QString& text, bool hexadecimal_default);

// Adding: the message box's text when the bus is full, else empty.
QString i2c_bus_full_refusal();
// The address requester's answer (not empty) read as hexadecimal: the
// message box's text when it is outside &H08 to &H77 or taken, else empty
// with the address set.
QString i2c_address_refusal(const QString& typed, int64_t& address);
// The requester's default answer: the type's address as two digits.
QString i2c_default_address_text(int64_t type);
// Adds the device at the end of the table and selects it; its index, or
// -1 when the bus is full.
int add_i2c_device_at(int64_t type, int64_t address, int64_t register_count);
// Moves the later devices down; the selection keeps its index, clamped.
void remove_i2c_device_at(int index);

// The temperature typed into the window's field ("," as a decimal point
// too), clamped to -55 to 125 C and stored, with the status text telling
// the new reading; gives the field's new text (two decimals). NaN or an
// infinity is refused with the status "Not a temperature: " + typed, and
// then gives the empty text with nothing stored.
QString set_i2c_temperature_text(int index, const QString& typed);
// Input pin bit (0 to 7) of a PCF8574 held high from outside, or pulled low.
void set_pcf8574_input(int index, int bit, bool high);
// DS3231: the clock back to the PC's time. 24C32: every byte &HFF.
void set_i2c_clock_to_pc_time(int index);
void erase_i2c_eeprom(int index);

// The register list: each register's name, and its value's three cells
// (hexadecimal padded to width / 4 digits, decimal, base 2 padded to width).
QString i2c_register_name(const I2cDevice& device, int64_t reg);
QStringList register_value_text(int64_t value, int width);
// The PCF8574's read value (register 2) alone cannot be edited.
bool i2c_register_editable(const I2cDevice& device, int64_t reg);
// The "Set register" requester's prompt and default answer for reg of the
// device at index (a DS3231 reads its clock into its registers first).
QString i2c_register_prompt(int index, int64_t reg);
QString i2c_register_default_text(int index, int64_t reg);
// The answer (decimal by default) masked to the register's width and
// stored as a program's write would store it.
void store_typed_register(int index, int64_t reg, const QString& typed);

void reset_i2c_device_edits();

}  // namespace tarvelo
