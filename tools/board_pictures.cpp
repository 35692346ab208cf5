// Draws the two board pictures the pin panel shows, a plain Pico and a
// WebMite (the Pico with its wireless module), and writes them as PNG files:
//
//   board-pictures RESOURCES_FOLDER    writes pico.png and webmite.png there
//
// Both are 193 x 459 pixels, the board seen from above with its USB socket
// at the top. The panel places its labels by the pads, so the pad rows must
// stay where the panel expects them: header pins 1 to 20 down the left
// edge and 40 to 21 down the right, pad k (1 to 20) at y = 28 + 21.9 (k - 1);
// the on-board LED at (49, 56). The pictures are committed; run this again
// only to change them.

#include <cmath>
#include <cstdio>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

namespace {

const int picture_width = 193;
const int picture_height = 459;
const double pad_top = 28;
const double pad_pitch = 21.9;
const double left_pad_x = 11;
const double right_pad_x = 182;

const QColor background(250, 250, 250);
const QColor board_green(0, 122, 62);
const QColor board_edge(0, 92, 46);
const QColor trace_green(0, 108, 55);
const QColor gold(214, 178, 74);
const QColor gold_dark(160, 126, 40);
const QColor silk(235, 240, 235);
const QColor chip_black(28, 28, 30);
const QColor metal(196, 199, 204);
const QColor metal_dark(130, 134, 140);

double pad_y(int k) { return pad_top + pad_pitch * (k - 1); }

void draw_board(QPainter& p) {
  QPainterPath outline;
  outline.addRoundedRect(QRectF(3.5, 8.5, picture_width - 7, picture_height - 12), 9, 9);
  p.setPen(QPen(board_edge, 1.5));
  p.setBrush(board_green);
  p.drawPath(outline);
}

// A few traces, so the board does not look like a flat green box.
void draw_traces(QPainter& p, bool webmite) {
  p.setPen(QPen(trace_green, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  for (int k = 2; k <= 19; k += 3) {
    double y = pad_y(k);
    p.drawLine(QPointF(left_pad_x + 8, y), QPointF(40, y));
    p.drawLine(QPointF(40, y), QPointF(62, 190 + k * 2.5));
    p.drawLine(QPointF(right_pad_x - 8, y), QPointF(153, y));
    p.drawLine(QPointF(153, y), QPointF(131, 190 + k * 2.5));
  }
  if (!webmite) {
    p.drawLine(QPointF(96.5, 246), QPointF(96.5, 300));
    p.drawLine(QPointF(80, 246), QPointF(70, 330));
  }
}

// Castellated pads: a gold land on the edge with a half hole.
void draw_pad(QPainter& p, double x, double y, bool square) {
  p.setPen(QPen(gold_dark, 1));
  p.setBrush(gold);
  if (square) p.drawRect(QRectF(x - 6, y - 6, 12, 12));
  else p.drawEllipse(QPointF(x, y), 6.5, 6.5);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(60, 52, 30));
  p.drawEllipse(QPointF(x, y), 3, 3);
}

void draw_pads(QPainter& p) {
  // Ground pins (3, 8, 13, 18 and 23, 28, 33, 38) have square lands.
  for (int k = 1; k <= 20; ++k) {
    bool ground = k % 5 == 3;
    draw_pad(p, left_pad_x, pad_y(k), ground);
    draw_pad(p, right_pad_x, pad_y(k), ground);
  }
}

void draw_pin_numbers(QPainter& p) {
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPixelSize(7);
  p.setFont(font);
  p.setPen(silk);
  for (int k = 1; k <= 20; ++k) {
    double y = pad_y(k);
    p.drawText(QRectF(left_pad_x + 8, y - 5, 14, 10), Qt::AlignLeft | Qt::AlignVCenter, QString::number(k));
    p.drawText(QRectF(right_pad_x - 22, y - 5, 14, 10), Qt::AlignRight | Qt::AlignVCenter,
               QString::number(41 - k));
  }
}

void draw_mounting_hole(QPainter& p, double x, double y) {
  p.setPen(QPen(gold_dark, 1));
  p.setBrush(gold);
  p.drawEllipse(QPointF(x, y), 7, 7);
  p.setPen(Qt::NoPen);
  p.setBrush(background);
  p.drawEllipse(QPointF(x, y), 4, 4);
}

void draw_usb_socket(QPainter& p) {
  p.setPen(QPen(metal_dark, 1));
  p.setBrush(metal);
  p.drawRoundedRect(QRectF(70.5, 0.5, 52, 30), 3, 3);
  p.setBrush(metal_dark);
  p.drawRect(QRectF(78.5, 4.5, 36, 6));
  p.setPen(QPen(metal_dark, 1));
  for (double x : {76.0, 117.0}) p.drawLine(QPointF(x, 14), QPointF(x, 28));
}

void draw_chip(QPainter& p, const QRectF& body, const QString& text, int legs) {
  p.setPen(QPen(metal_dark, 1));
  double step_x = body.width() / (legs + 1), step_y = body.height() / (legs + 1);
  for (int i = 1; i <= legs; ++i) {
    double x = body.left() + i * step_x, y = body.top() + i * step_y;
    p.drawLine(QPointF(x, body.top() - 3), QPointF(x, body.top()));
    p.drawLine(QPointF(x, body.bottom()), QPointF(x, body.bottom() + 3));
    p.drawLine(QPointF(body.left() - 3, y), QPointF(body.left(), y));
    p.drawLine(QPointF(body.right(), y), QPointF(body.right() + 3, y));
  }
  p.setPen(Qt::NoPen);
  p.setBrush(chip_black);
  p.drawRect(body);
  p.setBrush(QColor(70, 70, 74));
  p.drawEllipse(QPointF(body.left() + 5, body.top() + 5), 2, 2);
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPixelSize(8);
  p.setFont(font);
  p.setPen(QColor(150, 150, 155));
  p.drawText(body, Qt::AlignCenter, text);
}

// A two-legged part: a body with metal ends.
void draw_small_part(QPainter& p, double x, double y, double w, double h, const QColor& body) {
  p.setPen(Qt::NoPen);
  p.setBrush(metal);
  p.drawRect(QRectF(x - w / 2, y - h / 2, w, h));
  p.setBrush(body);
  p.drawRect(QRectF(x - w / 2 + w * 0.25, y - h / 2, w * 0.5, h));
}

void draw_led(QPainter& p) {
  // The on-board LED at (49, 56): a small white part with its mark.
  p.setPen(QPen(QColor(150, 150, 150), 1));
  p.setBrush(QColor(246, 246, 236));
  p.drawRect(QRectF(43.5, 52.5, 12, 7));
  p.setPen(silk);
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPixelSize(7);
  p.setFont(font);
  p.drawText(QRectF(36, 62, 28, 9), Qt::AlignCenter, QStringLiteral("LED"));
}

void draw_bootsel(QPainter& p) {
  p.setPen(QPen(QColor(120, 120, 120), 1));
  p.setBrush(QColor(235, 235, 230));
  p.drawRect(QRectF(112.5, 46.5, 20, 20));
  p.setBrush(QColor(250, 246, 225));
  p.drawEllipse(QPointF(122.5, 56.5), 6.5, 6.5);
  p.setPen(silk);
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPixelSize(7);
  p.setFont(font);
  p.drawText(QRectF(100, 68, 46, 9), Qt::AlignCenter, QStringLiteral("BOOTSEL"));
}

void draw_debug_pads(QPainter& p, double y) {
  for (int i = 0; i < 3; ++i) {
    p.setPen(QPen(gold_dark, 1));
    p.setBrush(gold);
    p.drawEllipse(QPointF(80.5 + i * 16, y), 4, 4);
  }
  p.setPen(silk);
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPixelSize(6);
  p.setFont(font);
  p.drawText(QRectF(60, y - 16, 73, 8), Qt::AlignCenter, QStringLiteral("DEBUG"));
}

void draw_name(QPainter& p, double y, const QString& name) {
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPixelSize(9);
  font.setBold(true);
  p.setFont(font);
  p.setPen(silk);
  p.drawText(QRectF(40, y, 113, 12), Qt::AlignCenter, name);
}

// The wireless module's shield, and the antenna at the board's end with
// no copper under it.
void draw_wireless_module(QPainter& p) {
  p.setPen(QPen(metal_dark, 1));
  p.setBrush(metal);
  p.drawRoundedRect(QRectF(52.5, 318.5, 88, 72), 3, 3);
  p.setPen(QPen(QColor(176, 180, 186), 1));
  for (int i = 0; i < 5; ++i) p.drawLine(QPointF(60, 328 + i * 13), QPointF(133, 328 + i * 13));
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(16, 100, 52));
  p.drawRoundedRect(QRectF(57, 402, 79, 48), 4, 4);
  p.setPen(QPen(gold, 2, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
  QPainterPath antenna;
  antenna.moveTo(63, 442);
  for (int i = 0; i < 4; ++i) {
    double x = 65 + i * 16;
    antenna.lineTo(x, 410);
    antenna.lineTo(x + 8, 410);
    antenna.lineTo(x + 8, 442);
    antenna.lineTo(x + 16, 442);
  }
  p.drawPath(antenna);
}

QImage draw_picture(bool webmite) {
  QImage image(picture_width, picture_height, QImage::Format_RGB32);
  image.fill(background);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setRenderHint(QPainter::TextAntialiasing, true);
  draw_board(p);
  draw_traces(p, webmite);
  for (double x : {44.0, 149.0}) {
    draw_mounting_hole(p, x, 20);
    draw_mounting_hole(p, x, 440);
  }
  draw_pads(p);
  draw_pin_numbers(p);
  draw_usb_socket(p);
  draw_led(p);
  draw_bootsel(p);
  draw_chip(p, QRectF(130, 92, 18, 14), QString(), 3);   // flash
  draw_small_part(p, 70, 100, 16, 7, QColor(200, 200, 200));  // crystal
  draw_chip(p, QRectF(66.5, 168.5, 60, 60), QStringLiteral("RP2040"), 9);
  draw_small_part(p, 52, 270, 10, 6, QColor(140, 110, 80));
  draw_small_part(p, 140, 270, 10, 6, QColor(140, 110, 80));
  if (webmite) {
    draw_debug_pads(p, 290);
    draw_name(p, 300, QStringLiteral("Pico W"));
    draw_wireless_module(p);
  } else {
    draw_small_part(p, 70, 330, 22, 16, QColor(60, 60, 64));  // the inductor
    draw_chip(p, QRectF(104, 322, 22, 16), QString(), 2);     // the regulator
    draw_name(p, 378, QStringLiteral("Raspberry Pi Pico"));
    draw_debug_pads(p, 436);
  }
  return image;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: board-pictures RESOURCES_FOLDER\n");
    return 64;
  }
  QGuiApplication app(argc, argv);
  const QString folder = QString::fromLocal8Bit(argv[1]);
  const struct {
    const char* file;
    bool webmite;
  } pictures[] = {{"pico.png", false}, {"webmite.png", true}};
  for (const auto& picture : pictures) {
    QString path = folder + u'/' + QLatin1String(picture.file);
    if (!draw_picture(picture.webmite).save(path, "PNG")) {
      std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
      return 1;
    }
  }
  return 0;
}
