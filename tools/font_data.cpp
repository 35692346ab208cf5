// Makes the data of the eight built-in display fonts from bitmap fonts in
// BDF form and writes it as resources/builtin_fonts.hex:
//
//   font-data BDF_FOLDER OUTPUT_FILE
//
// BDF_FOLDER holds 4x6.bdf, 5x8.bdf, 6x12.bdf, 10x20.bdf (the public-domain
// misc-fixed fonts) and 8x16.bdf, 12x24.bdf (Sony's fixed fonts), made from
// Debian's xfonts-base with pcf2bdf (resources/FONTS.md says how and under
// which licences). Each source glyph is put into the cell of its font,
// centred across and doubled for font 5; font 6 (the digits and ":") is
// drawn here as seven segments. The output is committed; run this again
// only to change the fonts.
//
// Output: one font after the other (1 to 8), each as its header bytes
// (width, height, first code, count) and its glyph bits packed without gaps,
// most significant bit first, written as upper-case hexadecimal in lines of
// at most 200 digits; an empty line ends each font.

#include <cstdio>
#include <vector>
#include <QFile>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QTextStream>

namespace {

struct SourceGlyph {
  int width = 0, height = 0, x_offset = 0, y_offset = 0;
  std::vector<QString> rows;  // hexadecimal, one per bitmap row
};

struct SourceFont {
  int ascent = 0;
  QHash<int, SourceGlyph> glyphs;  // by code
};

bool read_bdf(const QString& path, SourceFont& font) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return false;
  QTextStream in(&file);
  SourceGlyph glyph;
  int code = -1;
  bool in_bitmap = false;
  while (!in.atEnd()) {
    QString line = in.readLine().trimmed();
    QStringList words = line.split(u' ', Qt::SkipEmptyParts);
    if (words.isEmpty()) continue;
    if (in_bitmap) {
      if (words[0] == QStringLiteral("ENDCHAR")) {
        in_bitmap = false;
        if (code >= 0) font.glyphs.insert(code, glyph);
      } else {
        glyph.rows.push_back(words[0]);
      }
    } else if (words[0] == QStringLiteral("FONT_ASCENT") && words.size() > 1) {
      font.ascent = words[1].toInt();
    } else if (words[0] == QStringLiteral("STARTCHAR")) {
      glyph = SourceGlyph();
      code = -1;
    } else if (words[0] == QStringLiteral("ENCODING") && words.size() > 1) {
      code = words[1].toInt();
    } else if (words[0] == QStringLiteral("BBX") && words.size() > 4) {
      glyph.width = words[1].toInt();
      glyph.height = words[2].toInt();
      glyph.x_offset = words[3].toInt();
      glyph.y_offset = words[4].toInt();
    } else if (words[0] == QStringLiteral("BITMAP")) {
      in_bitmap = true;
    }
  }
  return !font.glyphs.isEmpty();
}

// One cell of a built-in font, a pixel per entry, row after row.
struct Cell {
  int width, height;
  std::vector<char> pixels;
  Cell(int w, int h) : width(w), height(h), pixels(static_cast<size_t>(w * h), 0) {}
  void set(int x, int y) {
    if (x >= 0 && x < width && y >= 0 && y < height) pixels[static_cast<size_t>(y * width + x)] = 1;
  }
  void fill(int x, int y, int w, int h) {
    for (int j = y; j < y + h; ++j)
      for (int i = x; i < x + w; ++i) set(i, j);
  }
};

bool source_pixel(const SourceGlyph& g, int column, int row) {
  if (row < 0 || row >= static_cast<int>(g.rows.size()) || column < 0 || column >= g.width) return false;
  const QString& hex = g.rows[static_cast<size_t>(row)];
  int digit = column / 4;
  if (digit >= hex.size()) return false;
  int nibble = QString(hex[digit]).toInt(nullptr, 16);
  return (nibble >> (3 - column % 4)) & 1;
}

// The glyph's rows sit on the source font's baseline, its columns from the
// left of the cell plus the centring offset; each source pixel becomes a
// scale x scale square.
Cell cell_from_source(const SourceFont& font, int code, int width, int height, int x_offset, int scale) {
  Cell cell(width, height);
  auto it = font.glyphs.find(code);
  if (it == font.glyphs.end()) return cell;
  const SourceGlyph& g = it.value();
  int top = font.ascent - (g.y_offset + g.height);
  for (int row = 0; row < g.height; ++row)
    for (int column = 0; column < g.width; ++column)
      if (source_pixel(g, column, row))
        cell.fill(x_offset + (g.x_offset + column) * scale, (top + row) * scale, scale, scale);
  return cell;
}

