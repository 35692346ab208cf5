// The read-back compare against a fake board's LIST ALL on a
// pseudo-terminal: the normal form, the position-by-position count, the
// logged pairs, and the answers that are no listing at all.
#include "device_link/read_back.h"
#include "fake_board.h"

namespace tarvelo {
namespace {

TEST(ReadBackTest, NormalFormIgnoresCaseSpacesTabsAndAQuestionMark) {
  struct Row {
    QString line;
    QString normal;
  } rows[] = {
      {QStringLiteral("  print  \"a b\"  "), QStringLiteral("PRINT\"AB\"")},
      {QStringLiteral("? x"), QStringLiteral("PRINTX")},
      {QStringLiteral("\tFor i = 1 To 10\t"), QStringLiteral("FORI=1TO10")},
      {QStringLiteral("  ?? 1"), QStringLiteral("PRINT?1")},
      {QStringLiteral("x = 1 ' ?"), QStringLiteral("X=1'?")},
      {QStringLiteral("Next i\r"), QStringLiteral("NEXTI")},
      {QStringLiteral(" \t "), QString()},
      {QString(), QString()},
      // Only spaces and TABs go: a non-breaking space is a character.
      {QString::fromUtf8("a\u00a0b caf\u00e9"), QString::fromUtf8("A\u00a0BCAF\u00c9")},
  };
  for (const Row& row : rows)
    EXPECT_EQ(normalise_listing_line(row.line), row.normal) << row.line.toStdString();
}

// Gives the fake board a listing to answer with and compares a program against it over the link.
class ReadBackBoardTest : public LinkFixture {
 protected:
  int64_t compare(const QString& program, const QByteArray& listing) {
    board.program = listing;
    // Cleared on each call, so that the counts and searches in the log concern this comparison
    // alone.
    deploy_log_text.clear();
    // A value no comparison can give. It shows that compare_listing sets the count itself, also
    // when it returns -1.
    matched = -7;
    return compare_listing(program, matched);
  }
  int logged_count(const QString& start) const {
    int n = 0;
    for (const QString& text : log_texts())
      if (text.startsWith(start)) ++n;
    return n;
  }
  int64_t matched = 0;
};

// Builds lines from 1 to count, with the number in place of %1. The program's form ends its lines
// in LF, the listing's below in CR LF as the board sends them.
QString numbered_lines(const char* format, int count) {
  QString text;
  for (int i = 1; i <= count; ++i) text += QString::fromLatin1(format).arg(i) + QLatin1Char('\n');
  return text;
}

QByteArray numbered_listing(const char* format, int count) {
  QByteArray text;
  for (int i = 1; i <= count; ++i) text += QString::fromLatin1(format).arg(i).toLatin1() + "\r\n";
  return text;
}

// Lines are compared by position after blank ones are left out, with no attempt to line them up
// again. With b = 2 missing, b meets C, c meets D and d meets nothing: three differences and one
// match. Letters above 127 are equal whatever their case, so é matches É, but è and é differ.
TEST_F(ReadBackBoardTest, CountsDifferingAndEqualPositions) {
  struct Row {
    const char* what;
    QString program;
    QByteArray listing;
    int64_t result;
    int64_t matched;
  } rows[] = {
      {"blank lines, indentation and ?", QStringLiteral("' demo\n\nFor i = 1 To 3\n    ? i\n\nNext i\n\n"),
       "' DEMO\r\nFOR i = 1 TO 3\r\n  PRINT i\r\nNEXT i\r\n", 0, 4},
      {"a line too many at the end", QStringLiteral("a = 1\nb = 2\n"), "A = 1\r\nB = 2\r\nPAUSE 10\r\n", 1, 2},
      {"a line missing shifts the rest", QStringLiteral("a = 1\nb = 2\nc = 3\nd = 4\n"), "A = 1\r\nC = 3\r\nD = 4\r\n",
       3, 1},
      {"ten differing lines", numbered_lines("a = %1", 10), numbered_listing("A = 0%1", 10), 10, 0},
      {"another editor change counts", QStringLiteral("x = 1 ' note\n"), "x = 1 REM note\r\n", 1, 0},
      {"a short program holding ON ERROR SKIP", QStringLiteral("On Error Skip\n"), "ON ERROR SKIP\r\n", 0, 1},
      {"a short program printing Error", QStringLiteral("Print \"Error\"\n"), "PRINT \"Error\"\r\n", 0, 1},
      {"a program line that begins with Error", QStringLiteral("Error \"stop\"\nend\n"), "ERROR \"stop\"\r\nEND\r\n",
       0, 2},
      {"characters 128 to 255 alike",
       QString::fromUtf8("Print \"caf\u00e9 \u20ac\u00bd\u00ff\"\n' \u00a0\u00c0\u00fe\n"),
       "PRINT \"CAF\xc9 \x80\xbd\xff\"\r\n' \xa0\xe0\xfe\r\n", 0, 2},
      {"characters 128 to 255 differing", QString::fromUtf8("Print \"\u00e8\"\n"), "PRINT \"\xe9\"\r\n", 1, 0},
      {"an empty program and an empty listing", QString(), "", 0, 0},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(compare(row.program, row.listing), row.result) << row.what << "\n" << log();
    EXPECT_EQ(matched, row.matched) << row.what;
  }
  // The last nine bytes are the eight of the command and its CR, so nothing was sent after the
  // last request.
  EXPECT_EQ(board.heard.right(9), QByteArray("LIST ALL\r"));
}

// The result of 2 is one differing line and one extra. The log shows the lines with their own
// indentation, although the comparison ignores it.
TEST_F(ReadBackBoardTest, ALineTooManyIsLoggedAgainstNothing) {
  ASSERT_EQ(compare(QStringLiteral("a = 1\n  b = 2\n"), "A = 1\r\n  B = 3\r\n  PAUSE 10\r\n"), 2) << log();
  const QStringList texts = log_texts();
  const QStringList expected = {QStringLiteral("Compare: Tarvelo has 2 line(s), the Pico listed 3"),
                                QStringLiteral("  Tarvelo 2:   b = 2"), QStringLiteral("  Pico    2:   B = 3"),
                                QStringLiteral("  Tarvelo 3: (nothing)"), QStringLiteral("  Pico    3:   PAUSE 10")};
  const qsizetype at = texts.indexOf(expected[0]);
  ASSERT_GE(at, 0) << log();
  // Taken to the end of the log, so a further line after the last pair would fail too.
  EXPECT_EQ(texts.mid(at), expected) << log();
}

// All ten differences are counted, but only the first eight are written out, one line for each
// side. "a = 8" against "A = 08" is the last pair.
TEST_F(ReadBackBoardTest, TenDifferencesLogEightPairs) {
  ASSERT_EQ(compare(numbered_lines("a = %1", 10), numbered_listing("A = 0%1", 10)), 10) << log();
  EXPECT_EQ(logged_count(QStringLiteral("  Tarvelo ")), 8) << log();
  EXPECT_EQ(logged_count(QStringLiteral("  Pico    ")), 8) << log();
  const QStringList texts = log_texts();
  const qsizetype at = texts.indexOf(QStringLiteral("  Tarvelo 8: a = 8"));
  ASSERT_GE(at, 0) << log();
  EXPECT_EQ(texts.value(at + 1), QStringLiteral("  Pico    8: A = 08"));
  EXPECT_FALSE(logged(QStringLiteral("  Tarvelo 9: a = 9"))) << log();
}

// The pairs show the decoded characters, so that è can be told from é, and not the hexadecimal
// codes used in the log's RX lines.
TEST_F(ReadBackBoardTest, DifferingHighCharactersAreLoggedAsListed) {
  ASSERT_EQ(compare(QString::fromUtf8("Print \"\u00e8\u20ac\"\n"), "PRINT \"\xe9\x80\"\r\n"), 1) << log();
  EXPECT_TRUE(logged(QString::fromUtf8("  Tarvelo 1: Print \"\u00e8\u20ac\""))) << log();
  EXPECT_TRUE(logged(QString::fromUtf8("  Pico    1: PRINT \"\u00e9\u20ac\""))) << log();
}

// An error answer gives -1 rather than a number of differences, wherever it stands in the listing
// and whatever its case or indentation. In these rows a colon follows the word; the program line
// ERROR "stop", which has none, is compared as usual in the test of counts above.
TEST_F(ReadBackBoardTest, ABoardsErrorLineIsNoListing) {
  struct Row {
    const char* what;
    QString program;
    QByteArray listing;
  } rows[] = {
      {"a one-line error answer", QStringLiteral("a = 1\n"), "Error : Not allowed\r\n"},
      {"an indented error in lower case", QStringLiteral("a = 1\n"), "   error: out of memory\r\n"},
      {"an error line in a long listing", numbered_lines("a = %1", 30),
       numbered_listing("A = %1", 20) + "ERROR: Line is too long\r\n" + numbered_listing("A = 2%1", 9)},
      {"an error to an empty program", QString(), "Error : Nothing to list\r\n"},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(compare(row.program, row.listing), -1) << row.what << "\n" << log();
    EXPECT_EQ(matched, 0) << row.what;
    EXPECT_EQ(logged_count(QStringLiteral("Compare: ")), 0) << row.what << "\n" << log();
  }
}

TEST_F(ReadBackBoardTest, SilenceIsNoListingAfterThirtySeconds) {
  // The listing is set all the same, but a board in this mode does not answer. The result must be
  // -1 and not one differing line.
  board.mode = FakeBoard::dead;
  const int64_t start = milliseconds_now();
  EXPECT_EQ(compare(QStringLiteral("a = 1\n"), "A = 1\r\n"), -1);
  EXPECT_GE(milliseconds_now() - start, 30000);
  EXPECT_EQ(matched, 0);
  // Shows that the request went out, so the wait was for an answer and not for a send that never
  // happened.
  EXPECT_TRUE(logged(QStringLiteral("TX: LIST ALL<CR>"))) << log();
  EXPECT_EQ(logged_count(QStringLiteral("Compare: ")), 0) << log();
}

}  // namespace
}  // namespace tarvelo
