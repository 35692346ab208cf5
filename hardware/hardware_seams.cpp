// The simulated hardware's entry points until their own files exist.

#include "hardware/hardware_seams.h"
#include "interpreter/not_simulated.h"
#include "interpreter/errors.h"
#include <QStringList>

namespace tarvelo {

void watchdog_command(const QString&) { raise_not_simulated(QStringLiteral("WATCHDOG")); }
void tempr_start_command(const QString&) { raise_not_simulated(QStringLiteral("TEMPR")); }
void ir_command(const QString&) { raise_not_simulated(QStringLiteral("IR")); }
void ws2812_command(const QString&) { raise_not_simulated(QStringLiteral("WS2812")); }
void pwm_command(const QString&) { raise_not_simulated(QStringLiteral("PWM")); }
void pulse_command(const QString&) { raise_not_simulated(QStringLiteral("PULSE")); }
void servo_command(const QString&) { raise_not_simulated(QStringLiteral("SERVO")); }

void refresh_pico_device_window() {}


void refresh_servos_window() {}

void draw_keypad_window() {}
void reset_ir_receiver() {}
void reset_tempr_pins() {}

void refresh_i2c_device_list() {}


void pulsin_function(ValueRecord&) { raise_function_not_simulated(QStringLiteral("PULSIN")); }
void tempr_function(ValueRecord&) { raise_function_not_simulated(QStringLiteral("TEMPR")); }
void distance_function(ValueRecord&) { raise_function_not_simulated(QStringLiteral("DISTANCE")); }

void clear_watchdog_deadline() {}
bool pico_in_bootsel_mode() { return false; }
bool enter_bootsel_mode() {
  raise_not_simulated(QStringLiteral("UPDATE FIRMWARE"));
  return false;
}
void clear_ws2812_led_counts() {}
void clear_pulse_last_read() {}
void refresh_ws2812_window() {}
void refresh_pulse_window() {}


void end_due_pulses(int64_t) {}

// Refuses for the item that asked; every answer below is this until its
// owner is built.
static bool refuse_item(const QString& what) {
  raise_function_not_simulated(what);
  return false;
}
bool last_reset_cause(const QString& what, QString&) { return refuse_item(what); }

}  // namespace tarvelo
