#pragma once
#include <cstdint>
#include <QString>

namespace tarvelo {

// The program's TCP client connection of this run and the address it names.
extern int tcp_client_open;
extern QString tcp_client_host;

// The time server WEB NTP names when the program gives none: shown in the
// logs and the console only, never contacted.
extern const QString default_ntp_server;
// The longest part of a request's first line the Messages log shows.
constexpr int request_line_shown = 200;

// WEB NTP [offset [, server$]], read after the word NTP.
void web_ntp();
// WEB TCP CLIENT ..., when the scan is at TCP CLIENT: takes it and gives
// true; otherwise leaves the scan where it was and gives false.
bool web_tcp_client_command();
// WEB OPEN, CLOSE, SMTP and REQUEST: takes the one the scan is at and gives
// true; false with the scan untouched for any other word.
bool web_client_command();

// Raises command + " needs a real network, ...".
void raise_needs_real_network(const QString& command);

// The seconds (since 1970) of a fixed time server answer,
// "dd/mm/yyyy hh:mm:ss" or "dd/mm/yyyy hh:mm" of a real date of 1970 to
// 2099; -1 for any other text.
int64_t ntp_answer_seconds(const QString& text);
// Seconds as "dd/mm/yyyy hh:mm:ss".
QString ntp_time_stamp(int64_t seconds);
// The reply box's text with every line end CR LF (a lone CR kept).
QString tcp_reply_with_crlf(const QString& text);
// The Messages log's part of a request: its text before the first CR, cut
// after request_line_shown characters with "...".
QString request_first_line(const QString& query);

// The TCP client closed, at every run's start and end.
void reset_web_client();

}  // namespace tarvelo
