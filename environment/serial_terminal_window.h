#pragma once

namespace tarvelo {

// Window 4, "Tarvelo - Serial Terminal": the log of COM1 and COM2 above a
// row with the port box, the input box, Add CR, Send and Clear. Its state
// and actions are hardware/com_ports'.
void create_serial_terminal_window();
// Places the controls for the window's inner size.
void layout_serial_terminal_window();
// Shows (1) or hides (0) the window; a program's OPEN shows it behind the
// window that has the keyboard (take_keyboard 0).
void show_serial_terminal(int show, int take_keyboard = 1);

}  // namespace tarvelo
