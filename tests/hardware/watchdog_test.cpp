// The simulated watchdog: WATCHDOG's forms and limits, the main loop's test
// of its deadline (here between slices on the virtual clock), what it
// leaves for the restart, and the reset cause MM.WATCHDOG and
// MM.INFO(BOOT) read.
#include <algorithm>
#include "environment/main_loop.h"
#include "hardware/hardware_arguments.h"
#include "hardware/watchdog.h"
#include "pins_fixture.h"

using namespace tarvelo;
using tarvelo_test::PinsFixture;

namespace {

// Each test either gives one statement to statement_error or starts a program and passes control
// between check_watchdog and run_slice, then reads the globals that both sides share.
// watchdog_deadline is an absolute time with 0 for disarmed, and watchdog_hw tells which form
// armed it. When the deadline passes, check_watchdog stops the run, stores the cause in
// pending_reset_cause and queues restart_pico in deferred_action; the restart then moves the cause
// to reset_cause. These globals outlive a test, so they are cleared both before and after each
// one.
struct WatchdogTest : PinsFixture {
  void SetUp() override {
    PinsFixture::SetUp();
    reset_watchdog();
    // A leftover action would keep check_watchdog from firing, since it holds back while one
    // waits.
    deferred_action = deferred_none;
  }
  void TearDown() override {
    reset_watchdog();
    deferred_action = deferred_none;
    PinsFixture::TearDown();
  }

