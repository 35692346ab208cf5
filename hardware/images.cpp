// LOAD IMAGE (BMP, JPG, PNG) and SAVE IMAGE between drive A: and the screen
// image, and the colour function RGB( ). A picture is read whole through
// platform/files and decoded by Qt's readers from its bytes, by what they
// hold, never by the file's name; its size is read from its header first so
// a huge picture is refused before anything is allocated. SAVE IMAGE writes
// its own 24-bit BMP through an atomic write. The screen is display.cpp's,
// the drive mapping drive.cpp's.

#include "hardware/images.h"
#include <algorithm>
#include <cstring>
#include <QBuffer>
#include <QImageReader>
#include "hardware/display.h"
#include "hardware/drive.h"
#include "hardware/hardware_arguments.h"
#include "interpreter/errors.h"
#include "interpreter/evaluator.h"
#include "interpreter/scanner.h"
#include "interpreter/variables.h"
#include "platform/files.h"

namespace tarvelo {

// The load and save commands follow the same path: the text goes to the scanner, the file name and
// optional coordinates are parsed, the end of the statement and the display are checked, and only
// then is the drive path mapped and a file touched. A failing step raises an error and returns, so
// nothing is drawn or written after it. Loading ends in screen_image with display_dirty set;
// saving starts from a copy of screen_image. RGB( ) stands apart and uses only this table and the
// scanner.
const QString colour_name_table = QStringLiteral(
    "|WHITE=FFFFFF|YELLOW=FFFF00|LILAC=FF80FF|BROWN=FF8000|FUCHSIA=FF40FF|RUST=FF4000|MAGENTA=FF00FF"
    "|RED=FF0000|CYAN=00FFFF|GREEN=00FF00|CERULEAN=0080FF|MIDGREEN=008000|COBALT=0040FF|MYRTLE=004000"
    "|BLUE=0000FF|BLACK=000000|GRAY=808080|GREY=808080|LIGHTGRAY=C0C0C0|LIGHTGREY=C0C0C0|ORANGE=FFA500"
    "|PINK=FFA0AB|GOLD=FFD700|SALMON=FA8072|BEIGE=F5F5DC|");

static const QString no_display_message =
    QStringLiteral("Display not configured: choose a panel in View > Display, or use OPTION LCDPANEL");

// ---- arguments ----

static QString with_extension(const QString& name, const QString& extension) {
  // Only the part after the last slash is searched for a dot, so "old.pics/cat" still gets its
  // extension. Without a slash cut is -1 and the whole name is searched.
  const qsizetype cut = std::max(name.lastIndexOf(u'/'), name.lastIndexOf(u'\\'));
  return name.mid(cut + 1).contains(u'.') ? name : name + u'.' + extension;
}

// ", value" where value may be left out (", , 5"); given tells which.
static bool read_optional_coordinate(int64_t& out, bool& given) {
  // False means the caller must stop. When no value is given, out is left untouched, so the
  // caller's default stands.
  given = false;
  if (!accept_token(',')) return !error_flag;
  QChar next = peek_char();
  // The second comma is left for the next call: with ", , 5" the first call takes one comma and
  // gives nothing, the next takes the other and reads 5. A comma at the very end is accepted too.
  if (next == u',' || next.isNull()) return true;
  double value = evaluate_number();
  if (error_flag || !hardware_coordinate(value, out)) return false;
  given = true;
  return true;
}

// The callers go on when error_flag is still clear after raise_syntax_error, so it must come after
// the last argument has been read.
static bool statement_ends() {
  raise_syntax_error();
  return !error_flag;
}

// ---- decoding ----

int decode_picture(const QByteArray& bytes, QImage& picture) {
  // Cleared first, so a failure never leaves the caller with an earlier picture.
  picture = QImage();
  QByteArray data = bytes;
  QBuffer buffer(&data);
  if (!buffer.open(QIODevice::ReadOnly)) return picture_unreadable;
  // Only the three picture kinds of the commands: the other readers Qt may
  // have (GIF, XPM, ...) never see a program's file.
  const QByteArray format = QImageReader::imageFormat(&buffer).toLower();
  if (format != "bmp" && format != "png" && format != "jpeg" && format != "jpg") return picture_unreadable;
  // The format test has used the same buffer, so the reader is put back at the first byte.
  buffer.seek(0);
  // Qt takes this limit in megabytes, here 256, and it holds for every QImageReader in the
  // process.
  QImageReader::setAllocationLimit(static_cast<int>(picture_byte_limit / (1024 * 1024)));
  QImageReader reader(&buffer, format);
  auto too_large = [](QSize size) {
    // Widened to 64 bits before multiplying, as two large sides would overflow an int. The limits
    // themselves pass: 8192 by 8192 is exactly 256 MB at 4 bytes a pixel.
    return size.width() > picture_side_limit || size.height() > picture_side_limit ||
           int64_t{size.width()} * size.height() * 4 > picture_byte_limit;
  };
  const QSize header_size = reader.size();
  if (header_size.isValid() && too_large(header_size)) return picture_too_large;
  if (!reader.read(&picture) || picture.isNull()) {
    picture = QImage();
    return picture_unreadable;
  }
  // Catches a picture whose header gave no valid size, which the earlier test lets through.
  if (too_large(picture.size())) {
    picture = QImage();
    return picture_too_large;
  }
  return picture_decoded;
}

// ---- LOAD IMAGE ----

// Copies the picture's colours unchanged, its corner at (x, y), cut at the
// screen's edges.
static void draw_picture(const QImage& picture, int64_t x, int64_t y) {
  // The overlap of picture and screen, in screen coordinates. A picture 50 wide at x = -10 gives
  // left 0 and right 40, and the copy below starts at its column 10.
  const int64_t left = std::max<int64_t>(x, 0), top = std::max<int64_t>(y, 0);
  const int64_t right = std::min<int64_t>(x + picture.width(), screen_width);
  const int64_t bottom = std::min<int64_t>(y + picture.height(), screen_height);
  // A picture wholly off the screen draws nothing and is no error.
  if (left >= right || top >= bottom) return;
  const QImage part = picture
                          .copy(static_cast<int>(left - x), static_cast<int>(top - y), static_cast<int>(right - left),
                                static_cast<int>(bottom - top))
                          .convertToFormat(QImage::Format_RGB32);
  for (int64_t row = top; row < bottom; ++row) {
    const QRgb* from = reinterpret_cast<const QRgb*>(part.constScanLine(static_cast<int>(row - top)));
    // Both sides must hold one 32-bit QRgb a pixel for the row to be copied as it stands; left is
    // added after the cast, so it counts pixels, not bytes.
    QRgb* to = reinterpret_cast<QRgb*>(screen_image.scanLine(static_cast<int>(row))) + left;
    std::memcpy(to, from, static_cast<size_t>(right - left) * sizeof(QRgb));
  }
}

void load_image_command(const QString& rest, const QString& default_extension) {
  set_scan_text(rest);
  const QString given = evaluate_string_expression();
  if (error_flag) return;
  int64_t x = 0, y = 0;
  bool has_x = false, has_y = false;
  if (!at_end_of_statement() && (!read_optional_coordinate(x, has_x) || !read_optional_coordinate(y, has_y))) return;
  if (!statement_ends()) return;
  if (!display_present()) {
    raise_error(no_display_message);
    return;
  }
  const QString name = with_extension(given, default_extension);
  const QString pc = drive_path_to_pc_path(name);
  if (error_flag) return;
  if (path_kind(pc) != 1) {
    raise_error(QStringLiteral("Cannot find ") + name + QStringLiteral(" on drive A:"));
    return;
  }
  const QString too_large = QStringLiteral("Cannot read ") + name + QStringLiteral(" (picture too large)");
  // Tested apart from the read, whose own failure is reported as an unreadable picture and not as
  // one too large.
  if (file_size_bytes(pc) > picture_byte_limit) {
    raise_error(too_large);
    return;
  }
  QByteArray bytes;
  QImage picture;
  int reading = read_whole_file(pc, picture_byte_limit, bytes) ? decode_picture(bytes, picture) : picture_unreadable;
  if (reading == picture_too_large) {
    raise_error(too_large);
    return;
  }
  // The extension only words the message: a PNG file named in LOAD JPG still decodes and is drawn.
  if (reading != picture_decoded) {
    raise_error(QStringLiteral("Cannot read ") + name + QStringLiteral(" (not a ") + default_extension.toUpper() +
                QStringLiteral(" picture?)"));
    return;
  }
  draw_picture(picture, x, y);
  display_dirty = 1;
}

// ---- SAVE IMAGE ----

static void put_u16(QByteArray& out, uint32_t v) {
  out.append(static_cast<char>(v & 0xFF));
  out.append(static_cast<char>((v >> 8) & 0xFF));
}

// Low half first, giving the little-endian order of BMP: 54 becomes the bytes 36 00 00 00.
static void put_u32(QByteArray& out, uint32_t v) {
  put_u16(out, v & 0xFFFF);
  put_u16(out, v >> 16);
}

QByteArray bmp_file_bytes(const QImage& image) {
  const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
  const uint32_t width = static_cast<uint32_t>(rgb.width()), height = static_cast<uint32_t>(rgb.height());
  // BMP rows are padded to a multiple of four bytes: a width of 5 needs 15 bytes and takes 16.
  const uint32_t row_bytes = (width * 3 + 3) / 4 * 4;
  const uint32_t pixel_bytes = row_bytes * height;
  QByteArray out;
  out.reserve(static_cast<qsizetype>(54 + pixel_bytes));
  out.append("BM", 2);
  put_u32(out, 54 + pixel_bytes);
  put_u32(out, 0);
  put_u32(out, 54);
  put_u32(out, 40);
  put_u32(out, width);
  put_u32(out, height);  // positive: the rows run bottom-up
  put_u16(out, 1);
  put_u16(out, 24);
  put_u32(out, 0);  // no compression
  put_u32(out, pixel_bytes);
  put_u32(out, 2835);  // 72 dots an inch
  put_u32(out, 2835);
  put_u32(out, 0);
  put_u32(out, 0);
  // The zero fill supplies the padding, since the loop below writes only three bytes a pixel.
  out.resize(static_cast<qsizetype>(54 + pixel_bytes), '\0');
  char* at = out.data() + 54;
  // The test comes before the decrement, so the unsigned row runs from height - 1 to 0 without
  // wrapping.
  for (uint32_t row = height; row-- > 0; at += row_bytes) {
    const QRgb* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(static_cast<int>(row)));
    for (uint32_t col = 0; col < width; ++col) {
      at[col * 3] = static_cast<char>(qBlue(line[col]));
      at[col * 3 + 1] = static_cast<char>(qGreen(line[col]));
      at[col * 3 + 2] = static_cast<char>(qRed(line[col]));
    }
  }
  return out;
}

