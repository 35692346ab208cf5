// Drawing the pin panel: the board picture scaled and centred, a fixed label
// beside each power, ground and control pin, and a label with its LED or
// slider beside each GP pin in use. Every drawing records where its labels
// and controls went, so the mouse always meets the layout that is shown.
//
// The labels keep a readable font and the sliders a usable width: where the
// panel is short of room the picture shrinks first, moves off the centre
// to give the right side's sliders their room, and labels that no longer
// sit at their pads' rows stand their own height apart, a thin line
// leading to the pad. The room kept beside the picture is what the labels
// of each side can show in their pins' present modes, each value at its
// widest, so the picture stays put while values change. An analogue label
// without the room drops its " - Analog" (the slider says it); only a
// panel too low for the rows shrinks the font, and one too narrow at the
// smallest picture cuts labels short (the tip gives the whole text).
//
// Caches: fitted_panel's answer (scale, short analogue labels, label sizes)
// for the panel size and the side texts it was worked out for; a different
// size or text works it out again.

#include "hardware/pin_panel_drawing.h"
#include <algorithm>
#include <cmath>
#include "environment/boards.h"
#include "environment/numbers.h"
#include "hardware/board_pictures.h"
#include "hardware/pin_panel.h"
#include "hardware/pin_tips.h"
#include "hardware/pins.h"
#include "hardware/pwm.h"
#include "interpreter/interrupts.h"
#include "interpreter/number_format.h"
#include "platform/desktop.h"
#include "platform/drawing.h"

