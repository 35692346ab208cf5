// A PULSE ends on time through the main loop also when no program runs,
// and waits while the debugger has paused the run that started it.
#include "environment/debugger_fixture.h"
#include "hardware/pins.h"
#include "hardware/pulse.h"
#include "interpreter/immediate.h"

namespace tarvelo {
namespace {

class PulseMainLoopTest : public DebuggingTest {};

TEST_F(PulseMainLoopTest, APulseTypedAtThePromptEndsOnTime) {
  use_virtual_clock(1000);
  run_typed_command(QStringLiteral("SETPIN GP5, DOUT"));
  run_typed_command(QStringLiteral("PULSE GP5, 50"));
  ASSERT_EQ(run_state, 0);
  ASSERT_EQ(pin_level[5], 1);
  // Nothing else is due: the idle wait lasts until the pulse's end.
  EXPECT_EQ(main_loop_wait_limit(), 50);
  advance_virtual_clock(49);
  main_loop_pass();
  EXPECT_EQ(pin_level[5], 1);
  EXPECT_EQ(main_loop_wait_limit(), 1);
  advance_virtual_clock(1);
  main_loop_pass();
  EXPECT_EQ(pin_level[5], 0);
  EXPECT_EQ(main_loop_wait_limit(), -1);
}

TEST_F(PulseMainLoopTest, APulseOutlivesTheRunThatStartedIt) {
  use_virtual_clock(0);
  load(QStringLiteral("SETPIN GP5, DOUT\nPULSE GP5, 500\n"));
  menu(menu_run);
  ASSERT_TRUE(until_stopped());
  // The run's end keeps the pins, and so the pulse.
  EXPECT_EQ(pin_level[5], 1);
  EXPECT_LE(main_loop_wait_limit(), 500);
  advance_virtual_clock(500);
  main_loop_pass();
  EXPECT_EQ(pin_level[5], 0);
}

TEST_F(PulseMainLoopTest, APulseDoesNotEndWhileTheRunIsPausedButAtTheFirstSliceAfter) {
  use_virtual_clock(0);
  load(QStringLiteral("SETPIN GP5, DOUT\nPULSE GP5, 20\nx = PIN(GP5)\n"));
  toggle_breakpoint(3);
  menu(menu_run);
  ASSERT_TRUE(until_paused());
  ASSERT_EQ(pin_level[5], 1);
  EXPECT_EQ(main_loop_wait_limit(), -1);
  advance_virtual_clock(1000);
  run_passes(3);
  EXPECT_EQ(pin_level[5], 1);
  // Continue: the slice ends the pulse before the next statement reads it.
  menu(menu_run);
  EXPECT_EQ(pin_level[5], 0);
  ASSERT_TRUE(until_stopped());
  VariableRecord* x = find_variable(QStringLiteral("X"));
  ASSERT_NE(x, nullptr);
  EXPECT_EQ(x->number, 0);
}

}  // namespace
}  // namespace tarvelo