void save_image_command(const QString& rest) {
  set_scan_text(rest);
  const QString given = evaluate_string_expression();
  if (error_flag) return;
  int64_t area[4] = {0, 0, 0, 0};
  bool given_part[4] = {false, false, false, false};
  if (!at_end_of_statement())
    for (int k = 0; k < 4; ++k)
      if (!read_optional_coordinate(area[k], given_part[k])) return;
  if (!statement_ends()) return;
  if (!display_present()) {
    raise_error(no_display_message);
    return;
  }
  const QString name = with_extension(given, QStringLiteral("bmp"));
  const QString pc = drive_path_to_pc_path(name);
  if (error_flag) return;
  int64_t x = area[0], y = area[1];
  int64_t w = given_part[2] ? area[2] : screen_width, h = given_part[3] ? area[3] : screen_height;
  // Every value lies within a million pixels either way: no sum overflows.
  x = std::max<int64_t>(x, 0);
  y = std::max<int64_t>(y, 0);
  // A width left out starts as the full screen and is cut here to what lies right of x. An x at or
  // past the edge leaves less than 1, which is refused below.
  if (x + w > screen_width) w = screen_width - x;
  if (y + h > screen_height) h = screen_height - y;
  if (w < 1 || h < 1) {
    raise_error(QStringLiteral("SAVE IMAGE: the area is outside the screen"));
    return;
  }
  const QImage part = screen_image.copy(static_cast<int>(x), static_cast<int>(y), static_cast<int>(w), static_cast<int>(h));
  if (part.isNull() || !save_file_atomically(pc, bmp_file_bytes(part), 0))
    raise_error(QStringLiteral("Cannot write ") + name);
}

