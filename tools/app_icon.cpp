// Draws Tarvelo's application icon, the one the desktop entry names: a
// green Pico-like board on a dark rounded square, its chip showing the
// console prompt. Writes it as PNG files:
//
//   app-icon RESOURCES_FOLDER    writes tarvelo-48.png, tarvelo-128.png and
//                                tarvelo-256.png there
//
// Each size is drawn afresh on a 256-unit design, the small one with fewer
// and larger pads so it stays readable. The icons are committed; run this
// again only to change them.

#include <cstdio>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QString>

namespace {

const QColor backdrop_top(38, 58, 82);
const QColor backdrop_bottom(24, 36, 52);
const QColor board_green(0, 136, 70);
const QColor board_edge(0, 92, 46);
const QColor gold(222, 186, 80);
const QColor hole(40, 52, 44);
const QColor metal(200, 204, 210);
const QColor metal_dark(120, 126, 134);
const QColor chip_black(26, 26, 30);
const QColor prompt_green(140, 255, 170);

void draw_backdrop(QPainter& p) {
  QLinearGradient shade(0, 0, 0, 256);
  shade.setColorAt(0, backdrop_top);
  shade.setColorAt(1, backdrop_bottom);
  p.setPen(Qt::NoPen);
  p.setBrush(shade);
  p.drawRoundedRect(QRectF(8, 8, 240, 240), 44, 44);
}

void draw_board(QPainter& p) {
  // The USB socket sticks out at the left, under the board's edge.
  p.setPen(QPen(metal_dark, 3));
  p.setBrush(metal);
  p.drawRoundedRect(QRectF(18, 104, 34, 48), 5, 5);
  p.setPen(QPen(board_edge, 4));
  p.setBrush(board_green);
  p.drawRoundedRect(QRectF(36, 58, 190, 140), 14, 14);
}

// One row of castellated pads along the top and one along the bottom.
void draw_pads(QPainter& p, bool small) {
  const int count = small ? 5 : 9;
  const double radius = small ? 9 : 6.5;
  const double first = 64, last = 206;
  for (int i = 0; i < count; ++i) {
    double x = first + (last - first) * i / (count - 1);
    for (double y : {74.0, 182.0}) {
      p.setPen(Qt::NoPen);
      p.setBrush(gold);
      p.drawEllipse(QPointF(x, y), radius, radius);
      p.setBrush(hole);
      p.drawEllipse(QPointF(x, y), radius * 0.45, radius * 0.45);
    }
  }
}

// The chip, and on it the prompt: a chevron and a cursor bar.
void draw_chip(QPainter& p) {
  p.setPen(Qt::NoPen);
  p.setBrush(chip_black);
  p.drawRoundedRect(QRectF(84, 92, 100, 72), 8, 8);
  QPainterPath chevron;
  chevron.moveTo(102, 108);
  chevron.lineTo(124, 128);
  chevron.lineTo(102, 148);
  p.setPen(QPen(prompt_green, 10, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(Qt::NoBrush);
  p.drawPath(chevron);
  p.drawLine(QPointF(136, 148), QPointF(166, 148));
}

QImage draw_icon(int size) {
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.scale(size / 256.0, size / 256.0);
  draw_backdrop(p);
  draw_board(p);
  draw_pads(p, size < 64);
  draw_chip(p);
  p.end();
  return image;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: app-icon RESOURCES_FOLDER\n");
    return 64;
  }
  const QString folder = QString::fromLocal8Bit(argv[1]);
  for (int size : {48, 128, 256}) {
    QString path = folder + QStringLiteral("/tarvelo-%1.png").arg(size);
    if (!draw_icon(size).save(path, "PNG")) {
      std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
      return 1;
    }
  }
  return 0;
}
