#pragma once
#include <cstdint>
#include <vector>
#include <QString>
#include "environment/code_window.h"
#include "environment/debugger.h"
// Built in its own file now; included so the callers keep compiling.
#include "environment/menus.h"
#include "environment/console_window.h"
#include "environment/variables_view.h"
#include "environment/watches.h"

namespace tarvelo {

// Development-environment entry points that are not built yet.
// The console monitoring a real Pico.
extern int monitoring_real_pico;
void stop_monitoring_real_pico(const QString& reason);

// Boards: the keyword colours, the Hardware menu and the chosen board's
// marks and button text belong to the code window and the menus.
// The check's marks in the code window: marker and squiggle on each editor
// line (0-based), removal of them all, and moving the caret to a line.

// The debugger inside a FUNCTION run from an expression: whether to stop
// before the current statement, and the nested pause there.

}  // namespace tarvelo
