// The shapes the graphics statements draw on the screen image. Lines,
// frames, ellipses and rounded boxes are set pixel by pixel so each covers
// exactly its pixels (a w x h box is w x h pixels, a line has both its end
// points), and only their rows or columns on the screen are visited.
// Triangles, polygons and text in a system font are anti-aliased through
// QPainter on the same image.

#include "hardware/screen_drawing.h"
#include <algorithm>
#include <cmath>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include "hardware/display.h"

namespace tarvelo {

static int64_t screen_w() { return display_present() ? screen_image.width() : 0; }
static int64_t screen_h() { return display_present() ? screen_image.height() : 0; }

// a / b rounded half away from zero; b is not 0.
static int64_t divide_rounded(int64_t a, int64_t b) {
  if (b < 0) a = -a, b = -b;
  return a >= 0 ? (2 * a + b) / (2 * b) : -((-2 * a + b) / (2 * b));
}

void screen_line(int64_t x1, int64_t y1, int64_t x2, int64_t y2, uint32_t rgb) {
  int64_t dx = x2 - x1, dy = y2 - y1;
  bool steep = std::llabs(dy) > std::llabs(dx);
  // Walk the major axis over its part on the screen only.
  int64_t major_1 = steep ? y1 : x1, major_2 = steep ? y2 : x2;
  int64_t minor_1 = steep ? x1 : y1, d_major = steep ? dy : dx, d_minor = steep ? dx : dy;
  int64_t major_size = steep ? screen_h() : screen_w(), minor_size = steep ? screen_w() : screen_h();
  int64_t from = std::max<int64_t>(std::min(major_1, major_2), 0);
  int64_t to = std::min<int64_t>(std::max(major_1, major_2), major_size - 1);
  if (from > to) return;
  auto minor_at = [&](int64_t t) { return d_major == 0 ? minor_1 : minor_1 + divide_rounded((t - major_1) * d_minor, d_major); };
  int64_t low = std::min(minor_at(from), minor_at(to)), high = std::max(minor_at(from), minor_at(to));
  if (high < 0 || low >= minor_size) return;
  for (int64_t t = from; t <= to; ++t) {
    int64_t m = minor_at(t);
    if (steep) screen_set_pixel(m, t, rgb);
    else screen_set_pixel(t, m, rgb);
  }
}

void screen_thick_line(int64_t x1, int64_t y1, int64_t x2, int64_t y2, int64_t first, int64_t last, uint32_t rgb) {
  int64_t dx = x2 - x1, dy = y2 - y1;
  bool steep = std::llabs(dy) > std::llabs(dx);
  // Every copy walks the same part of the major axis; the copy at offset o
  // covers minor positions low + o to high + o there, so only the offsets
  // that bring them onto the screen are drawn.
  int64_t major_1 = steep ? y1 : x1, major_2 = steep ? y2 : x2;
  int64_t d_major = steep ? dy : dx, d_minor = steep ? dx : dy;
  int64_t major_size = steep ? screen_h() : screen_w(), minor_size = steep ? screen_w() : screen_h();
  int64_t from = std::max<int64_t>(std::min(major_1, major_2), 0);
  int64_t to = std::min<int64_t>(std::max(major_1, major_2), major_size - 1);
  if (from > to) return;
  auto shift_at = [&](int64_t t) { return d_major == 0 ? 0 : divide_rounded((t - major_1) * d_minor, d_major); };
  int64_t low = (steep ? x1 : y1) + std::min(shift_at(from), shift_at(to));
  int64_t high = (steep ? x1 : y1) + std::max(shift_at(from), shift_at(to));
  first = std::max(first, -high);
  last = std::min(last, minor_size - 1 - low);
  for (int64_t o = first; o <= last; ++o) {
    if (steep) screen_line(x1 + o, y1, x2 + o, y2, rgb);
    else screen_line(x1, y1 + o, x2, y2 + o, rgb);
  }
}

void screen_frame(int64_t x, int64_t y, int64_t w, int64_t h, uint32_t rgb) {
  if (w <= 0 || h <= 0) return;
  screen_fill_box(x, y, w, 1, rgb);
  screen_fill_box(x, y + h - 1, w, 1, rgb);
  screen_fill_box(x, y, 1, h, rgb);
  screen_fill_box(x + w - 1, y, 1, h, rgb);
}

void screen_thick_frame(int64_t x, int64_t y, int64_t w, int64_t h, int64_t frames, uint32_t rgb) {
  if (w <= 0 || h <= 0 || frames <= 0) return;
  // The frames reach inwards to the middle at most: together they are the
  // box without the box inside the last of them.
  int64_t n = std::min(frames, (std::min(w, h) + 1) / 2);
  if (w - 2 * n <= 0 || h - 2 * n <= 0) {
    screen_fill_box(x, y, w, h, rgb);
    return;
  }
  screen_fill_box(x, y, w, n, rgb);
  screen_fill_box(x, y + h - n, w, n, rgb);
  screen_fill_box(x, y + n, n, h - 2 * n, rgb);
  screen_fill_box(x + w - n, y + n, n, h - 2 * n, rgb);
}

// A shape given by the span of pixels it covers in each of its rows.
struct Span {
  bool any = false;
  int64_t left = 0, right = 0;
};

// Half the width of an ellipse's row dy from its centre, in whole pixels.
static int64_t ellipse_half(int64_t rx, int64_t ry, int64_t dy) {
  double t = static_cast<double>(dy) / (static_cast<double>(ry) + 0.5);
  double inside = 1.0 - t * t;
  if (inside <= 0) return 0;
  return static_cast<int64_t>(std::floor((static_cast<double>(rx) + 0.5) * std::sqrt(inside)));
}

template <typename SpanOf>
static void draw_spans(int64_t top, int64_t bottom, SpanOf span_of, uint32_t rgb, bool filled) {
  int64_t first = std::max<int64_t>(top, 0), last = std::min<int64_t>(bottom, screen_h() - 1);
  for (int64_t y = first; y <= last; ++y) {
    Span s = span_of(y);
    if (!s.any) continue;
    if (filled) {
      screen_fill_box(s.left, y, s.right - s.left + 1, 1, rgb);
      continue;
    }
    // An outline pixel has a neighbour above, below or beside it outside
    // the shape; the rest of the row is the interior.
    Span above = y > top ? span_of(y - 1) : Span(), below = y < bottom ? span_of(y + 1) : Span();
    int64_t inner_left = s.right + 1, inner_right = s.right;
    if (above.any && below.any) {
      inner_left = std::max({s.left + 1, above.left, below.left});
      inner_right = std::min({s.right - 1, above.right, below.right});
    }
    if (inner_left > inner_right) {
      screen_fill_box(s.left, y, s.right - s.left + 1, 1, rgb);
    } else {
      screen_fill_box(s.left, y, inner_left - s.left, 1, rgb);
      screen_fill_box(inner_right + 1, y, s.right - inner_right, 1, rgb);
    }
  }
}

void screen_ellipse(int64_t cx, int64_t cy, int64_t rx, int64_t ry, uint32_t rgb, bool filled) {
  if (rx < 0 || ry < 0) return;
  auto span_of = [&](int64_t y) {
    Span s;
    int64_t dy = y - cy;
    if (dy < -ry || dy > ry) return s;
    int64_t half = ellipse_half(rx, ry, dy);
    s.any = true;
    s.left = cx - half;
    s.right = cx + half;
    return s;
  };
  draw_spans(cy - ry, cy + ry, span_of, rgb, filled);
}

static bool inside_ellipse(int64_t cx, int64_t cy, int64_t rx, int64_t ry, int64_t px, int64_t py) {
  int64_t dy = py - cy;
  if (dy < -ry || dy > ry) return false;
  return std::llabs(px - cx) <= ellipse_half(rx, ry, dy);
}

bool ellipse_outline_may_show(int64_t cx, int64_t cy, int64_t rx, int64_t ry) {
  int64_t w = screen_w(), h = screen_h();
  if (cx + rx < 0 || cx - rx >= w || cy + ry < 0 || cy - ry >= h) return false;
  // A screen well inside the ellipse meets none of its outline.
  if (rx < 3 || ry < 3) return true;
  int64_t corners[4][2] = {{0, 0}, {w - 1, 0}, {0, h - 1}, {w - 1, h - 1}};
  for (const auto& c : corners)
    if (!inside_ellipse(cx, cy, rx - 2, ry - 2, c[0], c[1])) return true;
  return false;
}

int64_t ellipse_horizontal_radius(int64_t ry, double aspect, int64_t limit) {
  double value = std::nearbyint(static_cast<double>(ry) * aspect);
  return static_cast<int64_t>(std::clamp(std::fabs(value), 0.0, static_cast<double>(limit)));
}

namespace {
// Rings 0 to last of a thick outline: ring i is the ellipse of vertical
// radius r - i, each inside the one before (neither radius ever grows as i
// does), so the rings that hold a pixel are 0 to some innermost one.
struct Rings {
  int64_t cx, cy, r, last;
  double aspect;
  int64_t limit;

