#pragma once
#include <QString>
#include "platform/events.h"

namespace tarvelo {

// Sends one window event to the procedure that handles it; gives 1 when the
// application is to quit, else 0. Keeps no state of its own.
int dispatch_event(const EventRecord& event);

// Break / Continue.
void break_program();
// The debugger's Trace mode, on (1) or off (0).
void set_trace_mode(int on);
// Edit menu ids 161 to 166 on the code editor.
void edit_command(int id);
// The Hardware button's popup of boards.
void show_board_menu();

// Registers the keyboard shortcuts of a window at start-up.
void register_window_shortcuts(int window);
// A path from outside (the command line, a drop): only a regular file of at
// most 64 MiB opens, by its absolute path; anything else is refused with
// "Cannot open " and the path.
void open_outside_path(const QString& path);

}  // namespace tarvelo
