/*
 * Checks how numbers become text and how text becomes numbers, mostly by rows of an input with its
 * expected result. The expect_ helpers walk such rows through number_to_text, format_str_number
 * and format_printf_number, the last two also expecting that no error was raised. Refusals show in
 * the shared error_flag and error_message, so a test that provokes several calls reset_errors in
 * between. The way back goes through decimal_text_to_number, which can also report how much of the
 * text it took. One test repeats some conversions while the C library's locale writes a decimal
 * comma.
 */
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include "interpreter/errors.h"
#include "interpreter/number_format.h"
#include "interpreter/numeric.h"

using namespace tarvelo;

namespace {

const double inf = std::numeric_limits<double>::infinity();
// NaN compares unequal even to itself, so rows holding it compare texts, and results that are NaN
// are checked with std::isnan.
const double nan_value = std::numeric_limits<double>::quiet_NaN();

struct TextRow {
  double value;
  const char* expected;
};

// One STR$ call. A negative width asks for a plus sign on positive numbers, its size still being
// the width; negative decimals ask for the exponent form with that many mantissa decimals, so -2
// turns 1500 into 1.50e+03.
struct StrRow {
  double value;
  double width;
  double decimals;
  bool has_decimals;
  const char* padding;
  const char* expected;
};

struct FormatRow {
  double value;
  const char* format;
  const char* expected;
};

// The width is a minimum that counts the minus sign: -7 in base 10 at width 5 gives -0007, while
// 4096 in base 16 at width 2 still shows its four digits.
struct BaseRow {
  int64_t value;
  int64_t base;
  int64_t width;
  const char* expected;
};

// The error state is global, so it is reset on both sides of a test: a refusal expected in one
// must not fail the next.
struct NumberFormatTest : ::testing::Test {
  void SetUp() override { reset_errors(); }
  void TearDown() override { reset_errors(); }
};

void expect_plain_texts(const std::vector<TextRow>& rows) {
  for (const TextRow& row : rows)
    EXPECT_EQ(number_to_text(row.value).toStdString(), row.expected) << "value " << row.value;
}

// The error flag is not reset between rows, so a row that raises an error can make the rows after
// it fail as well; look at the first failure.
void expect_str_forms(const std::vector<StrRow>& rows) {
  for (const StrRow& row : rows) {
    QString text = format_str_number(row.value, row.width, row.decimals, row.has_decimals, row.padding);
    EXPECT_EQ(error_flag, 0) << error_message.toStdString();
    EXPECT_EQ(text.toStdString(), row.expected)
        << "STR$(" << row.value << ", " << row.width << ", " << row.decimals << ", \"" << row.padding << "\")";
  }
}

void expect_format_forms(const std::vector<FormatRow>& rows) {
  for (const FormatRow& row : rows) {
    QString text = format_printf_number(row.value, row.format);
    EXPECT_EQ(error_flag, 0) << error_message.toStdString();
    EXPECT_EQ(text.toStdString(), row.expected) << "FORMAT$(" << row.value << ", \"" << row.format << "\")";
  }
}

// Values are rounded to ten decimals and trailing zeros dropped. 12345678.9 shows the nearest
// double, 12345678.90000000037, which rounds to a final 4. A negative value that rounds to nothing
// keeps its sign, so -1e-11 gives -0, while negative zero itself gives 0.
TEST_F(NumberFormatTest, PlainTextShowsIntegersWholeAndOtherValuesToTenDecimals) {
  expect_plain_texts({
      {0, "0"},
      {-0.0, "0"},
      {10, "10"},
      {-3, "-3"},
      {1e14, "100000000000000"},
      {999999999999999, "999999999999999"},
      {-999999999999999, "-999999999999999"},
      {1e15, "1000000000000000"},
      {1e16, "10000000000000000"},
      {1e20, "100000000000000000000"},
      {1.5, "1.5"},
      {2.5, "2.5"},
      {1.0 / 3, "0.3333333333"},
      {-1.0 / 3, "-0.3333333333"},
      {0.1 + 0.2, "0.3"},
      {123.456, "123.456"},
      {12345678.9, "12345678.9000000004"},
      {1e-5, "0.00001"},
      {1e-10, "0.0000000001"},
      {1e-11, "0"},
      {-1e-11, "-0"},
      {-2.75, "-2.75"},
  });
}

// 1e300 has 301 digits, and the lowest double has 309 digits and a minus sign, hence 310. The
// smallest positive double vanishes within ten decimals.
TEST_F(NumberFormatTest, PlainTextOfHugeAndTinyValuesHasNoExponent) {
  std::string huge = number_to_text(1e300).toStdString();
  EXPECT_EQ(huge.size(), 301u);
  EXPECT_EQ(huge.substr(0, 2), "10");
  EXPECT_EQ(number_to_text(-1.7976931348623157e308).size(), 310);
  EXPECT_EQ(number_to_text(5e-324).toStdString(), "0");
}

TEST_F(NumberFormatTest, SpecialValuesKeepTheirTexts) {
  expect_plain_texts({{inf, "+Infinity"}, {-inf, "-Infinity"}, {nan_value, "NaN"}});
  EXPECT_EQ(fixed_number_text(-inf, 3).toStdString(), "-Infinity");
}

// The blank stands where a minus sign would be. Positive infinity gets it in front of its own plus
// sign; NaN is not from zero up and gets none.
TEST_F(NumberFormatTest, PrintTextPutsABlankBeforeNumbersFromZeroUp) {
  EXPECT_EQ(number_to_print_text(5).toStdString(), " 5");
  EXPECT_EQ(number_to_print_text(-5).toStdString(), "-5");
  EXPECT_EQ(number_to_print_text(0).toStdString(), " 0");
  EXPECT_EQ(number_to_print_text(0.5).toStdString(), " 0.5");
  EXPECT_EQ(number_to_print_text(inf).toStdString(), " +Infinity");
  EXPECT_EQ(number_to_print_text(nan_value).toStdString(), "NaN");
}

TEST_F(NumberFormatTest, FixedTextClampsItsDecimals) {
  EXPECT_EQ(fixed_number_text(2.5, -3).toStdString(), "2");  // ties to even, as printf
  EXPECT_EQ(fixed_number_text(3.5, 0).toStdString(), "4");
  EXPECT_EQ(fixed_number_text(-0.0, 2).toStdString(), "0.00");
  // One digit, the point and 512 decimals make 514 characters, so the request for 100000 decimals
  // is cut to 512.
  EXPECT_EQ(fixed_number_text(1, 100000).size(), 514);
}

// The width covers the sign and the digits before the point; decimals come on top, so 1.5 at width
// 6 with three decimals is ten characters long. Blanks go before the sign, other padding after it:
// -7 at width 4 is "  -7" or "-**7". Just the first padding character is used, and an empty
// padding means a blank.
TEST_F(NumberFormatTest, StrWidthCountsSignAndIntegerPart) {
  expect_str_forms({
      {7, 4, 0, false, " ", "   7"},
      {-7, 4, 0, false, " ", "  -7"},
      {7, -4, 0, false, " ", "  +7"},
      {7, 4, 2, true, "0", "0007.00"},
      {-7, 4, 0, true, "*", "-**7"},
      {3.14159, 1, 2, true, " ", "3.14"},
      {12345, 2, 0, false, " ", "12345"},
      {1.5, 6, 3, true, " ", "     1.500"},
      {1.5, 6, 3, true, "", "     1.500"},
      {-1.5, -6, 1, true, "xyz", "-xxxx1.5"},
      {7, 4.5, 0, false, " ", "   7"},  // 4.5 rounds to 4 (ties to even)
      {7, 5.5, 0, false, " ", "     7"},
      {2.5, 1, 0, true, " ", "2"},
  });
}

// As in the fixed form, the width covers just the sign and the digit before the point: -1500 at
// width 8 gets six blanks before -1, and .50e+03 follows. The exponent has a sign and at least two
// digits.
TEST_F(NumberFormatTest, StrExponentForm) {
  expect_str_forms({
      {0.000123, 1, -2, true, " ", "1.23e-04"},
      {1e100, 1, -1, true, " ", "1.0e+100"},
      {1500, 1, -2, true, " ", "1.50e+03"},
      {0, 1, -2, true, " ", "0.00e+00"},
      {-1500, 8, -2, true, " ", "      -1.50e+03"},
      {1500, 4, -1, true, "0", "0001.5e+03"},
      {5e-324, 1, -2, true, " ", "4.94e-324"},
      {1.7976931348623157e308, 1, -3, true, " ", "1.798e+308"},
      {1e-300, 1, -1, true, " ", "1.0e-300"},
  });
}

// 9.999 with two decimals would read 10.00e+00; the mantissa must have one digit before the point,
// so it becomes 1.00 and the exponent goes up by one.
TEST_F(NumberFormatTest, StrExponentMantissaRoundingUpToTenMovesTheExponent) {
  expect_str_forms({
      {9.999, 1, -2, true, " ", "1.00e+01"},
      {99.99, 1, -2, true, " ", "1.00e+02"},
      {0.9999, 1, -2, true, " ", "1.00e+00"},
  });
  // Every power of ten reads as 1 whatever log10 rounds to.
  for (int power = -300; power <= 300; power += 7) {
    QString text = format_str_number(std::pow(10.0, power), 1, -2, true, " ");
    EXPECT_TRUE(text.startsWith(QStringLiteral("1.00e"))) << text.toStdString();
  }
}

// Here the width covers the whole text, as there is no decimal part: -Infinity has nine characters
// and gets three blanks at width 12. Padding goes before the sign even when it is not a blank, and
// the requested decimals or exponent form have no effect.
TEST_F(NumberFormatTest, StrSpecialValuesNeverGetASecondSign) {
  expect_str_forms({
      {-inf, 1, 0, false, " ", "-Infinity"},
      {inf, -1, 0, false, " ", "+Infinity"},
      {-inf, 12, 2, true, " ", "   -Infinity"},
      {inf, 12, -2, true, " ", "   +Infinity"},
      {nan_value, -6, 2, true, " ", "   NaN"},
      {-inf, 10, 2, true, "*", "*-Infinity"},
  });
}

// 65535 characters is the longest text accepted. The width arrives as a double, so 1e300 has to be
// refused before it is converted to an integer type that cannot hold it.
TEST_F(NumberFormatTest, StrWidthBeyondTheStringLimitIsRefused) {
  EXPECT_EQ(format_str_number(1, 70000, 0, false, " "), QString());
  EXPECT_EQ(error_message.toStdString(), "String too long");
  reset_errors();
  EXPECT_EQ(format_str_number(1, 1e300, 0, false, " "), QString());
  EXPECT_EQ(error_message.toStdString(), "String too long");
  reset_errors();
  EXPECT_EQ(format_str_number(1, 65535, 0, false, " ").size(), 65535);
  EXPECT_EQ(error_flag, 0);
  // NaN is neither above nor below a limit, so a plain range comparison does not catch it; it has
  // an error of its own.
  format_str_number(1, nan_value, 0, false, " ");
  EXPECT_EQ(error_message.toStdString(), "Number out of bounds");
}

// One conversion takes the value, and later ones stay as written: "a%db%d" gives "a5b%d". A
// doubled percent sign becomes one on either side of it. %x shows a negative value as 64-bit two's
// complement, so -1 is sixteen f digits, while %d writes whole values beyond 64 bits in full. A
// percent sign without a conversion letter falls back to the general form and still obeys its
// width.
TEST_F(NumberFormatTest, FormatConversions) {
  expect_format_forms({
      {3.14159, "%.2f", "3.14"},
      {42, "%5d", "   42"},
      {42, "%-5d|", "42   |"},
      {42, "%05d", "00042"},
      {-42, "%05d", "-0042"},
      {255, "%x", "ff"},
      {255, "%X", "FF"},
      {-1, "%x", "ffffffffffffffff"},
      {2.5, "%x", "3"},  // half away from zero here
      {5, "%+.1f", "+5.0"},
      {5, "% d", " 5"},
      {5, "100%%", "100%"},
      {5, "a%db%d", "a5b%d"},
      {5, "%%%d%%", "%5%"},
      {2.5, "%d", "3"},
      {-2.5, "%i", "-3"},
      {1e20, "%d", "100000000000000000000"},
      {1500, "%e", "1.500000e+03"},
      {1500, "%.2E", "1.50E+03"},
      {9.9999999, "%.2e", "1.00e+01"},
      {0, "%e", "0.000000e+00"},
      {1, "%f", "1.000000"},
      {1.5, "Value: %8.3f V", "Value:    1.500 V"},
      {1.5, "%", "1.5"},
      {1.5, "%8", "     1.5"},
  });
}

// Six significant digits are the default. The exponent form starts when the exponent reaches the
// precision or falls below -4: 100000 stays plain, 1234567 and 0.00001 do not. Trailing zeros go
// unless # is given, a precision of 0 counts as 1, and an unknown letter such as q acts as g.
TEST_F(NumberFormatTest, FormatGeneralForm) {
  expect_format_forms({
      {1234.5, "%g", "1234.5"},
      {1234567, "%g", "1.23457e+06"},
      {1234567, "%G", "1.23457E+06"},
      {0.0001, "%g", "0.0001"},
      {0.00001, "%g", "1e-05"},
      {1.5e10, "%g", "1.5e+10"},
      {100000, "%g", "100000"},
      {0, "%g", "0"},
      {0, "%#g", "0.00000"},
      {1.5, "%#g", "1.50000"},
      {123.456, "%.2g", "1.2e+02"},
      {0.5, "%.0g", "0.5"},
      {-3, "%g", "-3"},
      {1234.5, "%q", "1234.5"},
  });
}

// Width and left alignment still apply to these texts, but precision, the plus flag and the
// conversion letter do not change them, and the zero flag pads with blanks.
TEST_F(NumberFormatTest, FormatSpecialValuesKeepTheirTexts) {
  expect_format_forms({
      {-inf, "%f", "-Infinity"},
      {-inf, "%+e", "-Infinity"},
      {inf, "%d", "+Infinity"},
      {inf, "%x", "+Infinity"},
      {nan_value, "%g", "NaN"},
      {-inf, "%12.2f", "   -Infinity"},
      {-inf, "%-12f|", "-Infinity   |"},
      {inf, "%012f", "   +Infinity"},
  });
}

TEST_F(NumberFormatTest, FormatRefusesWhatItCannotBuild) {
  format_printf_number(1, "%70000d");
  EXPECT_EQ(error_message.toStdString(), "String too long");
  reset_errors();
  // %x needs a value that fits a 64-bit integer, and 1e30 does not.
  format_printf_number(1e30, "%x");
  EXPECT_EQ(error_message.toStdString(), "Number out of bounds");
  reset_errors();
  // This width has more digits than a 64-bit integer holds, so reading it must not overflow into a
  // small width that would be accepted.
  EXPECT_EQ(format_printf_number(1, "%99999999999999999999999d"), QString());
  EXPECT_EQ(error_message.toStdString(), "String too long");
}

// Bases 2, 8 and 16 show a negative value as its 64-bit two's complement pattern; the other bases
// here write a minus sign and the magnitude, so -5 in base 3 is -12. INT64_MIN is included because
// its magnitude does not fit in int64_t and cannot be had by plain negation.
TEST_F(NumberFormatTest, IntegerTextsInAnyBase) {
  const std::vector<BaseRow> rows = {
      {10, 2, 0, "1010"},
      {35, 36, 0, "Z"},
      {255, 16, 4, "00FF"},
      {4096, 16, 2, "1000"},
      {0, 7, 0, "0"},
      {-12, 10, 0, "-12"},
      {-5, 3, 0, "-12"},
      {8, 8, 0, "10"},
      {-8, 8, 0, "1777777777777777777770"},
      {-1, 8, 0, "1777777777777777777777"},
      {-1, 16, 0, "FFFFFFFFFFFFFFFF"},
      {INT64_MIN, 10, 0, "-9223372036854775808"},
      {INT64_MIN, 16, 0, "8000000000000000"},
      {-7, 10, 5, "-0007"},
      {-7, 10, 1, "-7"},
  };
  for (const BaseRow& row : rows)
    EXPECT_EQ(integer_to_base_text(row.value, row.base, row.width).toStdString(), std::string(row.expected))
        << row.value << " base " << row.base;
  EXPECT_EQ(integer_to_base_text(-1, 2, 0).toStdString(), std::string(64, '1'));
  EXPECT_EQ(integer_to_base_text(1, 2, 65536), QString());
  EXPECT_EQ(error_message.toStdString(), "String too long");
}

// Text with no number at its start gives 0. Hexadecimal is not read: "0x10" stops after its 0,
// though strtod would make 16 of it. Values too large become infinity and values too small become
// 0.
TEST_F(NumberFormatTest, DecimalTextUsesItsLongestValidPrefix) {
  const std::vector<std::pair<const char*, double>> rows = {
      {"12", 12},       {"-3.5", -3.5},  {"+2", 2},      {"1.5E3", 1500}, {"1e-2", 0.01},
      {"1.2.3", 1.2},   {".5", 0.5},     {"5.", 5},      {"2E", 2},       {"2e+", 2},
      {"12abc", 12},    {"abc", 0},      {"", 0},        {".", 0},        {"-", 0},
      {"&H10", 0},      {"0x10", 0},     {"1e400", inf}, {"-1e400", -inf}, {"1e-400", 0},
      {"+Infinity", inf}, {"-Infinity", -inf}, {"Infinityx", inf},
  };
  for (const auto& [text, expected] : rows) EXPECT_EQ(decimal_text_to_number(text), expected) << text;
  EXPECT_TRUE(std::isnan(decimal_text_to_number("NaN")));
  // This is 1e-401, far below the smallest double, written without an exponent.
  std::string long_zeros = "0." + std::string(400, '0') + "1";
  EXPECT_EQ(decimal_text_to_number(QString::fromStdString(long_zeros)), 0);
}

// The count includes leading blanks, so " .5" takes 3. It tells a real zero from no number at all:
// "0.000" takes 5, "ABC" takes 0. An exponent letter without digits is left behind, so "1e+" takes
// 1.
TEST_F(NumberFormatTest, DecimalTextReportsTheCodeUnitsItTook) {
  struct Row {
    const char* text;
    double value;
    qsizetype used;
  } rows[] = {
      {"12abc", 12, 2},  {"ABC", 0, 0},        {"&H10", 0, 0},       {"-1.5e3x", -1500, 6},
      {" .5", 0.5, 3},   {"1e", 1, 1},         {"1e+", 1, 1},        {"+7", 7, 2},
      {"3.", 3, 2},      {".", 0, 0},          {"1,5", 1, 1},        {"1e-400", 0, 6},
      {"0.000", 0, 5},   {"-0", -0.0, 2},
      // Infinity and NaN only as written.
      {"Infinity", inf, 8}, {"-Infinity", -inf, 9}, {" +Infinityx", inf, 10},
      {"infinity", 0, 0},   {"INFINITY", 0, 0},     {"-inf", 0, 0},
      {"nan", 0, 0},        {"NAN", 0, 0},          {"-NaN", 0, 0},
      {"+NaN", 0, 0},
  };
  for (const Row& row : rows) {
    // Starting from -1 shows up a call that leaves the count unwritten, which a starting 0 would
    // hide in the rows that expect 0.
    qsizetype used = -1;
    EXPECT_EQ(decimal_text_to_number(row.text, &used), row.value) << row.text;
    EXPECT_EQ(used, row.used) << row.text;
  }
  EXPECT_EQ(decimal_text_to_number("1e999"), INFINITY);
  EXPECT_EQ(decimal_text_to_number("-1e999"), -INFINITY);
  EXPECT_EQ(decimal_text_to_number("+Infinity"), INFINITY);
  qsizetype used = -1;
  EXPECT_TRUE(std::isnan(decimal_text_to_number(" NaNx", &used)));
  EXPECT_EQ(used, 4);
}

// The short path covers whole numbers of up to 15 digits; a count of 0 sends the caller elsewhere,
// as for 1e15 or 1.5.
TEST_F(NumberFormatTest, WholeNumberDigitsAreThePlainTextOrNothing) {
  const struct {
    double value;
    bool whole;
  } rows[] = {
      {0, true},     {-0.0, true},    {7, true},       {-7, true},      {999999999999999, true},
      {-999999999999999, true},       {1e15, false},   {-1e15, false},  {1.5, false},
      {-1e-11, false}, {NAN, false},  {INFINITY, false}, {-INFINITY, false},
  };
  for (const auto& row : rows) {
    char16_t buffer[whole_number_width];
    // The digits, with any minus sign, end at the end of the buffer, so they begin at
    // whole_number_width - count; the units before that are not part of the result.
    const int count = whole_number_digits(row.value, buffer);
    EXPECT_EQ(count > 0, row.whole) << row.value;
    if (count > 0)
      EXPECT_EQ(QString(reinterpret_cast<const QChar*>(buffer + whole_number_width - count), count),
                number_to_text(row.value))
          << row.value;
  }
}

TEST_F(NumberFormatTest, DecimalTextOfWholeNumbersMatchesTheFullConversion) {
  // Up to 15 digits are taken as a whole number; more, a point or an
  // exponent go through the full conversion. Both must give strtod's value.
  const struct {
    const char* text;
    qsizetype used;
  } rows[] = {
      {"999999999999999", 15},  {"-999999999999999", 16}, {"000000000000001", 15},
      {"0000000000000001", 16}, {"1000000000000000", 16}, {"9007199254740993", 16},
      {"12345678901234567890", 20}, {"42 ", 2},        {"\t 9x", 3},       {"5.", 2},
      {"5e1", 3},               {"5E", 1},               {"+0", 2},
  };
  for (const auto& row : rows) {
    const QString text = QString::fromLatin1(row.text);
    qsizetype used = -1;
    const double value = decimal_text_to_number(text, &used);
    // 9007199254740993 is 2^53 + 1, which no double holds, so this row also checks that both sides
    // round it alike.
    EXPECT_EQ(value, std::strtod(text.toLatin1().constData(), nullptr)) << row.text;
    EXPECT_EQ(used, row.used) << row.text;
  }
  // Negative zero equals zero in a comparison, so its sign has to be read with signbit.
  EXPECT_TRUE(std::signbit(decimal_text_to_number("-0")));
  EXPECT_TRUE(std::signbit(decimal_text_to_number(" -000")));
  EXPECT_FALSE(std::signbit(decimal_text_to_number("+0")));
}

// Puts the C library's locale and LOCPATH back however the test leaves.
struct LocaleRestorer {
  std::string locale;
  QByteArray locpath;
  // qgetenv alone does not tell an unset variable from an empty one, and the destructor has to
  // know which of the two to bring back.
  bool had_locpath = qEnvironmentVariableIsSet("LOCPATH");
  LocaleRestorer() {
    // A null locale argument asks without changing anything. The name is copied because later
    // setlocale calls may overwrite the returned string.
    const char* current = std::setlocale(LC_ALL, nullptr);
    locale = current ? current : "C";
    locpath = qgetenv("LOCPATH");
  }
  // This also runs when a skip or a failed ASSERT returns early from the test body. Left in place,
  // the comma would reach later tests through strtod, which follows the locale.
  ~LocaleRestorer() {
    std::setlocale(LC_ALL, locale.c_str());
    if (had_locpath) qputenv("LOCPATH", locpath);
    else qunsetenv("LOCPATH");
  }
};

QString find_localedef() {
  QString path = QStandardPaths::findExecutable(QStringLiteral("localedef"));
  // localedef may sit in a system folder that is not on the user's PATH, so those are tried
  // second; an empty result means it was not found.
  if (path.isEmpty())
    path = QStandardPaths::findExecutable(QStringLiteral("localedef"),
                                          {QStringLiteral("/usr/bin"), QStringLiteral("/usr/sbin"),
                                           QStringLiteral("/bin"), QStringLiteral("/sbin")});
  return path;
}

// A short write counts as failure. The file closes on return, so localedef finds its full
// contents.
bool write_file(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Compiles a locale that differs from C only by its decimal comma into
// folder/decimal_comma. Its character map and source are written here, so
// a machine without the locales package (no /usr/share/i18n) builds it too.
bool build_decimal_comma_locale(const QString& localedef, const QString& folder) {
  QByteArray charmap = "<code_set_name> ANSI_X3.4-1968\n<escape_char> /\n<mb_cur_max> 1\n<mb_cur_min> 1\nCHARMAP\n";
  // Each ASCII code gets one line giving its symbol and its byte: code 44, the comma, becomes
  // "<U002C> /x2c". The locale source names its characters by these symbols.
  for (int code = 0; code < 128; ++code)
    charmap += QStringLiteral("<U%1> /x%2\n")
                   .arg(QString::number(code, 16).toUpper().rightJustified(4, u'0'))
                   .arg(code, 2, 16, QChar(u'0'))
                   .toLatin1();
  charmap += "END CHARMAP\n";
  QByteArray source =
      "LC_NUMERIC\ndecimal_point \"<U002C>\"\nthousands_sep \"<U002E>\"\ngrouping 3;3\nEND LC_NUMERIC\n";
  QString charmap_path = folder + QStringLiteral("/ascii.charmap");
  QString source_path = folder + QStringLiteral("/decimal_comma.src");
  if (!write_file(charmap_path, charmap) || !write_file(source_path, source)) return false;
  QProcess process;
  // -c: the other categories are left undefined on purpose, which localedef
  // only warns about (and then exits with 1), so the result is judged by
  // the files it wrote.
  process.start(localedef, {QStringLiteral("-c"), QStringLiteral("-f"), charmap_path, QStringLiteral("-i"),
                            source_path, folder + QStringLiteral("/decimal_comma")});
  // False after 30 seconds, and also when the process could not be started.
  if (!process.waitForFinished(30000)) return false;
  return QFileInfo::exists(folder + QStringLiteral("/decimal_comma/LC_NUMERIC"));
}

// The decimal point stays "." even under a locale that writes a comma.
TEST_F(NumberFormatTest, TextsIgnoreADecimalCommaLocale) {
  // This must come before the first setlocale call, since it records the state to return to.
  LocaleRestorer restorer;
  QTemporaryDir folder;
  // A successful setlocale has already switched the locale, so the test goes straight on; the
  // second spelling is tried just when the first fails.
  if (!std::setlocale(LC_ALL, "de_DE.UTF-8") && !std::setlocale(LC_ALL, "de_DE.utf8")) {
    QString localedef = find_localedef();
    if (localedef.isEmpty()) GTEST_SKIP() << "no de_DE locale installed and no localedef to make one";
    ASSERT_TRUE(folder.isValid());
    ASSERT_TRUE(build_decimal_comma_locale(localedef, folder.path()));
    // The C library looks for compiled locales in LOCPATH, so it has to be set before the new
    // locale is asked for by name.
    qputenv("LOCPATH", QFile::encodeName(folder.path()));
    ASSERT_NE(std::setlocale(LC_ALL, "decimal_comma"), nullptr);
  }
  // Proof that the C library itself now writes a comma.
  ASSERT_STREQ(std::localeconv()->decimal_point, ",");
  char c_library_text[16] = {};
  std::snprintf(c_library_text, sizeof c_library_text, "%g", 1.5);
  ASSERT_STREQ(c_library_text, "1,5");
  EXPECT_EQ(number_to_text(1.5).toStdString(), "1.5");
  EXPECT_EQ(number_to_text(12345678.9).toStdString(), "12345678.9000000004");
  EXPECT_EQ(format_str_number(3.14159, 1, 2, true, " ").toStdString(), "3.14");
  EXPECT_EQ(format_str_number(1500, 1, -2, true, " ").toStdString(), "1.50e+03");
  EXPECT_EQ(format_printf_number(1234567, "%g").toStdString(), "1.23457e+06");
  EXPECT_EQ(format_printf_number(3.14159, "%.2f").toStdString(), "3.14");
  EXPECT_EQ(decimal_text_to_number("2.5"), 2.5);
  // The comma ends the number even here, where the C library's own strtod would read two and a
  // half.
  EXPECT_EQ(decimal_text_to_number("2,5"), 2);
}

}  // namespace
