// The Serial Terminal window's controls and their places.

#include "environment/serial_terminal_window.h"
#include <algorithm>
#include "environment/layout.h"
#include "environment/menus.h"
#include "environment/numbers.h"
#include "hardware/com_ports.h"
#include "platform/desktop.h"

namespace tarvelo {

// Builds, places and shows the Serial Terminal window. One table of rows drives both the making
// and the placing of the controls, so a new control needs just a row there. The window has to
// exist before its controls are made, and the layout does nothing until they are. The shown flag
// holds what was last asked for, whether or not the window exists.
int serial_terminal_shown = 0;

namespace {

// A place measured from the window's inner edges: x and y from the left
// and top, or, where from_right / from_bottom is set, back from the right
// and bottom; a width or height of 0 or less is the window's less that.
struct TerminalControlRow {
  int control;
  int kind;
  const char* text;
  const char* tooltip;
  int x, from_right, y, from_bottom, width, height;
};

// With an inner width of 600 the input box starts at 78 and is 600 - 288 = 312 wide, so it ends at
// 390, just short of Add CR at 600 - 206 = 394. Changing one of these numbers means checking its
// neighbours.
const TerminalControlRow terminal_control_rows[] = {
    {control_serial_on_top, control_check_box, "Always On Top", "", 6, 0, 4, 0, 120, 22},
    {control_serial_font, control_button, "Font...", "Choose the Serial Terminal font", 132, 0, 3, 0, 70, 24},
    {control_serial_log, control_editor, "", "", 0, 0, 30, 0, 0, -64},
    {control_serial_port_box, control_list_combo, "", "", 4, 0, 29, 1, 70, 24},
    {control_serial_input, control_field, "",
     "Text sent to the program on this port (it reads it with LINE INPUT #, INPUT$ ...)", 78, 0, 29, 1, -288, 24},
    {control_serial_add_cr, control_check_box, "Add CR", "", 206, 1, 29, 1, 70, 24},
    {control_serial_send, control_button, "Send", "", 132, 1, 29, 1, 62, 24},
    {control_serial_clear, control_button, "Clear", "", 66, 1, 29, 1, 62, 24},
};

}  // namespace

void create_serial_terminal_window() {
  if (!window_exists(window_serial_terminal)) return;
  for (const TerminalControlRow& row : terminal_control_rows) {
    create_control(row.control, window_serial_terminal, row.kind, -1, QString::fromUtf8(row.text));
    if (*row.tooltip) set_control_tooltip(row.control, QString::fromUtf8(row.tooltip));
  }
  set_editor_read_only(control_serial_log, 1);
  add_control_item(control_serial_port_box, QStringLiteral("COM1"));
  add_control_item(control_serial_port_box, QStringLiteral("COM2"));
  set_control_selection(control_serial_port_box, 0);
  set_control_state(control_serial_add_cr, 1);
  // A new window starts with an empty log.
  clear_serial_terminal_log();
  apply_pane_font(1);
  apply_module_on_top(1);
  layout_serial_terminal_window();
}

void layout_serial_terminal_window() {
  // A resize may come before the controls are made; there is nothing to place then.
  if (!control_exists(control_serial_log)) return;
  const DesktopRect inner = window_inner_rect(window_serial_terminal);
  for (const TerminalControlRow& row : terminal_control_rows) {
    const int x = row.from_right ? inner.width - row.x : row.x;
    const int y = row.from_bottom ? inner.height - row.y : row.y;
    const int width = row.width > 0 ? row.width : inner.width + row.width;
    const int height = row.height > 0 ? row.height : inner.height + row.height;
    // In a window narrower than 288 the input box's width would be negative, so it is cut to 0.
    set_control_rect(row.control, x, y, std::max(width, 0), std::max(height, 0));
  }
}

void show_serial_terminal(int show, int take_keyboard) {
  // Set before the window is looked for, so the menu check at the end follows the request even
  // without a window.
  serial_terminal_shown = show ? 1 : 0;
  if (window_exists(window_serial_terminal)) {
    if (!show) {
      show_window(window_serial_terminal, 0);
    } else if (!take_keyboard) {
      // A window already shown stays where it is, so a program's OPEN does not push it behind the
      // others.
      if (!window_shown(window_serial_terminal)) show_window_behind(window_serial_terminal);
    } else {
      show_window(window_serial_terminal, 1);
      activate_window(window_serial_terminal);
    }
    if (show && window_minimised(window_serial_terminal)) restore_window(window_serial_terminal);
  }
  update_menu_checks();
}

}  // namespace tarvelo
