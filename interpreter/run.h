#pragma once
#include <cstdint>
#include <QString>

namespace tarvelo {

// 0 stopped, 1 running, 2 waiting until pause_until, 3 waiting for INPUT.
extern int run_state;
// The debugger has paused the run; no slice runs.
extern int paused;
extern int64_t pause_until;
extern int64_t pause_remaining;
extern int block_jump;
extern int entered_by_jump;
extern int64_t statement_counter;
extern int64_t timer_base;

void run_or_continue();
void run_slice();
void step_statement();
void run_current_statement();
void end_program_run(const QString& status);
void stop_program();
bool stop_for_command(const QString& status);
void reset_machine_state();
void on_command(const QString& rest);

void reset_run();

}  // namespace tarvelo
