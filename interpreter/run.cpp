// The run lifecycle: Run / Continue, the time slice with its checks around
// every statement, ON ERROR, and every way a run ends.

#include "interpreter/run.h"
#include "interpreter/errors.h"

namespace tarvelo {

int run_state = 0;
int paused = 0;
int64_t pause_until = 0;
int64_t pause_remaining = 0;
int block_jump = 0;
int entered_by_jump = 0;
int64_t statement_counter = 0;
int64_t timer_base = 0;

void run_or_continue() {}
void run_slice() {}
void step_statement() {}
void run_current_statement() {}
void end_program_run(const QString& status) { run_state = 0; }
void stop_program() {}
bool stop_for_command(const QString& status) { return run_state == 0; }
void reset_machine_state() {}
void on_command(const QString& rest) { raise_error(QStringLiteral("ON is not simulated yet")); }

void reset_run() {
  run_state = 0;
  paused = 0;
  pause_until = pause_remaining = 0;
  block_jump = entered_by_jump = 0;
  statement_counter = 0;
  timer_base = 0;
}

}  // namespace tarvelo
