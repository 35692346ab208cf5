// The run lifecycle: Run / Continue with its preparation, the time slice
// with its fixed checks around every statement, the step with ON ERROR, and
// every way a run ends. The statements themselves belong to the executor;
// the debugger's stops are reached through its seams.

#include "interpreter/run.h"
#include <algorithm>
#include "device_link/monitor.h"
#include "environment/breakpoint_count.h"
#include "environment/code_window.h"
#include "environment/console_window.h"
#include "environment/debugger.h"
#include "environment/menus.h"
#include "environment/module_scan.h"
#include "environment/program_check.h"
#include "environment/status_bar.h"
#include "environment/variables_view.h"
#include "environment/watches.h"
#include "hardware/hardware_seams.h"
#include "hardware/pico_device.h"
#include "hardware/hardware_use.h"
#include "hardware/peripherals.h"
#include "hardware/pin_panel.h"
#include "hardware/pins.h"
#include "hardware/pulse.h"
#include "hardware/pulse_window.h"
#include "hardware/pwm.h"
#include "hardware/servos_window.h"
#include "hardware/watchdog.h"
#include "hardware/ws2812.h"
#include "interpreter/block_match.h"
#include "interpreter/calls.h"
#include "interpreter/console.h"
#include "interpreter/control_flow.h"
#include "interpreter/declarations.h"
#include "interpreter/errors.h"
#include "interpreter/evaluator.h"
#include "interpreter/executor.h"
#include "interpreter/immediate.h"
#include "interpreter/interrupts.h"
#include "interpreter/numeric.h"
#include "interpreter/program.h"
#include "interpreter/scanner.h"
#include "interpreter/statement_compiler.h"
#include "interpreter/variables.h"
#include "platform/clock.h"

