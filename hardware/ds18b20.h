#pragma once
#include <array>
#include <cstdint>
#include <QString>
#include "hardware/pins.h"

namespace tarvelo {

struct ValueRecord;

// The one DS18B20 every pin reads: its temperature in °C (21.5 at start;
// the window's track bar sets it in 0.25 °C steps from -55 to 125) and
// whether it is absent ("No sensor": TEMPR gives 1000).
extern double ds18b20_temperature;
extern int no_ds18b20_sensor;
// What the program read last ("TEMPR(GP4)", "TEMPR START GP4"), "" before
// the first reading since Tarvelo started.
extern QString tempr_read_text;
// Per GP pin: when its conversion ends (ms, 0 none) and its precision 0 to
// 3 (1 unless TEMPR START chose another for the next reading).
extern std::array<int64_t, gp_pin_count> tempr_deadline;
extern std::array<int, gp_pin_count> tempr_precision;

// The track bar's ends, in quarter degrees.
constexpr int ds18b20_lowest_position = -220;
constexpr int ds18b20_highest_position = 500;
// The longest a TEMPR( ) waits for its conversion.
constexpr int64_t longest_tempr_wait_ms = 1000;

// TEMPR START pin [, precision] [, timeout]: rest is the text after TEMPR.
void tempr_start_command(const QString& rest);
// TEMPR(pin [, timeout]), read from its opening bracket.
void tempr_function(ValueRecord& out);

// What TEMPR( ) gives at a precision: 1000 without a sensor, else the
// temperature rounded half away from zero to a multiple of the precision's
// resolution (0.5, 0.25, 0.125, 0.0625 °C; any other precision counts as 1).
double tempr_reading(int precision);
// The default conversion time of a precision 0 to 3, in ms.
int64_t tempr_conversion_ms(int precision);

// What the DS18B20 window shows and what its controls call.
// The temperature with two decimals and " °C".
QString ds18b20_temperature_text();
// "Not read by the program yet", or "Last: " and what the program read.
QString ds18b20_status_text();
// The track bar's position for the temperature (quarter degrees).
int ds18b20_track_position();
// The track bar moved: the temperature becomes position / 4, the position
// kept within the bar's ends.
void set_ds18b20_track_position(int position);
// The "No sensor" box ticked (1) or cleared (0).
void set_no_ds18b20_sensor(int absent);

// Every pin's conversion ended and its precision 1 again (the peripheral
// reset of every run).
void reset_tempr_pins();
// The sensor as Tarvelo starts: 21.5 °C, present, nothing read yet.
void reset_ds18b20();

}  // namespace tarvelo
