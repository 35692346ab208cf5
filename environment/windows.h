#pragma once
#include <cstddef>
#include <QString>
// The windows' layout procedures live there; included for the callers.
#include "environment/layout.h"
#include "environment/numbers.h"

namespace tarvelo {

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
