// Long strings, JSON$ and the binary packing: where a long string's text
// and length live in the array, the JSON scanner's ends and decoding on
// malformed text, and BIN2STR$ / STR2BIN round trips over every pattern of
// the small types and random patterns of the wide ones.

#include <bit>
#include <cmath>
#include <random>
#include "evaluator_fixture.h"
#include "statement_message.h"
#include "interpreter/json.h"
#include "interpreter/long_strings.h"

using namespace tarvelo;
using tarvelo_test::EvaluatorFixture;

namespace {

// Builds on the evaluator fixture: statements go through run, expressions through evaluate, and
// raw bytes are put straight into B$ without a string literal in between.
struct LongStringsTest : EvaluatorFixture {
  // A failed ASSERT leaves just this helper, so the calling test goes on and may report further
  // failures that follow from the first.
  static void run(const QString& text) { ASSERT_EQ(tarvelo_test::statement_message(text), "") << text.toStdString(); }

  // The text held in B$, as a program's variable.
  static void hold(const QString& bytes) { declare(QStringLiteral("B$"), 1)->text = bytes; }
};

TEST_F(LongStringsTest, TheFirstElementHoldsTheTextAndItsLength) {
  for (int base : {0, 1}) {
    // Drops the array of the round before, so that DIM makes it anew under the other base.
    reset_whole_interpreter();
    run(QStringLiteral("OPTION BASE %1").arg(base));
    run("DIM s%(4)");
    run("LONGSTRING LOAD s%(), 5, \"HELLO\"");
    const QString first = QStringLiteral("S%(%1)").arg(base);
    // The first element is S%(0) under base 0 and S%(1) under base 1. Its number is the length, 5,
    // and its text the whole string.
    std::optional<VariableRecord> entry = EvaluatorFixture::entry(0, first);
    ASSERT_TRUE(entry.has_value()) << base;
    EXPECT_EQ(entry->number, 5) << base;
    EXPECT_EQ(entry->text, QStringLiteral("HELLO")) << base;
    // The other elements hold none of it.
    std::optional<VariableRecord> second = EvaluatorFixture::entry(0, QStringLiteral("S%(%1)").arg(base + 1));
    EXPECT_FALSE(second.has_value() && !second->text.isEmpty()) << base;
  }
}

// The first element is set aside for the length, so the room is 8 * (upper bound - base): 8 * 32 =
// 256 for base 0 and 8 * 31 = 248 for base 1. Bounds below the base give 0 and not a negative
// room.
TEST_F(LongStringsTest, RoomCountsEightCharactersAnElementAfterTheFirst) {
  const struct {
    int base;
    int64_t upper_bound;
    int64_t room;
  } rows[] = {{0, 32, 256}, {1, 32, 248}, {0, 0, 0}, {1, 1, 0}, {1, 0, 0}, {0, -5, 0}};
  for (const auto& row : rows) {
    option_base = row.base;
    EXPECT_EQ(long_string_room(row.upper_bound), row.room) << row.base << " " << row.upper_bound;
  }
  option_base = 0;
}

TEST_F(LongStringsTest, ALengthSetByHandIsClampedToTheRoom) {
  run("DIM s%(2)");
  // The program can overwrite the length, as it is an ordinary array element. DIM s%(2) has room
  // for 16 characters, so 1E15 is read as 16.
  run("s%(0) = 1E15");
  const ValueRecord length = evaluate("LLEN(s%())");
  EXPECT_EQ(length.number, 16);
  // A length of 3 with no text behind it: a byte inside the length but past the text reads as 0.
  run("s%(0) = 3");
  EXPECT_EQ(evaluate("LGETBYTE(s%(), 2)").number, 0);
}

// ---- JSON ----

TEST_F(LongStringsTest, JsonLookupStopsAtTheEndOfMalformedText) {
  const struct {
    const char* json;
    // Keys are joined by dots and elements are counted from 0, so a[1] of [1, 2 is 2; empty
    // brackets stand for element 0. A key is decoded before it is compared, which lets a"b match
    // the escaped name.
    const char* path;
    // Strings come back decoded, objects and arrays as their raw text.
    const char* value;
  } rows[] = {
      {R"({"a": "x\)", "a", "x"},
      {R"({"a": "\u00)", "a", "u00"},
      {R"({"a": "\u004G"})", "a", "u004G"},
      {R"({"a": "\uD83D\uDE00"})", "a", "\xF0\x9F\x98\x80"},
      {R"({"a\"b": 1})", "a\"b", "1"},
      {R"({"a": {"b": 1})", "a", R"({"b": 1})"},
      {R"({"a": [1, 2)", "a[1]", "2"},
      {R"({"a": [1, 2)", "a[2]", ""},
      {R"({"a": 1)", "b", ""},
      {R"({"a": 1,)", "b", ""},
      {R"({"a":)", "a", ""},
      {R"({"a")", "a", ""},
      {R"({")", "a", ""},
      {"", "", ""},
      {"  7  ", "", "7"},
      {R"(["a" , "b"])", "[1]", "b"},
      {R"([1, 2])", "[0", ""},
      {R"([1, 2])", "[]", "1"},
      {R"({"a": [1]})", "a[0].b", ""},
      {R"({"a": {"b": [{"c": "deep"}]}})", "a.b[0].c", "deep"},
      {R"({"x": "]]}}", "y": [[]], "z": 3})", "z", "3"},
      {"[[[[[[[[[[[[[[[[", "[0][0][0]", "[[[[[[[[[[[[["},
      {"]]]]", "[0]", ""},
      {"}}}}", "a", ""},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(json_lookup(QString::fromUtf8(row.json), QString::fromUtf8(row.path)), QString::fromUtf8(row.value))
        << row.json << " / " << row.path;
  }
}

