// COM1 and COM2 and the Serial Terminal that stands for the device at the
// other end of the wire: what the program sends is logged line by line,
// what the user sends is queued for the program to read.

#include "hardware/com_ports.h"
#include "environment/numbers.h"
#include "environment/serial_terminal_window.h"
#include "platform/desktop.h"

namespace tarvelo {

std::array<int64_t, 3> com_file_number{};
std::array<QString, 3> com_receive_buffer;
std::array<QString, 3> com_transmit_buffer;

// How many lines the log control holds.
static int serial_log_lines = 0;

static QString& transmit_buffer(int port) { return com_transmit_buffer[static_cast<size_t>(port)]; }

static void append_log_line(const QString& line) {
  if (serial_log_lines == 0) set_control_text(control_serial_log, line);
  else editor_append_line(control_serial_log, line);
  ++serial_log_lines;
  if (serial_log_lines > serial_log_limit) {
    editor_remove_first_lines(control_serial_log, serial_log_lines - serial_log_limit);
    serial_log_lines = serial_log_limit;
  }
  editor_scroll_to_end(control_serial_log);
}

void serial_terminal_log(int port, const QString& mark, const QString& text) {
  if (!control_exists(control_serial_log)) return;
  append_log_line(QStringLiteral("COM") + QString::number(port) + u' ' + mark + u' ' + text);
}

void report_program_com_use(const QStringList& ports) {
  if (control_exists(control_serial_log)) append_log_line(QStringLiteral("* program opens ") + ports.join(u' '));
}

QStringList serial_terminal_log_lines() {
  if (!control_exists(control_serial_log) || serial_log_lines == 0) return {};
  return control_text(control_serial_log).split(u'\n');
}

void clear_serial_terminal_log() {
  if (control_exists(control_serial_log)) set_control_text(control_serial_log, QString());
  serial_log_lines = 0;
}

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

void serial_terminal_send() {
  if (!control_exists(control_serial_input)) return;
  const int port = control_selection(control_serial_port_box) == 1 ? 2 : 1;
  QString text = control_text(control_serial_input);
  if (control_state(control_serial_add_cr)) text += u'\r';
  if (text.isEmpty()) return;
  if (com_file_number[static_cast<size_t>(port)] != 0) {
    com_receive_buffer[static_cast<size_t>(port)] += text;
    serial_terminal_log(port, QStringLiteral("<"), QString(text).remove(u'\r'));
  } else {
    serial_terminal_log(port, QStringLiteral("*"), QStringLiteral("not open in the program - nothing received"));
  }
  set_control_text(control_serial_input, QString());
  focus_control(control_serial_input);
}

void type_into_serial_terminal(int port, const QString& text) {
  if (!control_exists(control_serial_input)) return;
  set_control_selection(control_serial_port_box, port == 2 ? 1 : 0);
  set_control_text(control_serial_input, text);
  serial_terminal_send();
}

void reset_com_ports() {
  for (size_t port = 1; port <= 2; ++port) {
    com_file_number[port] = 0;
    com_receive_buffer[port].clear();
    com_transmit_buffer[port].clear();
  }
}

}  // namespace tarvelo
