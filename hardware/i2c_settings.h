#pragma once
#include <QString>
#include "hardware/i2c_devices.h"

namespace tarvelo {

// The I2C device table in the settings group I2CDevices
// (settings_record.i2c_devices, environment/settings.h):
//   Count = number of devices
//   Dev<i> = type,address,register count,temperature,inputs,config,hysteresis,overtemperature,clock offset
//   Mem<i> = the memory of a 24C32 or generic device, two hexadecimal digits a byte
// The temperature has two decimals and a decimal point whatever the locale.

// A first start's bus: a DS3231 at &H68 and an LM75 at &H48.
void default_i2c_devices();
// The table from the group as read at start-up: the defaults when Count is
// missing or negative; at most the first 16 entries; an entry that is
// missing or empty, or whose address is outside &H08 to &H77 or already
// taken, is skipped; missing fields are 0.
void load_i2c_devices();
// The group from the table, for the settings file written at exit.
void save_i2c_devices();

// One device as its Dev value.
QString i2c_device_settings_value(const I2cDevice& device);

}  // namespace tarvelo
