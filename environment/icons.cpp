// The toolbar icons, drawn as anti-aliased vector shapes on transparent
// 24 x 24 images, so no picture files ship with the program. Each painter
// draws one subject in its colours; a command's row says which painter is
// its icon, and the toolbars decide where the buttons go.

#include "environment/icons.h"
#include "environment/commands.h"
#include <QPainter>
#include <QPainterPath>

namespace tarvelo {

static const QColor grey(90, 90, 90);
static const QColor light_grey(150, 150, 150);
static const QColor dark_grey(40, 40, 40);
static const QColor arrow_blue(30, 100, 220);
static const QColor break_red(210, 40, 40);

static QPen stroke(const QColor& colour, double width) {
  return QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

static void fill_path(QPainter& p, const QPainterPath& path, const QColor& colour) {
  p.setPen(Qt::NoPen);
  p.setBrush(colour);
  p.drawPath(path);
}

static QPainterPath polygon_path(std::initializer_list<QPointF> points) {
  QPainterPath path;
  path.setFillRule(Qt::OddEvenFill);
  path.addPolygon(QPolygonF(QList<QPointF>(points)));
  path.closeSubpath();
  return path;
}

static void fill_polygon(QPainter& p, std::initializer_list<QPointF> points, const QColor& colour) {
  fill_path(p, polygon_path(points), colour);
}

static void outlined_rect(QPainter& p, const QRectF& r, const QColor& outline, const QColor& inside,
                          double width = 1.5) {
  p.setPen(stroke(outline, width));
  p.setBrush(inside);
  p.drawRect(r);
}

// A straight arrow from a to the tip, its head filled.
static void arrow(QPainter& p, QPointF from, QPointF tip, const QColor& colour) {
  QLineF line(tip, from);
  line.setLength(5.5);
  QLineF left = line, right = line;
  left.setAngle(line.angle() + 35);
  right.setAngle(line.angle() - 35);
  QLineF shaft(from, tip);
  shaft.setLength(shaft.length() - 4);
  p.setPen(stroke(colour, 2.2));
  p.drawLine(shaft);
  fill_polygon(p, {tip, left.p2(), right.p2()}, colour);
}

void draw_new_icon(QPainter& p) {
  // A blank page with a folded corner.
  QPainterPath page = polygon_path({{5, 2.5}, {14.5, 2.5}, {19.5, 7.5}, {19.5, 21.5}, {5, 21.5}});
  p.setPen(stroke(grey, 1.5));
  p.setBrush(Qt::white);
  p.drawPath(page);
  p.drawPolyline(QPolygonF({QPointF(14.5, 2.5), QPointF(14.5, 7.5), QPointF(19.5, 7.5)}));
}

void draw_open_icon(QPainter& p) {
  const QColor yellow(235, 180, 50);
  QPainterPath folder = polygon_path({{2, 5}, {9, 5}, {11, 7.5}, {21, 7.5}, {21, 19.5}, {2, 19.5}});
  fill_path(p, folder, yellow);
  p.setPen(stroke(yellow.darker(140), 1.2));
  p.setBrush(Qt::NoBrush);
  p.drawPath(folder);
  p.drawLine(QPointF(2, 10), QPointF(21, 10));
}

void draw_save_icon(QPainter& p) {
  // A floppy disc: the body, its label and its shutter.
  const QColor blue(50, 90, 170);
  QPainterPath body;
  body.addRoundedRect(QRectF(3, 3, 18, 18), 2, 2);
  fill_path(p, body, blue);
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::white);
  p.drawRect(QRectF(6.5, 3, 11, 6.5));
  p.drawRect(QRectF(6, 13, 12, 8));
  p.setBrush(blue);
  p.drawRect(QRectF(13.5, 4, 2.5, 4.5));
}

void draw_run_icon(QPainter& p) { fill_polygon(p, {{6, 3.5}, {20.5, 12}, {6, 20.5}}, QColor(30, 160, 60)); }

void draw_pause_icon(QPainter& p) {
  const QColor orange(230, 150, 0);
  QPainterPath bars;
  bars.addRoundedRect(QRectF(5.5, 4, 4.5, 16), 1, 1);
  bars.addRoundedRect(QRectF(14, 4, 4.5, 16), 1, 1);
  fill_path(p, bars, orange);
}

void draw_break_icon(QPainter& p) {
  QPainterPath disc;
  disc.addEllipse(QPointF(12, 12), 8.5, 8.5);
  fill_path(p, disc, break_red);
}

void draw_stop_icon(QPainter& p) {
  QPainterPath square;
  square.addRoundedRect(QRectF(5, 5, 14, 14), 1.5, 1.5);
  fill_path(p, square, QColor(170, 20, 20));
}

void draw_step_icon(QPainter& p) {
  // A line of code, then an arrow down to the next one.
  p.setPen(Qt::NoPen);
  p.setBrush(grey);
  p.drawRoundedRect(QRectF(3, 3, 18, 4), 1, 1);
  arrow(p, QPointF(12, 9), QPointF(12, 21.5), arrow_blue);
}

void draw_step_over_icon(QPainter& p) {
  // The arrow curves over the line it jumps.
  p.setPen(stroke(grey, 1.5));
  p.setBrush(Qt::NoBrush);
  p.drawRoundedRect(QRectF(5, 15, 14, 4.5), 1, 1);
  QPainterPath curve;
  curve.moveTo(3.5, 17);
  curve.cubicTo(3.5, 3, 19, 3, 19.5, 10.5);
  p.setPen(stroke(arrow_blue, 2.2));
  p.drawPath(curve);
  fill_polygon(p, {{19.8, 14}, {15.8, 8.6}, {22.8, 8.2}}, arrow_blue);
}

void draw_step_into_icon(QPainter& p) {
  // An outlined line, and an arrow going into it from the side.
  p.setPen(stroke(grey, 1.5));
  p.setBrush(Qt::NoBrush);
  p.drawRoundedRect(QRectF(10, 14, 11, 6), 1, 1);
  arrow(p, QPointF(3, 4), QPointF(13.5, 15.5), arrow_blue);
}

void draw_trace_icon(QPainter& p) {
  // Three lines of code with a pointer beside the middle one.
  p.setPen(Qt::NoPen);
  p.setBrush(grey);
  p.drawRoundedRect(QRectF(10, 4, 11, 3), 1, 1);
  p.drawRoundedRect(QRectF(10, 10.5, 11, 3), 1, 1);
  p.drawRoundedRect(QRectF(10, 17, 11, 3), 1, 1);
  fill_polygon(p, {{2.5, 7}, {8.5, 12}, {2.5, 17}}, arrow_blue);
}

void draw_clear_icon(QPainter& p) {
  // A dark screen crossed out.
  p.setPen(Qt::NoPen);
  p.setBrush(dark_grey);
  p.drawRoundedRect(QRectF(2.5, 4, 19, 16), 1.5, 1.5);
  p.setPen(stroke(break_red, 2.5));
  p.drawLine(QPointF(7.5, 8), QPointF(16.5, 16));
  p.drawLine(QPointF(16.5, 8), QPointF(7.5, 16));
}

void draw_copy_all_icon(QPainter& p) {
  outlined_rect(p, QRectF(3, 3, 11.5, 13.5), grey, Qt::white);
  outlined_rect(p, QRectF(9.5, 7.5, 11.5, 13.5), arrow_blue, Qt::white);
}

void draw_copy_selected_icon(QPainter& p) {
  // A page whose middle line is picked out.
  outlined_rect(p, QRectF(3.5, 2.5, 17, 19), grey, Qt::white);
  p.setPen(Qt::NoPen);
  p.setBrush(light_grey);
  p.drawRect(QRectF(6.5, 6, 11, 2.5));
  p.drawRect(QRectF(6.5, 16, 11, 2.5));
  p.setBrush(arrow_blue);
  p.drawRect(QRectF(6, 10.5, 12, 3.5));
}

void draw_check_icon(QPainter& p) {
  p.setPen(stroke(QColor(30, 150, 60), 3.2));
  p.setBrush(Qt::NoBrush);
  p.drawPolyline(QPolygonF({QPointF(4, 12.5), QPointF(9.5, 18.5), QPointF(20, 5.5)}));
}

void draw_ctrl_c_icon(QPainter& p) {
  QPainterPath disc;
  disc.addEllipse(QPointF(12, 12), 9, 9);
  fill_path(p, disc, QColor(200, 30, 30));
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::white);
  p.drawRect(QRectF(6.5, 10.5, 11, 3));
}

void draw_font_icon(QPainter& p) {
  p.setPen(stroke(QColor(30, 60, 160), 2.6));
  p.setBrush(Qt::NoBrush);
  p.drawPolyline(QPolygonF({QPointF(4.5, 21), QPointF(12, 3), QPointF(19.5, 21)}));
  p.drawLine(QPointF(7.5, 14.5), QPointF(16.5, 14.5));
}

void draw_deploy_icon(QPainter& p) {
  // The board, and an arrow going to it.
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(40, 120, 70));
  p.drawRoundedRect(QRectF(9, 6, 13, 14), 1.5, 1.5);
  p.setBrush(QColor(200, 200, 200));
  p.drawRect(QRectF(13, 10, 5, 5));
  arrow(p, QPointF(1.5, 12.5), QPointF(12.5, 12.5), arrow_blue);
}

QImage draw_toolbar_icon(int id) {
  const MenuCommand* command = find_menu_command(id);
  if (!command || !command->icon) return QImage();
  QImage image(toolbar_icon_size, toolbar_icon_size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing, true);
  command->icon(painter);
  painter.end();
  return image;
}

}  // namespace tarvelo
