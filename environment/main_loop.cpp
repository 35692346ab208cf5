// The main loop: one pass waits for an event, dispatches it, serves the
// monitor and the watchdog, runs the program's time slice and the deferred
// action. The interpreter never runs anywhere else; the wait blocks while
// nothing runs, so the idle loop does not spin.

#include "environment/main_loop.h"
#include "device_link/monitor.h"
#include "environment/code_window.h"
#include "environment/debugger.h"
#include "environment/dispatcher.h"
#include "environment/windows.h"
#include "hardware/pico_device.h"
#include "hardware/pulse.h"
#include "hardware/watchdog.h"
#include "interpreter/program.h"
#include "interpreter/run.h"
#include "platform/clock.h"
#include "platform/desktop.h"
#include "platform/events.h"

namespace tarvelo {

int quit_requested = 0;
int nested_loop_quit = 0;
int deferred_action = deferred_none;
int deferred_keep_variables = 0;
int64_t main_loop_passes = 0;

static const int64_t running_wait_ms = 5;
static const int64_t polling_wait_ms = 10;
// The platform's wake timer counts in int; a pulse ending later than this
// only costs one more pass.
static const int64_t longest_pulse_wait_ms = 3600000;

// A PULSE typed at the prompt, or left running by a run that ended, ends
// on time with no slice to end it. A paused run's pulses wait for its
// slices, as its timers do.
static bool pulses_end_in_main_loop() { return run_state == 0 && next_pulse_end() != 0; }

int64_t main_loop_wait_limit() {
  // A deferred action set by the last one (a reset's AUTORUN) goes next.
  if (deferred_action != deferred_none) return 0;
  bool idle = run_state == 0 || paused;
  if (idle) {
    int64_t limit = -1;
    if (monitoring_real_pico || watchdog_deadline != 0) limit = polling_wait_ms;
    if (watchdog_deadline != 0) limit = qBound<int64_t>(0, watchdog_deadline - milliseconds_now(), limit);
    if (pulses_end_in_main_loop()) {
      int64_t until_end = qBound<int64_t>(0, next_pulse_end() - milliseconds_now(), longest_pulse_wait_ms);
      limit = limit < 0 ? until_end : qMin(limit, until_end);
    }
    return limit;
  }
  // A slice is ready to run: take what is waiting and go on. Trace mode runs
  // a statement only every 250 ms, so there the pass may rest.
  if (run_state == 1 && !ide_trace) return 0;
  if (run_state == 2 && pause_until > 0)
    return qBound<int64_t>(0, pause_until - milliseconds_now(), running_wait_ms);
  return running_wait_ms;
}

void main_loop_pass() {
  ++main_loop_passes;
  EventRecord event;
  if (wait_event(main_loop_wait_limit(), event)) {
    if (dispatch_event(event)) quit_requested = 1;
    // Every event already waiting goes before the slice, so a key pressed
    // behind a timer tick still reaches its handler within one slice.
    size_t waiting = event_queue.size();
    while (!quit_requested && waiting-- > 0 && wait_event(0, event))
      if (dispatch_event(event)) quit_requested = 1;
  }
  if (nested_loop_quit) quit_requested = 1;
  if (monitoring_real_pico) poll_monitor_port();
  if (watchdog_deadline != 0) check_watchdog();
  if (run_state != 0 && !paused) run_slice();
  else if (pulses_end_in_main_loop()) end_due_pulses(milliseconds_now());
  if (deferred_action != deferred_none) run_deferred_action();
}

void run_main_loop() {
  while (!quit_requested) main_loop_pass();
}

void run_deferred_action() {
  int action = deferred_action;
  int keep_variables = deferred_keep_variables;
  deferred_action = deferred_none;
  deferred_keep_variables = 0;
  switch (action) {
    case restart_run:
      if (run_state != 0) end_program_run(QStringLiteral("Stopped"));
      run_keeps_variables = keep_variables;
      run_or_continue();
      run_keeps_variables = 0;
      break;
    case focus_code_editor:
      activate_window(code_window_detached ? window_code : window_main);
      focus_control(control_code_editor_control);
      break;
    case restart_pico: reset_pico(); break;
    case prepare_program: reset_interpreter_state(); break;
    default: break;
  }
}

void pump_events_without_waiting() {
  EventRecord event;
  while (take_event_without_waiting(event))
    if (dispatch_event(event)) quit_requested = 1;
}

static bool run_key_event(const EventRecord& event) {
  return event.kind == event_menu &&
         (event.menu_id == menu_stop || event.menu_id == menu_break || event.menu_id == menu_console_escape);
}

void pump_run_keys_without_waiting() {
  deliver_desktop_events();
  EventRecord event;
  while (take_event_if(run_key_event, event))
    if (dispatch_event(event)) quit_requested = 1;
}

void reset_main_loop() {
  quit_requested = 0;
  nested_loop_quit = 0;
  deferred_action = deferred_none;
  deferred_keep_variables = 0;
  main_loop_passes = 0;
}

}  // namespace tarvelo
