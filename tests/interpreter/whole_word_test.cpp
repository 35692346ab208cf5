// THEN, ELSE and the like are found in place, folding ASCII letters only,
// so the position given is always one of the statement's own text.

#include <gtest/gtest.h>
#include "interpreter/interpreter_reset.h"
#include "interpreter/scanner.h"

using namespace tarvelo;

namespace {

struct WholeWordTest : ::testing::Test {
  void SetUp() override { reset_whole_interpreter(); }
  void TearDown() override { reset_whole_interpreter(); }
};

TEST_F(WholeWordTest, PositionsAreThoseOfTheTextInAnyCase) {
  const struct {
    const char* text;
    const char* word;
    int64_t position;
  } rows[] = {
      {"a > b tHeN c", "THEN", 7},
      {"x = 1 eLsE y = 2", "ELSE", 7},
      {"x = 1 ELSE y = 2", "else", 7},
      {"a$ = \"\xc3\x9f\" then b", "THEN", 10},  // a sharp s would upper-case to two letters
      {"\xc3\x9f then", "THEN", 3},
      {"\"then\" then", "THEN", 8},
      {"thenx = 1 : then", "THEN", 13},
      {"a.then then", "THEN", 8},
      {"then_ then", "THEN", 7},
      {"x = 1 ELS", "ELSE", 0},
      {"", "THEN", 0},
      {"explicit", "EXPLICIT", 1},
  };
  for (const auto& row : rows)
    EXPECT_EQ(find_whole_word(QString::fromUtf8(row.text), QString::fromUtf8(row.word)), row.position) << row.text;
}

TEST_F(WholeWordTest, LettersThatUpperCaseToAsciiAreNotTheWord) {
  // A dotless i upper-cases to I; it is not part of a name, so the word
  // after it is whole, and it does not spell IF.
  EXPECT_EQ(find_whole_word(QString::fromUtf8("\xc4\xb1" "f x"), QStringLiteral("IF")), 0);
  EXPECT_EQ(find_whole_word(QString::fromUtf8("\xc4\xb1then"), QStringLiteral("THEN")), 2);
}

}  // namespace
