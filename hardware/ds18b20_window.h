#pragma once

namespace tarvelo {

// Window 12, "Tarvelo - DS18B20 Temperature": the track bar and the "No
// sensor" box that set what every pin's TEMPR( ) reads, and what the
// program read last. The sensor's state is hardware/ds18b20's.
extern int ds18b20_shown;

// Its controls, in the frame made from its row (start-up).
void create_ds18b20_window();
// Shows (1) or hides (0) the window, restoring it when minimised.
void show_ds18b20(int shown);
// The temperature text, the status, the bar and the box from the sensor's
// state; nothing while the window does not exist.
void refresh_ds18b20_window();

void reset_ds18b20_window();

}  // namespace tarvelo
