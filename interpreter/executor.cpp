// The statement executor: splits off the keyword, normalises the two-word
// block keywords, applies the board's command list and dispatches to the
// handler that owns the statement. The few statements whose whole work is a
// handful of assignments are carried out here.

#include "interpreter/executor.h"
#include "environment/boards.h"
#include "hardware/hardware_seams.h"
#include "interpreter/assignment.h"
#include "interpreter/block_match.h"
#include "interpreter/builtins.h"
#include "interpreter/calls.h"
#include "interpreter/console.h"
#include "interpreter/control_flow.h"
#include "interpreter/declarations.h"
#include "interpreter/errors.h"
#include "interpreter/evaluator.h"
#include "interpreter/interpreter_seams.h"
#include "interpreter/interrupts.h"
#include "interpreter/kept_expressions.h"
#include "interpreter/numeric.h"
#include "interpreter/print_input.h"
#include "interpreter/program.h"
#include "interpreter/run.h"
#include "interpreter/scanner.h"
#include "interpreter/text_memo.h"
#include "environment/environment_seams.h"
#include "environment/status_bar.h"
#include "network/network_seams.h"
#include "platform/clock.h"
#include <QSet>

namespace tarvelo {

int in_single_line_if = 0;
int in_execute = 0;
// The FUNCTION nesting the EXECUTE'd statement runs at: the bodies of the
// FUNCTIONs it calls are program statements, whose blocks are theirs.
static int64_t execute_function_depth = 0;
int option_explicit = 0;
int option_default = 0;
int option_base = 0;
QString autorun_setting = QStringLiteral("Off");

const QString simulated_command_list = QStringLiteral(
    "|BLIT|DEFINEFONT|PIXEL|BOX|RBOX|CIRCLE|TRIANGLE|POLYGON|TEXT|COLOUR|COLOR|FONT|WEB|TYPE|STRUCT|VAR|"
    "WATCHDOG|EXECUTE|CLEAR|ERASE|TRACE|TEMPR|IR|RTC|ADC|NEW|LIST|SAVE|LOAD|RUN|CHAIN|EDIT|AUTOSAVE|"
    "XMODEM|YMODEM|ZMODEM|UPDATE|FLASH|LIBRARY|CPU|MID$|BYTE|BIT|LMID|LONGSTRING|DATE$|TIME$|REDIM|SORT|"
    "MATH|WS2812|KEYPAD|OPEN|CLOSE|SEEK|FILES|KILL|RENAME|COPY|MKDIR|RMDIR|CHDIR|DRIVE|I2C|I2C2|SPI|SPI2|"
    "SERVO|DATA|READ|RESTORE|ON|ERROR|IRETURN|SETTICK|PWM|PULSE|PORT|INPUT|LINE|CONTINUE|STATIC|OPTION|"
    "PRINT|PAUSE|DIM|LOCAL|CONST|LET|INC|CLS|RANDOMIZE|SETPIN|PIN|GOTO|GOSUB|RETURN|IF|ELSEIF|ELSE|ENDIF|"
    "END|SELECT|CASE|DO|LOOP|WHILE|WEND|FOR|NEXT|EXIT|SUB|FUNCTION|CALL|REM|TIMER|");

static const QSet<QString>& simulated_command_set() {
  static const QSet<QString> set = [] {
    QSet<QString> s;
    for (const QString& word : simulated_command_list.split(u'|', Qt::SkipEmptyParts)) s.insert(word);
    return s;
  }();
  return set;
}

bool is_simulated_command(const QString& keyword) { return simulated_command_set().contains(keyword); }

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
    if (!error_flag) show_display_window();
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

// ---- dispatch ----

enum class Handler {
  Option, Print, Prompt, Flash, Execute, Type, Struct, Var, Watchdog, Web, Clear, Erase,
  Trace, Tempr, Ir, Rtc, Adc, Library, FileTransfer, Pause, Dim, Local, Const, Let, Inc,
  Cls, Graphics, Clock, Substring, Longstring, Redim, Sort, Math, Ws2812, Keypad,
  Randomize, Setpin, Pwm, Pulse, Port, Settick, Ireturn, On, Error, Data, Read, Restore,
  Continue, Static, Input, Open, Close, Seek, Files, FileCommand, I2c, I2c2, Spi, Spi2,
  Servo, Line, Pin, ControlFlow, Procedure, End, Call, Rem
};

static const QHash<QString, Handler>& dispatch_table() {
  static const QHash<QString, Handler> table = [] {
    QHash<QString, Handler> t;
    auto add = [&t](std::initializer_list<const char*> words, Handler h) {
      for (const char* w : words) t.insert(QString::fromLatin1(w), h);
    };
    add({"OPTION"}, Handler::Option);
    add({"PRINT"}, Handler::Print);
    add({"NEW", "LIST", "SAVE", "LOAD", "RUN", "CHAIN", "EDIT", "AUTOSAVE", "UPDATE", "CPU"}, Handler::Prompt);
    add({"FLASH"}, Handler::Flash);
    add({"EXECUTE"}, Handler::Execute);
    add({"TYPE"}, Handler::Type);
    add({"STRUCT"}, Handler::Struct);
    add({"VAR"}, Handler::Var);
    add({"WATCHDOG"}, Handler::Watchdog);
    add({"WEB"}, Handler::Web);
    add({"CLEAR"}, Handler::Clear);
    add({"ERASE"}, Handler::Erase);
    add({"TRACE"}, Handler::Trace);
    add({"TEMPR"}, Handler::Tempr);
    add({"IR"}, Handler::Ir);
    add({"RTC"}, Handler::Rtc);
    add({"ADC"}, Handler::Adc);
    add({"LIBRARY"}, Handler::Library);
    add({"XMODEM", "YMODEM", "ZMODEM"}, Handler::FileTransfer);
    add({"PAUSE"}, Handler::Pause);
    add({"DIM"}, Handler::Dim);
    add({"LOCAL"}, Handler::Local);
    add({"CONST"}, Handler::Const);
    add({"LET"}, Handler::Let);
    add({"INC"}, Handler::Inc);
    add({"CLS"}, Handler::Cls);
    add({"PIXEL", "BOX", "RBOX", "CIRCLE", "TRIANGLE", "POLYGON", "TEXT", "COLOUR", "COLOR", "FONT", "BLIT"},
        Handler::Graphics);
    add({"TIME$", "DATE$"}, Handler::Clock);
    add({"MID$", "BYTE", "BIT", "LMID"}, Handler::Substring);
    add({"LONGSTRING"}, Handler::Longstring);
    add({"REDIM"}, Handler::Redim);
    add({"SORT"}, Handler::Sort);
    add({"MATH"}, Handler::Math);
    add({"WS2812"}, Handler::Ws2812);
    add({"KEYPAD"}, Handler::Keypad);
    add({"RANDOMIZE"}, Handler::Randomize);
    add({"SETPIN"}, Handler::Setpin);
    add({"PWM"}, Handler::Pwm);
    add({"PULSE"}, Handler::Pulse);
    add({"PORT"}, Handler::Port);
    add({"SETTICK"}, Handler::Settick);
    add({"IRETURN"}, Handler::Ireturn);
    add({"ON"}, Handler::On);
    add({"ERROR"}, Handler::Error);
    add({"DATA"}, Handler::Data);
    add({"READ"}, Handler::Read);
    add({"RESTORE"}, Handler::Restore);
    add({"CONTINUE"}, Handler::Continue);
    add({"STATIC"}, Handler::Static);
    add({"INPUT"}, Handler::Input);
    add({"OPEN"}, Handler::Open);
    add({"CLOSE"}, Handler::Close);
    add({"SEEK"}, Handler::Seek);
    add({"FILES"}, Handler::Files);
    add({"KILL", "RENAME", "COPY", "MKDIR", "RMDIR", "CHDIR", "DRIVE"}, Handler::FileCommand);
    add({"I2C"}, Handler::I2c);
    add({"I2C2"}, Handler::I2c2);
    add({"SPI"}, Handler::Spi);
    add({"SPI2"}, Handler::Spi2);
    add({"SERVO"}, Handler::Servo);
    add({"LINE"}, Handler::Line);
    add({"PIN"}, Handler::Pin);
    add({"GOTO", "GOSUB", "RETURN", "IF", "ELSEIF", "ELSE", "ENDIF", "ENDSELECT", "SELECT", "CASE", "DO",
         "LOOP", "WHILE", "WEND", "FOR", "NEXT", "EXIT"},
        Handler::ControlFlow);
    add({"SUB", "FUNCTION"}, Handler::Procedure);
    add({"END"}, Handler::End);
    add({"CALL"}, Handler::Call);
    add({"REM"}, Handler::Rem);
    return t;
  }();
  return table;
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
  graphics_command(QStringLiteral("LINE"), rest);
}

static bool passes_board_check(const QString& keyword, const QString& rest) {
  if (!board_lists_loaded || keyword.isEmpty()) return true;
  QString key = keyword == QStringLiteral("ENDSELECT") ? QStringLiteral("END") : keyword;
  if (!board_commands.contains(key)) {
    if (rest.startsWith(u'=') || rest.startsWith(u'(') || procedure_map.contains(keyword)) return true;
    raise_error(QStringLiteral("Unknown command ") + keyword + QStringLiteral(" (not a ") + board_name +
                QStringLiteral(" command)"));
    return false;
  }
  if (is_simulated_command(key)) return true;
  if (!rest.startsWith(u'=') || key == QStringLiteral("MID$") || key == QStringLiteral("DATE$") ||
      key == QStringLiteral("TIME$")) {
    raise_error(keyword + QStringLiteral(" is a ") + board_name + QStringLiteral(" command that Tarvelo does not simulate yet"));
    return false;
  }
  return true;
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
  bool dispatched = false;  // the keyword is in the dispatch table
  Handler handler = Handler::Rem;
  FlowWord flow = FlowWord::Other;
  // NAME = ... with a plain variable name (no structure member, not TIMER).
  bool plain_assignment = false;
  mutable VariableLookupCache target;  // the assigned variable's last lookup
  // The names' meaning under which the board's lists last let it pass: the
  // check depends on the text, the lists and the program's SUBs alone.
  mutable int64_t board_passed_generation = -1;
};

static TextMemo<StatementHead> statement_heads;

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
  auto found = dispatch_table().constFind(head.keyword);
  head.dispatched = found != dispatch_table().constEnd();
  if (head.dispatched) head.handler = found.value();
  if (head.handler == Handler::ControlFlow || head.handler == Handler::Continue) head.flow = flow_word(head.keyword);
  head.plain_assignment = !head.dispatched && head.rest.startsWith(u'=') && !head.keyword.contains(u'.') &&
                          head.keyword != QStringLiteral("TIMER");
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
  const QString& rest_upper = head.rest_upper;
  const bool dispatched = head.dispatched;
  const Handler handler = head.handler;
  if (error_flag) return;