// Positions count from 1 and the end is the one just after the value: "ab" with its quotes fills 1
// to 4 and ends at 5. A value that is not closed ends at length + 1, and a start beyond the text
// is pulled back there too, so x from 9 gives 2.
TEST_F(LongStringsTest, JsonValueEndNeverPassesTheText) {
  const struct {
    const char* text;
    qsizetype from;
    qsizetype end;
  } rows[] = {
      {R"("ab")", 1, 5},     {R"("a\")", 1, 5},       {R"("a\)", 1, 4},  {"[1, [2], 3] x", 1, 12},
      {R"([ "]" ])", 1, 8},  {"{[}]", 1, 5},          {"[[", 1, 3},      {"  12,", 1, 5},
      {"true}", 1, 5},       {"   ", 1, 4},           {"", 1, 1},        {"x", 9, 2},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(json_value_end(QString::fromUtf8(row.text), row.from), row.end) << row.text;
  }
  EXPECT_EQ(json_skip_blanks(QStringLiteral(" \t\r\nx"), 1), 5);
  EXPECT_EQ(json_skip_blanks(QStringLiteral(" \t"), 1), 3);
  // Position 1 is the opening quote. An unknown escape such as \q loses its backslash and keeps
  // its letter.
  EXPECT_EQ(json_decode_string(QStringLiteral(R"("a\n\t\b\f\r\/\\\"\q")"), 1),
            QStringLiteral("a\n\t\b\f\r/\\\"q"));
}

// The limit applies to raw text as well: the opening bracket is one of the 255 characters, which
// leaves 254 digits.
TEST_F(LongStringsTest, JsonValuesComeBackCutTo255Characters) {
  const QString value = QString(300, u'v');
  EXPECT_EQ(json_lookup(QStringLiteral("{\"k\": \"") + value + QStringLiteral("\"}"), QStringLiteral("k")),
            QString(255, u'v'));
  EXPECT_EQ(json_lookup(QStringLiteral("{\"k\": [") + QString(300, u'1') + QStringLiteral("]}"), QStringLiteral("k")),
            QStringLiteral("[") + QString(254, u'1'));
}

// ---- BIN2STR$ and STR2BIN ----

QString pattern_text(uint64_t bits, int size) {
  QString text;
  // Lowest byte first, one character from 0 to 255 per byte: 0x1234 in two bytes becomes 0x34,
  // 0x12.
  for (int k = 0; k < size; ++k) text += QChar(static_cast<char16_t>((bits >> (8 * k)) & 0xFF));
  return text;
}

TEST_F(LongStringsTest, EverySmallPatternPacksBackToItself) {
  const struct {
    const char* type;
    int size;
  } types[] = {{"INT8", 1}, {"UINT8", 1}, {"INT16", 2}, {"UINT16", 2}};
  for (const auto& type : types) {
    for (const char* order : {"", ", BIG"}) {
      // The byte order goes into both calls, so with BIG as without it the text must come back as
      // it was.
      const QString round_trip = QStringLiteral("BIN2STR$(%1, STR2BIN(%1, B$%2)%2)").arg(type.type, order);
      // 256 patterns for the one-byte types and 65536 for the two-byte ones, each in both orders.
      for (uint64_t bits = 0; bits < (uint64_t{1} << (8 * type.size)); ++bits) {
        hold(pattern_text(bits, type.size));
        const ValueRecord back = evaluate(round_trip);
        // Checked before the text, so that a refused number shows its message and not just a
        // mismatch.
        ASSERT_EQ(error_flag, 0) << type.type << order << " " << bits << ": " << error_message.toStdString();
        ASSERT_EQ(back.text, pattern_text(bits, type.size)) << type.type << order << " " << bits;
      }
    }
  }
}

