// An expression evaluated again at the same place of the same text comes
// from its kept read form; everything it gives (value, error, where the
// scan stops) must be what the first reading from the text gave.

#include "calls_fixture.h"
#include "evaluator_fixture.h"
#include "interpreter/expression_cache.h"

using namespace tarvelo;
using tarvelo_test::CallsFixture;
using tarvelo_test::EvaluatorFixture;

namespace {

// Holds what one evaluation leaves in the value and in the globals, copied out before the cleanup
// so that two evaluations can be compared later.
struct Outcome {
  int64_t kind = 0;
  double number = 0;
  QString text;
  int error = 0;
  QString message;
  int64_t end = 0;
  int64_t depth = 0;
};

// One evaluation of the very same text object, so later ones can be kept.
Outcome evaluate_once(const QString& text) {
  Outcome o;
  ValueRecord value;
  // The caller must pass the same QString for repeated evaluations; one built anew would count as
  // another text and could miss the kept form.
  set_scan_text(text);
  evaluate_expression(value);
  o.kind = value.kind;
  o.number = value.number;
  o.text = value.text;
  o.error = error_flag;
  o.message = error_flag ? error_message : QString();
  o.end = scan_pos;
  // Taken before the counter is zeroed below, so a level that was not given back shows in the
  // outcome without disturbing the next evaluation.
  o.depth = expression_depth;
  clear_error();
  expression_depth = 0;
  return o;
}

void expect_same(const Outcome& first, const Outcome& later, const QString& text, int pass) {
  std::string where = text.toStdString() + " pass " + std::to_string(pass);
  EXPECT_EQ(later.kind, first.kind) << where;
  // NaN differs from itself, so this detects it. EXPECT_EQ would fail on two NaN results; the row
  // 1e308 * 10 - 1e308 * 10 gives infinity minus infinity and needs this branch.
  if (first.number != first.number) {
    EXPECT_NE(later.number, later.number) << where;  // NaN stays NaN
  } else {
    EXPECT_EQ(later.number, first.number) << where;
  }
  EXPECT_EQ(later.text, first.text) << where;
  EXPECT_EQ(later.error, first.error) << where;
  EXPECT_EQ(later.message, first.message) << where;
  // After an error the stopping place may differ between the two ways of reading, so it counts
  // only for successful evaluations.
  if (!first.error) {
    EXPECT_EQ(later.end, first.end) << where;
  }
  EXPECT_EQ(later.depth, 0) << where;
}

using ExpressionCacheTest = EvaluatorFixture;

TEST_F(ExpressionCacheTest, LaterEvaluationsGiveWhatTheFirstReadingGave) {
  // The values make nested rows traceable: ARR(2) is 7, so arr(arr(2) - 5) * 2 reads ARR(2) again
  // and gives 14. L$ starts at 65530 characters, so adding the two characters of B$ three times
  // takes the chain through 65532 and 65534 to 65536.
  declare(QStringLiteral("A"), 0)->number = 5;
  declare(QStringLiteral("B$"), 1)->text = QStringLiteral("hi");
  declare(QStringLiteral("I%"), 0, 1)->number = 2;
  declare_array(QStringLiteral("ARR"), 0, 3);
  store(0, QStringLiteral("ARR(2)"), 7);
  declare_array(QStringLiteral("M"), 0, 2, 3);
  store(0, QStringLiteral("M(1,2)"), 12);
  declare_array(QStringLiteral("S$"), 1, 2);
  store(0, QStringLiteral("S$(1)"), QStringLiteral("one"));
  declare(QStringLiteral("L$"), 1)->text = QString(65530, u'L');
  const char* rows[] = {
      "1 + 2 * 3", "(1 + 2) * 3", "2 ^ 3 ^ 2", "-2 ^ 2", "- - 3", "+ - 3", "NOT 0 AND 1", "NOT NOT 5",
      "1 OR 2 XOR 3", "7 MOD 3 \\ 2", "1 << 3 >> 1", "1 < 2 = 1", "a + 1", "a$", "b$ + \"!\"",
      "b$ < \"hj\"", "\"a\" = \"a\"", "&HFF + &B101 + &O17", ".5 + 1E3", "1e400", "undeclared + 1",
      "LEN(b$) + 1", "LEN (b$)", "MID$(b$, 2) + b$", "arr(2) * 2", "arr (1) + i%", "arr(2, 3)", "arr(9)",
      "1 / 0", "5 \\ 0", "\"a\" + 1", "1 + \"a\"", "\"a\" < 1", "1 << 64", "a AND", "1 + 2 rest",
      "3 ) + 1", "(1", "\"unterminated", "MM.ERRNO + 1", "  1 +  2  ", "NOT", "1 = 1 = 1", "a mod 0",
      "10 \\ 3 * 2", "2 * -a", "b$ + b$ + b$", "1e308 * 10 - 1e308 * 10", "nosuch(1)", "SQR(-1) + 1",
      // call arguments, kept as trees of their own
      "MID$(b$, 1 / 0)", "MID$(b$ 2)", "MID$(b$,)", "LEN()", "MID$(\"a)b\", 2)", "LEN(b$, 1)",
      "INSTR(b$, \"i\") + LEN(MID$(b$, a - 4))", "LEN(STR$(arr(2) + 1))", "MID$(b$, (1)", "MID$(b$, 1",
      "CHR$(65 + LEN(b$)) + CHR$(a + 60)", "LEN(\"x\" + 1, undeclared2)", "ABS(-a) * ABS(-i%)",
      // elements, their indexes kept as trees of their own
      "m(1, 2) + arr(2)", "m (0.5, 1.5) + 1", "m(2.5, 0)", "m(1)", "m(1, 2, 3)", "m(\"a\", 1)", "m(1,)",
      "m(1, 4)", "arr(\"a\")", "arr()", "arr(1E300)", "arr(-0.5)", "arr(1 / 0)", "arr(arr(2) - 5) * 2",
      "arr(LEN(b$))", "arr(nosuch(1))", "arr(1) = arr(1)", "arr(i% + 1) + m(i%, i% - 1)", "s$(1) + \"x\"",
      "s$(arr(2) - 6) + s$(0)", "s$(1) + 1", "LEN(s$(1)) + arr(a - 3)", "noarray(1) + 1", "arr((1)",
      "-arr(2) ^ 2", "NOT arr(0)",
      // string chains: literals, variables and STR$ of numbers appended in place
      "b$ + a", "a + b$", "b$ - b$", "b$ + STR$(a)", "b$ + STR$(-a / 3)", "b$ + STR$(b$)", "b$ + STR$(a, 4)",
      "b$ + STR$(1 / 0)", "b$ + STR$(arr(9))", "b$ + STR$(1E15) + STR$(-0)", "b$ + undeclared$ + b$",
      "\"x\" + b$ + \"y\" + STR$(-i%) + b$ + s$(1)", "l$ + b$ + b$ + b$", "l$ + STR$(12345)", "l$ + STR$(123456)",
      "l$ + STR$(0.5)", "b$ + (b$ + STR$(a))", "VAL(\"12\") + VAL(\" -7x\") + VAL(b$)",
      // LEN, VAL and ASC read a literal's or a variable's text where it is held
      "LEN(b$) + LEN(\"abc\") + ASC(b$) + ASC(\"\") + LEN(l$)", "LEN(a)", "VAL(a)", "ASC(undeclared$)",
      "LEN(s$(1)) + VAL(s$(1))", "LEN(b$, b$)", "ASC(1 / 0)", "LEN(b$) + LEN(b$ + b$)",
  };
  for (const char* row : rows) {
    // Made once, outside the pass loop, so that all four evaluations see the same text.
    const QString text = QString::fromLatin1(row);
    // The first reading is itself the expected value. A row therefore checks agreement only;
    // whether the result is right is left to the evaluator's own tests.
    const Outcome first = evaluate_once(text);
    for (int pass = 1; pass <= 3; ++pass) expect_same(first, evaluate_once(text), text, pass);
  }
  // Without this the test would also pass if the kept forms were never used.
  EXPECT_GT(cached_form_evaluations, 0);
}

TEST_F(ExpressionCacheTest, ArithmeticIsTakenFromTheCachedForm) {
  declare(QStringLiteral("A"), 0)->number = 5;
  const QString text = QStringLiteral("a * 2 + 1");
  evaluate_once(text);
  // Taken after the first reading, so the difference counts just the three evaluations that
  // follow.
  const int64_t before = cached_form_evaluations;
  for (int pass = 0; pass < 3; ++pass) {
    // A new value before each pass shows that the form looks A up again and does not keep its
    // number: the results are 1, 3 and 5.
    find_variable(QStringLiteral("A"))->number = pass;
    EXPECT_EQ(evaluate_once(text).number, pass * 2 + 1);
  }
  // The first meeting reads the text; the second reads the form and uses it.
  EXPECT_EQ(cached_form_evaluations - before, 3);
}

TEST_F(ExpressionCacheTest, DeclaredOnlyUnderOptionExplicitAndTypedByOptionDefault) {
  const QString text = QStringLiteral("fresh + 1");
  const QString string_text = QStringLiteral("fresh2");
  for (int pass = 0; pass < 3; ++pass) {
    // Both options change between evaluations of the same text, so the form may not fix the
    // outcome of an earlier setting. The undeclared name has to fail in each pass, including after
    // passes where it read as 0.
    option_explicit = 1;
    Outcome o = evaluate_once(text);
    EXPECT_EQ(o.message, QStringLiteral("FRESH is not declared")) << pass;
    option_explicit = 0;
    option_default = 2;
    EXPECT_EQ(evaluate_once(string_text).kind, 1) << pass;
    option_default = 0;
    EXPECT_EQ(evaluate_once(string_text).kind, 0) << pass;
    EXPECT_EQ(evaluate_once(text).number, 1) << pass;
  }
  // Reading never creates the variable.
  EXPECT_EQ(find_variable(QStringLiteral("FRESH")), nullptr);
}

TEST_F(ExpressionCacheTest, DeepAndLongExpressionsStayWithTheTextReading) {
  // Three shapes strain the limits: 300 nested brackets, which are refused, a flat sum of 300
  // ones, which must work, and 300 nested ABS calls, for which later readings need only repeat the
  // first outcome.
  const QString deep = QString(300, u'(') + u'1' + QString(300, u')');
  QString sum = QStringLiteral("1");
  for (int k = 1; k < 300; ++k) sum += QStringLiteral(" + 1");
  QString calls = QStringLiteral("1");
  for (int k = 0; k < 300; ++k) calls = QStringLiteral("ABS(") + calls + u')';
  const Outcome first_calls = evaluate_once(calls);
  for (int pass = 0; pass < 3; ++pass) {
    // The cut to 40 characters shortens the label in failure messages only; the full text is
    // evaluated.
    expect_same(first_calls, evaluate_once(calls), calls.left(40), pass);
    // The refusal must come back each time and may not be replaced by a result from a kept form.
    EXPECT_EQ(evaluate_once(deep).message, QStringLiteral("Expression too complex")) << pass;
    Outcome o = evaluate_once(sum);
    EXPECT_EQ(o.error, 0) << pass;
    EXPECT_EQ(o.number, 300) << pass;
  }
}

TEST_F(ExpressionCacheTest, ANameThatBecomesAFunctionIsReadAgain) {
  declare(QStringLiteral("FOO"), 0)->number = 2;
  const QString text = QStringLiteral("foo + 1");
  // These passes let the text be kept in a form where foo is a variable, which the function loaded
  // next makes out of date.
  for (int pass = 0; pass < 3; ++pass) EXPECT_EQ(evaluate_once(text).number, 3) << pass;
  load_program(QStringLiteral("FUNCTION foo\n  foo = 40\nEND FUNCTION\n"));
  // The second loop depends on the function being in place, so the test stops here if the blocks
  // do not match.
  ASSERT_EQ(match_blocks(), 1);
  // The function returns 40, so the sum is 41. A form still reading the variable would give 3
  // again.
  for (int pass = 0; pass < 3; ++pass) EXPECT_EQ(evaluate_once(text).number, 41) << pass;
}

using ExpressionCacheRunTest = CallsFixture;

TEST_F(ExpressionCacheRunTest, FunctionsInAKeptFormRunInReadingOrder) {
  // Each pass computes 1 + 2 * 10 - 3 = 18. The letters added to trail$ record the calls: f(1)
  // must run before f(2) although * binds tighter than +, so each pass appends xyz in that order.
  EXPECT_EQ(run_lines({
                "FOR i = 1 TO 3",
                "  t = f(1) + f(2) * 10 - f(3)",
                "  PRINT t; \" \"; trail$",
                "NEXT",
                "END",
                "FUNCTION f(n)",
                "  trail$ = trail$ + MID$(\"xyz\", n, 1)",
                "  f = n",
                "END FUNCTION",
            }),
            " 18 xyz| 18 xyzxyz| 18 xyzxyzxyz");
}

TEST_F(ExpressionCacheRunTest, AnErrorAfterAFunctionCallComesOnceAndInItsPlace) {
  // With i = 2 the divisor is 0. The function prints "f 2" once and the error follows. Starting
  // over from the text after the form had failed would call f again and print a second line.
  EXPECT_EQ(run_lines({
                "FOR i = 1 TO 3",
                "  d = 2 - i",
                "  t = f(i) / d",
                "  PRINT t",
                "NEXT",
                "END",
                "FUNCTION f(n)",
                "  PRINT \"f\"; n",
                "  f = n",
                "END FUNCTION",
            }),
            "f 1| 1|f 2|!Divide by zero");
}

TEST_F(ExpressionCacheRunTest, FunctionArgumentsGoByValueOrByReferenceOnEveryCall) {
  // In the first pass f(x, x + 1) gets x by reference: p becomes 11, which x then shows, and the
  // result is 11 + 2 = 13. The bracketed (x) and x + 0 go by value and leave x at 11, while a(1)
  // is passed by reference and grows by 10 in each pass. In the third pass i / (i - 3) divides by
  // zero, and nothing of that PRINT line appears.
  EXPECT_EQ(run_lines({
                "DIM a(2)",
                "FOR i = 1 TO 3",
                "  x = i",
                "  PRINT f(x, x + 1); x; f((x), 0); x; f(a(1), i); a(1); f(x + 0, i / (i - 3)); x",
                "NEXT",
                "END",
                "FUNCTION f(p, q)",
                "  p = p + 10",
                "  f = p + q",
                "END FUNCTION",
            }),
            " 13 11 21 11 11 10 20.5 11| 15 12 22 12 22 20 20 12|!Divide by zero");
}

TEST_F(ExpressionCacheRunTest, RecursionThroughACachedForm) {
  // The statement's form is entered again while an outer evaluation of it is still waiting for
  // fib(n - 1). Each level needs its own intermediate results and its own n, or the sum would go
  // wrong.
  EXPECT_EQ(run_lines({
                "PRINT fib(15)",
                "END",
                "FUNCTION fib(n)",
                "  IF n < 2 THEN fib = n ELSE fib = fib(n - 1) + fib(n - 2)",
                "END FUNCTION",
            }),
            " 610");
}

}  // namespace

