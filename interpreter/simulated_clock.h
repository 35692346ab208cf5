#pragma once
#include <cstdint>

namespace tarvelo {

// Seconds added to the PC's local time to give the simulated Pico's time:
// 0 until the program sets the clock (TIME$ =, DATE$ =), and kept across
// runs, as a board's clock keeps running between programs.
extern int64_t clock_offset;

// The simulated Pico's date and time now, in seconds since 1970 (local
// wall-clock time read as UTC): the PC's local time plus clock_offset.
int64_t simulated_now();

// The clock back to the PC's time.
void reset_simulated_clock();

}  // namespace tarvelo
