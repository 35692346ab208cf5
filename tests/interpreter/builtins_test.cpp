/*
 * Calls the built-in functions with ready-made argument values and compares the result or the
 * error text, then repeats a selection through the expression evaluator. Most tests are tables of
 * rows: a row goes through call(), which returns value and error together, and one of the expect_
 * helpers compares them and names the failing call. Errors, typed keys, the pending console line,
 * the timer base and the clock offset are global state, so the fixture resets it around each test.
 * Tests that depend on a key, a column, a seed or a time set that state first.
 */
#include <cmath>
#include <limits>
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include "interpreter/builtins.h"
#include "interpreter/console.h"
#include "interpreter/date_functions.h"
#include "interpreter/errors.h"
#include "interpreter/numeric.h"
#include "interpreter/run.h"
#include "interpreter/simulated_clock.h"
#include "platform/clock.h"

using namespace tarvelo;

namespace {

const double inf = std::numeric_limits<double>::infinity();
const double nan_value = std::numeric_limits<double>::quiet_NaN();

ValueRecord n(double value) {
  ValueRecord record;
  set_number_value(record, value);
  return record;
}

ValueRecord s(const QString& text) {
  ValueRecord record;
  set_string_value(record, text);
  return record;
}

// Either value or error is meaningful: an empty error means the call succeeded, and a refused call
// is expected to leave the value at number 0.
struct Outcome {
  ValueRecord value;
  std::string error;
};

// The arguments are taken by value, so the row still shows its original arguments when describe()
// prints them after the call. The message is copied before clear_error(), which keeps one refused
// call from failing the next row.
Outcome call(const char* name, ArgumentArray args) {
  Outcome outcome;
  call_builtin_function(QString::fromLatin1(name), args, static_cast<int64_t>(args.size()), outcome.value);
  if (error_flag) outcome.error = error_message.toStdString();
  clear_error();
  return outcome;
}

// Texts are quoted so that "1" and 1 can be told apart in a failure message. Numbers show six
// decimals, so very small differences between arguments are not visible.
std::string describe(const char* name, const ArgumentArray& args) {
  std::string text = std::string(name) + "(";
  for (size_t i = 0; i < args.size(); ++i) {
    if (i) text += ", ";
    text += args[i].kind ? "\"" + args[i].text.toStdString() + "\"" : std::to_string(args[i].number);
  }
  return text + ")";
}

struct NumberRow {
  const char* name;
  ArgumentArray args;
  double expected;
};

// The expected text is a QString rather than a C string because some results contain the character
// with code 0, where a C string would end.
struct TextRow {
  const char* name;
  ArgumentArray args;
  QString expected;
};

struct ErrorRow {
  const char* name;
  ArgumentArray args;
  const char* message;
};

// EXPECT_DOUBLE_EQ allows a few units in the last place, which rows such as LOG of exp(2) need.
// Infinity equals itself here, but NaN equals nothing and cannot be a row.
void expect_numbers(const std::vector<NumberRow>& rows) {
  for (const NumberRow& row : rows) {
    Outcome outcome = call(row.name, row.args);
    EXPECT_EQ(outcome.error, "") << describe(row.name, row.args);
    EXPECT_EQ(outcome.value.kind, 0) << describe(row.name, row.args);
    EXPECT_DOUBLE_EQ(outcome.value.number, row.expected) << describe(row.name, row.args);
  }
}

void expect_texts(const std::vector<TextRow>& rows) {
  for (const TextRow& row : rows) {
    Outcome outcome = call(row.name, row.args);
    EXPECT_EQ(outcome.error, "") << describe(row.name, row.args);
    EXPECT_EQ(outcome.value.kind, 1) << describe(row.name, row.args);
    EXPECT_EQ(outcome.value.text.toStdString(), row.expected.toStdString()) << describe(row.name, row.args);
  }
}

void expect_errors(const std::vector<ErrorRow>& rows) {
  for (const ErrorRow& row : rows) {
    Outcome outcome = call(row.name, row.args);
    EXPECT_EQ(outcome.error, row.message) << describe(row.name, row.args);
    // A refused call leaves the result as the evaluator set it.
    EXPECT_EQ(outcome.value.kind, 0) << describe(row.name, row.args);
    EXPECT_EQ(outcome.value.number, 0) << describe(row.name, row.args);
  }
}

// State is reset before a test so that it starts clean, and again afterwards so that nothing
// reaches tests without this fixture. The real clock is put back at the end alone, since a test
// may have switched to the virtual one.
struct BuiltinsTest : ::testing::Test {
  void SetUp() override {
    reset_errors();
    reset_builtins();
    reset_console();
    clock_offset = 0;
  }
  void TearDown() override {
    reset_errors();
    reset_builtins();
    reset_console();
    clock_offset = 0;
    use_real_clock();
  }
};

// The list begins and ends with a bar, so splitting it gives an empty first and last entry, which
// are removed before counting. A lookup must match a whole entry: LEFT and MM. are mere beginnings
// of listed names, and an empty name or a lone bar must not match the separators.
TEST_F(BuiltinsTest, ListHoldsTheHundredAndTwoNames) {
  QStringList names = builtin_function_list.split(u'|');
  ASSERT_GE(names.size(), 2);
  EXPECT_EQ(names.first(), QString());
  EXPECT_EQ(names.last(), QString());
  names.removeFirst();
  names.removeLast();
  EXPECT_EQ(names.size(), 102);
  EXPECT_EQ(names.first(), QStringLiteral("RGB"));
  EXPECT_EQ(names.last(), QStringLiteral("PIN"));
  for (const QString& name : names) EXPECT_TRUE(is_builtin_function(name)) << name.toStdString();
  for (const char* other : {"ABS%", "abs", "", "MM.", "FOO", "LEFT", "|"})
    EXPECT_FALSE(is_builtin_function(QString::fromLatin1(other))) << other;
}

TEST_F(BuiltinsTest, ArithmeticAndRounding) {
  expect_numbers({
      {"ABS", {n(-2.5)}, 2.5},
      {"INT", {n(-2.5)}, -3},
      {"INT", {n(-0.5)}, -1},
      {"INT", {n(2.9)}, 2},
      {"FIX", {n(-0.5)}, 0},
      {"FIX", {n(-2.7)}, -2},
      {"FIX", {n(2.7)}, 2},
      {"CINT", {n(-0.5)}, -1},
      {"CINT", {n(0.49)}, 0},
      {"CINT", {n(2.5)}, 3},
      {"CINT", {n(-2.5)}, -3},
      {"SGN", {n(-4)}, -1},
      {"SGN", {n(0)}, 0},
      {"SGN", {n(0.1)}, 1},
      {"SQR", {n(16)}, 4},
      {"SQR", {n(0)}, 0},
      {"EXP", {n(0)}, 1},
      {"LOG", {n(std::exp(2.0))}, 2},
      {"PI", {}, 3.141592653589793},
      {"RAD", {n(180)}, 3.141592653589793},
      {"DEG", {n(3.141592653589793)}, 180},
      {"SIN", {n(0)}, 0},
      {"COS", {n(0)}, 1},
      {"TAN", {n(0)}, 0},
      {"ATN", {n(1)}, 3.141592653589793 / 4},
      {"ACOS", {n(1)}, 0},
      {"ASIN", {n(1)}, 3.141592653589793 / 2},
      {"ATAN2", {n(1), n(0)}, 3.141592653589793 / 2},
      {"ATAN2", {n(0), n(-1)}, 3.141592653589793},
      {"MAX", {n(3), n(7), n(-1)}, 7},
      {"MIN", {n(3), n(7), n(-1)}, -1},
      {"MAX", {n(5)}, 5},
  });
}

// Count and type of the arguments are checked before any computing. TAB is a known name, yet
// calling it as a function is refused, so it gets its own message instead of a result.
TEST_F(BuiltinsTest, NumberArgumentErrors) {
  expect_errors({
      {"SQR", {n(-1)}, "Number out of bounds"},
      {"LOG", {n(0)}, "Number out of bounds"},
      {"LOG", {n(-1)}, "Number out of bounds"},
      {"ACOS", {n(1.0001)}, "Number out of bounds"},
      {"ASIN", {n(-1.5)}, "Number out of bounds"},
      {"ABS", {}, "ABS needs one argument"},
      {"SIN", {n(1), n(2)}, "SIN needs one argument"},
      {"ABS", {s("x")}, "Expected a number"},
      {"PI", {n(1)}, "PI takes no arguments"},
      {"TIMER", {n(1)}, "TIMER takes no arguments"},
      {"RND", {n(1), n(2)}, "RND takes at most one argument"},
      {"MAX", {}, "MAX needs arguments"},
      {"MIN", {n(1), s("a")}, "Expected a number"},
      {"ATAN2", {n(1)}, "ATAN2 needs two arguments"},
      {"BIT", {n(1), s("1")}, "Expected a number"},
      {"MM.VER", {}, "MM.VER needs one argument"},
      {"TAB", {n(5)}, "TAB() can only be used in PRINT"},
  });
}

// Converting an infinity, a NaN or a value beyond the integer's range to an integer is undefined
// in C++, so these functions must refuse such values first. INT, CINT and FIX stay in floating
// point and pass infinities through.
TEST_F(BuiltinsTest, SpecialValuesNeverReachAnIntegerConversion) {
  expect_errors({
      {"HEX$", {n(inf)}, "Number out of bounds"},
      {"BIN$", {n(nan_value)}, "Number out of bounds"},
      {"OCT$", {n(1e30)}, "Number out of bounds"},
      {"BIT", {n(inf), n(0)}, "Number out of bounds"},
      {"BIT", {n(1), n(nan_value)}, "Number out of bounds"},
      {"CHR$", {n(nan_value)}, "Number out of bounds"},
      {"LEFT$", {s("abc"), n(nan_value)}, "Number out of bounds"},
      {"STRING$", {n(2), n(inf)}, "Number out of bounds"},
      {"SPACE$", {n(nan_value)}, "Number out of bounds"},
      {"DATETIME$", {n(inf)}, "Number out of bounds"},
  });
  expect_numbers({{"INT", {n(-inf)}, -inf}, {"CINT", {n(inf)}, inf}, {"FIX", {n(-inf)}, -inf}});
  // -Infinity has nine characters, so width 12 puts three spaces in front and the decimals have no
  // effect. FORMAT$ likewise ignores the sign and exponent asked for by %+e.
  expect_texts({{"STR$", {n(-inf), n(12), n(2)}, "   -Infinity"}, {"FORMAT$", {n(-inf), s("%+e")}, "-Infinity"}});
}

TEST_F(BuiltinsTest, RndStaysInRangeAndRepeatsAfterTheSameSeed) {
  std::vector<double> first;
  seed_random(42);
  for (int i = 0; i < 200; ++i) {
    // Calls with and without an argument alternate, and both forms draw from the same sequence.
    Outcome outcome = call("RND", i % 2 ? ArgumentArray{n(1)} : ArgumentArray{});
    ASSERT_EQ(outcome.error, "");
    EXPECT_GE(outcome.value.number, 0);
    EXPECT_LT(outcome.value.number, 1);
    first.push_back(outcome.value.number);
  }
  seed_random(42);
  // The replay passes a string where the first run passed a number or nothing, and still expects
  // the same values: neither the type nor the value of the argument matters.
  for (double expected : first) EXPECT_EQ(call("RND", {s("ignored")}).value.number, expected);
  seed_random(43);
  int same = 0;
  for (double expected : first) same += call("RND", {}).value.number == expected;
  // Single values of two different sequences may coincide, so a few matches are tolerated instead
  // of none.
  EXPECT_LT(same, 5);
}

TEST_F(BuiltinsTest, TextFunctions) {
  // An INSTR start below 1 counts as 1, and one beyond the text finds nothing, even 1e300.
  // Positions are counted from the start of the whole text, so a search from 4 in abcabc reports
  // 6. An empty search text gives 0, not a match at the start.
  expect_numbers({
      {"LEN", {s("")}, 0},
      {"LEN", {s("abc")}, 3},
      {"LEN", {s(QString::fromUtf8("\xF0\x9F\x98\x80"))}, 2},  // two UTF-16 units
      {"ASC", {s("")}, 0},
      {"ASC", {s("A")}, 65},
      {"INSTR", {s("abcabc"), s("c")}, 3},
      {"INSTR", {n(4), s("abcabc"), s("c")}, 6},
      {"INSTR", {n(-3), s("abcabc"), s("c")}, 3},
      {"INSTR", {n(99), s("abcabc"), s("c")}, 0},
      {"INSTR", {n(1e300), s("abcabc"), s("c")}, 0},
      {"INSTR", {s("abc"), s("")}, 0},
      {"INSTR", {s("abc"), s("x")}, 0},
      {"INSTR", {s("abc"), s("C")}, 0},
      {"INSTR", {n(3.5), s("abcabc"), s("c")}, 6},  // 3.5 rounds to 4
      {"BYTE", {s("AB"), n(2)}, 66},
  });
  // Counts and positions round halves to even, unlike CINT: LEFT$ with 2.5 takes 2 characters,
  // RIGHT$ with 0.5 takes none, and MID$ with 1.5 and 2.5 starts at 2 and takes 2. Counts past the
  // end are cut to the text and negative ones give an empty string. STRING$ keeps the low 16 bits
  // of a code, so 65602 becomes 66 and -1 becomes 0xFFFF.
  expect_texts({
      {"UCASE$", {s("abC1")}, "ABC1"},
      {"LCASE$", {s("AbC1")}, "abc1"},
      {"LEFT$", {s("abc"), n(2)}, "ab"},
      {"LEFT$", {s("abc"), n(2.5)}, "ab"},
      {"LEFT$", {s("abc"), n(3.5)}, "abc"},
      {"LEFT$", {s("abc"), n(-1)}, ""},
      {"LEFT$", {s("abc"), n(1e300)}, "abc"},
      {"RIGHT$", {s("abc"), n(2)}, "bc"},
      {"RIGHT$", {s("abc"), n(0.5)}, ""},
      {"RIGHT$", {s("abc"), n(9)}, "abc"},
      {"MID$", {s("abc"), n(2)}, "bc"},
      {"MID$", {s("abc"), n(2), n(1)}, "b"},
      {"MID$", {s("abc"), n(4)}, ""},
      {"MID$", {s("abc"), n(1e300)}, ""},
      {"MID$", {s("abc"), n(1), n(-1)}, ""},
      {"MID$", {s("abc"), n(1), n(1e300)}, "abc"},
      {"MID$", {s("abc"), n(1.5), n(2.5)}, "bc"},
      {"CHR$", {n(65)}, "A"},
      {"CHR$", {n(254.6)}, QString(QChar(255))},
      {"CHR$", {n(64.5)}, "@"},
      {"CHR$", {n(0)}, QString(QChar(0))},
      {"SPACE$", {n(3)}, "   "},
      {"SPACE$", {n(-2)}, ""},
      {"STRING$", {n(3), n(65)}, "AAA"},
      {"STRING$", {n(0), n(65)}, ""},
      {"STRING$", {n(2), s("xyz")}, "xx"},
      {"STRING$", {n(2), s("")}, ""},
      {"STRING$", {n(2), n(65536 + 66)}, "BB"},  // the low 16 bits
      {"STRING$", {n(1), n(-1)}, QString(QChar(0xFFFF))},
      {"STRING$", {n(2.5), n(65)}, "AA"},
  });
}

TEST_F(BuiltinsTest, TextFunctionErrors) {
  // CHR$ tests the range before rounding: 255.4 and -0.1 are refused although they would round to
  // 255 and 0. MID$ and BYTE round first, so a start of 0.5 becomes the refused 0, and BYTE names
  // position 4 for 3.5. With three arguments INSTR expects the first to be the start, hence the
  // message about a number.
  expect_errors({
      {"LEN", {}, "LEN needs one argument"},
      {"LEN", {n(1)}, "Expected a string"},
      {"UCASE$", {s("a"), s("b")}, "UCASE$ needs one argument"},
      {"LEFT$", {s("abc")}, "LEFT$ needs two arguments"},
      {"LEFT$", {n(1), s("abc")}, "Expected a string"},
      {"RIGHT$", {s("abc"), s("1")}, "Expected a number"},
      {"MID$", {s("abc")}, "MID$ needs two or three arguments"},
      {"MID$", {s("abc"), n(0)}, "Number out of bounds"},
      {"MID$", {s("abc"), n(0.5)}, "Number out of bounds"},
      {"MID$", {s("abc"), n(-1e300)}, "Number out of bounds"},
      {"INSTR", {s("a")}, "INSTR needs two or three arguments"},
      {"INSTR", {s("a"), n(1)}, "Expected a string"},
      {"INSTR", {s("a"), s("b"), s("c")}, "Expected a number"},
      {"STRING$", {n(1)}, "STRING$ needs two arguments"},
      {"STRING$", {s("a"), n(1)}, "Expected a number"},
      {"BYTE", {s("abc"), n(0)}, "BYTE: byte 0 is outside the string"},
      {"BYTE", {s("abc"), n(4)}, "BYTE: byte 4 is outside the string"},
      {"BYTE", {s("abc"), n(3.5)}, "BYTE: byte 4 is outside the string"},
      {"BYTE", {s("abc")}, "BYTE needs two arguments"},
      {"CHR$", {n(256)}, "Number out of bounds"},
      {"CHR$", {n(255.4)}, "Number out of bounds"},
      {"CHR$", {n(-0.1)}, "Number out of bounds"},
      {"CHR$", {s("A")}, "Expected a number"},
  });
}

TEST_F(BuiltinsTest, BuildersRespectTheStringLimit) {
  // The longest text allowed has 65535 characters. A huge count must be refused before any memory
  // is requested for it, and a width given to HEX$, BASE$, STR$ or a format is held to the same
  // limit.
  expect_errors({
      {"SPACE$", {n(65536)}, "String too long"},
      {"SPACE$", {n(1e300)}, "String too long"},
      {"STRING$", {n(70000), n(65)}, "String too long"},
      {"HEX$", {n(1), n(65536)}, "String too long"},
      {"BASE$", {n(3), n(1), n(1e12)}, "String too long"},
      {"STR$", {n(1), n(1e9)}, "String too long"},
      {"FORMAT$", {n(1), s("%70000d")}, "String too long"},
  });
  EXPECT_EQ(call("SPACE$", {n(65535)}).value.text.size(), 65535);
  EXPECT_EQ(call("STRING$", {n(65535), s("x")}).value.text.size(), 65535);
  // Upper-casing can grow a text: a German sharp s becomes two letters.
  QString sharp(65535, QChar(0xDF));
  // The argument is exactly at the limit and is accepted; it is the result of 131070 letters that
  // is refused. The length must therefore be checked after the conversion.
  EXPECT_EQ(call("UCASE$", {s(sharp)}).error, "String too long");
}

TEST_F(BuiltinsTest, ValReadsTheLongestNumberPrefix) {
  // Blanks around the number are skipped and the text after it is ignored, so 1.5E3xyz gives 1500.
  // A text without a number gives 0, not an error. A &H prefix is not understood here, whereas
  // READ turns the item &HFF into 255.
  expect_numbers({
      {"VAL", {s("  12.5  ")}, 12.5},
      {"VAL", {s("1.5E3xyz")}, 1500},
      {"VAL", {s("-7")}, -7},
      {"VAL", {s("abc")}, 0},
      {"VAL", {s("")}, 0},
      {"VAL", {s("&HFF")}, 0},
      {"VAL", {s("+Infinity")}, inf},
      {"VAL", {s("-Infinity")}, -inf},
      // The same conversion as INPUT's and READ's: the words as written only.
      {"VAL", {s("nan")}, 0},
      {"VAL", {s("-NaN")}, 0},
      {"VAL", {s("infinity")}, 0},
  });
  // NaN differs from every value including itself, so it needs isnan() instead of a table row.
  EXPECT_TRUE(std::isnan(call("VAL", {s("NaN")}).value.number));
}

TEST_F(BuiltinsTest, BitsAndBases) {
  // Bits are those of the 64-bit two's complement form, so -1 has bit 63 set. Both the value and
  // the bit number round halves to even.
  expect_numbers({
      {"BIT", {n(5), n(0)}, 1},
      {"BIT", {n(5), n(1)}, 0},
      {"BIT", {n(-1), n(63)}, 1},
      {"BIT", {n(4), n(2.5)}, 1},  // 2.5 rounds to 2
      {"BIT", {n(2.5), n(0)}, 0},  // 2.5 rounds to 2
      {"BIT", {n(3.5), n(2)}, 1},  // 3.5 rounds to 4
  });
  // The width is a minimum: 4096 in width 2 stays 1000, and a negative width adds nothing. HEX$,
  // BIN$ and OCT$ show negatives as 64 bits, so -8 in octal has 22 digits: a 1 for the top bit,
  // twenty sevens and a 0. BASE$ takes the base first and writes a minus sign instead: -5 in base
  // 3 is -12, as 3 + 2 is 5.
  expect_texts({
      {"HEX$", {n(255)}, "FF"},
      {"HEX$", {n(255), n(4)}, "00FF"},
      {"HEX$", {n(-1)}, "FFFFFFFFFFFFFFFF"},
      {"HEX$", {n(4096), n(2)}, "1000"},
      {"HEX$", {n(0)}, "0"},
      {"HEX$", {n(255), n(-4)}, "FF"},
      {"HEX$", {n(2.5)}, "2"},
      {"BIN$", {n(5), n(8)}, "00000101"},
      {"BIN$", {n(-1)}, QString(64, u'1')},
      {"OCT$", {n(8)}, "10"},
      {"OCT$", {n(-8)}, "1" + QString(20, u'7') + "0"},
      {"OCT$", {n(8), n(4)}, "0010"},
      {"BASE$", {n(2), n(10)}, "1010"},
      {"BASE$", {n(36), n(35)}, "Z"},
      {"BASE$", {n(16), n(255), n(4)}, "00FF"},
      {"BASE$", {n(10), n(-12)}, "-12"},
      {"BASE$", {n(3), n(-5)}, "-12"},
      {"BASE$", {n(36.5), n(35)}, "Z"},
      {"BASE$", {n(1.5), n(5)}, "101"},
  });
  // The base is rounded before its range is checked. 1.5 and 36.5 pass as 2 and 36 above, while
  // 0.5 and 37.5 become 0 and 38 and are refused.
  expect_errors({
      {"BIT", {n(1), n(64)}, "Number out of bounds"},
      {"BIT", {n(1), n(-1)}, "Number out of bounds"},
      {"BASE$", {n(1), n(5)}, "BASE$: the base must be 2 to 36"},
      {"BASE$", {n(37), n(5)}, "BASE$: the base must be 2 to 36"},
      {"BASE$", {n(0.5), n(5)}, "BASE$: the base must be 2 to 36"},
      {"BASE$", {n(37.5), n(5)}, "BASE$: the base must be 2 to 36"},
      {"BASE$", {n(nan_value), n(5)}, "BASE$: the base must be 2 to 36"},
      {"BASE$", {n(2)}, "BASE$ needs two or three arguments"},
      {"BASE$", {n(2), s("5")}, "Expected a number"},
      {"HEX$", {}, "HEX$ needs one or two arguments"},
      {"OCT$", {n(1), n(2), n(3)}, "OCT$ needs one or two arguments"},
      {"BIN$", {s("1")}, "Expected a number"},
  });
}

TEST_F(BuiltinsTest, StrAndFormat) {
  // STR$ takes number, width, decimals and fill character. The width covers the sign and the whole
  // part but not the decimals: 7 in width 4 with 2 decimals is 0007.00. The minus sign goes before
  // the fill, as in -**7. Negative decimals ask for exponent form, so 9.999 with -2 becomes
  // 1.00e+01. FORMAT$ without a format keeps six significant digits.
  expect_texts({
      {"STR$", {n(10)}, "10"},
      {"STR$", {n(1.0 / 3)}, "0.3333333333"},
      {"STR$", {n(7), n(4)}, "   7"},
      {"STR$", {n(7), n(4), n(2), s("0")}, "0007.00"},
      {"STR$", {n(-7), n(4), n(0), s("*")}, "-**7"},
      {"STR$", {n(9.999), n(1), n(-2)}, "1.00e+01"},
      {"STR$", {n(3.14159), n(1), n(2.5)}, "3.14"},  // 2.5 decimals round to 2
      {"FORMAT$", {n(1234.5)}, "1234.5"},
      {"FORMAT$", {n(1234567)}, "1.23457e+06"},
      {"FORMAT$", {n(42), s("%05d")}, "00042"},
      {"FORMAT$", {n(5), s("100%%")}, "100%"},
  });
  expect_errors({
      {"STR$", {}, "STR$ needs one to four arguments"},
      {"STR$", {n(1), n(2), n(3), s("x"), n(5)}, "STR$ needs one to four arguments"},
      {"STR$", {s("1")}, "Expected a number"},
      {"STR$", {n(1), n(2), n(3), n(4)}, "Expected a string"},
      {"FORMAT$", {n(1), n(2)}, "Expected a string"},
      {"FORMAT$", {}, "FORMAT$ needs one or two arguments"},
  });
}

TEST_F(BuiltinsTest, ChoiceCopiesTheChosenValue) {
  // A non-zero condition picks the second argument and zero the third. The result takes the kind
  // of the chosen value, so one call can yield a text and the next a number.
  Outcome picked = call("CHOICE", {n(1), s("yes"), n(2)});
  EXPECT_EQ(picked.value.kind, 1);
  EXPECT_EQ(picked.value.text.toStdString(), "yes");
  picked = call("CHOICE", {n(0), s("yes"), n(2)});
  EXPECT_EQ(picked.value.kind, 0);
  EXPECT_EQ(picked.value.number, 2);
  expect_errors({
      {"CHOICE", {n(1), n(2)}, "CHOICE needs three arguments"},
      {"CHOICE", {s("1"), n(2), n(3)}, "Expected a number"},
  });
}

// The second argument is a set of characters, not a prefix: with xy, the yx at the end of xyabyx
// goes as well. By default, spaces are removed on the left alone. The side is read without regard
// to case or surrounding blanks, and the word left works like L, but a blank side is refused. An
// empty set removes nothing.
TEST_F(BuiltinsTest, TrimRemovesCharactersOfTheSet) {
  expect_texts({
      {"TRIM$", {s("  ab  ")}, "ab  "},
      {"TRIM$", {s("xxabxx"), s("x"), s("R")}, "xxab"},
      {"TRIM$", {s("xyabyx"), s("xy"), s("B")}, "ab"},
      {"TRIM$", {s("xyabyx"), s("xy"), s(" b ")}, "ab"},
      {"TRIM$", {s("  ab"), s("")}, "  ab"},
      {"TRIM$", {s("xxx"), s("x"), s("b")}, ""},
      {"TRIM$", {s("  ab  "), s(" "), s("left")}, "ab  "},
  });
  expect_errors({
      {"TRIM$", {}, "TRIM$ needs one to three arguments"},
      {"TRIM$", {s("a"), n(1)}, "Expected a string"},
      {"TRIM$", {s("a"), s(" "), n(1)}, "TRIM$: where must be \"L\", \"R\" or \"B\""},
      {"TRIM$", {s("a"), s(" "), s("X")}, "TRIM$: where must be L, R or B"},
      {"TRIM$", {s("a"), s(" "), s("  ")}, "TRIM$: where must be L, R or B"},
  });
}

// Any character of the delimiter text splits, so with a semicolon and a space, a;b c has three
// fields. Blanks around a field are dropped. A field number below 1 or past the last gives an
// empty string, not an error. Quotes protect delimiters only when passed as the fourth argument:
// otherwise "1,2" is cut in two and the third field is 2 followed by a quote.
TEST_F(BuiltinsTest, FieldSplitsAtDelimitersOutsideQuotes) {
  expect_texts({
      {"FIELD$", {s("a, b,,c"), n(2), s(",")}, "b"},
      {"FIELD$", {s("a, b,,c"), n(3), s(",")}, ""},
      {"FIELD$", {s("a, b,,c"), n(4), s(",")}, "c"},
      {"FIELD$", {s("a, b,,c"), n(5), s(",")}, ""},
      {"FIELD$", {s("a, b,,c"), n(0), s(",")}, ""},
      {"FIELD$", {s("a, b,,c"), n(-1e300), s(",")}, ""},
      {"FIELD$", {s("a;b c"), n(3), s("; ")}, "c"},
      {"FIELD$", {s("x,\"1,2\",y"), n(2), s(","), s("\"")}, "1,2"},
      {"FIELD$", {s("x,\"1,2\",y"), n(3), s(","), s("\"")}, "y"},
      {"FIELD$", {s("x,\"1,2\",y"), n(3), s(",")}, "2\""},
      {"FIELD$", {s("a,b"), n(2.5), s(",")}, "b"},
  });
  expect_errors({
      {"FIELD$", {s("a"), n(1)}, "FIELD$ needs three or four arguments"},
      {"FIELD$", {s("a"), s("1"), s(",")}, "Expected a number"},
      {"FIELD$", {s("a"), n(1), s(","), n(1)}, "Expected a string"},
  });
}

TEST_F(BuiltinsTest, InkeyTakesKeysInTypingOrder) {
  key_buffer = QStringLiteral("ab");
  // Each call removes the key it returns, so the order of the rows matters. An empty buffer gives
  // an empty string instead of waiting.
  expect_texts({{"INKEY$", {}, "a"}, {"INKEY$", {}, "b"}, {"INKEY$", {}, ""}});
  expect_errors({{"INKEY$", {s("x")}, "INKEY$ takes no arguments"}});
}

// Columns count from 1: three characters already pending put the next one in column 4, and an
// empty line gives 1.
TEST_F(BuiltinsTest, PosIsTheColumnOfThePendingLine) {
  pending_console_line = QStringLiteral("abc");
  expect_numbers({{"POS", {}, 4}});
  pending_console_line.clear();
  expect_numbers({{"POS", {}, 1}});
}

TEST_F(BuiltinsTest, TimerCountsFromItsBase) {
  // With the virtual clock the elapsed time is exact, so the checks need no tolerance. The base
  // lies 1500 milliseconds in the past, and advancing the clock by 250 adds just that.
  use_virtual_clock(100000);
  timer_base = 100000 - 1500;
  expect_numbers({{"TIMER", {}, 1500}});
  advance_virtual_clock(250);
  expect_numbers({{"TIMER", {}, 1750}});
}

TEST_F(BuiltinsTest, DateTextsOfSeconds) {
  // Texts are written day first. Seconds before 1970 count backwards, so -1 is the last second of
  // 1969. Fractions round halves to even: 0.5 stays at second 0 while 1.5 becomes 2. DAY$ accepts
  // the day or the year in front.
  expect_texts({
      {"DATETIME$", {n(0)}, "01-01-1970 00:00:00"},
      {"DATETIME$", {n(86399)}, "01-01-1970 23:59:59"},
      {"DATETIME$", {n(1709631630)}, "05-03-2024 09:40:30"},
      {"DATETIME$", {n(-1)}, "31-12-1969 23:59:59"},
      {"DATETIME$", {n(951782400)}, "29-02-2000 00:00:00"},
      {"DATETIME$", {n(0.5)}, "01-01-1970 00:00:00"},
      {"DATETIME$", {n(1.5)}, "01-01-1970 00:00:02"},
      {"DAY$", {s("01-01-1970")}, "Thursday"},
      {"DAY$", {s("05-03-2024")}, "Tuesday"},
      {"DAY$", {s("2024-03-10")}, "Sunday"},
  });
  expect_errors({
      {"DATETIME$", {n(1), n(2)}, "DATETIME$ needs one argument (a number or NOW)"},
      {"DATETIME$", {s("x")}, "Expected a number"},
      {"DATETIME$", {n(1e12)}, "Number out of bounds"},
      {"EPOCH", {n(1)}, "Expected a string"},
      {"EPOCH", {s("a"), s("b")}, "EPOCH needs one argument (a date string or NOW)"},
      {"DAY$", {s("a"), s("b")}, "DAY$ needs one argument (a date string or NOW)"},
      {"EPOCH", {s("32-01-2024")}, "Invalid date"},
      {"DAY$", {s("29-02-2023")}, "Invalid date"},
      {"DATE$", {n(1)}, "DATE$ takes no arguments"},
  });
}

// Dash, slash and dot separate alike, a four-digit first part means year first, and the year 24
// means 2024. The time may stop after the hour: 7 adds 25200 seconds, and 10:20:30 adds 36000 +
// 1200 + 30 = 37230.
TEST_F(BuiltinsTest, EpochParsesDateTexts) {
  const double day = 1709596800;  // 05-03-2024 00:00:00
  expect_numbers({
      {"EPOCH", {s("05-03-2024")}, day},
      {"EPOCH", {s("05/03/2024")}, day},
      {"EPOCH", {s("05.03.2024")}, day},
      {"EPOCH", {s("5-3-24")}, day},
      {"EPOCH", {s("2024-03-05")}, day},
      {"EPOCH", {s("  2024-3-5 10:20:30  ")}, day + 37230},
      {"EPOCH", {s("05-03-2024 7")}, day + 7 * 3600},
      {"EPOCH", {s("01-01-1970")}, 0},
      {"EPOCH", {s("31-12-2099 23:59:59")}, 4102444799},
      {"EPOCH", {s("29-02-2024")}, 1709164800},
  });
  // The value -1 marks a refused text and cannot be mistaken for a date, because years before 1970
  // are refused and the earliest accepted second is 0. The first day of 2100 lies just past the
  // other end of the range.
  for (const char* bad : {"01-01-2100", "01-01-1969", "29-02-2023", "31-04-2024", "05-03-2024 24:00",
                          "05-03-2024 10:60", "05-03", "05-03-2024-1", "", "0-03-2024", "05-13-2024"})
    EXPECT_EQ(parse_date_text(QString::fromLatin1(bad)), -1) << bad;
}

TEST_F(BuiltinsTest, ClockFunctionsReadTheSimulatedClock) {
  // The clock may tick during the test, so the result is bracketed by readings taken before and
  // after the call. An empty argument list stands for NOW here.
  int64_t before = simulated_now();
  Outcome epoch = call("EPOCH", {});
  int64_t after = simulated_now();
  EXPECT_GE(epoch.value.number, static_cast<double>(before));
  EXPECT_LE(epoch.value.number, static_cast<double>(after));
  clock_offset = 3600;
  Outcome ahead = call("EPOCH", {});
  // The offset is in seconds and is added to the clock, so an hour's offset must show up in full.
  // No upper bound is checked, as later readings may be larger.
  EXPECT_GE(ahead.value.number, static_cast<double>(before + 3600));
  // DATE$ and TIME$ agree with DATETIME$(NOW) unless the second changed between them.
  for (int attempt = 0; attempt < 3; ++attempt) {
    QString date = call("DATE$", {}).value.text;
    QString time = call("TIME$", {}).value.text;
    QString both = call("DATETIME$", {}).value.text;
    // A second that changed between the three calls makes the texts differ, so the attempt is
    // repeated. Reaching the end of the loop means that three attempts disagreed, which points to
    // a real mismatch.
    if (both != date + " " + time) continue;
    EXPECT_EQ(date.size(), 10);
    EXPECT_EQ(time.size(), 8);
    EXPECT_EQ(call("DAY$", {}).value.text, day_name_of(simulated_now()));
    return;
  }
  ADD_FAILURE() << "DATE$ and TIME$ never matched DATETIME$(NOW)";
}

}  // namespace

