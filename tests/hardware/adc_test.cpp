// The ADC: the time a conversion takes, the RUN fills and their packing,
// which pins closing gives back, and the clamped times of a tiny rate.
#include "hardware/adc.h"
#include <cmath>
#include "hardware/hardware_arguments.h"
#include "hardware/peripherals.h"
#include "hardware/pin_tips.h"
#include "interpreter/arrays.h"
#include "pins_fixture.h"

using namespace tarvelo;
using tarvelo_test::PinsFixture;

namespace {

struct AdcTest : PinsFixture {
  void TearDown() override {
    adc_close();
    PinsFixture::TearDown();
  }
  // Statements one after another at the program's level; stops at the
  // first that raises, giving its message.
  static std::string statements(std::initializer_list<const char*> texts) {
    for (const char* text : texts) {
      std::string message = statement_error(QString::fromUtf8(text));
      if (!message.empty()) return message;
    }
    return std::string();
  }
  static double element(const char* name, int64_t k) {
    int64_t level = 0;
    VariableRecord* header = find_array_header(QString::fromLatin1(name), level);
    return header ? place_number(flat_element(*header, k)) : -12345;
  }
};

// elements x channels / frequency, in whole milliseconds rounded up.
TEST_F(AdcTest, StartWaitsForTheConversionTimeRoundedUp) {
  const struct {
    const char* open;
    const char* start;
    int64_t wait_ms;
  } rows[] = {
      {"ADC OPEN 1000, 1", "ADC START a!()", 100},
      {"ADC OPEN 2000, 2", "ADC START a!(), b!()", 100},
      {"ADC OPEN 3000, 1", "ADC START s!()", 4},  // 3.33 ms
      {"ADC OPEN 500000, 4", "ADC START a!(), b!(), c!(), d!()", 1},
      {"ADC OPEN 2083333, 1", "ADC START s!()", 1},  // well under a millisecond
      {"ADC OPEN 1, 1", "ADC START a!()", 100000},
  };
  for (const auto& row : rows) {
    run_program({"DIM a!(99), b!(99), c!(99), d!(99), s!(9)", row.open, "t = TIMER", row.start, "PRINT TIMER - t"});
    EXPECT_EQ(lines(), QStringList({QStringLiteral(" ") + QString::number(row.wait_ms)})) << row.start;
  }
}

TEST_F(AdcTest, WithAnInterruptStartGoesOnAndTheRoutineRunsWhenTheConversionIsDone) {
  run_program({"DIM a!(99)", "ADC OPEN 1000, 1, Done", "t = TIMER", "ADC START a!()", "PRINT TIMER - t; a!(0)",
               "PAUSE 99", "PRINT TIMER - t; at", "PAUSE 1", "PRINT TIMER - t; at", "END", "SUB Done", "  at = TIMER - t",
               "END SUB"});
  EXPECT_EQ(lines(), QStringList({" 0 0", " 99 0", " 100 100"}));
}

TEST_F(AdcTest, ArraysWithoutElementsTakeNoTime) {
  run_program({"OPTION BASE 1", "DIM e!(0)", "ADC OPEN 10, 1", "t = TIMER", "ADC START e!()", "PRINT TIMER - t"});
  EXPECT_EQ(lines(), QStringList({" 0"}));
}

// A frequency that passes the range test but whose times do not fit any
// clock: every time is the longest deadline there is, and RUN's period too.
TEST_F(AdcTest, ATinyFrequencyGivesTheLongestDeadlineRatherThanAnOverflow) {
  const int64_t now = milliseconds_now();
  run_state = 1;
  EXPECT_EQ(statements({"DIM a!(9), r%(9), s%(9)", "ADC OPEN 1E-300, 1", "ADC START a!()"}), "");
  EXPECT_EQ(run_state, 2);
  EXPECT_EQ(pause_until, now + longest_hardware_duration_ms);
  run_state = 1;
  EXPECT_EQ(statements({"ADC OPEN 1E-300, 4", "ADC CLOSE"}), "");
  label_map.insert(QStringLiteral("DONE"), 1);
  EXPECT_EQ(statements({"ADC OPEN 1E-300, 1, Done", "ADC START a!()", "ADC RUN r%(), s%()"}), "");
  label_map.remove(QStringLiteral("DONE"));
  EXPECT_EQ(run_state, 1);
  EXPECT_EQ(adc_done_time, now + longest_hardware_duration_ms);
  EXPECT_EQ(adc_run_period, longest_hardware_duration_ms);
  EXPECT_EQ(adc_run_next, now + longest_hardware_duration_ms);
  // A sane rate again: the next fill comes at its period from now.
  EXPECT_EQ(statements({"ADC FREQUENCY 1000"}), "");
  EXPECT_EQ(adc_run_period, 80);
  EXPECT_EQ(adc_run_next, now + 80);
}

TEST_F(AdcTest, RunFillsTheArraysInTurnEveryPeriod) {
  const int64_t now = milliseconds_now();
  analog_voltage[26] = 3.3;
  EXPECT_EQ(statements({"DIM a%(9), b%(4)", "ADC OPEN 1000, 1", "ADC RUN a%(), b%()"}), "");
  // The first array's 10 elements set the period: 10 x 8 / 1000 Hz.
  EXPECT_EQ(adc_run_period, 80);
  const struct {
    int64_t at;
    int last_filled;
    double a, b;
  } steps[] = {{79, 0, 0, 0}, {80, 1, -1, 0}, {159, 1, -1, 0}, {160, 2, -1, -1}, {240, 1, -1, -1}};
  for (const auto& step : steps) {
    fill_adc_run_when_due(now + step.at);
    EXPECT_EQ(adc_last_filled, step.last_filled) << step.at;
    EXPECT_EQ(element("A%", 9), step.a) << step.at;
    EXPECT_EQ(element("B%", 4), step.b) << step.at;
  }
  int64_t buffer = -1;
  EXPECT_TRUE(adc_last_filled_buffer(QStringLiteral("MM.INFO(ADC)"), buffer));
  EXPECT_EQ(buffer, 1);
  // Each fill sets the next from the time it was made.
  EXPECT_EQ(adc_run_next, now + 240 + 80);
}

// Eight samples an element, the first in the lowest byte, the channels in
// turn across the elements; VSYS / 3 is sample 129.
TEST_F(AdcTest, RunPacksEightSamplesAnElement) {
  analog_voltage[26] = 0.21;  // 16
  analog_voltage[27] = 1.65;  // 127.5 rounds to 128
  analog_voltage[28] = 0.01;  // 1
  const struct {
    const char* open;
    uint64_t element0, element1;
  } rows[] = {
      {"ADC OPEN 1000, 1", 0x1010101010101010ull, 0x1010101010101010ull},
      {"ADC OPEN 1000, 2", 0x8010801080108010ull, 0x8010801080108010ull},
      {"ADC OPEN 1000, 3", 0x8010018010018010ull, 0x1001801001801001ull},
      {"ADC OPEN 1000, 4", 0x8101801081018010ull, 0x8101801081018010ull},
  };
  EXPECT_EQ(statement_error(QStringLiteral("DIM a%(1), b%(1)")), "");
  for (const auto& row : rows) {
    EXPECT_EQ(statements({row.open, "ADC RUN a%(), b%()"}), "") << row.open;
    adc_run_fill();
    // The 64 bits as a signed integer, held as the interpreter holds integers.
    EXPECT_EQ(element("A%", 0), static_cast<double>(static_cast<int64_t>(row.element0))) << row.open;
    EXPECT_EQ(element("A%", 1), static_cast<double>(static_cast<int64_t>(row.element1))) << row.open;
  }
}

// The fill finds its arrays as a statement would, from the level that runs
// when it is due; a SUB waiting in a PAUSE does not stop the global arrays
// filling.
TEST_F(AdcTest, RunFillsTheGlobalArraysWhileASubRuns) {
  analog_voltage[26] = 0.21;
  // 8 ms a fill; the virtual clock jumps to a PAUSE's end, and a slice
  // fills at most once.
  run_program({"DIM a%(0), b%(0)", "ADC OPEN 1000, 2", "ADC RUN a%(), b%()", "Wait",
               "PRINT MM.INFO(ADC); a%(0) = b%(0); HEX$(a%(0))", "SUB Wait", "  LOCAL c%(3)", "  PAUSE 10",
               "  PAUSE 10", "END SUB"});
  EXPECT_EQ(lines(), QStringList({" 2 110001000100010"}));
}

TEST_F(AdcTest, AFillWhoseArrayIsGoneIsSkipped) {
  EXPECT_EQ(statements({"DIM a%(0), b%(0)", "ADC OPEN 1000, 1", "ADC RUN a%(), b%()", "ERASE a%"}), "");
  adc_run_fill();
  EXPECT_EQ(adc_last_filled, 0);
}

// Closing gives back only the pins the ADC took that are still AIN;
// whatever the program set up since is its own.
TEST_F(AdcTest, CloseReleasesOnlyThePinsStillTheAdcs) {
  const struct {
    const char* change;  // after ADC OPEN 1000, 3
    const char* gp26;
    const char* gp27;
    const char* gp28;
  } rows[] = {
      {"x = 0", "OFF", "OFF", "OFF"},
      {"SETPIN GP26, DOUT", "DOUT", "OFF", "OFF"},
      {"SETPIN GP27, AIN", "OFF", "AIN", "OFF"},
      {"SETPIN GP28, GP27, COM2", "OFF", "COM2 TX", "COM2 RX"},
  };
  for (const auto& row : rows) {
    reset_pins();
    EXPECT_EQ(statements({"ADC OPEN 1000, 3", row.change, "ADC CLOSE"}), "") << row.change;
    EXPECT_EQ(pin_mode_name(26), row.gp26) << row.change;
    EXPECT_EQ(pin_mode_name(27), row.gp27) << row.change;
    EXPECT_EQ(pin_mode_name(28), row.gp28) << row.change;
  }
  // The run's reset closes it the same way.
  reset_pins();
  EXPECT_EQ(statements({"SETPIN GP26, AIN", "ADC OPEN 1000, 4", "SETPIN GP28, DIN"}), "");
  reset_peripherals();
  EXPECT_EQ(pin_mode_name(26), "AIN");
  EXPECT_EQ(pin_mode_name(27), "OFF");
  EXPECT_EQ(pin_mode_name(28), "DIN");
  EXPECT_EQ(adc_open + adc_channels + adc_last_filled, 0);
  EXPECT_EQ(adc_run_next + adc_done_time + adc_interrupt_pending, 0);
}

TEST_F(AdcTest, ARefusedOpenLeavesTheAdcClosedAndItsPinsToTheClose) {
  EXPECT_EQ(statements({"ADC OPEN 1000, 1", "SETPIN GP27, DOUT"}), "");
  EXPECT_EQ(statement_error(QStringLiteral("ADC OPEN 2000, 3")), "ADC OPEN: GP27 is already in use");
  EXPECT_EQ(adc_open, 0);
  EXPECT_EQ(adc_sampling_frequency(), 0);
  EXPECT_EQ(pin_mode_name(26), "AIN");
  adc_close();
  EXPECT_EQ(pin_mode_name(26), "OFF");
  EXPECT_EQ(pin_mode_name(27), "DOUT");
}

TEST_F(AdcTest, ChannelFourReadsVsysOverThreeWhateverThePins) {
  analog_voltage[26] = analog_voltage[27] = analog_voltage[28] = 3.3;
  EXPECT_EQ(adc_channel_voltage(3), 1.6666666666666667);
  EXPECT_EQ(statements({"DIM a!(1), b!(1), c!(1), d!(1)", "ADC OPEN 1000, 4", "ADC START a!(), b!(), c!(), d!()"}),
            "");
  EXPECT_EQ(element("D!", 1), 1.6666666666666667);
  EXPECT_EQ(element("C!", 1), 3.3);
}

// The numbers of a scaling are the program's: used as given, even NaN.
TEST_F(AdcTest, ScalingUsesThePairOfEachChannel) {
  analog_voltage[26] = 1.65;
  analog_voltage[27] = 3.3;
  EXPECT_EQ(statements({"DIM a!(2), b!(2)", "ADC OPEN 1000, 2", "ADC START a!(), b!(), 0, 100, 10, -10"}), "");
  EXPECT_EQ(element("A!", 2), 50);
  EXPECT_EQ(element("B!", 0), -10);
  EXPECT_EQ(statements({"ADC START a!(), b!(), 0, 0 * 1E400"}), "");
  EXPECT_TRUE(std::isnan(element("A!", 0)));
  EXPECT_EQ(element("B!", 0), 3.3);
}

// START reads every number before it fills: a FUNCTION among them that
// shrinks an array is met by the size check, not by a fill past its end.
TEST_F(AdcTest, StartChecksTheArraysAgainAfterItsNumbers) {
  run_program({"DIM a!(9), b!(9)", "ADC OPEN 1000, 2", "ON ERROR SKIP", "ADC START a!(), b!(), 0, Shrink()",
               "PRINT MM.ERRMSG$", "FUNCTION Shrink()", "  REDIM b!(3)", "END FUNCTION"});
  EXPECT_EQ(lines(), QStringList({"ADC START: the arrays must be the same size"}));
}

TEST_F(AdcTest, ThePinTipTellsTheSamplingRateWhileOpen) {
  EXPECT_EQ(statements({"ADC OPEN 1500, 1"}), "");
  EXPECT_TRUE(pin_tip_text(26).contains(QStringLiteral("Sampled by ADC OPEN (1500 Hz)\n")));
  adc_close();
  EXPECT_EQ(statements({"SETPIN GP26, AIN"}), "");
  EXPECT_FALSE(pin_tip_text(26).contains(QStringLiteral("Sampled")));
}

}  // namespace
