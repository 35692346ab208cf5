// The hardware a prepared program uses, read from its statements' text
// before it runs: which I2C addresses it talks to and which COM ports it
// opens, so the tool windows can say so. No program code runs here: an
// argument that is not a literal or a CONST already set is not evaluated,
// since it could call the program's FUNCTIONs.

#include "hardware/hardware_use.h"
#include <algorithm>
#include "hardware/com_ports.h"
#include "hardware/serial_terminal_window.h"
#include "hardware/hardware_seams.h"
#include "hardware/i2c.h"
#include "interpreter/errors.h"
#include "interpreter/evaluator.h"
#include "interpreter/numeric.h"
#include "interpreter/program.h"
#include "interpreter/scanner.h"
#include "interpreter/variables.h"

namespace tarvelo {

std::vector<int> program_i2c_addresses;
QStringList program_com_ports;

// Where an argument may end: the end of the statement, a comma, or (for
// OPEN's name) the word that follows it.
static bool at_argument_end(bool word_may_follow) {
  QChar c = peek_char();
  return c.isNull() || c == u',' || (word_may_follow && is_name_start_char(c));
}

// The value of the argument at the scan position when the text alone
// gives it: a literal, or the name of a CONST of the main program. A
// literal reads as itself and never reaches a name, so nothing runs.
static bool known_argument(ValueRecord& value, bool word_may_follow) {
  QChar c = peek_char();
  if (c == u'"' || c == u'&' || c == u'.' || (c >= u'0' && c <= u'9')) {
    evaluate_primary(value);
  } else if (is_name_start_char(c)) {
    const VariableRecord* constant = find_variable_in_level(0, read_name());
    if (!constant || !constant->is_constant || constant->dimensions != 0) return false;
    value.kind = constant->kind;
    value.number = constant->number;
    value.text = constant->text;
  } else {
    return false;
  }
  if (error_flag) {
    clear_error();
    return false;
  }
  return at_argument_end(word_may_follow);
}

static void collect_i2c_address() {
  QString action = read_name();
  if (action != QStringLiteral("WRITE") && action != QStringLiteral("READ") && action != QStringLiteral("CHECK"))
    return;
  ValueRecord value;
  int address = unknown_i2c_address;
  if (known_argument(value, false)) {
    if (value.kind != 0) return;
    double rounded = round_half_away(value.number);
    if (!(rounded >= 1 && rounded <= 127)) return;
    address = static_cast<int>(rounded);
  }
  if (std::find(program_i2c_addresses.begin(), program_i2c_addresses.end(), address) == program_i2c_addresses.end())
    program_i2c_addresses.push_back(address);
}

static void collect_com_port() {
  ValueRecord value;
  QString port;
  if (known_argument(value, true)) {
    if (value.kind != 1) return;
    port = value.text.trimmed().toUpper().left(4);
    if (port != QStringLiteral("COM1") && port != QStringLiteral("COM2")) return;
  }
  if (!program_com_ports.contains(port)) program_com_ports.append(port);
}

void prescan_hardware_use(bool report) {
  reset_hardware_use();
  for (int64_t i = 1; i <= statement_count; ++i) {
    set_scan_text(statement_table[static_cast<size_t>(i)].statement_text);
    QString keyword = read_name();
    if (keyword == QStringLiteral("I2C") || keyword == QStringLiteral("I2C2")) collect_i2c_address();
    else if (keyword == QStringLiteral("OPEN")) collect_com_port();
  }
  if (!report) return;
  if (!program_i2c_addresses.empty()) report_program_i2c_use(program_i2c_addresses);
  if (!program_com_ports.isEmpty()) report_program_com_use(program_com_ports);
}

void reset_hardware_use() {
  program_i2c_addresses.clear();
  program_com_ports.clear();
}

}  // namespace tarvelo
