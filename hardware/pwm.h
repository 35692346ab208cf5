#pragma once
#include <vector>
#include <QString>

namespace tarvelo {

// PWM and SERVO. The state is the pins' (hardware/pins.h): a PWM pin's
// pwm_duty, servo_flag and servo_position, and pwm_frequency per channel.

// The servo_state_key the Servos window last drew; emptied when a run is
// prepared or the window's size changes, so the next refresh draws again.
extern QString servo_view_key;

// PWM channel, frequency [, dutyA [, dutyB [, ...]]] and PWM channel, OFF;
// rest is the statement after PWM.
void pwm_command(const QString& rest);
// SERVO channel, positionA [, positionB].
void servo_command(const QString& rest);

// A servo position (-120 to 120) as the pulse it sends (ms, 0.8 to 2.2),
// the duty of that pulse in percent of the 20 ms period, and the angle of
// its dial in degrees (0 to 180, 90 upright).
double servo_pulse_ms(double position);
double servo_duty(double position);
double servo_dial_angle(double position);

// The servo pins (PWM pins with the servo flag) in GP order.
std::vector<int> servo_pins();
// What the Servos window shows of them: each servo's GP number, position
// and name, then the canvas size; a drawing is due when it differs from
// servo_view_key.
QString servo_state_key(int canvas_width, int canvas_height);
// A dial's caption: the program's name for the pin + " (GPn)", or "GPn".
QString servo_dial_name(int gp);
// The line below it: angle, pulse and position.
QString servo_dial_text(int gp);

// Called when a run or the program is prepared: the window draws anew.
void forget_servos_view();

}  // namespace tarvelo
