// Numbered pictures and drawing on canvas controls with QPainter. A drawing
// paints into an image the size of the canvas and hands it to the canvas
// when it ends, so the canvas always shows a whole drawing.
//
// Kept: shown_canvases, the last image each canvas was given, so tests and
// screenshots read what is shown; stale_canvases, the canvases to draw again
// and their painters. reset_drawing, which the desktop's reset calls, clears
// both. The pictures stay until they are freed.

#include "platform/drawing.h"
#include <memory>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPalette>
#include <QHash>
#include <QPainter>
#include "platform/desktop.h"
#include "platform/fonts.h"

namespace tarvelo {

// Decodes pictures into a fixed table and paints canvases one at a time through a single shared
// QPainter. A drawing runs from begin_canvas_drawing through the shape and text calls to
// end_canvas_drawing; outside it those calls do nothing. Pen, brush and render hints stay on the
// painter between calls, so a call sets the ones its result depends on. Canvases marked stale wait
// with their painter functions until paint_stale_canvases runs them.
static QImage images[max_images];
static QHash<int, QImage> shown_canvases;
static QHash<int, CanvasPainter> stale_canvases;

static int drawing_control = -1;
static QImage drawing_image;
// Non-null exactly while a drawing is open. It paints into drawing_image, so it must be gone
// before that image is replaced.
static std::unique_ptr<QPainter> painter;
static QFont drawing_font;

static bool valid_image(int image) { return image >= 0 && image < max_images; }

bool decode_image(int image, const QByteArray& bytes) {
  if (!valid_image(image)) return false;
  QImage decoded;
  if (!decoded.loadFromData(bytes)) {
    // Bytes that don't decode also empty the slot, so the earlier picture is lost; a number out of
    // range changes nothing.
    images[image] = QImage();
    return false;
  }
  images[image] = decoded.convertToFormat(QImage::Format_RGB32);
  return true;
}

bool image_loaded(int image) { return valid_image(image) && !images[image].isNull(); }

void free_image(int image) {
  if (valid_image(image)) images[image] = QImage();
}

int image_width(int image) { return image_loaded(image) ? images[image].width() : 0; }
int image_height(int image) { return image_loaded(image) ? images[image].height() : 0; }

// 0xFF8000 gives red 255, green 128 and blue 0; bits above the low 24 are ignored.
static QColor colour_of(int rgb) { return QColor((rgb >> 16) & 255, (rgb >> 8) & 255, rgb & 255); }

bool begin_canvas_drawing(int control) {
  // An unfinished drawing is ended and shown first, even when the new control then turns out not
  // to be a canvas.
  if (painter) end_canvas_drawing();
  if (control_kind(control) != control_canvas) return false;
  DesktopRect r = control_rect(control);
  stale_canvases.remove(control);
  drawing_control = control;
  // At least one pixel each way, since QPainter can't paint on a null image.
  drawing_image = QImage(std::max(1, r.width), std::max(1, r.height), QImage::Format_RGB32);
  drawing_image.fill(Qt::white);
  painter = std::make_unique<QPainter>(&drawing_image);
  painter->setFont(drawing_font);
  return true;
}

void end_canvas_drawing() {
  if (!painter) return;
  // The painter lets go of the image before it is shared with the map and the control.
  painter->end();
  painter.reset();
  shown_canvases.insert(drawing_control, drawing_image);
  set_control_image(drawing_control, drawing_image);
  drawing_control = -1;
  drawing_image = QImage();
}

bool canvas_drawing_active() { return painter != nullptr; }
int drawing_width() { return painter ? drawing_image.width() : 0; }
int drawing_height() { return painter ? drawing_image.height() : 0; }

void fill_box(int x, int y, int width, int height, int rgb) {
  if (painter && width > 0 && height > 0) painter->fillRect(x, y, width, height, colour_of(rgb));
}

void outline_box(int x, int y, int width, int height, int rgb) {
  if (!painter || width <= 0 || height <= 0) return;
  // The circle and line calls leave smoothing on, which would blur this outline.
  painter->setRenderHint(QPainter::Antialiasing, false);
  painter->setPen(QPen(colour_of(rgb), 1));
  painter->setBrush(Qt::NoBrush);
  // A one-pixel pen covers one column more than the width given: x 10 and width 5 pass 4 and fill
  // columns 10 to 14.
  painter->drawRect(x, y, width - 1, height - 1);
}

void fill_circle(double cx, double cy, double r, int rgb) {
  if (!painter || r <= 0) return;
  painter->setRenderHint(QPainter::Antialiasing, true);
  painter->setPen(Qt::NoPen);
  painter->setBrush(colour_of(rgb));
  painter->drawEllipse(QPointF(cx, cy), r, r);
}

void outline_circle(double cx, double cy, double r, int rgb) {
  if (!painter || r <= 0) return;
  painter->setRenderHint(QPainter::Antialiasing, true);
  painter->setPen(QPen(colour_of(rgb), 1));
  painter->setBrush(Qt::NoBrush);
  // The pen straddles its path, so the path is drawn half a pixel in: with r 10 it runs at 9.5 and
  // the ring covers 9 to 10.
  painter->drawEllipse(QPointF(cx, cy), r - 0.5, r - 0.5);
}

void draw_line(double x1, double y1, double x2, double y2, int rgb) {
  if (!painter) return;
  painter->setRenderHint(QPainter::Antialiasing, true);
  painter->setPen(QPen(colour_of(rgb), 1));
  painter->drawLine(QPointF(x1, y1), QPointF(x2, y2));
}

void draw_scaled_image(int image, double x, double y, double width, double height) {
  if (!painter || !image_loaded(image) || width <= 0 || height <= 0) return;
  painter->setRenderHint(QPainter::SmoothPixmapTransform, true);
  // The whole picture is stretched to the box; its proportions are not kept.
  painter->drawImage(QRectF(x, y, width, height), images[image]);
}

// Text is measured against an image like the ones drawn on, so measuring
// and drawing agree.
static const QPaintDevice* measuring_device() {
  static const QImage device(1, 1, QImage::Format_RGB32);
  return &device;
}

void select_drawing_font(const QString& name, int points, int bold) {
  QFont font(font_family_for(name));
  // Qt accepts only point sizes above zero.
  font.setPointSize(std::max(1, points));
  font.setBold(bold != 0);
  drawing_font = font;
  // An open drawing takes the new font at once; otherwise the next begin_canvas_drawing picks it
  // up.
  if (painter) painter->setFont(font);
}

int drawing_text_width(const QString& text) {
  return QFontMetrics(drawing_font, measuring_device()).horizontalAdvance(text);
}

int drawing_text_height(const QString& text) {
  QFontMetrics metrics(drawing_font, measuring_device());
  // Line feeds plus one: "a\nb" counts two lines, and empty text still has the height of one.
  return metrics.height() * static_cast<int>(text.count(u'\n') + 1);
}

QString elided_drawing_text(const QString& text, int width) {
  return QFontMetrics(drawing_font, measuring_device()).elidedText(text, Qt::ElideRight, std::max(0, width));
}

int system_button_face_rgb() {
  // The mask drops the alpha byte, leaving a plain 24-bit colour.
  return static_cast<int>(QGuiApplication::palette().color(QPalette::Button).rgb() & 0xFFFFFF);
}

void draw_text(int x, int y, const QString& text, int rgb) {
  if (!painter) return;
  painter->setPen(colour_of(rgb));
  QFontMetrics metrics(drawing_font, measuring_device());
  // drawText wants the baseline, so the ascent is added to turn the top edge into it.
  painter->drawText(x, y + metrics.ascent(), text);
}

void mark_canvas_stale(int control, CanvasPainter painter) {
  // Marking again replaces the painter kept for that canvas. A null painter or a control that is
  // not a canvas is ignored.
  if (painter && control_kind(control) == control_canvas) stale_canvases.insert(control, painter);
}

bool canvas_stale(int control) { return stale_canvases.contains(control); }

void paint_stale_canvases() {
  // A painter may mark its canvas again; each is drawn once here.
  const QHash<int, CanvasPainter> due = stale_canvases;
  // The loop walks a copy because begin_canvas_drawing removes marks as it runs. A canvas that an
  // earlier painter has already drawn is no longer stale and is skipped.
  for (auto it = due.cbegin(); it != due.cend(); ++it)
    if (canvas_stale(it.key()) && control_exists(it.key())) it.value()();
  // Clears marks made again during the loop and those of controls that are gone; a canvas first
  // marked by a painter here keeps its mark for the next call.
  for (auto it = due.cbegin(); it != due.cend(); ++it) stale_canvases.remove(it.key());
}

QImage canvas_image(int control) {
  // A control that is gone gives a null image even if its last one is still kept.
  if (!control_exists(control)) return QImage();
  return shown_canvases.value(control);
}

int canvas_pixel(int control, int x, int y) {
  QImage image = canvas_image(control);
  // -1 can't be mistaken for a colour, as black is 0.
  if (image.isNull() || !image.valid(x, y)) return -1;
  return static_cast<int>(image.pixel(x, y) & 0xFFFFFF);
}

void reset_drawing() {
  // Ending a drawing stores its image, so this comes before the maps are cleared.
  if (painter) end_canvas_drawing();
  shown_canvases.clear();
  stale_canvases.clear();
  drawing_font = QFont();
}

}  // namespace tarvelo
