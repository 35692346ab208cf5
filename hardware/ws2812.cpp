// WS2812 LED strips: the WS2812 statement, the last colours sent on each
// pin, and where the WS2812 LEDs window puts each strip's heading and LEDs.
// A statement only stores and marks the strips changed; the window draws
// from the 60 ms timer and at the run's end, so a loop of WS2812 commands
// costs no drawing. The strips stay until the machine reset or the next
// run clears the counts.

#include "hardware/ws2812.h"
#include <algorithm>
#include "hardware/hardware_arguments.h"
#include "hardware/ws2812_window.h"
#include "hardware/pins.h"
#include "interpreter/arrays.h"
#include "interpreter/errors.h"
#include "interpreter/evaluator.h"
#include "interpreter/scanner.h"
#include "interpreter/variables.h"

namespace tarvelo {

std::array<int, ws2812_pin_count> ws2812_count{};
std::array<QChar, ws2812_pin_count> ws2812_type{};
std::array<std::array<uint32_t, ws2812_max_leds>, ws2812_pin_count> ws2812_colours{};
int ws2812_changed = 0;
int ws2812_shown = 0;

static const QString& ws2812_usage() {
  static const QString text = QStringLiteral("Use WS2812 type, pin, count, colours%()");
  return text;
}

static bool require_comma() {
  if (accept_token(',')) return true;
  raise_error(ws2812_usage());
  return false;
}

// Whether the scan stands at NAME() (the scan is left where it was).
static bool at_whole_array() {
  const ScanState before = save_scan();
  const bool whole = !read_name().isEmpty() && accept_token('(') && accept_token(')');
  restore_scan(before);
  return whole;
}

// The colours of count LEDs from NAME() in flat order, or from one
// expression for a single LED; false with the error raised.
static bool read_colours(int count, std::array<uint32_t, ws2812_max_leds>& colours) {
  if (!at_whole_array()) {
    if (count > 1) {
      raise_error(QStringLiteral("Use an array of colours for more than one LED"));
      return false;
    }
    const double value = evaluate_number();
    if (error_flag) return false;
    colours[0] = hardware_colour_32(value);
    return true;
  }
  VariableRecord* header = read_array_argument();
  if (!header) return false;
  if (header->kind != 0) {
    raise_error(QStringLiteral("WS2812 needs an integer array of colours"));
    return false;
  }
  if (array_element_count(*header) < count) {
    raise_error(QStringLiteral("The colour array has fewer elements than LEDs"));
    return false;
  }
  for (int k = 0; k < count; ++k) colours[static_cast<size_t>(k)] = hardware_colour_32(place_number(flat_element(*header, k)));
  return true;
}

void ws2812_command(const QString& rest) {
  set_scan_text(rest);
  const QString type = read_name();
  if (type != QStringLiteral("O") && type != QStringLiteral("B") && type != QStringLiteral("S") &&
      type != QStringLiteral("W")) {
    raise_error(QStringLiteral("WS2812 type must be O, B, S or W"));
    return;
  }
  if (!require_comma()) return;
  const int gp = parse_pin();
  if (error_flag || !require_comma()) return;
  const double count_value = evaluate_number();
  if (error_flag) return;
  int64_t count = 0;
  if (!hardware_integer_within(count_value, 1, ws2812_max_leds,
                               QStringLiteral("WS2812: the number of LEDs must be 1 to 256"), count))
    return;
  if (!require_comma()) return;
  if (pin_mode[static_cast<size_t>(gp)] != pin_digital_out) {
    raise_error(pin_message_name(gp) + QStringLiteral(" is not set as a digital output (SETPIN pin, DOUT)"));
    return;
  }
  std::array<uint32_t, ws2812_max_leds> colours{};
  if (!read_colours(static_cast<int>(count), colours)) return;
  raise_syntax_error();
  if (error_flag) return;
  const size_t p = static_cast<size_t>(gp);
  ws2812_count[p] = static_cast<int>(count);
  ws2812_type[p] = type.front();
  std::copy_n(colours.begin(), count, ws2812_colours[p].begin());
  ws2812_changed = 1;
}

void clear_ws2812_led_counts() {
  ws2812_count.fill(0);
  ws2812_changed = 1;
}

void refresh_ws2812_window() {
  if (!ws2812_changed || !ws2812_shown) return;
  ws2812_changed = 0;
  draw_ws2812_window();
}

// ---- the drawing's layout ----

int ws2812_strip_rows(int count) {
  return count <= ws2812_leds_per_row ? 1 : (count + ws2812_leds_per_row - 1) / ws2812_leds_per_row;
}

QString ws2812_heading_text(int gp) {
  const size_t p = static_cast<size_t>(gp);
  const QString gp_text = QStringLiteral("GP") + QString::number(gp);
  const QString pin = pin_name[p].isEmpty() ? gp_text : pin_name[p] + QStringLiteral(" (") + gp_text + u')';
  return pin + QStringLiteral(":  ") + QString::number(ws2812_count[p]) + QStringLiteral(" LEDs, type ") +
         QString(ws2812_type[p]);
}

int ws2812_led_rgb(int gp, int k) {
  const size_t p = static_cast<size_t>(gp);
  const uint32_t colour = ws2812_colours[p][static_cast<size_t>(k)];
  const int white = ws2812_type[p] == u'W' ? static_cast<int>(colour >> 24) : 0;
  auto component = [&](int shift) { return std::min(255, static_cast<int>((colour >> shift) & 0xFF) + white); };
  return component(16) << 16 | component(8) << 8 | component(0);
}

Ws2812Layout ws2812_layout() {
  Ws2812Layout layout;
  int y = 4;
  int widest = 0;
  for (int gp = 0; gp < ws2812_pin_count; ++gp) {
    const int count = ws2812_count[static_cast<size_t>(gp)];
    if (count <= 0) continue;
    widest = std::max(widest, std::min(count, ws2812_leds_per_row));
    layout.headings.push_back({gp, 12, y + 2, ws2812_heading_text(gp)});
    y += 24;
    for (int k = 0; k < count; ++k) {
      if (k >= 1 && k % ws2812_leds_per_row == 0) y += ws2812_led_pitch;
      const int rgb = ws2812_led_rgb(gp, k);
      layout.leds.push_back({gp, k, (k % ws2812_leds_per_row) * ws2812_led_pitch + 12, y, rgb, rgb != 0});
    }
    y += 34;
  }
  if (layout.headings.empty()) return layout;
  layout.canvas_height = y;
  layout.led_width = widest * ws2812_led_pitch + 24;
  return layout;
}

void ws2812_window_size(const Ws2812Layout& layout, int widest_heading, int& width, int& height) {
  if (layout.headings.empty()) {
    width = ws2812_empty_width;
    height = ws2812_empty_height;
    return;
  }
  width = std::max({layout.led_width, 300, widest_heading + 30});
  height = ws2812_canvas_top + layout.canvas_height;
}

}  // namespace tarvelo
