// The shortcuts taken on every statement and operand (the kept statement
// heads, the operator look-ahead, the ASCII upper-casing of names) must
// give what the long way gives.

#include "evaluator_fixture.h"
#include "interpreter/block_match.h"
#include "interpreter/calls.h"
#include "interpreter/executor.h"
#include "interpreter/interrupts.h"
#include "interpreter/program.h"

using namespace tarvelo;
using tarvelo_test::EvaluatorFixture;

namespace {

using FastPathTest = EvaluatorFixture;

TEST_F(FastPathTest, OperatorsInAnyCaseAndNamesThatBeginLikeThem) {
  declare(QStringLiteral("ORB"), 0)->number = 5;
  declare(QStringLiteral("ANDY"), 0)->number = 4;
  declare(QStringLiteral("MODE"), 0)->number = 7;
  declare(QStringLiteral("NOTE"), 0)->number = 2;
  declare(QStringLiteral("XORA"), 0)->number = 9;
  const struct {
    const char* text;
    double expected;
  } rows[] = {
      {"5 mod 3", 2},      {"5 MoD 3", 2},     {"1 Or 2", 3},       {"6 xOr 3", 5},
      {"not 0", 1},        {"NOT 3", 0},       {"3 aNd 1", 1},      {"2^3", 8},
      {"- 2 + + 3", 1},    {"1 <> 2", 1},      {"1 << 3", 8},       {"16 >> 2", 4},
      {"2 >= 2", 1},       {"2 <= 1", 0},      {"7 \\ 2", 3},       {"1 + orb", 6},
      {"andy * 2", 8},     {"mode - 1", 6},    {"note / 2", 1},     {"xora mod 4", 1},
      {"orb or andy", 5},  {"  3  *  4  ", 12}, {"notE", 2},        {"(mode)and(andy)", 4},
  };
  for (const auto& row : rows) EXPECT_EQ(number(QString::fromLatin1(row.text)), row.expected) << row.text;
}

TEST_F(FastPathTest, NamesReadInAnyCaseAreOneVariable) {
  declare(QStringLiteral("ABC_1.X$"), 1)->text = QStringLiteral("same");
  ValueRecord value = evaluate(QStringLiteral("abc_1.x$"));
  EXPECT_EQ(error_flag, 0);
  EXPECT_EQ(value.text, QStringLiteral("same"));
  set_scan_text(QStringLiteral("  mIxEd9%  rest"));
  EXPECT_EQ(read_name(), QStringLiteral("MIXED9%"));
}

TEST_F(FastPathTest, RepeatedStatementsRunAsTheFirstTime) {
  // OPTION reads on from the scan position after its keyword, so a kept
  // head must put the scanner back there.
  for (int pass = 0; pass < 3; ++pass) {
    option_base = 0;
    execute_statement(QStringLiteral("option base 1"));
    EXPECT_EQ(error_flag, 0) << pass;
    EXPECT_EQ(option_base, 1) << pass;
  }
  for (int pass = 0; pass < 3; ++pass) execute_statement(QStringLiteral("count = count + 1"));
  EXPECT_EQ(find_variable(QStringLiteral("COUNT"))->number, 3);
  for (int pass = 0; pass < 2; ++pass) {
    clear_error();
    execute_statement(QStringLiteral("frobnicate 1"));
    EXPECT_EQ(error_message, QStringLiteral("Unknown command FROBNICATE")) << pass;
  }
}

TEST_F(FastPathTest, RepeatedStatementSeesAProcedureDefinedSinceItsFirstRun) {
  clear_error();
  execute_statement(QStringLiteral("greet 1"));
  EXPECT_EQ(error_message, QStringLiteral("Unknown command GREET"));
  // What the keyword names is decided again once the program changes, not
  // kept with the text.
  clear_error();
  load_program(QStringLiteral("SUB greet(n)\nEND SUB\n"));
  ASSERT_EQ(match_blocks(), 1);
  execute_statement(QStringLiteral("greet 1"));
  EXPECT_EQ(error_flag, 0) << error_message.toStdString();
  EXPECT_EQ(call_depth, 1);
}

TEST_F(FastPathTest, InterruptFlagsAreSeenWhateverTheirSource) {
  reset_interrupts();
  EXPECT_FALSE(interrupt_pending());
  // A flag whose routine does not exist is dropped, as before the shortcut.
  pin_interrupt_pending[29] = 1;
  EXPECT_FALSE(interrupt_pending());
  EXPECT_EQ(pin_interrupt_pending[29], 0);
  reset_interrupts();
}

}  // namespace
