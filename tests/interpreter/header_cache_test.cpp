// A SUB or FUNCTION header is read once and kept; a call level's map keeps
// its storage from call to call. Both must give what reading the header on
// every call and a fresh map gave: the program's own changes, OPTION
// DEFAULT and faults in the header all still count.

#include <iterator>
#include "environment/main_loop.h"
#include "interpreter/calls.h"
#include "platform/events.h"
#include "calls_fixture.h"

using namespace tarvelo;
using tarvelo_test::RunFixture;

namespace {

struct ProgramCase {
  const char* name;
  std::initializer_list<const char*> program;
  const char* expected;
};

struct HeaderCacheTest : tarvelo_test::CallsFixture {
  // Each program run `passes` times, giving the same output every time.
  void expect_cases(const ProgramCase* rows, size_t count, int passes) {
    for (size_t i = 0; i < count; ++i) {
      SCOPED_TRACE(rows[i].name);
      for (int pass = 0; pass < passes; ++pass) EXPECT_EQ(run_lines(rows[i].program), rows[i].expected) << pass;
      EXPECT_EQ(call_depth, 0);
    }
  }
};

TEST_F(HeaderCacheTest, ChangedHeaderAtTheSameStatementIsReadAgain) {
  // The header is the second statement in both programs.
  EXPECT_EQ(run_lines({"S 1", "SUB S(a)", "  PRINT a", "END SUB"}), " 1");
  EXPECT_EQ(run_lines({"S \"x\"", "SUB S(a$)", "  PRINT a$", "END SUB"}), "x");
  EXPECT_EQ(run_lines({"S 1, 2", "SUB S(a, b)", "  PRINT a; b", "END SUB"}), " 1 2");
  EXPECT_EQ(run_lines({"S 1, 2", "SUB S(a)", "END SUB"}), "!Too many arguments for S");
}

TEST_F(HeaderCacheTest, OptionDefaultStillDecidesTheParameterKind) {
  EXPECT_EQ(run_lines({"OPTION DEFAULT FLOAT", "S 1.5", "SUB S(a)", "  PRINT a", "END SUB"}), " 1.5");
  EXPECT_EQ(run_lines({"OPTION DEFAULT INTEGER", "S 1.5", "SUB S(a)", "  PRINT a", "END SUB"}), " 2");
  EXPECT_EQ(run_lines({"OPTION DEFAULT FLOAT", "S 1.5", "SUB S(a)", "  PRINT a", "END SUB"}), " 1.5");
}

TEST_F(HeaderCacheTest, FaultsInTheHeaderComeOnEveryCallInBindingOrder) {
  const ProgramCase rows[] = {
      {"bad type word", {"S 1", "SUB S(a AS BYTE)", "END SUB"}, "!Expected INTEGER, FLOAT or STRING"},
      {"bad argument before the bad type word", {"S \"x\", 1", "SUB S(a, b AS BYTE)", "END SUB"},
       "!Expected a number"},
      {"list not closed", {"S 1", "SUB S(a b)", "END SUB"}, "!Expected )"},
      {"array parameter not closed", {"S 1", "SUB S(a(1))", "END SUB"},
       "!Expected ) after the array parameter A"},
      {"no parameter name", {"S 1", "SUB S(1)", "END SUB"}, "!Parameter name expected"},
      {"bad result type", {"PRINT F(1)", "FUNCTION F(n) AS BYTE", "END FUNCTION"},
       "!Expected INTEGER, FLOAT or STRING"},
  };
  expect_cases(rows, std::size(rows), 2);
}

TEST_F(HeaderCacheTest, TypeClausesOfParametersAndResultHoldOnEveryCall) {
  EXPECT_EQ(run_lines({"PRINT F(2.6); F(1.2)", "FUNCTION F(n AS INTEGER) AS STRING", "  F = STR$(n) + \"/\"",
                       "END FUNCTION"}),
            "3/1/");
  EXPECT_EQ(run_lines({"PRINT F$(\"a\"); F$(\"b\")", "FUNCTION F$(t$)", "  F$ = t$ + t$", "END FUNCTION"}), "aabb");
}

TEST_F(HeaderCacheTest, NothingOfOneCallIsLeftForTheNext) {
  const ProgramCase rows[] = {
      {"a LOCAL variable of the body",
       {"S 1", "S 2", "SUB S(a)", "  LOCAL c", "  PRINT c; a", "  c = a", "END SUB"},
       " 0 1| 0 2"},
      {"the result of the earlier call",
       {"PRINT F(1)", "PRINT F(0)", "FUNCTION F(n)", "  IF n = 0 THEN EXIT FUNCTION", "  F = 5", "END FUNCTION"},
       " 5| 0"},
      {"a parameter left out",
       {"S 1, 2", "S 3", "SUB S(a, b)", "  PRINT a; b", "END SUB"},
       " 1 2| 3 0"},
      {"an array parameter, twice",
       {"DIM a(3)", "a(1) = 5", "S a()", "S a()", "PRINT a(1); a(2)", "SUB S(b())", "  b(1) = b(1) + 1",
        "  b(2) = b(2) + 1", "END SUB"},
       " 7 2"},
      {"recursion at every level",
       {"PRINT Fib(12)", "FUNCTION Fib(n)", "  IF n < 2 THEN Fib = n ELSE Fib = Fib(n - 1) + Fib(n - 2)",
        "END FUNCTION"},
       " 144"},
  };
  expect_cases(rows, std::size(rows), 1);
}

// A name of a recursive FUNCTION is found at each new depth among that
// level's bound records; whatever moves a level's records, or a level of
// another FUNCTION between, must still give the record of the depth that
// reads it.
TEST_F(HeaderCacheTest, ANameReadAtANewDepthIsThatLevelsOwn) {
  const ProgramCase rows[] = {
      {"a parameter read again after the deeper calls returned",
       {"PRINT S(4)", "FUNCTION S(n)", "  IF n = 0 THEN S = 0 ELSE S = S(n - 1) + n * 10", "END FUNCTION"},
       " 100"},
      {"a global of the parameter's name",
       {"n = 100", "PRINT T(3); n", "FUNCTION T(n)", "  IF n = 0 THEN T = n ELSE T = T(n - 1) + n",
        "END FUNCTION"},
       " 6 100"},
      {"two FUNCTIONs calling each other, levels of both taking turns",
       {"PRINT E(7); E(8)", "FUNCTION E(n)", "  IF n = 0 THEN E = 1 ELSE E = O(n - 1)", "END FUNCTION",
        "FUNCTION O(n)", "  IF n = 0 THEN O = 0 ELSE O = E(n - 1)", "END FUNCTION"},
       " 0 1"},
      {"a LOCAL made at one depth only",
       {"PRINT L(3)", "FUNCTION L(n)", "  IF n = 2 THEN", "    LOCAL k", "    k = 7", "  ENDIF",
        "  IF n > 0 THEN L = L(n - 1) + n * k ELSE L = 1", "END FUNCTION"},
       " 15"},
      {"one routine reached by GOSUB from the levels of two SUBs",
       {"B 2", "A 1", "END", "SUB A(x)", "  GOSUB show", "END SUB", "SUB B(y)", "  GOSUB show", "END SUB",
        "show:", "z = x + y * 10", "PRINT z", "RETURN"},
       " 20| 1"},
      {"two by-reference parameters, each written back to its own argument",
       {"a = 1 : b = 2", "S a, b", "S b, a", "PRINT a; b", "SUB S(p, q)", "  p = p + 1 : q = q * 10", "END SUB"},
       " 20 21"},
  };
  expect_cases(rows, std::size(rows), 2);
}

TEST_F(HeaderCacheTest, ACallSiteFindsItsFunctionAgainInAChangedProgram) {
  EXPECT_EQ(run_lines({"PRINT F(2)", "FUNCTION F(n)", "  F = n * 2", "END FUNCTION"}), " 4");
  EXPECT_EQ(run_lines({"PRINT F(2)", "x = 0", "FUNCTION F(n)", "  F = n * 3", "END FUNCTION"}), " 6");
}

}  // namespace