  if (head.board_passed_generation != name_meaning_generation) {
    if (!passes_board_check(keyword, rest)) return;
    head.board_passed_generation = name_meaning_generation;
  }
  if (in_execute && in_function_call_depth == execute_function_depth && refused_in_execute(keyword, rest_upper))
    return;
  if (keyword.isEmpty()) {
    raise_error(QStringLiteral("Syntax error"));
    return;
  }

  if (!dispatched) {
    if (head.plain_assignment) plain_assignment(text, keyword, head.scan_after, head.target);
    else default_statement(text, keyword, rest);
    return;
  }
  switch (handler) {
    case Handler::Option: option_statement(); break;
    case Handler::Print: print_command(rest); break;
    case Handler::Prompt: prompt_command(keyword, rest); break;
    case Handler::Flash: flash_command(rest); break;
    case Handler::Execute: execute_text_command(rest); break;
    case Handler::Type: type_statement(); break;
    case Handler::Struct: struct_command(rest); break;
    case Handler::Var: var_command(rest); break;
    case Handler::Watchdog: watchdog_command(rest); break;
    case Handler::Web: execute_web_command(rest); break;
    case Handler::Clear: clear_command(rest); break;
    case Handler::Erase: erase_command(rest); break;
    case Handler::Trace: trace_command(rest); break;
    case Handler::Tempr: tempr_start_command(rest); break;
    case Handler::Ir: ir_command(rest); break;
    case Handler::Rtc: rtc_command(rest); break;
    case Handler::Adc: adc_command(rest); break;
    case Handler::Library: library_command(rest); break;
    case Handler::FileTransfer: file_transfer_command(keyword, rest); break;
    case Handler::Pause: pause_statement(rest); break;
    case Handler::Dim: declare_variables(rest, 0); break;
    case Handler::Local: declare_variables(rest, 1); break;
    case Handler::Const: declare_variables(rest, 2); break;
    case Handler::Let: assignment_statement(rest); break;
    case Handler::Inc: inc_command(rest); break;
    case Handler::Cls:
      clear_console_output();
      graphics_command(keyword, rest);
      break;
    case Handler::Graphics: graphics_command(keyword, rest); break;
    case Handler::Clock: set_clock_command(keyword, rest); break;
    case Handler::Substring: substring_assignment(keyword, rest); break;
    case Handler::Longstring: longstring_command(rest); break;
    case Handler::Redim: redim_command(rest); break;
    case Handler::Sort: sort_command(rest); break;
    case Handler::Math: math_command(rest); break;
    case Handler::Ws2812: ws2812_command(rest); break;
    case Handler::Keypad: keypad_command(rest); break;
    case Handler::Randomize: randomize_statement(rest); break;
    case Handler::Setpin: setpin_command(rest); break;
    case Handler::Pwm: pwm_command(rest); break;
    case Handler::Pulse: pulse_command(rest); break;
    case Handler::Port: port_assign_command(rest); break;
    case Handler::Settick: settick_command(rest); break;
    case Handler::Ireturn: ireturn_command(); break;
    case Handler::On: on_command(rest); break;
    case Handler::Error: error_statement(rest); break;
    case Handler::Data: break;
    case Handler::Read: read_command(rest); break;
    case Handler::Restore: restore_command(rest); break;
    case Handler::Continue: control_flow_statement(head.flow, keyword, rest); break;
    case Handler::Static: static_command(rest); break;
    case Handler::Input:
      if (rest.startsWith(u'#')) input_from_file(rest, 0);
      else input_command(rest, 0);
      break;
    case Handler::Open: open_command(rest); break;
    case Handler::Close: close_command(rest); break;
    case Handler::Seek: seek_command(rest); break;
    case Handler::Files: files_command(rest); break;
    case Handler::FileCommand: file_command(keyword, rest); break;
    case Handler::I2c: i2c_command(1, rest); break;
    case Handler::I2c2: i2c_command(2, rest); break;
    case Handler::Spi: spi_command(1, rest); break;
    case Handler::Spi2: spi_command(2, rest); break;
    case Handler::Servo: servo_command(rest); break;
    case Handler::Line: line_statement(rest, rest_upper); break;
    case Handler::Pin: pin_assign_command(rest); break;
    case Handler::ControlFlow: control_flow_statement(head.flow, keyword, rest); break;
    case Handler::Procedure: procedure_in_sequence(keyword); break;
    case Handler::End: end_statement(rest, rest_upper); break;
    case Handler::Call: call_statement(); break;
    case Handler::Rem: break;
  }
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
