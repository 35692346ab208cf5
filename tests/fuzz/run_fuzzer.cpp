// Fuzz target: any program text prepared and run headless as Run does, on
// the virtual clock with scripted message boxes, for a bounded number of
// statements and of virtual milliseconds, with a display panel chosen.
// INPUT gets empty answers. Then the text's last line is typed into the
// command box, as a user types a command after a run, with the program's
// variables and SUBs still there.

#include "fuzz_common.h"
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include "environment/code_window.h"
#include "hardware/display.h"
#include "interpreter/calls.h"
#include "interpreter/console.h"
#include "interpreter/control_flow.h"
#include "interpreter/executor.h"
#include "interpreter/immediate.h"
#include "interpreter/print_input.h"
#include "interpreter/run.h"
#include "interpreter/scanner.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/events.h"

namespace {

constexpr int64_t statement_budget = 20000;
constexpr int64_t virtual_time_budget_ms = 5000;
constexpr int max_empty_answers = 50;
// The menu command Stop (Shift+F5).
constexpr int stop_menu_id = 142;
// How far past its budgets a run may get before the loop below sees it:
// the slice it is in, whose statements may each run FUNCTION bodies that
// return before their loop first looks at the window events (every
// pump_statement_interval of a body's own statements; on the virtual clock
// time never calls it sooner), plus the body that finds the Stop (20
// virtual ms). Anything beyond is a statement that runs on or blocks
// without yielding, and is reported as a crash.
constexpr int64_t statement_overrun = tarvelo::slice_statement_limit * (tarvelo::pump_statement_interval + 1);
constexpr int64_t virtual_time_overrun_ms = 1000;

// Kept so the read of the scan above is not left out.
volatile uint32_t scan_checksum = 0;

void fail_budget(const char* what, int64_t used, int64_t budget) {
  std::fprintf(stderr, "==budget== the input ran %lld %s against a budget of %lld\n",
               static_cast<long long>(used), what, static_cast<long long>(budget));
  std::abort();
}

// The last line that holds more than blanks.
QString last_line(const QString& text) {
  const QStringList lines = text.split(u'\n');
  for (auto line = lines.crbegin(); line != lines.crend(); ++line)
    if (!line->trimmed().isEmpty()) return *line;
  return QString();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tarvelo;
  const QString text = tarvelo_fuzz::bytes_to_text(data, size);
  // A small panel, so every graphics statement draws (OPTION LCDPANEL may
  // choose another).
  select_display_panel(QStringLiteral("N5110"), QString());
  set_editor_text(text);
  // Run checks the program first and, finding problems, asks whether to run
  // anyway: the answer is Yes. Unused, it is dropped below, so no later box
  // of the run finds it.
  scripted_answers.push_back(answer_yes);
  // A FUNCTION runs its body to the end inside one statement; the first
  // time its loop looks at the window events it finds this Stop, which
  // bounds a body that never returns. Nothing else here reads the events,
  // and a Stop read early is posted again.
  post_menu_event(0, stop_menu_id);
  const int64_t start_ms = milliseconds_now();
  const int64_t deadline_ms = start_ms + virtual_time_budget_ms;
  run_or_continue();
  scripted_answers.clear();
  int answers = 0;
  while (run_state != 0) {
    if (event_queue.empty()) post_menu_event(0, stop_menu_id);
    if (statement_counter >= statement_budget || milliseconds_now() >= deadline_ms) break;
    if (run_state == 3 && !paused) {
      if (++answers > max_empty_answers) break;
      console_input_text.clear();
      submit_console_input();
      continue;
    }
    if (run_state == 2 && milliseconds_now() < pause_until)
      advance_virtual_clock(std::min(pause_until, deadline_ms) - milliseconds_now());
    if (paused) break;
    run_slice();
    // Slices on the virtual clock never see time pass on their own.
    advance_virtual_clock(1);
  }
  const int64_t ran_ms = milliseconds_now() - start_ms;
  if (statement_counter > statement_budget + statement_overrun)
    fail_budget("statements", statement_counter, statement_budget);
  if (ran_ms > virtual_time_budget_ms + virtual_time_overrun_ms)
    fail_budget("virtual milliseconds", ran_ms, virtual_time_budget_ms);
  if (run_state != 0) stop_program();
  // A SUB or FUNCTION the command runs is bounded as a FUNCTION's body is
  // in a run, by the Stop its loop finds among the events the first time
  // it looks; so the command gets no more than that overrun.
  const QString command = last_line(text);
  if (!command.isEmpty()) {
    post_menu_event(0, stop_menu_id);
    const int64_t statements_before = statement_counter;
    const int64_t command_start_ms = milliseconds_now();
    run_typed_command(command);
    if (statement_counter - statements_before > statement_overrun)
      fail_budget("statements in the command box", statement_counter - statements_before, statement_overrun);
    if (milliseconds_now() - command_start_ms > virtual_time_overrun_ms)
      fail_budget("virtual milliseconds in the command box", milliseconds_now() - command_start_ms,
                  virtual_time_overrun_ms);
    if (run_state != 0) stop_program();
  }
  // The scan may borrow texts its holders keep; what the next run lets go
  // of first (the caches, the statement heads) must leave it a text that is
  // still there. Read through, a text that is not is a sanitizer report.
  reset_control_flow();
  reset_executor();
  uint32_t sum = 0;
  for (QChar c : scan_text()) sum = sum * 31 + c.unicode();
  scan_checksum = sum;
  tarvelo_fuzz::reset_all_state();
  return 0;
}
