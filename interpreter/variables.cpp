// The variable store: one text-keyed map per call level, the key scheme for
// arrays and structures, lookup and implicit creation.

#include "interpreter/variables.h"
#include "interpreter/calls.h"

namespace tarvelo {

void clear_variable_levels(int first_level) {
  for (int level = first_level; level <= max_call_level; ++level) call_frames[level].variables.clear();
}

}  // namespace tarvelo