  // The main loop's order: the watchdog's test, then the slice; 10 ms of
  // virtual time between passes. Gives the time the run ended.
  static int64_t run_with_watchdog(int64_t limit_ms = 60000) {
    // The limit is virtual time too: at 10 ms a pass, the default ends a program that never stops
    // after about 6000 passes.
    const int64_t end = milliseconds_now() + limit_ms;
    while (run_state != 0 && milliseconds_now() < end) {
      check_watchdog();
      // The test above may just have ended the run. Leaving before the clock moves makes the
      // returned time that of the pass in which the watchdog fired.
      if (run_state == 0) break;
      run_slice();
      advance_virtual_clock(10);
    }
    return milliseconds_now();
  }
};

TEST_F(WatchdogTest, ArmingSetsTheDeadlineAndOffDisarmsEither) {
  // The rows run in order on one state, and disarming keeps watchdog_hw as the last arming left
  // it: either OFF form gives 1 after HW 8300 or HW 20, but HW OFF gives 0 after a plain 20.
  // Fractions round, 2.5 to 3 and 0.5 to 1, and plain timeouts that are huge or infinite are cut
  // to longest_hardware_duration_ms.
  const struct {
    const char* statement;
    int64_t ahead;  // -1: off
    int hw;
  } rows[] = {
      {"WATCHDOG 500", 500, 0},
      {"WATCHDOG 2.5", 3, 0},
      {"WATCHDOG 100000", 100000, 0},
      {"WATCHDOG 1E300", longest_hardware_duration_ms, 0},
      {"WATCHDOG VAL(\"Infinity\")", longest_hardware_duration_ms, 0},
      {"WATCHDOG OFF", -1, 0},
      {"WATCHDOG HW 8300", 8300, 1},
      {"WATCHDOG HW 0.5", 1, 1},
      {"WATCHDOG OFF", -1, 1},
      {"WATCHDOG HW 20", 20, 1},
      {"WATCHDOG HW OFF", -1, 1},
      {"WATCHDOG 20", 20, 0},
      {"WATCHDOG HW OFF", -1, 0},
  };
  for (const auto& row : rows) {
    ASSERT_EQ(statement_error(QString::fromUtf8(row.statement)), "") << row.statement;
    // The exact comparison works because the virtual clock does not move between the statement and
    // this reading.
    EXPECT_EQ(watchdog_deadline, row.ahead < 0 ? 0 : milliseconds_now() + row.ahead) << row.statement;
    EXPECT_EQ(watchdog_hw, row.hw) << row.statement;
  }
}

TEST_F(WatchdogTest, RefusalsLeaveTheArmedWatchdogAlone) {
  ASSERT_EQ(statement_error(QStringLiteral("WATCHDOG 700")), "");
  const int64_t deadline = watchdog_deadline;
  // 0.49 is too small although 0.5 counts as 1 ms. Infinity is refused only after HW, where 8300
  // is a hard limit; the plain form shortens it instead. The last three rows are valid up to their
  // extra word, so a statement must be read to its end before it changes anything.
  const struct {
    const char* statement;
    const char* message;
  } rows[] = {
      {"WATCHDOG 0", "WATCHDOG: the timeout must be 1 ms or more"},
      {"WATCHDOG 0.49", "WATCHDOG: the timeout must be 1 ms or more"},
      {"WATCHDOG -5", "WATCHDOG: the timeout must be 1 ms or more"},
      {"WATCHDOG VAL(\"NaN\")", "WATCHDOG: the timeout must be 1 ms or more"},
      {"WATCHDOG VAL(\"-Infinity\")", "WATCHDOG: the timeout must be 1 ms or more"},
      {"WATCHDOG HW 8301", "WATCHDOG HW: the timeout must be 1 to 8300 ms"},
      {"WATCHDOG HW 8300.5", "WATCHDOG HW: the timeout must be 1 to 8300 ms"},
      {"WATCHDOG HW 0", "WATCHDOG HW: the timeout must be 1 to 8300 ms"},
      {"WATCHDOG HW VAL(\"NaN\")", "WATCHDOG HW: the timeout must be 1 to 8300 ms"},
      {"WATCHDOG HW VAL(\"Infinity\")", "WATCHDOG HW: the timeout must be 1 to 8300 ms"},
      {"WATCHDOG OFF 1", "Syntax error near '1'"},
      {"WATCHDOG HW OFF NOW", "Syntax error near 'NOW'"},
      {"WATCHDOG 5 6", "Syntax error near '6'"},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(statement_error(QString::fromUtf8(row.statement)), row.message) << row.statement;
    EXPECT_EQ(watchdog_deadline, deadline) << row.statement;
    EXPECT_EQ(watchdog_hw, 0) << row.statement;
  }
}

TEST_F(WatchdogTest, ARunThatStopsArmingItIsStoppedWithNoOutputLost) {
  const struct {
    const char* arming;
    const char* cause;
  } rows[] = {{"WATCHDOG 100", "S/W Watchdog"}, {"WATCHDOG HW 100", "H/W Watchdog"}};
  for (const auto& row : rows) {
    // The semicolon leaves "pending" on an unfinished line, which must still be among the output
    // after the forced stop.
    start(QStringLiteral("PRINT \"first\"\nPRINT \"pending\";\n") + QString::fromUtf8(row.arming) +
          QStringLiteral("\nDO\nLOOP\n"));
    const int64_t started = milliseconds_now();
    const int64_t ended = run_with_watchdog();
    EXPECT_EQ(run_state, 0) << row.arming;
    EXPECT_GE(ended - started, 100) << row.arming;
    // The deadline is tested once per 10 ms pass, so the stop may come a pass late, at 110 ms, but
    // never before 100.
    EXPECT_LT(ended - started, 120) << row.arming;
    EXPECT_EQ(status_text, QStringLiteral("Watchdog timeout")) << row.arming;
    EXPECT_EQ(lines(), QStringList({"first", "pending"})) << row.arming;
    EXPECT_EQ(watchdog_deadline, 0) << row.arming;
    EXPECT_EQ(pending_reset_cause, QString::fromUtf8(row.cause)) << row.arming;
    // The restart is only queued here, which lets the state between the stop and the restart be
    // examined.
    EXPECT_EQ(deferred_action, restart_pico) << row.arming;
    // The restart reports the cause.
    run_deferred_action();
    EXPECT_EQ(reset_cause, QString::fromUtf8(row.cause)) << row.arming;
    EXPECT_EQ(pending_reset_cause, QString()) << row.arming;
  }
}

TEST_F(WatchdogTest, ArmingAgainInTimeKeepsTheRunGoing) {
  // Each PAUSE 100 fits inside the 300 ms, while the loop as a whole takes some 2000 ms and would
  // outlast a single arming. The final PAUSE 1000 is longer than the timeout, so "alive" appears
  // only if OFF really disarmed it.
  start(QStringLiteral("FOR i = 1 TO 20\n  WATCHDOG 300\n  PAUSE 100\nNEXT\nWATCHDOG OFF\nPAUSE 1000\nPRINT \"alive\"\n"));
  run_with_watchdog();
  EXPECT_EQ(lines(), QStringList({"alive"}));
  EXPECT_EQ(status_text, QStringLiteral("Program finished"));
  EXPECT_EQ(deferred_action, deferred_none);
}

TEST_F(WatchdogTest, ItWaitsWhileTheDebuggerHoldsTheRunOrADeferredActionWaits) {
  start(QStringLiteral("WATCHDOG 50\nDO\nLOOP\n"));
  // One slice is enough to arm the watchdog; the 500 ms that follow put the clock well past the 50
  // ms deadline.
  run_slice();
  advance_virtual_clock(500);
  paused = 1;
  check_watchdog();
  EXPECT_NE(run_state, 0);
  paused = 0;
  // A waiting action must not be replaced by the watchdog's own restart_pico.
  deferred_action = restart_run;
  check_watchdog();
  EXPECT_NE(run_state, 0);
  // Being held does not disarm: the old deadline stays, already past.
  EXPECT_NE(watchdog_deadline, 0);
  // The time it was held still counts: it fires at the first test after.
  deferred_action = deferred_none;
  check_watchdog();
  EXPECT_EQ(run_state, 0);
  EXPECT_EQ(status_text, QStringLiteral("Watchdog timeout"));
}

// Reaching the program's end keeps the deadline, unlike stop_program. With no run left to stop,
// the expiry still records its cause and queues the restart, and the printed output remains.
TEST_F(WatchdogTest, AWatchdogLeftArmedAfterTheRunStillRestartsThePico) {
  run_program({"WATCHDOG 50", "PRINT \"done\""});
  EXPECT_EQ(status_text, QStringLiteral("Program finished"));
  ASSERT_NE(watchdog_deadline, 0);
  advance_virtual_clock(50);
  check_watchdog();
  EXPECT_EQ(pending_reset_cause, QStringLiteral("S/W Watchdog"));
  EXPECT_EQ(deferred_action, restart_pico);
  EXPECT_EQ(lines(), QStringList({"done"}));
}

TEST_F(WatchdogTest, StopRunAndRestartsDisarmIt) {
  start(QStringLiteral("WATCHDOG 1000\nDO\nLOOP\n"));
  run_slice();
  ASSERT_NE(watchdog_deadline, 0);
  stop_program();
  EXPECT_EQ(watchdog_deadline, 0);

  // Armed outside a run this time, so it is the start of the next run that has to clear the
  // deadline.
  ASSERT_EQ(statement_error(QStringLiteral("WATCHDOG 1000")), "");
  run_program({"PRINT 1"});
  EXPECT_EQ(watchdog_deadline, 0);

  ASSERT_EQ(statement_error(QStringLiteral("WATCHDOG HW 1000")), "");
  restart_reset_cause();
  EXPECT_EQ(watchdog_deadline, 0);
}

TEST_F(WatchdogTest, TheResetCauseIsWhatMmWatchdogAndBootRead) {
  run_program({"PRINT MM.WATCHDOG; \" \"; MM.INFO(BOOT)"});
  EXPECT_EQ(lines(), QStringList({" 0 Power On"}));
  // Both watchdog causes make MM.WATCHDOG 1 and every other row gives 0. An empty pending cause
  // becomes "Power On". The leading space in the expected text is the sign position PRINT leaves
  // before a number.
  const struct {
    const char* pending;
    const char* printed;
  } rows[] = {{"S/W Watchdog", " 1 S/W Watchdog"},
              {"H/W Watchdog", " 1 H/W Watchdog"},
              {"Restart", " 0 Restart"},
              {"", " 0 Power On"}};
  for (const auto& row : rows) {
    pending_reset_cause = QString::fromUtf8(row.pending);
    restart_reset_cause();
    // The cause is used up by the restart, so a later one without a new cause does not report the
    // watchdog again.
    EXPECT_EQ(pending_reset_cause, QString()) << row.pending;
    run_program({"PRINT MM.WATCHDOG; \" \"; MM.INFO$(BOOT)"});
    EXPECT_EQ(lines(), QStringList({QString::fromUtf8(row.printed)})) << row.pending;
  }
}

}  // namespace
