#pragma once

namespace tarvelo {

// The Display window (window 15): the panel and orientation lists, the
// info line and the screen enlarged by display_zoom.
extern int display_window_shown;

// Makes the window's controls (start-up, the window made hidden already)
// and selects the panel and orientation the settings gave.
void create_display_window();
// 1 shows, 0 hides; the menu's check marks follow.
void show_display_window(int shown);
// Draws the screen again when it changed since it was last shown (the 60 ms
// timer, and showing the window).
void refresh_display_window();
void update_display_info();
// Selects the lists' items that show panel_name and panel_orientation,
// without raising their change events.
void show_panel_choice();

void reset_display_window();

}  // namespace tarvelo
