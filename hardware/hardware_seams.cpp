// The simulated hardware's entry points until their own files exist.

#include "hardware/hardware_seams.h"
#include "hardware/watchdog.h"
#include "interpreter/not_simulated.h"
#include "interpreter/errors.h"
#include <QStringList>

namespace tarvelo {


void refresh_pico_device_window() {}


void refresh_i2c_device_list() {}

bool pico_in_bootsel_mode() { return false; }
bool enter_bootsel_mode() {
  raise_not_simulated(QStringLiteral("UPDATE FIRMWARE"));
  return false;
}


// The restart is not built yet; its step for the reset cause and the
// watchdog is.
void reset_pico() { restart_reset_cause(); }
void pico_device_action(int) {}
void i2c_device_event(int) {}
void refresh_i2c_device_view() {}
void layout_i2c_devices_window() {}
void add_i2c_device(int) {}
void set_i2c_temperature() {}
void refresh_ds18b20_window() {}
void set_other_initial_values() {}

}  // namespace tarvelo
