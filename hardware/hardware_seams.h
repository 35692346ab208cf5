#pragma once
#include <cstdint>
#include <vector>
#include <QString>
#include <QStringList>
// Built in their own files now; included so the callers keep compiling.
#include "hardware/adc.h"
#include "hardware/com_ports.h"
#include "hardware/drive.h"
#include "hardware/ds18b20.h"
#include "hardware/file_transfers.h"
#include "hardware/display.h"
#include "hardware/display_window.h"
#include "hardware/flash.h"
#include "hardware/fonts.h"
#include "hardware/graphics.h"
#include "hardware/hardware_use.h"
#include "hardware/images.h"
#include "hardware/i2c.h"
#include "hardware/ir.h"
#include "hardware/i2c_device_edits.h"
#include "hardware/i2c_settings.h"
#include "hardware/keypad.h"
#include "hardware/peripherals.h"
#include "hardware/pin_io.h"
#include "hardware/pin_panel.h"
#include "hardware/pins.h"
#include "hardware/watchdog.h"
#include "hardware/pulse.h"
#include "hardware/pwm.h"
#include "hardware/rtc.h"
#include "hardware/spi.h"
#include "hardware/ws2812.h"

namespace tarvelo {

// Entry points of the simulated hardware that are not built yet. Commands
// refuse with the not-simulated message; resets and refreshes do nothing.

void refresh_pico_device_window();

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

// What a run resets or asks of the simulated board before it starts.
bool pico_in_bootsel_mode();
// UPDATE FIRMWARE: the simulated Pico waits in BOOTSEL mode; false with
// the error raised while that mode is not simulated.
bool enter_bootsel_mode();
void refresh_pulse_window();

}  // namespace tarvelo
