// What the mouse does on the pin panel: hovering for tips, a click on an
// input's label, dragging an analogue slider, and a right click on an LED
// to choose its colour. Clicks and slider moves change the pins through the
// same handlers tarvelo-run's scripted events call (pin_panel.h), and every
// hit test uses the layout the panel last drew, the label on top first.

#include "hardware/pin_panel_mouse.h"
#include <algorithm>
#include <cmath>
#include "environment/status_bar.h"
#include "hardware/pin_panel.h"
#include "hardware/pin_panel_drawing.h"
#include "hardware/pin_tips.h"
#include "hardware/pins.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/events.h"

namespace tarvelo {

int pin_panel_left_held = 0;

static size_t at(int gp) { return static_cast<size_t>(gp); }

void drag_analog_slider(int gp, int x) {
  for (int k = 0; k < pin_control_count; ++k) {
    const PinControlHit& hit = pin_control_hits[at(k)];
    if (hit.gp != gp || hit.kind != pin_control_slider || hit.start_x >= hit.end_x) continue;
    double fraction = std::clamp(static_cast<double>(x - hit.start_x) / (hit.end_x - hit.start_x), 0.0, 1.0);
    set_analog_voltage(gp, std::round(fraction * 330) / 100);
    return;
  }
}

static void mouse_moved(int x, int y) {
  pin_panel_mouse_x = x;
  pin_panel_mouse_y = y;
  pin_tip_tracking = pin_hover_tips;
  int under = pin_label_at(x, y);
  int id = under >= 0 ? pin_label_hits[at(under)].id : -1;
  if (id != hovered_pin) {
    hovered_pin = id;
    hover_start_time = milliseconds_now();
  }
  bool tip_due = pin_hover_tips && hovered_pin >= 0 && milliseconds_now() - hover_start_time > pin_tip_delay_ms - 1;
  if (shown_tip_pin >= 0 || tip_due) draw_pin_panel();
  if (slider_drag_pin >= 0) {
    if (pin_panel_left_held) drag_analog_slider(slider_drag_pin, x);
    else slider_drag_pin = -1;
  }
}

// The press moves a slider only inside the slider itself: a press on the
// label's text beside it would otherwise read as the slider's far end.
static void left_pressed(int x, int y) {
  pin_panel_left_held = 1;
  int k = pin_control_at(x, y);
  if (k < 0) return;
  const PinControlHit& hit = pin_control_hits[at(k)];
  switch (pin_mode[at(hit.gp)]) {
    case pin_analogue_in:
      if (hit.kind == pin_control_slider && x >= hit.start_x && x <= hit.end_x) {
        slider_drag_pin = hit.gp;
        drag_analog_slider(hit.gp, x);
      }
      break;
    case pin_digital_in: toggle_input_level(hit.gp); break;
    default: break;
  }
}

static void right_pressed(int x, int y) {
  int k = pin_control_at(x, y);
  if (k < 0) return;
  const int gp = pin_control_hits[at(k)].gp;
  const int default_colour = mode_led_colour(gp);
  if (default_colour < 0) return;
  int colour = shown_pin_colour(gp, default_colour, 1);
  if (!request_colour(QStringLiteral("GP") + QString::number(gp) + QStringLiteral(" LED colour"), colour)) return;
  pin_led_colour[at(gp)] = colour;
  draw_pin_panel();
  set_status_text(QStringLiteral("GP") + QString::number(gp) +
                  QStringLiteral(" LED colour changed (Options > Reset Pin Colours to undo)"));
}

void pin_panel_event(int type, int x, int y) {
  // The mouse must meet the pins as they are now, not as last drawn.
  draw_stale_pin_panel();
  switch (type) {
    case control_mouse_leave:
      pin_tip_tracking = 0;
      hovered_pin = -1;
      if (shown_tip_pin >= 0) draw_pin_panel();
      break;
    case control_mouse_move: mouse_moved(x, y); break;
    case control_left_down: left_pressed(x, y); break;
    case control_left_up:
      pin_panel_left_held = 0;
      slider_drag_pin = -1;
      break;
    case control_right_down: right_pressed(x, y); break;
    default: break;
  }
}

void reset_pin_colours() {
  pin_led_colour.fill(-1);
  draw_pin_panel();
  set_status_text(QStringLiteral("Pin LED colours set back to the defaults"));
}

void reset_pin_panel_mouse() { pin_panel_left_held = 0; }

}  // namespace tarvelo
