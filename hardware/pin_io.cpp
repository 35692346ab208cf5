// Reading and writing the simulated pins' levels: the PIN( ) = and PORT( ) =
// statements, the PORT( ) and PIN( ) functions, and the value of a pin that
// the debugger's views show. Only outputs are written; no write raises an
// interrupt, which only an input's change does (pin_panel).

#include "hardware/pin_io.h"
#include <cstdint>
#include "hardware/hardware_arguments.h"
#include "hardware/pin_panel.h"
#include "hardware/pins.h"
#include "interpreter/errors.h"
#include "interpreter/evaluator.h"
#include "interpreter/scanner.h"

namespace tarvelo {

// The caller must have checked the range: a negative number would turn into a huge index.
static size_t at(int gp) { return static_cast<size_t>(gp); }

// A matching token is consumed. Otherwise the error is raised here, so callers just return.
static bool expect(char token, const char* message) {
  if (accept_token(token)) return true;
  raise_error(QString::fromLatin1(message));
  return false;
}

bool require_output_pin(int gp) {
  if (pin_mode[at(gp)] == pin_digital_out) return true;
  const QString n = QString::number(gp);
  raise_error(QStringLiteral("Pin GP") + n + QStringLiteral(" is not set as an output (use SETPIN GP") + n +
              QStringLiteral(", DOUT)"));
  return false;
}

void pin_assign_command(const QString& rest) {
  set_scan_text(rest);
  if (!expect('(', "Expected (")) return;
  const int gp = parse_pin();
  if (error_flag || !expect(')', "Expected )") || !expect('=', "Expected =")) return;
  const double value = evaluate_number();
  raise_syntax_error();
  int level = 0;
  if (error_flag || !hardware_level(value, level)) return;
  // The mode is checked after the whole statement has been read, and the level is stored last, so
  // a statement that fails leaves the pin as it was.
  if (!require_output_pin(gp)) return;
  // Writing the level the pin already has skips the redraw.
  if (pin_level[at(gp)] == level) return;
  pin_level[at(gp)] = level;
  refresh_pins_view();
}

bool parse_port_pins(std::vector<int>& pins) {
  pins.clear();
  if (!expect('(', "Expected (")) return false;
  for (;;) {
    const int start = parse_pin();
    if (error_flag) return false;
    if (!expect(',', "PORT needs start pin and count pairs")) return false;
    const double count_value = evaluate_number();
    int64_t count = 0;
    // A count past 30 can only run past GP29, as 31 does.
    if (error_flag || !hardware_count(count_value, 0, gp_pin_count + 1, count)) return false;
    for (int64_t i = 0; i < count; ++i) {
      // For start GP28 and count 3, i = 2 gives 30, which is past 29. By then 28 and 29 are in the
      // list, so callers must not use it after false. A count of 0 adds no pins.
      if (start + i > gp_pin_count - 1) {
        raise_error(QStringLiteral("PORT runs past GP29"));
        return false;
      }
      pins.push_back(static_cast<int>(start + i));
    }
    if (accept_token(',')) continue;
    return expect(')', "Expected )");
  }
}

void port_assign_command(const QString& rest) {
  set_scan_text(rest);
  std::vector<int> pins;
  if (!parse_port_pins(pins)) return;
  if (!expect('=', "Expected =")) return;
  const double value = evaluate_number();
  int64_t bits = 0;
  if (error_flag || !hardware_integer(value, INT64_MIN, INT64_MAX, QString(), bits)) return;
  raise_syntax_error();
  if (error_flag) return;
  // All pins are checked before any is written, so one wrong pin late in the list does not leave
  // the earlier ones changed.
  for (int gp : pins) {
    if (pin_mode[at(gp)] != pin_digital_out) {
      raise_error(QStringLiteral("PORT: GP") + QString::number(gp) + QStringLiteral(" is not set as an output"));
      return;
    }
  }
  const uint64_t pattern = static_cast<uint64_t>(bits);
  // Bit 0 goes to the first listed pin: the value 5 (binary 101) over GP2, GP3 and GP8 sets them
  // to 1, 0 and 1. The mask keeps the shift below 64, so a 65th entry takes bit 0 again. A
  // repeated pin keeps its last bit.
  for (size_t k = 0; k < pins.size(); ++k) pin_level[at(pins[k])] = static_cast<int>((pattern >> (k & 63)) & 1);
  refresh_pins_view();
}

void port_function(ValueRecord& out) {
  std::vector<int> pins;
  if (!parse_port_pins(pins)) return;
  uint64_t pattern = 0;
  // This mirrors the assignment's bit order. No mode is checked, so inputs can be read along with
  // outputs.
  for (size_t k = 0; k < pins.size(); ++k)
    if (pin_level[at(pins[k])] != 0) pattern |= uint64_t{1} << (k & 63);
  set_number_value(out, static_cast<double>(static_cast<int64_t>(pattern)));
}

void pin_function_value(ValueRecord& out) {
  const int gp = parse_pin();
  if (error_flag) return;
  set_number_value(out, pin_mode[at(gp)] == pin_analogue_in ? analog_voltage[at(gp)] : pin_level[at(gp)]);
}

double pin_value(int gp) {
  // Unlike the statements, this takes a number that parse_pin may not have checked, and gives 0
  // outside GP0 to GP29 without raising an error.
  if (gp < 0 || gp >= gp_pin_count) return 0;
  switch (pin_mode[at(gp)]) {
    case pin_analogue_in: return analog_voltage[at(gp)];
    case pin_pwm: return pwm_duty[at(gp)];
    default: return pin_level[at(gp)];
  }
}

}  // namespace tarvelo
