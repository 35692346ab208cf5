// The Servos window in the running application: its size for the number
// of servos, one dial per servo with its pointer where the position puts
// it, and a drawing only while it is shown and what it shows changed.

#include <gtest/gtest.h>
#include <cmath>
#include <numbers>
#include "environment/app_fixture.h"
#include "environment/menus.h"
#include "environment/module_scan.h"
#include "environment/numbers.h"
#include "hardware/pwm.h"
#include "hardware/servos_window.h"
#include "interpreter/immediate.h"
#include "platform/desktop.h"
#include "platform/drawing.h"

namespace tarvelo {
namespace {

constexpr int canvas_rgb = 0xFAFAFA;

// The pointer is RGB 220, 90, 0, its smoothed edges mixed with the face
// behind it; the face, the ticks and the canvas are all far from it.
bool pointer_colour(int rgb) {
  const int red = (rgb >> 16) & 0xFF, green = (rgb >> 8) & 0xFF, blue = rgb & 0xFF;
  return red >= 200 && green >= 70 && green <= 150 && blue <= 100;
}

class ServosWindowTest : public AppTest {
 protected:
  static DesktopRect inner() { return window_inner_rect(window_servos); }
  // Runs the program to its end, then the 60 ms timer's refresh.
  void run_to_end(const QString& program) {
    start_program(program);
    ASSERT_TRUE(run_passes_until([] { return run_state == 0; }));
    refresh_servos_window();
    dispatch_waiting();
  }
  // Whether the canvas pixel 50 pixels from dial k's centre, in the
  // direction of the position, is on a pointer.
  static bool pointer_at(int k, int columns, double position) {
    ServoDial dial = servo_dial(k, columns);
    const double direction = (180 - (position * 0.9 + 90)) * std::numbers::pi / 180;
    const int x = static_cast<int>(std::lround(dial.centre_x + 50 * std::cos(direction)));
    const int y = static_cast<int>(std::lround(dial.centre_y - 50 * std::sin(direction)));
    return pointer_colour(canvas_pixel(control_servos_canvas, x, y) & 0xFFFFFF);
  }
};

TEST_F(ServosWindowTest, TheWindowGrowsWithTheServosOnAGridOfFourColumns) {
  show_servos(1);
  dispatch_waiting();
  EXPECT_TRUE(window_shown(window_servos));
  EXPECT_TRUE(menu_item_checked(menu_view_servos));
  EXPECT_EQ(inner().width, 530);
  EXPECT_EQ(inner().height, 88);
  EXPECT_EQ(control_text(control_servos_on_top), QStringLiteral("Always On Top"));
  DesktopRect canvas = control_rect(control_servos_canvas);
  EXPECT_EQ(canvas.y, 28);
  EXPECT_EQ(canvas.width, 530);
  EXPECT_EQ(canvas.height, 60);
  EXPECT_EQ(canvas_pixel(control_servos_canvas, 520, 50) & 0xFFFFFF, canvas_rgb);

  run_to_end(QStringLiteral("SETPIN GP2, PWM\nSERVO 1, 0\n"));
  EXPECT_EQ(inner().width, 300);
  EXPECT_EQ(inner().height, 218);
  EXPECT_TRUE(pointer_at(0, 1, 0));
  // Straight up: nothing of the pointer beside it.
  EXPECT_FALSE(pointer_at(0, 1, 40));

  const double positions[] = {-120, 120, 60, 0, 30};
  run_to_end(QStringLiteral("SETPIN GP0, PWM\nSETPIN GP1, PWM\nSETPIN GP2, PWM\nSETPIN GP3, PWM\nSETPIN GP4, PWM\n"
                            "SERVO 0, -120, 120\nSERVO 1, 60, 0\nSERVO 2, 30\n"));
  EXPECT_EQ(inner().width, 1200);
  EXPECT_EQ(inner().height, 408);
  canvas = control_rect(control_servos_canvas);
  EXPECT_EQ(canvas.width, 1200);
  EXPECT_EQ(canvas.height, 380);
  for (int k = 0; k < 5; ++k) EXPECT_TRUE(pointer_at(k, 4, positions[k])) << "dial " << k;

  // A servo turned back into plain PWM leaves the grid.
  run_to_end(QStringLiteral("SETPIN GP2, PWM\nSERVO 1, 60\nPWM 1, 1000, 10\n"));
  EXPECT_EQ(inner().width, 530);
  EXPECT_EQ(inner().height, 88);
}

TEST_F(ServosWindowTest, ThePointerFollowsTheServoAndAHiddenWindowIsNotDrawn) {
  show_servos(1);
  run_to_end(QStringLiteral("SETPIN GP4, PWM\nSERVO 2, -60\n"));
  EXPECT_TRUE(pointer_at(0, 1, -60));
  EXPECT_EQ(servo_view_key, servo_state_key(300, 190));

  // Typed at the prompt: the next tick moves the pointer.
  run_typed_command(QStringLiteral("SERVO 2, 90"));
  refresh_servos_window();
  EXPECT_TRUE(pointer_at(0, 1, 90));
  EXPECT_FALSE(pointer_at(0, 1, -60));

  show_servos(0);
  EXPECT_FALSE(window_shown(window_servos));
  EXPECT_FALSE(menu_item_checked(menu_view_servos));
  const QString drawn = servo_view_key;
  // With Open Used Modules off the run leaves the window hidden.
  open_used_modules_on_load = 0;
  run_to_end(QStringLiteral("SETPIN GP4, PWM\nSERVO 2, 0\n"));
  EXPECT_EQ(servo_view_key, QString());
  refresh_servos_window();
  EXPECT_EQ(servo_view_key, QString()) << "a hidden window keeps its drawing";
  show_servos(1);
  EXPECT_TRUE(pointer_at(0, 1, 0));
  EXPECT_NE(servo_view_key, drawn);
}

}  // namespace
}  // namespace tarvelo
