// The common show procedure of the module tool windows. What each window
// holds, and its own show procedure, is its own file's; which windows a
// program needs is the module scan's (module_scan.cpp). A window whose
// file is not built yet is never shown: an empty frame would only look
// broken.

#include "environment/module_windows.h"
#include "environment/menus.h"
#include "environment/numbers.h"
#include "hardware/serial_terminal_window.h"
#include "hardware/com_ports.h"
#include "hardware/display_window.h"

namespace tarvelo {

void show_module_window(int window, int shown) {
  switch (window) {
    case window_serial_terminal: show_serial_terminal(shown); break;
    case window_display: show_display_window(shown); break;
    default: return;
  }
  update_menu_checks();
}

bool module_window_shown(int window) {
  switch (window) {
    case window_serial_terminal: return serial_terminal_shown != 0;
    case window_display: return display_window_shown != 0;
    default: return false;
  }
}

void reset_module_windows() { display_window_shown = 0; }

}  // namespace tarvelo
