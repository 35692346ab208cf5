#pragma once
#include <array>
#include <cstdint>
#include <QString>
#include <QStringList>

namespace tarvelo {

// COM1 and COM2 (entry 0 unused): the file number each is open as (0
// closed), what the Serial Terminal sent that the program has not read,
// and what the program sent that does not end a line yet.
extern std::array<int64_t, 3> com_file_number;
extern std::array<QString, 3> com_receive_buffer;
extern std::array<QString, 3> com_transmit_buffer;

// The Serial Terminal's log keeps at most this many lines.
constexpr int serial_log_limit = 2000;
extern int serial_terminal_shown;

// The program's text to the port: every completed line is logged with ">".
void com_transmit(int port, const QString& text);
// The unfinished line, logged as it is (a port being closed).
void flush_com_transmit(int port);
// "COMn MARK TEXT" appended to the log, the oldest line going past the limit.
void serial_terminal_log(int port, const QString& mark, const QString& text);
// What the hardware prescan found the program opens: "COM1 COM2".
void report_program_com_use(const QStringList& ports);
// The log's lines as the window shows them.
QStringList serial_terminal_log_lines();
// Send (or Enter) in the Serial Terminal: the input box's text, with a CR
// when Add CR is ticked, into the chosen port's receive buffer.
void serial_terminal_send();
void clear_serial_terminal_log();
// What a user does to send text: the port chosen, the text typed, Send.
void type_into_serial_terminal(int port, const QString& text);

// Both ports closed with empty buffers (the log stays).
void reset_com_ports();

}  // namespace tarvelo
