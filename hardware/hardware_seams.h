#pragma once
#include <cstdint>
#include <vector>
#include <QString>
#include <QStringList>

namespace tarvelo {

// Entry points of the simulated hardware that are not built yet. Commands
// refuse with the not-simulated message; resets and refreshes do nothing.

void refresh_pico_device_window();



// What a run resets or asks of the simulated board before it starts.
bool pico_in_bootsel_mode();
// UPDATE FIRMWARE: the simulated Pico waits in BOOTSEL mode; false with
// the error raised while that mode is not simulated.
bool enter_bootsel_mode();

// The hardware tool windows' controls, until the windows are built. Each
// handler does nothing yet.
// The Pico Device window and the simulated Pico's restart (CPU RESTART, a
// watchdog expiry): until the restart is built it only takes the reset
// cause and disarms the watchdog.
void reset_pico();
void pico_device_action(int control);

// The start-up's initial values of hardware not built yet.
void set_other_initial_values();

}  // namespace tarvelo