namespace {

TEST_F(HeaderCacheTest, ANameGivenTwiceIsStillRefusedOnEveryCall) {
  // Only a name met once is made without asking whether it exists.
  for (int call = 0; call < 2; ++call) {
    EXPECT_EQ(run_lines({"dup 1, 2", "END", "SUB dup(a, a)", "  PRINT a", "END SUB"}),
              "!A is already declared");
    EXPECT_EQ(run_lines({"PRINT f(3)", "END", "FUNCTION f(f)", "  f = f * 2", "END FUNCTION"}),
              "!F is already declared");
  }
  EXPECT_EQ(run_lines({"FOR i = 1 TO 3 : PRINT twice(i); : NEXT", "END", "FUNCTION twice(n)", "  twice = n * 2",
                       "END FUNCTION"}),
            " 2 4 6");
}

}  // namespace

namespace {

// A level left holding only what its header bound keeps those records for
// the header's next call, which resets them where they are.
TEST_F(HeaderCacheTest, ACachedLevelStartsEachCallAfresh) {
  const ProgramCase rows[] = {
      {"values of the last call are gone, another SUB between",
       {"S 1, \"a\"", "S 2", "T 3", "S 4", "END", "SUB S(a, b$)", "  PRINT a; \"[\" + b$ + \"]\"; c", "  b$ = \"x\"",
        "  a = 9", "END SUB", "SUB T(c)", "  PRINT c; a", "END SUB"},
       " 1[a] 0| 2[] 0| 3 0| 4[] 0"},
      {"by reference on every call",
       {"x = 1", "FOR i = 1 TO 3", "  Bump x", "NEXT", "PRINT x", "END", "SUB Bump(v)", "  v = v + 10", "END SUB"},
       " 31"},
      {"by reference to one variable, then another, from one level",
       {"x = 1", "y = 2", "FOR i = 1 TO 2", "  Bump x", "  Bump y", "NEXT", "PRINT x; y", "END", "SUB Bump(v)",
        "  v = v + 10", "END SUB"},
       " 21 22"},
      {"by reference to a variable whose map grew between calls",
       {"DIM big(200)", "x = 1", "FOR i = 1 TO 2", "  Bump x", "  IF i = 1 THEN", "    FOR j = 0 TO 200",
        "      big(j) = j", "    NEXT", "  ENDIF", "NEXT", "PRINT x; big(200)", "END", "SUB Bump(v)", "  v = v + 10",
        "END SUB"},
       " 21 200"},
      {"a refused argument on a later call",
       {"S 1", "S \"q\"", "END", "SUB S(n)", "  PRINT n", "END SUB"},
       " 1|!Expected a number"},
      {"a parameter of the same name as a global",
       {"n = 5", "S 1", "S 2", "PRINT n", "END", "SUB S(n)", "  n = n * 100", "  PRINT n", "END SUB"},
       " 100| 200| 5"},
      {"a name argument that becomes a variable between calls",
       {"FOR i = 1 TO 2", "  Bump x", "  IF i = 1 THEN x = 5", "NEXT", "PRINT x", "END", "SUB Bump(v)", "  v = v + 1",
        "END SUB"},
       " 6"},
      {"one name argument, global on one call and local on the next",
       {"y = 1", "Pass 0", "Pass 1", "Pass 0", "PRINT y", "END", "SUB Pass(k)", "  IF k = 1 THEN LOCAL y",
        "  Bump y", "  PRINT y", "END SUB", "SUB Bump(v)", "  v = v + 1", "END SUB"},
       " 2| 1| 3| 3"},
      {"the level used by a FUNCTION and a SUB in turn",
       {"FOR i = 1 TO 2", "  PRINT F(i); : S i", "NEXT", "END", "FUNCTION F(k)", "  F = k * 2", "END FUNCTION",
        "SUB S(m)", "  PRINT m; k", "END SUB"},
       " 2 1 0| 4 2 0"},
  };
  expect_cases(rows, std::size(rows), 2);
  // The fast path is really taken: the level of the last call still holds
  // that call's records, where they were made.
  run_lines({"FOR i = 1 TO 3", "  S i", "NEXT", "END", "SUB S(n)", "END SUB"});
  const CallFrame& level = call_frames[1];
  ASSERT_EQ(level.bound.size(), 1u);
  EXPECT_EQ(level.bound_header, 5);
  EXPECT_EQ(level.bound_stamp, level.variables.stamp);
}

}  // namespace
