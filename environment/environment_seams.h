#pragma once
#include <cstdint>
#include <vector>
#include <QString>
#include "environment/code_window.h"
#include "environment/debugger.h"
// Built in its own file now; included so the callers keep compiling.
#include "environment/menus.h"
#include "environment/console_window.h"

namespace tarvelo {

// Development-environment entry points that are not built yet.
void refresh_variables_view();

// The debugger: until it exists nothing stops a run.
extern int watches_active;
// The first watch row whose condition fired (message set), or -1.
int check_watches(QString& message);
void set_watch_lamp(int row);
void arm_watches();
void forget_variables_view();
// The console monitoring a real Pico.
extern int monitoring_real_pico;
void stop_monitoring_real_pico(const QString& reason);

// Boards: the keyword colours, the Hardware menu and the chosen board's
// marks and button text belong to the code window and the menus.
// The check's marks in the code window: marker and squiggle on each editor
// line (0-based), removal of them all, and moving the caret to a line.

// The debugger inside a FUNCTION run from an expression: whether to stop
// before the current statement, and the nested pause there.

// The debugger's neighbour: putting out the watch lamps.
void put_out_watch_lamps();

// The command area of the main window (the command row and the watch
// table), placed after the panes; until the watches exist only the command
// row is placed.
void layout_command_pane();

}  // namespace tarvelo
