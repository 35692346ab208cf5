// The one list of the interpreter's reset procedures, so tests and the fuzz
// targets start every case from the same clean interpreter. Each file keeps
// its own reset; this file only owns the order they run in.

#include "interpreter/interpreter_reset.h"
#include "interpreter/block_match.h"
#include "interpreter/builtins.h"
#include "interpreter/calls.h"
#include "interpreter/console.h"
#include "interpreter/control_flow.h"
#include "interpreter/declarations.h"
#include "interpreter/errors.h"
#include "interpreter/evaluator.h"
#include "interpreter/executor.h"
#include "interpreter/immediate.h"
#include "interpreter/interrupts.h"
#include "interpreter/mm_values.h"
#include "interpreter/print_input.h"
#include "interpreter/program.h"
#include "interpreter/program_commands.h"
#include "interpreter/run.h"
#include "interpreter/scanner.h"
#include "interpreter/simulated_clock.h"
#include "interpreter/statement_compiler.h"
#include "interpreter/variables.h"

namespace tarvelo {

void reset_whole_interpreter() {
  // The expression machinery first: later resets may scan or clear through it.
  reset_errors();
  reset_scanner();
  reset_evaluator();
  reset_calls();
  reset_variables();
  reset_block_match();
  reset_executor();
  reset_statement_compiler();
  // Then the program and everything a run leaves behind.
  reset_program_store();
  reset_run();
  reset_console();
  reset_print_input();
  reset_control_flow();
  reset_interrupts();
  reset_declarations();
  reset_builtins();
  reset_immediate();
  reset_program_commands();
  reset_simulated_clock();
  start_pico_uptime();
}

}  // namespace tarvelo
