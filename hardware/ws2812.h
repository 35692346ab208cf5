#pragma once
#include <array>
#include <cstdint>
#include <vector>
#include <QString>

namespace tarvelo {

// The strips, one per GP pin, as parallel tables by GP number: the LED
// count (0 none, 1 to ws2812_max_leds), the type letter (O, B, S or W) and
// the colours &HRRGGBB, the white channel of type W in bits 24 to 31.
constexpr int ws2812_pin_count = 30;
constexpr int ws2812_max_leds = 256;
extern std::array<int, ws2812_pin_count> ws2812_count;
extern std::array<QChar, ws2812_pin_count> ws2812_type;
extern std::array<std::array<uint32_t, ws2812_max_leds>, ws2812_pin_count> ws2812_colours;
// A strip changed since the window last drew; the window is shown.
extern int ws2812_changed;
extern int ws2812_shown;

// WS2812 type, pin, count, colours%() / WS2812 type, pin, 1, colour. Only
// stores the colours and marks them changed: the window draws on its timer.
void ws2812_command(const QString& rest);

// The machine reset's and the run start's step: no pin has LEDs.
void clear_ws2812_led_counts();

// Draws the window when a strip changed and it is shown.
void refresh_ws2812_window();

// ---- the drawing, as the window lays it out ----

constexpr int ws2812_leds_per_row = 16;
constexpr int ws2812_led_pitch = 30;
constexpr int ws2812_canvas_top = 28;  // the strip above the canvas
constexpr int ws2812_empty_width = 600;
constexpr int ws2812_empty_height = 88;

// Rows of LEDs a strip of count takes (1 for up to 16).
int ws2812_strip_rows(int count);
// "NAME (GPn)" or "GPn", then ":  " + count + " LEDs, type " + type.
QString ws2812_heading_text(int gp);
// The colour an LED shows (&HRRGGBB): type W adds its white byte to each
// component, at most 255.
int ws2812_led_rgb(int gp, int k);

struct Ws2812LedPlace {
  int gp = 0;
  int k = 0;
  int x = 0;  // the LED's square's top left corner; its centre is 15 px in
  int y = 0;
  int rgb = 0;
  bool lit = false;
};
struct Ws2812HeadingPlace {
  int gp = 0;
  int x = 0;
  int y = 0;
  QString text;
};
struct Ws2812Layout {
  std::vector<Ws2812HeadingPlace> headings;
  std::vector<Ws2812LedPlace> leds;
  int canvas_height = 0;  // the y below the last strip; 0 with no strip
  int led_width = 0;      // the widest row's LEDs and margins
};
// Where everything of the strips goes on the canvas, in GP order.
Ws2812Layout ws2812_layout();
// The window's inner size for a layout, given the widest heading's width
// in pixels: the height is the canvas's own, so the last strip is whole.
void ws2812_window_size(const Ws2812Layout& layout, int widest_heading, int& width, int& height);

}  // namespace tarvelo
