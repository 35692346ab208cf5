// Window 0 with its status bar and the main panes, and the console window's
// view of the interpreter's console. The tool windows are made from their
// rows (tool_windows.cpp); where the panes and controls go is layout.cpp's.

#include "environment/windows.h"
#include "device_link/deploy_window.h"
#include "environment/boards.h"
#include "environment/console_window.h"
#include "environment/menus.h"
#include "environment/tool_windows.h"
#include "environment/variables_view.h"
#include "environment/watches.h"
#include "hardware/display_window.h"
#include "hardware/ds18b20_window.h"
#include "hardware/i2c_devices_window.h"
#include "hardware/ir_remote_window.h"
#include "hardware/keypad_window.h"
#include "hardware/pico_device_window.h"
#include "hardware/pulse_window.h"
#include "hardware/serial_terminal_window.h"
#include "hardware/servos_window.h"
#include "hardware/ws2812_window.h"
#include "interpreter/console.h"
#include "network/network_messages_window.h"
#include "network/web_browser_window.h"
#include "network/wifi_sim_window.h"
#include "platform/desktop.h"

namespace tarvelo {

int code_window_detached = 0;

// Its sizes (1000 x 660 and at least 760 x 480) hold the toolbar, the panes
// and the status bar, so the whole window fits a 1366 x 768 screen.
static const int main_frame =
    window_resizable | window_minimise_box | window_maximise_box | window_centre_on_screen | window_sized_with_bars;

static void make_control(int control, int window, int kind, int parent, const QString& text,
                         const QString& tooltip = QString()) {
  create_control(control, window, kind, parent, text);
  if (!tooltip.isEmpty()) set_control_tooltip(control, tooltip);
}

// The splitter tree of window 0: splitter 4 holds the code pane and
// splitter 110; 110 holds splitter 5 above the command area; 5 holds the
// Pico pane and splitter 6 (Pins in use above Variables). The command
// area runs under the side panes too: its watch table needs more than the
// Pico pane's width at the default size.
static void create_main_splitters() {
  make_control(splitter_code, window_main, control_splitter, -1, QString());
  make_control(control_code_pane, window_main, control_container, splitter_code, QString());
  make_control(splitter_pico, window_main, control_vertical_splitter, splitter_code, QString());
  make_control(splitter_right, window_main, control_splitter, splitter_pico, QString());
  make_control(control_pico_pane, window_main, control_container, splitter_right, QString());
  make_control(splitter_side, window_main, control_vertical_splitter, splitter_right, QString());
  make_control(control_pins_pane, window_main, control_container, splitter_side, QString());
  make_control(control_variables_pane, window_main, control_container, splitter_side, QString());
  make_control(control_command_area, window_main, control_container, splitter_pico, QString());
  // The command area keeps its height when splitter 110 changes size.
  set_control_min_size(control_command_area, 0, 152);
  set_splitter_part(splitter_pico, 0, 1, 1);
  set_splitter_part(splitter_pico, 1, 0, 0);
}

void create_main_window(int width, int height) {
  create_window(window_main, QStringLiteral("Tarvelo (Ver 1.1a)"), width, height, main_frame, -1);
  set_window_min_size(window_main, 760, 480);
  create_status_bar(window_main, 450);
  accept_dropped_files(window_main, 1);
  create_main_splitters();

  make_control(control_program_label, window_main, control_label, control_code_pane,
               QStringLiteral("Program  (double-click a line number for a breakpoint)"));
  make_control(control_pop_out, window_main, control_button, control_code_pane, QStringLiteral("Pop Out ↗"),
               QStringLiteral("Move the code into its own window"));
  make_control(control_code_editor_control, window_main, control_code_editor, control_code_pane, QString());
  set_control_accessible_name(control_code_editor_control, QStringLiteral("Program code"));

  make_control(control_hardware_label, window_main, control_label, control_pico_pane, QStringLiteral("Hardware:"));
  QString board = board_name.isEmpty() ? QStringLiteral("PicoMite") : board_name;
  make_control(control_hardware_button, window_main, control_button, control_pico_pane,
               board + QStringLiteral("  ▾"));
  make_control(control_pin_hint_label, window_main, control_label, control_pico_pane,
               QStringLiteral("(click an input's label to toggle it)"));
  make_control(control_pin_panel, window_main, control_canvas, control_pico_pane, QString());
  set_control_accessible_name(control_pin_panel, QStringLiteral("Pico pins"));

  make_control(control_pins_label, window_main, control_label, control_pins_pane, QStringLiteral("Pins in use"));
  make_control(control_pins_list, window_main, control_list, control_pins_pane, QString());
  add_list_column(control_pins_list, QStringLiteral("GP"), 55);
  add_list_column(control_pins_list, QStringLiteral("Pin"), 45);
  add_list_column(control_pins_list, QStringLiteral("Mode"), 55);
  add_list_column(control_pins_list, QStringLiteral("Value"), 50);
  // A device's Mode ("COM1 RX") and a servo's Value are wider than the rest.
  set_list_columns_fit(control_pins_list, 1);

  make_control(control_variables_label, window_main, control_label, control_variables_pane, QStringLiteral("Variables"));
  make_control(control_variables_list, window_main, control_row_list, control_variables_pane, QString());
  create_variables_view_columns();

  make_control(control_command_label, window_main, control_label, control_command_area, QStringLiteral("Command:"));
  make_control(control_command_box, window_main, control_editable_combo, control_command_area, QString());
  make_control(control_command_run, window_main, control_button, control_command_area, QStringLiteral("Run"));
  make_control(control_watch_title, window_main, control_label, control_command_area,
               QStringLiteral("Set Conditional Breakpoints"));
  set_control_font(control_watch_title, {QStringLiteral("Segoe UI"), 9, 1, 0});
  create_watch_rows();
  layout_main_window();
}

// ---- the console view -------------------------------------------------

static int console_view_lines = 0;

static void console_view_changed(int change, int64_t row, const QString& text) {
  switch (change) {
    case console_line_appended:
      if (console_view_lines == 0) set_control_text(control_console_output, text);
      // An editor holding one empty line cannot tell it from an empty one.
      else if (console_view_lines == 1 && console_lines.first().isEmpty())
        set_control_text(control_console_output, QStringLiteral("\n") + text);
      else editor_append_line(control_console_output, text);
      ++console_view_lines;
      editor_scroll_to_end(control_console_output);
      break;
    case console_line_replaced:
      if (row >= 0 && row < console_view_lines) editor_set_line(control_console_output, static_cast<int>(row), text);
      break;
    case console_first_line_removed:
      if (console_view_lines > 0) {
        editor_remove_first_lines(control_console_output, 1);
        --console_view_lines;
      }
      break;
    case console_cleared:
      set_control_text(control_console_output, QString());
      console_view_lines = 0;
      break;
    case console_input_box_changed:
      set_control_text(control_console_input_label, console_input_label);
      set_control_text(control_console_input, console_input_text);
      set_control_enabled(control_console_input, console_input_enabled);
      if (row == 1) focus_control(control_console_input);
      break;
    default: break;
  }
}

void attach_console_view() {
  set_control_text(control_console_output, console_lines.join(QLatin1Char('\n')));
  console_view_lines = static_cast<int>(console_lines.size());
  console_view_hook = console_view_changed;
}

void reset_windows() {
  code_window_detached = 0;
  reset_layout();
  reset_menus();
  reset_tool_windows();
  reset_console_window();
  reset_serial_terminal_window();
  reset_display_window();
  reset_wifi_sim_window();
  reset_network_messages_window();
  reset_web_browser_window();
  reset_servos_window();
  reset_pulse_window();
  reset_ws2812_window();
  reset_keypad_window();
  reset_ir_remote_window();
  reset_ds18b20_window();
  reset_i2c_devices_window();
  reset_pico_device_window();
  reset_deploy_window();
  console_view_lines = 0;
  if (console_view_hook == console_view_changed) console_view_hook = nullptr;
}

}  // namespace tarvelo
