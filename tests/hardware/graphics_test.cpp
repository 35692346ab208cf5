// The graphics statements' pixels against hand-made pictures on a small
// screen ('#' a lit pixel, '.' black), their errors, and arguments that
// must neither freeze the window nor draw half a statement.

#include <gtest/gtest.h>
#include <ctime>
#include <functional>
#include "hardware/display.h"
#include "hardware/fonts.h"
#include "hardware/graphics.h"
#include "hardware/screen_drawing.h"
#include "interpreter/run_fixture.h"
#include "interpreter/statement_message.h"
#include "platform/desktop_fixture.h"

using namespace tarvelo;
using tarvelo_test::statement_message;

namespace {

// Runs graphics statements as text, where an empty answer from run() means success, and then reads
// the pixels back from the global screen_image. The screen, the colours, the font and
// display_dirty carry over from one statement to the next, so the tests clear what they are about
// to compare. One test calls the drawing functions directly and holds the fast versions of thick
// shapes against slow references built from single outlines and lines.
struct GraphicsTest : tarvelo_test::RunFixture {
  void SetUp() override {
    RunFixture::SetUp();
    reset_display();
    reset_display_drawing();
    reset_font_table();
    // The panel is chosen last, so that none of the resets above can undo the choice.
    select_display_panel(QStringLiteral("ILI9163"), QString());  // 128 x 128
  }
  void TearDown() override {
    reset_display();
    reset_display_drawing();
    RunFixture::TearDown();
  }
  static std::string run(const char* statement) { return statement_message(QString::fromLatin1(statement)); }
  // QImage gives the alpha in the top byte. Masking it off makes opaque black compare as 0. The
  // point must lie on the screen, since pixel() has no usable result outside the image.
  static uint32_t at(int x, int y) { return screen_image.pixel(x, y) & 0xFFFFFF; }
  // The w x h area at (x, y), a row a text.
  static std::vector<std::string> picture(int x, int y, int w, int h) {
    // A picture shows shape only, because every colour but black becomes '#'. Where the colour
    // matters, the tests ask at() as well.
    std::vector<std::string> rows;
    for (int j = y; j < y + h; ++j) {
      std::string row;
      for (int i = x; i < x + w; ++i) row += at(i, j) ? '#' : '.';
      rows.push_back(row);
    }
    return rows;
  }
  static int lit_pixels() {
    int n = 0;
    for (int y = 0; y < screen_image.height(); ++y)
      for (int x = 0; x < screen_image.width(); ++x) n += at(x, y) ? 1 : 0;
    return n;
  }
};

using Picture = std::vector<std::string>;

TEST_F(GraphicsTest, PixelsAndClsTakeTheColoursGivenOrTheDefaults) {
  EXPECT_EQ(run("PIXEL 3, 4, &H00FF00"), "");
  EXPECT_EQ(run("COLOUR &HFF0000, &H000080"), "");
  EXPECT_EQ(run("PIXEL 5, 4"), "");
  // The area starts at (2, 3), so the lit columns 1 and 3 of its middle row are the pixels (3, 4)
  // and (5, 4).
  EXPECT_EQ(picture(2, 3, 5, 3), (Picture{".....", ".#.#.", "....."}));
  EXPECT_EQ(at(3, 4), 0x00FF00u);
  EXPECT_EQ(at(5, 4), 0xFF0000u);
  EXPECT_EQ(run("CLS"), "");
  EXPECT_EQ(at(0, 0), 0x000080u);
  EXPECT_EQ(at(127, 127), 0x000080u);
  EXPECT_EQ(run("CLS &H123456"), "");
  EXPECT_EQ(at(64, 64), 0x123456u);
  // A colour given to CLS serves that one statement and does not change the default background.
  EXPECT_EQ(background_colour, 0x000080);
}

TEST_F(GraphicsTest, BoxesCoverExactlyTheirPixelsAndFramesGrowInward) {
  // The frame takes 2 pixels from each side, so the 6 x 5 box keeps a hole of 6 - 4 = 2 by 5 - 4 =
  // 1 pixels.
  EXPECT_EQ(run("BOX 1, 1, 6, 5, 2"), "");
  EXPECT_EQ(picture(0, 0, 8, 7), (Picture{"........",  //
                                          ".######.",  //
                                          ".######.",  //
                                          ".##..##.",  //
                                          ".######.",  //
                                          ".######.",  //
                                          "........"}));
  run("CLS");
  // A negative size grows back from the corner given.
  EXPECT_EQ(run("BOX 5, 4, -3, -2, 1, &HFF0000, &H00FF00"), "");
  // Width -3 from x 5 covers 3 to 5, and height -2 from y 4 covers 3 and 4. The corner given
  // belongs to the box.
  EXPECT_EQ(picture(2, 2, 5, 4), (Picture{".....", ".###.", ".###.", "....."}));
  // A box 2 pixels high is all frame at line width 1, so the green fill appears nowhere.
  EXPECT_EQ(at(4, 3), 0xFF0000u);
  EXPECT_EQ(at(3, 3), 0xFF0000u);
  run("CLS");
  // 4 - 2 x 2 is not above 0: two frames of three.
  EXPECT_EQ(run("BOX 0, 0, 10, 4, 3"), "");
  EXPECT_EQ(picture(0, 0, 11, 5), (Picture{"##########.", "##########.", "##########.", "##########.", "..........."}));
  run("CLS");
  // The line width is left empty and counts as 1. No fill colour is given, so the pixel just
  // inside the corner stays black.
  EXPECT_EQ(run("BOX 0, 0, 10, 10, , &HFF0000"), "");
  EXPECT_EQ(at(0, 0), 0xFF0000u);
  EXPECT_EQ(at(1, 1), 0u);
}

TEST_F(GraphicsTest, LinesIncludeBothEndsAndWidenAcrossTheirMinorAxis) {
  EXPECT_EQ(run("LINE 1, 1, 6, 3"), "");
  // Six columns are shared among three rows, two pixels to each, and both end points are lit.
  EXPECT_EQ(picture(0, 0, 8, 5), (Picture{"........", ".##.....", "...##...", ".....##.", "........"}));
  run("CLS");
  // Shallow, width 3: offsets -1, 0 and 1 in y.
  EXPECT_EQ(run("LINE 0, 2, 4, 2, 3"), "");
  EXPECT_EQ(picture(0, 0, 6, 5), (Picture{"......", "#####.", "#####.", "#####.", "......"}));
  run("CLS");
  // Steep, width 4: offsets -2 to 1 in x.
  EXPECT_EQ(run("LINE 3, 0, 3, 2, 4"), "");
  EXPECT_EQ(picture(0, 0, 6, 4), (Picture{".####.", ".####.", ".####.", "......"}));
  run("CLS");
  // The five arguments before the stray word would make a complete line. The error must be found
  // before anything is drawn, which the pixel count below confirms.
  EXPECT_EQ(run("LINE 0, 0, 5, 5, 1 junk"), "Syntax error near 'junk'");
  EXPECT_EQ(run("LINE 0, 0, 5"), "Use LINE x, y, ...");
  EXPECT_EQ(lit_pixels(), 0);
}

TEST_F(GraphicsTest, CirclesReachTheirExtremePixelsAndTheAspectStretchesAcross) {
  // Line width, aspect and colour are left empty and only the fill is given. Radius 3 around 10
  // reaches from 7 to 13, which is 2 * 3 + 1 = 7 pixels.
  EXPECT_EQ(run("CIRCLE 10, 10, 3, , , , &HFFFFFF"), "");
  EXPECT_EQ(picture(6, 6, 9, 9), (Picture{".........",  //
                                          "...###...",  //
                                          "..#####..",  //
                                          ".#######.",  //
                                          ".#######.",  //
                                          ".#######.",  //
                                          "..#####..",  //
                                          "...###...",  //
                                          "........."}));
  run("CLS");
  EXPECT_EQ(run("CIRCLE 30, 30, 4"), "");
  EXPECT_NE(at(26, 30), 0u);
  EXPECT_NE(at(34, 30), 0u);
  EXPECT_NE(at(30, 26), 0u);
  EXPECT_NE(at(30, 34), 0u);
  EXPECT_EQ(at(30, 30), 0u);
  // The leftmost pixel of the ring is 30 - 4 = 26, so 25 is the first one outside.
  EXPECT_EQ(at(25, 30), 0u);
  run("CLS");
  // Aspect 2 with an empty line width: horizontal radius 2 x 5.
  EXPECT_EQ(run("CIRCLE 60, 60, 5, , 2"), "");
  EXPECT_NE(at(50, 60), 0u);
  EXPECT_NE(at(70, 60), 0u);
  EXPECT_EQ(at(49, 60), 0u);
  // The aspect leaves the vertical radius at 5: the top is 60 - 5 = 55, and 54 is already outside.
  EXPECT_NE(at(60, 55), 0u);
  EXPECT_EQ(at(60, 54), 0u);
  run("CLS");
  // Cleared by hand so that drawing done earlier cannot pass for the work of the circle of radius
  // 0, which must not touch the screen.
  display_dirty = 0;
  EXPECT_EQ(run("CIRCLE 50, 50, 0"), "");
  EXPECT_EQ(display_dirty, 0);
  EXPECT_EQ(lit_pixels(), 0);
}

TEST_F(GraphicsTest, RoundedBoxesKeepTheirCornersDark) {
  // The picture is one column and one row larger than the 9 x 7 box, so a box that came out too
  // big would show. The corners lose two pixels in the first row, one in the second and none in
  // the third.
  EXPECT_EQ(run("RBOX 0, 0, 9, 7, 3, &HFFFFFF, &HFFFFFF"), "");
  EXPECT_EQ(picture(0, 0, 10, 8), (Picture{"..#####...",  //
                                           ".#######..",  //
                                           "#########.",  //
                                           "#########.",  //
                                           "#########.",  //
                                           ".#######..",  //
                                           "..#####...",  //
                                           ".........."}));
}

TEST_F(GraphicsTest, APolygonsInnerPentagonIsAHoleByTheEvenOddRule) {
  // The points are listed so that the sides cross and form a five-pointed star. The sides go round
  // the centre twice, an even number, so the rule leaves it unfilled.
  run_program({"DIM x%(4) = (60, 72, 40, 80, 48)", "DIM y%(4) = (20, 60, 35, 35, 60)",
               "OPTION LCDPANEL ILI9163", "POLYGON 5, x%(), y%(), &HFFFFFF, &H00FF00"});
  EXPECT_EQ(status_text, QStringLiteral("Program finished"));
  EXPECT_EQ(at(60, 27), 0x00FF00u);   // the top point's arm
  EXPECT_EQ(at(60, 42), 0u);          // the centre
  EXPECT_EQ(at(20, 100), 0u);         // outside
  // DIM x%(4) makes five elements, 0 to 4, so six points are one too many. Both arrays are too
  // short, and the message names the first.
  run_program({"DIM x%(4) = (60, 72, 40, 80, 48)", "DIM y%(4)", "OPTION LCDPANEL ILI9163",
               "POLYGON 6, x%(), y%()"});
  EXPECT_EQ(status_text, QStringLiteral("Error in line 4: POLYGON: X%() holds fewer than 6 points"));
}

TEST_F(GraphicsTest, TrianglesFillInsideTheirEdges) {
  // The second corner is written 50 50 without a comma, and the statement must accept it. The long
  // side runs down the diagonal, so (20, 40) lies inside and (45, 15) outside.
  EXPECT_EQ(run("TRIANGLE 10, 10, 50 50, 10, 50, &HFF, &HFF0000"), "");
  EXPECT_EQ(at(20, 40), 0xFF0000u);
  EXPECT_EQ(at(45, 15), 0u);
  EXPECT_NE(at(10, 30), 0u);
}

TEST_F(GraphicsTest, TextCellsFollowTheFontScaleAlignmentAndBackground) {
  // Font 9: one 3 x 3 character "A" drawn as a ring.
  extract_definefont_blocks(QStringLiteral("DEFINEFONT #9\n03 03 41 01 F7 80\nEND DEFINEFONT"));
  // F7 80 begins with the bits 111 101 111, the ring. At scale 2 each character takes 6 x 6
  // pixels. The font has no Z, but its cell is still passed over, so the second ring starts at 1 +
  // 2 * 6 = 13.
  EXPECT_EQ(run("TEXT 1, 1, \"AZA\", , 9, 2, &HFFFFFF, -1"), "");
  EXPECT_EQ(picture(0, 0, 20, 8), (Picture{"....................",  //
                                           ".######......######.",  //
                                           ".######......######.",  //
                                           ".##..##......##..##.",  //
                                           ".##..##......##..##.",  //
                                           ".######......######.",  //
                                           ".######......######.",  //
                                           "...................."}));
  run("CLS");
  // Centred and in the middle: the 16 x 12 cell pair at (92 - 64, 44 - 32).
  EXPECT_EQ(run("TEXT 36, 50, \"AB\", \"cm\", 1, 1, 0, &H0000FF"), "");
  // Two 8 x 12 characters make a block of 16 x 12. Centred on (36, 50) it starts at 36 - 8 = 28
  // and 50 - 6 = 44, and ends at 43 and 55.
  EXPECT_EQ(at(28, 44), 0x0000FFu);
  EXPECT_EQ(at(43, 55), 0x0000FFu);
  EXPECT_EQ(at(27, 44), 0u);
  EXPECT_EQ(at(44, 55), 0u);
  EXPECT_EQ(at(28, 56), 0u);
  run("CLS");
  // Font 7 at scale 2 takes 12 pixels a character.
  EXPECT_EQ(run("FONT 7, 2"), "");
  // Font and scale are left empty, so those set by FONT apply. The two leading spaces paint
  // nothing but background, 24 pixels wide.
  EXPECT_EQ(run("TEXT 0, 0, \"  I\", , , , , &HFF0000"), "");
  for (int x = 0; x < 24; ++x)
    for (int y = 0; y < 16; ++y) ASSERT_EQ(at(x, y), 0xFF0000u) << x << "," << y;
  int lit = 0;
  for (int x = 24; x < 36; ++x)
    for (int y = 0; y < 16; ++y) lit += at(x, y) == 0xFFFFFFu;
  EXPECT_GT(lit, 0);
  EXPECT_EQ(lit % 4, 0);  // whole 2 x 2 squares
  // Three characters of 12 pixels end at 35.
  EXPECT_EQ(at(36, 0), 0u);
}

// A header of width 0 leaves the entry without a bitmap: a system font
// stands in, each character within its cell of the built-in size.
TEST_F(GraphicsTest, AFontWithoutABitmapIsDrawnInASystemFontInItsCells) {
  start_test_desktop();  // system fonts need the application
  extract_definefont_blocks(QStringLiteral("DEFINEFONT #2\n00 00 20 00\nEND DEFINEFONT"));
  ASSERT_EQ(font_table[2].width, 0);
  EXPECT_EQ(run("TEXT 10, 10, \"HH\", , 2, 1, &HFFFFFF, &HFF"), "");
  EXPECT_EQ(at(10, 10), 0xFFu);
  // Two cells of 12 x 20 from (10, 10) end at 33 and 29. The next column and the next row must be
  // untouched.
  EXPECT_EQ(at(33, 29), 0xFFu);
  EXPECT_EQ(at(34, 10), 0u);
  EXPECT_EQ(at(10, 30), 0u);
  for (int cell = 0; cell < 2; ++cell) {
    int lit = 0;
    for (int x = 10 + 12 * cell; x < 22 + 12 * cell; ++x)
      for (int y = 10; y < 30; ++y) lit += (at(x, y) >> 16) > 0x80 ? 1 : 0;
    // The limit is low because the shape of the letter depends on the system font in use.
    EXPECT_GT(lit, 10) << cell;
  }
}

TEST_F(GraphicsTest, BlitCopiesOverlappingAreasAndKeepsBuffersAcrossPanels) {
  run("BOX 0, 0, 4, 1, 1, &HFF");
  EXPECT_EQ(run("BLIT 0, 0, 2, 0, 4, 1"), "");
  // The box lights columns 0 to 3 and its copy 2 to 5, so together they make six.
  EXPECT_EQ(picture(0, 0, 7, 1), (Picture{"######."}));
  EXPECT_EQ(run("BLIT READ #3, 0, 0, 3, 1"), "");
  select_display_panel(QStringLiteral("ILI9163"), QString());
  // The buffer is 3 pixels wide and only two columns are left at 126. BLIT WRITE cuts off the
  // rest, whereas reading or copying from outside the screen is an error.
  EXPECT_EQ(run("BLIT WRITE 3, 126, 5"), "");
  EXPECT_EQ(at(126, 5), 0xFFu);
  EXPECT_EQ(at(127, 5), 0xFFu);
  EXPECT_EQ(run("BLIT CLOSE 3"), "");
  EXPECT_EQ(run("BLIT WRITE 3, 0, 0"), "BLIT WRITE: buffer 3 is empty (BLIT READ it first)");
  // Closing accepts a number beyond the last buffer, though BLIT READ refuses 65.
  EXPECT_EQ(run("BLIT CLOSE 70"), "");
  // The whole screen is the largest area that can be read. The next statement asks for one column
  // more.
  EXPECT_EQ(run("BLIT READ 1, 0, 0, 128, 128"), "");
  EXPECT_EQ(run("BLIT READ 1, 0, 0, 129, 128"), "BLIT READ: the area is outside the screen");
  EXPECT_EQ(run("BLIT READ 65, 0, 0, 1, 1"), "BLIT: buffer number must be 1 to 64");
  EXPECT_EQ(run("BLIT 120, 0, 0, 0, 10, 1"), "BLIT: the area is outside the screen");
  // Buffers survive a change of panel, so this one is closed here rather than left for another
  // test to find.
  run("BLIT CLOSE 1");
}

TEST_F(GraphicsTest, ErrorsDrawNothingAndSayWhatIsWrong) {
  // Some rows have the bad value in the last argument: BOX must refuse its fill colour of 1e300
  // before it draws the frame. NaN, infinity and 1e300 have to be caught as doubles, because
  // converting them to an integer is undefined in C++.
  struct Row {
    const char* statement;
    const char* message;
  } rows[] = {
      {"PIXEL 1 2", "Use PIXEL x, y [, c]"},
      {"BOX 1, 2, 3", "Use BOX x, y, ..."},
      {"RBOX 1", "Use RBOX x, y, ..."},
      {"CIRCLE 1 2, 3", "Use CIRCLE x, y, r [, lw [, a [, c [, fill]]]]"},
      {"CIRCLE 10, 10, 5, 1, VAL(\"+Infinity\")", "Number out of bounds"},
      {"TEXT 1, 2 \"a\"", "Use TEXT x, y, string$ [, alignment$] [, font] [, scale] [, c] [, bc]"},
      {"TEXT 1, 2, \"a\", , 9", "TEXT: font 9 isn't there (1 to 8, or one made with DEFINEFONT)"},
      {"FONT 17", "FONT: font 17 isn't there (1 to 8, or one made with DEFINEFONT)"},
      {"POLYGON 2, a(), b()", "POLYGON needs 3 or more points"},
      {"POLYGON 3 a(), b()", "Use POLYGON n, xarray%(), yarray%() [, bordercolour [, fillcolour]]"},
      {"BOX 0, 0, 10, 10, 1, &HFF, 1e300", "Number out of bounds"},
      {"PIXEL 0, 0, VAL(\"NaN\")", "Number out of bounds"},
      {"LINE 0, 0, VAL(\"NaN\"), 5", "Number out of bounds"},
  };
  for (const Row& row : rows) {
    // Reset for each row, so that a statement that touches the screen is reported under its own
    // text.
    display_dirty = 0;
    EXPECT_EQ(run(row.statement), row.message) << row.statement;
    EXPECT_EQ(display_dirty, 0) << row.statement;
  }
  EXPECT_EQ(lit_pixels(), 0);
  EXPECT_EQ(run("FONT 3, 20"), "FONT: scale must be 1 to 15");
  // The scale is refused, but both values have been stored by then and stay set.
  EXPECT_EQ(current_font, 3);
  EXPECT_EQ(font_scale, 20);
}

// Thick shapes drawn at once cover what drawing them one ring, frame or
// line at a time covers, wherever they lie against the screen.
TEST_F(GraphicsTest, ThickShapesCoverWhatTheirRingsFramesAndLinesCoverOneByOne) {
  const QImage blank = screen_image;
  // Each drawing starts from the same blank screen, so two results can be compared as whole images
  // and a single differing pixel fails the test.
  auto drawn = [&](const std::function<void()>& draw) {
    screen_image = blank;
    draw();
    return screen_image;
  };
  // The rows include more rings than the radius has room for (40 for 20), very flat and very wide
  // ellipses, and centres outside the screen.
  struct Ring {
    int cx, cy, r, rings;
    double aspect;
  } rings[] = {
      {64, 64, 20, 1, 1.0},   {64, 64, 20, 5, 1.0},    {64, 64, 20, 20, 1.0},  {64, 64, 20, 40, 1.0},
      {60, 70, 12, 6, 3.0},   {60, 70, 30, 30, 2.6},   {60, 70, 30, 9, 0.3},   {60, 70, 40, 40, 0.05},
      {0, 0, 50, 17, 1.0},    {-20, 64, 40, 25, 1.4},  {127, 130, 33, 33, 0.8}, {64, 64, 150, 150, 1.0},
      {64, 64, 90, 60, 0.75}, {200, 64, 100, 30, 1.0}, {64, 64, 1, 3, 1.0},     {64, 64, 7, 7, 7.5},
  };
  // Passed alike to all three ways of drawing. The widest horizontal radius in the rows is 150,
  // far below it.
  const int64_t limit = 1 << 20;
  for (const Ring& c : rings) {
    const std::string what = std::to_string(c.cx) + ", " + std::to_string(c.cy) + ", " + std::to_string(c.r) + ", " +
                             std::to_string(c.rings) + ", " + std::to_string(c.aspect);
    const QImage one_by_one = drawn([&] {
      // Each ring is one smaller in its vertical radius, and its horizontal radius is worked out
      // anew from the aspect. With r 12 and aspect 3 the horizontal radii are 36, 33, 30 and so
      // on, which can leave gaps at the sides that the fast versions must reproduce. The loop ends
      // with the radius, however many rings are asked for.
      for (int64_t i = 0; i < c.rings && c.r - i > 0; ++i) {
        const int64_t ry = c.r - i;
        screen_ellipse(c.cx, c.cy, ellipse_horizontal_radius(ry, c.aspect, limit), ry, 0xFFFFFF, false);
      }
    });
    // The version that works pixel by pixel is called directly too, so it is tested whichever way
    // screen_ellipse_rings() goes about its work.
    EXPECT_TRUE(drawn([&] {
                  screen_ellipse_rings_by_pixels(c.cx, c.cy, c.r, c.rings, c.aspect, limit, 0xFFFFFF);
                }) == one_by_one)
        << what;
    EXPECT_TRUE(drawn([&] { screen_ellipse_rings(c.cx, c.cy, c.r, c.rings, c.aspect, limit, 0xFFFFFF); }) ==
                one_by_one)
        << what;
  }
  struct Frame {
    int x, y, w, h, frames;
  } frames[] = {{10, 10, 30, 20, 1}, {10, 10, 30, 20, 4},  {10, 10, 30, 20, 10}, {10, 10, 30, 20, 11},
                {10, 10, 5, 40, 2},  {10, 10, 5, 40, 3},   {-5, -5, 50, 60, 8},  {100, 120, 60, 60, 25},
                {3, 3, 1, 1, 5},     {0, 0, 128, 128, 64}, {20, 20, 9, 9, 0}};
  for (const Frame& f : frames) {
    const std::string what = std::to_string(f.x) + ", " + std::to_string(f.y) + ", " + std::to_string(f.w) + ", " +
                             std::to_string(f.h) + ", " + std::to_string(f.frames);
    const QImage one_by_one = drawn([&] {
      // Each frame is 2 pixels smaller in both directions, until one side is used up. For 30 x 20
      // with 11 frames, the tenth is 12 x 2 and the eleventh would be 10 x 0, so ten are drawn.
      for (int i = 0; i < f.frames && f.w - 2 * i > 0 && f.h - 2 * i > 0; ++i)
        screen_frame(f.x + i, f.y + i, f.w - 2 * i, f.h - 2 * i, 0xFFFFFF);
    });
    EXPECT_TRUE(drawn([&] { screen_thick_frame(f.x, f.y, f.w, f.h, f.frames, 0xFFFFFF); }) == one_by_one) << what;
  }
  // The last two numbers are the offsets of the first and last copy of the line, both included: -3
  // to 3 makes seven lines.
  struct Line {
    int x1, y1, x2, y2, first, last;
  } lines[] = {{5, 5, 120, 40, -3, 3},     {5, 5, 40, 120, -2, 1},      {-50, 10, 200, 90, -40, 40},
               {10, -50, 90, 300, -60, 60}, {0, 0, 127, 127, -200, 200}, {64, 64, 64, 64, -1, 1},
               {-300, 200, 300, -200, -500, 500}, {130, 5, 140, 20, -30, 30}};
  for (const Line& l : lines) {
    const std::string what = std::to_string(l.x1) + ", " + std::to_string(l.y1) + ", " + std::to_string(l.x2) + ", " +
                             std::to_string(l.y2) + ", " + std::to_string(l.first) + " to " + std::to_string(l.last);
    // A steep line is widened by shifting it in x, others in y. The comparison is strict, so an
    // exact diagonal such as 0, 0 to 127, 127 counts as shallow.
    const bool steep = std::abs(l.y2 - l.y1) > std::abs(l.x2 - l.x1);
    const QImage one_by_one = drawn([&] {
      for (int o = l.first; o <= l.last; ++o) {
        if (steep) screen_line(l.x1 + o, l.y1, l.x2 + o, l.y2, 0xFFFFFF);
        else screen_line(l.x1, l.y1 + o, l.x2, l.y2 + o, 0xFFFFFF);
      }
    });
    EXPECT_TRUE(drawn([&] { screen_thick_line(l.x1, l.y1, l.x2, l.y2, l.first, l.last, 0xFFFFFF); }) == one_by_one)
        << what;
  }
}

// Shapes millions of pixels wide cost what their part on the screen costs.
TEST_F(GraphicsTest, HugeShapesAreClippedNotWalked) {
  EXPECT_EQ(run("LINE -1e15, 5, 1e15, 5, 1e12"), "");
  EXPECT_EQ(at(0, 0), 0xFFFFFFu);
  EXPECT_EQ(at(127, 127), 0xFFFFFFu);
  run("CLS");
  EXPECT_EQ(run("CIRCLE 64, 64, 1e12, 1e12"), "");
  EXPECT_NE(at(64, 63), 0u);
  EXPECT_NE(at(64, 0), 0u);
  run("CLS");
  // The box reaches from -100000 to 200000. Its line width is half its size, so the frames close
  // in the middle and cover the whole screen.
  EXPECT_EQ(run("BOX -1e5, -1e5, 3e5, 3e5, 15e4"), "");
  EXPECT_EQ(lit_pixels(), 128 * 128);
  run("CLS");
  // What this lights is not checked: it must only come back without an error, as must the two
  // pixels just off the screen.
  EXPECT_EQ(run("TEXT 0, 0, \"W\", , 1, 1e9"), "");
  EXPECT_EQ(run("PIXEL -1, 0"), "");
  EXPECT_EQ(run("PIXEL 128, 0"), "");
  run("CLS");
  // A million rings of a hair-thin ellipse: a column, the rings searched
  // for each of its pixels, not drawn one by one.
  timespec start{}, end{};
  // Processor time of this thread is measured, so other work on the machine does not count against
  // the limit.
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &start);
  EXPECT_EQ(run("CIRCLE 100, 100, 1E9, 1E9, 1E-9"), "");
  EXPECT_EQ(run("CIRCLE 40, 64, 1E9, 1E9, 1E9"), "");
  EXPECT_EQ(run("BOX 10, 10, 1e9, 1e9, 1e9"), "");
  // There is no CLS between these four shapes, so the count at the end is for all of them
  // together.
  EXPECT_EQ(run("LINE 0, 0, 1e9, 1e8, 1e9"), "");
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &end);
  const double seconds = static_cast<double>(end.tv_sec - start.tv_sec) + (end.tv_nsec - start.tv_nsec) * 1e-9;
  EXPECT_LT(seconds, 2.0);  // a guard far above the cost; drawing each ring took about 12 s
  EXPECT_EQ(lit_pixels(), 128 * 128);
}

