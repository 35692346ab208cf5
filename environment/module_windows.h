#pragma once

namespace tarvelo {

// The show procedure of the tool windows that stand for the simulated
// hardware (4 to 10, 12 to 14), and of the Display window (15) until its
// own file takes it: shows or hides the window, keeps its shown flag and
// sets the menus' marks. The windows are made at start-up; each window's
// own file fills it.
void show_module_window(int window, int shown);
bool module_window_shown(int window);

void reset_module_windows();

}  // namespace tarvelo
