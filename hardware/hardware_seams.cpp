// The simulated hardware's entry points until their own files exist.

#include "hardware/hardware_seams.h"
#include "interpreter/not_simulated.h"
#include "interpreter/errors.h"
#include <QStringList>

namespace tarvelo {

void watchdog_command(const QString&) { raise_not_simulated(QStringLiteral("WATCHDOG")); }
void tempr_start_command(const QString&) { raise_not_simulated(QStringLiteral("TEMPR")); }
void ir_command(const QString&) { raise_not_simulated(QStringLiteral("IR")); }
void adc_command(const QString&) { raise_not_simulated(QStringLiteral("ADC")); }
void ws2812_command(const QString&) { raise_not_simulated(QStringLiteral("WS2812")); }
void keypad_command(const QString&) { raise_not_simulated(QStringLiteral("KEYPAD")); }
void pwm_command(const QString&) { raise_not_simulated(QStringLiteral("PWM")); }
void pulse_command(const QString&) { raise_not_simulated(QStringLiteral("PULSE")); }
void servo_command(const QString&) { raise_not_simulated(QStringLiteral("SERVO")); }

void refresh_pico_device_window() {}


void refresh_servos_window() {}

void keypad_close() {}
void reset_ir_receiver() {}
void adc_close() {}
double adc_sampling_frequency() { return 0; }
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


void store_keypad_key() {}
void end_due_pulses(int64_t) {}
void fill_adc_run_when_due(int64_t) {}

// Refuses for the item that asked; every answer below is this until its
// owner is built.
static bool refuse_item(const QString& what) {
  raise_function_not_simulated(what);
  return false;
}
bool adc_last_filled_buffer(const QString& what, int64_t&) { return refuse_item(what); }
bool last_reset_cause(const QString& what, QString&) { return refuse_item(what); }

QString pending_reset_cause;
void reset_pico() {}
void pico_device_action(int) {}
int64_t watchdog_deadline = 0;
void check_watchdog() {}
void i2c_device_event(int) {}
void refresh_i2c_device_view() {}
void layout_i2c_devices_window() {}
void add_i2c_device(int) {}
void set_i2c_temperature() {}
void layout_servo_window() {}
void keypad_button(int) {}
int distance_reading = 0;
int pulsin_reading = 0;
int no_echo = 0;
int no_pulse = 0;
void set_distance_reading(int centimetres) {
  distance_reading = centimetres;
  refresh_pulse_window();
}
void set_pulsin_reading(int microseconds) {
  pulsin_reading = microseconds;
  refresh_pulse_window();
}
void set_no_echo(int on) { no_echo = on ? 1 : 0; }
void set_no_pulse(int on) { no_pulse = on ? 1 : 0; }
double ds18b20_temperature = 0;
int no_ds18b20_sensor = 0;
void set_ds18b20_temperature(double celsius) {
  ds18b20_temperature = celsius;
  refresh_ds18b20_window();
}
void set_no_ds18b20_sensor(int on) { no_ds18b20_sensor = on ? 1 : 0; }
void refresh_ds18b20_window() {}
void ir_remote_button(int) {}
int ir_loop_back = 0;
void set_ir_loop_back(int on) { ir_loop_back = on ? 1 : 0; }
void set_other_initial_values() {}

}  // namespace tarvelo
