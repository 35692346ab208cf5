// The simulated hardware's entry points until their own files exist.

#include "hardware/hardware_seams.h"

namespace tarvelo {

void set_other_initial_values() {}

}  // namespace tarvelo
