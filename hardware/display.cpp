// The simulated display panel: the table of panels the firmware drives, the
// choice of panel and orientation with the screen size it gives, the screen
// image the graphics statements, TEXT and the pictures draw on, and the
// panel's colours. The Display window that shows the screen is
// display_window.cpp's; the statements are graphics.cpp's.

#include "hardware/display.h"
#include <algorithm>
#include <utility>
#include <QStringList>
#include "hardware/display_window.h"

namespace tarvelo {

// Keeps one set of globals in step: the chosen panel, its size after turning, its zoom and the
// image drawn on. select_display_panel looks the name up in the table, sets all of them together
// and marks the screen dirty, so the Display window's next refresh picks it up. Drawing goes
// through the two screen_ functions, which test display_present and the image's bounds before they
// touch memory.
QString panel_name;
QString panel_orientation = QStringLiteral("LANDSCAPE");
int64_t screen_width = 0;
int64_t screen_height = 0;
int panel_monochrome = 0;
int display_zoom = 1;
int display_dirty = 0;
QImage screen_image;

// name=WIDTHxHEIGHT, with M after the size for a monochrome panel, between
// bars at both ends, so "|" + name + "=" finds a name inside no other.
static const char panel_table[] =
    "|ILI9341=320x240|ILI9488=480x320|ILI9481=480x320|ILI9486=480x320|ILI9163=128x128|ST7735=160x128"
    "|ST7735S=160x80|ST7789=240x240|ST7789_135=240x135|ST7789_320=320x240|GC9A01=240x240"
    "|SSD1306I2C=128x64M|SSD1306I2C32=128x32M|SSD1306SPI=128x64M|ST7920=128x64M|N5110=84x48M"
    "|SSD1963_4=480x272|SSD1963_5=800x480|SSD1963_7=800x480|VIRTUAL_C=320x240|VIRTUAL_M=320x240M|";

static const QString& panel_text() {
  static const QString text = QString::fromLatin1(panel_table);
  return text;
}

// Rows count from 1, leaving 0 free for the window list's "(none)" item. Skipping empty parts
// drops the pieces outside the two end bars, so row 1 is ILI9341.
QString panel_table_name(int row) {
  QStringList rows = panel_text().split(u'|', Qt::SkipEmptyParts);
  if (row < 1 || row > rows.size()) return QString();
  return rows[row - 1].section(u'=', 0, 0);
}

// The size text after "name=" up to the next bar, empty when the table does
// not hold the name.
static QString panel_size_text(const QString& name) {
  if (name.isEmpty()) return QString();
  qsizetype at = panel_text().indexOf(u'|' + name + u'=');
  if (at < 0) return QString();
  // The 2 covers the bar and the "=": for ST7735 the match "|ST7735=" is 8 characters long, and
  // the size "160x128" starts right after it.
  qsizetype start = at + name.size() + 2;
  return panel_text().mid(start, panel_text().indexOf(u'|', start) - start);
}

bool is_known_panel(const QString& name) { return !panel_size_text(name.trimmed().toUpper()).isEmpty(); }

// Expects trimmed upper case. RLANDSCAPE and RPORTRAIT already written out reach the last line
// unchanged, and so does an unknown word.
static QString normal_orientation(const QString& given) {
  if (given.isEmpty() || given.startsWith(u'L')) return QStringLiteral("LANDSCAPE");
  if (given.startsWith(u'P')) return QStringLiteral("PORTRAIT");
  if (given == QStringLiteral("RL")) return QStringLiteral("RLANDSCAPE");
  if (given == QStringLiteral("RP")) return QStringLiteral("RPORTRAIT");
  return given;
}

// The width picks the zoom, then a tall screen loses one step: 240x320 starts at 3, but 960 rows
// exceed 720, so it gets 2.
static int zoom_for(int64_t width, int64_t height) {
  int zoom = width <= 160 ? 4 : width <= 240 ? 3 : width <= 480 ? 2 : 1;
  if (height * zoom > 720 && zoom > 1) --zoom;
  return zoom;
}

void select_display_panel(const QString& name, const QString& orientation) {
  // Both arguments are copied before any global changes, because create_display_window passes
  // panel_name and panel_orientation themselves by reference and the clear below would empty the
  // name.
  QString panel = name.trimmed().toUpper();
  QString turned = normal_orientation(orientation.trimmed().toUpper());
  panel_name.clear();
  screen_width = screen_height = 0;
  panel_monochrome = 0;
  QString size = panel_size_text(panel);
  if (!size.isEmpty()) {
    panel_monochrome = size.endsWith(u'M') ? 1 : 0;
    // The M has to go before the split, or the height "64M" would convert to 0.
    if (panel_monochrome) size.chop(1);
    int64_t width = size.section(u'x', 0, 0).toLongLong();
    int64_t height = size.section(u'x', 1, 1).toLongLong();
    // Matches RPORTRAIT too, so 320x240 becomes 240x320 for either.
    if (turned.contains(QStringLiteral("PORTRAIT"))) std::swap(width, height);
    panel_name = panel;
    screen_width = width;
    screen_height = height;
  }
  panel_orientation = turned;
  if (screen_width >= 1) {
    display_zoom = zoom_for(screen_width, screen_height);
    screen_image = QImage(static_cast<int>(screen_width), static_cast<int>(screen_height), QImage::Format_RGB32);
    // A new QImage's pixels are uninitialised until filled.
    screen_image.fill(0xFF000000u);
  }
  show_panel_choice();
  update_display_info();
  display_dirty = 1;
}

// The mask comes first, so on a monochrome panel 0xFF000000 still counts as black.
uint32_t panel_colour(int64_t colour) {
  uint32_t rgb = static_cast<uint32_t>(colour) & 0xFFFFFFu;
  if (panel_monochrome) return rgb ? 0xFFFFFFu : 0;
  return rgb;
}

// The width is tested as well because the old image outlives a change to no panel.
bool display_present() { return screen_width > 0 && !screen_image.isNull(); }

bool screen_size(const QString&, int64_t& width, int64_t& height) {
  width = display_present() ? screen_width : 0;
  height = display_present() ? screen_height : 0;
  return true;
}

QString display_info_text() {
  if (screen_width <= 0) return QStringLiteral("No panel: choose one here or use OPTION LCDPANEL");
  QString text = panel_name + QStringLiteral("  ") + QString::number(screen_width) + QStringLiteral(" x ") +
                 QString::number(screen_height);
  if (panel_monochrome) text += QStringLiteral("  (monochrome)");
  return text + QStringLiteral("   shown x") + QString::number(display_zoom);
}

void screen_fill_box(int64_t x, int64_t y, int64_t width, int64_t height, uint32_t rgb) {
  if (!display_present() || width <= 0 || height <= 0) return;
  int64_t left = std::max<int64_t>(x, 0), top = std::max<int64_t>(y, 0);
  int64_t right = std::min<int64_t>(x + width, screen_image.width());
  int64_t bottom = std::min<int64_t>(y + height, screen_image.height());
  // A box wholly off the screen ends here; std::fill needs its start not to lie past its end.
  if (left >= right || top >= bottom) return;
  uint32_t pixel = 0xFF000000u | rgb;
  for (int64_t row = top; row < bottom; ++row) {
    auto* line = reinterpret_cast<uint32_t*>(screen_image.scanLine(static_cast<int>(row)));
    std::fill(line + left, line + right, pixel);
  }
}

void screen_set_pixel(int64_t x, int64_t y, uint32_t rgb) {
  // Compared as 64-bit values before the casts to int, so a huge coordinate cannot wrap round onto
  // the screen.
  if (!display_present() || x < 0 || y < 0 || x >= screen_image.width() || y >= screen_image.height()) return;
  reinterpret_cast<uint32_t*>(screen_image.scanLine(static_cast<int>(y)))[x] = 0xFF000000u | rgb;
}

void reset_display() {
  panel_name.clear();
  panel_orientation = QStringLiteral("LANDSCAPE");
  screen_width = screen_height = 0;
  panel_monochrome = 0;
  display_zoom = 1;
  display_dirty = 0;
  screen_image = QImage();
}

}  // namespace tarvelo
