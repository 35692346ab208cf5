// Cleaning what a real Pico sends and checking what will be sent to it
// against its code page. The bytes themselves are the serial link's.

#include "device_link/pico_text.h"
#include "interpreter/text_files.h"

namespace tarvelo {

static const QChar esc(27);

QString clean_pico_text(const QString& text) {
  QString kept;
  kept.reserve(text.size());
  const qsizetype n = text.size();
  for (qsizetype i = 0; i < n; ++i) {
    const QChar c = text[i];
    if (c == esc) {
      if (i + 1 < n && text[i + 1] == QLatin1Char('[')) {
        // A control sequence: parameters up to its final character.
        i += 2;
        while (i < n && !(text[i].unicode() >= 64 && text[i].unicode() <= 126)) ++i;
      } else {
        ++i;
      }
      continue;
    }
    const unsigned code = c.unicode();
    if (code == 13 || code == 10 || code == 9) {
      kept += c;
      continue;
    }
    // Controls, DEL and the C1 codes the code page leaves unassigned.
    if (code < 32 || (code >= 127 && code <= 159)) continue;
    kept += c;
  }
  kept.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  kept.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return kept;
}

QString pico_bytes_to_text(const QByteArray& bytes) {
  QByteArray without_nuls = bytes;
  without_nuls.replace('\0', QByteArray());
  return decode_windows_1252(without_nuls);
}

qsizetype first_character_outside_code_page(const QString& text) {
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QString one(text[i]);
    if (text[i] != QLatin1Char('?') && encode_windows_1252(one) == QByteArrayLiteral("?")) return i;
  }
  return -1;
}

QString code_page_refusal(const QString& program) {
  const qsizetype at = first_character_outside_code_page(program);
  if (at < 0) return QString();
  const qsizetype line = program.left(at).count(QLatin1Char('\n')) + 1;
  // A character outside the basic plane is shown whole, not half of it.
  QString held(program[at]);
  if (program[at].isHighSurrogate() && at + 1 < program.size()) held += program[at + 1];
  return QStringLiteral("Line ") + QString::number(line) + QStringLiteral(" holds ") + held +
         QStringLiteral(", which the Pico's code page cannot carry: nothing was sent");
}

}  // namespace tarvelo
