// Immediate mode: a command typed in the command box runs at once against
// the simulated Pico, whether a program runs, waits or is paused, and leaves
// the program's position as it found it. The entry field and its history
// belong to the console window (environment/console_window).

#include "interpreter/immediate.h"
#include <QSet>
#include "environment/boards.h"
#include "environment/console_window.h"
#include "environment/status_bar.h"
#include "environment/variables_view.h"
#include "environment/windows.h"
#include "hardware/hardware_seams.h"
#include "hardware/pico_device.h"
#include "hardware/pin_panel.h"
#include "hardware/servos_window.h"
#include "hardware/ws2812.h"
#include "interpreter/block_match.h"
#include "interpreter/builtins.h"
#include "interpreter/calls.h"
#include "interpreter/console.h"
#include "interpreter/control_flow.h"
#include "interpreter/errors.h"
#include "interpreter/executor.h"
#include "interpreter/program.h"
#include "interpreter/run.h"
#include "interpreter/scanner.h"
#include "platform/desktop.h"

namespace tarvelo {

int at_prompt = 0;
int prompt_without_run = 0;

const QString prompt_input_refusal =
    QStringLiteral("INPUT can't be used in the command box (it needs the program around it)");

bool is_program_only_keyword(const QString& keyword) {
  static const QSet<QString> words = {
      QStringLiteral("FOR"),     QStringLiteral("NEXT"),     QStringLiteral("DO"),      QStringLiteral("LOOP"),
      QStringLiteral("WHILE"),   QStringLiteral("WEND"),     QStringLiteral("SELECT"),  QStringLiteral("CASE"),
      QStringLiteral("GOTO"),    QStringLiteral("GOSUB"),    QStringLiteral("RETURN"),  QStringLiteral("EXIT"),
      QStringLiteral("SUB"),     QStringLiteral("FUNCTION"), QStringLiteral("END"),     QStringLiteral("ELSE"),
      QStringLiteral("ELSEIF"),  QStringLiteral("ENDIF"),    QStringLiteral("IRETURN"), QStringLiteral("CONTINUE"),
      QStringLiteral("DATA"),    QStringLiteral("INPUT"),    QStringLiteral("LINE"),    QStringLiteral("PAUSE"),
      QStringLiteral("STATIC"),  QStringLiteral("LOCAL")};
  return words.contains(keyword);
}

static bool is_box_sub(const QString& name) {
  return procedure_map.contains(name) && !function_names.contains(name);
}

// An assignment to a variable or an array element: "= ..." or "(...) = ...".
static bool looks_like_assignment(const QString& rest) {
  return rest.startsWith(u'=') || (rest.startsWith(u'(') && rest.contains(u'='));
}

static bool is_bare_expression(const QString& keyword, const QString& rest) {
  if (keyword == QStringLiteral("PRINT") || is_box_sub(keyword)) return false;
  const bool command = is_command_keyword(keyword) || board_commands.contains(keyword);
  if (!command) return !looks_like_assignment(rest);
  // PIN(GP15), TIMER: a function read unless something is assigned or a
  // word follows (TEMPR START, SPI WRITE, MATH SET).
  return is_builtin_function(keyword) && !rest.contains(u'=') && !(!rest.isEmpty() && is_name_start_char(rest[0]));
}

QString immediate_statement_text(const QString& command, QString* keyword_out) {
  set_scan_text(command);
  QString keyword;
  if (peek_char() == u'?') {
    keyword = QStringLiteral("PRINT");
    ++scan_pos;
  } else {
    keyword = read_name();
  }
  const QString rest = rest_of_statement();
  if (is_bare_expression(keyword, rest)) {
    if (keyword_out) *keyword_out = QStringLiteral("PRINT");
    return QStringLiteral("PRINT ") + command;
  }
  if (keyword_out) *keyword_out = keyword;
  return command;
}

// The word the refusal names, or empty when the command may run. The
// graphics LINE is a command like any other; only LINE INPUT waits.
static QString refused_word(const QString& keyword, const QString& statement) {
  if (!is_program_only_keyword(keyword)) return QString();
  if (keyword != QStringLiteral("LINE")) return keyword;
  set_scan_text(statement);
  read_name();
  return accept_keyword(QStringLiteral("INPUT")) ? QStringLiteral("LINE INPUT") : QString();
}

// What a command changes of the program's position and puts back after it.
struct PromptSavedState {
  ScanState scan;
  RunPosition position;
  int state = 0;
  int was_paused = 0;
  int64_t pause_deadline = 0;
  QString input_refusal;
};

static PromptSavedState save_prompt_state() {
  // A command may let the program's statements go (NEW, an edit, RUN).
  own_scan_text();
  return {save_scan(), run_position, run_state, paused, pause_until, nested_input_refusal};
}

static void restore_prompt_state(const PromptSavedState& saved) {
  // A command that ended the run (NEW, Stop) leaves it ended, with no call
  // level left.
  const bool run_goes_on = run_state != 0;
  const int64_t depth_left = call_depth;
  if (run_goes_on) {
    run_state = saved.state;
    paused = saved.was_paused;
    pause_until = saved.pause_deadline;
  }
  run_position = saved.position;
  if (!run_goes_on) call_depth = depth_left;
  nested_input_refusal = saved.input_refusal;
  restore_scan(saved.scan);
}

static void begin_prompt_command() {
  at_prompt = 1;
  prompt_without_run = run_state == 0 ? 1 : 0;
  if (run_state == 0 || run_state == 2) run_state = 1;
  // A SUB run from the box must not wait on the debugger's pause.
  paused = 0;
  clear_error();
  current_statement = 0;
  next_statement = 1;
  entered_by_jump = 0;
  block_jump = 0;
  in_single_line_if = 1;
  nested_input_refusal = prompt_input_refusal;
}

static void execute_prompt_statement(const QString& statement, int64_t saved_depth) {
  execute_statement(statement);
  in_single_line_if = 0;
  if (!error_flag && call_depth > saved_depth && run_state != 0) run_sub_from_prompt(saved_depth);
  if (call_depth > saved_depth) unwind_call_levels(saved_depth);
}

static void report_prompt_error() {
  flush_console_line();
  if (!error_flag) return;
  console_add_line(QStringLiteral("Error: ") + error_message);
  clear_error();
}

static void refresh_views_after_command() {
  show_last_output();
  refresh_pins_view();
  refresh_variables_view();
  refresh_servos_window();
  refresh_ws2812_window();
}

void run_typed_command(const QString& text) {
  const QString command = text.trimmed();
  if (command.isEmpty()) return;
  if (at_prompt) {
    // A command pumping the window (a SUB in a PAUSE) takes no other.
    set_status_text(QStringLiteral("A command is still running - wait for it to finish"));
    return;
  }
  if (run_state == 3) {
    set_status_text(QStringLiteral("The program is waiting for INPUT - answer it in the console first"));
    return;
  }
  if (bootsel_mode) {
    set_status_text(QStringLiteral("The Pico is in BOOTSEL mode (MMBasic is not running): use Reset or Copy UF2 "
                                   "File in the Pico Device window"));
    return;
  }
  if (!console_visible) {
    show_console(1);
    activate_window(window_main);
  }
  flush_console_line();
  console_add_line(QStringLiteral("> ") + command);
  // A comment does nothing, as in a program.
  if (comment_only(command)) {
    show_last_output();
    return;
  }

  PromptSavedState saved = save_prompt_state();
  QString keyword;
  const QString statement = immediate_statement_text(command, &keyword);
  const QString refused = refused_word(keyword, statement);
  if (!refused.isEmpty()) {
    restore_scan(saved.scan);
    console_add_line(QStringLiteral("Error: ") + refused +
                     QStringLiteral(" can't be used in the command box (it needs the program around it)"));
    show_last_output();
    return;
  }
  begin_prompt_command();
  execute_prompt_statement(statement, saved.position.call_depth);
  report_prompt_error();
  at_prompt = 0;
  prompt_without_run = 0;
  restore_prompt_state(saved);
  refresh_views_after_command();
}

void reset_immediate() {
  at_prompt = 0;
  prompt_without_run = 0;
}

}  // namespace tarvelo
