// The shown flags of the module tool windows and their common show
// procedure. What each window holds is its own file's; which windows a
// program needs is the module scan's (module_scan.cpp).

#include "environment/module_windows.h"
#include "environment/dispatcher_seams.h"
#include "environment/menus.h"
#include "environment/numbers.h"
#include "platform/desktop.h"

namespace tarvelo {

namespace {

constexpr int window_slots = window_what_works + 1;
int shown_flags[window_slots] = {};

bool is_module_window(int window) {
  switch (window) {
    case window_serial_terminal: case window_i2c_devices: case window_servos: case window_ws2812:
    case window_keypad: case window_pulse_distance: case window_pico_device: case window_ds18b20:
    case window_ir_remote: case window_wifi_sim: case window_display:
      return true;
    default: return false;
  }
}

}  // namespace

void show_module_window(int window, int shown) {
  if (!is_module_window(window) || !window_exists(window)) return;
  shown_flags[window] = shown ? 1 : 0;
  show_window(window, shown_flags[window]);
  update_menu_checks();
}

bool module_window_shown(int window) { return is_module_window(window) && shown_flags[window] != 0; }

void reset_module_windows() {
  for (int& flag : shown_flags) flag = 0;
  display_window_shown = 0;
}

}  // namespace tarvelo
