// Window 18, Check and Deploy to Pico: its controls as rows, showing it with
// the settings' choices, the step list, the busy state and the serial log
// view. The job that drives them is check_and_deploy's; the log's text is
// deploy_log's.

#include "device_link/deploy_window.h"
#include "device_link/check_and_deploy.h"
#include "device_link/com_ports.h"
#include "device_link/deploy_log.h"
#include "device_link/serial_link.h"
#include "environment/boards.h"
#include "environment/menus.h"
#include "environment/numbers.h"
#include "environment/settings.h"
#include "environment/status_bar.h"
#include "platform/control_rows.h"
#include "platform/desktop.h"
#include "platform/files.h"

namespace tarvelo {

// Builds the deploy window from a table of controls and gives the job small functions to read and
// update them. Showing the window copies the saved options into the boxes, and read_deploy_choices
// copies them back into the settings record. Step results live only in the list's rows, so reading
// one back means splitting the row's text. The functions that touch a control check first that it
// exists, so they do nothing, or return an empty value, before create_deploy_window has run.
int deploy_window_shown = 0;

namespace {

// The four numbers are x, y, width and height. The port box starts at 90 and is 330 wide, so it
// ends at 420, just before Refresh at 428.
const ControlRow deploy_control_rows[] = {
    {control_deploy_port_label, control_label, "Pico port:", 10, 13, 76, 18},
    {control_deploy_port, control_editable_combo, "", 90, 10, 330, 24, anchor_none,
     "The real Pico's serial port (a Pico shows up as /dev/ttyACM0)", "Pico port"},
    {control_deploy_refresh, control_button, "Refresh", 428, 9, 90, 26, anchor_none, "List the serial ports again"},
    {control_deploy_method_label, control_label, "Method:", 10, 45, 76, 18},
    {control_deploy_method, control_list_combo, "", 90, 42, 330, 24, anchor_none, nullptr, "Method"},
    {control_deploy_hardware_line, control_label, "", 10, 76, 580, 18},
    {control_deploy_info_line, control_label, "", 10, 96, 580, 18},
    {control_deploy_verify, control_check_box, "Read it back and compare (LIST ALL)", 10, 120, 290, 22},
    {control_deploy_run, control_check_box, "RUN it on the Pico afterwards", 306, 120, 284, 22},
    {control_deploy_steps, control_list, "", 10, 150, 580, 150, anchor_none, nullptr, "Steps"},
    {control_deploy_log_label, control_label, "Serial log (also saved as deploy_log.txt in the Tarvelo folder):", 10, 308,
     580, 18},
    {control_deploy_log, control_editor, "", 10, 328, 580, 226, anchor_none, nullptr, "Serial log"},
    {control_deploy_check_and_deploy, control_default_button, "Check and Deploy", 10, 562, 150, 28},
    {control_deploy_cancel, control_button, "Cancel", 166, 562, 90, 28},
    {control_deploy_copy_log, control_button, "Copy Log", 262, 562, 90, 28},
    {control_deploy_close, control_button, "Close", 500, 562, 90, 28},
};

// Indexed by list row, so row 0 is step "1." and row 5 is step "6.". The order here must match the
// row numbers passed to set_deploy_step_result.
const char* const step_names[deploy_step_count] = {
    "1. Connect and identify the Pico", "2. Check the program", "3. Confirm", "4. Write it to the Pico",
    "5. Read it back and compare",      "6. RUN on the Pico",
};

// What the job and the window's buttons reach while it is busy.
const int busy_controls[] = {control_deploy_check_and_deploy, control_deploy_port,   control_deploy_refresh,
                             control_deploy_method,           control_deploy_verify, control_deploy_run,
                             control_deploy_close};

// The TAB separates the Step column from the Result column. The row is not checked here, so
// callers must keep it within 0 to 5.
QString step_row_text(int row, const QString& result) {
  return QString::fromUtf8(step_names[row]) + u'\t' + result;
}

}  // namespace

// Needs window_deploy to exist already. The controls come first because everything after them
// fills or configures one.
void create_deploy_window() {
  if (!window_exists(window_deploy)) return;
  make_control_rows(window_deploy, deploy_control_rows);
  set_control_items(control_deploy_method, {QStringLiteral("XMODEM (checked blocks)"),
                                            QStringLiteral("AUTOSAVE (types the text in)")});
  // The two columns take 230 + 340 = 570 of the list's 580 width.
  add_list_column(control_deploy_steps, QStringLiteral("Step"), 230);
  add_list_column(control_deploy_steps, QStringLiteral("Result"), 340);
  set_editor_read_only(control_deploy_log, 1);
  set_editor_wrap(control_deploy_log, 0);
  set_control_font(control_deploy_log, {QStringLiteral("Consolas"), 9, 0, 0});
  reset_deploy_steps();
  // Starts idle: Cancel is disabled and the controls in busy_controls are enabled.
  set_deploy_busy(0);
}

void show_deploy_window(int shown) {
  deploy_window_shown = shown ? 1 : 0;
  if (window_exists(window_deploy)) {
    if (shown) {
      const OptionsSettings& o = settings_record.options;
      set_control_text(control_deploy_hardware_line,
                       QStringLiteral("Tarvelo hardware: ") + board_name +
                           QStringLiteral("   (change it with the Hardware button)"));
      // Any saved value other than 1 selects row 0, XMODEM.
      set_control_selection(control_deploy_method, o.deploy_method == 1 ? 1 : 0);
      set_control_state(control_deploy_verify, o.deploy_verify ? 1 : 0);
      set_control_state(control_deploy_run, o.deploy_run ? 1 : 0);
      // Runs before the window appears, and deploy_with_saved_port relies on it when it looks the
      // saved port up in the box's list.
      refresh_com_ports();
      show_window(window_deploy, 1);
      if (window_minimised(window_deploy)) restore_window(window_deploy);
      activate_window(window_deploy);
    } else {
      show_window(window_deploy, 0);
    }
  }
  // Runs even when the window does not exist, since deploy_window_shown has changed either way.
  update_menu_checks();
}

void deploy_with_saved_port() {
  show_deploy_window(1);
  const QString saved = settings_record.options.deploy_port;
  // The match is exact, including case. With no saved port, or one that is not listed, the window
  // stays open for the user to choose and no job starts.
  if (saved.isEmpty() || !deploy_port_box_ports().contains(saved)) return;
  set_deploy_port_box_text(saved);
  check_and_deploy();
}

void copy_deploy_log() {
  // Taken from the log's own text rather than the view, so it does not depend on the log control.
  set_clipboard_text(deploy_log_text);
  set_status_text(QStringLiteral("Deploy log copied to the clipboard"));
}

// Rebuilds all six rows with empty results, which also discards those of an earlier job.
void reset_deploy_steps() {
  if (!control_exists(control_deploy_steps)) return;
  QStringList rows;
  for (int row = 0; row < deploy_step_count; ++row) rows.append(step_row_text(row, QString()));
  set_control_items(control_deploy_steps, rows);
}

void set_deploy_step_result(int row, const QString& text) {
  if (row >= 0 && row < deploy_step_count && control_exists(control_deploy_steps) &&
      row < control_item_count(control_deploy_steps))
    set_control_item_text(control_deploy_steps, row, step_row_text(row, text));
  // Pumped even when the row was out of range or the list is missing, so each step report lets
  // waiting events through.
  pump_deploy_events();
}

QString deploy_step_result(int row) {
  if (!control_exists(control_deploy_steps) || row < 0 || row >= control_item_count(control_deploy_steps))
    return QString();
  // Takes everything after the first TAB, so a result that itself holds TABs comes back whole:
  // "name, TAB, a, TAB, b" gives "a, TAB, b".
  return control_item_text(control_deploy_steps, row).section(u'\t', 1);
}

void set_deploy_busy(int busy) {
  if (!control_exists(control_deploy_cancel)) return;
  for (int control : busy_controls) set_control_enabled(control, busy ? 0 : 1);
  // Cancel is the opposite of the others: enabled only while busy.
  set_control_enabled(control_deploy_cancel, busy ? 1 : 0);
}

QString deploy_port_box_text() {
  return control_exists(control_deploy_port) ? control_text(control_deploy_port).trimmed() : QString();
}

void set_deploy_port_box_text(const QString& text) {
  if (control_exists(control_deploy_port)) set_control_text(control_deploy_port, text);
}

void fill_deploy_port_box(const QStringList& ports, const QString& text) {
  if (!control_exists(control_deploy_port)) return;
  set_control_items(control_deploy_port, ports);
  // Set after the items, so the wanted text stands whatever replacing the list did to the box.
  set_control_text(control_deploy_port, text);
}

QStringList deploy_port_box_ports() {
  QStringList ports;
  if (!control_exists(control_deploy_port)) return ports;
  const int count = control_item_count(control_deploy_port);
  for (int row = 0; row < count; ++row) ports.append(control_item_text(control_deploy_port, row));
  return ports;
}

void set_deploy_info_line(const QString& text) {
  if (control_exists(control_deploy_info_line)) set_control_text(control_deploy_info_line, text);
}

// Stores each choice as 0 or 1; a method box with nothing selected counts as 0. The port is not
// stored here.
void read_deploy_choices() {
  if (!control_exists(control_deploy_method)) return;
  OptionsSettings& o = settings_record.options;
  o.deploy_method = control_selection(control_deploy_method) == 1 ? 1 : 0;
  o.deploy_verify = control_state(control_deploy_verify) ? 1 : 0;
  o.deploy_run = control_state(control_deploy_run) ? 1 : 0;
}

void show_deploy_log_line(const QString& line) {
  if (!control_exists(control_deploy_log)) return;
  editor_append_line(control_deploy_log, line);
  editor_scroll_to_end(control_deploy_log);
}

void clear_deploy_log_view() {
  if (control_exists(control_deploy_log)) set_control_text(control_deploy_log, QString());
}

// Clears only the flag; the window and its controls are left as they are.
void reset_deploy_window() { deploy_window_shown = 0; }

}  // namespace tarvelo
