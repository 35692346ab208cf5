#pragma once

namespace tarvelo {

// Window 9, "Tarvelo - Pulse / Distance": the track bars and boxes that
// set what DISTANCE and PULSIN read, their value texts and the line that
// tells what the program read last. The readings are hardware/pulse's.
extern int pulse_distance_shown;

// Its controls, in the frame made from its row (start-up), the track bars
// at the readings as they stand.
void create_pulse_window();
// Shows (1) or hides (0); showing restores a minimised window and
// refreshes it.
void show_pulse_distance(int shown);
// The value texts and the status line from the readings, while the window
// exists.
void refresh_pulse_window();
// What a user does to one of the window's four controls (a track bar
// moved to value, a box ticked with any value but 0): its state set and
// its change event posted, for the dispatcher to carry out.
void operate_pulse_control(int control, int value);

void reset_pulse_window();

}  // namespace tarvelo
