/*
 * Drives a small BASIC program through its interrupt sources and checks when a routine is entered,
 * in what order, and what the main program finds on its return. Tests load a program with start,
 * raise pending flags in the interpreter's global state by hand or let a SETTICK timer do it, then
 * run it with finish, run_slice or step_once. Time is the virtual clock, so due times and pause
 * ends can be compared to the millisecond. Pending flags have to be set after start and before the
 * run goes on.
 */
#include "run_fixture.h"

using namespace tarvelo;
using tarvelo_test::RunFixture;

namespace {

struct InterruptsTest : RunFixture {
  // One statement the way the slice runs it, interrupts served first.
  static void step_once() {
    // The bounds test keeps a routine from being entered once the program has run off its end. A
    // successful dispatch moves current_statement into the routine, so the step below runs the
    // routine's statement and not the interrupted one.
    if (!in_interrupt && current_statement >= 1 && current_statement <= statement_count && interrupt_pending())
      dispatch_interrupt();
    // Tested after the dispatch because current_statement may have changed by then.
    if (current_statement < 1 || current_statement > statement_count) {
      end_program_run(QStringLiteral("Program finished"));
      return;
    }
    step_statement();
  }
  // The limit stops a program that loops forever; a program that enters PAUSE leaves run_state at
  // 2 and ends the loop too.
  static void step_to_end(int limit = 10000) {
    for (int i = 0; i < limit && run_state == 1; ++i) step_once();
  }
  static std::string output() { return lines().join(u'|').toStdString(); }
  static std::string error_of(const QString& statement) {
    // Errors are cleared before the statement, so an older one is not taken for its result, and
    // after it, so the next row starts without one.
    clear_error();
    execute_statement(statement);
    std::string message = error_flag ? error_message.toStdString() : std::string();
    clear_error();
    return message;
  }
};

// The flags are raised in a different order from the expected one: pin 5 is set before pin 2, yet
// P2 runs first, then P5, the keypad and the tick. Each routine finishes before the next is
// entered, and the main program's first statement waits for all four.
TEST_F(InterruptsTest, SourcesAreServedInPriorityOrderOneAtATime) {
  start("PRINT \"main\"\nSUB P2\n  PRINT \"P2\"\nEND SUB\nSUB P5\n  PRINT \"P5\"\nEND SUB\n"
        "SUB K\n  PRINT \"K\"\nEND SUB\nSUB T\n  PRINT \"T\"\nEND SUB\n");
  pin_interrupt_pending[5] = 1;
  pin_interrupt_routine[5] = "P5";
  pin_interrupt_pending[2] = 1;
  pin_interrupt_routine[2] = "P2";
  settick_pending[1] = 1;
  settick_routine[1] = "T";
  keypad_pending = 1;
  keypad_interrupt = "K";
  finish();
  EXPECT_EQ(output(), "P2|P5|K|T|main");
  EXPECT_EQ(in_interrupt, 0);
  EXPECT_EQ(call_depth, 0);
}

TEST_F(InterruptsTest, SettickFiresEveryPeriod) {
  int64_t start_ms = milliseconds_now();
  run_program({"SETTICK 100, T", "DO WHILE n < 5", "  PAUSE 10", "LOOP", "PRINT n", "SUB T", "  n = n + 1", "END SUB"});
  EXPECT_EQ(output(), " 5");
  int64_t elapsed = milliseconds_now() - start_ms;
  // Five ticks of 100 ms need at least 500 ms; the 20 ms above that leave room for two rounds of
  // the 10 ms PAUSE.
  EXPECT_GE(elapsed, 500);
  EXPECT_LE(elapsed, 520);
}

// Ten periods fit in the 1000 ms wait, but the count is 1: a pending tick is a flag, not a
// counter. The next due time is taken from the present moment, so the missed ticks are not made up
// later.
TEST_F(InterruptsTest, MissedTicksCollapseIntoOne) {
  run_program({"SETTICK 100, T", "PAUSE 1000", "PRINT n", "SUB T", "  n = n + 1", "END SUB"});
  EXPECT_EQ(output(), " 1");
  EXPECT_EQ(settick_next_due[1], milliseconds_now() + 100);
}

TEST_F(InterruptsTest, TickDuringAFunctionPauseRunsOnceAfterIt) {
  run_program({"SETTICK 100, T", "x = Slow()", "PRINT n", "FUNCTION Slow()", "  PAUSE 1000", "END FUNCTION", "SUB T",
               "  n = n + 1", "END SUB"});
  EXPECT_EQ(output(), " 1");
}

// END keeps the main program from running on into the handler's lines, where IRETURN would be met
// outside an interrupt.
TEST_F(InterruptsTest, LabelRoutineReturnsWithIreturn) {
  run_program({"SETTICK 50, Handler", "DO WHILE hits < 2", "  PAUSE 20", "LOOP", "PRINT \"hits\"; hits", "END",
               "Handler:", "  hits = hits + 1", "  PRINT \"tick\"", "IRETURN"});
  EXPECT_EQ(output(), "tick|tick|hits 2");
  EXPECT_EQ(in_interrupt, 0);
}

TEST_F(InterruptsTest, IreturnOutsideAnInterruptIsRefused) {
  run_program({"IRETURN"});
  EXPECT_EQ(status_text, "Error in line 1: IRETURN without an interrupt");
}

TEST_F(InterruptsTest, PauseCutShortResumesItsRest) {
  start("SETTICK 300, T\nPAUSE 1000\nPRINT \"after\"\nSUB T\n  PRINT \"t\"\nEND SUB\n");
  int64_t began = milliseconds_now();
  run_slice();
  ASSERT_EQ(run_state, 2);
  advance_virtual_clock(300);
  run_slice();
  EXPECT_EQ(output(), "t");
  EXPECT_EQ(run_state, 2);
  // The tick comes 300 ms into the wait, and the deadline is still the first one, so 700 ms are
  // left and not a new 1000.
  EXPECT_EQ(pause_until, began + 1000);
  // Stopping the timer keeps the ticks at 600 and 900 ms from cutting the wait short again.
  settick_period[1] = 0;
  // 300 + 699 is 999 ms, one short of the deadline; the last millisecond below must end the wait.
  advance_virtual_clock(699);
  run_slice();
  EXPECT_EQ(output(), "t");
  advance_virtual_clock(1);
  run_slice();
  EXPECT_EQ(output(), "t|after");
}

// Ten routines of 30 ms take 300 ms, longer than the PAUSE of 200, so the deadline passes while a
// routine is still running.
TEST_F(InterruptsTest, PauseCutShortByASlowRoutineEndsAtItsDeadline) {
  // Each tick's routine outlasts the period, so every resumed wait is cut
  // short again at once; the tenth routine stops the timer.
  start("SETTICK 10, T\nPAUSE 200\nPRINT \"after\"\nSUB T\n  n = n + 1\n  PAUSE 30\n"
        "  IF n = 10 THEN SETTICK 0, 0\nEND SUB\n");
  run_slice();
  ASSERT_EQ(run_state, 2);
  const int64_t deadline = pause_until;
  int64_t ended_wait = -1;
  for (int i = 0; i < 2000 && run_state != 0; ++i) {
    advance_virtual_clock(5);
    run_slice();
    // With in_interrupt set, pause_until belongs to the routine's own PAUSE 30, so the main
    // program's deadline is compared only outside it.
    if (run_state == 2 && !in_interrupt) {
      EXPECT_EQ(pause_until, deadline);
    }
    if (ended_wait < 0 && output() == "after") ended_wait = milliseconds_now();
  }
  EXPECT_EQ(output(), "after");
  EXPECT_EQ(global_number("N"), 10);
  // The tenth routine ends after the deadline; the PAUSE is over by then.
  EXPECT_GT(ended_wait, deadline);
  EXPECT_LE(ended_wait, deadline + 10 * 30);
}

// A name that leads to no routine uses up its pending flag but must not end or shift the wait. The
// two rounds advance 200 of the 1000 ms, so the PAUSE is still running at the end.
TEST_F(InterruptsTest, PauseGoesOnWhenNoRoutineCanBeEntered) {
  start("PAUSE 1000\nPRINT \"after\"\n");
  run_slice();
  ASSERT_EQ(run_state, 2);
  const int64_t until = pause_until;
  for (const char* routine : {"", "NOSUCH"}) {
    SCOPED_TRACE(routine);
    pin_interrupt_pending[3] = 1;
    pin_interrupt_routine[3] = routine;
    advance_virtual_clock(100);
    run_slice();
    EXPECT_EQ(run_state, 2);
    EXPECT_EQ(pause_until, until);
    EXPECT_EQ(pin_interrupt_pending[3], 0);
    EXPECT_EQ(pause_cut_short, 0);
  }
  EXPECT_EQ(output(), "");
}

// The false IF jumps to ELSEIF and marks this in block_jump. The interrupt comes between that jump
// and the ELSEIF, so the mark has to outlast the routine for "one" to be printed. Both ways back
// are tried, END SUB and IRETURN.
TEST_F(InterruptsTest, InterruptAfterABlockJumpKeepsTheBranch) {
  for (const char* routine : {"T", "LBL"}) {
    SCOPED_TRACE(routine);
    start("x = 1\nIF x = 2 THEN\n  PRINT \"two\"\nELSEIF x = 1 THEN\n  PRINT \"one\"\nELSE\n  PRINT \"other\"\nENDIF\n"
          "END\nSUB T\n  PRINT \"int\"\nEND SUB\nLbl:\n  PRINT \"int\"\nIRETURN\n");
    step_once();
    step_once();
    ASSERT_EQ(block_jump, 1);
    pin_interrupt_pending[0] = 1;
    pin_interrupt_routine[0] = routine;
    step_to_end();
    EXPECT_EQ(output(), "int|one");
  }
}

// Down calls itself 64 deep, which fills the call levels as long as max_call_level is at most 64.
// Entering T then needs one level too many: the dispatch returns false, leaves its error for the
// caller, and changes neither in_interrupt nor call_depth.
TEST_F(InterruptsTest, FailedEntryLeavesItsErrorPending) {
  start("Down 64\nSUB Down(n)\n  IF n > 1 THEN Down n - 1\n  x = 1\nEND SUB\nSUB T\nEND SUB\n");
  for (int i = 0; i < 1000 && call_depth < max_call_level; ++i) step_once();
  ASSERT_EQ(call_depth, max_call_level);
  pin_interrupt_pending[1] = 1;
  pin_interrupt_routine[1] = "T";
  clear_error();
  EXPECT_FALSE(dispatch_interrupt());
  EXPECT_TRUE(error_flag);
  EXPECT_EQ(error_message, "Too many nested SUB / FUNCTION calls");
  EXPECT_EQ(error_line, current_statement);
  EXPECT_EQ(in_interrupt, 0);
  EXPECT_EQ(call_depth, max_call_level);
}

// While paused is set, 50 ms pass without raising the 10 ms timer, and a tick already pending is
// refused but kept. It is taken as soon as paused is cleared.
TEST_F(InterruptsTest, NothingIsTakenOrTimedWhilePaused) {
  start("PRINT 1\nSUB T\nEND SUB\n");
  execute_statement(QStringLiteral("SETTICK 10, T"));
  paused = 1;
  advance_virtual_clock(50);
  service_timers();
  EXPECT_EQ(settick_pending[1], 0);
  settick_pending[1] = 1;
  EXPECT_FALSE(dispatch_interrupt());
  EXPECT_EQ(settick_pending[1], 1);
  paused = 0;
  EXPECT_TRUE(dispatch_interrupt());
  EXPECT_EQ(in_interrupt, 1);
}

TEST_F(InterruptsTest, SettickArgumentsAreChecked) {
  start("PRINT 1\nSUB T\nEND SUB\nLbl:\n");
  const struct {
    const char* statement;
    const char* error;
  } rows[] = {
      {"SETTICK 500, T, 5", "SETTICK number must be 1 to 4"},
      {"SETTICK 500, T, 0", "SETTICK number must be 1 to 4"},
      {"SETTICK 500", "Expected ,"},
      {"SETTICK 100, Nowhere", "SETTICK routine NOWHERE not found"},
      {"SETTICK 100, 0", "SETTICK routine  not found"},
      {"SETTICK 100, T, 2 extra", "Syntax error near 'extra'"},
      {"SETTICK 99.5, lbl, 4", ""},
      {"SETTICK 0, 0", ""},
  };
  for (const auto& row : rows) EXPECT_EQ(error_of(row.statement), row.error) << row.statement;
  // Read back from "SETTICK 99.5, lbl, 4": the period is rounded to 100 and the name is stored in
  // upper case. Without a third argument the statement works on timer 1, as the last row does.
  EXPECT_EQ(settick_period[4], 100);
  EXPECT_EQ(settick_routine[4], "LBL");
  EXPECT_EQ(settick_period[1], 0);
}

TEST_F(InterruptsTest, SettickZeroStopsTheTimer) {
  run_program({"SETTICK 10, T", "PAUSE 25", "SETTICK 0, 0", "PAUSE 100", "PRINT n", "SUB T", "  n = n + 1", "END SUB"});
  EXPECT_EQ(output(), " 1");
}

// Kind 1 reacts to a rise, 2 to a fall, 3 to both and 0 to neither. An unchanged level raises
// nothing, nor does an edge while run_state is 0.
TEST_F(InterruptsTest, PinChangesRaiseByKind) {
  const struct {
    int kind, old_level, new_level, running, pending;
  } rows[] = {
      {1, 1, 0, 1, 0}, {1, 0, 1, 1, 1}, {2, 0, 1, 1, 0}, {2, 1, 0, 1, 1},
      {3, 0, 1, 1, 1}, {3, 1, 0, 1, 1}, {3, 1, 1, 1, 0}, {1, 0, 1, 0, 0}, {0, 0, 1, 1, 0},
  };
  for (const auto& row : rows) {
    pin_interrupt_pending[7] = 0;
    pin_interrupt_kind[7] = row.kind;
    run_state = row.running;
    detect_pin_interrupt(7, row.old_level, row.new_level);
    EXPECT_EQ(pin_interrupt_pending[7], row.pending)
        << row.kind << " " << row.old_level << "->" << row.new_level << " running " << row.running;
  }
  run_state = 0;
  detect_pin_interrupt(30, 0, 1);
  detect_pin_interrupt(-1, 0, 1);
}

TEST_F(InterruptsTest, MessagesReachTheirHandlerWithTheirTexts) {
  start("PRINT \"main\"\nSUB OnMqtt\n  PRINT \"mqtt\"; MM.TOPIC$; MM.MESSAGE$\nEND SUB\n"
        "SUB OnUdp\n  PRINT \"udp\"; MM.ADDRESS$; MM.MESSAGE$\nEND SUB\n");
  mqtt_interrupt_handler = "ONMQTT";
  udp_interrupt_handler = "ONUDP";
  // The first field picks the handler, 1 for MQTT and 2 for UDP; topic, address and text follow.
  // Messages are served in queue order, and their texts are in place when the handler starts.
  message_queue.push_back({1, "home/t", "", "21.5"});
  message_queue.push_back({2, "", "10.0.0.9", "ping"});
  step_once();
  EXPECT_EQ(mm_topic, "home/t");
  EXPECT_EQ(mm_message, "21.5");
  step_to_end();
  EXPECT_EQ(output(), "mqtthome/t21.5|udp10.0.0.9ping|main");
  EXPECT_TRUE(message_queue.empty());
  // The run's end empties them with the rest of the run's network state.
  EXPECT_EQ(mm_address, "");
  EXPECT_EQ(mm_message, "");
}

// The codes are stored in the variables named by ir_dev_variable and ir_key_variable, which the
// main program prints after the routine has returned.
TEST_F(InterruptsTest, InfraredCodesLandInTheirVariables) {
  start("PRINT dev; key\nSUB Ir\n  PRINT \"ir\"\nEND SUB\n");
  ir_pending = 1;
  ir_interrupt = "IR";
  ir_dev_variable = "DEV";
  ir_key_variable = "KEY";
  ir_received_device = 12;
  ir_received_key = 34;
  finish();
  EXPECT_EQ(output(), "ir| 12 34");
}

// A request counts as pending only once the clock reaches tcp_request_due_ms, here 50 ms ahead,
// although its flag is set from the start.
TEST_F(InterruptsTest, TcpRequestWaitsForItsTime) {
  start("PAUSE 100\nPRINT \"main\"\nSUB Web\n  PRINT \"web\"\nEND SUB\n");
  tcp_interrupt_handler = "WEB";
  tcp_request_pending = 1;
  tcp_request_due_ms = milliseconds_now() + 50;
  EXPECT_FALSE(interrupt_pending());
  advance_virtual_clock(50);
  EXPECT_TRUE(interrupt_pending());
  finish();
  EXPECT_EQ(output(), "web|main");
}

}  // namespace
