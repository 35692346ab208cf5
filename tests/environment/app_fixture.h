#pragma once
// Starts the real application in-process, offscreen, without entering the
// blocking loop; tests then post events and run main-loop passes.
#include <QElapsedTimer>
#include <functional>
#include <QCoreApplication>
#include "device_link/monitor.h"
#include "environment/console_window.h"
#include "environment/debugger.h"
#include "environment/layout.h"
#include "environment/main_loop.h"
#include "environment/settings.h"
#include "environment/menus.h"
#include "environment/start_up.h"
#include "environment/status_bar.h"
#include "environment/windows.h"
#include "interpreter/calls.h"
#include "interpreter/console.h"
#include "interpreter/control_flow.h"
#include "interpreter/errors.h"
#include "interpreter/immediate.h"
#include "interpreter/interpreter_reset.h"
#include "interpreter/print_input.h"
#include "interpreter/program.h"
#include "interpreter/run.h"
#include "interpreter/variables.h"
#include "environment/code_window.h"
#include "platform/clock.h"
#include "platform/desktop_fixture.h"

namespace tarvelo {

inline void reset_interpreter_for_test() {
  reset_whole_interpreter();
  key_buffer.clear();
  step_mode = 0;
  ide_trace = 0;
  monitoring_real_pico = 0;
  at_prompt = 0;
}

// A program that runs until it is stopped.
inline const QString endless_loop = QStringLiteral("x = 0\n10 x = x + 1\nGOTO 10\n");

class AppTest : public ::testing::Test {
 protected:
  void SetUp() override {
    start_test_desktop();
    shut_down_application();
    use_real_clock();
    reset_events();
    reset_dialogs();
    scripted_boxes = 1;
    reset_main_loop();
    reset_status_bar();
    reset_interpreter_for_test();
    start_application(arguments());
    after_start_up();
    dispatch_waiting();
  }
  void TearDown() override {
    if (run_state != 0) end_program_run(QStringLiteral("Stopped"));
    shut_down_application();
    reset_interpreter_for_test();
    reset_main_loop();
    reset_events();
    reset_dialogs();
  }
  virtual QStringList arguments() { return {}; }
  // One firing of window 0's timer 1, as the main loop takes it.
  void tick() {
    EventRecord event;
    event.kind = event_timer;
    event.window = window_main;
    event.timer = 1;
    post_event(event);
    dispatch_waiting();
  }
  // The main window's inner area this size, laid out as at a start-up
  // without saved splitter positions; 0 keeps the default size.
  void start_at(int width, int height) {
    if (width > 0) {
      set_window_inner_size(window_main, width, height);
      dispatch_waiting();
    }
    MainSettings& m = settings_record.main;
    m.split1 = m.split2 = m.right_split = -1;
    set_splitter_start_positions();
    layout_main_panes();
  }
  // Sees what the start-up left queued before the first pass takes it.
  virtual void after_start_up() {}

  // Runs passes until the condition holds or the time is up; gives whether
  // it held. The limit only guards against a hang: sanitizer builds on a
  // loaded machine run many times slower.
  bool run_passes_until(const std::function<bool()>& done, int64_t limit_ms = 120000) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
      if (clock.elapsed() > limit_ms) return false;
      main_loop_pass();
    }
    return true;
  }
  // Runs passes until what Qt and the tests have queued is dispatched.
  void dispatch_waiting() {
    for (int i = 0; i < 50; ++i) {
      QCoreApplication::processEvents();
      if (event_queue.empty()) return;
      main_loop_pass();
    }
  }
  void run_passes(int count) {
    for (int i = 0; i < count; ++i) main_loop_pass();
  }
  // Console output text, selected, with the focus in the output.
  void select_console_output(const QString& text) {
    set_control_text(control_console_output, text);
    select_control_text(control_console_output);
    focus_control(control_console_output);
  }
  // Starts a program through the Run menu id and lets it begin.
  void start_program(const QString& text) {
    set_editor_text(text);
    post_menu_event(window_main, menu_run);
    dispatch_waiting();
  }
};

}  // namespace tarvelo
