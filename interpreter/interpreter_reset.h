#pragma once

namespace tarvelo {

// Every interpreter file's state back to its reset, as at start-up: no
// program, no variables, no pending error, an empty console. The
// environment's and the hardware's state are left to their own resets.
void reset_whole_interpreter();

}  // namespace tarvelo