TEST_F(LongStringsTest, RandomWidePatternsPackBack) {
  // The fixed seed gives the same patterns in every run, so a failing one can be repeated.
  std::mt19937_64 random(39);
  for (int n = 0; n < 4000; ++n) {
    // The shift varies the width: n = 0 keeps all 64 bits, n = 60 at most 4. Without it nearly
    // every pattern would be a huge number.
    const uint64_t bits = random() >> (n % 64);
    // The 32-bit types and DOUBLE hold every pattern exactly; SINGLE and
    // DOUBLE keep NaN as NaN.
    for (const char* type : {"INT32", "UINT32", "SINGLE", "DOUBLE"}) {
      // Four bytes for INT32, UINT32 and SINGLE, eight for DOUBLE; the four-byte types use the low
      // half of the pattern.
      const int size = QByteArray(type).endsWith("32") || QByteArray(type) == "SINGLE" ? 4 : 8;
      hold(pattern_text(bits, size));
      const ValueRecord number = evaluate(QStringLiteral("STR2BIN(%1, B$)").arg(type));
      const ValueRecord back = evaluate(QStringLiteral("BIN2STR$(%1, STR2BIN(%1, B$))").arg(type));
      ASSERT_EQ(error_flag, 0) << type << " " << bits;
      // Many bit patterns are NaN, so the packed one need not equal the first; that it packs
      // without an error is already checked.
      if (std::isnan(number.number)) continue;
      ASSERT_EQ(back.text, pattern_text(bits, size)) << type << " " << bits;
    }
    // A 64-bit pattern reads back as the double nearest to its signed
    // value, and every one packs again as UINT64, 2^63 among them.
    hold(pattern_text(bits, 8));
    // UINT64 is read as signed here too: all bits set gives -1, which packs back to all bits set.
    // Beyond 2^53 the double is rounded, so the text to expect is that of the rounded value.
    const double value = static_cast<double>(static_cast<int64_t>(bits));
    ASSERT_EQ(evaluate("STR2BIN(UINT64, B$)").number, value) << bits;
    const ValueRecord unsigned_back = evaluate("BIN2STR$(UINT64, STR2BIN(UINT64, B$))");
    ASSERT_EQ(error_flag, 0) << bits << ": " << error_message.toStdString();
    // Patterns just below 2^63 round up to 2^63, which does not fit in int64_t, and the cast would
    // be undefined. That case gets its bits directly.
    const uint64_t nearest =
        value >= 9223372036854775808.0 ? uint64_t{1} << 63 : static_cast<uint64_t>(static_cast<int64_t>(value));
    ASSERT_EQ(unsigned_back.text, pattern_text(nearest, 8)) << bits;
  }
}

// Doubles just below 2^64 lie 2048 apart, so 2^64 - 2048 is the largest one that fits. INT64 takes
// -2^63 but refuses 2^63.
TEST_F(LongStringsTest, TopOfTheUnsigned64BitRangePacksAndBeyondIsRefused) {
  EXPECT_EQ(evaluate("BIN2STR$(UINT64, 2^64 - 2048)").text, pattern_text(0xFFFFFFFFFFFFF800u, 8));
  EXPECT_EQ(evaluate("BIN2STR$(UINT64, 2^63)").text, pattern_text(uint64_t{1} << 63, 8));
  EXPECT_EQ(error_of("BIN2STR$(UINT64, 2^64)"), "18446744073709551616 does not fit in UINT64");
  EXPECT_EQ(error_of("BIN2STR$(INT64, 2^63)"), "9223372036854775808 does not fit in INT64");
  EXPECT_EQ(evaluate("BIN2STR$(INT64, -2^63)").text, pattern_text(uint64_t{1} << 63, 8));
  EXPECT_EQ(error_of("BIN2STR$(INT64, VAL(\"NaN\"))"), "Number out of bounds");
  // A double past the float's range rounds as IEEE rounding does: below
  // the halfway point to 2^128 to the largest float, from it to infinity.
  EXPECT_EQ(evaluate("STR2BIN(SINGLE, BIN2STR$(SINGLE, 3.40282356E38))").number,
            static_cast<double>(std::bit_cast<float>(0x7F7FFFFFu)));
  EXPECT_EQ(evaluate("STR2BIN(SINGLE, BIN2STR$(SINGLE, -3.40282356E38))").number,
            -static_cast<double>(std::bit_cast<float>(0x7F7FFFFFu)));
  EXPECT_TRUE(std::isinf(evaluate("STR2BIN(SINGLE, BIN2STR$(SINGLE, 3.4028235677973366E38))").number));
}

}  // namespace
