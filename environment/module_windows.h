#pragma once

namespace tarvelo {

// The show procedure of the tool windows that stand for the simulated
// hardware (4 to 10, 12 to 14) and of the Display window (15): hands the
// request to the window's own show procedure and sets the menus' marks.
// A window whose own file is not built yet stays hidden and counts as not
// shown.
void show_module_window(int window, int shown);
bool module_window_shown(int window);

void reset_module_windows();

}  // namespace tarvelo
