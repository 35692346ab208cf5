#pragma once
#include <QString>
#include <QStringList>

namespace tarvelo {

// Window 4, "Tarvelo - Serial Terminal": the device at the other end of
// COM1 and COM2. Its log shows the lines the program sends and what the
// user sent; the row under it sends typed text to a port. The ports'
// state is hardware/com_ports'.
extern int serial_terminal_shown;

// Its controls, in the frame made from its row (start-up).
void create_serial_terminal_window();
// Places the controls for the window's inner size.
void layout_serial_terminal_window();
// Shows (1) or hides (0) the window; a program's OPEN shows it behind the
// window that has the keyboard (take_keyboard 0).
void show_serial_terminal(int show, int take_keyboard = 1);

// The log keeps at most this many lines.
constexpr int serial_log_limit = 2000;
// "COMn MARK TEXT" appended to the log, also while the window is hidden,
// the oldest line going past the limit.
void serial_terminal_log(int port, const QString& mark, const QString& text);
// What the hardware prescan found the program opens, "COM1" and "COM2" in
// first-use order: a line "COMn * the program opens this port" each.
void report_program_com_use(const QStringList& ports);
// The log's lines as the window shows them.
QStringList serial_terminal_log_lines();
void clear_serial_terminal_log();
// Send (or Enter): the input box's text, with a CR when Add CR is ticked,
// to the chosen port; the box is emptied.
void serial_terminal_send();
// What a user does to send text: the port chosen, the text typed, Send.
void type_into_serial_terminal(int port, const QString& text);

void reset_serial_terminal_window();

}  // namespace tarvelo
