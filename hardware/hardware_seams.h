#pragma once

namespace tarvelo {

// Entry points of the simulated hardware that are not built yet: resets
// and refreshes do nothing.

// The start-up's initial values of hardware not built yet.
void set_other_initial_values();

}  // namespace tarvelo
