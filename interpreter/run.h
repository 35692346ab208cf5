#pragma once
#include <cstdint>
#include <QString>
#include "environment/debugger.h"
#include "interpreter/program.h"
#include "interpreter/run_position.h"

namespace tarvelo {

// 0 stopped, 1 running, 2 waiting until pause_until, 3 waiting for INPUT.
extern int run_state;
// The debugger has paused the run; no slice runs.
extern int paused;
extern int64_t pause_until;
// A wait an interrupt cut short, and its deadline: the wait goes on to that
// deadline once the routine has ended, however often it was cut short.
extern int pause_cut_short;
extern int64_t pause_resume_until;
extern int64_t statement_counter;
// The statement the run was last paused at, so its breakpoint does not stop
// it again at once; -1 none.
extern int64_t resume_statement;
extern int64_t trace_next_time;
// A statement opened a requester: the slice ends after it, so a Stop or
// Esc given meanwhile acts before the next statement.
extern int slice_end_requested;
// The millisecond time at which TIMER read 0.
extern int64_t timer_base;

// ON ERROR: mode 0 ABORT, 1 IGNORE; SKIP counts statements.
extern int on_error_mode;
extern int64_t on_error_skip;
extern int on_error_skip_fresh;
// MM.ERRNO, MM.ERRMSG$ and MM.ERRLINE.
extern double mm_errno;
extern QString mm_errmsg;
extern int64_t mm_errline;

// MM.CMDLINE$ of the run, and the command line the next run takes over.
extern QString mm_cmdline;
extern QString pending_cmdline;
// The program text the run was prepared from.
extern QString program_snapshot;
// Set around a deferred RUN that keeps the global variables (CHAIN).
extern int run_keeps_variables;

// Statements per slice, and the time after which a slice returns.
constexpr int64_t slice_statement_limit = 2000;
constexpr int64_t slice_time_limit_ms = 20;
constexpr int64_t trace_interval_ms = 250;

// What every statement of the table at current_statement gets before it
// runs (the trace ring, the next statement, the block flag), wherever it
// is stepped: inline, on the path of every statement.
inline const StatementRecord& begin_table_statement() {
  const StatementRecord& statement = statement_table[static_cast<size_t>(current_statement)];
  record_trace_line(statement.source_line, current_statement);
  next_statement = current_statement + 1;
  entered_by_jump = block_jump;
  block_jump = 0;
  return statement;
}

void run_or_continue();
void run_slice();
void step_statement();
void run_current_statement();
void end_program_run(const QString& status);
void stop_program();
// true (and nothing done) when no program had to be stopped.
bool stop_for_command(const QString& status);
void reset_machine_state();
void on_command(const QString& rest);

void reset_run();

}  // namespace tarvelo
