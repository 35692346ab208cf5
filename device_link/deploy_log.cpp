// The deploy log: its lines with their seconds, the TX and RX escapes and
// the RX line rules, and deploy_log.txt. The job's steps decide what is
// logged; this file only keeps and formats it.

#include "device_link/deploy_log.h"
#include "device_link/device_link_seams.h"
#include "platform/clock.h"
#include "platform/files.h"

namespace tarvelo {

QString deploy_log_text;
int64_t deploy_start_ms = 0;
QString rx_log_line;
int rx_last_was_cr = 0;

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

void deploy_log_add(const QString& text) {
  const QString line = deploy_log_line(milliseconds_now() - deploy_start_ms, text);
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
}

}  // namespace tarvelo
