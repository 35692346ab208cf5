// XMODEM sending of the program: the data and its packets, the CRC, the
// start on the Pico's NAK or C, the blocks with their answers and resends,
// CAN, EOT and the prompt after it. The port and the log are serial_link's
// and deploy_log's.

#include "device_link/xmodem.h"
#include "device_link/deploy_log.h"
#include "device_link/deploy_window.h"
#include "device_link/pico_text.h"
#include "device_link/serial_link.h"
#include "interpreter/text_files.h"
#include "platform/clock.h"

namespace tarvelo {

namespace {

// Sends the program as numbered packets and lets each one wait for the Pico's answer before the
// next goes out. xmodem_send_program runs the steps in a fixed order: the command, the mode from
// choose_mode, the blocks through send_block, EOT, then the prompt. Protocol bytes are read with
// pico_read_byte and so stay out of pico_received_text, which the wait for the prompt fills at the
// end. A timeout, a Cancel and a lost port all read as -1; pico_port and deploy_cancel tell them
// apart.
constexpr int start_limit_ms = 15000;
constexpr int answer_limit_ms = 10000;
constexpr int max_tries = 10;
constexpr int max_eot = 5;
// A mode byte counts only when no text follows it this long.
constexpr int alone_ms = 100;
// Text the Pico sends instead of the protocol is read until it pauses this
// long, or this much has come.
constexpr int text_quiet_ms = 100;
constexpr qsizetype text_limit = 4096;

// How one wait for an answer ended. A NAK or silence sends the block again while tries remain, an
// ACK finishes the block, and the others end the transfer.
enum Answer { answer_ack, answer_nak, answer_can, answer_cancel, answer_silence, answer_text, answer_lost };

// Starts at 33 so that a space doesn't count as text; the -1 of a failed read is refused too.
bool is_printable(int byte) { return byte >= 33 && byte <= 126; }

// The rest of a text answer that began with first.
QByteArray read_text_answer(int first) {
  QByteArray text(1, static_cast<char>(first));
  while (text.size() < text_limit) {
    // Each byte gets a fresh 100 ms, so the reply ends at the first pause, not after a fixed total
    // time.
    const int byte = pico_read_byte(text_quiet_ms);
    if (byte < 0) break;
    text.append(static_cast<char>(byte));
  }
  return text;
}

void log_text_answer(const QByteArray& text) {
  deploy_log_add(QStringLiteral("RX: ") + rx_log_text(text).trimmed());
}

// The mode the Pico asked for: 0 checksum, 1 CRC, -1 none (logged).
int choose_mode() {
  QByteArray echo;
  bool echo_done = false;
  int mode = -1;
  QByteArray text;
  const int64_t start = milliseconds_now();
  // Reads in slices of 200 ms, so the 15-second limit and the state of the link are looked at
  // between bytes.
  while (mode < 0 && text.isEmpty() && pico_link_usable() && milliseconds_now() - start <= start_limit_ms) {
    const int byte = pico_read_byte(200);
    if (byte < 0 || byte == '\r') continue;
    // Up to the first line feed everything is the echo of the command. The C in RECEIVE would
    // otherwise be taken for the CRC request.
    if (!echo_done) {
      if (byte == '\n')
        echo_done = true;
      else if (echo.size() < text_limit)
        echo.append(static_cast<char>(byte));
      continue;
    }
    if (byte == xmodem_nak) mode = 0;
    else if (byte == xmodem_crc_request) mode = 1;
    else if (is_printable(byte)) text = read_text_answer(byte);
    else if (byte != '\n' && byte != ' ' && echo.size() < text_limit) echo.append(static_cast<char>(byte));
  }
  // The mode byte must stand alone: "C" may be the first letter of a reply.
  const int64_t chosen = milliseconds_now();
  // For 100 ms after the mode byte, printable text turns the choice back. With C followed by
  // "an't", the C is put in front again, the log gets the whole word and the mode becomes -1. A
  // repeated C or NAK is only the Pico asking again, so it is passed over.
  while (mode >= 0 && pico_link_usable() && milliseconds_now() - chosen < alone_ms) {
    const int byte = pico_read_byte(static_cast<int>(alone_ms - (milliseconds_now() - chosen)));
    if (byte < 0 || byte == '\r' || byte == '\n' || byte == ' ') continue;
    if (byte == (mode ? xmodem_crc_request : xmodem_nak)) continue;
    if (!is_printable(byte)) continue;
    text = QByteArray(1, static_cast<char>(mode ? xmodem_crc_request : xmodem_nak)) + read_text_answer(byte);
    mode = -1;
  }
  if (!echo.isEmpty()) deploy_log_add(QStringLiteral("RX: ") + rx_log_text(echo));
  if (!text.isEmpty()) {
    log_text_answer(text);
    deploy_log_add(QStringLiteral("The Pico answered with text, not NAK or C: XMODEM didn't start"));
    return -1;
  }
  // Only a real timeout is reported here: a lost port has already been logged by the link, and a
  // Cancel isn't a missing answer.
  if (mode < 0 && pico_port && !deploy_cancel)
    deploy_log_add(QStringLiteral("No NAK or C from the Pico in 15 seconds: XMODEM didn't start"));
  return mode;
}

Answer wait_for_answer(QByteArray& text) {
  const int64_t written = milliseconds_now();
  // The limit is tested between reads of up to 500 ms, so silence may be noticed about half a
  // second late.
  while (milliseconds_now() - written <= answer_limit_ms) {
    const int byte = pico_read_byte(500);
    // Looked at before the byte, because a lost port and a Cancel also come back as -1. The port
    // goes first: without it no CAN can be sent.
    if (!pico_port) return answer_lost;
    if (deploy_cancel) return answer_cancel;
    if (byte == xmodem_ack) return answer_ack;
    if (byte == xmodem_nak) return answer_nak;
    if (byte == xmodem_can) return answer_can;
    // Text or the prompt: the Pico has left XMODEM; other bytes are noise.
    if (is_printable(byte)) {
      text = read_text_answer(byte);
      return answer_text;
    }
  }
  return answer_silence;
}

// Three CANs tell the Pico to leave XMODEM. pico_write_bytes doesn't look at deploy_cancel, so
// they still go out after a Cancel.
void abandon() {
  pico_write_bytes(QByteArray(3, static_cast<char>(xmodem_can)));
  deploy_log_add(QStringLiteral("TX: <18><18><18> (CAN: XMODEM abandoned)"));
}

// One block until it is acknowledged; false when the transfer ends.
bool send_block(const QByteArray& data, int64_t k, qsizetype n, bool crc_mode) {
  // Built once, so every resend carries the same block number and the same bytes.
  const QByteArray packet = xmodem_packet(data, k, crc_mode);
  const QString block = QStringLiteral("Block ") + QString::number(k);
  // The loop has no condition of its own; a return ends it, at the latest after the tenth try.
  for (int tries = 1;; ++tries) {
    if (!pico_write_bytes(packet)) return false;
    QByteArray text;
    const Answer answer = wait_for_answer(text);
    switch (answer) {
      case answer_ack:
        set_deploy_step_result(3, QStringLiteral("XMODEM block ") + QString::number(k) + QStringLiteral(" of ") +
                                      QString::number(n));
        return true;
      case answer_lost: return false;
      case answer_text:
        // Resending would type the packet at the prompt.
        log_text_answer(text);
        deploy_log_add(block + QStringLiteral(": the Pico left XMODEM and answered with text"));
        return false;
      case answer_can: deploy_log_add(block + QStringLiteral(": the Pico cancelled (CAN)")); break;
      case answer_cancel: deploy_log_add(block + QStringLiteral(": cancelled")); break;
      case answer_nak:
        deploy_log_add(tries < max_tries ? block + QStringLiteral(": NAK, sending it again (") + QString::number(tries) + QStringLiteral(")")
                                         : block + QStringLiteral(": NAK for the tenth time, giving up"));
        break;
      case answer_silence:
        deploy_log_add(tries < max_tries ? block + QStringLiteral(": no answer in 10 seconds (") + QString::number(tries) + QStringLiteral(")")
                                         : block + QStringLiteral(": no answer in 10 seconds for the tenth time, giving up"));
        break;
    }
    // CAN and Cancel end at once, whatever tries are left. Tries 1 to 9 with NAK or silence fall
    // through to the next round.
    if (answer == answer_can || answer == answer_cancel || tries >= max_tries) {
      abandon();
      return false;
    }
  }
}

bool end_transfer() {
  // Anything but ACK, a timeout included, sends EOT again, five times at most with up to 5 seconds
  // for each answer.
  for (int i = 0; i < max_eot && pico_port; ++i) {
    pico_write_bytes(QByteArray(1, static_cast<char>(xmodem_eot)));
    deploy_log_add(QStringLiteral("TX: <04> EOT"));
    const int c = pico_read_byte(5000);
    if (c == xmodem_ack) {
      deploy_log_add(QStringLiteral("RX: <06> ACK"));
      return true;
    }
    deploy_log_add(QStringLiteral("RX: ") + QString::number(c) + QStringLiteral(" (expected ACK)"));
  }
  return false;
}

}  // namespace

uint16_t xmodem_crc16(const unsigned char* bytes, int count) {
  uint16_t crc = 0;
  for (int i = 0; i < count; ++i) {
    // The byte enters at the top of the CRC and eight shifts work it through. For the single byte
    // 0x01 the CRC starts as 0x0100, is 0x8000 after seven shifts, and the eighth pushes the bit
    // out and leaves 0x1021.
    crc ^= static_cast<uint16_t>(bytes[i] << 8);
    for (int bit = 0; bit < 8; ++bit) crc = (crc & 0x8000) ? static_cast<uint16_t>((crc << 1) ^ 0x1021) : static_cast<uint16_t>(crc << 1);
  }
  return crc;
}

QByteArray xmodem_program_data(const QString& text) {
  QString crlf = normalise_line_ends(text);
  crlf.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
  // The extra CR LF means the data is never empty: an empty program still gives 2 bytes and so one
  // block.
  return encode_windows_1252(crlf + QStringLiteral("\r\n"));
}

qsizetype xmodem_block_count(const QByteArray& data) {
  // Rounds up: 128 bytes give 255 / 128 = 1 block, 129 give 256 / 128 = 2.
  return (data.size() + xmodem_block_bytes - 1) / xmodem_block_bytes;
}

QByteArray xmodem_packet(const QByteArray& data, int64_t k, bool crc_mode) {
  // k must lie between 1 and the block count. With 300 bytes, block 3 starts at 256, takes the
  // last 44 and gets 84 pad bytes.
  QByteArray block = data.mid((k - 1) * xmodem_block_bytes, xmodem_block_bytes);
  block.append(QByteArray(xmodem_block_bytes - block.size(), static_cast<char>(xmodem_pad)));
  // The number wraps after 255: block 256 goes out as 0 with complement 255, block 257 as 1 with
  // 254.
  const auto number = static_cast<unsigned char>(k & 0xFF);
  QByteArray packet;
  packet.reserve(3 + xmodem_block_bytes + 2);
  packet.append(static_cast<char>(xmodem_soh));
  packet.append(static_cast<char>(number));
  packet.append(static_cast<char>(255 - number));
  packet.append(block);
  const auto* bytes = reinterpret_cast<const unsigned char*>(block.constData());
  if (crc_mode) {
    const uint16_t crc = xmodem_crc16(bytes, xmodem_block_bytes);
    // High byte first. The CRC covers the 128 data bytes with their padding, not the three header
    // bytes.
    packet.append(static_cast<char>(crc >> 8));
    packet.append(static_cast<char>(crc & 0xFF));
  } else {
    unsigned sum = 0;
    for (int i = 0; i < xmodem_block_bytes; ++i) sum += bytes[i];
    // Only the low 8 bits are sent: a block of pad bytes alone sums to 128 * 26 = 3328, which goes
    // out as 0.
    packet.append(static_cast<char>(sum & 0xFF));
  }
  return packet;
}

bool xmodem_send_program(const QString& text) {
  // Asked before anything is sent, so a refused program leaves the Pico at its prompt.
  const QString refusal = code_page_refusal(text);
  if (!refusal.isEmpty()) {
    deploy_log_add(refusal);
    return false;
  }
  const QByteArray data = xmodem_program_data(text);
  const qsizetype n = xmodem_block_count(data);
  pico_received_text.clear();
  pico_answer_overflowed = 0;
  pico_send(QStringLiteral("XMODEM RECEIVE\r"));
  deploy_log_add(QStringLiteral("Waiting for the Pico to ask for the first block (NAK = checksum, C = CRC) ..."));
  const int mode = choose_mode();
  if (mode < 0) return false;
  deploy_log_add((mode ? QStringLiteral("RX: C - CRC mode, ") : QStringLiteral("RX: <15> NAK - checksum mode, ")) +
                 QString::number(n) + QStringLiteral(" block(s) of 128 bytes (") + QString::number(data.size()) +
                 QStringLiteral(" bytes)"));
  // Further NAKs or Cs the Pico sent while it waited.
  sleep_milliseconds(20);
  // A NAK left over here would be read as the answer to block 1 and have it sent twice.
  discard_pico_input();
  for (qsizetype k = 1; k <= n; ++k)
    if (!send_block(data, k, n, mode == 1)) return false;
  deploy_log_add(QStringLiteral("TX: ") + QString::number(n) + QStringLiteral(" block(s), all ACKed"));
  const bool acked = end_transfer();
  // Emptied so that the search for ERROR below sees only what arrives after the EOT exchange.
  pico_received_text.clear();
  pico_answer_overflowed = 0;
  wait_for_pico_prompt(5000);
  return acked && !clean_pico_text(pico_received_text).toUpper().contains(QStringLiteral("ERROR"));
}

}  // namespace tarvelo
