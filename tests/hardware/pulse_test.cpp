// PULSE, PULSIN and DISTANCE on the virtual clock, and the procedures the
// Pulse / Distance window's controls call.
#include "hardware/pulse.h"
#include "hardware/hardware_arguments.h"
#include "pins_fixture.h"

using namespace tarvelo;
using tarvelo_test::PinsFixture;

namespace {

// Runs PULSE, PULSIN and DISTANCE as program text through the fixture and compares the error text,
// the value or the pin state that results. Most tests write pin_mode directly, where a program
// would use SETPIN, and hand end_due_pulses a chosen time, so a pulse of any length ends without
// waiting. The readings, the no-echo and no-pulse boxes and the last-read text are shared state
// that outlives a statement. They are therefore set back after the base SetUp and again before the
// base TearDown, so that no test sees what another one left.
struct PulseTest : PinsFixture {
  void SetUp() override {
    PinsFixture::SetUp();
    set_pulse_initial_values();
  }
  void TearDown() override {
    set_pulse_initial_values();
    PinsFixture::TearDown();
  }
};

TEST_F(PulseTest, APulseLastsItsWidthInWholeMillisecondsRoundedUp) {
  const struct {
    const char* width;
    int64_t lasts;  // ms; 0 = no pulse at all
  } rows[] = {
      {"10", 10}, {"0.2", 1}, {"2.5", 3}, {"1", 1}, {"0", 0}, {"-3", 0}, {"VAL(\"-Infinity\")", 0},
      // A width beyond any run is clamped rather than overflowing.
      {"1E300", longest_hardware_duration_ms}, {"VAL(\"Infinity\")", longest_hardware_duration_ms},
  };
  for (const auto& row : rows) {
    // Each row needs a pin that starts low with no pulse running, or the expected level 1 would
    // not hold. The mode is set after the reset so that PULSE accepts the pin.
    reset_pins();
    pin_mode[5] = pin_digital_out;
    const int64_t start = milliseconds_now();
    ASSERT_EQ(statement_error(QStringLiteral("PULSE GP5, ") + QString::fromUtf8(row.width)), "") << row.width;
    // An end time of 0 stands for no running pulse. A width of -3 must therefore leave 0 there,
    // not start - 3, and must not touch the level.
    if (row.lasts == 0) {
      EXPECT_EQ(pin_level[5], 0) << row.width;
      EXPECT_EQ(pulse_end_time[5], 0) << row.width;
      continue;
    }
    EXPECT_EQ(pin_level[5], 1) << row.width;
    EXPECT_EQ(pulse_end_time[5], start + row.lasts) << row.width;
    // The end is tested from both sides. For 2.5 the pulse lasts 3 ms, so the pin is still high at
    // start + 2 and low at start + 3.
    end_due_pulses(start + row.lasts - 1);
    EXPECT_EQ(pin_level[5], 1) << row.width;
    end_due_pulses(start + row.lasts);
    EXPECT_EQ(pin_level[5], 0) << row.width;
    EXPECT_EQ(pulse_end_time[5], 0) << row.width;
  }
}

TEST_F(PulseTest, APulseOnAHighPinIsLowAndARetriggerOnlyMovesItsEnd) {
  pin_mode[5] = pin_digital_out;
  // The pulse inverts whatever level the pin has, so from 1 it goes to 0 and comes back to 1 at
  // its end.
  pin_level[5] = 1;
  const int64_t start = milliseconds_now();
  ASSERT_EQ(statement_error(QStringLiteral("PULSE GP5, 100")), "");
  EXPECT_EQ(pin_level[5], 0);
  advance_virtual_clock(30);
  // 7 is the header number of GP5, so this hits the pin whose pulse is still running. Inverting
  // the level a second time would show as 1 on the next line.
  ASSERT_EQ(statement_error(QStringLiteral("PULSE 7, 20")), "");
  EXPECT_EQ(pin_level[5], 0);
  // The new end counts from the retrigger, 30 + 20 = 50, and replaces the first one at 100 even
  // though it is earlier. A retrigger can thus shorten a pulse.
  EXPECT_EQ(pulse_end_time[5], start + 50);
  end_due_pulses(start + 50);
  EXPECT_EQ(pin_level[5], 1);
  // The first end has gone with the retrigger.
  end_due_pulses(start + 100);
  EXPECT_EQ(pin_level[5], 1);
}

TEST_F(PulseTest, NextPulseEndIsTheEarliestRunningOne) {
  // With nothing running the answer is 0, the same value that marks a single pin as having no
  // pulse.
  EXPECT_EQ(next_pulse_end(), 0);
  pin_mode[5] = pin_mode[6] = pin_digital_out;
  const int64_t start = milliseconds_now();
  // The longer pulse is started first, so an answer of start + 15 can't come from merely taking
  // the first or lowest pin.
  ASSERT_EQ(statement_error(QStringLiteral("PULSE GP5, 40")), "");
  ASSERT_EQ(statement_error(QStringLiteral("PULSE GP6, 15")), "");
  EXPECT_EQ(next_pulse_end(), start + 15);
  end_due_pulses(start + 15);
  EXPECT_EQ(next_pulse_end(), start + 40);
  // Only GP6 was due at start + 15; GP5 has to stay high until start + 40.
  EXPECT_EQ((std::vector<int>{pin_level[5], pin_level[6]}), (std::vector<int>{1, 0}));
}

TEST_F(PulseTest, PulseRefusalsLeaveThePinAsItWas) {
  pin_mode[5] = pin_digital_out;
  pin_mode[2] = pin_digital_in;
  const struct {
    const char* statement;
    const char* message;
  } rows[] = {
      {"PULSE GP5", "Expected ,"},
      {"PULSE GP5 10", "Expected ,"},
      {"PULSE GP5, 10 20", "Syntax error near '20'"},
      {"PULSE GP5, VAL(\"NaN\")", "Number out of bounds"},
      {"PULSE GP30, 10", "Invalid pin GP30"},
      {"PULSE GP2, 10", "Pin GP2 is not set as an output (use SETPIN GP2, DOUT)"},
      // The pin's mode is tested before the width.
      {"PULSE GP6, -3", "Pin GP6 is not set as an output (use SETPIN GP6, DOUT)"},
      {"PULSE GP6, VAL(\"NaN\")", "Pin GP6 is not set as an output (use SETPIN GP6, DOUT)"},
  };
  // Nothing is reset between rows, so a refused statement that still started a pulse would also
  // fail the rows after it.
  for (const auto& row : rows) {
    EXPECT_EQ(statement_error(QString::fromUtf8(row.statement)), row.message) << row.statement;
    EXPECT_EQ(pin_level[5], 0) << row.statement;
    EXPECT_EQ(next_pulse_end(), 0) << row.statement;
  }
}

TEST_F(PulseTest, PulsinGivesThePulseWidthUnlessItTimesOut) {
  pin_mode[2] = pin_digital_in;
  // The third argument limits the width, and a width equal to the limit still counts: 1500 passes
  // 1500 but not 1000. When a fourth is given it decides instead, so 1000, 2000 gives 1500 while
  // 2000, 1000 gives -1. The pin may also be a header number, 4 being GP2.
  const struct {
    const char* expression;
    double value;
  } rows[] = {
      {"PULSIN(GP2, 1)", 1500},
      {"PULSIN(GP2, 0, 1000)", -1},
      {"PULSIN(GP2, 1, 1500)", 1500},
      {"PULSIN(GP2, 1, 1000, 2000)", 1500},
      {"PULSIN(GP2, 1, 2000, 1000)", -1},
      {"PULSIN(4, 1, VAL(\"Infinity\"))", 1500},
      {"PULSIN(GP2, 1, VAL(\"-Infinity\"))", -1},
  };
  for (const auto& row : rows) EXPECT_EQ(number_of(QString::fromUtf8(row.expression)), row.value) << row.expression;
  EXPECT_EQ(pulse_status_text(), QStringLiteral("Last read: PULSIN on GP2"));
  // 20000 is the top of the track bar, so the limit used when none is given must let it through.
  // One less, 19999, times out.
  set_pulsin_reading(20000);
  EXPECT_EQ(number_of(QStringLiteral("PULSIN(GP2, 1)")), 20000);
  EXPECT_EQ(number_of(QStringLiteral("PULSIN(GP2, 1, 19999)")), -1);
  // The box wins over the reading: the same call that gave 20000 now gives -1.
  set_no_pulse(1);
  EXPECT_EQ(number_of(QStringLiteral("PULSIN(GP2, 1)")), -1);
  set_no_pulse(0);
  // An input with an interrupt is a digital input too.
  pin_mode[3] = pin_digital_in;
  pin_interrupt_kind[3] = 1;
  EXPECT_EQ(number_of(QStringLiteral("PULSIN(GP3, 1)")), 20000);
  EXPECT_EQ(pulse_status_text(), QStringLiteral("Last read: PULSIN on GP3"));
}

TEST_F(PulseTest, PulsinRefusalsKeepTheLastReading) {
  pin_mode[2] = pin_digital_in;
  pin_mode[3] = pin_digital_out;
  const struct {
    const char* expression;
    const char* message;
  } rows[] = {
      {"PULSIN GP2, 1", "Expected ("},
      {"PULSIN(GP2)", "PULSIN needs a pin and a polarity"},
      {"PULSIN(GP2, 1", "Expected )"},
      {"PULSIN(GP2, 1, 5, 6, 7)", "Expected )"},
      {"PULSIN(GP2, 1, VAL(\"NaN\"))", "Number out of bounds"},
      {"PULSIN(GP2, 1, 100000, VAL(\"NaN\"))", "Number out of bounds"},
      {"PULSIN(GP41, 1)", "Invalid pin GP41"},
      {"PULSIN(GP3, 1)", "Pin 5 is not set as a digital input (SETPIN pin, DIN)"},
      // A pin without a header pin is named by its GP number.
      {"PULSIN(GP24, 1)", "GP24 is not set as a digital input (SETPIN pin, DIN)"},
  };
  // The status text must still be the starting one after each row, which shows that the pin is
  // recorded only once the whole call has been accepted.
  for (const auto& row : rows) {
    EXPECT_EQ(expression_error(QString::fromUtf8(row.expression)), row.message) << row.expression;
    EXPECT_EQ(pulse_status_text(), QStringLiteral("Not read by the program yet")) << row.expression;
  }
}

TEST_F(PulseTest, DistanceClaimsItsPinsAndGivesTheReading) {
  EXPECT_EQ(number_of(QStringLiteral("DISTANCE(GP3)")), 100);
  // GP3 was unused, so the read reserves it. That is what lets the next call find it already held
  // by the sensor and relabel it.
  EXPECT_EQ(pin_mode[3], pin_reserved);
  EXPECT_EQ(pin_device_label[3], QStringLiteral("HC-SR04 TRIG/ECHO"));
  EXPECT_EQ(pulse_status_text(), QStringLiteral("Last read: DISTANCE on GP3"));
  // The sensor's second pin relabels the first as its trigger.
  set_distance_reading(250);
  // 6 is the header number of GP4, and the status line names the pin by its GP number all the
  // same.
  EXPECT_EQ(number_of(QStringLiteral("DISTANCE(GP3, 6)")), 250);
  EXPECT_EQ(pin_device_label[3], QStringLiteral("HC-SR04 TRIG"));
  EXPECT_EQ(pin_device_label[4], QStringLiteral("HC-SR04 ECHO"));
  EXPECT_EQ(pulse_status_text(), QStringLiteral("Last read: DISTANCE on GP3 / GP4"));
  // The same pin twice is the one-pin sensor.
  EXPECT_EQ(number_of(QStringLiteral("DISTANCE(GP8, GP8)")), 250);
  EXPECT_EQ(pin_device_label[8], QStringLiteral("HC-SR04 TRIG/ECHO"));
  EXPECT_EQ(pulse_status_text(), QStringLiteral("Last read: DISTANCE on GP8"));
  set_no_echo(1);
  EXPECT_EQ(number_of(QStringLiteral("DISTANCE(GP3, GP4)")), -1);
  set_no_echo(0);
  // A pin in another use is not taken, and still reads.
  pin_mode[5] = pin_digital_out;
  // GP5 keeps its output mode and gets no label, since reserving it would take it away from the
  // program's own use.
  EXPECT_EQ(number_of(QStringLiteral("DISTANCE(GP5)")), 250);
  EXPECT_EQ(pin_mode[5], pin_digital_out);
  EXPECT_EQ(pin_device_label[5], QString());
}

TEST_F(PulseTest, DistanceRefusalsClaimNothing) {
  const struct {
    const char* expression;
    const char* message;
  } rows[] = {
      {"DISTANCE GP3", "Expected ("},
      {"DISTANCE(GP3", "Expected )"},
      {"DISTANCE(GP3, GP4, GP5)", "Expected )"},
      {"DISTANCE(GP3, GP40)", "Invalid pin GP40"},
      {"DISTANCE(VAL(\"NaN\"))", "Invalid pin NaN"},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(expression_error(QString::fromUtf8(row.expression)), row.message) << row.expression;
    // The row with GP40 matters most here: GP3 is valid and comes first, yet must stay off, so
    // both pins have to be checked before either is claimed.
    EXPECT_EQ(pin_mode[3], pin_off) << row.expression;
    EXPECT_EQ(pulse_status_text(), QStringLiteral("Not read by the program yet")) << row.expression;
  }
}

TEST_F(PulseTest, TheWindowsControlsKeepTheReadingsInRange) {
  // The two readings have separate ranges, 2 to 400 for the distance and 1 to 20000 for the pulse
  // width. Moving both to 401 gives 400 and 401, and 0 gives 2 and 1.
  const struct {
    int moved_to, distance, pulse;
  } rows[] = {{1, 2, 1}, {0, 2, 1}, {250, 250, 250}, {400, 400, 400}, {401, 400, 401}, {30000, 400, 20000}};
  for (const auto& row : rows) {
    set_distance_reading(row.moved_to);
    set_pulsin_reading(row.moved_to);
    EXPECT_EQ(distance_reading, row.distance) << row.moved_to;
    EXPECT_EQ(pulsin_reading, row.pulse) << row.moved_to;
  }
  // These texts show what the last row left, 30000 clamped to each maximum.
  EXPECT_EQ(distance_value_text(), QStringLiteral("400 cm"));
  EXPECT_EQ(pulsin_value_text(), QString::fromUtf8("20000 µs"));
  // A value other than 0 is stored as 1, negative ones included, so the flags can be compared with
  // 1.
  set_no_echo(5);
  set_no_pulse(-1);
  EXPECT_EQ(no_echo, 1);
  EXPECT_EQ(no_pulse, 1);
  set_no_echo(0);
  EXPECT_EQ(no_echo, 0);
}

TEST_F(PulseTest, ARunForgetsTheLastReadButKeepsTheWindowsValues) {
  set_distance_reading(37);
  set_no_pulse(1);
  // PULSIN returns -1 here because of the box, but it still counts as the last read in the status
  // text below.
  run_program({"d = DISTANCE(GP3)", "SETPIN GP2, DIN", "p = PULSIN(GP2, 1)"});
  EXPECT_EQ(global_number(QStringLiteral("D")), 37);
  EXPECT_EQ(global_number(QStringLiteral("P")), -1);
  EXPECT_EQ(pulse_status_text(), QStringLiteral("Last read: PULSIN on GP2"));
  // This program reads no sensor, so the cleared text can only come from starting the run.
  run_program({"x = 1"});
  EXPECT_EQ(pulse_status_text(), QStringLiteral("Not read by the program yet"));
  EXPECT_EQ(distance_reading, 37);
  EXPECT_EQ(no_pulse, 1);
  run_program({"d = DISTANCE(GP3)"});
  EXPECT_EQ(global_number(QStringLiteral("D")), 37);
}

// Resetting the pins drops a running pulse where its level stands.
TEST_F(PulseTest, ThePinResetEndsNoPulse) {
  pin_mode[5] = pin_digital_out;
  ASSERT_EQ(statement_error(QStringLiteral("PULSE GP5, 10")), "");
  reset_pins();
  EXPECT_EQ(next_pulse_end(), 0);
  // The pin is made a high output again by hand. Had the pulse survived the reset, its end at 10
  // ms would be due in the call below and would put the pin back to 0.
  pin_mode[5] = pin_digital_out;
  pin_level[5] = 1;
  end_due_pulses(milliseconds_now() + 100);
  EXPECT_EQ(pin_level[5], 1);
}

}  // namespace
