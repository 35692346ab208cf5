#pragma once
#include <cstdint>

namespace tarvelo {

// Window 5, "Tarvelo - I2C Devices": the device list with Add and Remove,
// the selected device's header, registers and type controls, and the bus
// log. What the controls do to a device is hardware/i2c_device_edits';
// the table is hardware/i2c_devices'.
extern int i2c_devices_shown;

// Its controls, in the frame made from its row (start-up).
void create_i2c_devices_window();
void layout_i2c_devices_window();
// Shows (1, the list filled again first) or hides (0) the window.
void show_i2c_devices(int shown);

// The list filled again, the selection kept in range and shown.
void refresh_i2c_device_list();
// The register list and the type's controls of the selected device.
void show_selected_i2c_device();
// Timer 2 (300 ms): the clock line, the changed cells and the header.
void refresh_i2c_device_view();
// Timer 1 (60 ms): the bus log's new lines into its pane.
void refresh_i2c_bus_log_view();

// The controls' handlers, by control number (the dispatcher's entry).
void i2c_device_event(int control);
// The row chosen in the device list (a click).
void choose_i2c_device_row(int row);
void add_i2c_device(int type);
void remove_i2c_device();
// Set (or Enter): field 55 read as the device's temperature.
void set_i2c_temperature();
// Input box P0 to P7 (bit) as its box now stands.
void toggle_pcf8574_input(int bit);
// A double-click on the register list's selected row.
void edit_i2c_register();

void reset_i2c_devices_window();

}  // namespace tarvelo