TEST_F(GraphicsTest, WithoutADisplayOnlyColoursFontsAndClsPass) {
  select_display_panel(QString(), QString());
  // With no panel chosen, CLS passes without effect on the result, while PIXEL below must report
  // the missing display.
  EXPECT_EQ(run("CLS"), "");
  EXPECT_EQ(run("COLOUR &HFF, &H10"), "");
  EXPECT_EQ(foreground_colour, 0xFF);
  EXPECT_EQ(background_colour, 0x10);
  // The number may be written with or without the # sign.
  EXPECT_EQ(run("FONT #2"), "");
  EXPECT_EQ(current_font, 2);
  EXPECT_EQ(run("PIXEL 1, 1"), "Display not configured: choose a panel in View > Display, or use OPTION LCDPANEL");
}

TEST_F(GraphicsTest, MonochromePanelsDrawEveryColourWhite) {
  select_display_panel(QStringLiteral("N5110"), QString());
  EXPECT_EQ(run("CIRCLE 20, 20, 5, 1, 1, &H800000"), "");
  // The leftmost pixel of the ring is 20 - 5 = 15, and the dark red asked for comes out as full
  // white.
  EXPECT_EQ(at(15, 20), 0xFFFFFFu);
  // Even the faintest blue counts as a colour here and turns the whole background white.
  EXPECT_EQ(run("CLS &H000001"), "");
  EXPECT_EQ(at(0, 0), 0xFFFFFFu);
}

}  // namespace
