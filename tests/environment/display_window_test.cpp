// The Display window: its lists and info line, its size for each zoom, the
// screen shown enlarged, choosing from the lists, and a program's choice
// that moves the lists without choosing again.

#include <gtest/gtest.h>
#include "app_fixture.h"
#include "environment/numbers.h"
#include "hardware/display.h"
#include "hardware/display_window.h"
#include "platform/desktop.h"
#include "platform/events.h"

namespace tarvelo {
namespace {

struct DisplayWindowTest : AppTest {
  void TearDown() override {
    AppTest::TearDown();
    reset_display();
  }
  static DesktopRect inner() { return window_inner_rect(window_display); }
  // The user's choice in a list, then the timer's refresh.
  void choose(int control, int row) {
    set_control_selection(control, row);
    post_control_event(window_display, control, control_change);
    dispatch_waiting();
    refresh_display_window();
    dispatch_waiting();
  }
};

TEST_F(DisplayWindowTest, TheListsHoldEveryPanelAndOrientation) {
  ASSERT_EQ(control_item_count(control_display_panel), 22);
  EXPECT_EQ(control_item_text(control_display_panel, 0), QStringLiteral("(none)"));
  EXPECT_EQ(control_item_text(control_display_panel, 1), QStringLiteral("ILI9341"));
  EXPECT_EQ(control_item_text(control_display_panel, 21), QStringLiteral("VIRTUAL_M"));
  EXPECT_EQ(control_item_count(control_display_orientation), 4);
  EXPECT_EQ(control_selection(control_display_panel), 0);
  EXPECT_EQ(control_text(control_display_info), QStringLiteral("No panel: choose one here or use OPTION LCDPANEL"));
}

TEST_F(DisplayWindowTest, TheWindowFitsTheEnlargedScreenAndShowsItPixelForPixel) {
  show_display_window(1);
  EXPECT_TRUE(window_shown(window_display));
  EXPECT_TRUE(menu_item_checked(menu_view_display));
  EXPECT_EQ(inner().width, 420);
  EXPECT_EQ(inner().height, 64);

  choose(control_display_panel, 16);  // N5110, 84 x 48 at x4
  EXPECT_EQ(panel_name, QStringLiteral("N5110"));
  screen_set_pixel(0, 0, 0xFFFFFF);
  screen_set_pixel(83, 47, 0xFFFFFF);
  display_dirty = 1;
  refresh_display_window();
  dispatch_waiting();
  EXPECT_EQ(inner().width, 420);
  EXPECT_EQ(inner().height, 262);
  DesktopRect image = control_rect(control_display_image);
  EXPECT_EQ(image.x, 42);
  EXPECT_EQ(image.y, 62);
  EXPECT_EQ(image.width, 336);
  EXPECT_EQ(image.height, 192);
  QImage shown = grab_window(window_display);
  // Each screen pixel is a 4 x 4 square.
  EXPECT_EQ(shown.pixel(42 + 3, 62 + 3) & 0xFFFFFF, 0xFFFFFFu);
  EXPECT_EQ(shown.pixel(42 + 4, 62 + 4) & 0xFFFFFF, 0u);
  EXPECT_EQ(shown.pixel(42 + 332, 62 + 188) & 0xFFFFFF, 0xFFFFFFu);
  EXPECT_EQ(control_text(control_display_info), QStringLiteral("N5110  84 x 48  (monochrome)   shown x4"));

  choose(control_display_panel, 2);  // ILI9488
  choose(control_display_orientation, 1);
  EXPECT_EQ(panel_orientation, QStringLiteral("PORTRAIT"));
  EXPECT_EQ(inner().width, 420);
  EXPECT_EQ(inner().height, 550);
  choose(control_display_orientation, 0);
  EXPECT_EQ(inner().width, 976);
  EXPECT_EQ(inner().height, 710);

  choose(control_display_panel, 0);
  EXPECT_EQ(panel_name, QString());
  EXPECT_EQ(inner().width, 420);
  EXPECT_EQ(inner().height, 64);
  show_display_window(0);
  EXPECT_FALSE(window_shown(window_display));
  EXPECT_FALSE(menu_item_checked(menu_view_display));
}

// The lists follow a program's choice silently: an orientation they do
// not hold stays as given, and what was drawn since stays on the screen.
TEST_F(DisplayWindowTest, AProgramsChoiceMovesTheListsWithoutChoosingAgain) {
  start_program(QStringLiteral("OPTION LCDPANEL ST7735, XYZ\n"));
  ASSERT_TRUE(run_passes_until([] { return run_state == 0; }));
  EXPECT_TRUE(window_shown(window_display));
  EXPECT_EQ(control_selection(control_display_panel), 6);
  EXPECT_EQ(control_selection(control_display_orientation), -1);
  screen_set_pixel(5, 5, 0x00FF00);
  dispatch_waiting();
  run_passes(5);
  EXPECT_EQ(panel_orientation, QStringLiteral("XYZ"));
  EXPECT_EQ(screen_width, 160);
  EXPECT_EQ(screen_image.pixel(5, 5) & 0xFFFFFF, 0x00FF00u);
}

}  // namespace
}  // namespace tarvelo

namespace tarvelo {
namespace {

// Growing for a big panel, the window moves up rather than reach past the
// bottom of its monitor.
TEST_F(DisplayWindowTest, AWindowGrowingPastItsMonitorMovesUpToStayWhole) {
  set_monitor_rects_override({{0, 0, 1280, 800}});
  show_display_window(1);
  move_window(window_display, 200, 500);
  dispatch_waiting();
  choose(control_display_panel, 2);  // ILI9488: 976 x 710 inside
  DesktopRect place = window_place(window_display);
  EXPECT_EQ(place.x, 200);
  EXPECT_LE(place.y + 710, 800);
  EXPECT_GE(place.y, 0);
  set_monitor_rects_override({});
}

}  // namespace
}  // namespace tarvelo
