// The window table: every window's number, title and frame; window 0 with
// its status bar and the main panes, the console and code windows, and the
// tool windows made hidden for their own files to fill. Where the panes and
// controls go is layout.cpp's.

#include "environment/windows.h"
#include "environment/autosave_window.h"
#include "environment/boards.h"
#include "environment/menus.h"
#include "environment/module_windows.h"
#include "environment/serial_terminal_window.h"
#include "environment/toolbar.h"
#include "environment/variables_view.h"
#include "environment/watches.h"
#include "hardware/display_window.h"
#include "interpreter/console.h"
#include "platform/desktop.h"

namespace tarvelo {

int code_window_detached = 0;

static const int tool_frame = window_minimise_box;
static const int big_frame = window_resizable | window_minimise_box | window_maximise_box;

static const WindowSpec window_specs[] = {
    {window_main, "Tarvelo (Ver 1.1a)", 1000, 660, big_frame | window_centre_on_screen},
    {window_console, "Tarvelo - Console", 560, 380, big_frame},
    {window_code, "Tarvelo - Code", 640, 600, big_frame},
    {window_find, "Find/Replace", 560, 218, window_tool_caption},
    {window_serial_terminal, "Tarvelo - Serial Terminal", 560, 360, tool_frame},
    {window_i2c_devices, "Tarvelo - I2C Devices", 780, 600, tool_frame},
    {window_servos, "Tarvelo - Servos", 530, 88, tool_frame},
    {window_ws2812, "Tarvelo - WS2812 LEDs", 420, 88, tool_frame},
    {window_keypad, "Tarvelo - Keypad", 278, 264, tool_frame},
    {window_pulse_distance, "Tarvelo - Pulse / Distance", 420, 250, tool_frame},
    {window_pico_device, "Tarvelo - Pico Device", 560, 566, tool_frame},
    {window_autosave, "Tarvelo - AUTOSAVE", 640, 440, window_no_boxes},
    {window_ds18b20, "Tarvelo - DS18B20 Temperature", 420, 170, tool_frame},
    {window_ir_remote, "Tarvelo - IR Remote", 300, 520, tool_frame},
    {window_wifi_sim, "Tarvelo - WiFi Sim", 470, 640, tool_frame},
    {window_display, "Tarvelo - Display", 420, 70, tool_frame},
    {window_network_messages, "Tarvelo - Network Messages", 560, 600, tool_frame},
    {window_web_browser, "Tarvelo - Web Browser", 720, 560, tool_frame},
    {window_deploy, "Tarvelo - Check and Deploy to Pico", 600, 600, tool_frame},
    {window_what_works, "Tarvelo - What works", 640, 560, big_frame},
};

const WindowSpec* window_spec(int window) {
  for (const WindowSpec& spec : window_specs)
    if (spec.number == window) return &spec;
  return nullptr;
}

static void make_window(int window, int width, int height) {
  const WindowSpec* spec = window_spec(window);
  create_window(window, QString::fromUtf8(spec->title), width, height, spec->flags, window == window_main ? -1 : 0);
}

static void make_control(int control, int window, int kind, int parent, const QString& text,
                         const QString& tooltip = QString()) {
  create_control(control, window, kind, parent, text);
  if (!tooltip.isEmpty()) set_control_tooltip(control, tooltip);
}

// The splitter tree of window 0: splitter 4 holds the code pane and
// splitter 5; 5 holds splitter 110 (the Pico pane above the command area)
// and splitter 6 (Pins in use above Variables).
static void create_main_splitters() {
  make_control(splitter_code, window_main, control_splitter, -1, QString());
  make_control(control_code_pane, window_main, control_container, splitter_code, QString());
  make_control(splitter_right, window_main, control_splitter, splitter_code, QString());
  make_control(splitter_pico, window_main, control_vertical_splitter, splitter_right, QString());
  make_control(control_pico_pane, window_main, control_container, splitter_pico, QString());
  make_control(control_command_area, window_main, control_container, splitter_pico, QString());
  make_control(splitter_side, window_main, control_vertical_splitter, splitter_right, QString());
  make_control(control_pins_pane, window_main, control_container, splitter_side, QString());
  make_control(control_variables_pane, window_main, control_container, splitter_side, QString());
  // The command area keeps its height when splitter 110 changes size.
  set_control_min_size(control_command_area, 0, 152);
  set_splitter_part(splitter_pico, 0, 1, 1);
  set_splitter_part(splitter_pico, 1, 0, 0);
}

void create_main_window(int width, int height) {
  make_window(window_main, width, height);
  set_window_min_size(window_main, 760, 480);
  create_status_bar(window_main, 450);
  accept_dropped_files(window_main, 1);
  create_main_splitters();

  make_control(control_program_label, window_main, control_label, control_code_pane,
               QStringLiteral("Program  (double-click a line number for a breakpoint)"));
  make_control(control_pop_out, window_main, control_button, control_code_pane, QStringLiteral("Pop Out ↗"),
               QStringLiteral("Move the code into its own window"));
  make_control(control_code_editor_control, window_main, control_code_editor, control_code_pane, QString());

  make_control(control_hardware_label, window_main, control_label, control_pico_pane, QStringLiteral("Hardware:"));
  QString board = board_name.isEmpty() ? QStringLiteral("PicoMite") : board_name;
  make_control(control_hardware_button, window_main, control_button, control_pico_pane,
               board + QStringLiteral("  ▾"));
  make_control(control_pin_hint_label, window_main, control_label, control_pico_pane,
               QStringLiteral("(click an input's label to toggle it)"));
  make_control(control_pin_panel, window_main, control_canvas, control_pico_pane, QString());

  make_control(control_pins_label, window_main, control_label, control_pins_pane, QStringLiteral("Pins in use"));
  make_control(control_pins_list, window_main, control_list, control_pins_pane, QString());
  add_list_column(control_pins_list, QStringLiteral("GP"), 55);
  add_list_column(control_pins_list, QStringLiteral("Pin"), 45);
  add_list_column(control_pins_list, QStringLiteral("Mode"), 55);
  add_list_column(control_pins_list, QStringLiteral("Value"), 50);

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

static void create_console_window() {
  make_window(window_console, 560, 380);
  build_console_toolbar();
  make_control(control_console_output, window_console, control_editor, -1, QString());
  set_editor_read_only(control_console_output, 1);
  set_control_colours(control_console_output, 0x00E600, 0x000000);
  set_control_font(control_console_output, {QStringLiteral("Consolas"), 10, 0, 0});
  make_control(control_console_on_top, window_console, control_check_box, -1, QStringLiteral("Always On Top"),
               QStringLiteral("Keep the console above all other windows"));
  make_control(control_console_monitor, window_console, control_check_box, -1,
               QStringLiteral("Monitor real-world device"),
               QStringLiteral("Show what the real Pico prints and send it the keys typed below (the COM port from "
                              "Check and Deploy)"));
  make_control(control_console_word_wrap, window_console, control_check_box, -1, QStringLiteral("Word Wrap"),
               QStringLiteral("Wrap long lines at the window's edge (PRINT @ rows line up best with this off)"));
  make_control(control_console_input_label, window_console, control_label, -1, QStringLiteral("Input:"));
  set_control_font(control_console_input_label, {QStringLiteral("Segoe UI"), 10, 1, 0});
  make_control(control_console_input, window_console, control_field, -1, QString(),
               QStringLiteral("Answers to INPUT / LINE INPUT: type here and press Enter"));
  set_control_colours(control_console_input, -1, 0xFFFCCD);
  set_control_font(control_console_input, {QStringLiteral("Consolas"), 12, 0, 0});
  set_control_enabled(control_console_input, 0);
  layout_console_window();
}

static void create_code_window() {
  make_window(window_code, 640, 600);
  make_control(control_dock, window_code, control_button, -1, QStringLiteral("Dock ↙"),
               QStringLiteral("Put the code window back in the main window"));
  layout_code_window();
}

void make_fixed_controls(int window, const FixedControlRow* rows, size_t count) {
  for (size_t k = 0; k < count; ++k) {
    create_control(rows[k].control, window, rows[k].kind, -1, QString::fromUtf8(rows[k].text));
    set_control_rect(rows[k].control, rows[k].x, rows[k].y, rows[k].width, rows[k].height);
  }
}

void create_tool_windows() {
  create_console_window();
  // The tool windows' own files fill them with their controls.
  static const int tool_windows[] = {window_serial_terminal, window_i2c_devices, window_servos, window_ws2812,
                                     window_keypad, window_pulse_distance, window_deploy, window_ds18b20,
                                     window_ir_remote, window_wifi_sim, window_network_messages, window_display,
                                     window_web_browser, window_pico_device, window_autosave};
  for (int window : tool_windows) {
    const WindowSpec* spec = window_spec(window);
    make_window(window, spec->width, spec->height);
  }
  create_serial_terminal_window();
  create_autosave_window();
  create_display_window();
  create_code_window();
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
  reset_module_windows();
  console_view_lines = 0;
  if (console_view_hook == console_view_changed) console_view_hook = nullptr;
}

}  // namespace tarvelo
