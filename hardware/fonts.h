#pragma once
#include <cstdint>
#include <QByteArray>
#include <QFont>
#include <QString>

namespace tarvelo {

// A bitmap font of FONT 1 to 16: width 0 means the entry holds no font.
// The bitmap holds one character '1' (set) or '0' per pixel, character
// after character, row after row, left to right; a bit past its end counts
// as not set.
struct FontRecord {
  int64_t width = 0;
  int64_t height = 0;
  int64_t first = 0;
  int64_t count = 0;
  QByteArray bitmap;
};

constexpr int font_slots = 16;
constexpr int builtin_font_count = 8;

// Entries 1 to 16 (0 unused): what FONT and TEXT use.
extern FontRecord font_table[font_slots + 1];
// Entries 1 to 8: the built-in fonts as decoded, never changed afterwards.
extern FontRecord builtin_font_table[builtin_font_count + 1];

// The built-in fonts' sizes by font number 1 to 8 (index 0 is font 1),
// which also size the cells of an entry drawn in a system font.
extern const int64_t builtin_font_widths[builtin_font_count];
extern const int64_t builtin_font_heights[builtin_font_count];

// Decodes the built-in fonts from the data held in the program into
// builtin_font_table and copies them into font_table (start-up).
void load_builtin_fonts();
// Decodes a font's text of hexadecimal digit pairs: width, height, first
// code, count, then the bitmap bits most significant first. False when the
// text has fewer than four pairs.
bool decode_font_text(const QString& digits, FontRecord& font);
// Empties entries 1 to 16 and copies the built-in fonts into 1 to 8
// (every preparation of a program).
void reset_font_table();
bool font_bit(const FontRecord& font, int64_t index);

// The DEFINEFONT pre-pass: stores each closed block's font in font_table
// and gives the text with the block's lines turned into comment lines, one
// output line per input line. A block that is never closed is left as it
// is, so its DEFINEFONT line reaches the block matcher, which refuses it.
QString extract_definefont_blocks(const QString& text);

// Draws the text in font_table entry font, top left corner at (x, y), each
// set bit a scale x scale square in rgb (a colour from panel_colour), on
// the screen image; a character outside the font takes its cell and draws
// nothing.
void draw_bitmap_text(int64_t x, int64_t y, const QString& text, int font, int64_t scale, uint32_t rgb);

// The system font that stands for an entry without a bitmap, by font
// number and scale; kept for the whole process.
QFont fallback_text_font(int font, int64_t scale);

}  // namespace tarvelo
