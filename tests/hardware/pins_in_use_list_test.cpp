// The running application's Pins In Use list: one row per configured pin
// with its mode and value, following every change, kept when the run ends
// and emptied by the next Run.
#include <gtest/gtest.h>
#include "environment/app_fixture.h"
#include "hardware/pin_panel.h"
#include "hardware/pins.h"

namespace tarvelo {
namespace {

QStringList list_rows() {
  QStringList rows;
  for (int row = 0; row < control_item_count(control_pins_list); ++row)
    rows << control_item_text(control_pins_list, row);
  return rows;
}

struct PinsInUseListTest : AppTest {
  void TearDown() override {
    AppTest::TearDown();
    reset_pins();
    clear_analogue_voltages();
  }
};

TEST_F(PinsInUseListTest, ShowsEachConfiguredPinWithItsModeAndValue) {
  start_program(QStringLiteral("SETPIN GP0, DOUT\n"
                               "SETPIN GP3, INTB, Edge, PULLUP\n"
                               "SETPIN GP26, AIN\n"
                               "SETPIN GP4, GP5, COM1\n"
                               "SETPIN GP25, DOUT\n"
                               "PIN(GP0) = 1\n"
                               "DO : PAUSE 10 : LOOP\n"
                               "SUB Edge : END SUB\n"));
  ASSERT_TRUE(run_passes_until([] { return pin_level[0] == 1; }));
  EXPECT_EQ(list_rows(), (QStringList{"GP0\t1\tDOUT\t1", "GP3\t5\tINTB\t1", "GP4\t6\tCOM1 RX\t",
                                      "GP5\t7\tCOM1 TX\t", "GP25\tLED\tDOUT\t0", "GP26\t31\tAIN\t0.00V"}));
  // The panel's click and slider change the rows as they change the pins.
  toggle_input_level(3);
  set_analog_voltage(26, 2.5);
  EXPECT_EQ(control_item_text(control_pins_list, 1), QStringLiteral("GP3\t5\tINTB\t0"));
  EXPECT_EQ(control_item_text(control_pins_list, 5), QStringLiteral("GP26\t31\tAIN\t2.50V"));
  // The run's end leaves the pins, and the list, as they were.
  post_menu_event(window_main, 142);
  ASSERT_TRUE(run_passes_until([] { return run_state == 0; }));
  EXPECT_EQ(list_rows().size(), 6);
  EXPECT_EQ(control_item_text(control_pins_list, 0), QStringLiteral("GP0\t1\tDOUT\t1"));
  // Run starts from pins all OFF: only what this program sets is listed.
  start_program(QStringLiteral("SETPIN GP7, DIN\nPRINT PIN(GP0)\n"));
  ASSERT_TRUE(run_passes_until([] { return run_state == 0; }));
  EXPECT_EQ(list_rows(), QStringList{"GP7\t10\tDIN\t0"});
  EXPECT_EQ(console_text_with_pending(), QStringLiteral(" 0\n"));
}

}  // namespace
}  // namespace tarvelo
