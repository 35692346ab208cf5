// The WiFi and Messages logs: their stamps, the escaping that keeps a
// message on its line, and the limits on lines and bytes.

#include <QRegularExpression>
#include "network_fixture.h"

using namespace tarvelo;
using tarvelo_test::NetworkFixture;

namespace {

using NetworkLogTest = NetworkFixture;

// Counts the log afresh from its finished lines: the UTF-8 size of each and one byte for its line
// break. The notice of dropped lines is among them, so this is the full size to hold against the
// limit.
int64_t saved_bytes(const NetworkLog& log) {
  int64_t n = 0;
  for (const QString& line : log_lines(log)) n += line.toUtf8().size() + 1;
  return n;
}

// Backslashes are doubled as well as line breaks replaced. Without that, a text holding a real
// line break and one holding a backslash and an n would look alike in the log and could not be
// told apart when read back.
TEST_F(NetworkLogTest, LineBreaksAndBackslashesAreEscapedAndUnescapedBack) {
  struct Row {
    const char* text;
    const char* escaped;
  } rows[] = {{"plain", "plain"},
              {"two\nlines", "two\\nlines"},
              {"cr lf\r\n", "cr lf\\r\\n"},
              {"back\\slash", "back\\\\slash"},
              {"already \\n escaped", "already \\\\n escaped"},
              {"\\", "\\\\"},
              {"", ""}};
  for (const Row& row : rows) {
    const QString text = QString::fromUtf8(row.text);
    EXPECT_EQ(escape_log_text(text), QString::fromUtf8(row.escaped)) << row.text;
    EXPECT_EQ(unescape_log_text(escape_log_text(text)), text) << row.text;
  }
  // Any other backslash, and one at the end, stays as it is.
  EXPECT_EQ(unescape_log_text(QStringLiteral("a\\tb\\")), QStringLiteral("a\\tb\\"));
}

TEST_F(NetworkLogTest, WifiLinesAreStampedWithTheTimeOfDayAndMessagesWithTheirRunTime) {
  network_log_add(QStringLiteral("Connected\nsomewhere"));
  ASSERT_EQ(wifi_log.lines.size(), 1u);
  // The pattern takes hours 00 to 23, then two spaces, and wants the line break as a written
  // backslash and n.
  static const QRegularExpression stamped(QStringLiteral("^([01]\\d|2[0-3]):[0-5]\\d:[0-5]\\d  Connected\\\\nsomewhere$"));
  EXPECT_TRUE(stamped.match(wifi_log.lines.front()).hasMatch()) << wifi_log.lines.front().toStdString();
  EXPECT_EQ(wifi_log_lines_without_stamps(), QStringList({"Connected\\nsomewhere"}));

  // The stamp is the time since this start, so moving the clock by 250 ms gives exactly 250.
  messages_log_start_ms = milliseconds_now();
  advance_virtual_clock(250);
  messages_log_add(QStringLiteral("UDP 1.2.3.4 | a\\b"));
  EXPECT_EQ(log_lines(messages_log), QStringList({"250 UDP 1.2.3.4 | a\\\\b"}));
}

// The notice takes one of the 2000 places, which leaves 1999 for real lines. Of 2005 added, 7 to
// 2005 stay and 6 are counted as dropped.
TEST_F(NetworkLogTest, TheOldestLinesGoPastTwoThousandWithOneLineTellingHowMany) {
  for (int i = 1; i <= 2005; ++i) add_log_line(messages_log, QString::number(i));
  const QStringList lines = log_lines(messages_log);
  ASSERT_EQ(lines.size(), network_log_line_limit);
  EXPECT_EQ(lines.first(), QStringLiteral("(6 earlier lines dropped)"));
  EXPECT_EQ(lines[1], QStringLiteral("7"));
  EXPECT_EQ(lines.last(), QStringLiteral("2005"));
  // The other log is a log of its own.
  EXPECT_TRUE(log_lines(wifi_log).isEmpty());
}

TEST_F(NetworkLogTest, TheBytesStayWithinTheLimitCountedAsTheSavedFileCountsThem) {
  // Two bytes a character in UTF-8: 100,000 characters are 200,001 bytes a line.
  const QString line(100000, QChar(0xE9));
  for (int i = 0; i < 40; ++i) add_log_line(wifi_log, line);
  EXPECT_LE(saved_bytes(wifi_log), network_log_byte_limit);
  // The log's own count leaves out the notice. Its size and its line break are added here, and
  // size() will do for bytes because the notice is plain ASCII.
  EXPECT_EQ(wifi_log.bytes + 1 + static_cast<int64_t>(log_lines(wifi_log).first().size()), saved_bytes(wifi_log));
  // Twenty lines are 4,000,020 bytes; one more would go over the limit.
  EXPECT_EQ(wifi_log.lines.size(), 20u);
  EXPECT_EQ(log_lines(wifi_log).first(), QStringLiteral("(20 earlier lines dropped)"));
}

TEST_F(NetworkLogTest, ALineLongerThanTheLogIsCutToFitAndNeverSplitsACharacter) {
  add_log_line(wifi_log, QStringLiteral("kept until a second long line comes"));
  // Four bytes a character: a surrogate pair each.
  QString huge;
  // That makes 4,400,000 bytes in UTF-8, more than the log may hold, but 2,200,000 units in the
  // QString.
  for (int i = 0; i < 1100000; ++i) huge += QString::fromUcs4(U"\U0001F600", 1);
  add_log_line(wifi_log, huge);
  ASSERT_EQ(wifi_log.lines.size(), 2u);
  const QString cut = wifi_log.lines.back();
  EXPECT_TRUE(cut.endsWith(QStringLiteral(" (cut to fit the log)")));
  // 21 is the length of the marker checked above, so what remains is the part of the text that was
  // kept.
  const QString kept = cut.chopped(21);
  // Each character is two units, so an even length that ends in a high and a low surrogate means
  // the last one is whole.
  EXPECT_EQ(kept.size() % 2, 0);
  EXPECT_TRUE(QChar::isHighSurrogate(kept[kept.size() - 2].unicode()));
  EXPECT_TRUE(huge.startsWith(kept));
  EXPECT_LE(saved_bytes(wifi_log), network_log_byte_limit);
  // Another long line leaves room for itself and the short lines after the first.
  add_log_line(wifi_log, QStringLiteral("short"));
  add_log_line(wifi_log, huge);
  // The second long line pushes out the first short line and the first long one. It is cut to the
  // same length as before, whatever else the log holds.
  EXPECT_EQ(log_lines(wifi_log), QStringList({"(2 earlier lines dropped)", "short", cut}));
  EXPECT_LE(saved_bytes(wifi_log), network_log_byte_limit);
}

TEST_F(NetworkLogTest, EveryChangeMovesTheSerialOn) {
  const int64_t before = messages_log.serial;
  messages_log_add(QStringLiteral("a"));
  clear_log(messages_log);
  // Adding counts once and clearing counts once. Clearing empties the byte and dropped counts but
  // must not set the serial back.
  EXPECT_EQ(messages_log.serial, before + 2);
  EXPECT_EQ(messages_log.bytes, 0);
  EXPECT_EQ(messages_log.dropped, 0);
}

}  // namespace
