// The pin panel's hover tips: which label the mouse rests on and since
// when, the tip texts, and the tip box drawn over the panel once the mouse
// has rested on one label for a second. The panel's drawing calls
// draw_pin_tip last, so the tip lies over everything else.

#include "hardware/pin_tips.h"
#include <algorithm>
#include <QStringList>
#include "hardware/adc.h"
#include "hardware/hardware_seams.h"
#include "hardware/ir.h"
#include "hardware/pin_panel.h"
#include "hardware/pin_panel_drawing.h"
#include "hardware/pins.h"
#include "hardware/pwm.h"
#include "interpreter/interrupts.h"
#include "interpreter/number_format.h"
#include "platform/clock.h"
#include "platform/drawing.h"

namespace tarvelo {

// Copied into pin_tip_tracking at each mouse move on the panel, so a change here takes effect with
// the next move.
int pin_hover_tips = 0;
int pin_tip_tracking = 0;
// A label id as in PinLabelHit: the GP number, or the header pin + 100 for a fixed label; -1 while
// the mouse is on no label.
int hovered_pin = -1;
// Set again only when the hovered id changes, so small moves within one label don't restart the
// wait.
int64_t hover_start_time = 0;
// The label id of the tip on the panel, -1 for none, or -2 when a tip was due but its label has no
// text. Each drawing sets it afresh.
int shown_tip_pin = -1;
// Kept from the last move, because a drawing started by the timer has no mouse event to take the
// position from.
int pin_panel_mouse_x = 0;
int pin_panel_mouse_y = 0;

static const int tip_fill = 0xFFFFE1, tip_shadow = 0xC8C8C8, tip_outline = 0x6E6E6E;
static const int tip_first_line = 0x002878, tip_other_lines = 0x141414;

static size_t at(int gp) { return static_cast<size_t>(gp); }

// Ground is told by its name, since several header pins carry it; the others by their number. A
// pin without a description gives an empty string.
static QString header_description(int pin) {
  if (header_pin_name(pin) == QStringLiteral("GND")) return QStringLiteral("Ground (0 V)");
  switch (pin) {
    case 30: return QStringLiteral("RUN: pull it low to reset the Pico");
    case 35: return QStringLiteral("ADC_VREF: the reference for the analogue inputs (3.3 V)");
    case 36: return QStringLiteral("3.3 V out from the Pico's regulator (up to 300 mA)");
    case 37: return QStringLiteral("3V3_EN: pull it low to switch the 3.3 V regulator off");
    case 39: return QStringLiteral("VSYS: power in, 1.8 V to 5.5 V");
    case 40: return QStringLiteral("VBUS: 5 V from the USB socket");
    default: return QString();
  }
}

static QString pwm_output_name(int gp) {
  return QString::number(pwm_channel_of(gp)) + (gp % 2 ? u'B' : u'A');
}

// Any kind other than 1 or 2 reads as INTB, 0 included, so call it only for a pin that has an
// interrupt.
static QString interrupt_kind_name(int gp) {
  switch (pin_interrupt_kind[at(gp)]) {
    case 1: return QStringLiteral("INTH");
    case 2: return QStringLiteral("INTL");
    default: return QStringLiteral("INTB");
  }
}

// The modes whose label has an LED leave the switch with break and get the right-click line at the
// end; the others return at once, without it.
static QString mode_lines(int gp) {
  const size_t p = at(gp);
  QString text;
  switch (pin_mode[p]) {
    case pin_digital_out:
      text = QStringLiteral("SETPIN DOUT (digital output)\n") +
             (pin_level[p] ? QStringLiteral("Level: HIGH (3.3 V)") : QStringLiteral("Level: LOW (0 V)"));
      // The end time stays comparable after the pulse: once it has passed, the line disappears at
      // the next drawing.
      if (pulse_end_time[p] > milliseconds_now()) text += QStringLiteral("\nA PULSE is running");
      break;
    case pin_digital_in:
      if (pin_interrupt_kind[p])
        text = QStringLiteral("SETPIN ") + interrupt_kind_name(gp) + QStringLiteral(" (input with an interrupt)\n") +
               QStringLiteral("Interrupt calls: ") + pin_interrupt_routine[p] + u'\n';
      else
        text = QStringLiteral("SETPIN DIN (digital input)\n");
      text += pin_level[p] ? QStringLiteral("Level: HIGH (PIN() reads 1)") : QStringLiteral("Level: LOW (PIN() reads 0)");
      text += QStringLiteral("\nClick to change it");
      break;
    case pin_analogue_in:
      text = QStringLiteral("SETPIN AIN (analogue input)\n") + QStringLiteral("Voltage: ") +
             fixed_number_text(analog_voltage[p], 2) + QStringLiteral(" V  (PIN() reads this)\n");
      if (gp >= 26 && gp <= 28 && adc_sampling_frequency() > 0)
        text += QStringLiteral("Sampled by ADC OPEN (") + fixed_number_text(adc_sampling_frequency(), 0) +
                QStringLiteral(" Hz)\n");
      // No LED, so no colour to choose.
      return text + QStringLiteral("Drag the slider to change it");
    case pin_pwm:
      // Duty and servo position are kept per pin, but the frequency per PWM channel, so both
      // outputs of a channel show the same one.
      if (servo_flag[p])
        text = QStringLiteral("SERVO on PWM ") + pwm_output_name(gp) + u'\n' + QStringLiteral("Angle: ") +
               fixed_number_text(servo_dial_angle(servo_position[p]), 0) + QStringLiteral("°  (position ") +
               fixed_number_text(servo_position[p], 0) + u')';
      else
        text = QStringLiteral("PWM ") + pwm_output_name(gp) + u'\n' + QStringLiteral("Duty: ") +
               fixed_number_text(pwm_duty[p], 1) + QStringLiteral("%\n") + QStringLiteral("Frequency: ") +
               fixed_number_text(pwm_frequency[at(pwm_channel_of(gp))], 0) + QStringLiteral(" Hz");
      break;
    case pin_reserved:
      // It counts as listening only when the receiver is on and an interrupt routine is named.
      if (pin_device_label[p] == QStringLiteral("IR"))
        return QStringLiteral("SETPIN IR (infrared receiver)\n") +
               (!ir_listening || ir_interrupt.isEmpty() ? QStringLiteral("Not listening yet (no IR dev, key, int)")
                                       : QStringLiteral("Listening: IR interrupt is ") + ir_interrupt);
      return pin_device_label[p] + QStringLiteral(" pin");
    default: return QString();
  }
  return text + QStringLiteral("\nRight-click to change the LED colour");
}

static QString gp_tip_text(int gp) {
  const size_t p = at(gp);
  QString text = QStringLiteral("GP") + QString::number(gp);
  // GP25 is tested first as it has no header pin to show; for other pins a header number of 0
  // leaves the bracket out.
  if (gp == 25) text += QStringLiteral("  (the on-board LED)");
  else if (int header = header_pin_of_gp(gp)) text += QStringLiteral("  (pin ") + QString::number(header) + u')';
  text += u'\n';
  if (!pin_name[p].isEmpty()) text += QStringLiteral("Name in the program: ") + pin_name[p] + u'\n';
  return text + mode_lines(gp);
}

// A label drawn cut short gives its whole text on the tip's second line.
static QString with_whole_label(int id, const QString& tip) {
  for (int k = 0; k < pin_label_count; ++k) {
    const PinLabelHit& hit = pin_label_hits[at(k)];
    if (hit.id != id || hit.shown_text == hit.whole_text) continue;
    int line_end = static_cast<int>(tip.indexOf(u'\n'));
    if (line_end < 0) return tip + u'\n' + hit.whole_text;
    // The one line break serves twice: with "GP4\nLevel" line_end is 3, left(4) keeps "GP4\n" and
    // mid(3) starts again at "\nLevel", so the label lands on a line of its own.
    return tip.left(line_end + 1) + hit.whole_text + tip.mid(line_end);
  }
  return tip;
}

// Ids from 100 are header pins (136 is pin 36), lower ones GP numbers. An empty result means no
// tip: a pin that is off, an unnamed header pin or an id out of range.
QString pin_tip_text(int id) {
  QString tip;
  if (id >= 100) {
    int pin = id - 100;
    if (pin > header_pin_count || header_pin_name(pin).isEmpty()) return QString();
    tip = header_pin_name(pin) + QStringLiteral("  (pin ") + QString::number(pin) + QStringLiteral(")\n") +
          header_description(pin);
  } else if (id >= 0 && id < gp_pin_count && pin_mode[at(id)] != pin_off) {
    tip = gp_tip_text(id);
  } else {
    return QString();
  }
  return with_whole_label(id, tip);
}

static bool tip_due() {
  return pin_tip_tracking && hovered_pin >= 0 && milliseconds_now() - hover_start_time >= pin_tip_delay_ms;
}

// Call it after the labels are drawn: the hit test reads the rectangles this drawing has just
// recorded.
void draw_pin_tip(int width, int height) {
  shown_tip_pin = -1;
  if (!pin_tip_tracking) return;
  int under = pin_label_at(pin_panel_mouse_x, pin_panel_mouse_y);
  // The layout can change under a resting mouse; if another label now lies there, no tip is drawn
  // until a move updates hovered_pin.
  if (under < 0 || pin_label_hits[at(under)].id != hovered_pin || !tip_due()) return;
  const QString text = pin_tip_text(hovered_pin);
  if (text.isEmpty()) {
    // Not -1, or pin_tip_timer_step would redraw the whole panel at every step for a label that
    // has nothing to say.
    shown_tip_pin = -2;
    return;
  }
  shown_tip_pin = hovered_pin;
  // Selected before measuring, as the text sizes below depend on the current font.
  select_drawing_font(QStringLiteral("Segoe UI"), 9);
  const QStringList lines = text.split(u'\n');
  const int line_height = drawing_text_height(QStringLiteral("Ay"));
  int widest = 0;
  for (const QString& line : lines) widest = std::max(widest, drawing_text_width(line));
  // 6 pixels of padding on each side, and 4 above and below, matching the offsets the lines are
  // drawn at.
  const int box_width = widest + 12;
  const int box_height = static_cast<int>(lines.size()) * line_height + 8;
  int left = pin_panel_mouse_x + 16;
  int top = pin_panel_mouse_y + 18;
  // Too near the right edge, the box goes left of the mouse: in a panel 400 wide with the mouse at
  // 350, a box of 120 would end at 486, so it starts at 350 - 120 - 8 = 222.
  if (pin_panel_mouse_x + box_width + 16 > width) left = pin_panel_mouse_x - box_width - 8;
  if (top + box_height > height) top = height - box_height - 2;
  // Last, so that in a panel smaller than the box the start of the text stays in view and the end
  // is cut off.
  left = std::max(left, 0);
  top = std::max(top, 0);
  fill_box(left + 2, top + 2, box_width, box_height, tip_shadow);
  fill_box(left, top, box_width, box_height, tip_fill);
  outline_box(left, top, box_width, box_height, tip_outline);
  for (qsizetype k = 0; k < lines.size(); ++k)
    draw_text(left + 6, top + 4 + static_cast<int>(k) * line_height, lines[k], k == 0 ? tip_first_line : tip_other_lines);
  select_drawing_font(QStringLiteral("Segoe UI"), pin_panel_font_size);
}

// A resting mouse sends no moves, so the timer has to bring the tip up; once it is shown, the
// value is no longer -1 and the redraws stop.
void pin_tip_timer_step() {
  if (shown_tip_pin == -1 && tip_due()) draw_pin_panel();
}

// pin_hover_tips is left as it is; tracking starts again from it at the next mouse move.
void reset_pin_tips() {
  pin_tip_tracking = 0;
  hovered_pin = -1;
  hover_start_time = 0;
  shown_tip_pin = -1;
  pin_panel_mouse_x = pin_panel_mouse_y = 0;
}

}  // namespace tarvelo