namespace {

TEST_F(ExpressionCacheRunTest, AVariableMadeOrShadowedBetweenReadingsIsFoundAgain) {
  // The same PRINT x first meets no variable and prints 0, then finds the one made by the
  // assignment. Inside the SUB it meets a local on odd values of i and the global 30 on even ones,
  // so a place remembered from the last call would print the wrong x.
  EXPECT_EQ(run_lines({
                "FOR i = 1 TO 3",
                "  PRINT x",
                "  x = i * 10",
                "NEXT",
                "FOR i = 1 TO 4",
                "  show i MOD 2",
                "NEXT",
                "END",
                "SUB show(own)",
                "  IF own THEN LOCAL x : x = -1",
                "  PRINT x",
                "END SUB",
            }),
            " 0| 10| 20|-1| 30|-1| 30");
}

TEST_F(ExpressionCacheRunTest, ALoopVariableRemadeInsideItsLoopIsStillCounted) {
  // CLEAR inside the loop drops the variable NEXT kept; the run must see
  // the removal, not write to the record it kept.
  EXPECT_EQ(run_lines({
                "FOR i = 1 TO 3",
                "  PRINT i",
                "  IF i = 2 THEN CLEAR",
                "NEXT",
            }),
            " 1| 2|!The FOR loop variable I was removed while its loop was running");
}

}  // namespace
