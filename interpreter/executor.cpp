// The statement executor: splits off the keyword, normalises the two-word
// block keywords, applies the board's command list and dispatches to the
// handler that owns the statement. The few statements whose whole work is a
// handful of assignments are carried out here.
//
// Caches, cleared by reset_executor: statement_plans, each program
// statement's head (keyword, rest, row) by statement index, read again
// when the statement's text differs; statement_heads (TextCache), the
// heads of other texts (single-line IF parts, EXECUTE, the command box),
// by text.

#include "interpreter/executor.h"
#include "environment/boards.h"
#include "environment/debugger.h"
#include "hardware/adc.h"
#include "hardware/display.h"
#include "hardware/display_window.h"
#include "hardware/drive.h"
#include "hardware/ds18b20.h"
#include "hardware/file_transfers.h"
#include "hardware/flash.h"
#include "hardware/graphics.h"
#include "hardware/hardware_seams.h"
#include "hardware/pico_device_window.h"
#include "hardware/i2c.h"
#include "hardware/images.h"
#include "hardware/ir.h"
#include "hardware/keypad.h"
#include "hardware/pin_io.h"
#include "hardware/pins.h"
#include "hardware/pulse.h"
#include "hardware/pwm.h"
#include "hardware/rtc.h"
#include "hardware/spi.h"
#include "hardware/watchdog.h"
#include "hardware/ws2812.h"
#include "interpreter/assignment.h"
#include "interpreter/block_match.h"
#include "interpreter/builtins.h"
#include "interpreter/calls.h"
#include "interpreter/console.h"
#include "interpreter/control_flow.h"
#include "interpreter/declarations.h"
#include "interpreter/errors.h"
#include "interpreter/evaluator.h"
#include "interpreter/files.h"
#include "interpreter/saved_variables.h"
#include "interpreter/struct_command.h"
#include "interpreter/interrupts.h"
#include "interpreter/long_strings.h"
#include "interpreter/expression_cache.h"
#include "interpreter/math_commands.h"
#include "interpreter/numeric.h"
#include "interpreter/print_input.h"
#include "interpreter/program.h"
#include "interpreter/program_commands.h"
#include "interpreter/run.h"
#include "interpreter/scanner.h"
#include "interpreter/sort.h"
#include "interpreter/text_cache.h"
#include "environment/status_bar.h"
#include "network/web_command.h"
#include "network/wifi.h"
#include "platform/clock.h"
#include <QSet>

