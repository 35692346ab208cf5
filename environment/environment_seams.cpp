// Development-environment entry points until their own files exist.

#include "environment/environment_seams.h"
#include "interpreter/not_simulated.h"

namespace tarvelo {

void refresh_variables_view() {}
void trace_command(const QString&) { raise_not_simulated(QStringLiteral("TRACE")); }
void record_trace_line(int64_t) {}

int step_mode = 0;
int ide_trace = 0;
int watches_active = 0;
void continue_program() {}
void pause_program() {}
bool has_breakpoint(int64_t) { return false; }
bool step_should_stop() { return false; }
int check_watches(QString&) { return -1; }
void set_watch_lamp(int) {}
void arm_watches() {}

void update_run_controls() {}
void show_console(int) {}
void forget_variables_view() {}
int monitoring_real_pico = 0;
void stop_monitoring_real_pico(const QString&) {}

void store_find_window_options() {}

void build_keyword_classes() {}
void rebuild_hardware_menu() {}
void show_chosen_board(int) {}
void set_problem_markers(const std::vector<int64_t>&) {}
void remove_problem_markers() {}
void show_problem_line(int64_t) {}

bool function_should_pause() { return false; }
void pause_in_function(const QString&) {}

}  // namespace tarvelo
