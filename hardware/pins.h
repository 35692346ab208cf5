#pragma once
#include <array>
#include <cstdint>
#include <QHash>
#include <QString>
#include <QStringList>

namespace tarvelo {

constexpr int gp_pin_count = 30;
constexpr int header_pin_count = 40;
constexpr int pwm_channel_count = 8;

// A pin's mode; digital inputs tell their interrupt kind apart in
// pin_interrupt_kind (interpreter/interrupts.h: 0 none, 1 INTH, 2 INTL,
// 3 INTB), which the interrupt dispatcher reads with the pin's routine and
// pending flag.
enum PinMode {
  pin_off = 0,
  pin_digital_out = 1,
  pin_digital_in = 2,
  pin_analogue_in = 3,
  pin_pwm = 4,  // a servo when the pin's servo_flag is set
  pin_reserved = 5,  // held by a device or pin function: pin_device_label says which
};

// The state of GP0 to GP29, one entry per GP number.
extern std::array<int, gp_pin_count> pin_mode;
// Output level of a DOUT pin, input level of a DIN pin; 1 for an IR receiver.
extern std::array<int, gp_pin_count> pin_level;
// The program variable SETPIN named the pin by, as written.
extern std::array<QString, gp_pin_count> pin_name;
extern std::array<double, gp_pin_count> pwm_duty;  // percent
// Volts of an analogue input, 0 to 3.30 in 0.01 steps; only the machine
// reset sets them back.
extern std::array<double, gp_pin_count> analog_voltage;
extern std::array<int64_t, gp_pin_count> pulse_end_time;  // ms; 0 none
extern std::array<double, gp_pin_count> servo_position;   // -120 to 120
extern std::array<int, gp_pin_count> servo_flag;
extern std::array<QString, gp_pin_count> pin_device_label;
// &HRRGGBB of the pin's LED on the pin panel, -1 for its mode's colour;
// no reset touches it.
extern std::array<int, gp_pin_count> pin_led_colour;
// Hz per PWM channel; GP n is output A (even n) or B of channel (n >> 1) AND 7.
extern std::array<double, pwm_channel_count> pwm_frequency;

// Header pin 1 to 40 -> GP number, -1 for a pin without a GPIO (index 0 unused).
extern std::array<int, header_pin_count + 1> header_pin_map;
// Upper-case variable name -> GP number, for each pin SETPIN named by a variable.
extern QHash<QString, int> pin_variable_map;
// The variable name (as written) the last pin argument was given by, else "".
extern QString pin_argument_name;
// The first GP set as DOUT since the pins were last reset, -1 none.
extern int first_output_pin;

void build_header_pin_map();
// The header pin of a GP number, 0 when it has none.
int header_pin_of_gp(int gp);
// "GND", "RUN", "3V3 (OUT)" and the like for the header pins without a GPIO.
QString header_pin_name(int pin);
// "DOUT", "DIN", "INTH", ..., "AIN", "PWM", a device label or "RESERVED", "OFF".
QString pin_mode_name(int gp);
// A pin in a message: "Pin " and its header pin, or "GP" and its number
// when it has no header pin.
QString pin_message_name(int gp);
int pwm_channel_of(int gp);

// Reads one pin argument at the scan position: "GP" and 0 to 29, or an
// expression giving a header pin number 1 to 40. Gives the GP number, or
// -1 with the error raised.
int parse_pin();

// Reserves an OFF pin for a device (or moves it between two roles of the
// same device); a pin in any other use is left alone.
void claim_pin(int gp, const QString& label);

// SETPIN pin, mode [, ...], and SETPIN pins..., COMn / I2C / I2C2 / SPI / SPI2.
void setpin_command(const QString& rest);
void setpin_peripheral_pins(const QStringList& items, const QString& device);

// Every pin OFF, the PWM frequencies and the SETTICK timers cleared.
void reset_pins();
// The machine reset's part: every analogue voltage back to 0.
void clear_analogue_voltages();

}  // namespace tarvelo
