// The WS2812 LEDs window in the running application: the LEDs' colours read
// back from the canvas, the rows of sixteen, the window's size for one to
// eight strips with the last one whole, and thirty long strips scrolled in
// a window no taller than the screen.

#include <gtest/gtest.h>
#include "environment/app_fixture.h"
#include "environment/module_scan.h"
#include "environment/numbers.h"
#include "hardware/ws2812.h"
#include "hardware/ws2812_window.h"
#include "platform/desktop.h"
#include "platform/drawing.h"

namespace tarvelo {
namespace {

constexpr int background = 0x1C1C20;

class Ws2812WindowTest : public AppTest {
 protected:
  void TearDown() override {
    AppTest::TearDown();
    clear_ws2812_led_counts();
  }
  // Runs the program to its end with the window shown; the run's end
  // draws the strips as it left them.
  void run_shown(const QString& program) {
    show_ws2812(1);
    start_program(program);
    ASSERT_TRUE(run_passes_until([] { return run_state == 0; }));
    ASSERT_EQ(status_text, QStringLiteral("Program finished"));
  }
  // The centre of LED k of the first strip: below its heading, in rows of 16.
  static int led_centre_pixel(int k) {
    return canvas_pixel(control_ws2812_canvas, (k % 16) * 30 + 12 + 15, 4 + 24 + (k / 16) * 30 + 15);
  }
  static DesktopRect inner() { return window_inner_rect(window_ws2812); }
};

TEST_F(Ws2812WindowTest, ShowingTheWindowDrawsTheNoStripText) {
  show_ws2812(1);
  EXPECT_TRUE(window_shown(window_ws2812));
  EXPECT_TRUE(menu_item_checked(menu_view_ws2812));
  EXPECT_EQ(inner().width, ws2812_empty_width);
  EXPECT_EQ(inner().height, ws2812_empty_height);
  EXPECT_EQ(canvas_pixel(control_ws2812_canvas, 590, 50), background);
  // The text is there: some pixel of its line is not the background.
  bool text_drawn = false;
  for (int x = 12; x < 300 && !text_drawn; ++x)
    for (int y = 12; y < 26 && !text_drawn; ++y) text_drawn = canvas_pixel(control_ws2812_canvas, x, y) != background;
  EXPECT_TRUE(text_drawn);
}

TEST_F(Ws2812WindowTest, LedCentresShowTheirColoursWithTheWhiteOfTypeW) {
  struct Case {
    const char* command;
    int rgb;
  } cases[] = {
      {"WS2812 O, GP2, 1, &HFF0000", 0xFF0000},
      {"WS2812 W, GP2, 1, &H40000000", 0x404040},
      {"WS2812 W, GP2, 1, &HFF80FF00", 0xFFFFFF},
      {"WS2812 B, GP2, 1, &H00FF00", 0x00FF00},
  };
  for (const Case& c : cases) {
    run_shown(QStringLiteral("SETPIN GP2, DOUT\n") + QString::fromLatin1(c.command) + u'\n');
    EXPECT_EQ(led_centre_pixel(0), c.rgb) << c.command;
  }
  // A dark LED is drawn grey.
  run_shown(QStringLiteral("SETPIN GP2, DOUT\nWS2812 S, GP2, 1, 0\n"));
  EXPECT_EQ(led_centre_pixel(0), 0x3C3C42);
}

TEST_F(Ws2812WindowTest, FortyLedsTakeThreeRows) {
  run_shown(QStringLiteral("SETPIN GP2, DOUT\nDIM c%(39)\nFOR i = 0 TO 39 : c%(i) = &H0000FF : NEXT i\n"
                           "c%(16) = &HFF0000 : c%(32) = &H00FF00\nWS2812 O, GP2, 40, c%()\n"));
  EXPECT_EQ(led_centre_pixel(0), 0x0000FF);
  EXPECT_EQ(led_centre_pixel(15), 0x0000FF);
  EXPECT_EQ(led_centre_pixel(16), 0xFF0000);
  EXPECT_EQ(led_centre_pixel(32), 0x00FF00);
  EXPECT_EQ(led_centre_pixel(39), 0x0000FF);
  // The third row ends after eight LEDs.
  EXPECT_EQ(led_centre_pixel(40), background);
  EXPECT_EQ(inner().height, 28 + 4 + 24 + 2 * 30 + 34);
}

// One formula for the size: the window holds the canvas, and the canvas the
// last strip's last LED with its margin.
TEST_F(Ws2812WindowTest, TheWindowHoldsOneToEightStripsWithTheLastWhole) {
  for (int strips = 1; strips <= 8; ++strips) {
    QString program = QStringLiteral("DIM c%(7)\nFOR i = 0 TO 7 : c%(i) = &HFFFF00 : NEXT i\n");
    for (int s = 0; s < strips; ++s) {
      program += QStringLiteral("SETPIN GP%1, DOUT\nWS2812 O, GP%1, 8, c%()\n").arg(s);
    }
    run_shown(program);
    const Ws2812Layout layout = ws2812_layout();
    ASSERT_EQ(static_cast<int>(layout.headings.size()), strips);
    EXPECT_EQ(inner().height, ws2812_canvas_top + layout.canvas_height) << strips;
    EXPECT_EQ(layout.canvas_height, 4 + 58 * strips) << strips;
    const DesktopRect canvas = control_rect(control_ws2812_canvas);
    const Ws2812LedPlace& last = layout.leds.back();
    EXPECT_LE(last.y + 30, canvas.height) << strips;
    EXPECT_EQ(canvas_pixel(control_ws2812_canvas, last.x + 15, last.y + 15), 0xFFFF00) << strips;
  }
}

TEST_F(Ws2812WindowTest, ThirtyStripsOf256ScrollInAWindowNoTallerThanTheScreen) {
  QString program = QStringLiteral("DIM c%(255)\nFOR i = 0 TO 255 : c%(i) = i * &H10101 : NEXT i\n");
  for (int gp = 0; gp < 30; ++gp) program += QStringLiteral("SETPIN GP%1, DOUT\nWS2812 O, GP%1, 256, c%()\n").arg(gp);
  run_shown(program);
  const Ws2812Layout layout = ws2812_layout();
  ASSERT_EQ(layout.headings.size(), 30u);
  EXPECT_GT(layout.canvas_height, 15000);
  EXPECT_LE(inner().height, window_max_inner_height(window_ws2812));
  EXPECT_LT(inner().height, layout.canvas_height);
  const DesktopRect canvas = control_rect(control_ws2812_canvas);
  EXPECT_EQ(canvas.height, layout.canvas_height);
  // The scroll bar stands beside the LEDs, not over them.
  EXPECT_EQ(inner().width, layout.led_width + scroll_bar_extent());
  const Ws2812LedPlace& last = layout.leds.back();
  EXPECT_EQ(canvas_pixel(control_ws2812_canvas, last.x + 15, last.y + 15), 0xFFFFFF);
}

TEST_F(Ws2812WindowTest, AHiddenWindowDrawsNothingUntilShown) {
  // With Open Used Modules off the run leaves the window hidden.
  open_used_modules_on_load = 0;
  start_program(QStringLiteral("SETPIN GP2, DOUT\nWS2812 O, GP2, 1, &HFF0000\n"));
  ASSERT_TRUE(run_passes_until([] { return run_state == 0; }));
  EXPECT_EQ(ws2812_changed, 1);
  show_ws2812(1);
  EXPECT_EQ(ws2812_changed, 0);
  EXPECT_EQ(led_centre_pixel(0), 0xFF0000);
}

}  // namespace
}  // namespace tarvelo