// Font 6: seven segments 6 pixels thick in a 24 x 44 frame, and ":" as two
// squares.
Cell segment_cell(int code) {
  Cell cell(32, 50);
  const int left = 4, right = 27, top = 3, middle = 22, bottom = 46, t = 6;
  if (code == ':') {
    cell.fill(13, 14, 6, 6);
    cell.fill(13, 31, 6, 6);
    return cell;
  }
  static const char* segments[] = {"abcdef", "bc", "abged", "abgcd", "fgbc", "afgcd", "afgedc", "abc", "abcdefg", "abcdfg"};
  for (const char* s = segments[code - '0']; *s; ++s) {
    switch (*s) {
      case 'a': cell.fill(left + 1, top, right - left - 1, t); break;
      case 'g': cell.fill(left + 1, middle, right - left - 1, t); break;
      case 'd': cell.fill(left + 1, bottom - t + 1, right - left - 1, t); break;
      case 'f': cell.fill(left, top + 1, t, middle - top + t - 1); break;
      case 'b': cell.fill(right - t + 1, top + 1, t, middle - top + t - 1); break;
      case 'e': cell.fill(left, middle + 1, t, bottom - middle - 1); break;
      case 'c': cell.fill(right - t + 1, middle + 1, t, bottom - middle - 1); break;
    }
  }
  return cell;
}

struct FontPlan {
  const char* source;  // BDF file name, or nullptr for the segment font
  int width, height, first, count, x_offset, scale;
};

const FontPlan plans[8] = {
    {"6x12.bdf", 8, 12, 32, 224, 1, 1},
    {"10x20.bdf", 12, 20, 32, 95, 1, 1},
    {"12x24.bdf", 16, 24, 32, 95, 2, 1},
    {"8x16.bdf", 10, 16, 32, 224, 1, 1},
    {"8x16.bdf", 24, 32, 32, 95, 4, 2},
    {nullptr, 32, 50, 48, 11, 0, 1},
    {"5x8.bdf", 6, 8, 32, 96, 0, 1},
    {"4x6.bdf", 4, 6, 32, 96, 0, 1},
};

// The font's hexadecimal text: header bytes, then the bits packed.
QString font_text(const FontPlan& plan, const SourceFont* source) {
  std::vector<unsigned char> bytes = {static_cast<unsigned char>(plan.width), static_cast<unsigned char>(plan.height),
                                      static_cast<unsigned char>(plan.first), static_cast<unsigned char>(plan.count)};
  unsigned char current = 0;
  int bits = 0;
  for (int k = 0; k < plan.count; ++k) {
    int code = plan.first + k;
    Cell cell = source ? cell_from_source(*source, code, plan.width, plan.height, plan.x_offset, plan.scale)
                       : segment_cell(code);
    for (char pixel : cell.pixels) {
      current = static_cast<unsigned char>((current << 1) | (pixel ? 1 : 0));
      if (++bits == 8) {
        bytes.push_back(current);
        current = 0;
        bits = 0;
      }
    }
  }
  if (bits > 0) bytes.push_back(static_cast<unsigned char>(current << (8 - bits)));
  QString text;
  for (unsigned char b : bytes) text += QStringLiteral("%1").arg(b, 2, 16, QLatin1Char('0')).toUpper();
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "Use: font-data BDF_FOLDER OUTPUT_FILE\n");
    return 64;
  }
  QString folder = QString::fromLocal8Bit(argv[1]);
  QHash<QString, SourceFont> sources;
  QString out;
  for (const FontPlan& plan : plans) {
    const SourceFont* source = nullptr;
    if (plan.source) {
      QString name = QString::fromLatin1(plan.source);
      if (!sources.contains(name)) {
        SourceFont font;
        if (!read_bdf(folder + u'/' + name, font)) {
          std::fprintf(stderr, "Cannot read %s\n", qPrintable(folder + u'/' + name));
          return 1;
        }
        sources.insert(name, font);
      }
      source = &sources[name];
    }
    QString text = font_text(plan, source);
    for (qsizetype at = 0; at < text.size(); at += 200) out += text.mid(at, 200) + u'\n';
    out += u'\n';
  }
  QFile file(QString::fromLocal8Bit(argv[2]));
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(out.toLatin1()) < 0) {
    std::fprintf(stderr, "Cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
