#pragma once
#include <cstdint>
#include <QString>

namespace tarvelo {

// Options > Pin Hover Tips (settings key PinHoverTips), off by default.
extern int pin_hover_tips;
// The mouse is over the panel and tips are on.
extern int pin_tip_tracking;
// The label id under the mouse (-1 none) and since when it is.
extern int hovered_pin;
extern int64_t hover_start_time;
// The label id whose tip is drawn; -1 none, -2 the hovered label has no tip.
extern int shown_tip_pin;
// The mouse's last place on the panel.
extern int pin_panel_mouse_x;
extern int pin_panel_mouse_y;

constexpr int64_t pin_tip_delay_ms = 1000;

// The tip of a label id, its lines separated by LF; "" for none.
QString pin_tip_text(int id);
// Draws the tip of the hovered label when the mouse has rested on it long
// enough; part of draw_pin_panel.
void draw_pin_tip(int width, int height);
// The 60 ms timer's part: the tip appears once its time has come.
void pin_tip_timer_step();
void reset_pin_tips();

}  // namespace tarvelo
