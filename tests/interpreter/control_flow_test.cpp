/*
 * Runs short programs made of IF, SELECT, loops and jumps, and checks which statements were
 * reached. MARK adds a number to marks, so the list shows the path taken and its order;
 * run_program returns the error message, or an empty text if there was none. expect_marks and
 * expect_messages do the same for tables of programs. FOR, SELECT and GOSUB keep their open
 * entries on stacks of limited size, so tests also compare for_depth, select_depth and gosub_depth
 * after a run, to see that jumping out of a block has not left an entry behind.
 */
#include "flow_fixture.h"

using namespace tarvelo;
using tarvelo_test::FlowFixture;

namespace {

using Marks = std::vector<double>;

struct ControlFlowTest : FlowFixture {};

// Each n from 1 to 4 takes a different branch, and ELSEIF and ELSE IF are both accepted.
TEST_F(ControlFlowTest, BlockIfRunsTheFirstTrueBranchOnly) {
  const char* program =
      "FOR n = 1 TO 4\n"
      "IF n = 1 THEN\nMARK 10\nELSEIF n = 2 THEN\nMARK 20\nELSE IF n = 3 THEN\nMARK 30\nELSE\nMARK 40\nEND IF\n"
      "NEXT";
  ASSERT_EQ(run_program(program), "");
  EXPECT_EQ(marks, (Marks{10, 20, 30, 40}));
}

// When a is 0 the search for the outer ELSE has to pass over the inner IF with its own ELSE and
// ENDIF. MARK 0 comes after the inner block, so a = 0, b = 1 gives 1 and then 0.
TEST_F(ControlFlowTest, NestedBlockIfsSkipWholeInnerBlocks) {
  const char* program =
      "FOR a = 0 TO 1\nFOR b = 0 TO 1\n"
      "IF a THEN\nIF b THEN\nMARK 11\nELSE\nMARK 10\nENDIF\nELSE\nIF b THEN\nMARK 1\nENDIF\nMARK 0\nEND IF\n"
      "NEXT b\nNEXT a";
  ASSERT_EQ(run_program(program), "");
  EXPECT_EQ(marks, (Marks{0, 1, 0, 10, 11}));
}

TEST_F(ControlFlowTest, IfErrors) {
  expect_messages({
      {"IF 1", "Expected THEN"},
      {"IF \"a\" THEN\nEND IF", "Expected a number"},
  });
}

// k = 0 takes the ELSE jump and k = 1 the THEN jump; both leave the line inside a running FOR and
// still reach its NEXT.
TEST_F(ControlFlowTest, SingleLineIfRunsThenOrElsePart) {
  ASSERT_EQ(run_program("FOR k = 0 TO 1\nIF k THEN GOTO one ELSE GOTO zero\nzero: MARK 0\nGOTO done\n"
                        "one: MARK 1\ndone:\nNEXT"),
            "");
  EXPECT_EQ(marks, (Marks{0, 1}));
}

// A bare number after THEN or ELSE acts as a GOTO.
TEST_F(ControlFlowTest, SingleLineIfWithALineNumberJumpsThere) {
  ASSERT_EQ(run_program("IF 1 THEN 100\nMARK 1\n100 MARK 2"), "");
  EXPECT_EQ(marks, (Marks{2}));
  ASSERT_EQ(run_program("IF 0 THEN 100 ELSE 200\nMARK 1\n100 MARK 2\n200 MARK 3"), "");
  EXPECT_EQ(marks, (Marks{3}));
}

TEST_F(ControlFlowTest, AJumpToTheVeryNextStatementStopsTheSingleLineIf) {
  // After the GOTO the rest of the line must not run, although the target
  // is the statement that would have come next anyway.
  ASSERT_EQ(run_program("IF 1 THEN GOTO nxt : ERROR \"ran on\"\nnxt: MARK 1"), "");
  EXPECT_EQ(marks, (Marks{1}));
}

// RETURN has to come back into the middle of the line, to the GOTO after the GOSUB; going on with
// the next statement would give MARK 0. The place to resume may be used only once: in the last
// program the IF is reached again with i = 2, and it has to test its condition and take ELSE,
// which marks 20.
TEST_F(ControlFlowTest, GosubInASingleLineIfRunsTheRestOfTheLineWhenItReturns) {
  expect_marks({
      {"IF 1 THEN GOSUB s : GOTO t\nMARK 0\nEND\nt: MARK 2\nEND\ns: MARK 1\nRETURN", {1, 2}},
      // The rest of an outer IF's part, after an inner IF's GOSUB.
      {"IF 1 THEN IF 1 THEN GOSUB s : GOTO t\nMARK 0\nEND\nt: MARK 2\nEND\ns: MARK 1\nRETURN", {1, 2}},
      // Nothing after the GOSUB: back to the statement after the IF.
      {"IF 1 THEN GOSUB s\nMARK 2\nEND\ns: MARK 1\nRETURN", {1, 2}},
      // The same IF reached again later tests its condition as usual.
      {"FOR i = 1 TO 2\nIF i = 1 THEN GOSUB s : GOTO t ELSE GOTO u\nt: MARK 10\nGOTO n\nu: MARK 20\nn: NEXT\nEND\n"
       "s: MARK 1\nRETURN",
       {1, 10, 20}},
  });
}

// END SUB resumes inside the line in the same way as RETURN.
TEST_F(ControlFlowTest, ASubCallInASingleLineIfRunsTheRestOfTheLineWhenItReturns) {
  ASSERT_EQ(run_program("IF 1 THEN s : GOTO t\nMARK 0\nEND\nt: MARK 2\nEND\nSUB s\nMARK 1\nEND SUB"), "");
  EXPECT_EQ(marks, (Marks{1, 2}));
  EXPECT_EQ(call_depth, 0);
}

// With the first condition false, its ELSE jumps to b. If the ELSE went with the inner IF, nothing
// on the line would run and MARK 0 would follow.
TEST_F(ControlFlowTest, TheElseOfASingleLineIfBelongsToTheFirstIf) {
  ASSERT_EQ(run_program("IF 0 THEN IF 1 THEN GOTO a ELSE GOTO b\nMARK 0\nEND\na: MARK 1\nEND\nb: MARK 2"), "");
  EXPECT_EQ(marks, (Marks{2}));
}

TEST_F(ControlFlowTest, BlockStatementsAreRefusedInASingleLineIf) {
  expect_messages({
      {"IF 1 THEN FOR i = 1 TO 2", "FOR cannot be used in a single-line IF"},
      {"IF 1 THEN DO", "DO cannot be used in a single-line IF"},
      {"IF 1 THEN SELECT CASE 1", "SELECT CASE cannot be used in a single-line IF"},
  });
  // The errors come up inside the IF, and a flag left set would make later block statements fail.
  EXPECT_EQ(in_single_line_if, 0);
}

// The order of the cases decides: 4 is in both 3 TO 5 and the later list 4, 6, and gives 1. Only 6
// reaches that list, 2 and 7 to 10 fall to CASE ELSE, and 11 and 12 match IS > 10.
TEST_F(ControlFlowTest, SelectPicksTheFirstMatchingCase) {
  const char* program =
      "FOR v = 0 TO 12\n"
      "SELECT CASE v\n"
      "CASE 1, 3 TO 5\nMARK 1\n"
      "CASE IS > 10\nMARK 2\n"
      "CASE 4, 6\nMARK 3\n"
      "CASE IS <= 0\nMARK 4\n"
      "CASE ELSE\nMARK 5\n"
      "END SELECT\nNEXT";
  ASSERT_EQ(run_program(program), "");
  EXPECT_EQ(marks, (Marks{4, 1, 5, 1, 1, 1, 3, 5, 5, 5, 5, 2, 2}));
  EXPECT_EQ(select_depth, 0);
}

// The selector is the left operand: IS < 2 is true for v = 1 only.
TEST_F(ControlFlowTest, CaseIsOperators) {
  struct Row {
    const char* test;
    Marks expected;  // for selector 1, 2, 3 against 2
  };
  const Row rows[] = {{"IS < 2", {1}}, {"IS <= 2", {1, 2}}, {"IS = 2", {2}},
                      {"IS <> 2", {1, 3}}, {"IS >= 2", {2, 3}}, {"IS > 2", {3}}};
  // Each operator gets a program of its own, which marks the selectors that match.
  for (const Row& row : rows) {
    QString program = QStringLiteral("FOR v = 1 TO 3\nSELECT CASE v\nCASE ") + row.test +
                      QStringLiteral("\nMARK v\nEND SELECT\nNEXT");
    ASSERT_EQ(run_program(program), "") << row.test;
    EXPECT_EQ(marks, row.expected) << row.test;
  }
}

TEST_F(ControlFlowTest, SelectOnStrings) {
  ASSERT_EQ(run_program("SELECT CASE \"b\"\nCASE \"a\"\nMARK 1\nCASE \"a\" TO \"c\"\nMARK 2\nEND SELECT"), "");
  EXPECT_EQ(marks, (Marks{2}));
}

TEST_F(ControlFlowTest, SelectErrors) {
  expect_messages({
      {"SELECT CASE 1\nCASE \"a\"\nEND SELECT", "Cannot compare a string with a number"},
      {"SELECT CASE 1\nCASE IS 1\nEND SELECT", "Expected a comparison after IS"},
      {"SELECT 1\nEND SELECT", "Expected SELECT CASE"},
      {"SELECT CASE 1 2\nEND SELECT", "Syntax error near '2'"},
  });
}

// The stack holds 33 entries, so 33 levels pass and the next one is refused. The error leaves the
// entries in place, which is why the depth is 33 after the first run and 0 after the second.
TEST_F(ControlFlowTest, TheThirtyFourthNestedSelectIsRefused) {
  QString open, close;
  for (int k = 0; k < 34; ++k) {
    open += "SELECT CASE 1\nCASE 1\n";
    close += "END SELECT\n";
  }
  EXPECT_EQ(run_program(open + close), "SELECT CASE nested too deeply");
  EXPECT_EQ(select_depth, 33);
  open.clear();
  close.clear();
  for (int k = 0; k < 33; ++k) {
    open += "SELECT CASE 1\nCASE 1\n";
    close += "END SELECT\n";
  }
  EXPECT_EQ(run_program(open + close), "");
  EXPECT_EQ(select_depth, 0);
}

TEST_F(ControlFlowTest, LeavingACaseByAJumpDropsItsValue) {
  // Each way out of a CASE body: without the fix the stack fills at the 34th pass.
  const char* programs[] = {
      "FOR i = 1 TO 50\nSELECT CASE i\nCASE IS > 0\nGOTO again\nEND SELECT\nagain:\nNEXT",
      "FOR i = 1 TO 50\nSELECT CASE i\nCASE IS > 0\nCONTINUE FOR\nEND SELECT\nNEXT",
      "FOR n = 1 TO 50\nFOR i = 1 TO 2\nSELECT CASE i\nCASE IS > 0\nEXIT FOR\nEND SELECT\nNEXT\nNEXT n",
      "FOR n = 1 TO 50\nDO\nSELECT CASE 1\nCASE 1\nEXIT DO\nEND SELECT\nLOOP\nNEXT",
      "FOR i = 1 TO 50\nGOSUB s\nNEXT\nEND\ns: SELECT CASE i\nCASE IS > 0\nRETURN\nEND SELECT",
  };
  // 50 passes are more than the 33 entries the stack holds, so a loss of one per pass ends in an
  // error. The depth check also catches a single entry left over.
  for (const char* program : programs) {
    EXPECT_EQ(run_program(program), "") << program;
    EXPECT_EQ(select_depth, 0) << program;
  }
}

// A GOSUB is a jump out of the CASE as well, but it comes back. The value has to stay until END
// SELECT, which is reached by way of the CASE 8 line after MARK 1.
TEST_F(ControlFlowTest, AGosubFromInsideACaseKeepsTheSelectValue) {
  ASSERT_EQ(run_program("SELECT CASE 7\nCASE 7\nGOSUB s\nMARK 1\nCASE 8\nMARK 2\nEND SELECT\nEND\ns: RETURN"), "");
  EXPECT_EQ(marks, (Marks{1}));
  EXPECT_EQ(select_depth, 0);
}

// A condition at DO can skip the body altogether, while one at LOOP is tested after the first
// pass.
TEST_F(ControlFlowTest, DoLoopConditionsAtEitherEnd) {
  expect_marks({
      {"DO WHILE 0\nMARK 1\nLOOP\nMARK 9", {9}},
      {"DO\nMARK 1\nLOOP UNTIL 1\nMARK 9", {1, 9}},
      {"FOR i = 1 TO 3\nDO UNTIL i > 2\nMARK i\nEXIT DO\nLOOP\nNEXT", {1, 2}},
      {"DO\nMARK 1\nLOOP WHILE 0", {1}},
      {"FOR i = 1 TO 2\nDO\nMARK i\nIF i THEN EXIT DO\nLOOP\nNEXT", {1, 2}},
  });
}

TEST_F(ControlFlowTest, DoAndLoopRefuseOtherWords) {
  expect_messages({
      {"DO FOREVER\nLOOP", "Expected WHILE or UNTIL after DO"},
      {"DO\nLOOP AGAIN", "Expected WHILE or UNTIL after LOOP"},
      {"DO WHILE 1 2\nLOOP", "Syntax error near '2'"},
  });
}

// The GOTO leaves the WHILE while its condition is still true, and the next pass has to be able to
// enter it afresh. At i = 3 the body is skipped.
TEST_F(ControlFlowTest, WhileWend) {
  ASSERT_EQ(run_program("FOR i = 1 TO 3\nWHILE i < 3\nMARK i\nGOTO out\nWEND\nout:\nNEXT\nWHILE 0\nMARK 9\nWEND"), "");
  EXPECT_EQ(marks, (Marks{1, 2}));
}

// The variable gets its start value even if the body never runs, so 1 TO 0 leaves 1. The steps of
// 0.5 are exact in binary, which allows comparing doubles for equality.
TEST_F(ControlFlowTest, ForLoopsCountAndLeaveTheFirstValueBeyond) {
  struct Row {
    const char* program;
    Marks expected;
    double after;
  };
  const Row rows[] = {
      {"FOR i = 1 TO 0\nMARK i\nNEXT", {}, 1},
      {"FOR i = 3 TO 1 STEP -1\nMARK i\nNEXT", {3, 2, 1}, 0},
      {"FOR i = 1 TO 2 STEP 0.5\nMARK i\nNEXT i", {1, 1.5, 2}, 2.5},
      {"FOR i = -1 TO -2 STEP -0.5\nMARK i\nNEXT", {-1, -1.5, -2}, -2.5},
  };
  for (const Row& row : rows) {
    ASSERT_EQ(run_program(row.program), "") << row.program;
    EXPECT_EQ(marks, row.expected) << row.program;
    EXPECT_EQ(global_number("I"), row.after) << row.program;
    EXPECT_EQ(for_depth, 0);
  }
}

// Ten additions of 0.1 give slightly less than 1, so the body runs 11 times. Computing start + n *
// step instead could give other values and break the equality.
TEST_F(ControlFlowTest, FractionalStepsAccumulateInDoubles) {
  ASSERT_EQ(run_program("FOR x = 0 TO 1 STEP 0.1\nMARK x\nNEXT"), "");
  // The same repeated additions in doubles, no rounding to a decimal step.
  double x = 0;
  Marks expected;
  while (x <= 1) {
    expected.push_back(x);
    x += 0.1;
  }
  EXPECT_EQ(marks, expected);
}

// The rounded value is what the next step starts from, so errors add up: going down, -1 - 1.5 =
// -2.5 becomes -3, then -4.5 becomes -5, and -6.5 becomes -7 and ends the loop.
TEST_F(ControlFlowTest, IntegerLoopVariablesRoundEachStepHalfAway) {
  ASSERT_EQ(run_program("FOR i% = 1 TO 6 STEP 1.5\nMARK i%\nNEXT"), "");
  // 1 + 1.5 = 2.5 -> 3, 3 + 1.5 = 4.5 -> 5, 5 + 1.5 = 6.5 -> 7.
  EXPECT_EQ(marks, (Marks{1, 3, 5}));
  EXPECT_EQ(global_number("I%"), 7);
  ASSERT_EQ(run_program("FOR i% = -1 TO -6 STEP -1.5\nMARK i%\nNEXT"), "");
  EXPECT_EQ(marks, (Marks{-1, -3, -5}));
  // 1 + 0.4 rounds back to 1: the loop never ends by itself.
  EXPECT_EQ(run_program("FOR i% = 1 TO 2 STEP 0.4\nNEXT"), "");
  // The loop is still open: run_program came back without an error although the program had not
  // ended.
  EXPECT_EQ(for_depth, 1);
  EXPECT_EQ(global_number("I%"), 1);
}

// NEXT i is reached while the j loop is open at j = 1. It has to drop that loop and step i, giving
// 11 and 21. The NEXT after END is never reached; it makes up the number of NEXTs to that of the
// FORs.
TEST_F(ControlFlowTest, NextWithAnOuterVariableDropsTheInnerLoops) {
  ASSERT_EQ(run_program("FOR i = 1 TO 2\nFOR j = 1 TO 5\nMARK i * 10 + j\nNEXT i\nEND\nNEXT"), "");
  EXPECT_EQ(marks, (Marks{11, 21}));
  EXPECT_EQ(for_depth, 0);
}

// Both programs enter a FOR again that an earlier jump left open. The stack holds 65 entries, so
// 100 new entries would not fit. In the second, MARK 1 runs 100 times, for k from 1 to 100; then
// the i loop takes its second pass, which marks 2 and ends with k = 101.
TEST_F(ControlFlowTest, AForReachedAgainReusesItsEntry) {
  ASSERT_EQ(run_program("FOR n = 1 TO 100\nFOR i = 1 TO 3\nIF i = 2 THEN GOTO skip\nNEXT\nskip:\nNEXT n"), "");
  EXPECT_EQ(for_depth, 0);
  // FOR k = k + 1 TO 0 adds one to k and skips its empty body: a counter.
  ASSERT_EQ(run_program("again: FOR i = 1 TO 2\nMARK i\nFOR k = k + 1 TO 0\nNEXT\nIF k < 100 THEN GOTO again\nNEXT"), "");
  EXPECT_EQ(marks.size(), 101u);
  EXPECT_EQ(marks.back(), 2);
  EXPECT_EQ(for_depth, 0);
}

// NEXT takes one variable, not a list. In the last program the GOTO jumps over the FOR, so its
// NEXT finds no open loop even though the text has both.
TEST_F(ControlFlowTest, ForErrors) {
  expect_messages({
      {"FOR a$ = 1 TO 2\nNEXT", "FOR needs a numeric variable"},
      {"FOR i 1 TO 2\nNEXT", "Expected ="},
      {"FOR i = 1, 2\nNEXT", "Expected TO"},
      {"FOR i = 1 TO 2 STEP 1 3\nNEXT", "Syntax error near '3'"},
      {"FOR i = 1 TO 2\nNEXT j", "NEXT without FOR"},
      {"FOR i = 1 TO 2\nNEXT i, j", "Syntax error near ', j'"},
      {"GOTO n\nFOR i = 1 TO 2\nn: NEXT", "NEXT without FOR"},
  });
}

// Each loop has a variable of its own, v0 to v65. The refused FOR adds no entry, so 65 stay open.
TEST_F(ControlFlowTest, SixtyFiveForLoopsFitAndTheSixtySixthIsRefused) {
  QString open, close;
  for (int k = 0; k < 66; ++k) {
    open += QStringLiteral("FOR v%1 = 1 TO 1\n").arg(k);
    close += QStringLiteral("NEXT\n");
  }
  EXPECT_EQ(run_program(open + close), "FOR loops nested too deeply");
  EXPECT_EQ(for_depth, 65);
}

// NEXT must notice that its variable is gone, and must not count on in a new one. After REDIM an
// a(1) exists again, but it is not the one the loop started with.
TEST_F(ControlFlowTest, ErasingTheLoopVariableStopsNextWithAClearError) {
  EXPECT_EQ(run_program("FOR i = 1 TO 3\nERASE i\nNEXT"),
            "The FOR loop variable I was removed while its loop was running");
  EXPECT_EQ(run_program("FOR i = 1 TO 3\nCLEAR\nNEXT i"),
            "The FOR loop variable I was removed while its loop was running");
  EXPECT_EQ(run_program("DIM a(3)\nFOR a(1) = 1 TO 3\nREDIM a(3)\nNEXT"),
            "The FOR loop variable A(1) was removed while its loop was running");
  // The element survives a REDIM PRESERVE, and so does its loop.
  EXPECT_EQ(run_program("DIM a(3)\nFOR a(1) = 1 TO 3\nREDIM PRESERVE a(3)\nMARK a(1)\nNEXT"), "");
  EXPECT_EQ(marks, (Marks{1, 2, 3}));
}

TEST_F(ControlFlowTest, ExitAndContinue) {
  ASSERT_EQ(run_program("FOR i = 1 TO 5\nIF i = 2 THEN\nCONTINUE FOR\nEND IF\nIF i = 4 THEN EXIT FOR\nMARK i\nNEXT\nMARK 99"), "");
  EXPECT_EQ(marks, (Marks{1, 3, 99}));
  EXPECT_EQ(for_depth, 0);
  // CONTINUE FOR is given inside a DO and has to leave that DO to reach the NEXT.
  ASSERT_EQ(run_program("FOR i = 1 TO 3\nDO\nIF i = 2 THEN CONTINUE FOR\nMARK i\nEXIT DO\nLOOP\nNEXT"), "");
  EXPECT_EQ(marks, (Marks{1, 3}));
  // CONTINUE DO goes to the condition at LOOP, not back to DO. For i = 2 a jump to DO would repeat
  // the same IF forever.
  ASSERT_EQ(run_program("FOR i = 1 TO 3\nDO\nIF i = 2 THEN CONTINUE DO\nMARK i\nLOOP UNTIL 1\nNEXT"), "");
  EXPECT_EQ(marks, (Marks{1, 3}));
}

TEST_F(ControlFlowTest, ExitAndContinueErrors) {
  expect_messages({
      {"EXIT DO", "EXIT DO outside a DO loop"},
      {"EXIT FOR", "EXIT FOR outside a FOR loop"},
      {"CONTINUE DO", "CONTINUE DO outside a DO loop"},
      {"CONTINUE FOR", "CONTINUE FOR outside a FOR loop"},
      {"DO\nEXIT LOOP\nLOOP", "Use EXIT DO, EXIT FOR, EXIT SUB or EXIT FUNCTION"},
      {"DO\nCONTINUE\nLOOP", "Use CONTINUE DO or CONTINUE FOR"},
  });
}

// Line numbers and names both serve as targets, and RETURN goes on after the GOSUB it belongs to.
TEST_F(ControlFlowTest, GotoAndGosub) {
  ASSERT_EQ(run_program("GOSUB 20\nGOSUB here\nEND\n20 MARK 20\nRETURN\nhere: MARK 30\nRETURN"), "");
  EXPECT_EQ(marks, (Marks{20, 30}));
  EXPECT_EQ(gosub_depth, 0);
  // Line numbers are compared as written: 010 does not find 10.
  expect_messages({
      {"GOTO", "Label or line number expected"},
      {"GOTO nowhere", "Label not found: nowhere"},
      {"10 GOTO 010", "Label not found: 010"},
      {"GOSUB nowhere", "Label not found: nowhere"},
      {"RETURN", "RETURN without GOSUB"},
      {"s: GOSUB s", "GOSUB nested too deeply"},
  });
  // Left over from the last row above, whose GOSUB calls itself until the stack is full. A row
  // added after it would change this value.
  EXPECT_EQ(gosub_depth, 65);
}

// The number is rounded first, so 1.5 picks the second label. With 0 or 3 and two labels no jump
// is made and the next statement runs. After ON 1 GOSUB, RETURN comes back to that same statement.
TEST_F(ControlFlowTest, OnNGotoAndGosub) {
  expect_marks({
      {"ON 2 GOTO a, b\nMARK 0\nEND\na: MARK 1\nEND\nb: MARK 2", {2}},
      {"ON 1.5 GOTO a, b\nMARK 0\nEND\na: MARK 1\nEND\nb: MARK 2", {2}},
      {"ON 0 GOSUB a, b\nMARK 0\nEND\na: MARK 1\nRETURN\nb: MARK 2\nRETURN", {0}},
      {"ON 3 GOSUB a, b\nMARK 0\nEND\na: MARK 1\nRETURN\nb: MARK 2\nRETURN", {0}},
      {"ON 1 GOSUB a, b\nMARK 0\nEND\na: MARK 1\nRETURN\nb: MARK 2\nRETURN", {1, 0}},
  });
  EXPECT_EQ(run_program("ON 1 PRINT a"), "ON supports ERROR, and n GOTO / GOSUB for now");
}

// The result is -1, 0 or 1, and the order of the arguments decides its sign.
TEST_F(ControlFlowTest, CompareCaseValuesOrdersNumbersAndTexts) {
  ValueRecord a, b;
  set_number_value(a, 1);
  set_number_value(b, 2);
  EXPECT_EQ(compare_case_values(a, b), -1);
  EXPECT_EQ(compare_case_values(b, a), 1);
  EXPECT_EQ(compare_case_values(a, a), 0);
  set_string_value(a, "B");
  set_string_value(b, "a");
  EXPECT_EQ(compare_case_values(a, b), -1);  // by code units: "B" < "a"
  // Both pairs are of one kind; a number against a string would be an error.
  EXPECT_EQ(error_flag, 0);
}

}  // namespace
