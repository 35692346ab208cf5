// The Keypad window in the running application: each of its buttons
// reaches the program, its line says where the keys go, and A to D follow
// the keypad's size.

#include <gtest/gtest.h>
#include "environment/app_fixture.h"
#include "environment/numbers.h"
#include "hardware/control_places.h"
#include "hardware/keypad.h"
#include "hardware/keypad_window.h"
#include "platform/desktop.h"

namespace tarvelo {
namespace {

class KeypadWindowTest : public AppTest {
 protected:
  static int button(int k) { return control_first_keypad_key + k; }
  static QString text() { return control_text(control_keypad_text); }
  static double key_value() {
    const VariableRecord* key = find_variable_in_level(0, QStringLiteral("K"));
    return key ? key->number : -99;
  }
  // The program is running and its KEYPAD statement has been carried out.
  bool start_keypad(const QString& keypad) {
    start_program(keypad + QStringLiteral("\nDO : LOOP\n"));
    return run_passes_until([] { return keypad_active != 0; });
  }
};

TEST_F(KeypadWindowTest, EveryButtonIsLabelledAndItsClickReachesTheProgram) {
  ASSERT_TRUE(start_keypad(QStringLiteral("KEYPAD K, 0, GP0, GP1, GP2, GP3, GP4, GP5, GP6, GP7")));
  EXPECT_EQ(text(), QStringLiteral("4 x 4 keypad: key code goes in K"));
  for (int k = 0; k < keypad_button_count; ++k) {
    EXPECT_EQ(control_text(button(k)), keypad_button_label(k));
    set_global_number_by_name(QStringLiteral("K"), -1);
    click_control(button(k));
    ASSERT_TRUE(run_passes_until([k] { return key_value() == keypad_button_code(k); }, 10000))
        << keypad_button_label(k).toStdString();
    EXPECT_EQ(text(), QStringLiteral("Pressed ") + keypad_button_label(k) + QStringLiteral("  (code ") +
                          QString::number(keypad_button_code(k)) + u')');
  }
}

TEST_F(KeypadWindowTest, AToDAreDisabledForA4x3KeypadAndEnabledAgainFor4x4) {
  ASSERT_TRUE(start_keypad(QStringLiteral("KEYPAD K, OnKey, GP0, GP1, GP2, GP3, GP4, GP5, GP6\n"
                                          "SUB OnKey : END SUB")));
  EXPECT_EQ(text(), QStringLiteral("4 x 3 keypad: key code goes in K, then ONKEY runs"));
  for (int k = 0; k < keypad_button_count; ++k) EXPECT_EQ(control_enabled(button(k)), k % 4 != 3) << k;
  // A disabled button takes no click.
  set_global_number_by_name(QStringLiteral("K"), -1);
  click_control(button(3));
  run_passes(20);
  EXPECT_EQ(key_value(), -1);
  EXPECT_EQ(text(), QStringLiteral("4 x 3 keypad: key code goes in K, then ONKEY runs"));

  post_menu_event(window_main, menu_stop);
  ASSERT_TRUE(run_passes_until([] { return run_state == 0; }));
  EXPECT_EQ(text(), QStringLiteral("Waiting for a KEYPAD command"));
  for (int k = 0; k < keypad_button_count; ++k) EXPECT_TRUE(control_enabled(button(k))) << k;

  ASSERT_TRUE(start_keypad(QStringLiteral("KEYPAD K, 0, GP0, GP1, GP2, GP3, GP4, GP5, GP6, GP7")));
  for (int k = 0; k < keypad_button_count; ++k) EXPECT_TRUE(control_enabled(button(k))) << k;
  click_control(button(15));
  ASSERT_TRUE(run_passes_until([] { return key_value() == 23; }, 10000));
}

TEST_F(KeypadWindowTest, AClickWithNoProgramAsksForOne) {
  click_control(button(5));
  dispatch_waiting();
  EXPECT_EQ(text(), QStringLiteral("Run a program that uses KEYPAD first"));
  // Showing the window tells the keypad's state again.
  show_keypad(1);
  EXPECT_TRUE(window_shown(window_keypad));
  EXPECT_TRUE(menu_item_checked(menu_view_keypad));
  EXPECT_EQ(text(), QStringLiteral("Waiting for a KEYPAD command"));
}

// Nothing is cut off: every control lies inside the window and none
// overlaps another.
TEST_F(KeypadWindowTest, ControlsLieInsideTheWindowWithoutOverlapping) {
  const DesktopRect inner = window_inner_rect(window_keypad);
  EXPECT_EQ(inner.width, 278);
  EXPECT_EQ(inner.height, 264);
  std::vector<int> controls = {control_keypad_on_top, control_keypad_text};
  for (int k = 0; k < keypad_button_count; ++k) controls.push_back(button(k));
  expect_inside_without_overlap(window_keypad, controls);
}

}  // namespace
}  // namespace tarvelo
