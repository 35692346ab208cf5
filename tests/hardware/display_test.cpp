// Choosing the display panel: the screen size, orientation and zoom every
// row of the panel table gives, the colours of monochrome panels, the
// screen made anew, and OPTION LCDPANEL with the MM. values it feeds.

#include <gtest/gtest.h>
#include "hardware/display.h"
#include "hardware/fonts.h"
#include "hardware/graphics.h"
#include "interpreter/mm_values.h"
#include "interpreter/run_fixture.h"

using namespace tarvelo;

namespace {

// Chooses panels through select_display_panel and through BASIC programs, then reads the globals
// that choice leaves behind: panel name, orientation, screen size, zoom and the screen image. The
// same globals feed the drawing calls, the info text and the MM. values, so one choice can be
// checked from several sides. They outlive a test, so the fixture resets the display both before
// and after each one, while the drawing state is reset only before.
struct DisplayTest : tarvelo_test::RunFixture {
  void SetUp() override {
    RunFixture::SetUp();
    reset_display();
    reset_display_drawing();
  }
  void TearDown() override {
    reset_display();
    RunFixture::TearDown();
  }
};

TEST_F(DisplayTest, EveryPanelGivesItsSizeAndZoomInEachOrientation) {
  struct Row {
    const char* name;
    int64_t width, height;
    int monochrome, landscape_zoom, portrait_zoom;
  } rows[] = {
      {"ILI9341", 320, 240, 0, 2, 2},     {"ILI9488", 480, 320, 0, 2, 1},    {"ILI9481", 480, 320, 0, 2, 1},
      {"ILI9486", 480, 320, 0, 2, 1},     {"ILI9163", 128, 128, 0, 4, 4},    {"ST7735", 160, 128, 0, 4, 4},
      {"ST7735S", 160, 80, 0, 4, 4},      {"ST7789", 240, 240, 0, 3, 3},     {"ST7789_135", 240, 135, 0, 3, 3},
      {"ST7789_320", 320, 240, 0, 2, 2},  {"GC9A01", 240, 240, 0, 3, 3},     {"SSD1306I2C", 128, 64, 1, 4, 4},
      {"SSD1306I2C32", 128, 32, 1, 4, 4}, {"SSD1306SPI", 128, 64, 1, 4, 4},  {"ST7920", 128, 64, 1, 4, 4},
      {"N5110", 84, 48, 1, 4, 4},         {"SSD1963_4", 480, 272, 0, 2, 1},  {"SSD1963_5", 800, 480, 0, 1, 1},
      {"SSD1963_7", 800, 480, 0, 1, 1},   {"VIRTUAL_C", 320, 240, 0, 2, 2},  {"VIRTUAL_M", 320, 240, 1, 2, 2},
  };
  // The loop below runs to panel_count and indexes rows with it, so a panel added without a row
  // must stop the test here instead of reading past the array.
  ASSERT_EQ(std::size(rows), static_cast<size_t>(panel_count));
  for (int k = 0; k < panel_count; ++k) {
    const Row& row = rows[k];
    // Table entries count from 1, so rows[k] is entry k + 1 and the rows must stand in the table's
    // own order.
    EXPECT_EQ(panel_table_name(k + 1), QString::fromLatin1(row.name));
    for (const char* orientation : {"LANDSCAPE", "PORTRAIT", "RLANDSCAPE", "RPORTRAIT"}) {
      SCOPED_TRACE(std::string(row.name) + " " + orientation);
      // This also matches RPORTRAIT, so the R forms are expected to give the same size and zoom as
      // their plain forms.
      bool portrait = QByteArray(orientation).contains("PORTRAIT");
      select_display_panel(QString::fromLatin1(row.name), QString::fromLatin1(orientation));
      EXPECT_EQ(panel_name, QString::fromLatin1(row.name));
      EXPECT_EQ(panel_orientation, QString::fromLatin1(orientation));
      // Portrait swaps the two sides: ILI9488 is 480 x 320 in landscape and 320 x 480 in portrait,
      // where its zoom also falls from 2 to 1.
      EXPECT_EQ(screen_width, portrait ? row.height : row.width);
      EXPECT_EQ(screen_height, portrait ? row.width : row.height);
      EXPECT_EQ(panel_monochrome, row.monochrome);
      EXPECT_EQ(display_zoom, portrait ? row.portrait_zoom : row.landscape_zoom);
      // The image holds the panel's own pixels, not the zoomed ones: ILI9341 is shown at zoom 2
      // but its image stays 320 wide.
      EXPECT_EQ(screen_image.width(), screen_width);
      EXPECT_EQ(screen_image.height(), screen_height);
    }
  }
}

TEST_F(DisplayTest, NamesAndOrientationsAreReadAsTheFirmwareWritesThem) {
  // Names are trimmed and matched whole, ignoring case, so "ST77" finds nothing. Orientations may
  // be shortened to L, P, RL or RP, and none given means LANDSCAPE. An unknown word such as "xyz"
  // is stored in capitals and sized as landscape. A name that matches no panel still stores its
  // orientation.
  struct Row {
    const char* name;
    const char* orientation;
    const char* panel;
    const char* stored;
    int64_t width, height;
  } rows[] = {
      {" st7735 ", "p", "ST7735", "PORTRAIT", 128, 160},     {"ST7735", "RP", "ST7735", "RPORTRAIT", 128, 160},
      {"ST7735", "RL", "ST7735", "RLANDSCAPE", 160, 128},    {"ST7735", "", "ST7735", "LANDSCAPE", 160, 128},
      {"ST7735", "Lxyz", "ST7735", "LANDSCAPE", 160, 128},   {"ST7735", "xyz", "ST7735", "XYZ", 160, 128},
      {"ST7735", "rportrait", "ST7735", "RPORTRAIT", 128, 160}, {"ST77", "P", "", "PORTRAIT", 0, 0},
      {"", "", "", "LANDSCAPE", 0, 0},                        {"ILI9341=", "", "", "LANDSCAPE", 0, 0},
  };
  // Nothing is reset between rows, so "ST77", coming after a chosen ST7735, also shows that an
  // unknown name drops the earlier panel and its size.
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.name) + "/" + row.orientation);
    select_display_panel(QString::fromLatin1(row.name), QString::fromLatin1(row.orientation));
    EXPECT_EQ(panel_name, QString::fromLatin1(row.panel));
    EXPECT_EQ(panel_orientation, QString::fromLatin1(row.stored));
    EXPECT_EQ(screen_width, row.width);
    EXPECT_EQ(screen_height, row.height);
  }
}

