#pragma once
#include <cstdint>

namespace tarvelo {

// The one event loop of the process. Each pass waits for a window event,
// dispatches it, serves the real-Pico monitor and the simulated watchdog,
// runs one time slice of the program (while none runs, ends the PULSEs
// that are due instead) and carries out the deferred action.

enum DeferredAction {
  deferred_none = 0,
  restart_run = 1,
  focus_code_editor = 2,
  restart_pico = 3,
  prepare_program = 4,
};

extern int quit_requested;
// A nested loop (a pause inside a FUNCTION) received the quit request.
extern int nested_loop_quit;
extern int deferred_action;
// restart_run: the new run keeps the global variables (CHAIN).
extern int deferred_keep_variables;
// Passes run since the last reset (tests count them over idle time).
extern int64_t main_loop_passes;

// How long the pass may wait for an event: -1 without a limit.
int64_t main_loop_wait_limit();
void main_loop_pass();
// Runs passes until quit_requested.
void run_main_loop();
void run_deferred_action();

// Dispatches the window events already waiting, without waiting for more:
// long work inside one statement calls it so Stop, Break and closing the
// window still act.
void pump_events_without_waiting();
// The same for Stop, Break and Esc only, the others left waiting for the
// main loop: a wait inside an expression must not let Run, a menu or the
// command box act in the middle of the statement.
void pump_run_keys_without_waiting();

void reset_main_loop();

}  // namespace tarvelo
