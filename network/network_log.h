#pragma once
#include <cstdint>
#include <deque>
#include <QString>
#include <QStringList>

namespace tarvelo {

// One log of the network: its lines oldest first, what they take as UTF-8
// with their line ends, and how many older lines were let go. serial moves
// on at every change, so a window showing the log can tell it is behind.
struct NetworkLog {
  std::deque<QString> lines;
  int64_t bytes = 0;
  int64_t dropped = 0;
  int64_t serial = 0;
};

// Each log keeps at most this many lines and bytes, its "(N earlier lines
// dropped)" line counted; the byte limit leaves room for the saved file's
// header within the largest file a replay reads.
constexpr int network_log_line_limit = 2000;
constexpr int64_t network_log_byte_limit = 4 * 1024 * 1024 - 1024;

// The WiFi Sim window's log ("hh:mm:ss  text") and the Network Messages
// window's log ("ms text", ms since the run started).
extern NetworkLog wifi_log;
extern NetworkLog messages_log;
// The time the current run started: the base of the Messages log's times.
extern int64_t messages_log_start_ms;

// CR, LF and backslash written as \r, \n and \\, so a line stays one line;
// unescape_log_text undoes it (any other backslash stays as it is).
QString escape_log_text(const QString& text);
QString unescape_log_text(const QString& text);

// Appends one line, the oldest lines going past the limits; a line too
// long for the log by itself is cut to fit.
void add_log_line(NetworkLog& log, const QString& line);
// "(N earlier lines dropped)".
QString dropped_line(int64_t dropped);
// The lines as shown: "(N earlier lines dropped)" first when any were.
QStringList log_lines(const NetworkLog& log);
void clear_log(NetworkLog& log);

// The local time of day as "hh:mm:ss".
QString log_time_stamp();
// The WiFi log: the stamp, two spaces, the text escaped.
void network_log_add(const QString& text);
// The Messages log: ms since messages_log_start_ms, a space, the text escaped.
void messages_log_add(const QString& text);
// The WiFi log's lines without their stamps (the runner's report).
QStringList wifi_log_lines_without_stamps();

void reset_network_logs();

}  // namespace tarvelo
