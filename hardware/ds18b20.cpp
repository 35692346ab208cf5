// The simulated DS18B20: TEMPR START and TEMPR( ) on any pin, one
// temperature for all of them, and the state the DS18B20 window shows and
// sets. A TEMPR( ) that comes before its conversion's end sleeps where it
// stands, inside the expression, at most a second.

#include "hardware/ds18b20.h"
#include <algorithm>
#include <cmath>
#include "hardware/ds18b20_window.h"
#include "hardware/hardware_arguments.h"
#include "interpreter/calls.h"
#include "interpreter/errors.h"
#include "interpreter/evaluator.h"
#include "interpreter/immediate.h"
#include "interpreter/numeric.h"
#include "interpreter/run.h"
#include "interpreter/scanner.h"
#include "platform/clock.h"

namespace tarvelo {

double ds18b20_temperature = 21.5;
int no_ds18b20_sensor = 0;
QString tempr_read_text;
// How long a waiting TEMPR( ) sleeps between two looks at the window.
static constexpr int64_t tempr_wait_step_ms = 10;
static constexpr int default_precision = 1;

std::array<int64_t, gp_pin_count> tempr_deadline{};
std::array<int, gp_pin_count> tempr_precision = [] {
  std::array<int, gp_pin_count> precisions{};
  precisions.fill(default_precision);
  return precisions;
}();
static constexpr double default_read_timeout_ms = 200;

static size_t at(int gp) { return static_cast<size_t>(gp); }

static int known_precision(int precision) { return precision >= 0 && precision <= 3 ? precision : default_precision; }

int64_t tempr_conversion_ms(int precision) { return int64_t{100} << known_precision(precision); }

static double resolution_of(int precision) { return 0.5 / static_cast<double>(1 << known_precision(precision)); }

double tempr_reading(int precision) {
  if (no_ds18b20_sensor) return 1000;
  const double resolution = resolution_of(precision);
  return round_half_away(ds18b20_temperature / resolution) * resolution;
}

static bool expect(char token, const char* message) {
  if (accept_token(token)) return true;
  raise_error(QString::fromLatin1(message));
  return false;
}

// The precision as TEMPR START gives it, rounded half away from zero.
static bool read_precision(double value, int& precision) {
  const double rounded = round_half_away(value);
  if (!(rounded >= 0 && rounded <= 3)) {
    raise_error(QStringLiteral("TEMPR START: precision must be 0 to 3"));
    return false;
  }
  precision = static_cast<int>(rounded);
  return true;
}

void tempr_start_command(const QString& rest) {
  set_scan_text(rest);
  if (!accept_keyword(QStringLiteral("START"))) {
    raise_error(QStringLiteral("Expected TEMPR START pin [, precision] [, timeout]"));
    return;
  }
  const int gp = parse_pin();
  if (error_flag) return;
  double precision_value = default_precision;
  double timeout = -1;
  if (accept_token(',')) {
    precision_value = evaluate_number();
    if (!error_flag && accept_token(',')) timeout = evaluate_number();
  }
  if (error_flag) return;
  raise_syntax_error();
  int precision = default_precision;
  if (error_flag || !read_precision(precision_value, precision)) return;
  const int64_t now = milliseconds_now();
  int64_t deadline = 0;
  // A negative timeout asks for the precision's own conversion time.
  if (!std::isnan(timeout) && round_half_away(timeout) < 0) timeout = static_cast<double>(tempr_conversion_ms(precision));
  if (!hardware_deadline(now, timeout, deadline)) return;
  claim_pin(gp, QStringLiteral("DS18B20"));
  tempr_precision[at(gp)] = precision;
  tempr_deadline[at(gp)] = deadline;
  tempr_read_text = QStringLiteral("TEMPR START GP") + QString::number(gp);
  refresh_ds18b20_window();
}

// Sleeps in short steps until the deadline, at most a second, keeping the
// window alive. The wait sits inside an expression, so of the window's
// events only Stop, Break and Esc act meanwhile. False when the run ended
// meanwhile ("Stopped" raised).
static bool wait_for_conversion(int64_t deadline) {
  const int64_t until = std::min(deadline, milliseconds_now() + longest_tempr_wait_ms);
  const ScanState scan = save_scan();
  for (int64_t left = until - milliseconds_now(); left > 0; left = until - milliseconds_now()) {
    if (statement_wait_step(std::min(left, tempr_wait_step_ms), run_keys_only)) {
      raise_error(QStringLiteral("Stopped"));
      return false;
    }
  }
  restore_scan(scan);
  return true;
}

void tempr_function(ValueRecord& out) {
  if (!expect('(', "Expected (")) return;
  const int gp = parse_pin();
  if (error_flag) return;
  double timeout = default_read_timeout_ms;
  if (accept_token(',')) {
    timeout = evaluate_number();
    if (error_flag) return;
  }
  if (!expect(')', "Expected )")) return;
  const int64_t now = milliseconds_now();
  int64_t fresh_deadline = 0;
  if (!hardware_deadline(now, timeout, fresh_deadline)) return;
  claim_pin(gp, QStringLiteral("DS18B20"));
  int64_t& deadline = tempr_deadline[at(gp)];
  if (deadline == 0) deadline = fresh_deadline;
  // Typed in the command box, or read while no program runs, it answers at once.
  const bool waits = deadline - now >= 1 && !at_prompt && run_state != 0;
  if (waits && !wait_for_conversion(deadline)) return;
  tempr_deadline[at(gp)] = 0;
  const int precision = tempr_precision[at(gp)];
  tempr_precision[at(gp)] = default_precision;
  tempr_read_text = QStringLiteral("TEMPR(GP") + QString::number(gp) + u')';
  set_number_value(out, tempr_reading(precision));
  refresh_ds18b20_window();
}

QString ds18b20_temperature_text() {
  return QString::number(ds18b20_temperature, 'f', 2) + QStringLiteral(" \u00B0C");
}

QString ds18b20_status_text() {
  if (tempr_read_text.isEmpty()) return QStringLiteral("Not read by the program yet");
  return QStringLiteral("Last: ") + tempr_read_text;
}

int ds18b20_track_position() {
  const double quarters = std::round(ds18b20_temperature * 4);
  if (!(quarters > ds18b20_lowest_position)) return ds18b20_lowest_position;
  if (quarters >= ds18b20_highest_position) return ds18b20_highest_position;
  return static_cast<int>(quarters);
}

void set_ds18b20_track_position(int position) {
  ds18b20_temperature = std::clamp(position, ds18b20_lowest_position, ds18b20_highest_position) / 4.0;
  refresh_ds18b20_window();
}

void set_no_ds18b20_sensor(int absent) {
  no_ds18b20_sensor = absent ? 1 : 0;
  refresh_ds18b20_window();
}

void reset_tempr_pins() {
  tempr_deadline.fill(0);
  tempr_precision.fill(default_precision);
}

void reset_ds18b20() {
  ds18b20_temperature = 21.5;
  no_ds18b20_sensor = 0;
  tempr_read_text.clear();
  reset_tempr_pins();
}

}  // namespace tarvelo
