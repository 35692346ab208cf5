#pragma once
#include <cstdint>
#include <vector>
#include <QString>
#include <QStringList>

namespace tarvelo {

// Entry points of the simulated hardware that are not built yet. Commands
// refuse with the not-simulated message; resets and refreshes do nothing.

void refresh_pico_device_window();

void refresh_servos_window();

// The Keypad window's controls set from keypad_window_text and
// keypad_button_enabled (hardware/keypad.h).
void draw_keypad_window();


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

// The hardware tool windows' controls, until the windows are built. Each
// handler does nothing yet.
// The Pico Device window and the simulated Pico's restart (CPU RESTART, a
// watchdog expiry): until the restart is built it only takes the reset
// cause and disarms the watchdog.
void reset_pico();
void pico_device_action(int control);
// The Servos window.
void layout_servo_window();

// The start-up's initial values of hardware not built yet.
void set_other_initial_values();

}  // namespace tarvelo
