#pragma once
#include <cstdint>
#include <vector>
#include <QString>
#include <QStringList>
// Built in their own files now; included so the callers keep compiling.
#include "hardware/com_ports.h"
#include "hardware/drive.h"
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
#include "hardware/peripherals.h"
#include "hardware/pin_io.h"
#include "hardware/pin_panel.h"
#include "hardware/pins.h"
#include "hardware/rtc.h"
#include "hardware/spi.h"
#include "hardware/ws2812.h"

namespace tarvelo {

// Entry points of the simulated hardware that are not built yet. Commands
// refuse with the not-simulated message; resets and refreshes do nothing.
void watchdog_command(const QString& rest);
void tempr_start_command(const QString& rest);
void adc_command(const QString& rest);
void keypad_command(const QString& rest);
void pwm_command(const QString& rest);
void pulse_command(const QString& rest);
void servo_command(const QString& rest);

void refresh_pico_device_window();

void refresh_servos_window();

// The peripheral reset's steps whose owners are not built yet: the keypad,
// the ADC and the DS18B20 conversions.
void keypad_close();
void adc_close();
void reset_tempr_pins();

// The I2C Devices window's device list, filled again after the device
// table changed in length (the RTC command added a clock).
void refresh_i2c_device_list();

// The IR Remote window shows ir_status_text, ir_device_code_text,
// ir_loop_back and the log (hardware/ir.h) again; the WS2812 LEDs window
// draws ws2812_layout (hardware/ws2812.h). Nothing until the windows exist.
void refresh_ir_remote_window();
void draw_ws2812_window();

// Hardware names of expressions. Each reads its own brackets and arguments
// after the name.
struct ValueRecord;
// The sampling rate of ADC OPEN while it is in force, else 0.
double adc_sampling_frequency();
void pulsin_function(ValueRecord& out);
void tempr_function(ValueRecord& out);
void distance_function(ValueRecord& out);

// What a run resets or asks of the simulated board before it starts.
void clear_watchdog_deadline();
bool pico_in_bootsel_mode();
// UPDATE FIRMWARE: the simulated Pico waits in BOOTSEL mode; false with
// the error raised while that mode is not simulated.
bool enter_bootsel_mode();
void clear_pulse_last_read();
void refresh_pulse_window();

// Interrupt-side work of the hardware: the pressed key into the program's
// key variable before the keypad routine runs, pulses whose end has come,
// and the next ADC RUN fill when due.
void store_keypad_key();
void end_due_pulses(int64_t now);
void fill_adc_run_when_due(int64_t now);

// What the MM. values and MM.INFO read of hardware not built yet. Until
// the owner of the state is built each raises the not-simulated error for
// the item that asks (what: the MM. name, or MM.INFO and the item in
// brackets) and gives false; then it answers and gives true.
// The ADC: the buffer ADC RUN filled last, 1 or 2 (0 none yet).
bool adc_last_filled_buffer(const QString& what, int64_t& buffer);
// The Pico Device's reset: the cause of the last one ("Power On",
// "Restart", "H/W Watchdog", ...).
bool last_reset_cause(const QString& what, QString& cause);

}  // namespace tarvelo
