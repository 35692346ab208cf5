// The read-back compare: asks the real Pico for LIST ALL over the open link
// and compares its lines with the program's, both normalised, logging the
// count and the first differences. The link and the log are serial_link's
// and deploy_log's; what a difference means for the job is Check and Deploy's.

#include "device_link/read_back.h"
#include "device_link/deploy_log.h"
#include "device_link/serial_link.h"
#include <QSet>
#include <QStringList>

namespace tarvelo {

static constexpr int listing_timeout_ms = 30000;
static constexpr int logged_difference_limit = 8;

// A side of the compare: the non-blank lines normalised and as written.
struct ListingLines {
  QStringList normalised;
  QStringList written;
};

QString normalise_listing_line(const QString& line) {
  QString out;
  out.reserve(line.size() + 4);
  // Only spaces and TABs go: a non-breaking space from the code page is
  // the program's own character. A CR left by a CR LF text goes too.
  for (QChar c : line)
    if (c != QLatin1Char(' ') && c != QLatin1Char('\t') && c != QLatin1Char('\r')) out += c;
  out = out.toUpper();
  if (out.startsWith(QLatin1Char('?'))) out.replace(0, 1, QStringLiteral("PRINT"));
  return out;
}

static ListingLines listing_lines(const QString& text) {
  ListingLines lines;
  for (const QString& line : text.split(QLatin1Char('\n'))) {
    QString normal = normalise_listing_line(line);
    if (normal.isEmpty()) continue;
    lines.normalised.append(normal);
    lines.written.append(line);
  }
  return lines;
}

// A board that refuses LIST ALL answers one error line; an error line
// among a listing is the board's too unless the program holds that line.
static bool answer_holds_board_error(const ListingLines& pico, const ListingLines& program) {
  QSet<QString> program_lines;
  for (qsizetype i = 0; i < pico.written.size(); ++i) {
    if (!pico.written[i].trimmed().toUpper().startsWith(QLatin1String("ERROR"))) continue;
    if (program_lines.isEmpty()) program_lines = QSet<QString>(program.normalised.begin(), program.normalised.end());
    if (!program_lines.contains(pico.normalised[i])) return true;
  }
  return false;
}

static QString side_line(const char* label, qsizetype position, const QStringList& written) {
  const QString head = QLatin1String(label) + QString::number(position + 1) + QStringLiteral(": ");
  return head + (position < written.size() ? written[position] : QStringLiteral("(nothing)"));
}

int64_t compare_listing(const QString& program_text, int64_t& matched) {
  matched = 0;
  const ListingLines program = listing_lines(program_text);
  const QString answer = ask_pico(QStringLiteral("LIST ALL"), listing_timeout_ms);
  if (pico_answer_timed_out) return -1;
  const ListingLines pico = listing_lines(answer);
  if (answer_holds_board_error(pico, program)) return -1;

  const qsizetype a = program.normalised.size();
  const qsizetype b = pico.normalised.size();
  deploy_log_add(QStringLiteral("Compare: Tarvelo has ") + QString::number(a) + QStringLiteral(" line(s), the Pico listed ") +
                 QString::number(b));
  int64_t differences = 0;
  for (qsizetype i = 0; i < std::max(a, b); ++i) {
    const QString x = i < a ? program.normalised[i] : QString();
    const QString y = i < b ? pico.normalised[i] : QString();
    if (x == y) {
      ++matched;
      continue;
    }
    if (++differences > logged_difference_limit) continue;
    deploy_log_add(side_line("  Tarvelo ", i, program.written));
    deploy_log_add(side_line("  Pico    ", i, pico.written));
  }
  return differences;
}

}  // namespace tarvelo
