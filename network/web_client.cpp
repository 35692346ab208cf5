// The WEB sub-commands that talk to the outside world as a client: the time
// service (NTP), the TCP client connection and its requests, answered from
// the Network Messages window's reply box, and the refusal of the forms that
// would need a real network. No host is ever resolved or contacted: what
// would go out is written to the logs.

#include "network/web_client.h"
#include <cmath>
#include <QRegularExpression>
#include "interpreter/console.h"
#include "interpreter/date_functions.h"
#include "interpreter/errors.h"
#include "interpreter/evaluator.h"
#include "interpreter/long_strings.h"
#include "interpreter/numeric.h"
#include "interpreter/scanner.h"
#include "interpreter/simulated_clock.h"
#include "network/network_log.h"
#include "network/network_messages_window.h"
#include "network/web_command.h"
#include "network/wifi.h"
#include "platform/clock.h"

namespace tarvelo {

// Turns parsed WEB client statements into changes of a little shared state and lines in the logs.
// The NTP, OPEN and REQUEST handlers read their arguments to the end before they act, so a
// mistyped statement changes nothing. OPEN raises the flag and stores the address, REQUEST needs
// the flag, and CLOSE or the reset lowers it. A request's answer is the reply box's text, put into
// the program's long string. NTP uses none of this: its result is clock_offset, the simulated
// clock's distance from the PC clock.
int tcp_client_open = 0;
QString tcp_client_host;

const QString default_ntp_server = QStringLiteral("pool.ntp.org");

// Shared by the forms that are recognised but refused, so they give one wording. It only raises
// the error; the callers then return true, which keeps the dispatcher from going on to its unknown
// command message.
void raise_needs_real_network(const QString& command) {
  raise_error(command + QStringLiteral(" needs a real network, which Tarvelo doesn't simulate yet. Use Check and "
                                       "Deploy (F2) to run it on the WebMite"));
}

// ---- NTP ----

int64_t ntp_answer_seconds(const QString& text) {
  // Matched against the whole trimmed text, with exactly two or four digits per field, so the
  // toInt calls below cannot meet anything but digits. A single digit day such as 1/02/2024 gives
  // -1.
  static const QRegularExpression form(
      QStringLiteral("^(\\d{2})/(\\d{2})/(\\d{4}) (\\d{2}):(\\d{2})(?::(\\d{2}))?$"));
  const QRegularExpressionMatch match = form.match(text.trimmed());
  if (!match.hasMatch()) return -1;
  const int64_t day = match.captured(1).toInt();
  const int64_t month = match.captured(2).toInt();
  const int64_t year = match.captured(3).toInt();
  const int64_t hour = match.captured(4).toInt();
  const int64_t minute = match.captured(5).toInt();
  // The seconds group is optional and captures nothing when absent: "05/03/2024 14:30" is taken as
  // 14:30:00.
  const int64_t second = match.captured(6).isEmpty() ? 0 : match.captured(6).toInt();
  // Only a real day and time: nothing rolls over into the next month or day.
  if (year < 1970 || year > 2099 || !valid_calendar_day(year, month, day)) return -1;
  if (hour > 23 || minute > 59 || second > 59) return -1;
  // The year is at least 1970 here, so a real answer is never negative and -1 stays free to mean
  // no answer.
  return date_to_seconds(year, month, day, hour, minute, second);
}

static QString two_digits(int64_t n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

// The inverse of ntp_answer_seconds: fields are padded to two digits, so 5 March 2024 gives
// "05/03/2024", which the form there accepts again.
QString ntp_time_stamp(int64_t seconds) {
  const DateParts p = date_parts_of(seconds);
  return two_digits(p.day) + u'/' + two_digits(p.month) + u'/' + QString::number(p.year) + u' ' + two_digits(p.hour) +
         u':' + two_digits(p.minute) + u':' + two_digits(p.second);
}

// NTP is dispatched before the general WiFi test of execute_web_command, so the connection is
// tested here. Arguments come first, then the range, the WiFi and the packet loss; the clock
// changes only when all of them pass.
void web_ntp() {
  double offset = 0;
  QString server = default_ntp_server;
  if (!at_end_of_statement()) {
    offset = evaluate_number();
    if (error_flag) return;
    if (accept_token(',')) {
      server = evaluate_string_expression();
      if (error_flag) return;
    }
  }
  // Raises an error only when text is left after the arguments, hence the test of error_flag
  // straight after it.
  raise_syntax_error();
  if (error_flag) return;
  // Written so that NaN is refused too.
  if (!(offset >= -12 && offset <= 14)) {
    raise_error(QStringLiteral("Time offset must be -12 to 14 hours"));
    return;
  }
  if (!wifi_connected) {
    raise_error(QStringLiteral("WEB NTP: WiFi is not connected"));
    return;
  }
  apply_network_latency();
  if (packet_lost()) {
    network_log_add(QStringLiteral("NTP request to ") + server + QStringLiteral(" lost"));
    raise_error(QStringLiteral("WEB NTP: no response from ") + server);
    return;
  }
  // One reading of the PC clock gives both the answer and the offset from
  // it, so a second turning between them cannot shift the clock.
  const int64_t local = local_seconds_now();
  // Taking the zone offset off local time gives UTC, the base a time server answers in. The
  // program's own offset is added further down.
  int64_t time = local - local_zone_offset_seconds();
  if (!ntp_time_text.isEmpty()) {
    const int64_t fixed = ntp_answer_seconds(ntp_time_text);
    // A fixed text that is not a real date and time is passed over, and the PC clock's time
    // stands.
    if (fixed >= 0) time = fixed;
  }
  // Hours may have a fraction: 5.5 becomes 19800 seconds. The offset is added to a fixed answer as
  // well as to the PC's time.
  time += static_cast<int64_t>(std::llround(offset * 3600));
  // Stored as a difference, not as a time, so the simulated clock goes on running with the PC
  // clock. If the answer is an hour ahead of local, this is 3600.
  clock_offset = time - local;
  const QString stamp = ntp_time_stamp(time);
  network_log_add(QStringLiteral("NTP from ") + server + QStringLiteral(": ") + stamp);
  print_console_line(QStringLiteral("ntp address ") + server);
  print_console_line(QStringLiteral("got ntp response: ") + stamp);
}

// ---- the TCP client ----

QString request_first_line(const QString& query) {
  const QString line = query.section(u'\r', 0, 0);
  // A line of exactly request_line_shown characters stays whole. With the limit at 200, one of 201
  // is shown as 200 characters and "...", or 199 when a surrogate pair straddles the cut.
  if (line.size() <= request_line_shown) return line;
  // Never half a surrogate pair at the cut.
  const qsizetype cut = line[request_line_shown - 1].isHighSurrogate() ? request_line_shown - 1 : request_line_shown;
  return line.left(cut) + QStringLiteral("...");
}

QString tcp_reply_with_crlf(const QString& text) {
  QString reply = text;
  // CR LF is first reduced to LF so that the next step cannot double the CR. "a CR LF b LF c"
  // becomes "a LF b LF c", then each LF becomes CR LF; without this step the first line end would
  // come out as CR CR LF.
  reply.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  reply.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
  return reply;
}

static void raise_request_usage() {
  raise_error(QStringLiteral("Use WEB TCP CLIENT REQUEST query$, buff%() [, timeout]"));
}

// Syntax is tested before the connection, so a malformed request gives its usage error even when
// no client is open. Nothing is logged until both have passed.
static void tcp_client_request() {
  const QString query = evaluate_string_expression();
  if (error_flag) return;
  if (!accept_token(',')) return raise_request_usage();
  LongString target;
  if (!read_long_string_argument(target)) return;
  if (accept_token(',')) {
    // The timeout is evaluated only so that a bad expression raises its error; the value is not
    // used.
    evaluate_number();
    if (error_flag) return;
  }
  raise_syntax_error();
  if (error_flag) return;
  if (!tcp_client_open) {
    raise_error(QStringLiteral("WEB TCP CLIENT REQUEST: no connection (use WEB OPEN TCP CLIENT first)"));
    return;
  }
  messages_log_add(QStringLiteral("# TCP CLIENT REQUEST to ") + tcp_client_host + QStringLiteral(" | ") +
                   request_first_line(query));
  // Only marks the program as paused and returns: the reply below is stored at once, in this same
  // statement.
  apply_network_latency();
  if (packet_lost()) {
    messages_log_add(QStringLiteral("TCP reply lost (Packet loss)"));
    raise_error(QStringLiteral("WEB TCP CLIENT REQUEST: no response from ") + tcp_client_host);
    return;
  }
  const QString reply = tcp_reply_with_crlf(tcp_reply_box_text());
  store_long_string(target, reply);
  // When storing raised an error the reply is not logged as received; the request line already
  // stands in the log.
  if (error_flag) return;
  messages_log_add(QStringLiteral("TCP reply ") + QString::number(reply.size()) +
                   QStringLiteral(" characters (the Messages window's reply)"));
}

bool web_tcp_client_command() {
  const int64_t start = scan_pos;
  if (!accept_keyword(QStringLiteral("TCP"))) return false;
  if (!accept_keyword(QStringLiteral("CLIENT"))) {
    // TCP is given back to the scan because execute_web_command tries web_tcp next, and that
    // branch has to read the word again.
    scan_pos = start;
    return false;
  }
  if (accept_keyword(QStringLiteral("REQUEST"))) tcp_client_request();
  else if (accept_keyword(QStringLiteral("STREAM"))) raise_needs_real_network(QStringLiteral("WEB TCP CLIENT STREAM"));
  else raise_request_usage();
  return true;
}

static void open_tcp_client() {
  const QString address = evaluate_string_expression();
  if (error_flag) return;
  int64_t port = 0;
  if (accept_token(',')) {
    // The port serves the log line alone and is not kept with the address. Left out, it shows as
    // 0, as in "host:0".
    port = rounded_integer(evaluate_number());
    if (error_flag) return;
  }
  raise_syntax_error();
  if (error_flag) return;
  apply_network_latency();
  // No earlier connection is looked for: a second OPEN replaces the address and the flag simply
  // stays 1.
  tcp_client_open = 1;
  tcp_client_host = address;
  messages_log_add(QStringLiteral("# OPEN TCP CLIENT ") + address + u':' + QString::number(port));
}

static void web_open() {
  const int64_t start = scan_pos;
  if (accept_keyword(QStringLiteral("TCP")) && accept_keyword(QStringLiteral("CLIENT"))) return open_tcp_client();
  scan_pos = start;
  raise_needs_real_network(QStringLiteral("WEB OPEN TCP STREAM"));
}

// Whatever follows CLOSE is read leniently: the firmware's forms name the
// connection in words.
static void web_close() {
  skip_remaining_arguments();
  if (error_flag) return;
  // Closing with nothing open is neither logged nor an error. The address stays behind, but
  // REQUEST tests the flag before it uses it.
  if (tcp_client_open) messages_log_add(QStringLiteral("# CLOSE TCP CLIENT ") + tcp_client_host);
  tcp_client_open = 0;
}

bool web_client_command() {
  if (accept_keyword(QStringLiteral("OPEN"))) web_open();
  else if (accept_keyword(QStringLiteral("CLOSE"))) web_close();
  else if (accept_keyword(QStringLiteral("SMTP"))) raise_needs_real_network(QStringLiteral("WEB SMTP"));
  else if (accept_keyword(QStringLiteral("REQUEST"))) raise_needs_real_network(QStringLiteral("WEB REQUEST"));
  else return false;
  return true;
}

void reset_web_client() {
  tcp_client_open = 0;
  tcp_client_host.clear();
}

}  // namespace tarvelo