namespace tarvelo {

double pin_panel_scale = 1;
double pin_picture_x = 0;
double pin_picture_y = 0;
int pin_panel_font_size = 0;
int pin_slider_width = 0;
std::array<PinLabelHit, max_pin_labels> pin_label_hits;
int pin_label_count = 0;
std::array<PinControlHit, max_pin_controls> pin_control_hits;
int pin_control_count = 0;
int64_t pin_panel_drawings = 0;

// A narrow face: the labels beside the picture have little room.
static const QString label_font_name = QStringLiteral("Arial Narrow");
// The picture's width with the room for the labels the scale starts from,
// and the distance between two pads of a header row.
static const double reference_width = 463;
static const double pad_pitch = 21.9;
static const double first_pad_y = 28;

// Colours, &HRRGGBB.
static const int missing_fill = 0x008C46, missing_text = 0xFFFFFF;
static const int ground_fill = 0xD7D7D7, ground_text = 0x282828;
static const int control_pin_fill = 0xE1EBFA, control_pin_text = 0x1E326E;
static const int power_fill = 0xFFE1E1, power_text = 0x8C1414;
static const int gp_fill = 0xFFFFFF, gp_text = 0x141414;
static const int reserved_fill = 0xE1EEFF, reserved_text = 0x142870;
static const int label_outline = 0x828282;
static const int dout_led = 0xFF1E1E, din_led = 0x00FF3C, pwm_led = 0xFF7800, led_outline = 0x282828;
static const int slider_track = 0xEBEBEB, slider_groove = 0xA0A0A0, slider_filled = 0x00963C;
static const int knob_fill = 0xFFFFFF, knob_outline = 0x3C3C3C;

static size_t at(int gp) { return static_cast<size_t>(gp); }
static int round_int(double v) { return static_cast<int>(std::lround(v)); }

// ---- colours ------------------------------------------------------------

int scale_colour(int colour, double factor) {
  factor = std::clamp(factor, 0.0, 1.0);
  int r = round_int(((colour >> 16) & 255) * factor);
  int g = round_int(((colour >> 8) & 255) * factor);
  int b = round_int((colour & 255) * factor);
  return r << 16 | g << 8 | b;
}

int shown_pin_colour(int gp, int default_colour, double brightness) {
  int colour = gp >= 0 && gp < gp_pin_count && pin_led_colour[at(gp)] >= 0 ? pin_led_colour[at(gp)] : default_colour;
  return scale_colour(colour, 0.28 + 0.72 * std::clamp(brightness, 0.0, 1.0));
}

int mode_led_colour(int gp) {
  if (gp < 0 || gp >= gp_pin_count) return -1;
  switch (pin_mode[at(gp)]) {
    case pin_digital_out: return dout_led;
    case pin_digital_in: return din_led;
    case pin_pwm: return pwm_led;
    default: return -1;
  }
}

// ---- sizes that follow the scale ----------------------------------------

// Below these the labels are hard to read and the slider hard to set; the
// picture gives way first, down to a size where the board still shows.
static const int smallest_readable_font = 8;
static const int smallest_slider = 80;
static const double smallest_picture_scale = 0.25;
// The label rows: the on-board LED's row above pin 1, then the 20 header rows.
static const int label_row_count = 21;

// The texts one side's labels can show: those with an LED or none, and the
// analogue ones with a slider, whole and short.
struct SideTexts {
  QStringList plain, analogue, analogue_short;
  bool operator==(const SideTexts&) const = default;
};
// Left and right of the picture, for the pins as they are now.
static std::array<SideTexts, 2> side_texts;

struct LabelSizes {
  int font = 5;
  int gap = 2, hp = 2, vp = 1;
  int text_height = 0;
  int box_height = 0;
  double pitch = 0;     // from one label row to the next
  int left_need = 0;    // the room the widest label of the left side takes, its LED or slider and gaps too
  int right_need = 0;   // the same on the right
  int slider = 0;
  int right_box = 0;    // the widest analogue label's box on the right
  bool short_analogue = false;
};

static int widest_text(const QStringList& texts) {
  int widest = 0;
  for (const QString& text : texts) widest = std::max(widest, drawing_text_width(text));
  return widest;
}

// The room beside the picture one side's labels need: an LED's square, or
// a slider narrowed to 80 pixels (or two label heights) before the picture
// leaves the centre.
static int side_need(const SideTexts& texts, const LabelSizes& s, int& analogue_box) {
  analogue_box = 0;
  int need = 0;
  if (!texts.plain.isEmpty()) need = 2 * s.gap + s.box_height + widest_text(texts.plain) + 2 * s.hp;
  if (!texts.analogue.isEmpty()) {
    analogue_box = widest_text(s.short_analogue ? texts.analogue_short : texts.analogue) + 2 * s.hp;
    need = std::max(need, 2 * s.gap + std::max(smallest_slider, 2 * s.box_height) + analogue_box);
  }
  return need;
}

// Tight: below the smallest of the scale's fonts the labels lose their
// vertical padding and the space between rows.
static LabelSizes label_sizes_at(double scale, int font, bool short_analogue, bool tight = false) {
  LabelSizes s;
  s.font = font;
  s.short_analogue = short_analogue;
  s.gap = std::max(2, round_int(scale * 6));
  s.hp = std::max(2, round_int(scale * 4));
  s.vp = tight ? 0 : std::max(1, round_int(scale * 2));
  select_drawing_font(label_font_name, s.font);
  s.text_height = drawing_text_height(QStringLiteral("Ay"));
  s.box_height = s.text_height + 2 * s.vp;
  // Labels keep their own height apart where the pads lie closer.
  s.pitch = std::max(pad_pitch * scale, s.box_height + (tight ? 0.0 : 2.0));
  s.slider = std::max(smallest_slider, 5 * s.box_height);
  int left_box = 0;
  s.left_need = side_need(side_texts[0], s, left_box);
  s.right_need = side_need(side_texts[1], s, s.right_box);
  return s;
}

static int font_for_scale(double scale) { return std::clamp(round_int(scale * 8), smallest_readable_font, 36); }

// The rows fit the panel's height, a pixel spare at both ends.
static bool rows_fit(int height, const LabelSizes& s) {
  return (label_row_count - 1) * s.pitch + s.box_height <= height - 2;
}

static bool labels_fit_beside(int width, double scale, const LabelSizes& s) {
  return s.left_need + s.right_need + board_picture_width * scale <= width - 2;
}

// The labels' font for a scale: readable, unless the panel is too low for
// rows of that font, where it shrinks to what the height holds.
static LabelSizes sizes_for_panel(int height, double scale, bool short_analogue) {
  LabelSizes s = label_sizes_at(scale, font_for_scale(scale), short_analogue);
  while (!rows_fit(height, s) && s.font > 2) s = label_sizes_at(scale, s.font - 1, short_analogue, s.font <= 6);
  return s;
}

struct PanelFit {
  double scale = 1;
  bool short_analogue = false;
  LabelSizes sizes;
};

// The picture shrinks until the labels fit beside it whole; where even the
// smallest picture leaves them no room, the analogue labels take their
// short form and the picture the largest size that holds those.
static PanelFit fit_for_panel(int width, int height) {
  double start = width / reference_width;
  double by_height = (height - 10) / static_cast<double>(board_picture_height);
  if (by_height < start) start = by_height;
  start = std::max(start, 0.1);
  const double floor = std::min(start, smallest_picture_scale);
  PanelFit fit;
  for (bool short_analogue : {false, true}) {
    fit = {start, short_analogue};
    while (fit.scale - 0.005 >= floor && !labels_fit_beside(width, fit.scale, sizes_for_panel(height, fit.scale, short_analogue)))
      fit.scale -= 0.005;
    fit.sizes = sizes_for_panel(height, fit.scale, short_analogue);
    if (labels_fit_beside(width, fit.scale, fit.sizes)) return fit;
  }
  return fit;
}

static PanelFit fitted_panel(int width, int height) {
  static int seen_width = -1, seen_height = -1;
  static std::array<SideTexts, 2> seen_texts;
  static PanelFit seen_fit;
  if (width != seen_width || height != seen_height || side_texts != seen_texts) {
    seen_fit = fit_for_panel(width, height);
    seen_width = width;
    seen_height = height;
    seen_texts = side_texts;
  }
  return seen_fit;
}

// ---- one label ----------------------------------------------------------

struct PinLabel {
  double x = 0, y = 0;  // picture pixels
  QString text;
  QString short_text;    // an analogue label's form without " - Analog"
  int fill = gp_fill, text_colour = gp_text;
  int led = -1;          // LED colour, -1 none
  int control_pin = -1;  // the pin whose LED or slider this is
  double fraction = -1;  // the slider's position, -1 none
  int id = -1;
  bool round_led = false;
};

static LabelSizes sizes;
static int panel_width = 0;

static void record_label(const PinLabel& label, int left, int top, int right, int bottom, const QString& shown) {
  if (label.id < 0 || pin_label_count >= max_pin_labels) return;
  PinLabelHit& hit = pin_label_hits[at(pin_label_count++)];
  hit = {label.id, left, top, right, bottom, shown, label.text};
}

static void record_control(const PinLabel& label, int kind, int start, int width, int left, int top, int right,
                           int bottom) {
  if (label.control_pin < 0 || pin_control_count >= max_pin_controls) return;
  pin_control_hits[at(pin_control_count++)] = {label.control_pin, kind, start, start + width, left, top, right, bottom};
}

static void draw_slider(int left, int top, int width, int height, double fraction) {
  fraction = std::min(fraction, 1.0);
  fill_box(left, top, width, height, slider_track);
  int groove_top = top + (height - 4) / 2;
  int knob_x = round_int(fraction * (width - 4) + left + 2);
  fill_box(left + 2, groove_top, width - 4, 4, slider_groove);
  fill_box(left + 2, groove_top, knob_x - left - 2, 4, slider_filled);
  double radius = height / 2.0 - 1;
  fill_circle(knob_x, top + height / 2.0, radius, knob_fill);
  outline_circle(knob_x, top + height / 2.0, radius, knob_outline);
  outline_box(left, top, width, height, label_outline);
}

static void draw_led(int left, int top, int size, int colour, bool round) {
  if (round) {
    fill_circle(left + size / 2.0, top + size / 2.0, size / 2.0, colour);
    outline_circle(left + size / 2.0, top + size / 2.0, size / 2.0, led_outline);
  } else {
    fill_box(left, top, size, size, colour);
    outline_box(left, top, size, size, led_outline);
  }
}

// The rows stand at their pads, or as far apart as the labels' height
// needs, centred on the pads' rows.
static double label_row_centre(double y) {
  const double row = (y - first_pad_y) / pad_pitch;
  const double middle = first_pad_y + (label_row_count / 2.0 - 1.5) * pad_pitch;
  return pin_picture_y + middle * pin_panel_scale + (row - (label_row_count / 2.0 - 1.5)) * sizes.pitch;
}

// A thin line from a label moved off its pad's row to the pad.
static void draw_pad_leader(const PinLabel& label, int edge_x, int centre_y) {
  const double pad_y = pin_picture_y + label.y * pin_panel_scale;
  if (std::abs(pad_y - centre_y) < 1.5 || label.id == 25) return;
  draw_line(edge_x, centre_y, pin_picture_x + label.x * pin_panel_scale, pad_y, label_outline);
}

static void draw_pin_label(const PinLabel& label) {
  const int bh = sizes.box_height;
  const double picture_width = board_picture_width * pin_panel_scale;
  const int centre_y = round_int(label_row_centre(label.y));
  const bool slider = label.fraction >= 0;
  const bool has_control = slider || label.led >= 0;
  const int cw = slider ? pin_slider_width : label.led >= 0 ? bh : 0;
  const int taken = has_control ? sizes.gap + cw : 0;
  const bool left_side = label.x < board_picture_width / 2.0;
  // The box lies outside its control, and stops at the panel's edge.
  int control_left, box_left = 0, text_room;
  const int box_right = round_int(pin_picture_x) - sizes.gap - taken;
  if (left_side) {
    control_left = round_int(pin_picture_x) - sizes.gap - cw;
    text_room = box_right - 2 * sizes.hp;
  } else {
    control_left = round_int(pin_picture_x + picture_width) + sizes.gap;
    box_left = control_left + taken;
    text_room = panel_width - 1 - box_left - 2 * sizes.hp;
  }
  const QString text = sizes.short_analogue && !label.short_text.isEmpty() ? label.short_text : label.text;
  const QString shown = drawing_text_width(text) > text_room ? elided_drawing_text(text, text_room) : text;
  const int box_width = drawing_text_width(shown) + 2 * sizes.hp;
  if (left_side) box_left = box_right - box_width;
  const int top = centre_y - bh / 2;
  const int left = has_control ? std::min(box_left, control_left) : box_left;
  const int right = has_control ? std::max(box_left + box_width, control_left + cw) : box_left + box_width;
  record_label(label, left, top, right - 1, top + bh - 1, shown);
  if (has_control)
    record_control(label, slider ? pin_control_slider : pin_control_led, control_left, cw, left, top, right - 1,
                   top + bh - 1);
  fill_box(box_left, top, box_width, bh, label.fill);
  outline_box(box_left, top, box_width, bh, label_outline);
  draw_text(box_left + sizes.hp, top + sizes.vp, shown, label.text_colour);
  if (slider) draw_slider(control_left, top, cw, bh, label.fraction);
  else if (label.led >= 0) draw_led(control_left, top, bh, label.led, label.round_led);
  draw_pad_leader(label, left_side ? right : left - 1, centre_y);
}

// ---- the labels of the board ---------------------------------------------

static void header_place(int pin, double& x, double& y) {
  x = pin >= 21 ? 178 : 22;
  y = (pin >= 21 ? 40 - pin : pin - 1) * pad_pitch + 28;
}

static void draw_header_labels() {
  for (int pin = 1; pin <= header_pin_count; ++pin) {
    QString name = header_pin_name(pin);
    if (name.isEmpty()) continue;
    PinLabel label;
    header_place(pin, label.x, label.y);
    label.text = name;
    label.id = pin + 100;
    if (name == QStringLiteral("GND")) {
      label.fill = ground_fill;
      label.text_colour = ground_text;
    } else if (name == QStringLiteral("RUN") || name == QStringLiteral("3V3_EN") || name == QStringLiteral("ADC_VREF")) {
      label.fill = control_pin_fill;
      label.text_colour = control_pin_text;
    } else {
      label.fill = power_fill;
      label.text_colour = power_text;
    }
    draw_pin_label(label);
  }
}

static QString base_text(int gp, const QString& mode_text) {
  return pin_name[at(gp)].isEmpty() ? QStringLiteral("GP") + QString::number(gp) + mode_text : pin_name[at(gp)];
}

// The label of a pin in use, its values as they are or at their widest
// (a servo's 198°, 100 %, 3.30 V); false for a pin the panel shows nothing
// for.
static bool gp_label(int gp, PinLabel& label, bool widest = false) {
  const size_t p = at(gp);
  if (pin_mode[p] < pin_digital_out || pin_mode[p] > pin_reserved) return false;
  if (!pin_label_position(gp, label.x, label.y)) return false;
  label.id = gp;
  switch (pin_mode[p]) {
    case pin_digital_out:
      label.text = base_text(gp, QStringLiteral(" - Output"));
      label.led = shown_pin_colour(gp, mode_led_colour(gp), pin_level[p]);
      break;
    case pin_digital_in:
      label.text = base_text(gp, pin_interrupt_kind[p] ? QStringLiteral(" - Interrupt") : QStringLiteral(" - Input"));
      label.led = shown_pin_colour(gp, mode_led_colour(gp), pin_level[p]);
      label.round_led = true;
      break;
    case pin_pwm:
      if (servo_flag[p]) {
        label.text = base_text(gp, QStringLiteral(" - Servo")) + QStringLiteral("  ") +
                     fixed_number_text(servo_dial_angle(widest ? 120 : servo_position[p]), 0) + QStringLiteral("°");
        label.led = shown_pin_colour(gp, mode_led_colour(gp), servo_position[p] / 240 + 0.5);
      } else {
        label.text = base_text(gp, QStringLiteral(" - PWM")) + QStringLiteral("  ") +
                     fixed_number_text(widest ? 100 : pwm_duty[p], 0) + u'%';
        label.led = shown_pin_colour(gp, mode_led_colour(gp), pwm_duty[p] / 100);
      }
      break;
    case pin_analogue_in: {
      const QString volts = QStringLiteral("  ") + fixed_number_text(widest ? 3.3 : analog_voltage[p], 2) + u'V';
      label.text = base_text(gp, QStringLiteral(" - Analog")) + volts;
      label.short_text = base_text(gp, QString()) + volts;
      label.fraction = analog_voltage[p] / 3.3;
      break;
    }
    default:  // reserved by a device
      label.text = pin_name[p].isEmpty()
                       ? QStringLiteral("GP") + QString::number(gp) + QStringLiteral(" - ") + pin_device_label[p]
                       : pin_name[p] + QStringLiteral("  (") + pin_device_label[p] + u')';
      label.fill = reserved_fill;
      label.text_colour = reserved_text;
      return true;
  }
  label.control_pin = gp;
  return true;
}

// The on-board LED's label stands apart from the header rows: a thin line
// leads from it to the LED on the picture.
static void draw_led_leader() {
  for (int k = 0; k < pin_label_count; ++k) {
    const PinLabelHit& hit = pin_label_hits[at(k)];
    if (hit.id != 25) continue;
    draw_line(hit.right + 1, (hit.top + hit.bottom) / 2.0, pin_picture_x + 43 * pin_panel_scale,
              pin_picture_y + 56 * pin_panel_scale, led_outline);
  }
}

static void draw_picture(double width, double height) {
  int picture = webmite_board() && image_loaded(webmite_picture) ? webmite_picture : pico_picture;
  if (image_loaded(picture)) {
    draw_scaled_image(picture, pin_picture_x, pin_picture_y, width, height);
    return;
  }
  fill_box(round_int(pin_picture_x), round_int(pin_picture_y), round_int(width), round_int(height), missing_fill);
  draw_text(round_int(pin_picture_x) + 4, round_int(pin_picture_y) + 4, QStringLiteral("Pico.jpg missing"),
            missing_text);
}

// What a screen reader reads for the picture: every pin with its header
// pin, mode and value, as the Pins In Use list shows them.
static void describe_pin_panel() {
  QStringList pins;
  for (int gp = 0; gp < gp_pin_count; ++gp) {
    QStringList columns = pins_in_use_row(gp).split(u'\t');
    while (!columns.isEmpty() && columns.last().isEmpty()) columns.removeLast();
    if (columns.size() > 1) columns[1] = columns[1] == QStringLiteral("LED") ? columns[1] : QStringLiteral("pin ") + columns[1];
    pins << columns.join(u' ');
  }
  set_control_accessible_description(control_pin_panel, pins.join(QStringLiteral("; ")));
}

// What each side's labels can show now: the fixed header labels and the
// pins in use with their values at their widest.
static void collect_side_texts() {
  for (SideTexts& side : side_texts) side = {};
  for (int pin = 1; pin <= header_pin_count; ++pin) {
    const QString name = header_pin_name(pin);
    if (!name.isEmpty()) side_texts[pin >= 21 ? 1 : 0].plain << name;
  }
  for (int gp = 0; gp < gp_pin_count; ++gp) {
    PinLabel label;
    if (!gp_label(gp, label, true)) continue;
    SideTexts& side = side_texts[label.x < board_picture_width / 2.0 ? 0 : 1];
    if (label.fraction >= 0) {
      side.analogue << label.text;
      side.analogue_short << label.short_text;
    } else {
      side.plain << label.text;
    }
  }
}

void draw_pin_panel() {
  if (!control_exists(control_pin_panel) || !begin_canvas_drawing(control_pin_panel)) return;
  describe_pin_panel();
  ++pin_panel_drawings;
  panel_width = drawing_width();
  const int height = drawing_height();
  collect_side_texts();
  const PanelFit fit = fitted_panel(panel_width, height);
  pin_panel_scale = fit.scale;
  sizes = fit.sizes;
  select_drawing_font(label_font_name, sizes.font);
  pin_panel_font_size = sizes.font;
  fill_box(0, 0, panel_width, height, pin_panel_background);
  pin_label_count = 0;
  pin_control_count = 0;
  const double picture_width = board_picture_width * pin_panel_scale;
  const double picture_height = board_picture_height * pin_panel_scale;
  // Centred where both sides hold their labels so; else moved to give the
  // right side's sliders their room, the left side's labels first.
  pin_picture_x = (panel_width - picture_width) / 2;
  pin_picture_x = std::min(pin_picture_x, panel_width - 1 - sizes.right_need - picture_width);
  pin_picture_x = std::max(pin_picture_x, sizes.left_need + 1.0);
  pin_picture_y = (height - picture_height) / 2;
  const int right_room = static_cast<int>(std::floor(panel_width - 1 - pin_picture_x - picture_width));
  // Short of room, the slider keeps its width before the text beside it,
  // which is cut short down to a few letters.
  const int beside = right_room - 2 * sizes.gap;
  const int narrowest = std::max(smallest_slider, 2 * sizes.box_height);
  const int least = std::max(2 * sizes.box_height, std::min(narrowest, beside - 3 * sizes.box_height));
  pin_slider_width = std::clamp(beside - sizes.right_box, least, std::max(least, sizes.slider));
  draw_picture(picture_width, picture_height);
  draw_header_labels();
  for (int gp = 0; gp < gp_pin_count; ++gp) {
    PinLabel label;
    if (gp_label(gp, label)) draw_pin_label(label);
  }
  draw_led_leader();
  draw_pin_tip(panel_width, height);
  end_canvas_drawing();
}

void draw_stale_pin_panel() {
  if (canvas_stale(control_pin_panel)) draw_pin_panel();
}

// ---- hit tests --------------------------------------------------------------

template <typename Hit>
static bool holds(const Hit& hit, int x, int y) {
  return x >= hit.left && x <= hit.right && y >= hit.top && y <= hit.bottom;
}

int pin_label_at(int x, int y) {
  for (int k = pin_label_count - 1; k >= 0; --k)
    if (holds(pin_label_hits[at(k)], x, y)) return k;
  return -1;
}

int pin_control_at(int x, int y) {
  for (int k = pin_control_count - 1; k >= 0; --k)
    if (holds(pin_control_hits[at(k)], x, y)) return k;
  return -1;
}

void reset_pin_panel_drawing() {
  pin_label_count = 0;
  pin_control_count = 0;
}

}  // namespace tarvelo
