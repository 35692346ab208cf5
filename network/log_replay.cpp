// The Messages log as a file (network_log.txt) and a saved log replayed as
// timed input on the main window's 60 ms timer. Nothing read from a file is
// trusted: a line's time must be a whole number within bounds, the file's
// size is limited, and every text goes to the program as a message would.

#include "network/log_replay.h"
#include "environment/status_bar.h"
#include "interpreter/text_files.h"
#include "network/messages.h"
#include "network/network_log.h"
#include "network/web_browser.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/files.h"

namespace tarvelo {

std::deque<ReplayLine> replay_queue;
int replay_active = 0;
int64_t replay_start_ms = 0;

static const QString file_header = QStringLiteral(
    "# Tarvelo network log: ms KIND topic-or-address | message. Lines with # (what the program sent) are skipped "
    "by Replay.");

QString network_log_file_text() {
  QString text = file_header + QStringLiteral("\r\n");
  for (const QString& line : log_lines(messages_log)) {
    QString kept = line;
    kept.remove(u'\r');
    text += kept + u'\n';
  }
  return text;
}

bool write_network_log_file(const QString& path) {
  return save_file_atomically(path, network_log_file_text().toUtf8(), 0);
}

// The file's own name, after its last folder separator.
static QString name_without_folder(const QString& path) {
  qsizetype at = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
  return path.mid(at + 1);
}

void save_network_log() {
  QString path = request_save_file(QStringLiteral("Save the network log"), QStringLiteral("network_log.txt"),
                                   QStringLiteral("Text (*.txt)|*.txt"));
  if (path.isEmpty()) return;
  if (!name_without_folder(path).contains(u'.')) path += QStringLiteral(".txt");
  if (write_network_log_file(path)) set_status_text(QStringLiteral("Saved ") + name_without_folder(path));
  else set_status_text(QStringLiteral("Cannot write ") + absolute_file_path(path));
}

// The time field of a saved line: digits only, 0 to latest_replay_time_ms.
static bool read_replay_time(QStringView field, int64_t& ms) {
  if (field.isEmpty() || field.size() > 10) return false;
  ms = 0;
  for (QChar c : field) {
    if (c < u'0' || c > u'9') return false;
    ms = ms * 10 + (c.unicode() - u'0');
  }
  return ms <= latest_replay_time_ms;
}

int64_t load_replay_text(const QString& text, int64_t& skipped) {
  replay_queue.clear();
  skipped = 0;
  int64_t last_time = -1, last_due = 0;
  for (const QString& raw : normalise_line_ends(text).split(u'\n')) {
    const QString line = raw.trimmed();
    if (line.isEmpty() || line.startsWith(u'#')) continue;
    qsizetype space = line.indexOf(u' ');
    const QStringView field = QStringView(line).left(space < 0 ? line.size() : space);
    int64_t time = 0;
    if (!read_replay_time(field, time)) {
      ++skipped;
      continue;
    }
    // A time going back is a later run of the saved log: it goes on from
    // where the line before was due.
    const int64_t due = last_time < 0 ? 0 : last_due + std::max<int64_t>(0, time - last_time);
    replay_queue.push_back({due, line.mid(field.size())});
    last_time = time;
    last_due = due;
  }
  return static_cast<int64_t>(replay_queue.size());
}

bool load_network_replay_file(const QString& path) {
  QByteArray bytes;
  if (!read_whole_file(path, replay_file_byte_limit, bytes)) {
    set_status_text(QStringLiteral("Cannot open ") + path);
    return false;
  }
  int64_t skipped = 0;
  const int64_t messages = load_replay_text(decode_text_bytes(bytes), skipped);
  replay_start_ms = milliseconds_now();
  replay_active = messages > 0 ? 1 : 0;
  messages_log_add(QStringLiteral("# replaying ") + name_without_folder(path) + QStringLiteral(" (") +
                   QString::number(messages) + QStringLiteral(" messages, ") + QString::number(skipped) +
                   QStringLiteral(" lines skipped)"));
  return true;
}

void load_network_replay() {
  const QString path = request_open_file(QStringLiteral("Replay network messages"), QString(),
                                         QStringLiteral("Text (*.txt)|*.txt|All files (*.*)|*.*"));
  if (!path.isEmpty()) load_network_replay_file(path);
}

void stop_network_replay() {
  if (!replay_active) return;
  replay_active = 0;
  replay_queue.clear();
  messages_log_add(QStringLiteral("# replay stopped"));
}

// One due line: its kind, and the text before and after its first "|".
static void replay_line(const QString& saved) {
  const QString line = saved.trimmed();
  qsizetype space = line.indexOf(u' ');
  const QString kind = line.left(space < 0 ? line.size() : space).toUpper();
  const QString rest = space < 0 ? QString() : line.mid(space + 1).trimmed();
  qsizetype bar = rest.indexOf(u'|');
  const QString a = unescape_log_text((bar < 0 ? rest : rest.left(bar)).trimmed());
  const QString b = bar < 0 ? QString() : unescape_log_text(rest.mid(bar + 1).trimmed());
  if (kind == QStringLiteral("MQTT")) deliver_network_message(1, a, b);
  else if (kind == QStringLiteral("UDP")) deliver_network_message(2, a, b);
  else if (kind == QStringLiteral("GET")) browser_get(a);
}

void replay_network_step() {
  if (!replay_active) return;
  const int64_t elapsed = milliseconds_now() - replay_start_ms;
  while (!replay_queue.empty() && elapsed >= replay_queue.front().due_ms) {
    const QString line = replay_queue.front().line;
    replay_queue.pop_front();
    replay_line(line);
  }
  if (replay_queue.empty()) {
    replay_active = 0;
    messages_log_add(QStringLiteral("# replay finished"));
  }
}

void reset_log_replay() {
  replay_queue.clear();
  replay_active = 0;
  replay_start_ms = 0;
}

}  // namespace tarvelo
