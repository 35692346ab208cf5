// The built-in fonts as decoded from the data held in the program, and the
// DEFINEFONT pre-pass: what it stores, what it turns into comments, and the
// blocks it leaves for the block matcher to refuse.

#include <gtest/gtest.h>
#include <QChar>
#include "environment/program_check.h"
#include "hardware/fonts.h"
#include "interpreter/program.h"
#include "interpreter/run_fixture.h"

using namespace tarvelo;

namespace {

// Checks the two global font tables: builtin_font_table, which load_builtin_fonts() fills, and
// font_table, the working copy that programs draw with. reset_font_table() refills the working
// copy, and extract_definefont_blocks() then overwrites entries in it while it returns the program
// text with as many lines as before. A bitmap holds one '0' or '1' character per pixel, glyph
// after glyph. The tables outlive a test, so a test begins by filling or resetting them, or by
// loading a program, which refills them itself.
bool glyph_has_pixels(const FontRecord& font, int64_t code) {
  // Glyphs lie one after another from the font's first code. In an 8 x 12 font that starts at 32,
  // code 65 is glyph 33, so its pixels are 33 * 96 = 3168 to 3263. The code must lie in the font's
  // range, or the offset points outside its glyphs.
  int64_t cell = font.width * font.height, k = code - font.first;
  for (int64_t b = 0; b < cell; ++b)
    if (font_bit(font, k * cell + b)) return true;
  return false;
}

TEST(FontsTest, EveryBuiltInFontHasItsCellItsRangeAndAGlyphForEachPrintableCode) {
  // The last column is the size with eight pixels packed in a byte. Font 2 has 12 * 20 * 95 =
  // 22800 pixels, which makes 2850 bytes.
  struct Row {
    int font;
    int64_t width, height, first, count, bytes;
  } rows[] = {{1, 8, 12, 32, 224, 2688}, {2, 12, 20, 32, 95, 2850}, {3, 16, 24, 32, 95, 4560},
              {4, 10, 16, 32, 224, 4480}, {5, 24, 32, 32, 95, 9120}, {6, 32, 50, 48, 11, 2200},
              {7, 6, 8, 32, 96, 576},     {8, 4, 6, 32, 96, 288}};
  load_builtin_fonts();
  for (const Row& row : rows) {
    const FontRecord& f = builtin_font_table[row.font];
    SCOPED_TRACE(row.font);
    EXPECT_EQ(f.width, row.width);
    EXPECT_EQ(f.height, row.height);
    EXPECT_EQ(f.first, row.first);
    EXPECT_EQ(f.count, row.count);
    // The decoded bitmap spends a whole character on each pixel, hence eight for each packed byte.
    EXPECT_EQ(f.bitmap.size(), row.bytes * 8);
    // If the two counts add up to the size, no other character is in the bitmap.
    EXPECT_EQ(f.bitmap.count('0') + f.bitmap.count('1'), f.bitmap.size());
    // Only fonts that start at 32 have a glyph for the space, and it must be empty. Font 6 starts
    // at 48.
    if (row.first == 32) {
      EXPECT_FALSE(glyph_has_pixels(f, 32));
    }
    for (int64_t code = row.first; code < row.first + row.count; ++code) {
      QChar c(static_cast<char16_t>(code));
      // 127 to 160 are control codes and the no-break space.
      if (!c.isPrint() || c.isSpace() || (code >= 127 && code <= 160)) continue;
      EXPECT_TRUE(glyph_has_pixels(f, code)) << "code " << code;
    }
    EXPECT_EQ(font_table[row.font].bitmap, f.bitmap);
  }
}

TEST(FontsTest, PreparationRefillsTheTableFromTheBuiltInFonts) {
  load_builtin_fonts();
  // Slot 2 has a built-in font to come back and slot 12 has none, so the reset must restore the
  // one and empty the other.
  font_table[2] = FontRecord{3, 3, 65, 1, "111101111"};
  font_table[12] = FontRecord{3, 3, 65, 1, "111101111"};
  reset_font_table();
  EXPECT_EQ(font_table[2].width, 12);
  EXPECT_EQ(font_table[2].bitmap, builtin_font_table[2].bitmap);
  // Width 0 marks an entry that holds no font. The built-in ones end at 8.
  for (int n = 9; n <= font_slots; ++n) EXPECT_EQ(font_table[n].width, 0) << n;
}

TEST(FontsTest, ADefinefontBlockIsStoredAndItsLinesBecomeCommentsInPlace) {
  reset_font_table();
  // The header 08 0C 20 01 means 8 wide, 12 high, first code 32 and one glyph. Four rows follow it
  // on the same line and eight on the next. The odd case, the tab, the trailing blanks and the CR
  // must not disturb the reading.
  QString text = QStringLiteral(
      "PRINT 1\n"
      "  DefineFont #9  \n"
      "08 0C 20 01 FF 81 81 81  ' header, then rows 12 34\n"
      "\t81 81 81 81 81 81 81 FF\r\n"
      "END DEFINEFONT\n"
      "PRINT 2");
  QString out = extract_definefont_blocks(text);
  EXPECT_EQ(out, QStringLiteral("PRINT 1\n' DefineFont #9\n'\n'\n'\nPRINT 2"));
  const FontRecord& f = font_table[9];
  EXPECT_EQ(f.width, 8);
  EXPECT_EQ(f.height, 12);
  EXPECT_EQ(f.first, 32);
  EXPECT_EQ(f.count, 1);
  // The comment's digits are not data: twelve rows, no more.
  QByteArray expected = "11111111";
  for (int r = 0; r < 10; ++r) expected += "10000001";
  expected += "11111111";
  EXPECT_EQ(f.bitmap, expected);
  // A bit past the bitmap's end counts as not set.
  EXPECT_FALSE(font_bit(f, f.bitmap.size()));
  EXPECT_FALSE(font_bit(f, -1));
}

TEST(FontsTest, BlocksWithoutAUsableNumberOrHeaderStoreNothingButStillBecomeComments) {
  // 0 and 17 lie on either side of the usable numbers, x is not a number, and the block for font
  // 10 has three header bytes where four are needed.
  const char* blocks[] = {"DEFINEFONT #0\n08 0C 20 01 FF\nEND DEFINEFONT",
                          "DEFINEFONT #17\n08 0C 20 01 FF\nEND DEFINEFONT",
                          "DEFINEFONT #x\n08 0C 20 01 FF\nEND DEFINEFONT",
                          "DEFINEFONT #10\n08 0C 20\nEND DEFINEFONT"};
  for (const char* block : blocks) {
    reset_font_table();
    EXPECT_EQ(extract_definefont_blocks(QString::fromLatin1(block)).count(u'\n'), 2) << block;
    EXPECT_TRUE(extract_definefont_blocks(QString::fromLatin1(block)).startsWith(u'\'')) << block;
    for (int n = 9; n <= font_slots; ++n) EXPECT_EQ(font_table[n].width, 0) << block;
  }
}

TEST(FontsTest, AProgramsFontReplacesABuiltInOneUntilTheNextPreparation) {
  load_program(QStringLiteral("DEFINEFONT #2\n04 04 41 01 F0 0F\nEND DEFINEFONT\nPRINT 1"));
  EXPECT_EQ(font_table[2].width, 4);
  // The comments left by the block are not counted as statements.
  EXPECT_EQ(statement_count, 1);
  // Loading a program refills the table first, so the font made by the previous program is gone.
  load_program(QStringLiteral("PRINT 1"));
  EXPECT_EQ(font_table[2].width, 12);
}

// Neither an unclosed block nor a name that only begins with DEFINEFONT may
// hide the lines after it.
TEST(FontsTest, UnclosedBlocksAndLongerNamesLeaveTheTextAsItIs) {
  // The first text never closes its block. The other two only begin with the same letters, so
  // their END DEFINEFONT closes nothing and must stay as well.
  const char* texts[] = {"DEFINEFONT #9\n08 0C 20 01\nPRINT 1", "DEFINEFONTS = 3\nPRINT DEFINEFONTS\nEND DEFINEFONT",
                         "definefont_size = 2\nEND DEFINEFONT"};
  for (const char* text : texts) {
    reset_font_table();
    EXPECT_EQ(extract_definefont_blocks(QString::fromLatin1(text)), QString::fromLatin1(text));
    EXPECT_EQ(font_table[9].width, 0);
  }
}

struct DefinefontRunTest : tarvelo_test::RunFixture {};

TEST_F(DefinefontRunTest, AnUnclosedBlockIsACheckProblemAndStopsTheRunOnItsLine) {
  set_editor_text(QStringLiteral("PRINT 1\nDEFINEFONT #9\n08 0C 20 01\nPRINT (\n"));
  check_program();
  ASSERT_FALSE(problem_list.empty());
  EXPECT_EQ(problem_list[0].source_line, 2);
  EXPECT_EQ(problem_list[0].message, QStringLiteral("DEFINEFONT without END DEFINEFONT"));
  scripted_answers.push_back(answer_yes);
  run_program({"PRINT 1", "DEFINEFONT #9", "08 0C 20 01", "PRINT 2"});
  // PRINT 1 stands before the faulty block, yet it must not have printed: the run stops before its
  // first statement.
  EXPECT_TRUE(lines().isEmpty() || lines() == QStringList({QString()}));
  EXPECT_EQ(run_state, 0);
  EXPECT_EQ(status_text, QStringLiteral("Error in line 2: DEFINEFONT without END DEFINEFONT"));
}

}  // namespace