// ---- RGB( ) ----

// The table's value of a colour name (upper case), or -1.
static int64_t colour_by_name(const QString& name) {
  // The bar and equals sign make the match whole: "|GREEN=" is not found inside "|MIDGREEN=". They
  // also account for the 2 added to reach the digits.
  const qsizetype at = colour_name_table.indexOf(u'|' + name + u'=');
  if (name.isEmpty() || at < 0) return -1;
  bool ok = false;
  const int64_t value = colour_name_table.mid(at + name.size() + 2, 6).toLongLong(&ok, 16);
  return ok ? value : -1;
}

void rgb_function(ValueRecord& out) {
  if (!accept_token('(')) {
    raise_error(QStringLiteral("Expected ("));
    return;
  }
  // A name may also begin a numeric expression, so the scan returns here unless a known colour and
  // the closing bracket follow. RGB(RED) is the colour, while RGB(RED, 0, 0) evaluates RED as a
  // number.
  const int64_t after_bracket = scan_pos;
  if (is_name_start_char(peek_char())) {
    const QString name = read_name();
    if (accept_token(')')) {
      const int64_t colour = colour_by_name(name);
      if (colour >= 0) {
        set_number_value(out, static_cast<double>(colour));
        return;
      }
    }
    scan_pos = after_bracket;
  }
  // The message when the comma (or the bracket) after each component is missing.
  static const char* const missing[3] = {"Use RGB(red, green, blue) or RGB(colourname), e.g. RGB(RED)",
                                         "Use RGB(red, green, blue)", "Expected )"};
  double colour = 0;
  for (int k = 0; k < 3; ++k) {
    const double value = evaluate_number();
    if (error_flag) return;
    if (!accept_token(k < 2 ? ',' : ')')) {
      raise_error(QString::fromLatin1(missing[k]));
      return;
    }
    // Each step moves the earlier components up one byte: 255, 128, 0 gives 255, then 65408, then
    // 16744448, which is FF8000.
    colour = colour * 256 + hardware_colour_component(value);
  }
  set_number_value(out, colour);
}

}  // namespace tarvelo
