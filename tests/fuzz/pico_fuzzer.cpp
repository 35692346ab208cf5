// Fuzz target: what a real Pico sends, through the readers of the deploy
// link: the RX log's line rules, the code-page decoding, the cleaning of
// terminal codes and the answer of a question. Each reader's promises are
// checked: the log's lines are printable ASCII, the cleaned text holds no
// ESC, CR or other control but LF and TAB, and an answer is a part of it.

#include "fuzz_common.h"
#include <cstdlib>
#include "device_link/deploy_log.h"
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
  tarvelo_fuzz::reset_all_state();
  return 0;
}