#include "interpreter/evaluator_fixture.h"

namespace {

// One column serves for values and errors, because both are turned into text before they are
// compared.
struct EvaluatedRow {
  const char* text;
  const char* expected;  // the value as text, or the error message
};

using BuiltinsThroughEvaluatorTest = tarvelo_test::EvaluatorFixture;

// The whole road: the evaluator reads the name and the arguments, and the
// call reaches the built-in with them.
TEST_F(BuiltinsThroughEvaluatorTest, CallsFromExpressions) {
  // Arguments that are calls themselves must be evaluated first: SPACE$(3) + "x" has four
  // characters. PI works with and without empty parentheses, but DATETIME$() is refused, unlike a
  // direct call with no arguments, so NOW has to be written out.
  const std::vector<EvaluatedRow> rows = {
      {"LEFT$(\"abc\", 2)", "ab"},
      {"LEFT$(\"abc\", 2.5) + MID$(\"xyz\", 2)", "abyz"},
      {"STR$(9.999, 1, -2)", "1.00e+01"},
      {"HEX$(255, 4)", "00FF"},
      {"LEN(SPACE$(3) + \"x\")", "4"},
      {"PI", "3.14159265358979"},
      {"PI()", "3.14159265358979"},
      {"INSTR(4, \"abcabc\", \"c\")", "6"},
      {"FORMAT$(1234567)", "1.23457e+06"},
      {"FIELD$(\"a,b\", 2, \",\")", "b"},
      {"EPOCH(\"01-01-1970 00:00:10\")", "10"},
      {"DATETIME$(86400)", "02-01-1970 00:00:00"},
      {"PI(1)", "PI takes no arguments"},
      {"RND(1, 2)", "RND takes at most one argument"},
      {"MID$(\"abc\", 0)", "Number out of bounds"},
      {"TAB(5)", "TAB() can only be used in PRINT"},
      {"LEN(5)", "Expected a string"},
      {"DATETIME$()", "DATETIME$ needs a value or NOW"},
  };
  for (const EvaluatedRow& row : rows) {
    ValueRecord value = evaluate(QString::fromLatin1(row.text));
    // The error is looked at first, since a failed expression has no useful value. Numbers are
    // written with 15 significant digits, which is why PI is expected to end in 8979.
    std::string got = error_flag ? error_message.toStdString()
                      : value.kind ? value.text.toStdString()
                                   : QString::number(value.number, 'g', 15).toStdString();
    EXPECT_EQ(got, row.expected) << row.text;
    clear_error();
    // Clears what the row left behind, so that a failed expression cannot disturb the one after
    // it.
    reset_evaluator();
  }
}

TEST_F(BuiltinsThroughEvaluatorTest, NowArgumentsReadTheSimulatedClock) {
  // A date without a time means midnight, so the difference is the number of seconds since the day
  // began, from 0 up to 86399.
  ValueRecord value = evaluate(QStringLiteral("EPOCH(NOW) - EPOCH(DATE$)"));
  ASSERT_EQ(error_flag, 0) << error_message.toStdString();
  EXPECT_GE(value.number, 0);
  EXPECT_LT(value.number, 86400);
  value = evaluate(QStringLiteral("LEN(DATETIME$(NOW))"));
  // Ten characters of date, one space and eight of time make 19.
  EXPECT_EQ(value.number, 19);
}

}  // namespace