TEST_F(DisplayTest, MonochromePanelsDrawEveryColourButBlackWhite) {
  select_display_panel(QStringLiteral("N5110"), QString());
  // There is no brightness threshold: even the faintest blue, 0x000001, becomes full white.
  EXPECT_EQ(panel_colour(0x000001), 0xFFFFFFu);
  EXPECT_EQ(panel_colour(0x800000), 0xFFFFFFu);
  EXPECT_EQ(panel_colour(0), 0u);
  // Bits above the colour's 24 do not count.
  EXPECT_EQ(panel_colour(0x1000000), 0u);
  select_display_panel(QStringLiteral("ILI9341"), QString());
  EXPECT_EQ(panel_colour(0x123456), 0x123456u);
  EXPECT_EQ(panel_colour(0x7F123456), 0x123456u);
}

TEST_F(DisplayTest, ChoosingAPanelAgainClearsTheScreenAndNoPanelKeepsTheLastScreen) {
  select_display_panel(QStringLiteral("ST7735"), QString());
  // The box is clipped to the 160 x 128 screen: x from -5 to 14 leaves columns 0 to 14, and y from
  // 120 to 139 leaves rows 120 to 127. Column 15 is therefore the first one still black.
  screen_fill_box(-5, 120, 20, 20, 0x00FF00);
  // QImage::pixel returns alpha in the top byte, so the mask keeps only the colour.
  EXPECT_EQ(screen_image.pixel(0, 127) & 0xFFFFFF, 0x00FF00u);
  EXPECT_EQ(screen_image.pixel(15, 127) & 0xFFFFFF, 0u);
  // Cleared after the drawing, so that the 1 expected below can only come from choosing the panel
  // again.
  display_dirty = 0;
  select_display_panel(QStringLiteral("ST7735"), QString());
  EXPECT_EQ(screen_image.pixel(0, 127) & 0xFFFFFF, 0u);
  EXPECT_EQ(display_dirty, 1);
  EXPECT_EQ(display_info_text(), QStringLiteral("ST7735  160 x 128   shown x4"));
  select_display_panel(QStringLiteral("N5110"), QString());
  EXPECT_EQ(display_info_text(), QStringLiteral("N5110  84 x 48  (monochrome)   shown x4"));
  // With no panel the image is still not null, so display_present, and not the image, tells
  // whether there is a display.
  select_display_panel(QString(), QStringLiteral("PORTRAIT"));
  EXPECT_FALSE(display_present());
  EXPECT_FALSE(screen_image.isNull());
  EXPECT_EQ(display_info_text(), QStringLiteral("No panel: choose one here or use OPTION LCDPANEL"));
}

