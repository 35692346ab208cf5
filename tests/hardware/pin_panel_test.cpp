// What the Pins In Use list shows of a pin, where the panel puts its label,
// and what the panel's clicks and sliders do.
#include "pins_fixture.h"

using namespace tarvelo;
using tarvelo_test::PinsFixture;

namespace {

using PinPanelTest = PinsFixture;

TEST_F(PinPanelTest, EachModeShowsItsModeAndValue) {
  pin_mode[0] = pin_digital_out;
  pin_level[0] = 1;
  pin_mode[2] = pin_digital_in;
  // An interrupt kind changes the mode shown for a digital input: kind 2 turns DIN into INTL.
  pin_interrupt_kind[3] = 2;
  pin_mode[3] = pin_digital_in;
  pin_level[3] = 1;
  pin_mode[26] = pin_analogue_in;
  analog_voltage[26] = 1.5;
  pin_mode[4] = pin_pwm;
  pwm_duty[4] = 12.25;
  // The frequency belongs to a PWM slice that two neighbouring pins share, so GP4 finds it at
  // index 2, not 4.
  pwm_frequency[2] = 1000;
  pin_mode[6] = pin_pwm;
  servo_flag[6] = 1;
  // Position 60 is shown with the angle it stands for, 90 + 60 x 0.9 = 144 degrees, and with its
  // pulse length.
  servo_position[6] = 60;
  pin_mode[25] = pin_digital_out;
  pin_mode[23] = pin_reserved;
  pin_device_label[23] = QStringLiteral("COM1 RX");
  // No device label is set for this pin, so its row falls back to RESERVED.
  pin_mode[24] = pin_reserved;
  const struct {
    int gp;
    const char* row;
  } rows[] = {
      {0, "GP0\t1\tDOUT\t1"},
      {2, "GP2\t4\tDIN\t0"},
      {3, "GP3\t5\tINTL\t1"},
      {26, "GP26\t31\tAIN\t1.50V"},
      {4, "GP4\t6\tPWM\t12.2% @ 1000Hz"},
      {6, "GP6\t9\tSERVO\t60  (144°, 1.85 ms)"},
      {25, "GP25\tLED\tDOUT\t0"},
      {23, "GP23\t-\tCOM1 RX\t"},
      {24, "GP24\t-\tRESERVED\t"},
  };
  for (const auto& row : rows) EXPECT_EQ(pins_in_use_row(row.gp), QString::fromUtf8(row.row)) << row.gp;
}

TEST_F(PinPanelTest, PinsWithoutAHeaderPinHaveNoLabel) {
  double x = 0, y = 0;
  for (int gp : {23, 24, 29}) EXPECT_FALSE(pin_label_position(gp, x, y)) << gp;
  const struct {
    // Rows are 21.9 apart, starting at 28, with x 22 on the left side and 178 on the right. The
    // right side is numbered upwards from the bottom, so GP28 on header pin 34 is row 40 - 34 = 6.
    // The LED's label, GP25, sits one row above the first.
    int gp;
    double x, y;
  } rows[] = {{25, 22, 28 - 21.9}, {0, 22, 28}, {15, 22, 19 * 21.9 + 28}, {16, 178, 19 * 21.9 + 28}, {28, 178, 6 * 21.9 + 28}};
  for (const auto& row : rows) {
    ASSERT_TRUE(pin_label_position(row.gp, x, y)) << row.gp;
    EXPECT_DOUBLE_EQ(x, row.x) << row.gp;
    EXPECT_DOUBLE_EQ(y, row.y) << row.gp;
  }
}

TEST_F(PinPanelTest, AClickTogglesOnlyAnInputAndRaisesItsInterruptWhileRunning) {
  pin_mode[2] = pin_digital_in;
  // Kind 3 answers to both edges, so the toggle to 1 and the one back to 0 each have to raise the
  // interrupt. The flag is cleared in between to tell them apart.
  pin_interrupt_kind[2] = 3;
  run_state = 1;
  toggle_input_level(2);
  EXPECT_EQ(pin_level[2], 1);
  EXPECT_EQ(pin_interrupt_pending[2], 1);
  pin_interrupt_pending[2] = 0;
  toggle_input_level(2);
  EXPECT_EQ(pin_level[2], 0);
  EXPECT_EQ(pin_interrupt_pending[2], 1);
  // With no program running the level still changes, quietly.
  run_state = 0;
  pin_interrupt_pending[2] = 0;
  toggle_input_level(2);
  EXPECT_EQ(pin_level[2], 1);
  EXPECT_EQ(pin_interrupt_pending[2], 0);
  // In all these modes the level isn't the user's to set, so the click must leave it at 0.
  for (int mode : {pin_off, pin_digital_out, pin_analogue_in, pin_pwm, pin_reserved}) {
    pin_mode[5] = mode;
    pin_level[5] = 0;
    toggle_input_level(5);
    EXPECT_EQ(pin_level[5], 0) << mode;
  }
}

TEST_F(PinPanelTest, TheSliderGivesHundredthsOfAVoltFromZeroTo3V3) {
  pin_mode[27] = pin_analogue_in;
  const struct {
    double volts;
    double set;
  } rows[] = {{1.234, 1.23}, {1.235, 1.24}, {3.3, 3.3}, {5, 3.3}, {-1, 0}, {0.004, 0}};
  // Values are first held within 0 to 3.3 and rounded to two places: 1.235 gives 1.24, 5 gives 3.3
  // and -1 gives 0.
  for (const auto& row : rows) {
    set_analog_voltage(27, row.volts);
    EXPECT_DOUBLE_EQ(analog_voltage[27], row.set) << row.volts;
  }
  // A pin that is not an analogue input has no slider.
  pin_mode[27] = pin_digital_in;
  set_analog_voltage(27, 2);
  // The last row left 0 behind, so a 0 here shows that the 2 volts were ignored.
  EXPECT_DOUBLE_EQ(analog_voltage[27], 0);
}

}  // namespace
