/*
 * Feeds short BASIC expressions to the evaluator as text and compares the value, the error message
 * or the unread remainder with expected rows. The fixture helpers set the scan text, evaluate it
 * and turn anything left over into a syntax error. Where the stopping point itself matters, a test
 * calls set_scan_text and evaluate_expression directly and then looks at rest_of_statement. Scan
 * text, error state, variables, options and board lists are globals, so a raised error has to be
 * cleared before the next evaluation in the same test. The last test reaches the evaluator through
 * execute_statement instead.
 */
#include <cmath>
#include "interpreter/evaluator_fixture.h"
#include "interpreter/numeric.h"

using namespace tarvelo;
using tarvelo_test::EvaluatorFixture;

namespace {

// The expected value is compared exactly, without a tolerance, so a row must name the very double
// the evaluator produces.
struct NumberRow {
  const char* text;
  double expected;
};

// An empty message stands for no error, because error_of returns "" when nothing was raised.
struct ErrorRow {
  const char* text;
  const char* message;
};

// Clears the error and the evaluator after each row, so a failing row is reported on its own and
// does not spoil the rows after it.
void expect_numbers(const std::vector<NumberRow>& rows) {
  for (const NumberRow& row : rows) {
    ValueRecord value = EvaluatorFixture::evaluate(row.text);
    EXPECT_EQ(error_flag, 0) << row.text << ": " << error_message.toStdString();
    EXPECT_EQ(value.kind, 0) << row.text;
    EXPECT_EQ(value.number, row.expected) << row.text;
    clear_error();
    reset_evaluator();
  }
}

// Needs no cleanup of its own, since error_of clears the error and resets the evaluator before it
// returns.
void expect_errors(const std::vector<ErrorRow>& rows) {
  for (const ErrorRow& row : rows) EXPECT_EQ(EvaluatorFixture::error_of(row.text), row.message) << row.text;
}

using EvaluatorTest = EvaluatorFixture;

TEST_F(EvaluatorTest, PrecedenceAndAssociativity) {
  // Rows are chosen so that a wrong grouping changes the number. 2 ^ 3 ^ 2 is 8 ^ 2 = 64, where
  // grouping from the right would give 512. 1 + 2 << 2 is 3 << 2 = 12, not 1 + 8 = 9. 7 MOD 4 * 2
  // is 3 * 2 = 6, because MOD and * share a level and run left to right; 7 MOD 8 would be 7.
  expect_numbers({
      {"2 + 3 * 4 ^ 2", 50},
      {"(2 + 3) * 4", 20},
      {"2 ^ 3 ^ 2", 64},  // left-associative
      {"-2 ^ 2", 4},      // unary minus binds tighter than ^
      {"2 ^ -1", 0.5},
      {"- - 3", 3},
      {"+-+3", -3},
      {"10 - 4 - 3", 3},
      {"64 / 4 / 2", 8},
      {"1 + 2 << 2", 12},  // shifts bind looser than +
      {"1 << 2 < 5", 1},   // and tighter than comparisons
      {"1 + 1 < 1 * 3", 1},
      {"NOT 1 = 2", 1},  // NOT (1 = 2)
      {"NOT NOT 7", 1},
      {"3 = 3 AND 2 = 2", 1},
      {"1 AND 2", 0},
      {"1 OR 2 AND 0", 1},  // AND before OR
      {"6 XOR 3 OR 8", 13},
      {"7 MOD 4 * 2", 6},
  });
}

TEST_F(EvaluatorTest, OnlyOneComparisonIsRead) {
  // The fixture's evaluate would turn the leftover into an error at once, so the steps are taken
  // singly: 1 = 1 gives 1 and the scan stops before the second "=".
  set_scan_text("1 = 1 = 0");
  ValueRecord value;
  evaluate_expression(value);
  EXPECT_EQ(error_flag, 0);
  EXPECT_EQ(value.number, 1);
  EXPECT_EQ(rest_of_statement(), QStringLiteral("= 0"));
  // The evaluator itself raised nothing; this call is what makes the unread text an error, quoting
  // it from the scan position.
  raise_syntax_error();
  EXPECT_EQ(error_message, QStringLiteral("Syntax error near '= 0'"));
}

TEST_F(EvaluatorTest, ArithmeticAndLogicalResults) {
  expect_numbers({
      {"10 / 4", 2.5},
      {"10 \\ 4", 2},
      {"-10 \\ 4", -2},
      {"7 \\ 2", 3},
      {"-7 \\ 2", -3},
      {"-7 MOD 2", -1},
      {"10 MOD -4", 2},
      {"NOT 0", 1},
      {"NOT 5", 0},
      {"NOT -1", 0},
      {"5 AND 3", 1},
      {"5 OR 2", 7},
      {"5 XOR 1", 4},
      {"-8 >> 1", -4},
      {"1 << 0.4", 1},
      {"2 * 0", 0},
  });
}

// Integer operators round half away from zero before they compute.
TEST_F(EvaluatorTest, IntegerOperatorsRoundHalfAwayFromZero) {
  expect_numbers({
      {"2.5 \\ 1", 3},
      {"-2.5 \\ 1", -3},
      {"3.5 \\ 1", 4},
      {"7.5 \\ 2", 4},
      {"5 MOD 2.5", 2},
      {"2.5 AND 7", 3},
      {"-2.5 OR 0", -3},
      {"3.5 XOR 0", 4},
      {"2.5 << 0", 3},
      {"1 << 1.5", 4},
  });
}

TEST_F(EvaluatorTest, IntegerOperatorsAtThe64BitEdges) {
  const double most_negative = -9223372036854775808.0;
  expect_numbers({
      {"1 << 63", most_negative},
      {"&H7FFFFFFFFFFFFFFF + 0", 9223372036854775807.0},
      {"(1 << 63) >> 63", -1},
      {"(1 << 63) MOD -1", 0},
      {"(1 << 63) \\ -1", 9223372036854775808.0},
      {"(1 << 63) \\ 1", most_negative},
      {"&HFFFFFFFFFFFFFFFF AND 255", 255},
      {"&H8000000000000000 OR 0", most_negative},
      // Out of range operands become the most negative integer.
      {"1E300 OR 0", most_negative},
      {"-1E300 AND -1", most_negative},
  });
}

TEST_F(EvaluatorTest, NotANumberOperandsGiveDefinedIntegerResults) {
  // The NaN comes from the stored number, not from the variable's name, which is read like any
  // other name. As an integer operand it becomes the most negative integer, so NAN MOD -1 meets
  // the same overflowing pair as the 64-bit edge rows and must give 0.
  declare("NAN", 0)->number = std::nan("");
  expect_numbers({
      {"NAN MOD -1", 0},
      {"NAN OR 0", -9223372036854775808.0},
      {"NAN \\ 1", -9223372036854775808.0},
  });
  // Only the absence of an error is checked: a NaN divisor must not be taken for zero.
  EXPECT_EQ(error_of("5 MOD NAN"), "");
  // NaN compares as neither less nor greater.
  expect_numbers({{"NAN = 1", 1}, {"NAN < 1", 0}, {"NAN <> NAN", 0}});
}

TEST_F(EvaluatorTest, OperatorErrors) {
  expect_errors({
      {"1 / 0", "Divide by zero"},
      {"0 / 0", "Divide by zero"},
      {"1 \\ 0.4", "Divide by zero"},
      {"5 MOD 0.4", "Divide by zero"},
      {"1 << 64", "Shift count must be 0 to 63"},
      {"1 >> -1", "Shift count must be 0 to 63"},
      {"\"a\" + 1", "Expected a string"},
      {"1 + \"a\"", "Expected a number"},
      {"\"a\" - \"b\"", "Expected a number"},
      {"\"a\" * 2", "Expected a number"},
      {"-\"a\"", "Expected a number"},
      {"NOT \"a\"", "Expected a number"},
      {"\"a\" AND 1", "Expected a number"},
      {"1 = \"1\"", "Cannot compare a string with a number"},
      {"", "Expression expected"},
      {"1 +", "Expression expected"},
      {"(1 + 2", "Expected )"},
      {"\"abc", "Missing closing quote"},
      {"1 + * 2", "Syntax error near '* 2'"},
      {"&X1", "Syntax error near '&X1'"},
      {"2 * &q", "Syntax error near '&q'"},
  });
}

TEST_F(EvaluatorTest, StringsCompareByCodeUnits) {
  struct Row {
    QString left, op, right;
    double expected;
  };
  // Built from a QChar because a zero inside a C string literal would end the conversion to
  // QString there.
  const QString nul = QString(QChar(0));
  // In the surrogate row 0xD83D is below 0xFF5E as a code unit, so > gives 0. Ordering by code
  // point would put a character beyond 0xFFFF above 0xFF5E and turn the result round.
  const Row rows[] = {
      {"abc", "<", "abd", 1},
      {"a", "<", "B", 0},  // lower case sorts above upper case
      {"a", ">", "B", 1},
      {"", "<", "a", 1},
      {"", "=", "", 1},
      {"a", "=", "A", 0},
      {"ab", ">", "a", 1},  // a prefix is less
      {"ab", "<=", "ab", 1},
      {"ab", ">=", "ac", 0},
      {"ab", "<>", "ab", 0},
      {"a" + nul + "x", "=", "a" + nul + "y", 1},  // the comparison ends at code unit 0
      {"a" + nul + "x", "=", "a", 1},
      {QString(QChar(0xE9)), ">", "z", 1},
      {QString(QChar(0xD83D)), ">", QString(QChar(0xFF5E)), 0},  // surrogates compare as units
  };
  // The operands reach the comparison through variables, so code unit 0 and a lone surrogate never
  // have to pass through the scanner; only the operator is spelled in the expression.
  for (const Row& row : rows) {
    declare("L$", 1)->text = row.left;
    declare("R$", 1)->text = row.right;
    EXPECT_EQ(number("L$ " + row.op + " R$"), row.expected) << row.left.toStdString() << row.op.toStdString();
  }
}

TEST_F(EvaluatorTest, StringLiteralsAndJoining) {
  ValueRecord value = evaluate("\"ab\" + \"\" + \"c\"");
  EXPECT_EQ(value.kind, 1);
  EXPECT_EQ(value.text, QStringLiteral("abc"));
  value = evaluate("(\"x\")");
  EXPECT_EQ(value.text, QStringLiteral("x"));
  // The colon inside the quotes belongs to the string and does not end the statement. Reading
  // stops at the comma, and the blank before it no longer stands in the way when peek_char looks.
  set_scan_text("\"a:b\" , 2");
  evaluate_expression(value);
  EXPECT_EQ(value.text, QStringLiteral("a:b"));
  EXPECT_EQ(peek_char(), QChar(u','));
}

TEST_F(EvaluatorTest, JoiningPastTheStringLimitFails) {
  // The limit is inclusive. One more character on 40000 is fine and doubling to 80000 fails, while
  // B$ is sized so that A$ + B$ comes to exactly max_string_length and must still succeed.
  declare("A$", 1)->text = QString(40000, QChar(u'x'));
  ValueRecord value = evaluate("A$ + \"y\"");
  EXPECT_EQ(error_flag, 0);
  EXPECT_EQ(value.text.size(), 40001);
  EXPECT_EQ(error_of("A$ + A$"), "String too long");
  declare("B$", 1)->text = QString(max_string_length - 40000, QChar(u'y'));
  EXPECT_EQ(evaluate("A$ + B$").text.size(), max_string_length);
}

TEST_F(EvaluatorTest, NumericLiterals) {
  // Since expect_numbers reports leftovers as errors, "1.2.3" giving 1.2 shows that the second
  // point and its digits are read and dropped. Sixteen F digits fill all 64 bits and read as -1,
  // and seventeen hex digits keep only the low 64 bits, so 2^64 + 1 becomes 1. A prefix without
  // digits, and a lone point, read as 0.
  expect_numbers({
      {"&HFF", 255},
      {"&hff", 255},
      {"&B101", 5},
      {"&O17", 15},
      {"&o17", 15},
      {"&HFFFFFFFFFFFFFFFF", -1},
      {"&H10000000000000001", 1},  // wraps modulo 2^64
      {"&H", 0},
      {"1.5E3", 1500},
      {"1e-2", 0.01},
      {"1E+2", 100},
      {".5", 0.5},
      {".", 0},
      {"1.2.3", 1.2},
      {"007", 7},
      {"1.", 1},
      {"123456789012345678", 123456789012345678.0},
  });
  EXPECT_TRUE(std::isinf(number("1E999")));
  EXPECT_EQ(number("1E-999"), 0);
  // Past the range the place of the first digit decides, not the exponent's sign.
  EXPECT_EQ(number("0." + QString(400, u'0') + "1"), 0);
  // The value is 10^400 * 10^-500 = 1e-100. Converting the digits first and applying the exponent
  // afterwards would pass through infinity and never come back.
  EXPECT_EQ(number("1" + QString(400, u'0') + "e-500"), 1e-100);
  EXPECT_TRUE(std::isinf(number("1" + QString(400, u'0'))));
}

TEST_F(EvaluatorTest, LiteralsStopAtTheFirstCharacterTheyCannotUse) {
  struct Row {
    const char* text;
    double value;
    const char* rest;
  };
  // An exponent without digits is given back whole, so "2E+" reads 2 and leaves "E+". In "&B102"
  // the 2 is no binary digit, which leaves binary 10 = 2 and the rest "2". In "1.2.3E2x" the
  // ignored part takes its exponent along, so only "x" remains and the value stays 1.2.
  const Row rows[] = {
      {"2E", 2, "E"}, {"2E+", 2, "E+"}, {"&B102", 2, "2"}, {"&O78", 7, "8"}, {"&HFG", 15, "G"}, {"1.2.3E2x", 1.2, "x"},
  };
  for (const Row& row : rows) {
    set_scan_text(row.text);
    ValueRecord value;
    // Reads a single operand only, so the remainder is what the literal left and no operator
    // reading can touch it.
    evaluate_primary(value);
    EXPECT_EQ(error_flag, 0) << row.text;
    EXPECT_EQ(value.number, row.value) << row.text;
    EXPECT_EQ(rest_of_statement(), QString(row.rest)) << row.text;
  }
}

TEST_F(EvaluatorTest, VariablesAndArrayElementsAreRead) {
  // N and N% are separate variables, and names match in either case: n + N% * 10 is 4 + 70 = 74.
  // An element that was never stored, such as A(1), reads as 0 as long as its index is within the
  // declared bounds.
  declare("N", 0)->number = 4;
  declare("N%", 0, 1)->number = 7;
  declare("S$", 1)->text = "hi";
  declare("P.X", 0)->number = 9;
  declare_array("A", 0, 5);
  store(0, "A(3)", 30);
  declare_array("G$", 1, 2, 2);
  // The stored key has no blank after the comma, yet G$(1, 2) must find it, because the key is
  // built from the index values and not from the source text.
  store(0, "G$(1,2)", "g");
  EXPECT_EQ(number("n + N% * 10"), 74);
  EXPECT_EQ(number("a(2.5)"), 30);  // the index rounds half away from zero
  EXPECT_EQ(number("A(N - 1)"), 30);
  EXPECT_EQ(number("A(1)"), 0);
  EXPECT_EQ(number("p.x"), 9);
  EXPECT_EQ(evaluate("S$ + G$(1, 2)").text, QStringLiteral("hig"));
  expect_errors({
      {"A(6)", "Index out of bounds"},
      {"A(1, 1)", "Array A has 1 dimension(s)"},
      {"B(1)", "Array B is not declared (use DIM B(n))"},
      {"A(1", "Expected )"},
      {"A(\"x\")", "Expected a number"},
  });
}

TEST_F(EvaluatorTest, UndeclaredNamesReadAsEmptyWithoutCreatingThem) {
  EXPECT_EQ(number("X + 1"), 1);
  ValueRecord value = evaluate("X$");
  EXPECT_EQ(value.kind, 1);
  EXPECT_TRUE(value.text.isEmpty());
  // A scope of -1 means that no level holds the name, so the reads above left nothing behind.
  EXPECT_EQ(find_variable_scope("X"), -1);
  EXPECT_EQ(find_variable_scope("X$"), -1);
  // A suffixed name is not the built-in of the bare name.
  EXPECT_EQ(number("ABS%"), 0);

  // The default type applies to names without a suffix: 2 makes an unknown X an empty string, 1
  // makes it a number.
  option_default = 2;
  EXPECT_EQ(evaluate("X").kind, 1);
  option_default = 1;
  EXPECT_EQ(evaluate("X").kind, 0);

  // The message names the variable with its suffix. Declaring X lifts the refusal for that name
  // only.
  option_explicit = 1;
  expect_errors({{"X + 1", "X is not declared"}, {"Y$", "Y$ is not declared"}});
  declare("X", 0)->number = 2;
  EXPECT_EQ(number("X + 1"), 3);
}

TEST_F(EvaluatorTest, LocalsHideGlobalsOnlyInTheCurrentLevel) {
  // At depth 2 the local V of level 1 is out of sight, so V is the global 1 and W, found nowhere,
  // reads as 0: the sum is 1. At depth 1 both locals are seen, 2 + 5 = 7. Only call_depth is set;
  // no call is made.
  declare("V", 0)->number = 1;
  create_variable(1, "V", 0, 0)->number = 2;
  create_variable(1, "W", 0, 0)->number = 5;
  call_depth = 2;
  EXPECT_EQ(number("V + W"), 1);  // level 1 is a caller: invisible
  call_depth = 1;
  EXPECT_EQ(number("V + W"), 7);
}

TEST_F(EvaluatorTest, EvalEvaluatesItsTextAndResumesTheStatement) {
  declare("E$", 1)->text = "2 * 3";
  // EVAL puts its own text in the scanner while it runs. The sum 6 + 1 = 7 and the rest ", rest"
  // show that the outer text and position come back afterwards.
  set_scan_text("EVAL(E$) + 1, rest");
  ValueRecord value;
  evaluate_expression(value);
  EXPECT_EQ(error_flag, 0) << error_message.toStdString();
  EXPECT_EQ(value.number, 7);
  EXPECT_EQ(rest_of_statement(), QStringLiteral(", rest"));
  declare("Q$", 1)->text = "\"ab\" + \"c\"";
  EXPECT_EQ(evaluate("eval(Q$)").text, QStringLiteral("abc"));
}

TEST_F(EvaluatorTest, EvalPrefixesErrorsOncePerLevel) {
  declare("E$", 1)->text = "1 +";
  EXPECT_EQ(error_of("EVAL(E$)"), "EVAL(\"1 +\"): Expression expected");
  declare("F$", 1)->text = "1 2";
  EXPECT_EQ(error_of("EVAL(F$)"), "EVAL(\"1 2\"): Syntax error near '2'");
  // Each EVAL adds its prefix as the error passes out through it, so the inner one stands next to
  // the message and the outer one in front. Faults in EVAL's own brackets or argument kind belong
  // to the outer statement and get no prefix.
  declare("G$", 1)->text = "EVAL(E$)";
  EXPECT_EQ(error_of("EVAL(G$)"), "EVAL(\"EVAL(E$)\"): EVAL(\"1 +\"): Expression expected");
  expect_errors({
      {"EVAL 1", "Expected ("},
      {"EVAL(E$", "Expected )"},
      {"EVAL(3)", "Expected a string"},
  });
  // The scan state of the statement comes back after a failed EVAL.
  set_scan_text("EVAL(E$) tail");
  // The position after the failure lies behind the closing bracket of EVAL, not at its start.
  ValueRecord value;
  evaluate_expression(value);
  EXPECT_EQ(scan_text(), QStringLiteral("EVAL(E$) tail"));
  EXPECT_EQ(rest_of_statement(), QStringLiteral("tail"));
}

TEST_F(EvaluatorTest, DeepNestingIsRefusedNotOverflowed) {
  // The pointers lead into temporaries that live until the end of this whole call. Building the
  // rows in a named vector first would leave them dangling.
  expect_errors({
      {QString(50000, QChar(u'(')).toUtf8().constData(), "Expression too complex"},
      {(QString(100000, QChar(u'-')) + "1").toUtf8().constData(), "Expression too complex"},
      {(QString(10000, QChar(u'+')) + "1").toUtf8().constData(), "Expression too complex"},
      {QString("NOT ").repeated(5000).append("1").toUtf8().constData(), "Expression too complex"},
  });
  // A count left over here would shrink the nesting allowed to later expressions.
  EXPECT_EQ(expression_depth, 0);
  const QString dashes = QString(100000, QChar(u'-')) + "1";
  // The prefix quotes the evaluated text at its full 100001 characters, without shortening.
  declare("E$", 1)->text = dashes;
  EXPECT_EQ(error_of("EVAL(E$)"), "EVAL(\"" + dashes.toStdString() + "\"): Expression too complex");
  // Moderate nesting still works, and the depth is released every time.
  EXPECT_EQ(number(QString(200, QChar(u'(')) + "1" + QString(200, QChar(u')'))), 1);
  // Unlike error_of, number does not call reset_evaluator, so the zero checked next comes from
  // evaluation itself giving back each level.
  EXPECT_EQ(number(QString(200, QChar(u'-')) + "1"), 1);
  EXPECT_EQ(expression_depth, 0);
}

TEST_F(EvaluatorTest, ArgumentListsReadValuesAndTheClosingBracket) {
  declare("N", 0)->number = 3;
  struct Row {
    const char* text;  // after the "("
    int64_t count;
    const char* error;
  };
  // The scan starts behind the opening bracket, which the caller is expected to have read. On an
  // error the count still tells how many arguments were finished: "1,, 2)" stops at the second
  // comma with 1. Callers must look at error_flag, not at the count, to know whether the list was
  // good.
  const Row rows[] = {
      {")", 0, ""},
      {"1)", 1, ""},
      {"N, \"s\", N * 2)", 3, ""},
      {"1, 2", 2, "Expected )"},
      {"1,, 2)", 1, "Syntax error near ', 2)'"},
      {"1,", 1, "Expression expected"},
      {"1 2)", 1, "Expected )"},
  };
  for (const Row& row : rows) {
    set_scan_text(row.text);
    ArgumentArray args;
    EXPECT_EQ(parse_argument_list(args, false), row.count) << row.text;
    EXPECT_EQ(error_flag ? error_message.toStdString() : std::string(), row.error) << row.text;
    clear_error();
  }
  // With false as second argument even a bare variable such as N arrives by value only, with an
  // empty ref_name.
  set_scan_text("N, \"s\", N * 2)");
  ArgumentArray args;
  ASSERT_EQ(parse_argument_list(args, false), 3);
  EXPECT_EQ(args[0].number, 3);
  EXPECT_TRUE(args[0].ref_name.isEmpty());
  EXPECT_EQ(args[1].text, QStringLiteral("s"));
  EXPECT_EQ(args[2].number, 6);
}

TEST_F(EvaluatorTest, ArgumentListsHaveNoLimit) {
  QString text;
  // Builds "0,1,...,24)", so each argument equals its own position. The ASSERT on the count has to
  // come before the loop that indexes args.
  for (int i = 0; i < 25; ++i) text += QString::number(i) + (i < 24 ? "," : ")");
  set_scan_text(text);
  ArgumentArray args;
  ASSERT_EQ(parse_argument_list(args, true), 25);
  for (int i = 0; i < 25; ++i) EXPECT_EQ(args[static_cast<size_t>(i)].number, i);
}

TEST_F(EvaluatorTest, BracketedSpecialNamesNeedTheirBrackets) {
  // Empty brackets and missing brackets are separate faults with separate messages. NOW is
  // accepted as a word of its own, so in the last row only the closing bracket is at fault.
  expect_errors({
      {"DATETIME$()", "DATETIME$ needs a value or NOW"},
      {"EPOCH()", "EPOCH needs a value or NOW"},
      {"DAY$", "Expected ("},
      {"DATETIME$(NOW", "Expected )"},
  });
}

TEST_F(EvaluatorTest, NamesNotCarriedOutYetAreRefusedWithTheOneText) {
  // A board's function that Tarvelo has no row for is refused before its
  // own reading of brackets and arguments, so never with a wrong message.
  board_lists_loaded = 1;
  // Board state is filled in by hand. "1 + PEEK" has no brackets at all and must still give the
  // board message.
  board_name = "PicoMite";
  board_functions.insert("PEEK", 1);
  expect_errors({
      {"PEEK(BYTE 1)", "PEEK is a PicoMite function that Tarvelo does not simulate yet"},
      {"1 + PEEK", "PEEK is a PicoMite function that Tarvelo does not simulate yet"},
  });
  // An MM. name no row knows is still an ordinary name.
  board_lists_loaded = 0;
  EXPECT_EQ(error_of("MM.NOTHING"), std::string());
}

TEST_F(EvaluatorTest, BoardCheckRefusesMissingAndUnsimulatedFunctions) {
  board_lists_loaded = 1;
  board_name = "PicoMite";
  board_functions.insert("FANCY", 1);
  expect_errors({{"FANCY(1)", "FANCY is a PicoMite function that Tarvelo does not simulate yet"}});
  // A program's own variable, array or FUNCTION of that name wins.
  declare("FANCY", 0)->number = 4;
  EXPECT_EQ(number("FANCY"), 4);
  // Removes the scalar, so that in the next check only the array can be what gets FANCY past the
  // board lists.
  reset_variables();
  declare_array("FANCY", 0, 3);
  EXPECT_EQ(number("FANCY(1)"), 0);
}

TEST_F(EvaluatorTest, NumberAndStringEntriesCheckTheKind) {
  // On a wrong kind the number entry returns 0 and the string entry an empty string. Both are also
  // ordinary results, so callers have to test error_flag.
  set_scan_text("\"a\"");
  EXPECT_EQ(evaluate_number(), 0);
  EXPECT_EQ(error_message, QStringLiteral("Expected a number"));
  clear_error();
  set_scan_text("1");
  EXPECT_TRUE(evaluate_string_expression().isEmpty());
  EXPECT_EQ(error_message, QStringLiteral("Expected a string"));
  clear_error();
  EXPECT_EQ(evaluate_number_text(" 2 * 4 "), 8);
  EXPECT_EQ(error_flag, 0);
  evaluate_number_text("2 4");
  EXPECT_EQ(error_message, QStringLiteral("Syntax error near '4'"));
}

TEST_F(EvaluatorTest, EachComparisonOperatorGivesOneOrZero) {
  declare("A", 0)->number = 2;
  declare("B", 0)->number = 3;
  // The last row adds two results: true is 1 and not -1, so the sum is 2.
  expect_numbers({
      {"A < B", 1}, {"A <= 2", 1}, {"A >= B", 0}, {"A <> B", 1}, {"A > B", 0}, {"A = 2", 1}, {"(A = 2) + (B = 3)", 2},
  });
}


// Statements read their arguments through the evaluator from the executor's
// scan text; a trailing unread operator is the statement's syntax error.
TEST_F(EvaluatorTest, StatementsEvaluateTheirArguments) {
  struct Row {
    const char* statement;
    const char* message;
  };
  declare("N", 0)->number = 6;
  // ERROR raises the string it evaluates, so a good result shows up as the message itself. The
  // kind is checked before leftovers: 1 = 1 = 1 yields a number first and so fails as "Expected a
  // string", while a good string followed by 1 fails on the leftover.
  const Row rows[] = {
      {"ERROR \"a\" + \"b\"", "ab"},
      // No escapes: "" is an empty literal, so the EVAL bracket is not closed.
      {"ERROR \"x\" + EVAL(\"\"\"y\"\"\")", "Expected )"},
      {"ERROR 1 = 1 = 1", "Expected a string"},
      // The kind fault is the join's, after EVAL has returned: no prefix.
      {"ERROR \"n\" + EVAL(\"N\")", "Expected a string"},
      {"ERROR \"n\" + \"=\" + \"6\" 1", "Syntax error near '1'"},
      {"ERROR 7 \\ 0", "Divide by zero"},
  };
  for (const Row& row : rows) {
    // Needed before each row, because execute_statement does nothing while an error is pending.
    reset_errors();
    execute_statement(row.statement);
    EXPECT_EQ(error_message.toStdString(), row.message) << row.statement;
  }
}

}  // namespace
