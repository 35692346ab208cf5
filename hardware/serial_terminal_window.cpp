// The Serial Terminal window: its controls as rows, their places, showing
// it, its log of what crosses COM1 and COM2, and its Send. What a port
// holds and what the program's lines are is hardware/com_ports'.

#include "hardware/serial_terminal_window.h"
#include "environment/layout.h"
#include "environment/menus.h"
#include "environment/numbers.h"
#include "hardware/com_ports.h"
#include "platform/control_rows.h"
#include "platform/desktop.h"

namespace tarvelo {

// Shows a log and a send row, and passes typed text on to the simulated ports. Lines for the log,
// whether traffic or the prescan's report, go through append_log_line, which keeps
// serial_log_lines in step with the log control. Sending goes the other way: serial_terminal_send
// reads the row's controls and hands the text to com_receive_from_terminal. Until
// create_serial_terminal_window has made the controls, logging and sending do nothing.
int serial_terminal_shown = 0;

namespace {

// How many lines the log control holds.
int serial_log_lines = 0;

// A stretched size is what is taken off the window's inner size. The input starts at x 78 and is
// the inner width less 288, so it ends 210 pixels from the right edge, 4 before Add CR at 206.
const ControlRow terminal_control_rows[] = {
    {control_serial_on_top, control_check_box, "Always On Top", 6, 4, 120, 22},
    {control_serial_font, control_button, "Font...", 132, 3, 70, 24, anchor_none, "Choose the Serial Terminal font"},
    {control_serial_log, control_editor, "", 0, 30, 0, 64, stretch_width | stretch_height},
    {control_serial_port_box, control_list_combo, "", 4, 29, 70, 24, anchor_bottom, nullptr, "Port"},
    {control_serial_input, control_field, "", 78, 29, 288, 24, anchor_bottom | stretch_width,
     "Text sent to the program on this port (it reads it with LINE INPUT #, INPUT$ ...)", "Text to send"},
    {control_serial_add_cr, control_check_box, "Add CR", 206, 29, 70, 24, anchor_right | anchor_bottom},
    {control_serial_send, control_button, "Send", 132, 29, 62, 24, anchor_right | anchor_bottom},
    {control_serial_clear, control_button, "Clear", 66, 29, 62, 24, anchor_right | anchor_bottom},
};

void append_log_line(const QString& line) {
  // The first line replaces the control's text, so no blank line is left above it.
  if (serial_log_lines == 0) set_control_text(control_serial_log, line);
  else editor_append_line(control_serial_log, line);
  ++serial_log_lines;
  if (serial_log_lines > serial_log_limit) {
    // The 2001st line removes one from the top, and the count returns to 2000.
    editor_remove_first_lines(control_serial_log, serial_log_lines - serial_log_limit);
    serial_log_lines = serial_log_limit;
  }
  editor_scroll_to_end(control_serial_log);
}

}  // namespace

void create_serial_terminal_window() {
  if (!window_exists(window_serial_terminal)) return;
  make_control_rows(window_serial_terminal, terminal_control_rows);
  set_editor_read_only(control_serial_log, 1);
  add_control_item(control_serial_port_box, QStringLiteral("COM1"));
  add_control_item(control_serial_port_box, QStringLiteral("COM2"));
  set_control_selection(control_serial_port_box, 0);
  set_control_state(control_serial_add_cr, 1);
  // A new window starts with an empty log.
  clear_serial_terminal_log();
  apply_pane_font(1);
  apply_module_on_top(1);
}

void layout_serial_terminal_window() { place_control_rows(window_serial_terminal, terminal_control_rows); }

void show_serial_terminal(int show, int take_keyboard) {
  serial_terminal_shown = show ? 1 : 0;
  if (window_exists(window_serial_terminal)) {
    if (!show) {
      show_window(window_serial_terminal, 0);
    } else if (!take_keyboard) {
      // A window already shown is left alone, so a program's repeated OPEN does not change its
      // place among the windows.
      if (!window_shown(window_serial_terminal)) show_window_behind(window_serial_terminal);
    } else {
      show_window(window_serial_terminal, 1);
      activate_window(window_serial_terminal);
    }
    if (show && window_minimised(window_serial_terminal)) restore_window(window_serial_terminal);
  }
  update_menu_checks();
}

void serial_terminal_log(int port, const QString& mark, const QString& text) {
  if (!control_exists(control_serial_log)) return;
  append_log_line(QStringLiteral("COM") + QString::number(port) + u' ' + mark + u' ' + text);
}

// A line a port, in the log's own form ("COM1 * ...").
void report_program_com_use(const QStringList& ports) {
  if (!control_exists(control_serial_log)) return;
  for (const QString& port : ports) append_log_line(port + QStringLiteral(" * the program opens this port"));
}

QStringList serial_terminal_log_lines() {
  // Splitting an empty text would give one empty line, so an empty log is told by its count.
  if (!control_exists(control_serial_log) || serial_log_lines == 0) return {};
  return control_text(control_serial_log).split(u'\n');
}

void clear_serial_terminal_log() {
  if (control_exists(control_serial_log)) set_control_text(control_serial_log, QString());
  serial_log_lines = 0;
}

void serial_terminal_send() {
  if (!control_exists(control_serial_input)) return;
  // Any selection but the second item, even none, means COM1.
  const int port = control_selection(control_serial_port_box) == 1 ? 2 : 1;
  QString text = control_text(control_serial_input);
  // The CR is added before the test for empty text, so an empty box with Add CR ticked still sends
  // a lone CR.
  if (control_state(control_serial_add_cr)) text += u'\r';
  if (text.isEmpty()) return;
  com_receive_from_terminal(port, text);
  set_control_text(control_serial_input, QString());
  focus_control(control_serial_input);
}

void type_into_serial_terminal(int port, const QString& text) {
  if (!control_exists(control_serial_input)) return;
  set_control_selection(control_serial_port_box, port == 2 ? 1 : 0);
  set_control_text(control_serial_input, text);
  serial_terminal_send();
}

// The log control keeps its text here, but with the count at 0 the next logged line replaces it.
void reset_serial_terminal_window() {
  serial_terminal_shown = 0;
  serial_log_lines = 0;
}

}  // namespace tarvelo
