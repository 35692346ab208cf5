#pragma once

namespace tarvelo {

// Window 6, "Tarvelo - Servos": one dial per servo pin on a grid of up to
// four columns, below a 28-pixel strip with its Always On Top box. The
// servos' state is hardware/pwm's and the pins'.
extern int servos_shown;

// Its controls, in the frame made from its row (start-up).
void create_servos_window();
// Shows (1) or hides (0); showing restores a minimised window and draws
// it anew.
void show_servos(int shown);
// Draws the window when it is shown and what it shows changed since it
// last drew (servo_state_key against servo_view_key): the 60 ms timer,
// showing it, a run's or the program's preparing.
void refresh_servos_window();
// After a size event: the canvas fills the inner area below the strip
// and the window draws again.
void layout_servo_window();
// Sizes the window for the servos it shows and draws every dial.
void draw_servos_window();

// A dial's place on the canvas: k counts the servos from 0 in GP order.
struct ServoDial {
  double centre_x = 0, centre_y = 0, radius = 0;
};
ServoDial servo_dial(int k, int columns);
// The grid for n servos: columns 1 to 4, at least one row.
int servo_columns(int n);
int servo_rows(int n);

void reset_servos_window();

}  // namespace tarvelo
