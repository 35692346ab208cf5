#pragma once
#include <cstddef>
#include <QString>
// The windows' layout procedures live there; included for the callers.
#include "environment/layout.h"
#include "environment/numbers.h"

namespace tarvelo {

// Window 0 with its status bar and the main panes; the tool windows are
// their rows' (environment/tool_windows).
void create_main_window(int width, int height);

// Shown while the code editor lives in window 2 rather than in the code pane.
extern int code_window_detached;
// The console window's output follows the interpreter's console model.
void attach_console_view();

void reset_windows();

}  // namespace tarvelo
