#pragma once

namespace tarvelo {

// The simulated board's peripherals and run-time state back to their
// start, at the start and at the end of every run. The pins are not
// touched: they keep what the program left, for the panel to show.
void reset_peripherals();

}  // namespace tarvelo
