#pragma once
#include <QString>

namespace tarvelo {

// The pin panel's analogue slider being dragged, -1 none.
extern int slider_drag_pin;

// After every change of the pin state: the Pins In Use list shows each
// configured pin, and the panel is drawn again.
void refresh_pins_view();
// One row of the Pins In Use list: GP, Pin, Mode and Value, TAB-separated.
QString pins_in_use_row(int gp);

// Where the panel puts the pin's label, in picture pixels; false for the
// pins that have no label (no header pin and not the on-board LED). The
// on-board LED's label stands in a row above header pin 1.
bool pin_label_position(int gp, double& x, double& y);

// What the panel's mouse does to a pin. A click on an input's label
// toggles its level (its interrupt becomes pending while a program runs);
// on any other pin it does nothing. Moving an analogue input's slider sets
// its voltage, clamped to 0 to 3.30 V in 0.01 V steps; a pin that is not
// an analogue input has no slider.
void toggle_input_level(int gp);
void set_analog_voltage(int gp, double volts);

void reset_pin_panel();

}  // namespace tarvelo
