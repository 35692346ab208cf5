// The deploy log: its lines with their seconds, the TX and RX escapes and
// the RX line rules, and deploy_log.txt. The job's steps decide what is
// logged; this file only keeps and formats it.

#include "device_link/deploy_log.h"
#include "device_link/deploy_window.h"
#include <QRegularExpression>
#include "platform/clock.h"
#include "platform/files.h"
#include <algorithm>

namespace tarvelo {

QString deploy_log_text;
int64_t deploy_start_ms = 0;
QString rx_log_line;
int rx_last_was_cr = 0;
QStringList deploy_log_secrets;

// A bare secret shorter than this is masked only between its quotes.
static constexpr qsizetype bare_secret_length = 4;

void start_deploy_log() {
  deploy_log_text.clear();
  rx_log_line.clear();
  rx_last_was_cr = 0;
  deploy_start_ms = milliseconds_now();
  clear_deploy_log_view();
}

QString deploy_log_line(int64_t ms_since_start, const QString& text) {
  const QString seconds = QString::number(static_cast<double>(ms_since_start) / 1000.0, 'f', 3);
  return QStringLiteral("[") + seconds.rightJustified(8, QLatin1Char(' ')) + QStringLiteral("] ") + text;
}

QString mask_deploy_secrets(const QString& text) {
  QString bare = text;
  for (const QString& secret : deploy_log_secrets)
    if (secret.size() >= bare_secret_length) bare.replace(secret, QStringLiteral("***"));
  // Each line's literals as its quotes pair them: a search for "secret"
  // alone can take a closing and an opening quote for a pair, and so use
  // up the quotes of a real literal that follows.
  QString out;
  out.reserve(bare.size());
  qsizetype i = 0;
  while (i < bare.size()) {
    const QChar c = bare[i];
    if (c != u'"') {
      out += c;
      ++i;
      continue;
    }
    qsizetype end = i + 1;
    while (end < bare.size() && bare[end] != u'"' && bare[end] != u'\n') ++end;
    if (end == bare.size() || bare[end] != u'"') {
      out += bare.mid(i, end - i);
      i = end;
      continue;
    }
    const QString literal = bare.mid(i + 1, end - i - 1);
    out += deploy_log_secrets.contains(literal) ? QStringLiteral("\"***\"") : bare.mid(i, end - i + 1);
    i = end + 1;
  }
  // A piece that starts inside a literal pairs its quotes the other way.
  for (const QString& secret : deploy_log_secrets) out.replace(u'"' + secret + u'"', QStringLiteral("\"***\""));
  return out;
}

// The literals of one statement's rest, up to its end (a colon or a
// comment outside the strings).
static void add_statement_literals(const QString& line, qsizetype from, QStringList& secrets) {
  for (qsizetype i = from; i < line.size(); ++i) {
    const QChar c = line[i];
    if (c == u':' || c == u'\'') return;
    if (c != u'"') continue;
    const qsizetype end = line.indexOf(u'"', i + 1);
    const QString literal = line.mid(i + 1, end < 0 ? -1 : end - i - 1);
    if (!literal.isEmpty() && !secrets.contains(literal)) secrets.append(literal);
    if (end < 0) return;
    i = end;
  }
}

QStringList program_secrets(const QString& program) {
  static const QRegularExpression opening(
      QStringLiteral("\\b(?:OPTION\\s+WIFI|WEB\\s+(?:MQTT\\s+)?CONNECT)\\b"),
      QRegularExpression::CaseInsensitiveOption);
  QStringList secrets;
  for (const QString& line : program.split(u'\n')) {
    // Only where the words stand outside a string literal.
    bool in_string = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
      if (line[i] == u'"') in_string = !in_string;
      if (in_string) continue;
      if (line[i] == u'\'') break;
      const QRegularExpressionMatch match = opening.match(line, i, QRegularExpression::NormalMatch,
                                                          QRegularExpression::AnchorAtOffsetMatchOption);
      if (!match.hasMatch()) continue;
      add_statement_literals(line, match.capturedEnd(), secrets);
      i = match.capturedEnd() - 1;
    }
  }
  // Longest first, so a secret inside another never leaves a piece of it.
  std::sort(secrets.begin(), secrets.end(), [](const QString& a, const QString& b) { return a.size() > b.size(); });
  return secrets;
}

void deploy_log_add(const QString& text) {
  const QString line = deploy_log_line(milliseconds_now() - deploy_start_ms, mask_deploy_secrets(text));
  deploy_log_text += line + QStringLiteral("\r\n");
  show_deploy_log_line(line);
}

static QString hex_escape(unsigned code) {
  return QStringLiteral("<%1>").arg(code, 2, 16, QLatin1Char('0')).toUpper();
}

QString tx_log_text(const QString& text) {
  QString out;
  for (QChar c : text) {
    const unsigned code = c.unicode();
    if (code == 13)
      out += QStringLiteral("<CR>");
    else if (code < 32 || (code >= 127 && code <= 255))
      out += hex_escape(code);
    else
      out += c;
  }
  return out;
}

static void add_received_character(QString& out, unsigned code) {
  if (code < 32 || code > 126)
    out += hex_escape(code);
  else
    out += QLatin1Char(static_cast<char>(code));
}

QString rx_log_text(const QByteArray& bytes) {
  QString out;
  for (char byte : bytes) add_received_character(out, static_cast<unsigned char>(byte));
  return out;
}

void rx_log_add(const QByteArray& bytes) {
  for (char byte : bytes) {
    const unsigned code = static_cast<unsigned char>(byte);
    if (code == 13) {
      deploy_log_add(QStringLiteral("RX: ") + rx_log_line);
      rx_log_line.clear();
      rx_last_was_cr = 1;
      continue;
    }
    if (code == 10) {
      if (!rx_last_was_cr) {
        deploy_log_add(QStringLiteral("RX: ") + rx_log_line);
        rx_log_line.clear();
      }
      rx_last_was_cr = 0;
      continue;
    }
    rx_last_was_cr = 0;
    add_received_character(rx_log_line, code);
  }
}

void rx_log_flush() {
  if (rx_log_line.isEmpty()) return;
  deploy_log_add(QStringLiteral("RX: ") + rx_log_line);
  rx_log_line.clear();
}

QString deploy_log_path() { return data_folder() + QStringLiteral("/deploy_log.txt"); }

bool save_deploy_log() { return save_private_file(deploy_log_path(), deploy_log_text.toUtf8()); }

void reset_deploy_log() {
  deploy_log_text.clear();
  rx_log_line.clear();
  rx_last_was_cr = 0;
  deploy_start_ms = 0;
  deploy_log_secrets.clear();
}

}  // namespace tarvelo
