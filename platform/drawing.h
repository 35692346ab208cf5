#pragma once
#include <QByteArray>
#include <QImage>
#include <QString>

namespace tarvelo {

// Pictures by number, decoded from the bytes of a PNG, JPEG or BMP file,
// and drawing on a canvas control. Colours are &HRRGGBB; lengths are
// pixels of the canvas, whose origin is its top-left corner.

constexpr int max_images = 16;

bool decode_image(int image, const QByteArray& bytes);
bool image_loaded(int image);
void free_image(int image);
int image_width(int image);
int image_height(int image);

// Drawing goes to one canvas at a time: begin clears nothing and gives
// false when the control is not a canvas; end shows what was drawn.
bool begin_canvas_drawing(int control);
void end_canvas_drawing();
bool canvas_drawing_active();
// The size of the canvas being drawn on (0 outside a drawing).
int drawing_width();
int drawing_height();

void fill_box(int x, int y, int width, int height, int rgb);
// A one-pixel outline along the inside of the box.
void outline_box(int x, int y, int width, int height, int rgb);
// Circles are smoothed; a circle of radius r at (cx, cy).
void fill_circle(double cx, double cy, double r, int rgb);
void outline_circle(double cx, double cy, double r, int rgb);
// A smoothed line one pixel wide.
void draw_line(double x1, double y1, double x2, double y2, int rgb);
// The picture scaled smoothly into the box.
void draw_scaled_image(int image, double x, double y, double width, double height);

// The font of the text calls: a font name as the environment names fonts
// ("Segoe UI" and the like, see platform/fonts.h) at a size in points that
// may be below the requesters' least of 6. Measuring works outside a
// drawing too.
void select_drawing_font(const QString& name, int points, int bold = 0);
int drawing_text_width(const QString& text);
int drawing_text_height(const QString& text);
// As much of the text as fits the width, ending in "…".
QString elided_drawing_text(const QString& text, int width);
// Text with its top-left corner at (x, y).
void draw_text(int x, int y, const QString& text, int rgb);

// A canvas whose state changed is drawn again by its painter just before
// the desktop next handles its events or opens a modal window, once however
// often it was marked; drawing it sooner (begin_canvas_drawing) clears the
// mark. A canvas fed by many changes in one pass of the program is drawn
// once, and the user never sees it behind what the program did.
using CanvasPainter = void (*)();
void mark_canvas_stale(int control, CanvasPainter painter);
bool canvas_stale(int control);
void paint_stale_canvases();

// What the canvas shows now (tests and the screenshots of the docs).
QImage canvas_image(int control);
int canvas_pixel(int control, int x, int y);

// The desktop's colour of button faces, &HRRGGBB.
int system_button_face_rgb();

// Forgets what the canvases show and the font; the pictures stay.
void reset_drawing();

}  // namespace tarvelo
