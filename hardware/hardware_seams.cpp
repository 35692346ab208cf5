// The simulated hardware's entry points until their own files exist.

#include "hardware/hardware_seams.h"
#include "hardware/watchdog.h"
#include "interpreter/not_simulated.h"
#include "interpreter/errors.h"
#include <QStringList>

namespace tarvelo {


void refresh_servos_window() {}

void draw_keypad_window() {}

void refresh_i2c_device_list() {}
void refresh_ir_remote_window() {}
void draw_ws2812_window() {}

void refresh_pulse_window() {}


void i2c_device_event(int) {}
void refresh_i2c_device_view() {}
void layout_i2c_devices_window() {}
void add_i2c_device(int) {}
void set_i2c_temperature() {}
void layout_servo_window() {}
void refresh_ds18b20_window() {}
void set_other_initial_values() {}

}  // namespace tarvelo
