// The graphics statements: COLOUR, FONT, CLS, PIXEL, LINE, BOX, RBOX,
// CIRCLE, TRIANGLE, POLYGON, TEXT and BLIT on the simulated display, with
// the drawing state they share (default colours, current font and scale)
// and the 64 BLIT buffers. Each statement reads and checks all its
// arguments first and then draws, so a statement that stops with an error
// draws nothing; what it draws marks the screen changed for the Display
// window. The shapes are screen_drawing.cpp's, the screen display.cpp's.
//
// Kept: blit_buffers, the areas BLIT READ grabbed, for the whole process
// (runs and panel changes keep them; BLIT READ replaces, BLIT CLOSE frees).

#include "hardware/graphics.h"
#include <algorithm>
#include <cmath>
#include <vector>
#include <QImage>
#include "hardware/display.h"
#include "hardware/fonts.h"
#include "hardware/screen_drawing.h"
#include "interpreter/arrays.h"
#include "interpreter/errors.h"
#include "interpreter/evaluator.h"
#include "interpreter/executor.h"
#include "interpreter/numeric.h"
#include "interpreter/scanner.h"
#include "interpreter/variables.h"

namespace tarvelo {

int64_t foreground_colour = 0xFFFFFF;
int64_t background_colour = 0;
int64_t current_font = 1;
int64_t font_scale = 1;

constexpr int blit_buffer_count = 64;
static QImage blit_buffers[blit_buffer_count + 1];

void reset_display_drawing() {
  foreground_colour = 0xFFFFFF;
  background_colour = 0;
  current_font = 1;
  font_scale = 1;
}

bool current_font_cell(const QString&, CurrentFont& font) {
  font.number = current_font;
  font.scale = font_scale;
  bool listed = current_font >= 1 && current_font <= font_slots;
  font.width = listed ? font_table[current_font].width : 0;
  font.height = listed && font.width > 0 ? font_table[current_font].height : 0;
  return true;
}

// ---- arguments ----

// Coordinates, sizes, radii and widths are kept within a million pixels
// either way: far past any screen, yet products of two stay well inside 64
// bits and no loop runs longer than the screen needs.
constexpr int64_t coordinate_limit = int64_t{1} << 20;
// Past this scale a single pixel of a character is larger than any screen.
constexpr int64_t text_scale_limit = 10000;

static int64_t clamped(int64_t value, int64_t limit = coordinate_limit) {
  return std::clamp<int64_t>(value, -limit, limit);
}

// A number rounded half away from zero; NaN and values past 64 bits raise
// the range message.
static bool read_integer(int64_t& out) {
  double value = evaluate_number();
  if (error_flag) return false;
  out = rounded_integer(value);
  return !error_flag;
}

static bool read_coordinate(int64_t& out) {
  if (!read_integer(out)) return false;
  out = clamped(out);
  return true;
}

// After a comma: an empty argument keeps the default.
static bool read_optional(int64_t& out) {
  int64_t value = 0;
  if (read_optional_int_argument(value)) out = value;
  return !error_flag;
}

static bool comma_or(const QString& usage) {
  if (accept_token(',')) return true;
  if (!error_flag) raise_error(usage);
  return false;
}

static bool statement_ends() {
  if (error_flag) return false;
  if (!at_end_of_statement()) {
    raise_syntax_error();
    return false;
  }
  return true;
}

static bool read_buffer_number(int64_t& out) {
  skip_blanks();
  accept_token('#');
  return read_integer(out);
}

static void optional_comma() { accept_token(','); }

// ---- the statements ----

// "a [, b]" and the end of the statement; b only after a comma.
static bool read_one_or_two(int64_t& first, int64_t& second, bool& has_second) {
  if (!read_integer(first)) return false;
  has_second = accept_token(',');
  if (has_second && !read_integer(second)) return false;
  return statement_ends();
}

static void colour_statement() {
  int64_t colour = 0, back = background_colour;
  bool has_back = false;
  if (!read_one_or_two(colour, back, has_back)) return;
  foreground_colour = colour;
  if (has_back) background_colour = back;
}

static QString font_missing(const QString& who, int64_t n) {
  return who + QStringLiteral(": font ") + QString::number(n) + QStringLiteral(" isn't there (1 to 8, or one made with DEFINEFONT)");
}

static bool font_exists(int64_t n) { return n >= 1 && n <= font_slots && (n <= 8 || font_table[n].width > 0); }

static void font_statement() {
  skip_blanks();
  accept_token('#');
  int64_t n = 0, scale = 1;
  bool has_scale = false;
  if (!read_one_or_two(n, scale, has_scale)) return;
  if (!font_exists(n)) {
    raise_error(font_missing(QStringLiteral("FONT"), n));
    return;
  }
  current_font = n;
  font_scale = has_scale ? scale : 1;
  if (font_scale < 1 || font_scale > 15) raise_error(QStringLiteral("FONT: scale must be 1 to 15"));
}

static void cls_statement() {
  int64_t colour = background_colour;
  if (!at_end_of_statement() && !read_integer(colour)) return;
  if (!statement_ends()) return;
  screen_fill_box(0, 0, screen_width, screen_height, panel_colour(colour));
  display_dirty = 1;
}

static void pixel_statement() {
  int64_t x = 0, y = 0, colour = foreground_colour;
  if (!read_coordinate(x) || !comma_or(QStringLiteral("Use PIXEL x, y [, c]")) || !read_coordinate(y)) return;
  if (!read_optional(colour) || !statement_ends()) return;
  screen_set_pixel(x, y, panel_colour(colour));
  display_dirty = 1;
}

// The four coordinates of LINE, BOX and RBOX.
static bool read_four(const QString& keyword, int64_t v[4]) {
  QString usage = QStringLiteral("Use ") + keyword + QStringLiteral(" x, y, ...");
  for (int k = 0; k < 4; ++k) {
    if (k > 0 && !comma_or(usage)) return false;
    if (!read_coordinate(v[k])) return false;
  }
  return true;
}

static void line_statement() {
  int64_t v[4], width = 1, colour = foreground_colour;
  if (!read_four(QStringLiteral("LINE"), v) || !read_optional(width) || !read_optional(colour) || !statement_ends())
    return;
  width = clamped(width, 2 * coordinate_limit);
  int64_t x1 = v[0], y1 = v[1], x2 = v[2], y2 = v[3];
  int64_t d = width / 2;
  screen_thick_line(x1, y1, x2, y2, -d, width - 1 - d, panel_colour(colour));
  display_dirty = 1;
}

static void normalise_box(int64_t& x, int64_t& y, int64_t& w, int64_t& h) {
  if (w < 0) x = x + w + 1, w = -w;
  if (h < 0) y = y + h + 1, h = -h;
}

static void box_statement() {
  int64_t v[4], width = 1, colour = foreground_colour, fill = -1;
  if (!read_four(QStringLiteral("BOX"), v) || !read_optional(width) || !read_optional(colour) || !read_optional(fill) ||
      !statement_ends())
    return;
  int64_t x = v[0], y = v[1], w = v[2], h = v[3];
  normalise_box(x, y, w, h);
  if (w > 0 && h > 0) {
    if (fill >= 0) screen_fill_box(x, y, w, h, panel_colour(fill));
    screen_thick_frame(x, y, w, h, width, panel_colour(colour));
  }
  display_dirty = 1;
}

static void rbox_statement() {
  int64_t v[4], radius = 10, colour = foreground_colour, fill = -1;
  if (!read_four(QStringLiteral("RBOX"), v) || !read_optional(radius) || !read_optional(colour) ||
      !read_optional(fill) || !statement_ends())
    return;
  int64_t x = v[0], y = v[1], w = v[2], h = v[3];
  normalise_box(x, y, w, h);
  if (w > 0 && h > 0) {
    int64_t r = std::clamp<int64_t>(radius, 0, std::min(w / 2, h / 2));
    if (fill >= 0) screen_rounded_box(x, y, w, h, r, panel_colour(fill), true);
    screen_rounded_box(x, y, w, h, r, panel_colour(colour), false);
  }
  display_dirty = 1;
}

static void circle_statement() {
  static const QString usage = QStringLiteral("Use CIRCLE x, y, r [, lw [, a [, c [, fill]]]]");
  int64_t x = 0, y = 0, r = 0, width = 1, colour = foreground_colour, fill = -1;
  double aspect = 1.0;
  if (!read_coordinate(x) || !comma_or(usage) || !read_coordinate(y) || !comma_or(usage) || !read_coordinate(r)) return;
  if (!read_optional(width)) return;
  if (accept_token(',')) {
    QChar next = peek_char();
    if (next != u',' && !next.isNull()) {
      aspect = evaluate_number();
      if (error_flag) return;
      if (!std::isfinite(aspect)) {
        raise_error(QStringLiteral("Number out of bounds"));
        return;
      }
    }
    if (!read_optional(colour) || !read_optional(fill)) return;
  }
  if (!statement_ends()) return;
  if (r <= 0) return;
  if (fill >= 0)
    screen_ellipse(x, y, ellipse_horizontal_radius(r, aspect, coordinate_limit), r, panel_colour(fill), true);
  screen_ellipse_rings(x, y, r, width, aspect, coordinate_limit, panel_colour(colour));
  display_dirty = 1;
}

static void triangle_statement() {
  int64_t v[6], colour = foreground_colour, fill = -1;
  for (int k = 0; k < 6; ++k) {
    if (k > 0) optional_comma();
    if (!read_coordinate(v[k])) return;
  }
  if (!read_optional(colour) || !read_optional(fill) || !statement_ends()) return;
  std::vector<QPointF> points;
  for (int k = 0; k < 6; k += 2) points.emplace_back(static_cast<double>(v[k]), static_cast<double>(v[k + 1]));
  screen_path(points, fill >= 0, panel_colour(fill), panel_colour(colour));
  display_dirty = 1;
}

// The first n values of an array argument, read at once: a FUNCTION called
// by a later argument may change the array.
static bool read_array_points(int64_t n, std::vector<int64_t>& values) {
  int64_t level = 0;
  VariableRecord* header = read_array_argument(&level);
  if (!header) return false;
  QString name = last_array_name;
  if (n > array_element_count(*header)) {
    raise_error(QStringLiteral("POLYGON: ") + name + QStringLiteral("() holds fewer than ") + QString::number(n) +
                QStringLiteral(" points"));
    return false;
  }
  values.resize(static_cast<size_t>(n));
  for (int64_t k = 0; k < n; ++k) {
    double value = find_array_element(level, name, option_base + k);
    values[static_cast<size_t>(k)] = clamped(rounded_integer(value));
    if (error_flag) return false;
  }
  return true;
}

static void polygon_statement() {
  static const QString usage = QStringLiteral("Use POLYGON n, xarray%(), yarray%() [, bordercolour [, fillcolour]]");
  int64_t n = 0, colour = foreground_colour, fill = -1;
  if (!read_integer(n) || !comma_or(usage)) return;
  if (n < 3) {
    raise_error(QStringLiteral("POLYGON needs 3 or more points"));
    return;
  }
  std::vector<int64_t> xs, ys;
  if (!read_array_points(n, xs) || !comma_or(usage) || !read_array_points(n, ys)) return;
  if (!read_optional(colour) || !read_optional(fill) || !statement_ends()) return;
  std::vector<QPointF> points;
  points.reserve(xs.size());
  for (size_t k = 0; k < xs.size(); ++k) points.emplace_back(static_cast<double>(xs[k]), static_cast<double>(ys[k]));
  screen_path(points, fill >= 0, panel_colour(fill), panel_colour(colour));
  display_dirty = 1;
}

static void text_statement() {
  static const QString usage = QStringLiteral("Use TEXT x, y, string$ [, alignment$] [, font] [, scale] [, c] [, bc]");
  int64_t x = 0, y = 0, font = current_font, scale = font_scale, colour = foreground_colour, back = background_colour;
  if (!read_coordinate(x) || !comma_or(usage) || !read_coordinate(y) || !comma_or(usage)) return;
  QString text = evaluate_string_expression();
  if (error_flag) return;
  QString alignment;
  if (accept_token(',')) {
    QChar next = peek_char();
    if (next != u',' && !next.isNull()) {
      alignment = evaluate_string_expression().toUpper();
      if (error_flag) return;
    }
    if (!read_optional(font) || !read_optional(scale) || !read_optional(colour) || !read_optional(back)) return;
  }
  if (!statement_ends()) return;
  if (!font_exists(font)) {
    raise_error(font_missing(QStringLiteral("TEXT"), font));
    return;
  }
  scale = std::clamp<int64_t>(scale, 1, text_scale_limit);
  const FontRecord& record = font_table[font];
  bool bitmap = record.width > 0;
  int64_t cell_width = (bitmap ? record.width : builtin_font_widths[font - 1]) * scale;
  int64_t cell_height = (bitmap ? record.height : builtin_font_heights[font - 1]) * scale;
  int64_t text_width = static_cast<int64_t>(text.size()) * cell_width;
  if (alignment.contains(u'C')) x -= text_width / 2;
  else if (alignment.contains(u'R')) x -= text_width;
  if (alignment.contains(u'M')) y -= cell_height / 2;
  else if (alignment.contains(u'B')) y -= cell_height;
  if (back >= 0) screen_fill_box(x, y, text_width, cell_height, panel_colour(back));
  if (bitmap) draw_bitmap_text(x, y, text, static_cast<int>(font), scale, panel_colour(colour));
  else
    screen_system_text(x, y, text, fallback_text_font(static_cast<int>(font), scale), cell_width, cell_height,
                       panel_colour(colour));
  display_dirty = 1;
}

// ---- BLIT ----

static bool area_inside_screen(int64_t x, int64_t y, int64_t w, int64_t h) {
  return x >= 0 && y >= 0 && w >= 1 && h >= 1 && x + w <= screen_width && y + h <= screen_height;
}

static bool read_values(int64_t* v, int count) {
  for (int k = 0; k < count; ++k) {
    if (k > 0) optional_comma();
    if (!read_coordinate(v[k])) return false;
  }
  return true;
}

static void blit_read() {
  int64_t b = 0, v[4];
  if (!read_buffer_number(b)) return;
  optional_comma();
  if (!read_values(v, 4) || !statement_ends()) return;
  if (b < 1 || b > blit_buffer_count) {
    raise_error(QStringLiteral("BLIT: buffer number must be 1 to 64"));
    return;
  }
  if (!area_inside_screen(v[0], v[1], v[2], v[3])) {
    raise_error(QStringLiteral("BLIT READ: the area is outside the screen"));
    return;
  }
  blit_buffers[b] = screen_image.copy(static_cast<int>(v[0]), static_cast<int>(v[1]), static_cast<int>(v[2]),
                                      static_cast<int>(v[3]));
}

static void blit_write() {
  int64_t b = 0, v[2], mode = 0;
  if (!read_buffer_number(b)) return;
  optional_comma();
  if (!read_values(v, 2) || !read_optional(mode) || !statement_ends()) return;
  if (b < 1 || b > blit_buffer_count || blit_buffers[b].isNull()) {
    raise_error(QStringLiteral("BLIT WRITE: buffer ") + QString::number(b) + QStringLiteral(" is empty (BLIT READ it first)"));
    return;
  }
  screen_draw_image(blit_buffers[b], v[0], v[1]);
  display_dirty = 1;
}

static void blit_close() {
  int64_t b = 0;
  if (!read_buffer_number(b) || !statement_ends()) return;
  if (b >= 1 && b <= blit_buffer_count) blit_buffers[b] = QImage();
}

static void blit_copy() {
  int64_t v[6];
  if (!read_values(v, 6) || !statement_ends()) return;
  if (!area_inside_screen(v[0], v[1], v[4], v[5])) {
    raise_error(QStringLiteral("BLIT: the area is outside the screen"));
    return;
  }
  // Grabbed first, so an area copied over itself keeps its pixels.
  QImage area = screen_image.copy(static_cast<int>(v[0]), static_cast<int>(v[1]), static_cast<int>(v[4]),
                                  static_cast<int>(v[5]));
  screen_draw_image(area, v[2], v[3]);
  display_dirty = 1;
}

static void blit_statement() {
  if (accept_keyword(QStringLiteral("READ"))) blit_read();
  else if (accept_keyword(QStringLiteral("WRITE"))) blit_write();
  else if (accept_keyword(QStringLiteral("CLOSE"))) blit_close();
  else blit_copy();
}

// ---- the statements' entries ----

// A drawing statement needs a display; without one it is a fault and
// nothing is drawn.
static void on_display(void (*statement)(), const QString& rest) {
  if (!display_present()) {
    raise_error(QStringLiteral("Display not configured: choose a panel in View > Display, or use OPTION LCDPANEL"));
    return;
  }
  set_scan_text(rest);
  statement();
}

// COLOUR and FONT only set the drawing state, display or not.
void colour_command(const QString& rest) {
  set_scan_text(rest);
  colour_statement();
}

void font_command(const QString& rest) {
  set_scan_text(rest);
  font_statement();
}

// Without a display CLS clears the console only.
void cls_screen_command(const QString& rest) {
  if (!display_present()) return;
  set_scan_text(rest);
  cls_statement();
}

void blit_command(const QString& rest) { on_display(blit_statement, rest); }
void pixel_command(const QString& rest) { on_display(pixel_statement, rest); }
void line_command(const QString& rest) { on_display(line_statement, rest); }
void box_command(const QString& rest) { on_display(box_statement, rest); }
void rbox_command(const QString& rest) { on_display(rbox_statement, rest); }
void circle_command(const QString& rest) { on_display(circle_statement, rest); }
void triangle_command(const QString& rest) { on_display(triangle_statement, rest); }
void polygon_command(const QString& rest) { on_display(polygon_statement, rest); }
void text_command(const QString& rest) { on_display(text_statement, rest); }

}  // namespace tarvelo
