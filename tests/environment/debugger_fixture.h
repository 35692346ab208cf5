#pragma once
// The application with a program in the code window and the debugger's
// state cleared around each test: breakpoints, steps and the run commands.
#include "environment/app_fixture.h"
#include "environment/debugger.h"
#include "platform/desktop.h"
#include "platform/events.h"

namespace tarvelo {

class DebuggingTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    reset_debugger();
  }
  void TearDown() override {
    AppTest::TearDown();
    clear_all_breakpoints();
    reset_debugger();
    use_real_clock();
  }
  // Puts a program into the code window (the editor control holds it too,
  // since the breakpoints are its markers).
  void load(const QString& text) {
    set_editor_text(text);
    if (code_editor_text(control_code_editor_control) != text)
      set_code_editor_text(control_code_editor_control, text);
  }
  void menu(int id) {
    post_menu_event(window_main, id);
    main_loop_pass();
  }
  bool until_paused() {
    return run_passes_until([] { return (run_state != 0 && paused) || run_state == 0; }) && run_state != 0;
  }
  bool until_stopped() {
    return run_passes_until([] { return run_state == 0; });
  }
};

}  // namespace tarvelo
