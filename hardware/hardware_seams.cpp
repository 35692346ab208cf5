// The simulated hardware's entry points until their own files exist.

#include "hardware/hardware_seams.h"
#include "interpreter/not_simulated.h"
#include "interpreter/errors.h"
#include <QStringList>

namespace tarvelo {

void ir_command(const QString&) { raise_not_simulated(QStringLiteral("IR")); }
void ws2812_command(const QString&) { raise_not_simulated(QStringLiteral("WS2812")); }

void refresh_pico_device_window() {}

void refresh_servos_window() {}

void draw_keypad_window() {}
void reset_ir_receiver() {}

void refresh_i2c_device_list() {}

bool pico_in_bootsel_mode() { return false; }
bool enter_bootsel_mode() {
  raise_not_simulated(QStringLiteral("UPDATE FIRMWARE"));
  return false;
}
void clear_ws2812_led_counts() {}
void refresh_ws2812_window() {}
void refresh_pulse_window() {}

}  // namespace tarvelo