namespace tarvelo {

int in_execute = 0;
// The FUNCTION nesting the EXECUTE'd statement runs at: the bodies of the
// FUNCTIONs it calls are program statements, whose blocks are theirs.
static int64_t execute_function_depth = 0;
int option_explicit = 0;
int option_default = 0;
int option_base = 0;
QString autorun_setting = QStringLiteral("Off");

void refuse_in_single_line_if(const QString& what) {
  if (in_single_line_if) raise_error(what + QStringLiteral(" cannot be used in a single-line IF"));
}

// ---- inline statements ----

static void option_statement() {
  if (accept_keyword(QStringLiteral("EXPLICIT"))) {
    option_explicit = 1;
  } else if (accept_keyword(QStringLiteral("DEFAULT"))) {
    if (accept_keyword(QStringLiteral("INTEGER"))) option_default = 1;
    else if (accept_keyword(QStringLiteral("STRING"))) option_default = 2;
    else option_default = 0;
  } else if (accept_keyword(QStringLiteral("BASE"))) {
    double value = evaluate_number();
    if (error_flag) return;
    int64_t base = rounded_integer(value);
    if (error_flag) return;
    // Checked before it is stored, so a bad value never reaches the arrays.
    if (base != 0 && base != 1) {
      raise_error(QStringLiteral("OPTION BASE must be 0 or 1"));
      return;
    }
    option_base = static_cast<int>(base);
  } else if (accept_keyword(QStringLiteral("AUTORUN"))) {
    if (accept_keyword(QStringLiteral("ON"))) {
      autorun_setting = QStringLiteral("On");
    } else if (accept_keyword(QStringLiteral("OFF"))) {
      autorun_setting = QStringLiteral("Off");
    } else {
      double value = evaluate_number();
      if (!error_flag) {
        int64_t slot = rounded_integer(value);
        if (!error_flag && slot >= 1 && slot <= 3) autorun_setting = QString::number(slot);
        else if (!error_flag) raise_error(QStringLiteral("OPTION AUTORUN must be ON, OFF or a flash slot 1 to ") + QStringLiteral("3"));
      }
    }
    refresh_pico_device_window();
  } else if (accept_keyword(QStringLiteral("LCDPANEL"))) {
    if (accept_keyword(QStringLiteral("DISABLE"))) {
      select_display_panel(QString(), panel_orientation);
      return;
    }
    QString name = read_name();
    QString orientation = QStringLiteral("LANDSCAPE");
    if (accept_token(',')) orientation = read_name();
    if (!is_known_panel(name)) {
      raise_error(QStringLiteral("OPTION LCDPANEL: ") + name + QStringLiteral(" is not a panel Tarvelo knows (see View > Display)"));
      return;
    }
    select_display_panel(name, orientation);
    if (!display_window_shown) show_display_window(1);
  } else if (accept_keyword(QStringLiteral("WIFI"))) {
    if (!webmite_board()) {
      raise_error(QStringLiteral("OPTION WIFI is only on the WebMite"));
      return;
    }
    QString ssid = evaluate_string_expression();
    QString password, address;
    if (!error_flag && accept_token(',')) password = evaluate_string_expression();
    if (!error_flag && accept_token(',')) evaluate_string_expression();
    if (!error_flag && accept_token(',')) address = evaluate_string_expression();
    if (error_flag) return;
    if (!address.isEmpty()) wifi_ip_address = address;
    wifi_ssid = ssid;
    wifi_password = password;
    QString reason = wifi_connect(ssid, password, 1);
    if (!reason.isEmpty())
      set_status_text(QStringLiteral("OPTION WIFI: could not connect to ") + ssid + QStringLiteral(" (see the WiFi Sim window)"));
  }
}

static void pause_statement(const QString& rest) {
  double value = evaluate_number_text(rest);
  if (error_flag) return;
  if (value < 0) {
    raise_error(QStringLiteral("Number out of bounds"));
    return;
  }
  int64_t ms = rounded_integer(value);
  if (error_flag) return;
  int64_t now = milliseconds_now();
  if (ms > INT64_MAX - now) {
    raise_error(QStringLiteral("Number out of bounds"));
    return;
  }
  pause_until = now + ms;
  run_state = 2;
}

static void randomize_statement(const QString& rest) {
  if (rest.isEmpty()) {
    seed_random(milliseconds_now());
    return;
  }
  double value = evaluate_number_text(rest);
  if (error_flag) return;
  int64_t seed = rounded_integer(value);
  if (!error_flag) seed_random(seed);
}

static void type_statement() {
  if (current_statement >= 1 && current_statement <= statement_count &&
      statement_table[current_statement].block_partner > current_statement) {
    next_statement = statement_table[current_statement].block_partner + 1;
    return;
  }
  raise_error(QStringLiteral("TYPE can only be used in a program (TYPE name ... END TYPE)"));
}

static void definefont_statement() {
  raise_error(QStringLiteral("DEFINEFONT can only be used in a program (DEFINEFONT #n ... END DEFINEFONT)"));
}

static void error_statement(const QString& rest) {
  if (rest.isEmpty()) {
    raise_error(QStringLiteral("Error"));
    return;
  }
  QString message = evaluate_string_expression();
  raise_syntax_error();
  if (!error_flag) raise_error(message);
}

static void end_statement(const QString& rest, const QString& rest_upper) {
  if (rest_upper == QStringLiteral("SUB") || rest_upper == QStringLiteral("FUNCTION")) {
    leave_procedure();
  } else if (rest.isEmpty()) {
    end_program_run(QStringLiteral("Program ended (END)"));
  } else {
    raise_error(QStringLiteral("END ") + rest + QStringLiteral(" is not supported"));
  }
}

static void call_statement() {
  QString name = read_name();
  if (error_flag) return;
  call_sub(name, rest_of_statement());
}

static void procedure_in_sequence(const QString& keyword) {
  refuse_in_single_line_if(keyword);
  if (error_flag) return;
  if (current_statement >= 1 && current_statement <= statement_count)
    next_statement = statement_table[current_statement].block_partner + 1;
}

static bool begins_with_word(const QString& rest_upper, const QString& word) {
  return rest_upper.startsWith(word) && (rest_upper.size() == word.size() || !is_name_char(rest_upper[word.size()]));
}

// A block statement run by EXECUTE would follow the EXECUTE statement's own
// links, which are empty, and end or restart the program.
static bool refused_in_execute(const QString& keyword, const QString& rest_upper) {
  static const QSet<QString> block_words = {
      "ELSEIF", "ELSE", "ENDIF", "SELECT", "CASE", "ENDSELECT", "DO", "LOOP", "WHILE",
      "WEND", "FOR", "NEXT", "SUB", "FUNCTION", "TYPE"};
  bool refused = block_words.contains(keyword);
  if (keyword == QStringLiteral("IF") && !is_single_line_if(QStringLiteral("IF ") + rest_upper)) refused = true;
  if (keyword == QStringLiteral("END") && (rest_upper == QStringLiteral("SUB") || rest_upper == QStringLiteral("FUNCTION")))
    refused = true;
  if (!refused) return false;
  QString what = keyword == QStringLiteral("END") ? QStringLiteral("END ") + rest_upper : keyword;
  raise_error(what + QStringLiteral(" cannot be used in EXECUTE"));
  return true;
}

static void default_statement(const QString& text, const QString& keyword, const QString& rest) {
  if (rest.startsWith(u'=')) {
    assignment_statement(text);
  } else if (is_procedure_name(keyword)) {
    call_sub(keyword, rest);
  } else if (rest.startsWith(u'(')) {
    assignment_statement(text);
  } else {
    raise_error(QStringLiteral("Unknown command ") + keyword);
  }
}

static void line_statement(const QString& rest, const QString& rest_upper) {
  if (begins_with_word(rest_upper, QStringLiteral("INPUT"))) {
    QString after = rest.mid(5).trimmed();
    if (after.startsWith(u'#')) input_from_file(after, 1);
    else input_command(rest.mid(5), 1);
    return;
  }
  line_command(rest);
}

// ---- the keyword table ----

static void input_statement(const StatementCall& s) {
  if (s.rest.startsWith(u'#')) input_from_file(s.rest, 0);
  else input_command(s.rest, 0);
}

static void cls_statement(const StatementCall& s) {
  clear_console_output();
  cls_screen_command(s.rest);
}

static void prompt_statement(const StatementCall& s) { prompt_command(s.keyword, s.rest); }
static void file_transfer_statement(const StatementCall& s) { file_transfer_command(s.keyword, s.rest); }
static void file_statement(const StatementCall& s) { file_command(s.keyword, s.rest); }
static void substring_statement(const StatementCall& s) { substring_assignment(s.keyword, s.rest); }
static void clock_statement(const StatementCall& s) { set_clock_command(s.keyword, s.rest); }
static void flow_statement(const StatementCall& s) { control_flow_statement(s.flow, s.keyword, s.rest); }
static void procedure_statement(const StatementCall& s) { procedure_in_sequence(s.keyword); }
static void nothing_to_do(const StatementCall&) {}

// Handlers that take the rest alone.
#define REST(handler) [](const StatementCall& s) { handler(s.rest); }

constexpr Simulation yes = Simulation::simulated;
constexpr Simulation not_yet = Simulation::not_yet;
constexpr Simulation by_form = Simulation::by_form;

// In the order of the keyword list. A keyword whose handler is still a
// seam is not_yet here, so the check refuses it as the run does.
static const CommandRow command_rows[] = {
    {"BLIT", REST(blit_command), yes},
    // A closed block is a comment by the time the program runs.
    {"DEFINEFONT", [](const StatementCall&) { definefont_statement(); }, yes},
    {"PIXEL", REST(pixel_command), yes},
    {"BOX", REST(box_command), yes},
    {"RBOX", REST(rbox_command), yes},
    {"CIRCLE", REST(circle_command), yes},
    {"TRIANGLE", REST(triangle_command), yes},
    {"POLYGON", REST(polygon_command), yes},
    {"TEXT", REST(text_command), yes},
    {"COLOUR", REST(colour_command), yes},
    {"COLOR", REST(colour_command), yes},
    {"FONT", REST(font_command), yes},
    {"WEB", REST(execute_web_command), yes},
    // Its block is read while the blocks are matched, which refuses it yet.
    {"TYPE", [](const StatementCall&) { type_statement(); }, yes},
    {"STRUCT", REST(struct_command), yes},
    {"VAR", REST(var_command), yes},
    {"WATCHDOG", REST(watchdog_command), yes},
    {"EXECUTE", REST(execute_text_command), yes},
    {"CLEAR", REST(clear_command), yes},
    {"ERASE", REST(erase_command), yes},
    {"TRACE", REST(trace_command), yes},
    {"TEMPR", REST(tempr_start_command), yes},
    {"IR", REST(ir_command), yes},
    {"RTC", REST(rtc_command), yes},
    {"ADC", REST(adc_command), yes},
    {"NEW", prompt_statement, yes},
    {"LIST", prompt_statement, yes},
    {"SAVE", prompt_statement, yes},
    {"LOAD", prompt_statement, yes},
    {"RUN", prompt_statement, yes},
    {"CHAIN", prompt_statement, yes},
    {"EDIT", prompt_statement, yes},
    {"AUTOSAVE", prompt_statement, yes},
    {"XMODEM", file_transfer_statement, yes},
    {"YMODEM", file_transfer_statement, yes},
    {"ZMODEM", file_transfer_statement, yes},
    {"UPDATE", prompt_statement, yes},
    {"FLASH", REST(flash_command), yes},
    {"LIBRARY", REST(library_command), yes},
    {"CPU", prompt_statement, yes},
    {"MID$", substring_statement, yes},
    {"BYTE", substring_statement, yes},
    {"BIT", substring_statement, yes},
    {"LMID", substring_statement, yes},
    {"LONGSTRING", REST(longstring_command), yes},
    {"DATE$", clock_statement, yes},
    {"TIME$", clock_statement, yes},
    {"REDIM", REST(redim_command), yes},
    {"SORT", REST(sort_command), yes},
    {"MATH", REST(math_command), yes},
    {"WS2812", REST(ws2812_command), yes},
    {"KEYPAD", REST(keypad_command), yes},
    {"OPEN", REST(open_command), yes},
    {"CLOSE", REST(close_command), yes},
    {"SEEK", REST(seek_command), yes},
    {"FILES", REST(files_command), yes},
    {"KILL", file_statement, yes},
    {"RENAME", file_statement, yes},
    {"COPY", file_statement, yes},
    {"MKDIR", file_statement, yes},
    {"RMDIR", file_statement, yes},
    {"CHDIR", file_statement, yes},
    {"DRIVE", file_statement, yes},
    {"I2C", [](const StatementCall& s) { i2c_command(1, s.rest); }, yes},
    {"I2C2", [](const StatementCall& s) { i2c_command(2, s.rest); }, yes},
    {"SPI", [](const StatementCall& s) { spi_command(1, s.rest); }, yes},
    {"SPI2", [](const StatementCall& s) { spi_command(2, s.rest); }, yes},
    {"SERVO", REST(servo_command), yes},
    // The items were gathered when the program was prepared.
    {"DATA", nothing_to_do, yes},
    {"READ", REST(read_command), yes},
    {"RESTORE", REST(restore_command), yes},
    {"ON", REST(on_command), yes},
    {"ERROR", REST(error_statement), yes},
    {"IRETURN", [](const StatementCall&) { ireturn_command(); }, yes},
    {"SETTICK", REST(settick_command), yes},
    {"PWM", REST(pwm_command), yes},
    {"PULSE", REST(pulse_command), yes},
    {"PORT", REST(port_assign_command), yes},
    {"INPUT", input_statement, yes},
    {"LINE", [](const StatementCall& s) { line_statement(s.rest, s.rest_upper); }, yes},
    {"CONTINUE", flow_statement, yes},
    {"STATIC", REST(static_command), yes},
    {"OPTION", [](const StatementCall&) { option_statement(); }, yes},
    {"PRINT", REST(print_command), yes},
    {"PAUSE", REST(pause_statement), yes},
    {"DIM", [](const StatementCall& s) { declare_variables(s.rest, 0); }, yes},
    {"LOCAL", [](const StatementCall& s) { declare_variables(s.rest, 1); }, yes},
    {"CONST", [](const StatementCall& s) { declare_variables(s.rest, 2); }, yes},
    {"LET", REST(assignment_statement), yes},
    {"INC", REST(inc_command), yes},
    {"CLS", cls_statement, yes},
    {"RANDOMIZE", REST(randomize_statement), yes},
    {"SETPIN", REST(setpin_command), yes},
    {"PIN", REST(pin_assign_command), yes},
    {"GOTO", flow_statement, yes},
    {"GOSUB", flow_statement, yes},
    {"RETURN", flow_statement, yes},
    {"IF", flow_statement, yes},
    {"ELSEIF", flow_statement, yes},
    {"ELSE", flow_statement, yes},
    {"ENDIF", flow_statement, yes},
    {"END", [](const StatementCall& s) { end_statement(s.rest, s.rest_upper); }, yes},
    {"SELECT", flow_statement, yes},
    {"CASE", flow_statement, yes},
    {"DO", flow_statement, yes},
    {"LOOP", flow_statement, yes},
    {"WHILE", flow_statement, yes},
    {"WEND", flow_statement, yes},
    {"FOR", flow_statement, yes},
    {"NEXT", flow_statement, yes},
    {"EXIT", flow_statement, yes},
    {"SUB", procedure_statement, yes},
    {"FUNCTION", procedure_statement, yes},
    {"CALL", [](const StatementCall&) { call_statement(); }, yes},
    {"REM", nothing_to_do, yes},
    // TIMER = n is an assignment; the word is listed so the board lets it pass.
    {"TIMER", nullptr, yes},
    {"ENDSELECT", flow_statement, yes, nullptr, false},
};

#undef REST

static const QHash<QString, const CommandRow*>& command_row_map() {
  static const QHash<QString, const CommandRow*> map = [] {
    QHash<QString, const CommandRow*> m;
    for (const CommandRow& row : command_rows) m.insert(QString::fromLatin1(row.keyword), &row);
    return m;
  }();
  return map;
}

const CommandRow* find_command_row(const QString& keyword) { return command_row_map().value(keyword, nullptr); }

static QString command_words(bool carried_out_only) {
  QString list = QStringLiteral("|");
  for (const CommandRow& row : command_rows) {
    if (!row.listed || (carried_out_only && row.simulation == not_yet)) continue;
    list += QString::fromLatin1(row.keyword) + u'|';
  }
  return list;
}

const QString simulated_command_list = command_words(false);

QString carried_out_command_list() { return command_words(true); }

bool is_command_keyword(const QString& keyword) {
  const CommandRow* row = find_command_row(keyword);
  return row && row->listed;
}

bool is_simulated_command(const QString& keyword) {
  const CommandRow* row = find_command_row(keyword);
  return row && row->listed && row->simulation != not_yet;
}

static QString unsimulated_form(const CommandRow& row, const QString& rest_upper) {
  if (row.simulation == yes) return QString();
  if (row.simulation == not_yet) return QString::fromLatin1(row.keyword);
  const char* form = row.unsimulated_form(rest_upper);
  return form ? QString::fromLatin1(form) : QString();
}

QString unsimulated_command(const QString& keyword, const QString& rest_upper) {
  const CommandRow* row = find_command_row(keyword);
  return row ? unsimulated_form(*row, rest_upper) : QString();
}

// The chosen board's list, then whether this form is carried out yet.
// A word the board has but this interpreter does not carry out may still
// be a variable's name: NAME = value goes on as an assignment.
static bool passes_admission(const QString& keyword, const QString& rest, const QString& rest_upper,
                             const CommandRow* row) {
  if (keyword.isEmpty()) return true;
  bool assignment_form = rest.startsWith(u'=') && keyword != QStringLiteral("MID$") &&
                         keyword != QStringLiteral("DATE$") && keyword != QStringLiteral("TIME$");
  QString unsimulated = row ? unsimulated_form(*row, rest_upper) : QString();
  if (board_lists_loaded) {
    QString key = keyword == QStringLiteral("ENDSELECT") ? QStringLiteral("END") : keyword;
    if (!board_commands.contains(key)) {
      if (rest.startsWith(u'=') || rest.startsWith(u'(') || procedure_map.contains(keyword)) return true;
      raise_error(QStringLiteral("Unknown command ") + keyword + QStringLiteral(" (not a ") + board_name +
                  QStringLiteral(" command)"));
      return false;
    }
    if (!row) unsimulated = keyword;
  }
  if (unsimulated.isEmpty() || assignment_form) return true;
  raise_not_simulated(unsimulated);
  return false;
}

// What execute_statement reads before it dispatches depends on the text
// alone, so it is kept per text: a loop's statements are split once, not on
// every pass. The scan position after the keyword is kept with it because
// some handlers go on reading from there.
struct StatementHead {
  QString text;  // what it was read from, held as long as the head is
  QString keyword;
  QString rest;
  QString rest_upper;
  int64_t scan_after = 1;
  const CommandRow* row = nullptr;
  // What of it is not carried out yet (empty when all is): the text alone
  // decides, the rows being fixed.
  QString unsimulated;
  FlowWord flow = FlowWord::Other;
  // NAME = ... with a plain variable name (no structure member, not TIMER).
  bool plain_assignment = false;
  mutable VariableLookupCache target;  // the assigned variable's last lookup
  // NAME(...) = ..., unless NAME turns out to be a SUB (a call with brackets).
  bool element_assignment = false;
  mutable ElementTargetCache element_target;
  // The names' meaning under which the board's lists last let it pass: the
  // check depends on the text, the lists and the program's SUBs alone.
  mutable int64_t board_passed_generation = -1;
};

static TextCache<StatementHead> statement_heads;

static StatementHead read_statement_head(const QString& text) {
  StatementHead head;
  head.text = text;
  set_scan_text(text);
  if (peek_char() == u'?') {
    head.keyword = QStringLiteral("PRINT");
    ++scan_pos;
  } else {
    head.keyword = read_name();
  }
  head.rest = rest_of_statement();
  head.rest_upper = head.rest.toUpper();
  if (head.keyword == QStringLiteral("ELSE") && begins_with_word(head.rest_upper, QStringLiteral("IF"))) {
    head.keyword = QStringLiteral("ELSEIF");
    accept_keyword(QStringLiteral("IF"));
    head.rest = head.rest.mid(2).trimmed();
    head.rest_upper = head.rest.toUpper();
  } else if (head.keyword == QStringLiteral("END") && head.rest_upper == QStringLiteral("IF")) {
    head.keyword = QStringLiteral("ENDIF");
  } else if (head.keyword == QStringLiteral("END") && head.rest_upper == QStringLiteral("SELECT")) {
    head.keyword = QStringLiteral("ENDSELECT");
  }
  head.scan_after = scan_pos;
  head.row = find_command_row(head.keyword);
  if (head.row) head.unsimulated = unsimulated_command(head.keyword, head.rest_upper);
  if (head.row && head.row->handler == flow_statement) head.flow = flow_word(head.keyword);
  head.plain_assignment = (!head.row || !head.unsimulated.isEmpty()) && head.rest.startsWith(u'=') && !head.keyword.contains(u'.');
  head.element_assignment = (!head.row || !head.unsimulated.isEmpty()) && head.rest.startsWith(u'(') && !head.keyword.contains(u'.');
  return head;
}

// A statement of the program table keeps its head by its index for as
// long as its text stays the same.
struct StatementPlan {
  QString text;
  std::shared_ptr<const StatementHead> head;
};

static std::vector<StatementPlan> statement_plans;

// Heads a plan let go of while a table statement was running (the table
// replaced under it, as an edit applied while paused inside a FUNCTION
// does, or a reset): kept until no table statement runs, so the running one
// never needs a share of its own.
static std::vector<std::shared_ptr<const StatementHead>> retired_heads;
static int64_t table_statements_running = 0;

static void run_statement(const QString& text, const StatementHead& head);

// The scan may still borrow a retired head's text.
static void let_retired_heads_go() {
  own_scan_text();
  retired_heads.clear();
}

void execute_statement(const QString& text) {
  // Held: a handler may run a statement of its own (a FUNCTION, EXECUTE)
  // that refills the caches. The scan borrows the head's copy of the text,
  // which lives as long.
  const std::shared_ptr<const StatementHead> held = statement_heads.get(text, read_statement_head);
  borrow_scan_text(held->text);
  scan_pos = held->scan_after;
  run_statement(held->text, *held);
  if (held.use_count() == 1 && scan_source == &held->text) own_scan_text();
}

void execute_table_statement(int64_t index, const QString& text) {
  if (index < 1 || index > statement_count) {
    execute_statement(text);
    return;
  }
  if (statement_plans.size() <= static_cast<size_t>(index))
    statement_plans.resize(static_cast<size_t>(statement_count) + 1);
  StatementPlan& plan = statement_plans[static_cast<size_t>(index)];
  if (plan.text.constData() != text.constData() || plan.text.size() != text.size()) {
    if (plan.head) retired_heads.push_back(std::move(plan.head));
    plan.text = text;
    plan.head = statement_heads.get(text, read_statement_head);
  }
  // The head (and its text) outlives the statement: the plan holds it, or
  // the retired heads once the plan lets go.
  const StatementHead& head = *plan.head;
  borrow_scan_text(head.text);
  scan_pos = head.scan_after;
  ++table_statements_running;
  run_statement(head.text, head);
  if (--table_statements_running == 0 && !retired_heads.empty()) let_retired_heads_go();
}

static void run_statement(const QString& text, const StatementHead& head) {
  const QString& keyword = head.keyword;
  const QString& rest = head.rest;
  if (error_flag) return;

  if (head.board_passed_generation != name_meaning_generation) {
    if (!passes_admission(keyword, rest, head.rest_upper, head.row)) return;
    head.board_passed_generation = name_meaning_generation;
  }
  if (in_execute && in_function_call_depth == execute_function_depth && refused_in_execute(keyword, head.rest_upper))
    return;
  if (keyword.isEmpty()) {
    raise_error(QStringLiteral("Syntax error"));
    return;
  }
  // A form not carried out yet got here as an assignment to a variable of
  // the keyword's name.
  if (!head.row || !head.row->handler || !head.unsimulated.isEmpty()) {
    if (head.plain_assignment) plain_assignment(text, keyword, head.scan_after, head.target);
    else if (head.element_assignment && !is_procedure_name(keyword))
      element_assignment(text, keyword, head.scan_after, head.element_target);
    else default_statement(text, keyword, rest);
    return;
  }
  head.row->handler(StatementCall{text, keyword, rest, head.rest_upper, head.flow});
}

bool statement_shape(const QString& text, StatementShape& shape) {
  if (in_execute) return false;
  const std::shared_ptr<const StatementHead> head = statement_heads.get(text, read_statement_head);
  if (head->board_passed_generation != name_meaning_generation) {
    // Asked quietly: a refusal is the run's to raise.
    const QString saved_message = error_message;
    const int64_t saved_line = error_line;
    const bool passes = passes_admission(head->keyword, head->rest, head->rest_upper, head->row);
    if (error_flag) {
      clear_error();
      error_message = saved_message;
      error_line = saved_line;
    }
    if (!passes) return false;
    head->board_passed_generation = name_meaning_generation;
  }
  shape.keyword = head->keyword;
  shape.rest = head->rest;
  shape.rest_upper = head->rest_upper;
  shape.scan_after = head->scan_after;
  shape.flow = head->flow;
  shape.row = head->row;
  shape.runs_handler = head->row && head->row->handler && head->unsimulated.isEmpty();
  shape.plain_assignment = !shape.runs_handler && head->plain_assignment;
  shape.element_assignment = !shape.runs_handler && !head->plain_assignment && head->element_assignment;
  return true;
}

void execute_text_command(const QString& rest) {
  if (in_execute) {
    raise_error(QStringLiteral("EXECUTE cannot be used inside EXECUTE"));
    return;
  }
  QString command = evaluate_string_expression().trimmed();
  if (error_flag) return;
  raise_syntax_error();
  if (error_flag) return;
  bool in_string = false;
  for (QChar c : command) {
    if (c == u'"') in_string = !in_string;
    else if (c == u':' && !in_string) {
      raise_error(QStringLiteral("EXECUTE: multiple statements separated by : are not allowed"));
      return;
    }
  }
  if (command.isEmpty()) return;
  in_execute = 1;
  execute_function_depth = in_function_call_depth;
  execute_statement(command);
  in_execute = 0;
}

void reset_executor() {
  statement_heads.clear();
  for (StatementPlan& plan : statement_plans)
    if (plan.head) retired_heads.push_back(std::move(plan.head));
  statement_plans.clear();
  if (table_statements_running == 0) let_retired_heads_go();
  in_single_line_if = 0;
  in_execute = 0;
  execute_function_depth = 0;
  option_explicit = option_default = option_base = 0;
}

}  // namespace tarvelo
