#pragma once
#include <cstdint>
#include <vector>
#include <QString>

namespace tarvelo {

// Development-environment entry points that are not built yet.
void refresh_variables_view();
void trace_command(const QString& rest);
void record_trace_line(int64_t source_line);

// The debugger: until it exists nothing stops a run.
extern int step_mode;
extern int ide_trace;
extern int watches_active;
void continue_program();
void pause_program();
bool has_breakpoint(int64_t source_line);
bool step_should_stop();
// The first watch row whose condition fired (message set), or -1.
int check_watches(QString& message);
void set_watch_lamp(int row);
void arm_watches();
void update_run_controls();
void show_console(int on);
void forget_variables_view();
// The console monitoring a real Pico.
extern int monitoring_real_pico;
void stop_monitoring_real_pico(const QString& reason);

// Before the settings are written: the Find/Replace window's options, read
// back into the settings record while the window is open.
void store_find_window_options();

// Boards: the keyword colours, the Hardware menu and the chosen board's
// marks and button text belong to the code window and the menus.
void build_keyword_classes();
void rebuild_hardware_menu();
void show_chosen_board(int index);
// The check's marks in the code window: marker and squiggle on each editor
// line (0-based), removal of them all, and moving the caret to a line.
void set_problem_markers(const std::vector<int64_t>& editor_lines);
void remove_problem_markers();
void show_problem_line(int64_t editor_line);

// The debugger inside a FUNCTION run from an expression: whether to stop
// before the current statement, and the nested pause there.
bool function_should_pause();
void pause_in_function(const QString& name);

}  // namespace tarvelo
