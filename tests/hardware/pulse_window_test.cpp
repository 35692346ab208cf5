// The Pulse / Distance window in the running application: its texts, its
// track bars and boxes changing what DISTANCE and PULSIN return, the status
// line following the program's readings, and the controls keeping their
// values from run to run.

#include <gtest/gtest.h>
#include "environment/app_fixture.h"
#include "environment/menus.h"
#include "environment/numbers.h"
#include "hardware/pulse.h"
#include "hardware/pulse_window.h"
#include "platform/desktop.h"
#include "platform/events.h"

namespace tarvelo {
namespace {

class PulseWindowTest : public AppTest {
 protected:
  void TearDown() override {
    AppTest::TearDown();
    set_pulse_initial_values();
  }
  // What a user does: the control moved or ticked, its event handled.
  void operate(int control, int value) {
    operate_pulse_control(control, value);
    dispatch_waiting();
  }
  // The program's console lines once it has run to its end.
  QStringList run_to_end(const QString& program) {
    start_program(program);
    EXPECT_TRUE(run_passes_until([] { return run_state == 0; }));
    return console_lines;
  }
};

TEST_F(PulseWindowTest, TheWindowShowsItsLabelsAndTheStartReadings) {
  show_pulse_distance(1);
  EXPECT_TRUE(window_shown(window_pulse_distance));
  EXPECT_TRUE(menu_item_checked(menu_view_pulse_distance));
  DesktopRect inner = window_inner_rect(window_pulse_distance);
  EXPECT_EQ(inner.width, 420);
  EXPECT_EQ(inner.height, 250);
  const struct {
    int control;
    const char* text;
  } rows[] = {
      {control_pulse_on_top, "Always On Top"},
      {control_distance_label, "HC-SR04 distance, read by DISTANCE()"},
      {control_distance_value, "100 cm"},
      {control_no_echo, "No echo (DISTANCE returns -1)"},
      {control_pulsin_label, "Pulse width, read by PULSIN()"},
      {control_pulsin_value, "1500 µs"},
      {control_no_pulse, "No pulse (PULSIN times out, returns -1)"},
      {control_pulse_status, "Not read by the program yet"},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(control_text(row.control), QString::fromUtf8(row.text)) << row.control;
    // Nothing is cut short or hangs past the inner area.
    EXPECT_EQ(control_shown_text(row.control), control_text(row.control)) << row.control;
    DesktopRect place = control_rect(row.control);
    EXPECT_LE(place.x + place.width, inner.width) << row.control;
    EXPECT_LE(place.y + place.height, inner.height) << row.control;
  }
  EXPECT_EQ(control_state(control_distance_track_bar), 100);
  EXPECT_EQ(control_state(control_pulsin_track_bar), 1500);
  EXPECT_EQ(control_state(control_no_echo), 0);
  EXPECT_EQ(control_state(control_no_pulse), 0);

  show_pulse_distance(0);
  EXPECT_FALSE(window_shown(window_pulse_distance));
  EXPECT_FALSE(menu_item_checked(menu_view_pulse_distance));
}

TEST_F(PulseWindowTest, TheControlsSetWhatTheFunctionsReturnAndTheStatusLineFollows) {
  show_pulse_distance(1);
  operate(control_distance_track_bar, 25);
  operate(control_pulsin_track_bar, 800);
  EXPECT_EQ(control_text(control_distance_value), QStringLiteral("25 cm"));
  EXPECT_EQ(control_text(control_pulsin_value), QStringLiteral("800 µs"));
  // The track bars keep within their ranges.
  operate(control_distance_track_bar, 1000);
  EXPECT_EQ(distance_reading, 400);
  EXPECT_EQ(control_text(control_distance_value), QStringLiteral("400 cm"));
  operate(control_distance_track_bar, 25);

  const QString program = QStringLiteral(
      "SETPIN GP2, DIN\nPRINT DISTANCE(GP3, GP4); PULSIN(GP2, 1); PULSIN(GP2, 1, 700)\n");
  EXPECT_EQ(run_to_end(program).first(), QStringLiteral(" 25 800-1"));
  EXPECT_EQ(control_text(control_pulse_status), QStringLiteral("Last read: PULSIN on GP2"));

  operate(control_no_echo, 1);
  operate(control_no_pulse, 1);
  EXPECT_EQ(run_to_end(program).first(), QStringLiteral("-1-1-1"));
  // The track bars and boxes stay as the user left them, run after run.
  EXPECT_EQ(control_state(control_distance_track_bar), 25);
  EXPECT_EQ(control_state(control_no_echo), 1);
  operate(control_no_echo, 0);
  EXPECT_EQ(run_to_end(QStringLiteral("PRINT DISTANCE(GP7)\n")).first(), QStringLiteral(" 25"));
  EXPECT_EQ(control_text(control_pulse_status), QStringLiteral("Last read: DISTANCE on GP7"));
  EXPECT_EQ(control_state(control_pulsin_track_bar), 800);
  EXPECT_EQ(control_state(control_no_pulse), 1);
}

// The status line shows each reading as it is made, while the run goes on.
TEST_F(PulseWindowTest, TheStatusLineShowsEachReadingDuringTheRun) {
  show_pulse_distance(1);
  start_program(QStringLiteral("x = DISTANCE(GP3)\nDO\nLOOP\n"));
  ASSERT_TRUE(run_passes_until([] { return sensor_read_text == QStringLiteral("DISTANCE on GP3"); }));
  EXPECT_EQ(control_text(control_pulse_status), QStringLiteral("Last read: DISTANCE on GP3"));
  post_menu_event(window_main, menu_stop);
  ASSERT_TRUE(run_passes_until([] { return run_state == 0; }));
  // A new run has read nothing yet.
  start_program(endless_loop);
  EXPECT_EQ(control_text(control_pulse_status), QStringLiteral("Not read by the program yet"));
}

}  // namespace
}  // namespace tarvelo
