#pragma once
#include <cstdint>

namespace tarvelo {

// The millisecond monotonic counter every deadline is measured on. Tests
// switch to a virtual clock that moves only when they advance it (or when
// sleep_milliseconds is called).
int64_t milliseconds_now();
// The same kind of counter read cheaply, to within a few milliseconds (the
// kernel's tick): for deciding after every statement whether a slice or a
// keep-alive is due. Compare its readings only with each other.
int64_t coarse_milliseconds_now();
void sleep_milliseconds(int64_t ms);
void use_virtual_clock(int64_t start_ms);
void use_real_clock();
void advance_virtual_clock(int64_t ms);
bool virtual_clock_in_use();
// The PC's local date and time in whole seconds since 1970, the wall clock
// read as if it were UTC (no zone or daylight-saving shift). Under the
// virtual clock it is the local time when the virtual clock started, moved
// on as the virtual clock moves, so a test can let the PC clock run on.
int64_t local_seconds_now();
// Seconds the PC's local time is ahead of UTC now (under the virtual clock,
// as it was when the virtual clock started).
int64_t local_zone_offset_seconds();

}  // namespace tarvelo