namespace tarvelo {

int run_state = 0;
int paused = 0;
int64_t pause_until = 0;
int pause_cut_short = 0;
int64_t pause_resume_until = 0;
RunPosition run_position;
int64_t statement_counter = 0;
int64_t resume_statement = -1;
int64_t trace_next_time = 0;
int slice_end_requested = 0;
int64_t timer_base = 0;
int on_error_mode = 0;
int64_t on_error_skip = 0;
int on_error_skip_fresh = 0;
double mm_errno = 0;
QString mm_errmsg;
int64_t mm_errline = 0;
QString mm_cmdline;
QString pending_cmdline;
QString program_snapshot;
int run_keeps_variables = 0;

static bool valid_statement(int64_t index) { return index >= 1 && index <= statement_count; }

static QString line_number_text(int64_t index) {
  return QString::number(statement_table[index].source_line);
}

// ---- starting a run ----

// ON ERROR and what MM.ERRNO, MM.ERRMSG$ and MM.ERRLINE read.
static void reset_error_record() {
  on_error_mode = 0;
  on_error_skip = 0;
  on_error_skip_fresh = 0;
  mm_errno = 0;
  mm_errmsg.clear();
  mm_errline = 0;
}

static void reset_for_run() {
  // A Stop that ended the last run inside a statement's own loop is not
  // this run's.
  nested_stop_requested = 0;
  clear_variable_levels(run_keeps_variables ? 1 : 0);
  call_depth = 0;
  reset_control_flow();
  block_jump = entered_by_jump = 0;
  in_single_line_if = 0;
  option_default = option_base = option_explicit = 0;
  pending_console_line.clear();
  clear_error();
  paused = 0;
  step_mode = 0;
  resume_statement = -1;
  trace_next_time = 0;
  reset_interrupts();
  pause_cut_short = 0;
  pause_resume_until = 0;
  reset_error_record();
  console_row = -1;
  console_row_text.clear();
  console_input_row = -1;
  key_buffer.clear();
  clear_pulse_last_read();
  clear_ws2812_led_counts();
  reset_declarations();
}

static bool prepare_program() {
  if (!run_keeps_variables) reset_pins();
  reset_peripherals();
  if (!match_blocks()) return false;
  build_data_table();
  if (!run_keeps_variables) run_declarations_pass();
  // Stop pressed while a FUNCTION of the declarations pass ran.
  if (nested_stop_requested) {
    set_status_text(QStringLiteral("Stopped"));
    return false;
  }
  prescan_hardware_use(false);
  refresh_pins_view();
  forget_servos_view();
  refresh_servos_window();
  refresh_ws2812_window();
  refresh_pulse_window();
  return true;
}

void run_or_continue() {
  if (run_state != 0) {
    if (paused) {
      step_mode = 0;
      continue_program();
    }
    return;
  }
  if (monitoring_real_pico) stop_monitoring_real_pico(QStringLiteral("the simulation started"));
  clear_watchdog_deadline();
  arm_watches();
  if (bootsel_mode) {
    set_status_text(QStringLiteral("The Pico is in BOOTSEL mode: use Reset (or Copy UF2 File) in the Pico Device window"));
    return;
  }
  clear_current_line_marker();
  if (check_program() > 0 && !report_check_problems(1)) return;
  if (!run_keeps_variables) open_used_modules_at_run();
  // The status bar's last output goes with the lines it came from.
  if (!run_keeps_variables) clear_console();
  mm_cmdline = pending_cmdline;
  pending_cmdline.clear();
  program_snapshot = get_program_text();
  load_program(program_snapshot);
  if (statement_count == 0) {
    set_status_text(QStringLiteral("Nothing to run"));
    return;
  }
  reset_for_run();
  if (!prepare_program()) return;
  clear_error();
  set_console_input_box(QStringLiteral("Keys:"), 1, 0);
  current_statement = 1;
  timer_base = milliseconds_now();
  run_state = 1;
  update_run_controls();
  set_status_text(QStringLiteral("Running   (Pause / Break on the toolbar, Esc = Break, Shift+F5 = Stop)"));
}

// ---- the slice ----

// A wait ends when its time has come, or early when an interrupt is due;
// the interrupted wait keeps its deadline for after the interrupt. A rest
// counted from the cut would start again after every routine, so one that
// outlasts its timer's period would keep the wait from ever ending.
static bool wait_is_over() {
  int64_t now = milliseconds_now();
  if (now >= pause_until) return true;
  if (in_interrupt || !interrupt_pending()) return false;
  pause_cut_short = 1;
  pause_resume_until = pause_until;
  return true;
}

static bool first_statement_of_line(int64_t index) {
  return index == 1 || statement_table[index - 1].source_line != statement_table[index].source_line;
}

static bool stops_at_breakpoint() {
  if (current_statement == resume_statement || breakpoint_count == 0) return false;
  if (!has_breakpoint(statement_table[current_statement].source_line)) return false;
  if (!first_statement_of_line(current_statement)) return false;
  pause_program();
  set_status_text(QStringLiteral("Breakpoint at line ") + line_number_text(current_statement) +
                  QStringLiteral(" - Run to continue, or step"));
  return true;
}

static bool stops_at_watch(int64_t index) {
  if (!watches_active) return false;
  QString message;
  int row = check_watches(message);
  if (row < 0) return false;
  pause_program();
  set_watch_lamp(row);
  if (valid_statement(index)) {
    mark_current_line(statement_table[index].source_line);
    set_status_text(message + QStringLiteral(" at line ") + line_number_text(index) +
                    QStringLiteral(" - Run to continue, or step"));
  } else {
    set_status_text(message + QStringLiteral(" - Run to continue, or step"));
  }
  return true;
}

static void absorb_ignored_error(int64_t stepped);

// What asks the slice for more than running the next statement: the
// checks before and after a statement run only while the word is not 0.
// Read at the start of a slice and after any statement that was not pure
// (statement_was_pure), so a change made by a statement is seen before the
// next one; events change its sources only between slices or inside a
// statement that waits, calls or runs the text path.
enum : uint32_t {
  attention_interrupts = 1,  // an interrupt source's flag is up
  attention_breakpoints = 2,
  attention_step = 4,
  attention_trace = 8,
  attention_watches = 16,
  attention_on_error = 32,   // ON ERROR IGNORE or a SKIP count
  attention_not_running = 64,  // paused, waiting or stopped
};

// Pure statements between clock reads.
constexpr int64_t clock_interval = 64;

static uint32_t attention_word() {
  uint32_t word = 0;
  if (interrupt_flag_up()) word |= attention_interrupts;
  if (breakpoint_count > 0) word |= attention_breakpoints;
  if (step_mode != 0) word |= attention_step;
  if (ide_trace) word |= attention_trace;
  if (watches_active) word |= attention_watches;
  if (on_error_mode == 1 || on_error_skip > 0 || on_error_skip_fresh) word |= attention_on_error;
  if (paused || run_state != 1) word |= attention_not_running;
  return word;
}

void run_slice() {
  service_timers();
  if (paused) return;
  if (run_state == 2) {
    if (!wait_is_over()) return;
    run_state = 1;
  }
  if (run_state != 1) return;
  int64_t limit = slice_statement_limit;
  if (ide_trace) {
    int64_t now = milliseconds_now();
    if (now < trace_next_time) return;
    trace_next_time = now + trace_interval_ms;
    limit = 1;
  }
  // Breakpoints change only while events are handled, between slices.
  count_breakpoints();
  int64_t start = coarse_milliseconds_now();
  uint32_t attention = attention_word();
  int64_t since_clock = 0;
  for (int64_t n = 0; n < limit; ++n) {
    if (attention != 0) {
      if (!in_interrupt && valid_statement(current_statement) && interrupt_pending()) {
        // An interrupt that cannot be entered (too many calls) is an error of
        // the statement it interrupted, not dropped.
        clear_error();
        dispatch_interrupt();
        absorb_ignored_error(current_statement);
        if (error_flag) {
          report_runtime_error();
          return;
        }
      }
    }
    if (!valid_statement(current_statement)) {
      end_program_run(QStringLiteral("Program finished"));
      return;
    }
    if (attention != 0) {
      if (stops_at_breakpoint()) return;
      if (step_mode && step_should_stop()) {
        pause_program();
        return;
      }
      if (ide_trace) {
        mark_current_line(statement_table[current_statement].source_line);
        set_status_text(QStringLiteral("Trace: line ") + line_number_text(current_statement));
      }
    }
    if (attention == 0) {
      // The pure statements from here on run without the step's wrapping
      // (bench/RESULTS.md, "SELECT, IF chains and straight loop bodies").
      bool settled = true;
      const int64_t ran = run_pure_statements(std::min(limit - n, clock_interval - since_clock), settled);
      if (ran > 0) {
        n += ran - 1;
        statement_counter += ran;
        since_clock += ran;
        resume_statement = -1;
        if (error_flag) {
          report_runtime_error();
          return;
        }
        if (!settled || since_clock >= clock_interval) {
          since_clock = 0;
          attention = attention_word();
          if (run_state != 1) return;
          if (slice_end_requested) {
            slice_end_requested = 0;
            return;
          }
          if (coarse_milliseconds_now() - start > slice_time_limit_ms) return;
        }
        continue;
      }
    }
    int64_t index = current_statement;
    // A statement may run a few after it itself (a SELECT its CASEs, a NEXT
    // its loop's body as one unit) while nothing needs the slice's checks
    // between statements, as many as the slice and the clock's interval
    // leave.
    case_shortcut_budget = attention == 0 ? std::min(limit - n, clock_interval - since_clock) - 1 : 0;
    step_statement();
    case_shortcut_budget = 0;
    const int64_t passed = cases_passed;
    n += passed;
    statement_counter += 1 + passed;
    since_clock += passed;
    cases_passed = 0;
    resume_statement = -1;
    if (run_state != 1) return;
    if ((attention & attention_watches) && stops_at_watch(index)) return;
    // A requester opened by the statement ends the slice at once.
    if (slice_end_requested) {
      slice_end_requested = 0;
      return;
    }
    // The clock, and what the attention word is made of, are read after a
    // statement that may have changed them, else every clock_interval
    // statements; a pure statement takes well under 16 us (bench/RESULTS.md,
    // "Statements compiled": arith's statements, the costliest pure ones,
    // under 150 ns each), so a slice ends at most 1 ms late.
    if (!statement_was_pure || ++since_clock >= clock_interval) {
      since_clock = 0;
      attention = attention_word();
      if (coarse_milliseconds_now() - start > slice_time_limit_ms) return;
    }
  }
}

// What every statement of the table gets before it runs; inline in the
// step, on the path of every statement.
static inline void run_statement_here() {
  if (!valid_statement(current_statement)) return;
  const StatementRecord& statement = begin_table_statement();
  // The table may be replaced while the statement runs (an edit applied
  // while paused inside a FUNCTION): the text is read only before that, and
  // the statement runs on its head's copy.
  run_program_statement(current_statement, statement.statement_text);
}

void run_current_statement() { run_statement_here(); }

// ON ERROR IGNORE or SKIP in force: the error is recorded and cleared.
static void absorb_ignored_error(int64_t stepped) {
  if (!error_flag || (on_error_mode != 1 && on_error_skip <= 0)) return;
  mm_errno = 16;
  mm_errmsg = error_message;
  mm_errline = valid_statement(stepped) ? statement_table[stepped].source_line : 0;
  clear_error();
}

void step_statement() {
  int64_t stepped = current_statement;
  clear_error();
  run_statement_here();
  if (run_state == 0) {
    clear_error();
    return;
  }
  if (error_flag) absorb_ignored_error(stepped);
  if (on_error_skip_fresh) on_error_skip_fresh = 0;
  else if (on_error_skip > 0) --on_error_skip;
  if (error_flag) {
    report_runtime_error();
    return;
  }
  if (run_state == 0) return;
  current_statement = next_statement;
}

// ---- ON ERROR ----

static void on_error_command() {
  if (accept_keyword(QStringLiteral("ABORT"))) {
    on_error_mode = 0;
    on_error_skip = 0;
  } else if (accept_keyword(QStringLiteral("IGNORE"))) {
    on_error_mode = 1;
  } else if (accept_keyword(QStringLiteral("SKIP"))) {
    int64_t count = 1;
    if (!at_end_of_statement()) {
      double value = evaluate_number();
      if (error_flag) return;
      count = rounded_integer(value);
      if (error_flag) return;
    }
    raise_syntax_error();
    if (error_flag) return;
    on_error_skip = count;
    on_error_skip_fresh = 1;
    mm_errno = 0;
    mm_errmsg.clear();
    return;
  } else if (accept_keyword(QStringLiteral("CLEAR"))) {
    mm_errno = 0;
    mm_errmsg.clear();
  } else {
    raise_error(QStringLiteral("Use ON ERROR ABORT, IGNORE, SKIP [n] or CLEAR"));
    return;
  }
  raise_syntax_error();
}

void on_command(const QString& rest) {
  set_scan_text(rest);
  if (accept_keyword(QStringLiteral("ERROR"))) {
    on_error_command();
    return;
  }
  on_goto_command(rest);
}

// ---- ending a run ----

void end_program_run(const QString& status) {
  flush_console_line();
  reset_peripherals();
  // The views show the pins as the reset left them, the LEDs as last sent.
  refresh_pins_view();
  refresh_ws2812_window();
  key_buffer.clear();
  console_input_row = -1;
  set_console_input_box(QStringLiteral("Input:"), 0, 0);
  run_state = 0;
  paused = 0;
  step_mode = 0;
  update_run_controls();
  set_status_text(status);
  show_last_output();
}

void stop_program() {
  clear_watchdog_deadline();
  if (run_state == 0) return;
  flush_console_line();
  clear_current_line_marker();
  end_program_run(QStringLiteral("Stopped"));
}

bool stop_for_command(const QString& status) {
  if (run_state == 0) return true;
  if (at_prompt && prompt_without_run) return true;
  flush_console_line();
  clear_current_line_marker();
  end_program_run(status);
  return false;
}

void reset_machine_state() {
  clear_variable_levels(0);
  call_depth = 0;
  predeclared_names.clear();
  reset_declarations();
  clear_analogue_voltages();
  reset_pins();
  forget_variables_view();
  clear_ws2812_led_counts();
  clear_pulse_last_read();
  refresh_ws2812_window();
  refresh_pulse_window();
}

void reset_run() {
  run_state = 0;
  slice_end_requested = 0;
  paused = 0;
  pause_until = pause_resume_until = 0;
  pause_cut_short = 0;
  block_jump = entered_by_jump = 0;
  statement_counter = 0;
  resume_statement = -1;
  trace_next_time = 0;
  timer_base = 0;
  reset_error_record();
  mm_cmdline.clear();
  pending_cmdline.clear();
  program_snapshot.clear();
  run_keeps_variables = 0;
}

}  // namespace tarvelo