  // The innermost ring holding (x, y), or -1.
  int64_t innermost(int64_t x, int64_t y) const {
    int64_t dx = std::llabs(x - cx), dy = std::llabs(y - cy);
    int64_t high = std::min(last, r - dy);  // ring i reaches row dy while r - i >= dy
    auto holds = [&](int64_t i) {
      int64_t ry = r - i;
      return ellipse_half(ellipse_horizontal_radius(ry, aspect, limit), ry, dy) >= dx;
    };
    if (high < 0 || !holds(0)) return -1;
    int64_t low = 0;
    while (low < high) {
      int64_t middle = low + (high - low + 1) / 2;
      if (holds(middle)) low = middle;
      else high = middle - 1;
    }
    return low;
  }
};
}  // namespace

void screen_ellipse_rings_by_pixels(int64_t cx, int64_t cy, int64_t r, int64_t rings, double aspect, int64_t limit,
                                    uint32_t rgb) {
  const Rings shape{cx, cy, r, std::min(rings, r) - 1, aspect, limit};
  if (shape.last < 0) return;
  const int64_t rx = ellipse_horizontal_radius(r, aspect, limit);
  const int64_t x0 = std::max<int64_t>(cx - rx, 0), x1 = std::min<int64_t>(cx + rx, screen_w() - 1);
  const int64_t y0 = std::max<int64_t>(cy - r, 0), y1 = std::min<int64_t>(cy + r, screen_h() - 1);
  if (x0 > x1 || y0 > y1) return;
  // A pixel is on ring i's outline when ring i holds it and not one of its
  // four neighbours; some ring's outline holds it exactly when its own
  // innermost ring is further in than a neighbour's. Three rows of the
  // innermost rings are kept, a column more on either side.
  const size_t width = static_cast<size_t>(x1 - x0 + 3);
  std::vector<int64_t> above(width), row(width), below(width);
  auto fill_row = [&](std::vector<int64_t>& out, int64_t y) {
    for (size_t k = 0; k < width; ++k) out[k] = shape.innermost(x0 - 1 + static_cast<int64_t>(k), y);
  };
  fill_row(row, y0 - 1);
  fill_row(below, y0);
  for (int64_t y = y0; y <= y1; ++y) {
    std::swap(above, row);
    std::swap(row, below);
    fill_row(below, y + 1);
    for (size_t k = 1; k + 1 < width; ++k) {
      const int64_t here = row[k];
      if (here >= 0 && here > std::min({row[k - 1], row[k + 1], above[k], below[k]}))
        screen_set_pixel(x0 - 1 + static_cast<int64_t>(k), y, rgb);
    }
  }
}

void screen_ellipse_rings(int64_t cx, int64_t cy, int64_t r, int64_t rings, double aspect, int64_t limit,
                          uint32_t rgb) {
  const int64_t count = std::min(rings, r);
  if (count <= 0) return;
  const int64_t rx = ellipse_horizontal_radius(r, aspect, limit);
  const int64_t columns = std::min<int64_t>(cx + rx, screen_w() - 1) - std::max<int64_t>(cx - rx, 0) + 1;
  const int64_t rows = std::min<int64_t>(cy + r, screen_h() - 1) - std::max<int64_t>(cy - r, 0) + 1;
  if (columns <= 0 || rows <= 0) return;
  // Ring by ring each ring costs its rows on the screen; through the pixels
  // each pixel of the outer ring's box costs a search through the rings.
  int64_t search = 2;
  for (int64_t n = count; n > 0; n /= 2) ++search;
  if (count * rows > (rows + 2) * (columns + 2) * search) {
    screen_ellipse_rings_by_pixels(cx, cy, r, rings, aspect, limit, rgb);
    return;
  }
  // Rings that cannot meet the screen cost a test each.
  for (int64_t i = 0; i < count; ++i) {
    int64_t ry = r - i, ring_rx = ellipse_horizontal_radius(ry, aspect, limit);
    if (ellipse_outline_may_show(cx, cy, ring_rx, ry)) screen_ellipse(cx, cy, ring_rx, ry, rgb, false);
  }
}

void screen_rounded_box(int64_t x, int64_t y, int64_t w, int64_t h, int64_t r, uint32_t rgb, bool filled) {
  if (w <= 0 || h <= 0) return;
  auto span_of = [&](int64_t row) {
    Span s;
    if (row < y || row > y + h - 1) return s;
    int64_t dy = 0;
    if (row < y + r) dy = y + r - row;
    else if (row > y + h - 1 - r) dy = row - (y + h - 1 - r);
    int64_t half = dy == 0 ? r : ellipse_half(r, r, dy);
    s.any = true;
    s.left = x + r - half;
    s.right = x + w - 1 - r + half;
    return s;
  };
  draw_spans(y, y + h - 1, span_of, rgb, filled);
}

static QColor colour_of(uint32_t rgb) { return QColor((rgb >> 16) & 255, (rgb >> 8) & 255, rgb & 255); }

void screen_path(const std::vector<QPointF>& points, bool filled, uint32_t fill_rgb, uint32_t stroke_rgb) {
  if (!display_present() || points.empty()) return;
  QPainterPath path;
  path.setFillRule(Qt::OddEvenFill);
  path.moveTo(points[0] + QPointF(0.5, 0.5));
  for (size_t k = 1; k < points.size(); ++k) path.lineTo(points[k] + QPointF(0.5, 0.5));
  path.closeSubpath();
  QPainter painter(&screen_image);
  painter.setRenderHint(QPainter::Antialiasing, true);
  if (filled) painter.fillPath(path, colour_of(fill_rgb));
  painter.strokePath(path, QPen(colour_of(stroke_rgb), 1.0, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
}

void screen_system_text(int64_t x, int64_t y, const QString& text, const QFont& font, int64_t cell_width,
                        int64_t cell_height, uint32_t rgb) {
  if (!display_present()) return;
  QPainter painter(&screen_image);
  painter.setFont(font);
  painter.setPen(colour_of(rgb));
  QFontMetrics metrics(font);
  int64_t top = y + (cell_height - metrics.height()) / 2;
  for (qsizetype i = 0; i < text.size(); ++i) {
    int64_t left = x + i * cell_width + (cell_width - metrics.horizontalAdvance(text[i])) / 2;
    if (left >= screen_w() || left + cell_width < 0) continue;
    painter.drawText(QPointF(static_cast<double>(left), static_cast<double>(top + metrics.ascent())), QString(text[i]));
  }
}

void screen_draw_image(const QImage& image, int64_t x, int64_t y) {
  if (!display_present() || image.isNull()) return;
  QImage source = image.format() == QImage::Format_RGB32 ? image : image.convertToFormat(QImage::Format_RGB32);
  int64_t left = std::max<int64_t>(x, 0), top = std::max<int64_t>(y, 0);
  int64_t right = std::min<int64_t>(x + source.width(), screen_w());
  int64_t bottom = std::min<int64_t>(y + source.height(), screen_h());
  for (int64_t row = top; row < bottom; ++row) {
    const auto* from = reinterpret_cast<const uint32_t*>(source.constScanLine(static_cast<int>(row - y)));
    auto* to = reinterpret_cast<uint32_t*>(screen_image.scanLine(static_cast<int>(row)));
    std::copy(from + (left - x), from + (right - x), to + left);
  }
}

}  // namespace tarvelo
