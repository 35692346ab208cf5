// The Servos window: its two controls, its size for the number of servos,
// and the drawing of each servo's dial with its name and its angle, pulse
// and position. What a servo is (PWM pins with the servo flag) and its
// mapping from position to angle and pulse is hardware/pwm's.
//
// Kept: servo_view_key (hardware/pwm), what the canvas showed when it was
// last drawn; emptied by showing the window, a size event and a run's or
// the program's preparing.

#include "hardware/servos_window.h"
#include <algorithm>
#include <cmath>
#include <numbers>
#include "environment/layout.h"
#include "environment/menus.h"
#include "environment/numbers.h"
#include "hardware/pins.h"
#include "hardware/pwm.h"
#include "platform/control_rows.h"
#include "platform/desktop.h"
#include "platform/drawing.h"

namespace tarvelo {

int servos_shown = 0;

namespace {

constexpr int strip_height = 28;
constexpr int cell_width = 300, cell_height = 190;
constexpr int empty_width = 530, empty_height = 88;
constexpr int servos_slot = 3;

constexpr int canvas_rgb = 0xFAFAFA;
constexpr int empty_text_rgb = 0x5A5A5A;
constexpr int face_rgb = 0xE8ECF5;
constexpr int major_tick_rgb = 0x3C3C3C;
constexpr int minor_tick_rgb = 0x8C8C8C;
constexpr int pointer_rgb = 0xDC5A00;
constexpr int hub_rgb = 0x3C3C3C;
constexpr int name_rgb = 0x141414;
constexpr int reading_rgb = 0xC85000;

const ControlRow servos_control_rows[] = {
    {control_servos_on_top, control_check_box, "Always On Top", 6, 4, 120, 22},
    {control_servos_canvas, control_canvas, "", 0, strip_height, 0, strip_height, stretch_width | stretch_height,
     nullptr, "Servos"},
};

double radians(double degrees) { return degrees * std::numbers::pi / 180; }

// A point at the distance from the centre in the protractor's direction:
// 0 degrees to the right, 90 straight up.
void point_at(const ServoDial& dial, double degrees, double distance, double& x, double& y) {
  x = dial.centre_x + distance * std::cos(radians(degrees));
  y = dial.centre_y - distance * std::sin(radians(degrees));
}

void draw_face(const ServoDial& dial) {
  for (int degrees = 0; degrees <= 180; degrees += 2) {
    double x = 0, y = 0;
    point_at(dial, degrees, dial.radius, x, y);
    draw_line(dial.centre_x, dial.centre_y, x, y, face_rgb);
  }
  for (int degrees = 0; degrees <= 180; degrees += 15) {
    const bool major = degrees % 45 == 0;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    point_at(dial, degrees, dial.radius, x1, y1);
    point_at(dial, degrees, dial.radius - (major ? 12 : 6), x2, y2);
    draw_line(x1, y1, x2, y2, major ? major_tick_rgb : minor_tick_rgb);
  }
}

// Parallel lines from -2 to 2 pixels across make a pointer five pixels
// wide. Smoothed lines a whole pixel apart leave light stripes between
// them on a slant; half a pixel apart they make a solid bar.
void draw_pointer(const ServoDial& dial, double angle) {
  const double direction = 180 - angle;
  double tip_x = 0, tip_y = 0;
  point_at(dial, direction, dial.radius - 4, tip_x, tip_y);
  const double across_x = std::sin(radians(direction)), across_y = std::cos(radians(direction));
  for (int step = -4; step <= 4; ++step) {
    const double offset = step / 2.0;
    draw_line(dial.centre_x + offset * across_x, dial.centre_y + offset * across_y, tip_x + offset * across_x,
              tip_y + offset * across_y, pointer_rgb);
  }
  fill_circle(dial.centre_x, dial.centre_y, 6, hub_rgb);
}

void draw_centred(double centre_x, int top, const QString& text, int rgb) {
  draw_text(static_cast<int>(std::lround(centre_x - drawing_text_width(text) / 2.0)), top, text, rgb);
}

void draw_dial(int gp, const ServoDial& dial) {
  draw_face(dial);
  draw_pointer(dial, servo_dial_angle(servo_position[static_cast<size_t>(gp)]));
  const QString name = servo_dial_name(gp);
  const int name_top = static_cast<int>(std::lround(dial.centre_y + 10));
  draw_centred(dial.centre_x, name_top, name, name_rgb);
  draw_centred(dial.centre_x, name_top + drawing_text_height(name), servo_dial_text(gp), reading_rgb);
}

void size_window(int width, int height) {
  DesktopRect inner = window_inner_rect(window_servos);
  if (inner.width == width && inner.height == height) return;
  set_window_inner_size(window_servos, width, height);
  set_control_rect(control_servos_canvas, 0, strip_height, width, height - strip_height);
}

QString shown_state_key() {
  DesktopRect canvas = control_rect(control_servos_canvas);
  return servo_state_key(canvas.width, canvas.height);
}

}  // namespace

int servo_columns(int n) { return std::clamp(n, 1, 4); }

int servo_rows(int n) { return std::max(1, (n + servo_columns(n) - 1) / servo_columns(n)); }

ServoDial servo_dial(int k, int columns) {
  ServoDial dial;
  dial.centre_x = (k % columns) * cell_width + cell_width / 2.0;
  dial.centre_y = (k / columns) * cell_height + cell_height * 0.62;
  dial.radius = std::max(20.0, std::min(cell_width * 0.4, cell_height * 0.5));
  return dial;
}

void create_servos_window() {
  if (!window_exists(window_servos)) return;
  make_control_rows(window_servos, servos_control_rows);
  servos_shown = 0;
  forget_servos_view();
  apply_module_on_top(servos_slot);
}

void draw_servos_window() {
  if (!control_exists(control_servos_canvas)) return;
  const std::vector<int> pins = servo_pins();
  const int n = static_cast<int>(pins.size());
  const int columns = servo_columns(n);
  if (n == 0) size_window(empty_width, empty_height);
  else size_window(columns * cell_width, servo_rows(n) * cell_height + strip_height);
  if (!begin_canvas_drawing(control_servos_canvas)) return;
  fill_box(0, 0, drawing_width(), drawing_height(), canvas_rgb);
  select_drawing_font(QStringLiteral("Segoe UI"), 9);
  if (n == 0)
    draw_text(12, 12, QStringLiteral("No servos yet: SETPIN pin, PWM then SERVO ch, pos"), empty_text_rgb);
  for (int k = 0; k < n; ++k) draw_dial(pins[static_cast<size_t>(k)], servo_dial(k, columns));
  end_canvas_drawing();
}

void refresh_servos_window() {
  if (!servos_shown || !control_exists(control_servos_canvas)) return;
  const QString key = shown_state_key();
  if (key == servo_view_key) return;
  draw_servos_window();
  // The drawing may have resized the canvas: the key of what it shows.
  servo_view_key = shown_state_key();
}

// The window's own resize to fit the servos ends here too: a canvas whose
// place did not change needs no second drawing.
void layout_servo_window() {
  if (!control_exists(control_servos_canvas)) return;
  const DesktopRect before = control_rect(control_servos_canvas);
  place_control_rows(window_servos, servos_control_rows);
  const DesktopRect after = control_rect(control_servos_canvas);
  if (after.width == before.width && after.height == before.height) return;
  forget_servos_view();
  refresh_servos_window();
}

void show_servos(int shown) {
  servos_shown = shown ? 1 : 0;
  if (window_exists(window_servos)) {
    show_window(window_servos, servos_shown);
    if (shown && window_minimised(window_servos)) restore_window(window_servos);
  }
  if (shown) {
    forget_servos_view();
    refresh_servos_window();
  }
  update_menu_checks();
}

void reset_servos_window() { servos_shown = 0; }

}  // namespace tarvelo
