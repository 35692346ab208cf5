#pragma once
#include <cstdint>
#include <QString>

namespace tarvelo {

// Entry points of the simulated hardware that are not built yet. Commands
// refuse with the not-simulated message; resets and refreshes do nothing.
void flash_command(const QString& rest);
void watchdog_command(const QString& rest);
void tempr_start_command(const QString& rest);
void ir_command(const QString& rest);
void rtc_command(const QString& rest);
void adc_command(const QString& rest);
void library_command(const QString& rest);
void file_transfer_command(const QString& keyword, const QString& rest);
void graphics_command(const QString& keyword, const QString& rest);
void ws2812_command(const QString& rest);
void keypad_command(const QString& rest);
void setpin_command(const QString& rest);
void pwm_command(const QString& rest);
void pulse_command(const QString& rest);
void port_assign_command(const QString& rest);
void files_command(const QString& rest);
void file_command(const QString& keyword, const QString& rest);
void i2c_command(int bus, const QString& rest);
void spi_command(int bus, const QString& rest);
void servo_command(const QString& rest);
void pin_assign_command(const QString& rest);

// Display panels.
bool is_known_panel(const QString& name);
extern QString panel_orientation;
void select_display_panel(const QString& name, const QString& orientation);
void show_display_window();
void refresh_pico_device_window();

// Fonts: DEFINEFONT blocks become comment lines so line numbers stay.
QString extract_definefont_blocks(const QString& text);
void reset_font_table();

void reset_pins();
void reset_peripherals();
void refresh_pins_view();
void prescan_hardware_use(bool preparing);
void refresh_servos_window();

// Hardware names of expressions. Each reads its own brackets and arguments
// after the name, except PIN: pin_function_value reads just the pin argument
// between the brackets the evaluator reads.
struct ValueRecord;
void pin_function_value(ValueRecord& out);
void port_function(ValueRecord& out);
void dir_function(ValueRecord& out);
QString drive_cwd_text();
double read_mm_i2c();
void spi_function(int bus, ValueRecord& out);
void rgb_function(ValueRecord& out);
void pulsin_function(ValueRecord& out);
void tempr_function(ValueRecord& out);
void distance_function(ValueRecord& out);

// What a run resets or asks of the simulated board before it starts.
void clear_watchdog_deadline();
bool pico_in_bootsel_mode();
void clear_ws2812_led_counts();
void clear_pulse_last_read();
void clear_analogue_voltages();
void refresh_ws2812_window();
void refresh_pulse_window();

// The I2C device table and its settings group (settings_record.i2c_devices,
// environment/settings.h): the defaults for a first start, and reading and
// writing the group. Until the devices exist the group is kept as read.
void default_i2c_devices();
void load_i2c_devices();
void save_i2c_devices();

// Interrupt-side work of the hardware: the pressed key into the program's
// key variable before the keypad routine runs, pulses whose end has come,
// and the next ADC RUN fill when due.
void store_keypad_key();
void end_due_pulses(int64_t now);
void fill_adc_run_when_due(int64_t now);

}  // namespace tarvelo
