#pragma once
#include <QString>
// The windows' layout procedures live there; included for the callers.
#include "environment/layout.h"

namespace tarvelo {

// The environment's numbered windows.
enum WindowId {
  window_main = 0,
  window_console = 1,
  window_code = 2,
  window_find = 3,
  window_serial_terminal = 4,
  window_i2c_devices = 5,
  window_servos = 6,
  window_ws2812 = 7,
  window_keypad = 8,
  window_pulse_distance = 9,
  window_pico_device = 10,
  window_autosave = 11,
  window_ds18b20 = 12,
  window_ir_remote = 13,
  window_wifi_sim = 14,
  window_display = 15,
  window_network_messages = 16,
  window_web_browser = 17,
  window_deploy = 18,
  window_what_works = 19,
};

// Controls the environment itself reads and sets.
enum EnvironmentControl {
  control_code_pane = 0,
  control_pico_pane = 1,
  control_pins_pane = 2,
  control_variables_pane = 3,
  control_variables_list = 8,
  control_hardware_label = 9,
  control_hardware_button = 10,
  control_program_label = 11,
  control_code_editor_control = 13,
  control_pin_hint_label = 14,
  control_pin_panel = 15,
  control_pins_label = 16,
  control_pins_list = 17,
  control_console_output = 18,
  control_pop_out = 19,
  control_dock = 20,
  control_console_on_top = 21,
  control_console_input_label = 22,
  control_console_input = 23,
  control_console_monitor = 24,
  control_console_word_wrap = 25,
  control_command_area = 111,
  control_command_label = 112,
  control_command_box = 113,
  control_command_run = 114,
  control_watch_title = 115,
};

struct WindowSpec {
  int number;
  const char* title;
  int width;
  int height;
  int flags;
};

// Every window's title, inner size and frame, by number.
const WindowSpec* window_spec(int window);

// Window 0 with its status bar and the main panes.
void create_main_window(int width, int height);
// Windows 1, 2 and the tool windows, each hidden and centred on window 0.
void create_tool_windows();
// Shown while the code editor lives in window 2 rather than in the code pane.
extern int code_window_detached;
// The console window's output follows the interpreter's console model.
void attach_console_view();

void reset_windows();

}  // namespace tarvelo
