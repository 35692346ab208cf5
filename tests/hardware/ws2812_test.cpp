// WS2812 strips: what the statement stores, the changed mark, and where
// the window puts each strip's heading and LEDs.
#include "hardware/ws2812.h"
#include "pins_fixture.h"

using namespace tarvelo;
using tarvelo_test::PinsFixture;

namespace {

// Checks strip storage, layout arithmetic and the changed mark through globals indexed by GP
// number. Tests fill the count, type and colour arrays directly or through a WS2812 statement, and
// ws2812_layout works out headings and LED places from them for ws2812_window_size to turn into a
// window size. A statement sets ws2812_changed, and refresh_ws2812_window clears it only while
// ws2812_shown is set. The arrays and flags are shared by all tests, hence the clearing on both
// sides of each.
struct Ws2812Test : PinsFixture {
  void SetUp() override {
    PinsFixture::SetUp();
    clear_ws2812_led_counts();
    ws2812_shown = 0;
  }
  void TearDown() override {
    clear_ws2812_led_counts();
    ws2812_shown = 0;
    PinsFixture::TearDown();
  }
  // Bypasses the statement, so neither the pin's mode nor ws2812_changed plays a part. Colours
  // beyond the given ones keep their old values, and the list must fit the pin's colour array.
  static void strip(int gp, char type, std::initializer_list<uint32_t> colours) {
    const size_t p = static_cast<size_t>(gp);
    ws2812_count[p] = static_cast<int>(colours.size());
    ws2812_type[p] = QChar::fromLatin1(type);
    std::copy(colours.begin(), colours.end(), ws2812_colours[p].begin());
  }
  // For tests of places and sizes only: the colours are left as they happen to be.
  static void strip_of(int gp, int count) {
    ws2812_count[static_cast<size_t>(gp)] = count;
    ws2812_type[static_cast<size_t>(gp)] = u'O';
  }
};

TEST_F(Ws2812Test, LedColoursAddTheWhiteOfTypeW) {
  // The top byte is white. Type O ignores it, so 0xFF80FF00 shows as 0x80FF00; type W adds it to
  // red, green and blue, each stopping at 0xFF, so the same value gives 0xFFFFFF and 0x40000000
  // gives 0x404040.
  strip(2, 'O', {0xFF0000, 0xFF80FF00, 0});
  strip(3, 'W', {0x40000000, 0xFF80FF00, 0x01000000});
  const struct {
    int gp, k, rgb;
  } rows[] = {{2, 0, 0xFF0000}, {2, 1, 0x80FF00}, {2, 2, 0},
              {3, 0, 0x404040}, {3, 1, 0xFFFFFF}, {3, 2, 0x010101}};
  for (const auto& row : rows) EXPECT_EQ(ws2812_led_rgb(row.gp, row.k), row.rgb) << row.gp << " " << row.k;
  const Ws2812Layout layout = ws2812_layout();
  ASSERT_EQ(layout.leds.size(), 6u);
  EXPECT_TRUE(layout.leds[0].lit);
  EXPECT_FALSE(layout.leds[2].lit);
  // LEDs follow in pin order, so index 5 is GP3's third, lit by its white byte alone.
  EXPECT_TRUE(layout.leds[5].lit);
}

TEST_F(Ws2812Test, FortyLedsTakeThreeRowsOfSixteenSixteenAndEight) {
  strip_of(6, 40);
  const Ws2812Layout layout = ws2812_layout();
  ASSERT_EQ(layout.leds.size(), 40u);
  // x is 12 + 30 * (k % 16) and y is 28 + 30 * (k / 16). LED 39 is in column 7 of row 2: 12 + 210
  // = 222 and 28 + 60 = 88.
  const struct {
    int k, x, y;
  } rows[] = {{0, 12, 28}, {15, 462, 28}, {16, 12, 58}, {31, 462, 58}, {32, 12, 88}, {39, 222, 88}};
  for (const auto& row : rows) {
    EXPECT_EQ(layout.leds[static_cast<size_t>(row.k)].x, row.x) << row.k;
    EXPECT_EQ(layout.leds[static_cast<size_t>(row.k)].y, row.y) << row.k;
  }
  EXPECT_EQ(ws2812_strip_rows(40), 3);
  EXPECT_EQ(layout.led_width, 16 * 30 + 24);
}

TEST_F(Ws2812Test, WindowHeightHoldsTheLastStripWhole) {
  for (int strips = 1; strips <= 8; ++strips) {
    clear_ws2812_led_counts();
    for (int s = 0; s < strips; ++s) strip_of(s, 8);
    const Ws2812Layout layout = ws2812_layout();
    int width = 0, height = 0;
    ws2812_window_size(layout, 0, width, height);
    // The last LED's outline reaches 27 px below its square's top.
    const int last_bottom = ws2812_canvas_top + layout.leds.back().y + 27;
    EXPECT_LT(last_bottom, height) << strips;
    // Each strip of eight adds 58 px to both sides of this difference, so the gap stays at 7 px
    // however many there are.
    EXPECT_LE(height - last_bottom, 8) << strips;
    // Eight LEDs need only 8 * 30 + 24 = 264 px; 300 is the least width with strips present.
    EXPECT_EQ(width, 300) << strips;
  }
  int width = 0, height = 0;
  // The eight strips of the last pass are still stored. A heading of 420 px is wider than their
  // LEDs and sets the width, with 30 px added.
  ws2812_window_size(ws2812_layout(), 420, width, height);
  EXPECT_EQ(width, 450);
}

TEST_F(Ws2812Test, NoStripGivesTheEmptyWindow) {
  int width = 0, height = 0;
  ws2812_window_size(ws2812_layout(), 0, width, height);
  EXPECT_EQ(width, 600);
  EXPECT_EQ(height, 88);
}

TEST_F(Ws2812Test, HeadingNamesThePinAsTheProgramDid) {
  strip(4, 'S', {1, 2, 3});
  EXPECT_EQ(ws2812_heading_text(4), QStringLiteral("GP4:  3 LEDs, type S"));
  // A named pin shows its name first and keeps the GP number in brackets.
  pin_name[4] = QStringLiteral("strip");
  EXPECT_EQ(ws2812_heading_text(4), QStringLiteral("strip (GP4):  3 LEDs, type S"));
}

TEST_F(Ws2812Test, CommandOnlyMarksTheStripsChanged) {
  pin_mode[2] = pin_digital_out;
  ws2812_changed = 0;
  // The lower-case type is stored as a capital, and of the 33-bit colour only the low 32 bits are
  // kept.
  EXPECT_EQ(statement_error(QStringLiteral("WS2812 o, GP2, 1, &H1FF80FF00")), "");
  EXPECT_EQ(ws2812_count[2], 1);
  EXPECT_EQ(ws2812_type[2], u'O');
  EXPECT_EQ(ws2812_colours[2][0], 0xFF80FF00u);
  EXPECT_EQ(ws2812_changed, 1);
  refresh_ws2812_window();
  EXPECT_EQ(ws2812_changed, 1);  // hidden: nothing drawn, still to draw
  ws2812_shown = 1;
  refresh_ws2812_window();
  EXPECT_EQ(ws2812_changed, 0);
}

TEST_F(Ws2812Test, RefusedCommandLeavesTheStripAsItWas) {
  pin_mode[2] = pin_digital_out;
  ASSERT_EQ(statement_error(QStringLiteral("WS2812 O, GP2, 1, 5")), "");
  ws2812_changed = 0;
  // Type and colour are valid here and only the trailing word is wrong, so nothing may be stored
  // before the whole statement is accepted. The next one asks for two LEDs but gives a single
  // colour.
  EXPECT_NE(statement_error(QStringLiteral("WS2812 W, GP2, 1, 7 junk")), "");
  EXPECT_NE(statement_error(QStringLiteral("WS2812 W, GP2, 2, 7")), "");
  EXPECT_EQ(ws2812_type[2], u'O');
  EXPECT_EQ(ws2812_colours[2][0], 5u);
  EXPECT_EQ(ws2812_changed, 0);
}

TEST_F(Ws2812Test, StripsStayAfterTheRunUntilTheMachineReset) {
  // c%(2) has the three elements 0 to 2, just enough for the three LEDs.
  run_program({"SETPIN GP2, DOUT", "DIM c%(2) = (1, 2, 3)", "WS2812 S, GP2, 3, c%()"});
  EXPECT_EQ(run_state, 0);
  EXPECT_EQ(ws2812_count[2], 3);
  EXPECT_EQ(ws2812_colours[2][2], 3u);
  reset_machine_state();
  EXPECT_EQ(ws2812_count[2], 0);
}

}  // namespace
