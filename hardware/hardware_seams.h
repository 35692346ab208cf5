#pragma once
#include <cstdint>
#include <vector>
#include <QString>
#include <QStringList>

namespace tarvelo {

// Entry points of the simulated hardware that are not built yet. Commands
// refuse with the not-simulated message; resets and refreshes do nothing.

void refresh_servos_window();

// The Keypad window's controls set from keypad_window_text and
// keypad_button_enabled (hardware/keypad.h).
void draw_keypad_window();

// The I2C Devices window's device list, filled again after the device
// table changed in length (the RTC command added a clock).
void refresh_i2c_device_list();

// The IR Remote window shows ir_status_text, ir_device_code_text,
// ir_loop_back and the log (hardware/ir.h) again; the WS2812 LEDs window
// draws ws2812_layout (hardware/ws2812.h). Nothing until the windows exist.
void refresh_ir_remote_window();
void draw_ws2812_window();

void refresh_pulse_window();

// The hardware tool windows' controls, until the windows are built. Each
// handler does nothing yet.
// The I2C Devices window.
void i2c_device_event(int control);
void refresh_i2c_device_view();
void layout_i2c_devices_window();
void add_i2c_device(int kind);
void set_i2c_temperature();
// The Servos window.
void layout_servo_window();
// The DS18B20 Temperature window.
void refresh_ds18b20_window();

// The start-up's initial values of hardware not built yet.
void set_other_initial_values();

}  // namespace tarvelo
