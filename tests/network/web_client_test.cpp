// The time service's answer and its shift of the simulated clock, the TCP
// client's texts, and what of it lives for one run.

#include "network_fixture.h"
#include <QRegularExpression>
#include "interpreter/date_functions.h"
#include "interpreter/simulated_clock.h"
#include "network/web_client.h"
#include "network/wifi_sim_actions.h"
#include "platform/clock.h"

using namespace tarvelo;
using tarvelo_test::NetworkFixture;

namespace {

using WebClientTest = NetworkFixture;

// Takes the year first, while the texts in the table below put the day first.
int64_t seconds_of(int64_t y, int64_t mo, int64_t d, int64_t h, int64_t mi, int64_t s) {
  return date_to_seconds(y, mo, d, h, mi, s);
}

// The form is day, month and year with two, two and four digits, then hours and minutes, with
// seconds optional and spaces around it ignored. Years run from 1970 to 2099, and the day must
// exist: 29/02 passes in 2024 and fails in 2025.
TEST_F(WebClientTest, AFixedAnswerIsTakenOnlyWhenItIsARealDateOfEitherForm) {
  struct Row {
    const char* text;
    int64_t seconds;  // -1: not an answer, the PC clock is used
  } rows[] = {
      {"01/02/2025 10:00", seconds_of(2025, 2, 1, 10, 0, 0)},
      {"01/02/2025 10:00:59", seconds_of(2025, 2, 1, 10, 0, 59)},
      {"  29/02/2024 23:59:59 ", seconds_of(2024, 2, 29, 23, 59, 59)},
      {"01/01/1970 00:00", 0},
      {"31/12/2099 23:59:59", seconds_of(2099, 12, 31, 23, 59, 59)},
      {"31/02/2025 10:00", -1},
      {"29/02/2025 10:00", -1},
      {"31/04/2025 10:00", -1},
      {"01/02/2025 24:00", -1},
      {"01/02/2025 10:60", -1},
      {"01/02/2025 10:00:60", -1},
      {"31/12/1969 23:59", -1},
      {"01/01/2100 00:00", -1},
      {"00/02/2025 10:00", -1},
      {"01/13/2025 10:00", -1},
      {"1/2/2025 10:00", -1},
      {"01-02-2025 10:00", -1},
      {"01/02/2025", -1},
      {"01/02/2025 10:00 extra", -1},
      {"", -1},
  };
  // The first second of 1970 is a real answer of 0, which is why a refusal has to be -1.
  for (const Row& row : rows) EXPECT_EQ(ntp_answer_seconds(QString::fromUtf8(row.text)), row.seconds) << row.text;
}

// Hours become seconds by rounding to the nearest, with halves going away from zero. 1 / 7200 of
// an hour is half a second and gives 1, 1 / 7201 is just under and gives 0, and 13.9999 hours are
// 50399.64 seconds and give 50400.
TEST_F(WebClientTest, TheOffsetMovesTheFixedAnswerByWholeSeconds) {
  set_ntp_time_text(QStringLiteral("01/02/2025 10:00"));
  const int64_t answer = seconds_of(2025, 2, 1, 10, 0, 0);
  struct Row {
    // This is program text, not a number: it is pasted into the statement, so a row can hold an
    // expression.
    const char* offset;
    int64_t shift;
  } rows[] = {{"0", 0},          {"1", 3600},     {"-12", -43200},     {"14", 50400},
              {"5.5", 19800},    {"-0.25", -900}, {"1 / 7200", 1},     {"-1 / 7200", -1},
              {"1 / 7201", 0},   {"13.9999", 50400}};
  for (const Row& row : rows) {
    // Each row starts from an unshifted clock and an empty console, as the check of the second
    // line counts from the console's start.
    clock_offset = 0;
    console_lines.clear();
    run_program({(QStringLiteral("WEB NTP ") + QString::fromUtf8(row.offset)).toUtf8().constData()});
    EXPECT_EQ(error_message, QString()) << row.offset;
    // The simulated time is the PC's local time plus clock_offset, so the sum is what the
    // program's clock shows. For "5.5" that is 15:30 on the same day.
    EXPECT_EQ(clock_offset + local_seconds_now(), answer + row.shift) << row.offset;
    EXPECT_EQ(lines().value(1), QStringLiteral("got ntp response: ") + ntp_time_stamp(answer + row.shift)) << row.offset;
  }
}

TEST_F(WebClientTest, WithoutAFixedAnswerTheClockIsThePcsUtcTimePlusTheOffset) {
  // An empty text and a date that does not exist must take the same way out, to the PC's clock.
  for (const char* text : {"", "31/02/2025 10:00"}) {
    set_ntp_time_text(QString::fromUtf8(text));
    clock_offset = 0;
    run_program({"WEB NTP 2, \"time.example\""});
    // clock_offset is measured from local time, so the PC's zone has to be taken off to get UTC.
    // On a PC one hour ahead of UTC, 2 hours give 7200 - 3600 = 3600.
    EXPECT_EQ(clock_offset, 7200 - local_zone_offset_seconds()) << text;
    EXPECT_EQ(lines().value(0), QStringLiteral("ntp address time.example"));
    EXPECT_EQ(wifi_lines().last(), QStringLiteral("NTP from time.example: ") +
                                       ntp_time_stamp(local_seconds_now() - local_zone_offset_seconds() + 7200));
  }
}

TEST_F(WebClientTest, ARefusedNtpLeavesTheClockAndTheLogsAlone) {
  set_ntp_time_text(QStringLiteral("01/02/2025 10:00"));
  // A value other than zero, so that setting the clock back would be noticed as well as moving it.
  clock_offset = 123;
  const QStringList before = wifi_lines();
  struct Row {
    const char* statement;
    const char* message;
  } rows[] = {
      {"WEB NTP 14.5", "Time offset must be -12 to 14 hours"},
      {"WEB NTP -12.001", "Time offset must be -12 to 14 hours"},
      {"WEB NTP 1, \"a\", 2", "Syntax error near ', 2'"},
      {"WEB NTP \"x\"", "Expected a number"},
  };
  // The WiFi is still joined for these rows, so each error comes from the arguments. The limits
  // themselves are allowed, as the offset test takes both -12 and 14.
  for (const Row& row : rows) {
    run_program({row.statement});
    EXPECT_EQ(error_message, QString::fromUtf8(row.message)) << row.statement;
  }
  // Now the arguments are good and only the WiFi is missing.
  wifi_connected = 0;
  run_program({"WEB NTP 1"});
  EXPECT_EQ(error_message, QStringLiteral("WEB NTP: WiFi is not connected"));
  EXPECT_EQ(clock_offset, 123);
  EXPECT_EQ(wifi_lines(), before);
}

TEST_F(WebClientTest, TheLogShowsARequestsFirstLineCutAtTwoHundredCharacters) {
  // Exactly as long as the log will show, so it stays whole, and one character more brings the
  // dots.
  const QString long_line(request_line_shown, u'x');
  struct Row {
    QString query;
    QString shown;
  } rows[] = {
      {QString(), QString()},
      {QStringLiteral("GET / HTTP/1.1\r\nHost: h\r\n\r\n"), QStringLiteral("GET / HTTP/1.1")},
      {QStringLiteral("\r\nafter"), QString()},
      {long_line, long_line},
      {long_line + u'y', long_line + QStringLiteral("...")},
      {long_line + QStringLiteral("\r\nmore"), long_line},
      // An emoji across the cut goes whole.
      {long_line.left(request_line_shown - 1) + QStringLiteral("\U0001F600z"),
       long_line.left(request_line_shown - 1) + QStringLiteral("...")},
  };
  // The length is taken from the first line alone: a full line followed by "\r\nmore" gets no
  // dots. The emoji is two units with the limit between them, so the cut moves back by one.
  for (const Row& row : rows) EXPECT_EQ(request_first_line(row.query), row.shown) << row.query.toStdString();
}

TEST_F(WebClientTest, EveryLineEndOfTheReplyBecomesCrLf) {
  struct Row {
    const char* box;
    const char* reply;
  } rows[] = {{"", ""},
              {"a\nb", "a\r\nb"},
              {"a\r\nb\r\n", "a\r\nb\r\n"},
              {"\n\n", "\r\n\r\n"},
              {"a\rb", "a\rb"},
              {"a\r\r\nb", "a\r\r\nb"}};
  // Only a line feed without a carriage return right before it gets one. In "\n\n" the second
  // follows a line feed, so both are changed, while a carriage return alone is left as it is.
  for (const Row& row : rows)
    EXPECT_EQ(tcp_reply_with_crlf(QString::fromUtf8(row.box)), QString::fromUtf8(row.reply)) << row.box;
}

// Opening, the request and the time service each wait 250 ms, and WEB CLOSE waits for nothing, so
// the last two times are equal.
TEST_F(WebClientTest, TheClientAndItsRequestsWaitTheLatencyInARun) {
  set_network_latency(250);
  run_program({"DIM b%(40)", "t = TIMER", "WEB OPEN TCP CLIENT \"h\", 80", "PRINT TIMER - t",
               "WEB TCP CLIENT REQUEST \"GET /\", b%()", "PRINT TIMER - t", "WEB NTP", "PRINT TIMER - t",
               "WEB CLOSE", "PRINT TIMER - t"});
  EXPECT_EQ(error_message, QString());
  // A positive number is printed with a space before it, so this keeps the times and leaves out
  // the lines the WEB statements print themselves.
  EXPECT_EQ(lines().filter(QRegularExpression(QStringLiteral("^ \\d"))),
            QStringList({" 250", " 500", " 750", " 750"}));
}

TEST_F(WebClientTest, TheClientClosesWithTheRunButTheClockKeepsItsTime) {
  set_ntp_time_text(QStringLiteral("01/02/2025 10:00"));
  run_program({"WEB OPEN TCP CLIENT \"h\", 80", "WEB NTP 1"});
  ASSERT_EQ(error_message, QString());
  const int64_t offset = clock_offset;
  // The program never closed the client; the end of the run did.
  EXPECT_EQ(tcp_client_open, 0);
  EXPECT_EQ(tcp_client_host, QString());
  // A CLOSE with nothing open logs nothing.
  const QStringList before = message_lines();
  // IGNORE lets the run go on past the refused request so its message can be printed. The error is
  // then cleared, so the final 0 shows that closing with nothing open raises none.
  run_program({"DIM b%(40)", "ON ERROR IGNORE", "WEB TCP CLIENT REQUEST \"GET /\", b%()", "PRINT MM.ERRMSG$",
               "ON ERROR CLEAR", "WEB CLOSE TCP CLIENT", "PRINT MM.ERRNO"});
  EXPECT_EQ(lines().mid(lines().size() - 2),
            QStringList({"WEB TCP CLIENT REQUEST: no connection (use WEB OPEN TCP CLIENT first)", " 0"}));
  // The second run neither starts nor ends with a reset of the clock, unlike the client.
  EXPECT_EQ(clock_offset, offset);
  EXPECT_EQ(message_lines(), before);
}

}  // namespace