TEST_F(DisplayTest, OptionLcdpanelChoosesThePanelThatTheScreenValuesReport) {
  run_program({"PRINT MM.DISPLAY; MM.HRES; MM.VRES", "OPTION LCDPANEL ili9488, portrait",
               "PRINT MM.DISPLAY; MM.HRES; MM.VRES; MM.FONTWIDTH; MM.FONTHEIGHT", "OPTION LCDPANEL DISABLE",
               "PRINT MM.DISPLAY; MM.HRES"});
  EXPECT_EQ(lines(), QStringList({" 0 0 0", " 1 320 480 8 12", " 0 0"}));
  // DISABLE takes the panel away but leaves the orientation of the last choice.
  EXPECT_EQ(panel_orientation, QStringLiteral("PORTRAIT"));
  run_program({"OPTION LCDPANEL ST7735 : PRINT 1"});
  EXPECT_EQ(status_text, QStringLiteral("Program finished"));
  EXPECT_EQ(screen_width, 160);
  // An unknown name in the statement ends the program with an error and keeps the ST7735 screen,
  // unlike a direct call of select_display_panel, which would leave 0 x 0.
  run_program({"OPTION LCDPANEL XYZ123"});
  EXPECT_EQ(status_text, QStringLiteral("Error in line 1: OPTION LCDPANEL: XYZ123 is not a panel Tarvelo knows (see View > Display)"));
  EXPECT_EQ(screen_width, 160);
}

TEST_F(DisplayTest, FontSizeValuesFollowTheCurrentFontsEntry) {
  reset_font_table();
  current_font = 6;
  font_scale = 2;
  ValueRecord out;
  // The values are the font's cell times the scale: font 6 at scale 2 gives 64 x 100, from a cell
  // of 32 x 50.
  ASSERT_TRUE(read_mm_value(QStringLiteral("MM.FONTWIDTH"), out));
  EXPECT_EQ(out.number, 64);
  ASSERT_TRUE(read_mm_value(QStringLiteral("MM.FONTHEIGHT"), out));
  EXPECT_EQ(out.number, 100);
  // An entry without a bitmap is sized by the built-in font of its number.
  font_table[3] = FontRecord();
  current_font = 3;
  font_scale = 1;
  ASSERT_TRUE(read_mm_value(QStringLiteral("MM.FONTWIDTH"), out));
  EXPECT_EQ(out.number, 16);
  // For this font number the read still succeeds and gives 0, rather than failing.
  current_font = 12;
  ASSERT_TRUE(read_mm_value(QStringLiteral("MM.FONTHEIGHT"), out));
  EXPECT_EQ(out.number, 0);
  // The font number, scale and emptied entry 3 are globals, and this fixture's own TearDown does
  // not restore the font table, so the test puts them back itself.
  reset_display_drawing();
  reset_font_table();
}

}  // namespace
