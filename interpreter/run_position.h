#pragma once
#include <cstdint>

namespace tarvelo {

// Where the run is: the program counter, the flags the block statements
// pass on, and the depths of the run's stacks. What runs inside one
// statement (a FUNCTION called from an expression, a command typed while
// the program waits) saves it whole and puts it back whole.
struct RunPosition {
  int64_t current_statement = 0;
  int64_t next_statement = 0;
  // A block statement jumped to its next branch; the next statement takes
  // the flag as entered_by_jump.
  int block_jump = 0;
  int entered_by_jump = 0;
  // The statement is part of a single-line IF or comes from the command box.
  int in_single_line_if = 0;
  int64_t for_depth = 0;
  int64_t gosub_depth = 0;
  int64_t select_depth = 0;
  int64_t call_depth = 0;
};

extern RunPosition run_position;

// The fields under the names every handler uses for them.
inline int64_t& current_statement = run_position.current_statement;
inline int64_t& next_statement = run_position.next_statement;
inline int& block_jump = run_position.block_jump;
inline int& entered_by_jump = run_position.entered_by_jump;
inline int& in_single_line_if = run_position.in_single_line_if;
inline int64_t& for_depth = run_position.for_depth;
inline int64_t& gosub_depth = run_position.gosub_depth;
inline int64_t& select_depth = run_position.select_depth;
inline int64_t& call_depth = run_position.call_depth;

}  // namespace tarvelo
