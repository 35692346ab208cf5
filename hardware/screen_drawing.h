#pragma once
#include <cstdint>
#include <vector>
#include <QImage>
#include <QPointF>
#include <QString>

namespace tarvelo {

// The shapes of the graphics statements on the screen image, each exactly
// the pixels it covers, clipped to the screen. The work of each is bounded
// by what of it can be on the screen, so a shape far larger than the
// screen costs no more than one that fills it. Colours are panel colours.

// A one-pixel line including both end points; nothing when no pixel of
// it can be on the screen.
void screen_line(int64_t x1, int64_t y1, int64_t x2, int64_t y2, uint32_t rgb);
// The same line drawn again at each offset first to last across its minor
// axis (x for a line steeper than 45 degrees, else y): a thick LINE. Only
// the offsets that can reach the screen are visited.
void screen_thick_line(int64_t x1, int64_t y1, int64_t x2, int64_t y2, int64_t first, int64_t last, uint32_t rgb);
// A one-pixel frame along the inside of the w x h box at (x, y).
void screen_frame(int64_t x, int64_t y, int64_t w, int64_t h, uint32_t rgb);
// That frame and the next frames - 1 inside it, while the box inside is
// not empty: a thick BOX, drawn as at most four boxes.
void screen_thick_frame(int64_t x, int64_t y, int64_t w, int64_t h, int64_t frames, uint32_t rgb);
// The ellipse centred on (cx, cy) with radii rx, ry (a circle when equal):
// filled, or its one-pixel outline. Its extreme pixels are cx - rx,
// cx + rx, cy - ry and cy + ry.
void screen_ellipse(int64_t cx, int64_t cy, int64_t rx, int64_t ry, uint32_t rgb, bool filled);
// Whether any pixel of that ellipse's outline can be on the screen.
bool ellipse_outline_may_show(int64_t cx, int64_t cy, int64_t rx, int64_t ry);
// CIRCLE's horizontal radius for the vertical one: ry x aspect to the
// nearest whole pixel, halves to even, at most limit.
int64_t ellipse_horizontal_radius(int64_t ry, double aspect, int64_t limit);
// A thick CIRCLE's outline: the one-pixel outlines of the ellipses of
// vertical radius r - i for i = 0 to rings - 1 while that is above 0, each
// of horizontal radius ellipse_horizontal_radius(r - i, ...). Drawn ring
// by ring when that is cheap, else through the screen's pixels, each
// searching the rings that hold it: either way the same pixels, and the
// work bounded by the screen.
void screen_ellipse_rings(int64_t cx, int64_t cy, int64_t r, int64_t rings, double aspect, int64_t limit,
                          uint32_t rgb);
// Always through the pixels.
void screen_ellipse_rings_by_pixels(int64_t cx, int64_t cy, int64_t r, int64_t rings, double aspect, int64_t limit,
                                    uint32_t rgb);
// The w x h box at (x, y) with corners of radius r (already within half the
// width and height): filled, or its one-pixel outline.
void screen_rounded_box(int64_t x, int64_t y, int64_t w, int64_t h, int64_t r, uint32_t rgb, bool filled);
// A closed path through the points (pixel centres are added here),
// anti-aliased: filled by the even-odd rule when filled, then stroked with
// a pen one pixel wide, flat ends and mitred corners.
void screen_path(const std::vector<QPointF>& points, bool filled, uint32_t fill_rgb, uint32_t stroke_rgb);
// Text in a system font, each character centred in its cell (cell_width x
// cell_height), starting at (x, y), over what is there.
void screen_system_text(int64_t x, int64_t y, const QString& text, const QFont& font, int64_t cell_width,
                        int64_t cell_height, uint32_t rgb);
// The picture with its top left corner at (x, y), clipped to the screen.
void screen_draw_image(const QImage& image, int64_t x, int64_t y);

}  // namespace tarvelo
