// What the pin panel and the Pins In Use list show of the pins, and what
// the panel's mouse does to them. Drawing the board picture and hit-testing
// the mouse belong to the panel's window; it reaches the pins through the
// two handlers here, as the scripted events of tarvelo-run do.
//
// Caches: shown_pin_rows, the rows the Pins In Use list shows, so a refresh
// touches only the rows that changed; cleared by reset_pin_panel, and
// rebuilt whole when the list's row count differs (a new window).

#include "hardware/pin_panel.h"
#include <cmath>
#include <vector>
#include "hardware/pin_panel_drawing.h"
#include "hardware/pin_panel_mouse.h"
#include "hardware/pin_tips.h"
#include "environment/windows.h"
#include "hardware/pins.h"
#include "hardware/pwm.h"
#include "interpreter/interrupts.h"
#include "interpreter/number_format.h"
#include "platform/desktop.h"
#include "platform/drawing.h"

namespace tarvelo {

int slider_drag_pin = -1;

static std::vector<QString> shown_pin_rows;

static size_t at(int gp) { return static_cast<size_t>(gp); }

static QString header_column(int gp) {
  if (gp == 25) return QStringLiteral("LED");
  int header = header_pin_of_gp(gp);
  return header > 0 ? QString::number(header) : QStringLiteral("-");
}

static QString servo_value(int gp) {
  double position = servo_position[at(gp)];
  return fixed_number_text(position, 0) + QStringLiteral("  (") + fixed_number_text(servo_dial_angle(position), 0) +
         QStringLiteral("°, ") + fixed_number_text(servo_pulse_ms(position), 2) + QStringLiteral(" ms)");
}

static QString pwm_value(int gp) {
  return fixed_number_text(pwm_duty[at(gp)], 1) + QStringLiteral("% @ ") +
         fixed_number_text(pwm_frequency[static_cast<size_t>(pwm_channel_of(gp))], 0) + QStringLiteral("Hz");
}

QString pins_in_use_row(int gp) {
  const size_t p = at(gp);
  QString mode = pin_mode_name(gp), value;
  switch (pin_mode[p]) {
    case pin_digital_out:
    case pin_digital_in: value = QString::number(pin_level[p]); break;
    case pin_analogue_in: value = fixed_number_text(analog_voltage[p], 2) + u'V'; break;
    case pin_pwm:
      if (servo_flag[p]) {
        mode = QStringLiteral("SERVO");
        value = servo_value(gp);
      } else {
        value = pwm_value(gp);
      }
      break;
    default: break;
  }
  return QStringLiteral("GP") + QString::number(gp) + u'\t' + header_column(gp) + u'\t' + mode + u'\t' + value;
}

static void refresh_pins_in_use_list() {
  if (!control_exists(control_pins_list)) return;
  std::vector<QString> rows;
  for (int gp = 0; gp < gp_pin_count; ++gp)
    if (pin_mode[at(gp)] != pin_off) rows.push_back(pins_in_use_row(gp));
  if (control_item_count(control_pins_list) != static_cast<int>(shown_pin_rows.size()) ||
      rows.size() != shown_pin_rows.size()) {
    clear_control_items(control_pins_list);
    for (const QString& row : rows) add_control_item(control_pins_list, row);
  } else {
    for (size_t k = 0; k < rows.size(); ++k)
      if (rows[k] != shown_pin_rows[k]) set_control_item_text(control_pins_list, static_cast<int>(k), rows[k]);
  }
  shown_pin_rows = std::move(rows);
}

void refresh_pins_view() {
  refresh_pins_in_use_list();
  mark_canvas_stale(control_pin_panel, draw_pin_panel);
}

bool pin_label_position(int gp, double& x, double& y) {
  // The on-board LED has no header pin: its label takes a row of its own
  // above pin 1, beside the LED's end of the board, where no other label is.
  if (gp == 25) {
    x = 22;
    y = 28 - 21.9;
    return true;
  }
  int header = header_pin_of_gp(gp);
  if (header == 0) return false;
  // Pins 1 to 20 run down the left side, 21 to 40 up the right.
  x = header >= 21 ? 178 : 22;
  y = (header >= 21 ? 40 - header : header - 1) * 21.9 + 28;
  return true;
}

void toggle_input_level(int gp) {
  if (gp < 0 || gp >= gp_pin_count || pin_mode[at(gp)] != pin_digital_in) return;
  const int old_level = pin_level[at(gp)];
  pin_level[at(gp)] = 1 - old_level;
  detect_pin_interrupt(gp, old_level, pin_level[at(gp)]);
  refresh_pins_view();
}

void set_analog_voltage(int gp, double volts) {
  if (gp < 0 || gp >= gp_pin_count || pin_mode[at(gp)] != pin_analogue_in || std::isnan(volts)) return;
  double clamped = volts < 0 ? 0 : volts > 3.3 ? 3.3 : volts;
  analog_voltage[at(gp)] = std::round(clamped * 100) / 100;
  refresh_pins_view();
}

void reset_pin_panel() {
  slider_drag_pin = -1;
  shown_pin_rows.clear();
  reset_pin_panel_drawing();
  reset_pin_tips();
  reset_pin_panel_mouse();
}

}  // namespace tarvelo
