// The simulated hardware's entry points until their own files exist.

#include "hardware/hardware_seams.h"
#include "hardware/watchdog.h"
#include "interpreter/not_simulated.h"
#include "interpreter/errors.h"
#include <QStringList>

namespace tarvelo {


void refresh_pico_device_window() {}



bool pico_in_bootsel_mode() { return false; }
bool enter_bootsel_mode() {
  raise_not_simulated(QStringLiteral("UPDATE FIRMWARE"));
  return false;
}


// The restart is not built yet; its step for the reset cause and the
// watchdog is.
void reset_pico() { restart_reset_cause(); }
void pico_device_action(int) {}
void set_other_initial_values() {}

}  // namespace tarvelo
