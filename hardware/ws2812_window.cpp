// The WS2812 LEDs window: the Always On Top box, and the strips drawn on a
// canvas inside a scroll area, so thirty strips of 256 LEDs (over 15,000
// pixels) stay reachable in a window no taller than its screen. It draws
// only when hardware/ws2812 asks (a strip changed and the window is shown),
// never from a statement.

#include "hardware/ws2812_window.h"
#include <algorithm>
#include "environment/layout.h"
#include "environment/menus.h"
#include "environment/numbers.h"
#include "hardware/ws2812.h"
#include "platform/control_rows.h"
#include "platform/desktop.h"
#include "platform/drawing.h"

namespace tarvelo {

namespace {

constexpr int background_rgb = 0x1C1C20;
constexpr int text_rgb = 0xC8C8C8;
constexpr int heading_rgb = 0xE6E6E6;
constexpr int dark_led_rgb = 0x3C3C42;
constexpr int led_outline_rgb = 0x6E6E78;

// The scroll area's place is set at each drawing, for the window's size.
const ControlRow ws2812_control_rows[] = {
    {control_ws2812_on_top, control_check_box, "Always On Top", 6, 4, 120, 22},
    {control_ws2812_scroll, control_scroll_area, "", 0, ws2812_canvas_top, 0, 0},
};

const QString empty_text = QStringLiteral("The LEDs appear when the program runs WS2812 O, pin, n, c%()");

void select_heading_font() { select_drawing_font(QStringLiteral("Segoe UI"), 9); }

int widest_heading_width(const Ws2812Layout& layout) {
  int widest = 0;
  for (const Ws2812HeadingPlace& heading : layout.headings) widest = std::max(widest, drawing_text_width(heading.text));
  return widest;
}

void draw_leds(const Ws2812Layout& layout) {
  for (const Ws2812HeadingPlace& heading : layout.headings) draw_text(heading.x, heading.y, heading.text, heading_rgb);
  for (const Ws2812LedPlace& led : layout.leds) {
    const double cx = led.x + 15, cy = led.y + 15;
    if (led.lit) fill_circle(cx, cy, 12, led.rgb);
    else fill_circle(cx, cy, 11, dark_led_rgb);
    outline_circle(cx, cy, 12, led_outline_rgb);
  }
}

}  // namespace

void create_ws2812_window() {
  if (!window_exists(window_ws2812)) return;
  make_control_rows(window_ws2812, ws2812_control_rows);
  create_control(control_ws2812_canvas, window_ws2812, control_canvas, control_ws2812_scroll, QString());
  set_control_accessible_name(control_ws2812_canvas, QStringLiteral("WS2812 LEDs"));
  ws2812_shown = 0;
  apply_module_on_top(4);
}

void draw_ws2812_window() {
  if (!control_exists(control_ws2812_canvas)) return;
  const Ws2812Layout layout = ws2812_layout();
  select_heading_font();
  int width = 0, height = 0;
  ws2812_window_size(layout, widest_heading_width(layout), width, height);
  const int canvas_width = width;
  const int canvas_height = height - ws2812_canvas_top;
  // Taller than the screen: capped, the canvas scrolls beside its bar.
  const int tallest = window_max_inner_height(window_ws2812);
  if (tallest > ws2812_canvas_top && height > tallest) {
    height = tallest;
    width += scroll_bar_extent();
  }
  const DesktopRect inner = window_inner_rect(window_ws2812);
  if (inner.width != width || inner.height != height) {
    set_window_inner_size(window_ws2812, width, height);
    if (window_shown(window_ws2812)) keep_window_on_screen(window_ws2812);
  }
  set_control_rect(control_ws2812_scroll, 0, ws2812_canvas_top, width, height - ws2812_canvas_top);
  set_scroll_area_content_size(control_ws2812_scroll, canvas_width, canvas_height);
  set_control_rect(control_ws2812_canvas, 0, 0, canvas_width, canvas_height);
  if (!begin_canvas_drawing(control_ws2812_canvas)) return;
  fill_box(0, 0, canvas_width, canvas_height, background_rgb);
  if (layout.headings.empty()) draw_text(12, 12, empty_text, text_rgb);
  else draw_leds(layout);
  end_canvas_drawing();
}

void show_ws2812(int shown) {
  ws2812_shown = shown ? 1 : 0;
  if (window_exists(window_ws2812)) {
    // Sized for the strips before it appears, so it does not jump.
    if (shown) {
      ws2812_changed = 1;
      refresh_ws2812_window();
    }
    show_window(window_ws2812, ws2812_shown);
    if (shown) {
      if (window_minimised(window_ws2812)) restore_window(window_ws2812);
      keep_window_on_screen(window_ws2812);
    }
  }
  update_menu_checks();
}

void reset_ws2812_window() { ws2812_shown = 0; }

}  // namespace tarvelo
