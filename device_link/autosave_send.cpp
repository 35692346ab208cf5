// AUTOSAVE sending: starting AUTOSAVE only when the Pico echoed it,
// typing the lines while watching for an error line, Cancel's Ctrl+C and
// the Ctrl+Z that ends it. The port and the log are serial_link's and
// deploy_log's.

#include "device_link/autosave_send.h"
#include <algorithm>
#include <QSet>
#include "device_link/deploy_log.h"
#include "device_link/deploy_window.h"
#include "device_link/pico_text.h"
#include "device_link/serial_link.h"
#include "environment/settings.h"
#include "interpreter/text_files.h"

namespace tarvelo {

namespace {

bool has_error(const QString& received) {
  return clean_pico_text(received).toUpper().contains(QStringLiteral("ERROR"));
}

// The Pico is in AUTOSAVE when its echo came back and no prompt after it.
bool autosave_started(const QString& received) {
  const QString cleaned = clean_pico_text(received);
  const qsizetype echo = cleaned.toUpper().indexOf(QStringLiteral("AUTOSAVE"));
  if (echo < 0) return false;
  const QString after = cleaned.mid(echo + 8).trimmed();
  return !after.endsWith(QLatin1Char('>'));
}

// Splits what arrived into whole lines, keeping a partial one for later.
QStringList take_received_lines(QString& partial) {
  partial += pico_received_text;
  pico_received_text.clear();
  pico_answer_overflowed = 0;
  QStringList lines;
  qsizetype from = 0;
  for (qsizetype i = 0; i < partial.size(); ++i) {
    if (partial[i] != QLatin1Char('\r') && partial[i] != QLatin1Char('\n')) continue;
    lines.append(clean_pico_text(partial.mid(from, i - from)).trimmed());
    from = i + 1;
  }
  partial.remove(0, from);
  // An endless line is judged by what it holds so far.
  if (partial.size() > pico_read_limit) {
    lines.append(clean_pico_text(partial).trimmed());
    partial.clear();
  }
  return lines;
}

// A line the Pico wrote itself that reports an error.
QString error_line(const QStringList& lines, const QSet<QString>& sent) {
  for (const QString& line : lines)
    if (line.toUpper().startsWith(QStringLiteral("ERROR")) && !sent.contains(line)) return line;
  return QString();
}

void stop_autosave() { pico_send(QString(QChar(3))); }

}  // namespace

bool autosave_send_program(const QString& text) {
  const QString refusal = code_page_refusal(text);
  if (!refusal.isEmpty()) {
    deploy_log_add(refusal);
    return false;
  }
  const QStringList lines = normalise_line_ends(text).split(QLatin1Char('\n'));
  const int delay = std::clamp(settings_record.options.deploy_line_delay, 0, autosave_max_line_delay_ms);
  pico_received_text.clear();
  pico_answer_overflowed = 0;
  pico_send(QStringLiteral("AUTOSAVE\r"));
  pico_wait(400);
  if (!pico_link_usable() || has_error(pico_received_text)) return false;
  if (!autosave_started(pico_received_text)) {
    deploy_log_add(QStringLiteral("The Pico didn't start AUTOSAVE: nothing was typed"));
    return false;
  }
  pico_received_text.clear();
  QString partial;
  QSet<QString> sent;
  for (qsizetype i = 1; i <= lines.size(); ++i) {
    const QString& line = lines[i - 1];
    sent.insert(clean_pico_text(line).trimmed());
    pico_send(line + QStringLiteral("\r"));
    pico_wait(delay);
    if (!pico_port) return false;
    if (deploy_cancel) {
      stop_autosave();
      return false;
    }
    const QString error = error_line(take_received_lines(partial), sent);
    if (!error.isEmpty()) {
      deploy_log_add(QStringLiteral("The Pico reported an error at line ") + QString::number(i) +
                     QStringLiteral(": typing stopped, nothing saved"));
      stop_autosave();
      return false;
    }
    if (i % 10 == 0)
      set_deploy_step_result(3, QStringLiteral("AUTOSAVE line ") + QString::number(i) + QStringLiteral(" of ") +
                                    QString::number(lines.size()));
  }
  pico_received_text.clear();
  pico_answer_overflowed = 0;
  pico_send(QString(QChar(26)), QStringLiteral("<1A> (Ctrl+Z: end of AUTOSAVE)"));
  if (!wait_for_pico_prompt(8000)) return false;
  return !has_error(pico_received_text);
}

}  // namespace tarvelo
