/*
 * Steps the main loop by hand and watches it through globals: a test sets the run state or posts
 * an event, runs a chosen number of passes, then reads the status text, console lines or pass
 * counter. Results are read only after a pass or a pump, which is where waiting events are
 * handled. Programs run in slices inside the same passes, so endless ones show that events still
 * get their turn.
 */
#include "environment/app_fixture.h"
#include "hardware/watchdog.h"

namespace tarvelo {
namespace {

class MainLoopTest : public AppTest {};

TEST_F(MainLoopTest, WaitLimitFollowsTheRunState) {
  struct Row {
    int run_state, paused, monitoring, watchdog_in_ms, trace;
    int64_t expected;
  } rows[] = {
      {0, 0, 0, 0, 0, -1},     // idle: block
      {1, 1, 0, 0, 0, -1},     // paused is idle
      {0, 0, 1, 0, 0, 10},     // monitor: poll
      {0, 0, 0, 5000, 0, 10},  // watchdog: poll
      {1, 0, 0, 0, 0, 0},      // running: a slice is waiting, no sleep
      {1, 0, 0, 0, 1, 5},      // trace runs a statement per 250 ms
      {3, 0, 0, 0, 0, 5},      // waiting for INPUT
  };
  for (const Row& row : rows) {
    run_state = row.run_state;
    paused = row.paused;
    monitoring_real_pico = row.monitoring;
    // 0 stands for no deadline, so the 5000 row becomes a time 5 s ahead and the other rows stay
    // at exactly 0.
    watchdog_deadline = row.watchdog_in_ms ? milliseconds_now() + row.watchdog_in_ms : 0;
    ide_trace = row.trace;
    EXPECT_EQ(main_loop_wait_limit(), row.expected) << "state " << row.run_state << " paused " << row.paused;
  }
  // A timed pause gives a limit that depends on the clock, so it stays out of the table. With the
  // end 2 ms ahead only the upper bound is certain, as time passes between the two readings.
  run_state = 2;
  paused = 0;
  ide_trace = 0;
  watchdog_deadline = 0;
  monitoring_real_pico = 0;
  pause_until = milliseconds_now() + 2;
  EXPECT_LE(main_loop_wait_limit(), 2);
  run_state = 0;
}

TEST_F(MainLoopTest, IdleLoopBlocksInsteadOfSpinning) {
  run_passes(5);
  int64_t passes_before = main_loop_passes;
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < 1000) main_loop_pass();
  // In 1000 ms the 60 ms timer fires about 16 times and the 300 ms one 3 times, some 19 wakes. The
  // bounds are wide for slow machines, but polling every 10 ms would give about 100 passes and
  // fail.
  int64_t idle_passes = main_loop_passes - passes_before;
  // Only the two window timers (60 ms and 300 ms) wake it.
  EXPECT_GT(idle_passes, 5);
  EXPECT_LT(idle_passes, 60);
}

TEST_F(MainLoopTest, RunMenuRunsTheProgramInSlicesToItsEnd) {
  start_program(QStringLiteral("PRINT \"start\"\nx = 0\n10 x = x + 1\nIF x < 30000 THEN GOTO 10\nPRINT x\n"));
  EXPECT_NE(run_state, 0);
  int64_t first_pass = main_loop_passes;
  ASSERT_TRUE(run_passes_until([] { return run_state == 0; }));
  // 30000 turns of two statements make some 60000 statements; more than five passes show that the
  // loop got control back in between.
  EXPECT_GT(main_loop_passes - first_pass, 5);
  EXPECT_EQ(status_text, QStringLiteral("Program finished"));
  ASSERT_GE(console_lines.size(), 2);
  EXPECT_EQ(console_lines[0], QStringLiteral("start"));
  EXPECT_EQ(console_lines[1], QStringLiteral(" 30000"));
  // The console window shows the same lines.
  EXPECT_EQ(control_text(control_console_output), QStringLiteral("start\n 30000"));
}

TEST_F(MainLoopTest, EscInTheMainWindowBreaksARunningProgram) {
  start_program(endless_loop);
  run_passes(3);
  ASSERT_EQ(run_state, 1);
  press_key(window_main, QStringLiteral("Esc"));
  main_loop_pass();
  // The line number depends on where the slice was cut, so only the text around it is compared.
  EXPECT_TRUE(status_text.startsWith(QStringLiteral("Break at line ")));
  EXPECT_TRUE(status_text.endsWith(QStringLiteral(" - Continue (Esc) or Run carries on; Simulate > Stop Program ends it")));
  press_key(window_main, QStringLiteral("Shift+F5"));
  main_loop_pass();
  EXPECT_EQ(run_state, 0);
}

TEST_F(MainLoopTest, AKeyReachesItsHandlerWithinOneSliceWhileTheProgramLoops) {
  start_program(endless_loop);
  run_passes(3);
  press_key(window_main, QStringLiteral("Ctrl+W"));
  QElapsedTimer clock;
  clock.start();
  main_loop_pass();
  EXPECT_EQ(status_text, QStringLiteral("Stop the program before closing the file"));
  EXPECT_LT(clock.elapsed(), 5000);  // one pass, not a wait for a timeout
  EXPECT_EQ(run_state, 1);
}

TEST_F(MainLoopTest, DeferredActionIsClearedBeforeItActs) {
  set_editor_text(QStringLiteral("PRINT \"again\"\n"));
  deferred_action = restart_run;
  deferred_keep_variables = 1;
  main_loop_pass();
  EXPECT_EQ(deferred_action, deferred_none);
  EXPECT_EQ(deferred_keep_variables, 0);
  EXPECT_EQ(run_keeps_variables, 0);
  ASSERT_TRUE(run_passes_until([] { return run_state == 0; }));
  ASSERT_FALSE(console_lines.isEmpty());
  EXPECT_EQ(console_lines.last(), QStringLiteral("again"));
}

TEST_F(MainLoopTest, RestartRunEndsTheRunningProgramFirst) {
  start_program(endless_loop);
  run_passes(2);
  set_editor_text(QStringLiteral("PRINT \"second\"\n"));
  deferred_action = restart_run;
  main_loop_pass();
  // The first program never ends by itself, so run state 0 is reached only if the restart stopped
  // it.
  ASSERT_TRUE(run_passes_until([] { return run_state == 0; }));
  EXPECT_EQ(console_lines.last(), QStringLiteral("second"));
  EXPECT_EQ(status_text, QStringLiteral("Program finished"));
}

TEST_F(MainLoopTest, ClosingTheMainWindowQuitsAfterThePass) {
  post_menu_event(window_main, menu_new);
  EventRecord close;
  close.kind = event_close;
  close.window = window_console;
  post_event(close);
  run_passes(2);
  EXPECT_EQ(quit_requested, 0);
  close.window = window_main;
  post_event(close);
  main_loop_pass();
  EXPECT_EQ(quit_requested, 1);
}

TEST_F(MainLoopTest, FileExitQuitsAndTheLoopEnds) {
  post_menu_event(window_main, menu_exit);
  // The exit event has to be in the queue first, since this call returns only once the loop ends.
  run_main_loop();
  EXPECT_EQ(quit_requested, 1);
}

TEST_F(MainLoopTest, PumpingDispatchesWaitingEventsWithoutWaiting) {
  start_program(endless_loop);
  post_menu_event(window_main, menu_close_file);
  QElapsedTimer clock;
  clock.start();
  pump_events_without_waiting();
  EXPECT_LT(clock.elapsed(), 5000);  // one pass, not a wait for a timeout
  EXPECT_EQ(status_text, QStringLiteral("Stop the program before closing the file"));
  EXPECT_TRUE(event_queue.empty());
}

}  // namespace
}  // namespace tarvelo
