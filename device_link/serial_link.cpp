// The real Pico's port during a job: sending and logging text, receiving
// into pico_received_text, single-byte reads, the waits that pump events
// for Cancel, the prompt rule, breaking in and asking one command. The log
// lines are deploy_log's; the window around the job is Check and Deploy's.

#include "device_link/serial_link.h"
#include "device_link/deploy_log.h"
#include "device_link/pico_text.h"
#include "environment/numbers.h"
#include "interpreter/text_files.h"
#include "platform/clock.h"
#include "platform/events.h"
#include <QStringList>

namespace tarvelo {

int pico_port = 0;
QString pico_received_text;
int64_t pico_last_data_ms = 0;
int deploy_cancel = 0;
int pico_answer_timed_out = 0;
int pico_port_lost = 0;
int pico_answer_overflowed = 0;

// Bytes read from the port and not yet taken; a read fills it only when it
// is empty, so it never holds more than one read of the port's buffer.
static QByteArray pico_pending_bytes;

// A pump takes at most this many events, so a flood of them cannot hold a
// wait past its deadline.
static constexpr int pump_event_limit = 1000;
// The prompt test cleans only the end of what arrived.
static constexpr qsizetype prompt_tail_chars = 1024;

static void port_went_away(SerialError error) {
  close_serial_port(pico_port);
  pico_port = 0;
  pico_port_lost = 1;
  pico_pending_bytes.clear();
  rx_log_flush();
  deploy_log_add(QStringLiteral("The port went away: ") + serial_error_text(error));
}

bool open_pico_port(const QString& name, SerialError& error) {
  close_pico_port();
  pico_port_lost = 0;
  pico_port = open_serial_port(name, pico_baud, error);
  return pico_port != 0;
}

void close_pico_port() {
  if (pico_port) close_serial_port(pico_port);
  pico_port = 0;
  pico_pending_bytes.clear();
}

int hand_over_pico_port() {
  while (pico_port && !pico_pending_bytes.isEmpty()) pico_receive();
  const int port = pico_port;
  pico_port = 0;
  pico_pending_bytes.clear();
  return port;
}

bool pico_link_usable() { return pico_port != 0 && !deploy_cancel; }

// Fills the pending bytes from the port when they are used up.
static bool fill_pending() {
  if (!pico_port) return false;
  if (!pico_pending_bytes.isEmpty()) return true;
  SerialError error = serial_ok;
  if (!read_serial_port(pico_port, pico_pending_bytes, error)) {
    port_went_away(error);
    return false;
  }
  return true;
}

static void wait_on_port(int ms) {
  if (!pico_port || !pico_pending_bytes.isEmpty()) return;
  SerialError error = serial_ok;
  if (!wait_serial_port(pico_port, ms, error)) port_went_away(error);
}

bool pico_write_bytes(const QByteArray& bytes) {
  if (!pico_port) return false;
  SerialError error = serial_ok;
  // Qt sends nothing until the bytes are flushed or its loop runs.
  if (!write_serial_port(pico_port, bytes, error) ||
      (!flush_serial_port(pico_port, 10000, error) && error != serial_timed_out)) {
    port_went_away(error);
    return false;
  }
  return true;
}

void pico_send(const QString& text, const QString& label) {
  if (!pico_port) return;
  rx_log_flush();
  deploy_log_add(QStringLiteral("TX: ") + (label.isEmpty() ? tx_log_text(text) : label));
  pico_write_bytes(encode_windows_1252(text));
}

int pico_receive() {
  if (!fill_pending()) return 0;
  const qsizetype n = std::min<qsizetype>(pico_pending_bytes.size(), pico_read_limit);
  if (n == 0) return 0;
  const QByteArray bytes = pico_pending_bytes.left(n);
  pico_pending_bytes.remove(0, n);
  const QString text = pico_bytes_to_text(bytes);
  if (pico_received_text.size() + text.size() <= pico_answer_limit)
    pico_received_text += text;
  else
    pico_answer_overflowed = 1;
  pico_last_data_ms = milliseconds_now();
  rx_log_add(bytes);
  return static_cast<int>(n);
}

static int take_pending_byte() {
  if (pico_pending_bytes.isEmpty()) return -1;
  const int byte = static_cast<unsigned char>(pico_pending_bytes[0]);
  pico_pending_bytes.remove(0, 1);
  return byte;
}

int pico_read_byte(int timeout_ms) {
  const int64_t start = milliseconds_now();
  for (;;) {
    if (!fill_pending()) return -1;
    int byte = take_pending_byte();
    if (byte >= 0) return byte;
    if (deploy_cancel || milliseconds_now() - start >= timeout_ms) return -1;
    // The other end often answers while events are pumped: look again
    // before waiting on the port.
    pump_deploy_events();
    if (deploy_cancel || !fill_pending()) return -1;
    if (pico_pending_bytes.isEmpty()) wait_on_port(2);
  }
}

void discard_pico_input() {
  // A board that never stops sending is left to the next wait's deadline.
  for (int reads = 0; reads < 64 && fill_pending() && !pico_pending_bytes.isEmpty(); ++reads)
    pico_pending_bytes.clear();
}

void pico_wait(int ms) {
  const int64_t start = milliseconds_now();
  while (pico_link_usable() && milliseconds_now() - start < ms) {
    if (pico_receive() == 0) {
      pump_deploy_events();
      if (pico_receive() == 0) wait_on_port(5);
    }
  }
}

static bool cancel_event(const EventRecord& event) {
  if (event.window != window_deploy) return false;
  if (event.kind == event_close) return true;
  return event.kind == event_control && event.control == control_deploy_cancel && event.type == control_change;
}

void pump_deploy_events() {
  EventRecord event;
  for (int taken = 0; taken < pump_event_limit && take_event_without_waiting(event); ++taken)
    if (cancel_event(event)) deploy_cancel = 1;
}

static bool ends_in_prompt() {
  QString tail = clean_pico_text(pico_received_text.right(prompt_tail_chars));
  while (!tail.isEmpty() && tail.back() == QLatin1Char(' ')) tail.chop(1);
  return tail.endsWith(QLatin1Char('>'));
}

bool wait_for_pico_prompt(int timeout_ms) {
  const int64_t start = milliseconds_now();
  pico_last_data_ms = start;
  bool found = false;
  while (pico_port && !pico_answer_overflowed) {
    if (pico_receive() == 0) {
      wait_on_port(5);
      if (ends_in_prompt() && milliseconds_now() - pico_last_data_ms > 299) {
        found = true;
        break;
      }
    }
    pump_deploy_events();
    if (milliseconds_now() - start >= timeout_ms || deploy_cancel) break;
  }
  rx_log_flush();
  return found;
}

bool break_into_pico() {
  pico_send(QString(QChar(3)));
  pico_wait(250);
  pico_send(QString(QChar(3)));
  pico_wait(250);
  pico_received_text.clear();
  pico_answer_overflowed = 0;
  pico_send(QStringLiteral("\r"));
  return wait_for_pico_prompt(2500);
}

QString ask_pico(const QString& command, int timeout_ms) {
  pico_received_text.clear();
  pico_answer_overflowed = 0;
  pico_send(command + QStringLiteral("\r"));
  pico_answer_timed_out = !wait_for_pico_prompt(timeout_ms);
  return pico_answer_of(pico_received_text);
}

QString pico_answer_of(const QString& received) {
  const QStringList lines = clean_pico_text(received).split(QLatin1Char('\n'));
  QString answer;
  for (qsizetype i = 1; i + 1 < lines.size(); ++i) answer += lines[i] + QLatin1Char('\n');
  answer.chop(answer.isEmpty() ? 0 : 1);
  return answer;
}

void reset_serial_link() {
  close_pico_port();
  pico_received_text.clear();
  pico_last_data_ms = 0;
  deploy_cancel = 0;
  pico_answer_timed_out = 0;
  pico_port_lost = 0;
  pico_answer_overflowed = 0;
}

}  // namespace tarvelo
