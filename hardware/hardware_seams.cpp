// The simulated hardware's entry points until their own files exist.

#include "hardware/hardware_seams.h"
#include "interpreter/not_simulated.h"
#include "interpreter/errors.h"
#include <QStringList>

namespace tarvelo {

void adc_command(const QString&) { raise_not_simulated(QStringLiteral("ADC")); }
void keypad_command(const QString&) { raise_not_simulated(QStringLiteral("KEYPAD")); }

void refresh_pico_device_window() {}


void refresh_servos_window() {}

void keypad_close() {}
void adc_close() {}
double adc_sampling_frequency() { return 0; }

void refresh_i2c_device_list() {}
void refresh_ir_remote_window() {}
void draw_ws2812_window() {}



bool pico_in_bootsel_mode() { return false; }
bool enter_bootsel_mode() {
  raise_not_simulated(QStringLiteral("UPDATE FIRMWARE"));
  return false;
}
void refresh_pulse_window() {}


void store_keypad_key() {}
void fill_adc_run_when_due(int64_t) {}

// Refuses for the item that asked; every answer below is this until its
// owner is built.
static bool refuse_item(const QString& what) {
  raise_function_not_simulated(what);
  return false;
}
bool adc_last_filled_buffer(const QString& what, int64_t&) { return refuse_item(what); }

}  // namespace tarvelo
