#pragma once
#include <cstdint>
#include <QString>

namespace tarvelo {

// The simulated watchdog and the reset cause it leaves.

// The time the watchdog fires at, 0 while off; the main loop tests it.
extern int64_t watchdog_deadline;

// The last arming was WATCHDOG HW.
extern int watchdog_hw;
// What the last reset of the simulated Pico was: "Power On" until a
// restart, then the cause that restart was given ("Restart", "S/W
// Watchdog", "H/W Watchdog"). MM.WATCHDOG and MM.INFO(BOOT) read it.
extern QString reset_cause;
// The cause the next restart reports; "" for a plain power cycle.
extern QString pending_reset_cause;

// The longest WATCHDOG HW timeout, in ms.
constexpr int64_t longest_hw_watchdog_ms = 8300;

// WATCHDOG [HW] ms, WATCHDOG OFF, WATCHDOG HW OFF: rest is the text after
// the keyword.
void watchdog_command(const QString& rest);
// Once per pass of the main loop: a watchdog whose deadline has come stops
// the program with "Watchdog timeout" and asks the loop to restart the
// Pico. Not while the debugger holds the program or a deferred action
// waits.
void check_watchdog();
// Stop, Run and every restart disarm it.
void clear_watchdog_deadline();
// The restart's part: the reset cause becomes the pending one ("Power On"
// when none is pending), nothing is pending any more, the watchdog is off.
void restart_reset_cause();

// Tarvelo's start: a power-on reset with no watchdog armed.
void reset_watchdog();

}  // namespace tarvelo
