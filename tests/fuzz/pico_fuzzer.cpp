// Fuzz target: what a real Pico sends, through the readers of the deploy
// link: the RX log's line rules, the code-page decoding, the cleaning of
// terminal codes, the answer of a question, the monitor's terminal and the
// read-back's normal form, and the secrets a program's text gives the log.
// Each reader's promises are checked: the log's
// lines are printable ASCII, the cleaned text holds no ESC, CR or other
// control but LF and TAB, an answer is a part of it, the monitor's lines
// hold no control and at most 4096 characters, and a normal form has no
// space or TAB and is its own normal form, and no secret is left between
// its quotes once the text is masked.

#include "fuzz_common.h"
#include <cstdlib>
#include "device_link/deploy_log.h"
#include "device_link/monitor.h"
#include "device_link/read_back.h"
#include "interpreter/console.h"
#include "device_link/pico_text.h"
#include "device_link/serial_link.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tarvelo;
  const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  start_deploy_log();
  rx_log_add(bytes);
  rx_log_flush();
  for (QChar c : deploy_log_text)
    if (c.unicode() > 126 || (c.unicode() < 32 && c != QLatin1Char('\r') && c != QLatin1Char('\n'))) std::abort();

  const QString received = pico_bytes_to_text(bytes);
  if (received.contains(QChar(0))) std::abort();
  const QString cleaned = clean_pico_text(received);
  for (QChar c : cleaned) {
    const unsigned code = c.unicode();
    if (code == 27 || code == 13 || code == 127 || (code < 32 && code != 10 && code != 9)) std::abort();
    if (code >= 128 && code <= 159) std::abort();
  }
  // Cleaning what is already clean changes nothing.
  if (clean_pico_text(cleaned) != cleaned) std::abort();
  const QString answer = pico_answer_of(received);
  if (!cleaned.contains(answer)) std::abort();
  first_character_outside_code_page(cleaned);
  code_page_refusal(cleaned);

  // The monitor takes the text in two pieces, as two reads would bring it.
  const qsizetype cut = size > 0 ? data[0] % (received.size() + 1) : 0;
  monitor_terminal_feed(received.left(cut));
  monitor_terminal_feed(received.mid(cut));
  monitor_flush_line();
  if (monitor_escape_params.size() > monitor_escape_limit) std::abort();
  for (const QString& line : console_lines) {
    if (line.size() > monitor_line_limit) std::abort();
    for (QChar c : line)
      if (c.unicode() < 32 || (c.unicode() >= 127 && c.unicode() <= 159)) std::abort();
  }
  for (const QString& line : received.split(QLatin1Char('\n'))) {
    const QString normal = normalise_listing_line(line);
    if (normal.contains(QLatin1Char(' ')) || normal.contains(QLatin1Char('\t'))) std::abort();
    if (normalise_listing_line(normal) != normal) std::abort();
  }
  // The text as a program whose secrets the log hides.
  deploy_log_secrets = program_secrets(received);
  const QString masked = mask_deploy_secrets(received);
  // The literals as each line's quotes pair them; a bare short secret may stay.
  for (const QString& line : masked.split(QLatin1Char('\n'))) {
    const QStringList pieces = line.split(QLatin1Char('"'));
    for (qsizetype k = 1; k + 1 < pieces.size(); k += 2)
      if (!pieces[k].contains(QLatin1Char('*')) && deploy_log_secrets.contains(pieces[k])) std::abort();
  }
  tarvelo_fuzz::reset_all_state();
  return 0;
}
