// PWM and SERVO: the statements that set a PWM pin's duty, its channel's
// frequency and a servo's position, and the servo mapping every view of a
// servo shares. Nothing is generated in time; the pins' tables hold it all
// (hardware/pins), and the Servos window draws from servo_state_key.

#include "hardware/pwm.h"
#include <cmath>
#include "hardware/hardware_arguments.h"
#include "hardware/pin_panel.h"
#include "hardware/pins.h"
#include "interpreter/errors.h"
#include "interpreter/evaluator.h"
#include "interpreter/number_format.h"
#include "interpreter/scanner.h"

namespace tarvelo {

QString servo_view_key;

static size_t at(int gp) { return static_cast<size_t>(gp); }

double servo_pulse_ms(double position) { return position * 0.7 / 120 + 1.5; }
double servo_duty(double position) { return servo_pulse_ms(position) / 20 * 100; }
double servo_dial_angle(double position) { return position * 0.9 + 90; }

// A duty or position that was left out of the statement.
constexpr double not_given = -1;

// The channel and the comma after it; the comma's own message differs
// between PWM and SERVO.
static bool read_channel(const QString& range_message, const QString& comma_message, int& channel) {
  const double value = evaluate_number();
  if (error_flag) return false;
  int64_t n = 0;
  if (!hardware_integer_within(value, 0, pwm_channel_count - 1, range_message, n)) return false;
  channel = static_cast<int>(n);
  if (accept_token(',')) return true;
  raise_error(comma_message);
  return false;
}

static bool channel_has_pwm_pin(int channel) {
  for (int gp = 0; gp < gp_pin_count; ++gp)
    if (pin_mode[at(gp)] == pin_pwm && pwm_channel_of(gp) == channel) return true;
  return false;
}

static bool raise_no_pwm_pin(int channel) {
  raise_error(QStringLiteral("No pin is set up for PWM channel ") + QString::number(channel) +
              QStringLiteral(" (SETPIN GP") + QString::number(2 * channel) + QStringLiteral(", PWM)"));
  return false;
}

static bool is_empty_place() {
  const QChar next = peek_char();
  return next == u',' || at_end_of_statement();
}

// The duties after the frequency; values past the second are evaluated
// for their faults and dropped.
static void read_duties(double& duty_a, double& duty_b) {
  if (!accept_token(',')) return;
  if (peek_char() != u',') duty_a = evaluate_number();
  if (error_flag || !accept_token(',')) return;
  duty_b = evaluate_number();
  while (!error_flag && accept_token(','))
    if (!is_empty_place()) evaluate_number();
}

static bool duty_in_range(double duty) { return duty == not_given || (duty >= 0 && duty <= 100); }

// Once nothing is left of the statement: every PWM pin of the channel
// becomes a plain output, with its output's duty where that is given.
static bool set_channel_duties(int channel, double duty_a, double duty_b) {
  raise_syntax_error();
  if (error_flag) return false;
  if (!channel_has_pwm_pin(channel)) return raise_no_pwm_pin(channel);
  for (int gp = 0; gp < gp_pin_count; ++gp) {
    if (pin_mode[at(gp)] != pin_pwm || pwm_channel_of(gp) != channel) continue;
    servo_flag[at(gp)] = 0;
    const double duty = gp % 2 == 0 ? duty_a : duty_b;
    if (duty != not_given) pwm_duty[at(gp)] = duty;
  }
  return true;
}

// OFF leaves the channel's frequency as it was.
static void pwm_off(int channel) {
  if (set_channel_duties(channel, 0, 0)) refresh_pins_view();
}

void pwm_command(const QString& rest) {
  set_scan_text(rest);
  int channel = 0;
  if (!read_channel(QStringLiteral("PWM channel must be 0 to 7"), QStringLiteral("Expected ,"), channel)) return;
  if (accept_keyword(QStringLiteral("OFF"))) return pwm_off(channel);
  const double frequency = evaluate_number();
  if (error_flag) return;
  double duty_a = not_given, duty_b = not_given;
  read_duties(duty_a, duty_b);
  if (error_flag) return;
  // NaN fails the test too; an infinite frequency has no text to show.
  if (!(frequency > 0)) {
    raise_error(QStringLiteral("PWM frequency must be more than 0"));
    return;
  }
  if (std::isinf(frequency)) {
    raise_error(QStringLiteral("Number out of bounds"));
    return;
  }
  if (!duty_in_range(duty_a) || !duty_in_range(duty_b)) {
    raise_error(QStringLiteral("PWM duty must be 0 to 100"));
    return;
  }
  if (!set_channel_duties(channel, duty_a, duty_b)) return;
  pwm_frequency[static_cast<size_t>(channel)] = frequency;
  refresh_pins_view();
}

static bool position_in_range(double position) { return position >= -120 && position <= 120; }

void servo_command(const QString& rest) {
  set_scan_text(rest);
  int channel = 0;
  if (!read_channel(QStringLiteral("SERVO channel must be 0 to 7"), QStringLiteral("Expected , and a position"),
                    channel))
    return;
  bool given_a = false, given_b = false;
  double position_a = 0, position_b = 0;
  if (peek_char() != u',') {
    position_a = evaluate_number();
    given_a = true;
  }
  if (!error_flag && accept_token(',')) {
    position_b = evaluate_number();
    given_b = true;
  }
  raise_syntax_error();
  if (error_flag) return;
  if ((given_a && !position_in_range(position_a)) || (given_b && !position_in_range(position_b))) {
    raise_error(QStringLiteral("SERVO position must be -120 to 120"));
    return;
  }
  if (!channel_has_pwm_pin(channel)) {
    raise_no_pwm_pin(channel);
    return;
  }
  for (int gp = 0; gp < gp_pin_count; ++gp) {
    if (pin_mode[at(gp)] != pin_pwm || pwm_channel_of(gp) != channel) continue;
    const bool even = gp % 2 == 0;
    if (even ? !given_a : !given_b) continue;
    const double position = even ? position_a : position_b;
    servo_flag[at(gp)] = 1;
    servo_position[at(gp)] = position;
    pwm_duty[at(gp)] = servo_duty(position);
  }
  pwm_frequency[static_cast<size_t>(channel)] = 50;
  refresh_pins_view();
}

std::vector<int> servo_pins() {
  std::vector<int> pins;
  for (int gp = 0; gp < gp_pin_count; ++gp)
    if (pin_mode[at(gp)] == pin_pwm && servo_flag[at(gp)]) pins.push_back(gp);
  return pins;
}

// The name is in the key too: a SETPIN of a servo by another variable
// renames its dial without moving it.
QString servo_state_key(int canvas_width, int canvas_height) {
  QString key;
  for (int gp : servo_pins())
    key += QString::number(gp) + u':' + fixed_number_text(servo_position[at(gp)], 1) + u':' + pin_name[at(gp)] + u'|';
  return key + QString::number(canvas_width) + u'x' + QString::number(canvas_height);
}

QString servo_dial_name(int gp) {
  const QString gp_name = QStringLiteral("GP") + QString::number(gp);
  const QString& name = pin_name[at(gp)];
  return name.isEmpty() ? gp_name : name + QStringLiteral(" (") + gp_name + u')';
}

QString servo_dial_text(int gp) {
  const double position = servo_position[at(gp)];
  return fixed_number_text(servo_dial_angle(position), 0) + QStringLiteral("°   ") +
         fixed_number_text(servo_pulse_ms(position), 2) + QStringLiteral(" ms   pos ") +
         fixed_number_text(position, 0);
}

void forget_servos_view() { servo_view_key.clear(); }

}  // namespace tarvelo
