// Fuzz target: any program text prepared and run headless as Run does, on
// the virtual clock with scripted message boxes, for a bounded number of
// statements and of virtual milliseconds. INPUT gets empty answers.

#include "fuzz_common.h"
#include <algorithm>
#include "environment/code_window.h"
#include "environment/program_check.h"
#include "interpreter/console.h"
#include "interpreter/print_input.h"
#include "interpreter/run.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/events.h"

namespace {

constexpr int64_t statement_budget = 20000;
constexpr int64_t virtual_time_budget_ms = 5000;
constexpr int max_empty_answers = 50;
// The menu command Stop (Shift+F5).
constexpr int stop_menu_id = 142;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tarvelo;
  tarvelo_fuzz::reset_all_state();
  set_editor_text(tarvelo_fuzz::bytes_to_text(data, size));
  if (check_program() > 0) scripted_answers.push_back(answer_yes);
  // A FUNCTION runs its body to the end inside one statement; the first
  // time its loop looks at the window events it finds this Stop, which
  // bounds a body that never returns.
  post_menu_event(0, stop_menu_id);
  run_or_continue();
  const int64_t start_ms = milliseconds_now();
  const int64_t deadline_ms = start_ms + virtual_time_budget_ms;
  int answers = 0;
  while (run_state != 0) {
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
  if (run_state != 0) stop_program();
  event_queue.clear();
  return 0;
}
