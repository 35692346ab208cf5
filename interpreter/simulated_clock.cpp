// The simulated Pico's clock: the PC's local time shifted by the offset a
// program sets. DATE$, TIME$, DATETIME$(NOW), EPOCH(NOW) and DAY$(NOW) read
// it; the calendar and the parsing of date texts are date_functions'.

#include "interpreter/simulated_clock.h"
#include "platform/clock.h"

namespace tarvelo {

int64_t clock_offset = 0;

int64_t simulated_now() { return local_seconds_now() + clock_offset; }

void reset_simulated_clock() { clock_offset = 0; }

}  // namespace tarvelo
