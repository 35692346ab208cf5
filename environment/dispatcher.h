#pragma once
#include <QString>
#include "platform/events.h"

namespace tarvelo {

// Sends one window event to the procedure that handles it; gives 1 when the
// application is to quit, else 0 (File > Exit sets quit_requested itself).
// Keeps no state of its own; a menu event runs its command's action.
int dispatch_event(const EventRecord& event);

// Break / Continue.
void break_program();
// The debugger's Trace mode, on (1) or off (0).
void set_trace_mode(int on);
// Edit menu ids menu_cut to menu_redo on the code editor.
void edit_command(int id);
// The Hardware button's popup of boards.
void show_board_menu();

// File > Open...: the open requester, only while nothing runs.
void request_open_program();
// Esc, Ctrl+C and Enter in the console, and the keys sent to a monitored
// Pico (menu_monitor_ctrl_c to menu_monitor_right).
void console_escape();
void console_ctrl_c();
void console_enter();
void send_monitor_key(int id);

// Registers the keyboard shortcuts of a window at start-up: every
// command's key that is a shortcut there.
void register_window_shortcuts(int window);
// A path from outside (the command line, a drop): only a regular file of at
// most 64 MiB opens, by its absolute path; anything else is refused with
// "Cannot open " and the path.
void open_outside_path(const QString& path);

}  // namespace tarvelo
