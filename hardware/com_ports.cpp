// COM1 and COM2: what the program sends is cut into lines for the Serial
// Terminal's log (the window writes it), what the user sends there is
// queued for the program to read.

#include "hardware/com_ports.h"
#include "hardware/serial_terminal_window.h"

namespace tarvelo {

std::array<int64_t, 3> com_file_number{};
std::array<QString, 3> com_receive_buffer;
std::array<QString, 3> com_transmit_buffer;

static QString& transmit_buffer(int port) { return com_transmit_buffer[static_cast<size_t>(port)]; }

void com_transmit(int port, const QString& text) {
  QString& buffer = transmit_buffer(port);
  buffer += text;
  qsizetype start = 0;
  for (;;) {
    qsizetype end = start;
    while (end < buffer.size() && buffer[end] != u'\r' && buffer[end] != u'\n') ++end;
    if (end == buffer.size()) break;
    serial_terminal_log(port, QStringLiteral(">"), buffer.mid(start, end - start));
    start = end + 1;
    if (buffer[end] == u'\r' && start < buffer.size() && buffer[start] == u'\n') ++start;
  }
  buffer.remove(0, start);
}

void flush_com_transmit(int port) {
  QString& buffer = transmit_buffer(port);
  if (buffer.isEmpty()) return;
  serial_terminal_log(port, QStringLiteral(">"), buffer);
  buffer.clear();
}

void com_receive_from_terminal(int port, const QString& text) {
  if (port < 1 || port > 2) return;
  if (com_file_number[static_cast<size_t>(port)] != 0) {
    com_receive_buffer[static_cast<size_t>(port)] += text;
    serial_terminal_log(port, QStringLiteral("<"), QString(text).remove(u'\r'));
  } else {
    serial_terminal_log(port, QStringLiteral("*"), QStringLiteral("not open in the program - nothing received"));
  }
}

void reset_com_ports() {
  for (size_t port = 1; port <= 2; ++port) {
    com_file_number[port] = 0;
    com_receive_buffer[port].clear();
    com_transmit_buffer[port].clear();
  }
}

}  // namespace tarvelo
