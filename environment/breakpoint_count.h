#pragma once
#include <cstdint>

namespace tarvelo {

// How many editor lines carry a breakpoint, so that the time slice and the
// FUNCTION loop make no editor call per statement while none is set. Toggle
// and Clear All keep it exact; anything else that changes the markers (new
// text, a reload that puts them back) happens while events are handled, so
// the run counts again before each slice and after pumping events.
extern int64_t breakpoint_count;

// Counts the breakpoint markers in the editor again.
void count_breakpoints();

}  // namespace tarvelo
