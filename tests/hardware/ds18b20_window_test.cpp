// The DS18B20 Temperature window in the running application: its track bar
// and "No sensor" box set what a program's TEMPR( ) reads, and its texts
// follow the bar and what the program read last.

#include <gtest/gtest.h>
#include "environment/app_fixture.h"
#include "environment/menus.h"
#include "hardware/ds18b20.h"
#include "hardware/ds18b20_window.h"

namespace tarvelo {
namespace {

// Drives the sensor window through its controls and compares what they show with the globals a
// program reads, such as ds18b20_temperature and no_ds18b20_sensor. Each step sets a control's
// state, posts the matching event and lets dispatch_waiting() handle it. The state is set before
// the event, so that a handler reading the control finds the new value, and the checks come after
// the dispatch. The bar counts in quarter degrees.
class Ds18b20WindowTest : public AppTest {
 protected:
  // What a user does: drags the bar to a position and lets go.
  void move_bar(int position) {
    set_control_state(control_ds18b20_track_bar, position);
    post_control_event(window_ds18b20, control_ds18b20_track_bar, control_change);
    dispatch_waiting();
  }
  static QString shown_temperature() { return control_text(control_ds18b20_temperature_text); }
  static QString shown_status() { return control_text(control_ds18b20_status); }
};

TEST_F(Ds18b20WindowTest, TheViewItemShowsItWithItsTextsAndItsFirstState) {
  ASSERT_TRUE(window_exists(window_ds18b20));
  EXPECT_FALSE(window_shown(window_ds18b20));
  post_menu_event(window_main, menu_view_ds18b20);
  dispatch_waiting();
  EXPECT_TRUE(ds18b20_shown);
  EXPECT_TRUE(window_shown(window_ds18b20));
  EXPECT_TRUE(menu_item_checked(menu_view_ds18b20));
  EXPECT_EQ(window_title(window_ds18b20), "Tarvelo - DS18B20 Temperature");
  EXPECT_EQ(control_text(control_ds18b20_label), "Temperature read by TEMPR() (all pins)");
  EXPECT_EQ(control_text(control_no_ds18b20_sensor), "No sensor (TEMPR returns 1000)");
  EXPECT_EQ(control_text(control_ds18b20_on_top), "Always On Top");
  // 86 quarter degrees are 86 / 4 = 21.50, the text expected below.
  EXPECT_EQ(control_state(control_ds18b20_track_bar), 86);
  EXPECT_EQ(shown_temperature(), QStringLiteral("21.50 \u00B0C"));
  EXPECT_EQ(shown_status(), "Not read by the program yet");
  // The menu item is a toggle: choosing it again must hide the window and clear the check mark.
  post_menu_event(window_main, menu_view_ds18b20);
  dispatch_waiting();
  EXPECT_FALSE(ds18b20_shown);
  EXPECT_FALSE(window_shown(window_ds18b20));
  EXPECT_FALSE(menu_item_checked(menu_view_ds18b20));
}

TEST_F(Ds18b20WindowTest, TheTextFollowsTheBarToItsEndsAndNoFurther) {
  // The first four rows lie within the bar's range, both ends included: 87 / 4 = 21.75. The last
  // two overshoot: -400 would be -100 degrees and is held at -55, and 900 would be 225 and is held
  // at 125.
  const struct {
    int position;
    double degrees;
    const char* text;
  } rows[] = {{87, 21.75, "21.75 \u00B0C"},  {-1, -0.25, "-0.25 \u00B0C"}, {-220, -55, "-55.00 \u00B0C"},
              {500, 125, "125.00 \u00B0C"}, {-400, -55, "-55.00 \u00B0C"}, {900, 125, "125.00 \u00B0C"}};
  for (const auto& row : rows) {
    move_bar(row.position);
    EXPECT_DOUBLE_EQ(ds18b20_temperature, row.degrees) << row.position;
    EXPECT_EQ(shown_temperature(), QString::fromUtf8(row.text)) << row.position;
    // The bar itself is pulled back too: after 900 it must stand at 125 * 4 = 500.
    EXPECT_EQ(control_state(control_ds18b20_track_bar), static_cast<int>(row.degrees * 4)) << row.position;
  }
}

TEST_F(Ds18b20WindowTest, AProgramReadsTheBarAndTheBoxAndTheStatusTellsWhatItRead) {
  move_bar(89);  // 22.25
  start_program(QStringLiteral("TEMPR START GP4, 0\nPRINT TEMPR(GP4)\n"));
  ASSERT_TRUE(run_passes_until([] { return run_state == 0; }));
  // The bar says 22.25, but after TEMPR START with 0 the program reads it as 22.5, rounded to a
  // half degree.
  EXPECT_EQ(console_text_with_pending(), QStringLiteral(" 22.5\n"));
  EXPECT_EQ(shown_status(), "Last: TEMPR(GP4)");

  // The bar still stands at 22.25, so the 1000 printed below shows that the box takes precedence
  // over it.
  set_control_state(control_no_ds18b20_sensor, 1);
  post_control_event(window_ds18b20, control_no_ds18b20_sensor, control_change);
  dispatch_waiting();
  EXPECT_EQ(no_ds18b20_sensor, 1);
  start_program(QStringLiteral("PRINT TEMPR(GP7, 5)\nTEMPR START GP9\n"));
  ASSERT_TRUE(run_passes_until([] { return run_state == 0; }));
  EXPECT_EQ(console_text_with_pending(), QStringLiteral(" 1000\n"));
  // TEMPR START counts as a use as well, so it replaces the TEMPR(GP7, 5) that was run before it.
  EXPECT_EQ(shown_status(), "Last: TEMPR START GP9");
}

}  // namespace
}  // namespace tarvelo
