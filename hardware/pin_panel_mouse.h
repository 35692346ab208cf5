#pragma once

namespace tarvelo {

// The left button went down on the panel and is not up yet.
extern int pin_panel_left_held;

// A mouse event of the panel (control event types of platform/events.h:
// move, leave, left and right button down and up) at (x, y) on the panel.
void pin_panel_event(int type, int x, int y);
// The voltage the pin's slider gives at mouse x, set as the slider sets it.
void drag_analog_slider(int gp, int x);
// Options > Reset Pin Colours: every LED back to its mode's colour.
void reset_pin_colours();

void reset_pin_panel_mouse();

}  // namespace tarvelo
