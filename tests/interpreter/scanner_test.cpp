/*
 * Checks the text scanner that statement parsing rests on. set_scan_text() sets one global text,
 * the accept and read functions move scan_pos through it, and peek_char() shows what comes next
 * without a check having to know the position. Positions count from 1. Word and bracket searches
 * take their text as an argument instead.
 */
#include <gtest/gtest.h>
#include "interpreter/errors.h"
#include "interpreter/program.h"
#include "interpreter/scanner.h"

using namespace tarvelo;

namespace {

struct ScannerTest : ::testing::Test {
  void SetUp() override {
    reset_errors();
    reset_scanner();
    // raise_error() takes the error's line from current_statement, so it needs a known value.
    current_statement = 0;
  }
};

// "<" is taken even out of "<=", so a caller that knows both has to try the longer token first.
TEST_F(ScannerTest, AcceptTokenMatchesExactTextWithoutBoundary) {
  set_scan_text("<= 1");
  EXPECT_TRUE(accept_token(QStringLiteral("<")));
  EXPECT_EQ(peek_char(), QChar(u'='));
  EXPECT_FALSE(accept_token(QStringLiteral("<")));
}

TEST_F(ScannerTest, AcceptKeywordNeedsAWordBoundaryAndIgnoresCase) {
  struct Row { const char* text; bool accepted; };
  // A dot counts as part of a name, so OR.X is no OR, while a bracket or a blank ends the word.
  // Leading blanks are skipped.
  const Row rows[] = {{"ORDER", false}, {"OR.X", false}, {"OR(", true}, {"or 1", true}, {"  Or", true}, {"O", false}};
  for (const Row& row : rows) {
    set_scan_text(row.text);
    EXPECT_EQ(accept_keyword(QStringLiteral("OR")), row.accepted) << row.text;
  }
}

TEST_F(ScannerTest, ReadNameTakesOneSuffixAndUpperCases) {
  set_scan_text("  abc$ = 1");
  EXPECT_EQ(read_name(), QStringLiteral("ABC$"));
  // Two blanks and the four characters of abc$ fill positions 1 to 6.
  EXPECT_EQ(scan_pos, 7);  // before the blank ahead of "="

  set_scan_text("x%%");
  EXPECT_EQ(read_name(), QStringLiteral("X%"));
  EXPECT_EQ(peek_char(), QChar(u'%'));

  set_scan_text("  1abc");
  EXPECT_EQ(read_name(), QString());
  // A digit cannot start a name: the result is empty, and only the blanks have been passed.
  EXPECT_EQ(scan_pos, 3);

  set_scan_text("mm.ver+1");
  EXPECT_EQ(read_name(), QStringLiteral("MM.VER"));
}

TEST_F(ScannerTest, FirstErrorWinsAndKeepsItsLine) {
  current_statement = 4;
  raise_error("first");
  current_statement = 9;
  raise_error("second");
  EXPECT_EQ(error_flag, 1);
  EXPECT_EQ(error_message, QStringLiteral("first"));
  EXPECT_EQ(error_line, 4);
}

TEST_F(ScannerTest, SyntaxErrorQuotesTheUnreadRestFromItsFirstNonBlank) {
  set_scan_text("a   junk here ");
  read_name();
  raise_syntax_error();
  EXPECT_EQ(error_message, QStringLiteral("Syntax error near 'junk here '"));

  reset_errors();
  set_scan_text("   ");
  raise_syntax_error();
  // With nothing but blanks left there is nothing to quote, and no error is raised.
  EXPECT_EQ(error_flag, 0);
}

TEST_F(ScannerTest, FindWholeWordSkipsStringsAndPartsOfNames) {
  struct Row { const char* text; int64_t position; };
  // The result is the 1-based position, or 0 when the word is not found. In "IF THENX THEN y" the
  // THEN inside THENX at 4 is passed over for the whole word at 10.
  const Row rows[] = {{"IF a THEN b", 6}, {"IF a$ = \" THEN \"", 0}, {"IFTHEN", 0},
                      {"IF x THEN", 6}, {"IF THENX THEN y", 10}, {"if a then b", 6}};
  for (const Row& row : rows) EXPECT_EQ(find_whole_word(row.text, "THEN"), row.position) << row.text;
}

TEST_F(ScannerTest, SingleBracketGroup) {
  struct Row { const char* text; bool single; };
  // The first bracket has to close at the very last character; a bracket inside a string does not
  // close it.
  const Row rows[] = {{"(a, b)", true}, {"(\")\", b)", true}, {"(a)(b)", false}, {"a(b)", false}, {"(a", false}};
  for (const Row& row : rows) EXPECT_EQ(is_single_bracket_group(row.text), row.single) << row.text;
}

TEST_F(ScannerTest, LineLabels) {
  EXPECT_EQ(line_label_text(-12), QStringLiteral("Library line 12"));
  EXPECT_EQ(line_label_text(0), QStringLiteral("Line 0"));
  EXPECT_EQ(line_label_text(7), QStringLiteral("Line 7"));
}

// An empty argument leaves the caller's value as it was, so a default set beforehand survives, and
// the comma stays unread for the caller to take.
TEST_F(ScannerTest, OptionalIntArgumentLeftEmptyKeepsItsComma) {
  set_scan_text(", , 3");
  int64_t value = -1;
  EXPECT_FALSE(read_optional_int_argument(value));
  EXPECT_EQ(value, -1);
  EXPECT_EQ(peek_char(), QChar(u','));
}

}  // namespace
