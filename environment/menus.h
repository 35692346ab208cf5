#pragma once
#include <QString>

namespace tarvelo {

// The ten optional modules, by position 1 to 10: serial, I2C, servos,
// WS2812, keypad, pulse, DS18B20, IR, network, display.
constexpr int module_count = 10;

// Set when the program uses the module (the module scan sets them), by
// position; index 0 is unused.
extern int module_used[module_count + 1];
// The module's window is shown (its show procedure keeps the flag).
bool module_shown(int position);
// A module is offered in the menus when it is used or its window is shown.
bool module_needed(int position);
// "1" or "0" per module in position order.
QString module_signature();
// The signature of the last menu build.
extern QString menu_signature;
extern int building_menu;
// Popup menu 1, the board list, has been made.
extern int board_menu_built;

// Popup 2, the code editor's context menu, and popup 3, Add I2C device:
// made once at start-up.
void build_popup_menus();
// Menu 0 from scratch, then its checks and the run controls.
void build_main_menu();
// Rebuilds the menu when the needed modules changed, then sets the View
// and Window marks.
void update_menu_checks();
// Enables and disables commands by run state; swaps Break and Continue.
void update_run_controls();
// The Window menu: shows, restores and activates window n; a window not
// built yet says so.
void bring_window_forward(int window);
// Popup menu 1 from the board list.
void rebuild_hardware_menu();
// The menu side of choosing board index: marks, button text, title, pin
// panel, menu, module scan.
void show_chosen_board(int index);

// The Recent item caption of entry index (0 first).
QString recent_file_caption(int index, const QString& path);

void reset_menus();

}  // namespace tarvelo
