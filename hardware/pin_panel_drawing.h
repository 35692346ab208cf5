#pragma once
#include <array>
#include <cstdint>
#include <QString>

namespace tarvelo {

// Where a label was drawn, for the mouse: the label id (the GP number of a
// GP label, header pin + 100 for a fixed header label), its rectangle (the
// box and its control), and the text as drawn and whole (they differ when
// the text was elided to fit beside the picture).
struct PinLabelHit {
  int id = -1;
  int left = 0, top = 0, right = 0, bottom = 0;
  QString shown_text;
  QString whole_text;
};

enum PinControlKind { pin_control_led = 0, pin_control_slider = 1 };

// A label's LED or slider: the pin, its kind, the slider's run from start x
// to end x, and the rectangle the press is taken in (the whole label).
struct PinControlHit {
  int gp = -1;
  int kind = pin_control_led;
  int start_x = 0, end_x = 0;
  int left = 0, top = 0, right = 0, bottom = 0;
};

constexpr int max_pin_labels = 64;
constexpr int max_pin_controls = 41;

// The last drawing's geometry: the scale of the picture and its top-left
// corner on the panel, the label font's size and the control width.
extern double pin_panel_scale;
extern double pin_picture_x;
extern double pin_picture_y;
extern int pin_panel_font_size;
extern int pin_slider_width;

extern std::array<PinLabelHit, max_pin_labels> pin_label_hits;
extern int pin_label_count;
extern std::array<PinControlHit, max_pin_controls> pin_control_hits;
extern int pin_control_count;

// How many times the panel was drawn (tests count them).
extern int64_t pin_panel_drawings;

// Draws the whole panel now (nothing when it does not exist).
void draw_pin_panel();
// Draws it now when the pins changed since it was last drawn (the mouse
// must meet the pins as they are); otherwise it is drawn before the desktop
// next handles its events (refresh_pins_view marks it).
void draw_stale_pin_panel();

// The pin's LED colour: its chosen colour, or the mode's, dimmed by the
// brightness (0 to 1) down to 0.28.
int shown_pin_colour(int gp, int default_colour, double brightness);
int scale_colour(int colour, double factor);
// The LED colour of the pin's mode (DOUT, DIN, PWM and servo), -1 for a
// mode without an LED.
int mode_led_colour(int gp);

// The label whose rectangle holds the point, the last drawn first (it lies
// on top): its index in pin_label_hits, or -1. The same for controls.
int pin_label_at(int x, int y);
int pin_control_at(int x, int y);

constexpr int pin_panel_background = 0xFAFAFA;

void reset_pin_panel_drawing();

}  // namespace tarvelo
