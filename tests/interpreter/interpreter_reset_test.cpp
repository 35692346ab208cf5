#include "run_fixture.h"
#include "interpreter/interpreter_reset.h"

namespace tarvelo_test {

using ResetTest = RunFixture;

// A run stopped half-way (inside a FOR loop, a SUB call and an INPUT) must
// leave nothing behind once the whole interpreter is reset: the next case
// starts from the state of a fresh start.
TEST_F(ResetTest, WholeInterpreterResetForgetsAStoppedRun) {
  using namespace tarvelo;
  start(QStringLiteral("DIM A(3)\nX = 5\nFOR I = 1 TO 3\n  S\nNEXT\nSUB S\n  PRINT \"in\"\n  INPUT N\nEND SUB\n"));
  finish();
  ASSERT_EQ(run_state, 3) << error_message.toStdString();
  ASSERT_GT(statement_count, 0);
  ASSERT_GT(for_depth, 0);
  ASSERT_FALSE(console_lines.isEmpty());
  raise_error(QStringLiteral("Syntax error"));

  reset_whole_interpreter();

  EXPECT_EQ(run_state, 0);
  EXPECT_EQ(error_flag, 0);
  EXPECT_TRUE(error_message.isEmpty());
  EXPECT_EQ(statement_count, 0);
  EXPECT_EQ(for_depth, 0);
  EXPECT_EQ(call_depth, 0);
  EXPECT_TRUE(console_lines.isEmpty());
  EXPECT_TRUE(console_input_text.isEmpty());
  EXPECT_EQ(find_variable_in_level(0, QStringLiteral("X")), nullptr);
  EXPECT_EQ(find_variable_in_level(0, QStringLiteral("A()")), nullptr);
}

// After the reset the same program runs exactly as it did the first time.
TEST_F(ResetTest, ProgramRunsTheSameAfterAReset) {
  using namespace tarvelo;
  run_program({"X = 2", "FOR I = 1 TO 3: X = X * 2: NEXT", "PRINT X"});
  QStringList first = lines();
  ASSERT_FALSE(first.isEmpty());
  reset_whole_interpreter();
  run_program({"X = 2", "FOR I = 1 TO 3: X = X * 2: NEXT", "PRINT X"});
  EXPECT_EQ(lines(), first);
  EXPECT_EQ(global_number(QStringLiteral("X")), 16);
}

}  // namespace tarvelo_test
