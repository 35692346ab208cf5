#include <QCoreApplication>
#include "platform/desktop_fixture.h"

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

}  // namespace
}  // namespace tarvelo
