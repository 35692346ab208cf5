// PULSE on a digital output, PULSIN on a digital input and DISTANCE from an
// HC-SR04 sensor, with the two readings the Pulse / Distance window sets
// and what the program read last. A running PULSE is its pin's end time;
// the run's slices end it, and the main loop does while no program runs.

#include "hardware/pulse.h"
#include <algorithm>
#include <cmath>
#include "hardware/hardware_arguments.h"
#include "hardware/hardware_seams.h"
#include "hardware/pin_io.h"
#include "hardware/pin_panel.h"
#include "hardware/pins.h"
#include "hardware/pulse_window.h"
#include "interpreter/errors.h"
#include "interpreter/evaluator.h"
#include "interpreter/scanner.h"
#include "platform/clock.h"

namespace tarvelo {

int distance_reading = 100;
int pulsin_reading = 1500;
int no_echo = 0;
int no_pulse = 0;
QString sensor_read_text;

static size_t at(int gp) { return static_cast<size_t>(gp); }

static bool expect(char token, const QString& message) {
  if (accept_token(token)) return true;
  raise_error(message);
  return false;
}

void pulse_command(const QString& rest) {
  set_scan_text(rest);
  const int gp = parse_pin();
  if (error_flag || !expect(',', QStringLiteral("Expected ,"))) return;
  const double width = evaluate_number();
  raise_syntax_error();
  if (error_flag || !require_output_pin(gp)) return;
  // NaN passes on to the deadline, which refuses it.
  if (width <= 0) return;
  int64_t end = 0;
  // At least 1 ms, in whole ms rounded up; a huge width is clamped.
  if (!hardware_deadline(milliseconds_now(), width < 1 ? 1 : std::ceil(width), end)) return;
  // A PULSE on a high pin is a low pulse; one that runs already only moves
  // its end.
  if (pulse_end_time[at(gp)] == 0) pin_level[at(gp)] = pin_level[at(gp)] ? 0 : 1;
  pulse_end_time[at(gp)] = end;
  refresh_pins_view();
}

void end_due_pulses(int64_t now) {
  bool ended = false;
  for (int gp = 0; gp < gp_pin_count; ++gp) {
    int64_t& end = pulse_end_time[at(gp)];
    if (end == 0 || now < end) continue;
    end = 0;
    pin_level[at(gp)] = pin_level[at(gp)] ? 0 : 1;
    ended = true;
  }
  if (ended) refresh_pins_view();
}

int64_t next_pulse_end() {
  int64_t next = 0;
  for (int64_t end : pulse_end_time)
    if (end != 0 && (next == 0 || end < next)) next = end;
  return next;
}

// The timeouts of PULSIN in µs; the last one given wins.
static bool read_pulsin_timeout(double& timeout) {
  timeout = 100000;
  for (int given = 0; given < 2 && accept_token(','); ++given) {
    timeout = evaluate_number();
    if (error_flag) return false;
    if (std::isnan(timeout)) {
      raise_error(QStringLiteral("Number out of bounds"));
      return false;
    }
  }
  return true;
}

void pulsin_function(ValueRecord& out) {
  if (!expect('(', QStringLiteral("Expected ("))) return;
  const int gp = parse_pin();
  if (error_flag || !expect(',', QStringLiteral("PULSIN needs a pin and a polarity"))) return;
  // The polarity is read for its faults; the simulated pulse has both.
  evaluate_number();
  double timeout = 0;
  if (error_flag || !read_pulsin_timeout(timeout) || !expect(')', QStringLiteral("Expected )"))) return;
  if (pin_mode[at(gp)] != pin_digital_in) {
    raise_error(pin_message_name(gp) + QStringLiteral(" is not set as a digital input (SETPIN pin, DIN)"));
    return;
  }
  sensor_read_text = QStringLiteral("PULSIN on GP") + QString::number(gp);
  set_number_value(out, no_pulse || timeout < pulsin_reading ? -1 : pulsin_reading);
  refresh_pulse_window();
}

void distance_function(ValueRecord& out) {
  if (!expect('(', QStringLiteral("Expected ("))) return;
  const int trig = parse_pin();
  if (error_flag) return;
  int echo = trig;
  if (accept_token(',')) {
    echo = parse_pin();
    if (error_flag) return;
  }
  if (!expect(')', QStringLiteral("Expected )"))) return;
  const QString trig_name = QStringLiteral("GP") + QString::number(trig);
  if (echo == trig) {
    claim_pin(trig, QStringLiteral("HC-SR04 TRIG/ECHO"));
    sensor_read_text = QStringLiteral("DISTANCE on ") + trig_name;
  } else {
    claim_pin(trig, QStringLiteral("HC-SR04 TRIG"));
    claim_pin(echo, QStringLiteral("HC-SR04 ECHO"));
    sensor_read_text = QStringLiteral("DISTANCE on ") + trig_name + QStringLiteral(" / GP") + QString::number(echo);
  }
  set_number_value(out, no_echo ? -1 : distance_reading);
  refresh_pulse_window();
}

void set_distance_reading(int cm) {
  distance_reading = std::clamp(cm, distance_low, distance_high);
  refresh_pulse_window();
}

void set_pulsin_reading(int microseconds) {
  pulsin_reading = std::clamp(microseconds, pulsin_low, pulsin_high);
  refresh_pulse_window();
}

void set_no_echo(int ticked) { no_echo = ticked ? 1 : 0; }
void set_no_pulse(int ticked) { no_pulse = ticked ? 1 : 0; }

QString distance_value_text() { return QString::number(distance_reading) + QStringLiteral(" cm"); }
QString pulsin_value_text() { return QString::number(pulsin_reading) + QStringLiteral(" µs"); }

QString pulse_status_text() {
  if (sensor_read_text.isEmpty()) return QStringLiteral("Not read by the program yet");
  return QStringLiteral("Last read: ") + sensor_read_text;
}

void clear_pulse_last_read() { sensor_read_text.clear(); }

void set_pulse_initial_values() {
  distance_reading = 100;
  pulsin_reading = 1500;
  no_echo = 0;
  no_pulse = 0;
  sensor_read_text.clear();
}

}  // namespace tarvelo
