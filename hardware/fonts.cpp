// The display's bitmap fonts: the eight built-in fonts decoded from the data
// held in the program, the font table FONT and TEXT use (refilled at every
// preparation, changed by the program's DEFINEFONT blocks), drawing a text
// in a bitmap font on the screen, and the system fonts that stand for an
// entry without a bitmap. The FONT statement and the current font are the
// graphics statements'.
//
// Kept: fallback_fonts, the system font made for each font number and
// scale, for the whole process (fonts are cheap to keep, slow to make).

#include "hardware/fonts.h"
#include <cstddef>
#include <QHash>
#include <QStringList>
#include "hardware/display.h"
#include "platform/fonts.h"

namespace tarvelo {

// Made by cmake/embed_files.cmake from resources/builtin_fonts.hex.
extern const unsigned char builtin_font_hex[];
extern const std::size_t builtin_font_hex_size;

FontRecord font_table[font_slots + 1];
FontRecord builtin_font_table[builtin_font_count + 1];
const int64_t builtin_font_widths[builtin_font_count] = {8, 12, 16, 10, 24, 32, 6, 4};
const int64_t builtin_font_heights[builtin_font_count] = {12, 20, 24, 16, 32, 50, 8, 6};

static bool builtin_fonts_loaded = false;
static QHash<QString, QFont> fallback_fonts;

static int hex_value(QChar c) {
  if (c >= u'0' && c <= u'9') return c.unicode() - '0';
  if (c >= u'A' && c <= u'F') return c.unicode() - 'A' + 10;
  if (c >= u'a' && c <= u'f') return c.unicode() - 'a' + 10;
  return -1;
}

static int byte_at(const QString& digits, qsizetype pair) {
  int high = hex_value(digits[pair * 2]), low = hex_value(digits[pair * 2 + 1]);
  return high < 0 || low < 0 ? 0 : high * 16 + low;
}

bool decode_font_text(const QString& digits, FontRecord& font) {
  if (digits.size() < 8) return false;
  font.width = byte_at(digits, 0);
  font.height = byte_at(digits, 1);
  font.first = byte_at(digits, 2);
  font.count = byte_at(digits, 3);
  qsizetype pairs = digits.size() / 2;
  font.bitmap = QByteArray((pairs - 4) * 8, '0');
  char* bits = font.bitmap.data();
  for (qsizetype p = 4; p < pairs; ++p) {
    int value = byte_at(digits, p);
    for (int b = 0; b < 8; ++b)
      if (value & (0x80 >> b)) bits[(p - 4) * 8 + b] = '1';
  }
  return true;
}

void load_builtin_fonts() {
  QString data = QString::fromLatin1(reinterpret_cast<const char*>(builtin_font_hex),
                                     static_cast<qsizetype>(builtin_font_hex_size));
  // Each font is its pieces joined, up to an empty piece.
  QStringList pieces = data.split(u'\n');
  int n = 1;
  QString digits;
  for (const QString& piece : pieces) {
    if (n > builtin_font_count) break;
    if (!piece.trimmed().isEmpty()) {
      digits += piece.trimmed();
      continue;
    }
    builtin_font_table[n] = FontRecord();
    decode_font_text(digits, builtin_font_table[n]);
    digits.clear();
    ++n;
  }
  builtin_fonts_loaded = true;
  for (int k = 1; k <= builtin_font_count; ++k) font_table[k] = builtin_font_table[k];
}

void reset_font_table() {
  if (!builtin_fonts_loaded) load_builtin_fonts();
  for (int k = 1; k <= font_slots; ++k) font_table[k] = FontRecord();
  for (int k = 1; k <= builtin_font_count; ++k) font_table[k] = builtin_font_table[k];
}

bool font_bit(const FontRecord& font, int64_t index) {
  return index >= 0 && index < font.bitmap.size() && font.bitmap[static_cast<qsizetype>(index)] == '1';
}

// ---- the DEFINEFONT pre-pass ----

static QString cleaned_line(const QString& line) {
  QString c = line;
  c.replace(u'\t', u' ');
  c.remove(u'\r');
  return c.trimmed().toUpper();
}

// The word DEFINEFONT itself: DEFINEFONTS = 1 is an assignment.
static bool opens_block(const QString& cleaned) {
  static const QString word = QStringLiteral("DEFINEFONT");
  if (!cleaned.startsWith(word)) return false;
  if (cleaned.size() == word.size()) return true;
  QChar next = cleaned[word.size()];
  return !(next.isLetterOrNumber() || next == u'_' || next == u'.' || next == u'$' || next == u'%' || next == u'!');
}

static bool closes_block(const QString& cleaned) {
  return cleaned.startsWith(QStringLiteral("END")) && cleaned.contains(QStringLiteral("DEFINEFONT"));
}

// The font number after the word: its leading digits once every "#" is
// gone; anything else is no number (0).
static int64_t block_number(const QString& cleaned) {
  QString rest = cleaned.mid(10);
  rest.remove(u'#');
  rest = rest.trimmed();
  int64_t number = 0;
  for (qsizetype i = 0; i < rest.size() && rest[i].isDigit() && i < 9; ++i) number = number * 10 + rest[i].digitValue();
  return number;
}

static void gather_digits(const QString& cleaned, QString& digits) {
  for (QChar c : cleaned) {
    if (c == u'\'') return;
    if ((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F')) digits += c;
  }
}

static qsizetype closing_line(const QStringList& lines, qsizetype opener) {
  for (qsizetype j = opener + 1; j < lines.size(); ++j)
    if (closes_block(cleaned_line(lines[j]))) return j;
  return -1;
}

QString extract_definefont_blocks(const QString& text) {
  QStringList lines = text.split(u'\n');
  QStringList out;
  out.reserve(lines.size());
  for (qsizetype i = 0; i < lines.size(); ++i) {
    QString cleaned = cleaned_line(lines[i]);
    qsizetype end = opens_block(cleaned) ? closing_line(lines, i) : -1;
    if (end < 0) {
      out << lines[i];
      continue;
    }
    int64_t number = block_number(cleaned);
    QString digits;
    out << QStringLiteral("' ") + lines[i].trimmed();
    for (qsizetype j = i + 1; j < end; ++j) {
      gather_digits(cleaned_line(lines[j]), digits);
      out << QStringLiteral("'");
    }
    out << QStringLiteral("'");
    FontRecord font;
    if (number >= 1 && number <= font_slots && decode_font_text(digits, font)) font_table[number] = font;
    i = end;
  }
  return out.join(u'\n');
}

// ---- drawing ----

void draw_bitmap_text(int64_t x, int64_t y, const QString& text, int font, int64_t scale, uint32_t rgb) {
  if (font < 1 || font > font_slots) return;
  const FontRecord& f = font_table[font];
  int64_t w = f.width, h = f.height, cell = w * h;
  for (qsizetype i = 0; i < text.size(); ++i) {
    int64_t k = text[i].unicode() - f.first;
    if (k < 0 || k >= f.count) continue;
    int64_t left = x + scale * w * i;
    // A cell off the screen is not walked: a long text in a big font
    // costs what its cells on the screen cost.
    if (left >= screen_width || left + scale * w <= 0 || y >= screen_height || y + scale * h <= 0) continue;
    for (int64_t r = 0; r < h; ++r)
      for (int64_t c = 0; c < w; ++c)
        if (font_bit(f, k * cell + r * w + c)) screen_fill_box(left + c * scale, y + r * scale, scale, scale, rgb);
  }
}

QFont fallback_text_font(int font, int64_t scale) {
  QString key = QString::number(font) + u',' + QString::number(scale);
  auto found = fallback_fonts.constFind(key);
  if (found != fallback_fonts.constEnd()) return found.value();
  int64_t h = font >= 1 && font <= builtin_font_count ? builtin_font_heights[font - 1] : 12;
  QFont made(font_family_for(QStringLiteral("Consolas")));
  // Past a screen's height a bigger font shows nothing more.
  double points = static_cast<double>(h) * static_cast<double>(scale) * 0.62;
  made.setPointSize(static_cast<int>(points < 2000 ? points : 2000) + 1);
  fallback_fonts.insert(key, made);
  return made;
}

}  // namespace tarvelo
