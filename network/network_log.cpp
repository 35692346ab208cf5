// The network's two logs as state: the WiFi Sim log and the Messages log,
// each bounded in lines and bytes, with the escaping that keeps a message's
// line breaks inside its one line. The windows that show them only read
// these lines; saving and replaying the Messages log is log_replay's.

#include "network/network_log.h"
#include "platform/clock.h"

namespace tarvelo {

NetworkLog wifi_log;
NetworkLog messages_log;
int64_t messages_log_start_ms = 0;

// Room kept for the "(N earlier lines dropped)" line, and the mark a line
// cut to fit the log ends with.
static constexpr int64_t dropped_line_room = 64;
static const QString cut_mark = QStringLiteral(" (cut to fit the log)");

QString escape_log_text(const QString& text) {
  QString out;
  out.reserve(text.size());
  for (QChar c : text) {
    if (c == u'\\') out += QStringLiteral("\\\\");
    else if (c == u'\r') out += QStringLiteral("\\r");
    else if (c == u'\n') out += QStringLiteral("\\n");
    else out += c;
  }
  return out;
}

QString unescape_log_text(const QString& text) {
  QString out;
  out.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    QChar c = text[i];
    QChar next = i + 1 < text.size() ? text[i + 1] : QChar();
    if (c == u'\\' && (next == u'\\' || next == u'r' || next == u'n')) {
      out += next == u'r' ? QChar(u'\r') : next == u'n' ? QChar(u'\n') : QChar(u'\\');
      ++i;
    } else {
      out += c;
    }
  }
  return out;
}

// Bytes of the text as UTF-8, without making the UTF-8.
static int64_t utf8_length(QStringView text) {
  int64_t n = 0;
  for (qsizetype i = 0; i < text.size(); ++i) {
    char16_t u = text[i].unicode();
    if (u < 0x80) n += 1;
    else if (u < 0x800) n += 2;
    else if (QChar::isHighSurrogate(u) && i + 1 < text.size() && QChar::isLowSurrogate(text[i + 1].unicode())) {
      n += 4;
      ++i;
    } else n += 3;
  }
  return n;
}

QString dropped_line(int64_t dropped) {
  return u'(' + QString::number(dropped) + QStringLiteral(" earlier lines dropped)");
}

// The first characters of line that take at most room bytes, a surrogate
// pair never split.
static QString cut_to_bytes(const QString& line, int64_t room) {
  int64_t n = 0;
  qsizetype i = 0;
  while (i < line.size()) {
    qsizetype step = QChar::isHighSurrogate(line[i].unicode()) && i + 1 < line.size() ? 2 : 1;
    int64_t size = utf8_length(QStringView(line).mid(i, step));
    if (n + size > room) break;
    n += size;
    i += step;
  }
  return line.left(i);
}

void add_log_line(NetworkLog& log, const QString& line) {
  const int64_t line_room = network_log_byte_limit - dropped_line_room;
  int64_t size = utf8_length(line) + 1;
  if (size > line_room) {
    QString cut = cut_to_bytes(line, line_room - 1 - utf8_length(cut_mark)) + cut_mark;
    log.lines.push_back(cut);
    size = utf8_length(cut) + 1;
  } else {
    log.lines.push_back(line);
  }
  log.bytes += size;
  auto over = [&log] {
    int64_t marker = log.dropped > 0 ? 1 : 0;
    int64_t marker_bytes = marker ? utf8_length(dropped_line(log.dropped)) + 1 : 0;
    return static_cast<int64_t>(log.lines.size()) + marker > network_log_line_limit ||
           log.bytes + marker_bytes > network_log_byte_limit;
  };
  while (log.lines.size() > 1 && over()) {
    log.bytes -= utf8_length(log.lines.front()) + 1;
    log.lines.pop_front();
    ++log.dropped;
  }
  ++log.serial;
}

QStringList log_lines(const NetworkLog& log) {
  QStringList lines;
  lines.reserve(static_cast<qsizetype>(log.lines.size()) + 1);
  if (log.dropped > 0) lines << dropped_line(log.dropped);
  for (const QString& line : log.lines) lines << line;
  return lines;
}

void clear_log(NetworkLog& log) {
  log.lines.clear();
  log.bytes = 0;
  log.dropped = 0;
  ++log.serial;
}

QString log_time_stamp() {
  int64_t seconds = local_seconds_now() % 86400;
  if (seconds < 0) seconds += 86400;
  return QStringLiteral("%1:%2:%3")
      .arg(seconds / 3600, 2, 10, QChar(u'0'))
      .arg(seconds / 60 % 60, 2, 10, QChar(u'0'))
      .arg(seconds % 60, 2, 10, QChar(u'0'));
}

// "hh:mm:ss" and two spaces before every line the WiFi log adds.
static constexpr qsizetype stamp_length = 10;

void network_log_add(const QString& text) {
  add_log_line(wifi_log, log_time_stamp() + QStringLiteral("  ") + escape_log_text(text));
}

void messages_log_add(const QString& text) {
  add_log_line(messages_log,
               QString::number(milliseconds_now() - messages_log_start_ms) + u' ' + escape_log_text(text));
}

QStringList wifi_log_lines_without_stamps() {
  QStringList lines;
  if (wifi_log.dropped > 0) lines << dropped_line(wifi_log.dropped);
  for (const QString& line : wifi_log.lines) lines << line.mid(stamp_length);
  return lines;
}

void reset_network_logs() {
  clear_log(wifi_log);
  clear_log(messages_log);
  messages_log_start_ms = milliseconds_now();
}

}  // namespace tarvelo
