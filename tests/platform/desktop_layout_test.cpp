#include <QCoreApplication>
#include <QMainWindow>
#include "platform/desktop_fixture.h"
#include "platform/desktop_internal.h"

namespace tarvelo {
namespace {

class DesktopLayoutTest : public DesktopTest {
 protected:
  // Window 0 with a side-by-side splitter 1 of two containers, 2 and 3.
  void make_split_window() {
    ASSERT_TRUE(create_window(0, QStringLiteral("W"), 600, 400, window_resizable, -1));
    ASSERT_TRUE(create_control(1, 0, control_splitter, -1, QString()));
    ASSERT_TRUE(create_control(2, 0, control_container, 1, QString()));
    ASSERT_TRUE(create_control(3, 0, control_container, 1, QString()));
    show_window(0, 1);
    set_control_rect(1, 0, 0, 500, 300);
  }
};

TEST_F(DesktopLayoutTest, SplitterPositionIsTheFirstPartsSizeKeptWithinTheSplitter) {
  make_split_window();
  struct Row {
    int set, expected_first;
  } rows[] = {{200, 200}, {0, 0}, {-50, 0}};
  for (const Row& row : rows) {
    set_splitter_position(1, row.set);
    EXPECT_EQ(splitter_position(1), row.expected_first) << row.set;
  }
  set_splitter_position(1, 100000);
  EXPECT_EQ(control_rect(3).width, 0);
  EXPECT_GT(splitter_position(1), 480);
}

TEST_F(DesktopLayoutTest, SplitterPositionHoldsAfterAPartsPaneIsShownAgain) {
  make_split_window();
  // Part 3 becomes a splitter of its own whose only pane comes and goes.
  ASSERT_TRUE(create_control(4, 0, control_vertical_splitter, 3, QString()));
  ASSERT_TRUE(create_control(5, 0, control_container, 4, QString()));
  set_control_rect(4, 0, 0, 300, 300);
  set_control_visible(5, 0);
  set_splitter_position(1, 1000);
  set_control_visible(5, 1);
  set_splitter_position(1, 150);
  QCoreApplication::processEvents();
  EXPECT_EQ(splitter_position(1), 150);
  EXPECT_EQ(control_rect(2).width, 150);
}

TEST_F(DesktopLayoutTest, OnlyControlsThatTakeTypingReportTheFocus) {
  ASSERT_TRUE(create_window(0, QStringLiteral("W"), 300, 200, window_resizable, -1));
  ASSERT_TRUE(create_control(1, 0, control_button, -1, QStringLiteral("B")));
  ASSERT_TRUE(create_control(2, 0, control_field, -1, QString()));
  show_window(0, 1);
  activate_window(0);
  delivered_events();
  focus_control(1);
  focus_control(2);
  QCoreApplication::processEvents();
  bool button_reported = false;
  bool field_reported = false;
  for (const EventRecord& e : delivered_events()) {
    if (e.kind != event_control) continue;
    if (e.control == 1) button_reported = true;
    if (e.control == 2 && e.type == control_focus) field_reported = true;
  }
  // A button's focus would read as a click to a handler of any event type.
  EXPECT_FALSE(button_reported);
  EXPECT_TRUE(field_reported);
}

TEST_F(DesktopLayoutTest, MonitorOverrideStandsInForTheScreensUntilReset) {
  set_monitor_rects_override({{-1280, 0, 1280, 1024}});
  ASSERT_EQ(monitor_rects().size(), 1u);
  EXPECT_EQ(monitor_rects()[0].x, -1280);
  reset_desktop();
  EXPECT_TRUE(monitor_rects().empty() || monitor_rects()[0].x != -1280);
}

TEST_F(DesktopLayoutTest, AFrameIsMovedTheLeastWayOntoTheArea) {
  const DesktopRect area = {0, 0, 1366, 768};
  struct Row {
    DesktopRect frame;
    int x, y;
  } rows[] = {
      {{100, 100, 400, 300}, 100, 100},      // on the area: left as it is
      {{1200, 600, 400, 300}, 966, 468},     // off the right and bottom
      {{-50, -20, 400, 300}, 0, 0},          // off the left and top
      {{200, 100, 2000, 1000}, 0, 0},        // larger: at the top left
      {{2000000000, 2000000000, 400, 300}, 966, 468},
  };
  for (const Row& row : rows) {
    DesktopRect fitted = fit_on_screen(row.frame, area);
    EXPECT_EQ(fitted.x, row.x) << row.frame.x;
    EXPECT_EQ(fitted.y, row.y) << row.frame.x;
    EXPECT_EQ(fitted.width, row.frame.width);
  }
}

// A window owned by window 0 is a dialog-type frame (the type the window
// manager is told the owner of) with the boxes it asked for; window 0 and
// the Find window's tool caption keep their types.
TEST_F(DesktopLayoutTest, OwnedWindowsAreDialogFramesWithTheirOwnBoxes) {
  ASSERT_TRUE(create_window(0, QStringLiteral("W"), 600, 400, window_resizable | window_minimise_box, -1));
  ASSERT_TRUE(create_window(1, QStringLiteral("Tool"), 300, 200, window_minimise_box, 0));
  ASSERT_TRUE(create_window(2, QStringLiteral("Find"), 300, 200, window_tool_caption, 0));
  for (int window : {0, 1, 2}) show_window(window, 1);
  QCoreApplication::processEvents();
  auto flags = [](int window) { return window_frame(window)->windowFlags(); };
  EXPECT_EQ(flags(0) & Qt::WindowType_Mask, Qt::Window);
  EXPECT_EQ(flags(1) & Qt::WindowType_Mask, Qt::Dialog);
  EXPECT_TRUE(flags(1) & Qt::WindowMinimizeButtonHint);
  EXPECT_FALSE(flags(1) & Qt::WindowMaximizeButtonHint);
  EXPECT_EQ(flags(2) & Qt::WindowType_Mask, Qt::Tool);
  EXPECT_FALSE(flags(2) & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
  EXPECT_TRUE(flags(2) & Qt::WindowCloseButtonHint);
}

// Centred on its owner where the owner lies near the screen's corner, a
// window is moved onto the screen.
TEST_F(DesktopLayoutTest, AWindowCentredOnItsOwnerLiesOnTheScreen) {
  ASSERT_TRUE(create_window(0, QStringLiteral("W"), 600, 400, window_resizable, -1));
  show_window(0, 1);
  move_window(0, -500, -300);
  ASSERT_TRUE(create_window(1, QStringLiteral("Tool"), 400, 300, 0, 0));
  centre_window(1, 0);
  DesktopRect place = window_place(1);
  EXPECT_EQ(place.x, 0);
  EXPECT_EQ(place.y, 0);
}

}  // namespace
}  // namespace tarvelo
