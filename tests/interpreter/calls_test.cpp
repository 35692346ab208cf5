/*
 * Runs small programs that call SUBs and FUNCTIONs and compares what they print, or the error they
 * end in, with the expected text. Many tests go through run_lines, which turns a whole run into
 * one string. Others load a program with start or run_declarations_of and then drive it
 * themselves, so that they can queue an event first or look at the state between two steps. The
 * depth counters, the run state and the status text are globals shared with the interpreter, which
 * is why tests also check that call_depth has come back to 0 after an error, a stop or an early
 * exit.
 */
#include "environment/main_loop.h"
#include "platform/events.h"
#include "calls_fixture.h"

using namespace tarvelo;
using tarvelo_test::RunFixture;

namespace {

// Adds nothing to the fixture; it only gives this suite its own name for TEST_F.
struct CallsTest : tarvelo_test::CallsFixture {};

// The initializer_list members refer to arrays they don't own, so a row has to be
// brace-initialized where it is used, as in the table below, and must not outlive that scope.
struct ProgramRow {
  const char* name;
  // One source line per element.
  std::initializer_list<const char*> program;
  // Output lines in order. A run that ends in an error has "!" and the message as its last
  // element.
  std::initializer_list<const char*> expected;
};

TEST_F(CallsTest, ProgramsPrintWhatTheirCallsDo) {
  // An array parameter is a copy that is written back at the end of the SUB. In the row about
  // sharing, a(1) = 5 is not seen in b(1), which still prints 1, and the write-back then replaces
  // the 5 by that 1. Elements beyond the caller's bounds, such as b(4) for DIM a(2), are dropped.
  // The copy needs room of its own: about ten million elements twice is more than 16777216, so the
  // call is refused before its body prints "in".
  const ProgramRow rows[] = {
      {"missing argument stays empty",
       {"S 1", "SUB S(a, b$)", "  PRINT a; \"[\" + b$ + \"]\"", "END SUB"},
       {" 1[]"}},
      {"too many arguments",
       {"S 1, \"x\", 3", "SUB S(a, b$)", "END SUB"},
       {"!Too many arguments for S"}},
      {"CALL with brackets and a bare call",
       {"CALL S(2)", "S(3)", "S 4", "SUB S(n)", "  PRINT n", "END SUB"},
       {" 2", " 3", " 4"}},
      {"variable by reference, also in brackets; expression by value",
       {"x = 1", "Bump x", "PRINT x", "Bump (x)", "PRINT x", "Bump x + 0", "PRINT x",
        "SUB Bump(v)", "  v = v + 10", "END SUB"},
       {" 11", " 21", " 21"}},
      {"constant passed by reference is not changed",
       {"CONST K = 5", "Bump K", "PRINT K", "SUB Bump(v)", "  v = v + 1", "  PRINT v", "END SUB"},
       {" 6", " 5"}},
      {"FUNCTION name passed as argument is a value",
       {"Bump F", "PRINT F", "SUB Bump(v)", "  v = 99", "END SUB", "FUNCTION F", "  F = 7", "END FUNCTION"},
       {" 7"}},
      {"string variable by reference",
       {"a$ = \"q\"", "S a$", "PRINT a$", "SUB S(n$)", "  n$ = \"changed\"", "END SUB"},
       {"changed"}},
      {"string into number parameter refused",
       {"a$ = \"q\"", "S a$", "PRINT \"not here\"", "SUB S(n)", "  PRINT \"in\"", "END SUB"},
       {"!Expected a number"}},
      {"INTEGER parameter rounds on entry; caller keeps its float",
       {"x = 2.5", "S x", "PRINT x", "SUB S(n AS INTEGER)", "  PRINT n", "  n = n + 0.25", "END SUB"},
       {" 3", " 3"}},
      {"written back into an INTEGER caller rounds",
       {"DIM x% = 1", "S x%", "PRINT x%", "SUB S(n)", "  n = 4.5", "END SUB"},
       {" 5"}},
      {"element by reference",
       {"DIM a(3)", "a(2) = 5", "S a(2)", "PRINT a(2)", "SUB S(n)", "  n = n * 2", "END SUB"},
       {" 10"}},
      {"whole array by reference, new elements too",
       {"DIM a(3)", "a(1) = 1", "Fill a()", "PRINT a(1); a(2); a(3)", "SUB Fill(b())", "  b(2) = b(1) + 1",
        "  b(3) = 30", "END SUB"},
       {" 1 2 30"}},
      {"two-dimensional array by reference, changed in the SUB and seen after",
       {"DIM m(1, 2)", "m(1, 2) = 5", "S m()", "PRINT m(0, 0); m(1, 2); m(0, 1)", "SUB S(g())", "  g(0, 0) = 1",
        "  g(1, 2) = g(1, 2) * 2", "  g(0, 1) = g(0, 0) + 2", "END SUB"},
       {" 1 10 3"}},
      {"whole array copied in and written back, not shared while the SUB runs",
       {"DIM a(2)", "a(1) = 1", "S a()", "PRINT a(1); a(2)", "SUB S(b())", "  a(1) = 5", "  PRINT b(1)",
        "  b(2) = 7", "END SUB"},
       {" 1", " 1 7"}},
      {"string array by reference",
       {"DIM s$(1)", "S s$()", "PRINT s$(0) + s$(1)", "SUB S(t$())", "  t$(0) = \"a\" : t$(1) = \"b\"", "END SUB"},
       {"ab"}},
      {"array passed down a recursion and back",
       {"DIM a(4)", "Fill a(), 4", "PRINT a(1); a(2); a(3); a(4)", "SUB Fill(v(), n)", "  IF n = 0 THEN EXIT SUB",
        "  v(n) = n * n", "  Fill v(), n - 1", "END SUB"},
       {" 1 4 9 16"}},
      {"array parameter grown in the SUB writes back what the caller's bounds hold",
       {"DIM a(2)", "S a()", "PRINT a(0); a(1); a(2)", "SUB S(b())", "  REDIM PRESERVE b(4)", "  b(1) = 1 : b(4) = 4",
        "END SUB"},
       {" 0 1 0"}},
      {"element by reference whose array shrank in the SUB is not written back",
       {"DIM a(5)", "S a(5)", "PRINT \"done\"", "PRINT a(5)", "SUB S(n)", "  REDIM a(2)", "  n = 9", "END SUB"},
       {"done", "!Index out of bounds"}},
      {"a LOCAL array starts afresh on every call",
       {"S", "S", "SUB S", "  LOCAL t(3)", "  t(1) = t(1) + 1", "  PRINT t(1)", "END SUB"},
       {" 1", " 1"}},
      {"the copy of an array passed by reference counts against the limit",
       {"DIM big(10000000)", "S big()", "PRINT \"not here\"", "SUB S(b())", "  PRINT \"in\"", "END SUB"},
       {"!Not enough memory for B(): all arrays together may hold at most 16777216 elements"}},
      {"array parameter needs an array",
       {"x = 1", "S x", "SUB S(b())", "END SUB"},
       {"!Argument 1 of S must be an array, e.g. S a()"}},
      {"array for a scalar parameter",
       {"DIM a(2)", "S a()", "SUB S(b)", "END SUB"},
       {"!Argument 1 of S is an array but B is not (use B())"}},
      {"undeclared variable is passed by value",
       {"S nobody", "PRINT nobody", "SUB S(v)", "  v = 3", "END SUB"},
       {" 0"}},
      {"FUNCTION in an expression with a string result",
       {"PRINT Twice$(\"ab\") + \"!\"", "FUNCTION Twice$(s$)", "  Twice$ = s$ + s$", "END FUNCTION"},
       {"abab!"}},
      {"FUNCTION result type from AS",
       {"PRINT Half(7)", "FUNCTION Half(n) AS INTEGER", "  Half = n / 2", "END FUNCTION"},
       {" 4"}},
      {"EXIT FUNCTION before assignment gives the initial value",
       {"PRINT F(1); \"[\" + G$() + \"]\"", "FUNCTION F(n)", "  EXIT FUNCTION", "  F = 9", "END FUNCTION",
        "FUNCTION G$()", "  EXIT FUNCTION", "END FUNCTION"},
       {" 0[]"}},
      {"FUNCTION called as a statement drops its value",
       {"F 2", "PRINT \"after\"", "FUNCTION F(n)", "  PRINT \"in\"; n", "  F = n", "END FUNCTION"},
       {"in 2", "after"}},
      {"FUNCTION by reference through its brackets",
       {"x = 1", "y = AddOne(x)", "PRINT x; y", "FUNCTION AddOne(v)", "  v = v + 1", "  AddOne = v * 10", "END FUNCTION"},
       {" 2 20"}},
      {"unknown SUB",
       {"CALL Nowhere"},
       {"!Unknown SUB NOWHERE"}},
      {"END SUB without a call",
       {"EXIT SUB"},
       {"!END SUB / END FUNCTION without a call"}},
      {"locals do not leak; globals are seen",
       {"g = 4", "S", "PRINT g; t", "SUB S", "  LOCAL t", "  t = g", "  g = t + 1", "END SUB"},
       {" 5 0"}},
      {"STATIC keeps its value across calls",
       {"FOR i = 1 TO 3", "  Count", "NEXT", "SUB Count", "  STATIC n", "  n = n + 1", "  PRINT n", "END SUB"},
       {" 1", " 2", " 3"}},
      {"FOR loop inside a SUB left by EXIT SUB",
       {"FOR i = 1 TO 2", "  S", "NEXT", "PRINT \"i\"; i", "SUB S", "  FOR j = 1 TO 5", "    IF j = 2 THEN EXIT SUB",
        "  NEXT", "END SUB"},
       {"i 3"}},
  };
  // The rows run one after another in the same fixture, so a row can match only if its run starts
  // without output or variables from the row before.
  for (const ProgramRow& row : rows) {
    // All rows share the two checks below; the trace puts the row's name into a failure message.
    SCOPED_TRACE(row.name);
    QStringList expected;
    for (const char* line : row.expected) expected << QString::fromUtf8(line);
    // EXPECT and not ASSERT, so that one wrong row doesn't hide the results of those after it.
    EXPECT_EQ(run_lines(row.program), expected.join(u'|').toStdString());
    // Must hold as well for rows that stop with an error in the middle of a call, such as the one
    // with too many arguments.
    EXPECT_EQ(call_depth, 0);
  }
}

// The kept copy of a STATIC array is left out of the count, so a SUB whose
// array is over half the limit can be called again; a recursive call's own
// copy is held to it like a DIM.
TEST_F(CallsTest, StaticArraysAreRestoredUnderTheLimitOfTheArraysInUse) {
  // One copy of BIG takes about nine million elements and two take about eighteen, more than the
  // limit. Both Deep 0 calls pass and print 1 and 2, so the kept copy was restored without being
  // counted twice. Deep 1 prints 3 and then calls itself while its own array is still in use, and
  // that second array is refused.
  EXPECT_EQ(run_lines({"Deep 0", "Deep 0", "Deep 1", "SUB Deep(n)", "  STATIC big(9000000)", "  big(1) = big(1) + 1",
                       "  PRINT n; big(1)", "  IF n > 0 THEN Deep n - 1", "END SUB"}),
            " 0 1| 0 2| 1 3|!Not enough memory for BIG(): all arrays together may hold at most 16777216 elements");
}

// Depth(64) calls itself until n is 1, which makes 64 calls open at the same time, and each adds 1
// to the result. The limit is tried on both sides, for FUNCTIONs inside expressions and for SUBs
// called as statements.
TEST_F(CallsTest, RecursionReachesSixtyFourLevelsAndNoMore) {
  EXPECT_EQ(run_lines({"PRINT Depth(64)", "FUNCTION Depth(n)", "  IF n > 1 THEN Depth = 1 + Depth(n - 1) ELSE Depth = 1",
                       "END FUNCTION"}),
            " 64");
  EXPECT_EQ(run_lines({"PRINT Depth(65)", "FUNCTION Depth(n)", "  IF n > 1 THEN Depth = 1 + Depth(n - 1) ELSE Depth = 1",
                       "END FUNCTION"}),
            "!Too many nested SUB / FUNCTION calls");
  // The error came up with the calls still open one inside the other; all of them have to be
  // unwound.
  EXPECT_EQ(call_depth, 0);
  EXPECT_EQ(run_lines({"Down 64", "PRINT \"ok\"", "SUB Down(n)", "  IF n > 1 THEN Down n - 1", "END SUB"}),
            "ok");
  EXPECT_EQ(run_lines({"Down 65", "SUB Down(n)", "  IF n > 1 THEN Down n - 1", "END SUB"}),
            "!Too many nested SUB / FUNCTION calls");
}

// Of the 100 passes, 33 have i MOD 3 = 0 and add 1, and the other 67 add 2: 33 + 134 = 167. The
// SELECT stack holds 33 entries, so if EXIT FUNCTION left its entry behind, the stack would be
// full after i = 99 and the SELECT at i = 100 would be refused.
TEST_F(CallsTest, ExitFunctionInsideSelectDoesNotFillTheSelectStack) {
  EXPECT_EQ(run_lines({"FOR i = 1 TO 100", "  t = t + Pick(i MOD 3)", "NEXT", "PRINT t", "FUNCTION Pick(n)",
                       "  SELECT CASE n", "    CASE 0", "      Pick = 1", "      EXIT FUNCTION", "    CASE ELSE",
                       "      Pick = 2", "  END SELECT", "END FUNCTION"}),
            " 167");
  EXPECT_EQ(select_depth, 0);
}

// A FUNCTION runs in the middle of its caller's PRINT, so the wait has to take place there, before
// the value is returned.
TEST_F(CallsTest, PauseInsideFunctionWaitsItsTime) {
  int64_t start = milliseconds_now();
  EXPECT_EQ(run_lines({"PRINT Slow(3)", "FUNCTION Slow(n)", "  PAUSE 500", "  Slow = n", "END FUNCTION"}),
            " 3");
  // Only a lower bound, since a slow machine can make the run longer but never shorter.
  EXPECT_GE(milliseconds_now() - start, 500);
}

// The error comes up at k = 2, with a FOR and a SELECT open in Bad on top of the caller's own FOR
// and SELECT. The assignment to x is given up, so x stays 0, and the caller goes on with its next
// statement. Its END SELECT and bare NEXT work only if Bad's entries are gone and its own are
// still there; the loop then ends with i = 3.
TEST_F(CallsTest, ErrorIgnoredInsideFunctionRestoresTheDepths) {
  EXPECT_EQ(run_lines({"ON ERROR IGNORE", "FOR i = 1 TO 2", "  SELECT CASE i", "    CASE 1", "      x = Bad(i)",
                       "      PRINT \"x\"; x", "  END SELECT", "NEXT", "PRINT \"done\"; i",
                       "FUNCTION Bad(n)", "  FOR k = 1 TO 3", "    SELECT CASE k", "      CASE 2",
                       "        ERROR \"boom\"", "    END SELECT", "  NEXT", "  Bad = 5", "END FUNCTION"}),
            "x 0|done 3");
  EXPECT_EQ(call_depth, 0);
  EXPECT_EQ(for_depth, 0);
  EXPECT_EQ(select_depth, 0);
}

// The PRINT that called F never completes, so not even its "a" comes out. The status is no error
// text, and run_lines therefore adds no message.
TEST_F(CallsTest, EndInsideFunctionEndsTheRunWithoutFinishingTheCaller) {
  EXPECT_EQ(run_lines({"PRINT \"a\"; F(1)", "PRINT \"b\"", "FUNCTION F(n)", "  END", "END FUNCTION"}),
            "");
  EXPECT_EQ(status_text, "Program ended (END)");
  EXPECT_EQ(call_depth, 0);
}

// The declarations pass alone, as preparation runs it before the run starts.
void run_declarations_of(const QString& program) {
  // Blocks are matched before the pass, because a CONST can call a FUNCTION whose body contains
  // loops.
  load_program(program);
  // A failed ASSERT leaves only this helper, not the test that called it; the test goes on with
  // its own checks.
  ASSERT_TRUE(match_blocks());
  run_declarations_pass();
}

// K needs the result of Sq, so the pass has to carry the call through all ten pauses to its end: 3
// * 3 + 1 = 10.
TEST_F(CallsTest, FunctionInDeclarationsPassRunsCompletely) {
  run_declarations_of(
      "CONST K = Sq(3) + 1\nFUNCTION Sq(n)\n  FOR i = 1 TO 10\n    PAUSE 5\n  NEXT\n  Sq = n * n\nEND FUNCTION\n");
  EXPECT_EQ(global_number("K"), 10);
  EXPECT_EQ(call_depth, 0);
  EXPECT_EQ(for_depth, 0);
  // The pass executes statements without starting a run.
  EXPECT_EQ(run_state, 0);
}

// No event is queued here, so the pass itself has to give up on the loop. Only the constant that
// needed the call is lost; the next line is still carried out.
TEST_F(CallsTest, EndlessFunctionInDeclarationsPassIsStopped) {
  run_declarations_of("CONST K = Forever(1)\nCONST J = 2\nFUNCTION Forever(n)\n  DO\n  LOOP\nEND FUNCTION\n");
  // K must be absent, not present with a value of 0.
  EXPECT_EQ(find_variable_in_level(0, "K"), nullptr);
  EXPECT_EQ(global_number("J"), 2);
  EXPECT_EQ(call_depth, 0);
  EXPECT_EQ(run_state, 0);
  // The failed CONST must not leave an error behind for the run that follows.
  EXPECT_FALSE(error_flag);
}

TEST_F(CallsTest, InputInsideFunctionIsRefused) {
  // An answer is ready, so the refusal can't come from a lack of input.
  answers = {"5"};
  std::string out = run_lines({"PRINT Ask()", "FUNCTION Ask()", "  INPUT a", "  Ask = a", "END FUNCTION"});
  // Only the end is compared, as other output may come before the message.
  EXPECT_TRUE(QString::fromStdString(out).endsWith("!INPUT can't be used in a FUNCTION called from an expression"))
      << out;
  EXPECT_EQ(call_depth, 0);
  // The mark for being inside such a FUNCTION has to be cleared on the error path too.
  EXPECT_FALSE(inside_expression_function());
}

TEST_F(CallsTest, StopThroughTheEventQueueEndsAnEndlessFunction) {
  start("PRINT Forever(1)\nPRINT \"never\"\nFUNCTION Forever(n)\n  DO\n  LOOP\nEND FUNCTION\n");
  ASSERT_EQ(run_state, 1);
  // Queued before the slice starts, so it can only be taken while Forever is looping inside the
  // PRINT.
  post_menu_event(0, 142);
  run_slice();
  EXPECT_EQ(run_state, 0);
  EXPECT_EQ(status_text, "Stopped");
  EXPECT_EQ(lines().join(u'|').toStdString(), "");
  EXPECT_EQ(call_depth, 0);
  // The request stays set after the run has ended.
  EXPECT_EQ(nested_stop_requested, 1);
}

// The loop of the test before executes statements all the time; here one PAUSE of 100 seconds does
// nothing but wait, so the wait itself has to take events.
TEST_F(CallsTest, StopDuringPauseInsideFunction) {
  start("PRINT Slow(1)\nFUNCTION Slow(n)\n  PAUSE 100000\nEND FUNCTION\n");
  post_menu_event(0, 142);
  int64_t start_ms = milliseconds_now();
  run_slice();
  EXPECT_EQ(status_text, "Stopped");
  // Far below the length of the pause, with room for a slow machine.
  EXPECT_LT(milliseconds_now() - start_ms, 1000);
  EXPECT_EQ(call_depth, 0);
}

// start only prepares the program, so "main" is not printed. The prompt statement just enters the
// SUB and leaves call_depth at 1; run_sub_from_prompt then executes the body, including its PAUSE,
// up to END SUB.
TEST_F(CallsTest, SubFromPromptRunsToEndSub) {
  start("PRINT \"main\"\nSUB Greet(n)\n  PAUSE 10\n  PRINT \"hi\"; n\nEND SUB\n");
  execute_statement(QStringLiteral("Greet 4"));
  ASSERT_EQ(call_depth, 1);
  run_sub_from_prompt(0);
  EXPECT_FALSE(error_flag);
  EXPECT_EQ(call_depth, 0);
  EXPECT_EQ(lines().join(u'|').toStdString(), "hi 4");
}

// Nothing is queued to stop Spin, so run_sub_from_prompt has to end it by its own limit, and it
// has to take back the call that execute_statement opened.
TEST_F(CallsTest, EndlessSubFromPromptIsStoppedAndUnwound) {
  start("PRINT 1\nSUB Spin\n  DO\n  LOOP\nEND SUB\n");
  execute_statement(QStringLiteral("Spin"));
  run_sub_from_prompt(0);
  EXPECT_EQ(error_message, "The command ran for too long and was stopped");
  EXPECT_EQ(call_depth, 0);
}

}  // namespace
