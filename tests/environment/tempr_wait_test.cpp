// A TEMPR( ) that waits for its conversion keeps the application alive:
// Stop and Break act at once, while what would act in the middle of the
// expression (Run, the menus, the command box) waits for the main loop.

#include <gtest/gtest.h>
#include <QTimer>
#include "app_fixture.h"
#include "environment/console_window.h"
#include "hardware/ds18b20.h"

namespace tarvelo {
namespace {

class TemprWaitTest : public AppTest {
 protected:
  void TearDown() override {
    statement_wait_hook = nullptr;
    AppTest::TearDown();
  }
  static int hook_calls;
  static void (*on_first_step)();
  static void count_steps() {
    if (hook_calls++ == 0 && on_first_step) on_first_step();
  }
  static bool console_has(const QString& line) { return console_lines.contains(line); }
};

int TemprWaitTest::hook_calls = 0;
void (*TemprWaitTest::on_first_step)() = nullptr;

TEST_F(TemprWaitTest, StopDuringTheWaitEndsTheRunAtOnce) {
  hook_calls = 0;
  on_first_step = [] { post_menu_event(window_main, menu_stop); };
  statement_wait_hook = count_steps;
  start_program(QStringLiteral("PRINT \"before\"\nx = TEMPR(GP4, 1000)\nPRINT \"after\"\n"));
  ASSERT_TRUE(run_passes_until([] { return run_state == 0; }));
  // Found at the step after the one that posted it, not after the second.
  EXPECT_EQ(hook_calls, 1);
  EXPECT_EQ(status_text, QStringLiteral("Stopped"));
  EXPECT_TRUE(console_has(QStringLiteral("before")));
  EXPECT_FALSE(console_has(QStringLiteral("after")));
}

TEST_F(TemprWaitTest, BreakHoldsTheWaitAndBreakAgainLetsItFinish) {
  hook_calls = 0;
  on_first_step = [] { post_menu_event(window_main, menu_break); };
  statement_wait_hook = count_steps;
  // The second Break comes while the wait holds, as a user's would.
  int steps_when_held = -1;
  QTimer resume;
  QObject::connect(&resume, &QTimer::timeout, [&steps_when_held] {
    if (!paused || steps_when_held >= 0) return;
    steps_when_held = hook_calls;
    post_menu_event(window_main, menu_break);
  });
  resume.start(30);
  start_program(QStringLiteral("x = TEMPR(GP4, 1000)\nPRINT \"after\"\n"));
  ASSERT_TRUE(run_passes_until([] { return run_state == 0; }));
  EXPECT_EQ(steps_when_held, 1);
  EXPECT_TRUE(console_has(QStringLiteral("after")));
  EXPECT_EQ(status_text, QStringLiteral("Program finished"));
}

TEST_F(TemprWaitTest, TheCommandBoxAndRunWaitForTheStatementToEnd) {
  hook_calls = 0;
  on_first_step = [] {
    set_control_text(control_command_box, QStringLiteral("PRINT \"typed\""));
    post_control_event(window_main, control_command_run, control_change);
    post_menu_event(window_main, menu_run);
  };
  static int steps_with_both_waiting = 0;
  steps_with_both_waiting = 0;
  statement_wait_hook = [] {
    count_steps();
    bool run_waiting = false, command_waiting = false;
    for (const EventRecord& event : event_queue) {
      run_waiting = run_waiting || (event.kind == event_menu && event.menu_id == menu_run);
      command_waiting = command_waiting || (event.kind == event_control && event.control == control_command_run);
    }
    if (run_waiting && command_waiting && !console_has(QStringLiteral("typed"))) ++steps_with_both_waiting;
  };
  start_program(QStringLiteral("x = TEMPR(GP4, 1000)\nPAUSE 300\n"));
  ASSERT_TRUE(run_passes_until([] { return run_state == 0; }));
  EXPECT_GT(hook_calls, 1);
  EXPECT_EQ(steps_with_both_waiting, hook_calls);
  // Then the main loop took them: the command ran, the Run found the
  // program running and left it alone.
  EXPECT_TRUE(console_has(QStringLiteral("typed")));
  EXPECT_EQ(status_text, QStringLiteral("Program finished"));
}

}  // namespace
}  // namespace tarvelo
