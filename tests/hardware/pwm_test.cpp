// PWM and SERVO: duties, frequencies and servo positions on the pins of a
// channel, their refusals, and what the Servos window compares and shows.
#include "hardware/pwm.h"
#include "pins_fixture.h"

using namespace tarvelo;
using tarvelo_test::PinsFixture;

namespace {

using PwmTest = PinsFixture;

// Runs PWM and SERVO statements against pins whose mode is written directly, then reads back the
// duty, servo flag and position kept per pin and the frequency kept per channel. Pins have to be
// set to PWM before a statement runs, since a channel without such a pin is refused. A statement's
// effects stay in this shared state, and several tests build on that by running one statement
// after another. The last tests check the key built from the servos' state and the window size,
// which tells whether the dials would look different.
void make_pwm_pins(std::initializer_list<int> pins) {
  for (int gp : pins) pin_mode[static_cast<size_t>(gp)] = pin_pwm;
}

// The values come back in the order the pins are listed, so one comparison covers a whole channel
// and a failure prints all its duties.
std::vector<double> duties(std::initializer_list<int> pins) {
  std::vector<double> out;
  for (int gp : pins) out.push_back(pwm_duty[static_cast<size_t>(gp)]);
  return out;
}

// Channel 2 is served by GP4 and GP20 (output A) and GP5 and GP21 (B).
TEST_F(PwmTest, EachDutyGoesToItsOutputOnEveryPinOfTheChannel) {
  make_pwm_pins({4, 5, 20, 21});
  // The rows run in order on the same state. A duty left empty or given as -1 keeps the earlier
  // one: 25 survives from the first row into the second, and 10 from the third into the fourth.
  // Channel 2.4 rounds to 2, and the values after the second go to no output. OFF sets the duties
  // to 0 but leaves the frequency at 1200.
  const struct {
    const char* statement;
    std::vector<double> duties;  // GP4, GP5, GP20, GP21
    double frequency;
  } rows[] = {
      {"PWM 2, 1000, 25", {25, 0, 25, 0}, 1000},
      {"PWM 2, 500, , 75", {25, 75, 25, 75}, 500},
      {"PWM 2.4, 800, 10, 20, 30, , 40,", {10, 20, 10, 20}, 800},
      {"PWM 2, 800, -1, 60", {10, 60, 10, 60}, 800},
      {"PWM 2, 1200", {10, 60, 10, 60}, 1200},
      {"PWM 2, 1200, 0, 100", {0, 100, 0, 100}, 1200},
      {"PWM 2, OFF", {0, 0, 0, 0}, 1200},
  };
  for (const auto& row : rows) {
    ASSERT_EQ(statement_error(QString::fromUtf8(row.statement)), "") << row.statement;
    EXPECT_EQ(duties({4, 5, 20, 21}), row.duties) << row.statement;
    EXPECT_EQ(pwm_frequency[2], row.frequency) << row.statement;
  }
  // The other channels are not touched.
  for (size_t channel : {0, 1, 3, 4, 5, 6, 7}) EXPECT_EQ(pwm_frequency[channel], 0) << channel;
}

TEST_F(PwmTest, ChannelSevenHasOnlyGp14AndGp15) {
  // GP28 and GP29 are made PWM pins too, so their zeros show that channel 7 doesn't reach them,
  // not that their mode kept them out. The pairs repeat every 16 pins: 14 / 2 is channel 7, while
  // 28 / 2 is 14, which wraps to 6.
  make_pwm_pins({14, 15, 28, 29});
  ASSERT_EQ(statement_error(QStringLiteral("PWM 7, 100, 30, 40")), "");
  EXPECT_EQ(duties({14, 15, 28, 29}), (std::vector<double>{30, 40, 0, 0}));
  // GP28 and GP29 belong to channel 6, with GP12 and GP13.
  ASSERT_EQ(statement_error(QStringLiteral("PWM 6, 100, 5, 6")), "");
  EXPECT_EQ(duties({28, 29}), (std::vector<double>{5, 6}));
}

TEST_F(PwmTest, RefusalsChangeNothing) {
  make_pwm_pins({4, 5});
  // These are the values every refusal must leave standing. The rows use other frequencies and
  // duties, so a statement that stored part of its values before failing would be noticed.
  ASSERT_EQ(statement_error(QStringLiteral("PWM 2, 1000, 25, 50")), "");
  // Limits are tested close by: -0.6 rounds to channel -1 and is refused, and a duty of -0.5 is
  // refused although exactly -1 means keep.
  const struct {
    const char* statement;
    const char* message;
  } rows[] = {
      {"PWM 8, 1000, 50", "PWM channel must be 0 to 7"},
      {"PWM -0.6, 1000", "PWM channel must be 0 to 7"},
      {"PWM VAL(\"NaN\"), 1000", "PWM channel must be 0 to 7"},
      {"PWM VAL(\"Infinity\"), OFF", "PWM channel must be 0 to 7"},
      {"PWM 2 1000", "Expected ,"},
      {"PWM 2, 0, 50", "PWM frequency must be more than 0"},
      {"PWM 2, -5", "PWM frequency must be more than 0"},
      {"PWM 2, VAL(\"NaN\"), 50", "PWM frequency must be more than 0"},
      {"PWM 2, VAL(\"-Infinity\")", "PWM frequency must be more than 0"},
      {"PWM 2, VAL(\"Infinity\"), 50", "Number out of bounds"},
      {"PWM 2, 100, 101", "PWM duty must be 0 to 100"},
      {"PWM 2, 100, -0.5", "PWM duty must be 0 to 100"},
      {"PWM 2, 100, , -2", "PWM duty must be 0 to 100"},
      {"PWM 2, 100, VAL(\"NaN\")", "PWM duty must be 0 to 100"},
      {"PWM 2, 100, 50, VAL(\"NaN\")", "PWM duty must be 0 to 100"},
      {"PWM 2, 100, 50, VAL(\"-Infinity\")", "PWM duty must be 0 to 100"},
      // The values past the second are evaluated, so their faults count.
      {"PWM 2, 100, 50, 60, 1 / 0", "Divide by zero"},
      {"PWM 2, 100, 50 junk", "Syntax error near 'junk'"},
      {"PWM 2, OFF junk", "Syntax error near 'junk'"},
      {"PWM 5, 1000, 50", "No pin is set up for PWM channel 5 (SETPIN GP10, PWM)"},
      {"PWM 5, OFF", "No pin is set up for PWM channel 5 (SETPIN GP10, PWM)"},
  };
  // Faults found late count as much as early ones. With 1 / 0 as the third value, the frequency
  // 100 and the duties 50 and 60 are fine by themselves, yet none of them may be stored.
  for (const auto& row : rows) {
    EXPECT_EQ(statement_error(QString::fromUtf8(row.statement)), row.message) << row.statement;
    EXPECT_EQ(duties({4, 5}), (std::vector<double>{25, 50})) << row.statement;
    EXPECT_EQ(pwm_frequency[2], 1000) << row.statement;
  }
}

// A pin's mode is what makes it a PWM output: a DOUT pin on the channel is
// left alone, and a channel with only such pins has no PWM pin.
TEST_F(PwmTest, OnlyPinsSetToPwmAreDriven) {
  make_pwm_pins({4});
  pin_mode[5] = pin_digital_out;
  ASSERT_EQ(statement_error(QStringLiteral("PWM 2, 100, 20, 30")), "");
  // The statement gives output B a duty of 30, but GP5 is no PWM pin, so its 0 stays and no error
  // is raised as long as GP4 can be driven.
  EXPECT_EQ(duties({4, 5}), (std::vector<double>{20, 0}));
  pin_mode[6] = pin_digital_out;
  // The message names the channel's first pin, twice the channel number, even when that pin is in
  // use as a plain output as here.
  EXPECT_EQ(statement_error(QStringLiteral("PWM 3, 100, 20")), "No pin is set up for PWM channel 3 (SETPIN GP6, PWM)");
}

TEST_F(PwmTest, ServoMappingFromPositionToPulseDutyAndAngle) {
  // Position 0 is a 1.5 ms pulse, and 120 steps either way add or take 0.7 ms, so 60 gives 1.5 +
  // 0.35 = 1.85. The duty is that pulse as a share of the 20 ms period at 50 Hz, 1.85 / 20 = 9.25
  // %. The dial turns 0.9 degrees a step from 90, which lets the ends pass the half circle, to -18
  // and 198.
  const struct {
    double position, pulse_ms, duty, angle;
  } rows[] = {{60, 1.85, 9.25, 144}, {0, 1.5, 7.5, 90}, {-120, 0.8, 4, -18}, {120, 2.2, 11, 198}};
  for (const auto& row : rows) {
    EXPECT_DOUBLE_EQ(servo_pulse_ms(row.position), row.pulse_ms) << row.position;
    EXPECT_DOUBLE_EQ(servo_duty(row.position), row.duty) << row.position;
    EXPECT_DOUBLE_EQ(servo_dial_angle(row.position), row.angle) << row.position;
  }
}

TEST_F(PwmTest, ServoSetsEachGivenOutputAndFiftyHertz) {
  make_pwm_pins({2, 3});
  // An odd duty on output B makes it visible if a SERVO that gives only A touches B as well.
  pwm_duty[3] = 33;
  ASSERT_EQ(statement_error(QStringLiteral("SERVO 1, 60")), "");
  EXPECT_EQ(servo_flag[2], 1);
  EXPECT_EQ(servo_position[2], 60);
  EXPECT_DOUBLE_EQ(pwm_duty[2], 9.25);
  EXPECT_EQ(pwm_frequency[1], 50);
  // B was not given: GP3 is still a plain PWM output.
  EXPECT_EQ(servo_flag[3], 0);
  EXPECT_EQ(pwm_duty[3], 33);
  // The empty first position leaves A's servo at 60 and sets only B, whose 0.8 ms pulse is a duty
  // of 4.
  ASSERT_EQ(statement_error(QStringLiteral("SERVO 1, , -120")), "");
  EXPECT_EQ(servo_position[2], 60);
  EXPECT_EQ(servo_flag[3], 1);
  EXPECT_EQ(servo_position[3], -120);
  EXPECT_DOUBLE_EQ(pwm_duty[3], 4);
  // PWM turns both back into plain outputs; one whose duty it does not
  // give keeps its servo's.
  ASSERT_EQ(statement_error(QStringLiteral("PWM 1, 1000, 10")), "");
  EXPECT_EQ(servo_flag[2], 0);
  EXPECT_EQ(servo_flag[3], 0);
  EXPECT_EQ(pwm_duty[2], 10);
  EXPECT_DOUBLE_EQ(pwm_duty[3], 4);
  EXPECT_EQ(pwm_frequency[1], 1000);
  // Both outputs are made servos again so that OFF has flags to clear. The 50 Hz that this
  // statement sets is also what remains after OFF.
  ASSERT_EQ(statement_error(QStringLiteral("SERVO 1, 30, 45")), "");
  ASSERT_EQ(statement_error(QStringLiteral("PWM 1, OFF")), "");
  // Each flag is 0 or 1, so the sum is 0 only when both are cleared.
  EXPECT_EQ(servo_flag[2] + servo_flag[3], 0);
  EXPECT_EQ(duties({2, 3}), (std::vector<double>{0, 0}));
  EXPECT_EQ(pwm_frequency[1], 50);
}

TEST_F(PwmTest, ServoRefusalsChangeNothing) {
  make_pwm_pins({2, 3});
  ASSERT_EQ(statement_error(QStringLiteral("SERVO 1, 10, 20")), "");
  // Both ends of the range are allowed and anything beyond is refused, fractions included, as with
  // -120.5. Unlike PWM, SERVO takes no values after the second, so a third is a syntax error.
  const struct {
    const char* statement;
    const char* message;
  } rows[] = {
      {"SERVO 8, 0", "SERVO channel must be 0 to 7"},
      {"SERVO VAL(\"NaN\"), 0", "SERVO channel must be 0 to 7"},
      {"SERVO 1 0", "Expected , and a position"},
      {"SERVO 1, 121", "SERVO position must be -120 to 120"},
      {"SERVO 1, -120.5", "SERVO position must be -120 to 120"},
      {"SERVO 1, 0, 200", "SERVO position must be -120 to 120"},
      {"SERVO 1, VAL(\"NaN\")", "SERVO position must be -120 to 120"},
      {"SERVO 1, , VAL(\"Infinity\")", "SERVO position must be -120 to 120"},
      {"SERVO 1, 0, 0, 0", "Syntax error near ', 0'"},
      {"SERVO 5, 0", "No pin is set up for PWM channel 5 (SETPIN GP10, PWM)"},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(statement_error(QString::fromUtf8(row.statement)), row.message) << row.statement;
    // In the row with 0 and 200 the first position is valid, so A staying at 10 shows that both
    // are checked before either is stored.
    EXPECT_EQ(servo_position[2], 10) << row.statement;
    EXPECT_EQ(servo_position[3], 20) << row.statement;
  }
}

TEST_F(PwmTest, ServoStateKeyFollowsWhatTheDialsShow) {
  // With no servo the key is the window size alone.
  EXPECT_EQ(servo_state_key(530, 60), QStringLiteral("530x60"));
  // GP10 becomes a plain PWM output below, and neither the key nor servo_pins may include it.
  make_pwm_pins({2, 3, 10});
  ASSERT_EQ(statement_error(QStringLiteral("SERVO 1, 12.34, -60")), "");
  ASSERT_EQ(statement_error(QStringLiteral("PWM 5, 100, 50")), "");
  // Each servo adds its GP number, its position to one decimal and its name, which is empty until
  // one is given. 12.34 appears as 12.3, so the later move to 12.31 gives the same key and 12.5 a
  // new one.
  const QString key = servo_state_key(600, 190);
  EXPECT_EQ(key, QStringLiteral("2:12.3:|3:-60.0:|600x190"));
  // A move the dial cannot show changes nothing; one it can does.
  ASSERT_EQ(statement_error(QStringLiteral("SERVO 1, 12.31")), "");
  EXPECT_EQ(servo_state_key(600, 190), key);
  ASSERT_EQ(statement_error(QStringLiteral("SERVO 1, 12.5")), "");
  EXPECT_NE(servo_state_key(600, 190), key);
  // The size is part of the key because the dials have to be drawn anew when the window changes,
  // even if no servo has moved.
  EXPECT_NE(servo_state_key(600, 218), servo_state_key(600, 190));
  // A new name for the pin is a new caption.
  const QString before = servo_state_key(600, 190);
  pin_name[3] = QStringLiteral("Arm");
  EXPECT_NE(servo_state_key(600, 190), before);
  EXPECT_EQ(servo_pins(), (std::vector<int>{2, 3}));
  EXPECT_EQ(servo_dial_name(2), QStringLiteral("GP2"));
  EXPECT_EQ(servo_dial_name(3), QStringLiteral("Arm (GP3)"));
  // For -60 the angle is 90 - 54 = 36 and the pulse 1.5 - 0.35 = 1.15 ms.
  EXPECT_EQ(servo_dial_text(3), QString::fromUtf8("36°   1.15 ms   pos -60"));
}

TEST_F(PwmTest, PreparingARunForgetsTheDrawnServos) {
  // A key put in by hand plays the part of an earlier drawing, so the test needs neither a window
  // nor a servo.
  servo_view_key = QStringLiteral("2:10.0:|600x190");
  run_program({"x = 1"});
  EXPECT_EQ(servo_view_key, QString());
  // The key is put in again because the run has just cleared it; without this the check after the
  // reset would pass whatever the reset did.
  servo_view_key = QStringLiteral("2:10.0:|600x190");
  reset_interpreter_state();
  EXPECT_EQ(servo_view_key, QString());
}

}  // namespace
