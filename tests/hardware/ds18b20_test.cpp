// The simulated DS18B20: what TEMPR( ) gives at each precision, how long it
// waits for its conversion (on the virtual clock, so TIMER shows the wait
// exactly), TEMPR START's refusals, the pins it takes, and the texts and
// controls of its window.
#include "hardware/ds18b20.h"
#include "interpreter/immediate.h"
#include "pins_fixture.h"

using namespace tarvelo;
using tarvelo_test::PinsFixture;

namespace {

// Exercises the simulated sensor from three sides: the rounding function called directly, BASIC
// statements timed with TIMER, and the setters and texts behind the window. TEMPR START stores a
// deadline and a precision for its pin; the next TEMPR on that pin waits out what is left, uses
// that precision, and puts the pin back to no deadline and precision 1. Temperature and the
// no-sensor switch are shared by all pins, so the fixture resets them around each test.
struct Ds18b20Test : PinsFixture {
  void SetUp() override {
    PinsFixture::SetUp();
    reset_ds18b20();
  }
  void TearDown() override {
    reset_ds18b20();
    PinsFixture::TearDown();
  }
};

TEST_F(Ds18b20Test, ReadingsRoundHalfAwayFromZeroToTheResolutionOfTheirPrecision) {
  // The step halves with each precision: 0.5, 0.25, 0.125 and 0.0625 degrees for 0 to 3. At
  // precision 2, 21.6 is 172.8 steps, which rounds to 173 and gives 21.625. Ties move away from
  // zero: -10.125 at precision 1 is -40.5 steps, so it becomes -41 and reads -10.25.
  const struct {
    double temperature;
    int precision;
    double reading;
  } rows[] = {
      {21.6, 0, 21.5},    {21.6, 1, 21.5},     {21.6, 2, 21.625}, {21.6, 3, 21.625},
      {21.75, 0, 22},     {21.25, 0, 21.5},    {-0.25, 0, -0.5},  {-10.125, 1, -10.25},
      {21.59375, 3, 21.625}, {-21.59375, 3, -21.625}, {125, 3, 125}, {-55, 0, -55},
      // A precision TEMPR START never leaves counts as 1.
      {21.6, 7, 21.5},    {21.6, -1, 21.5},
  };
  for (const auto& row : rows) {
    ds18b20_temperature = row.temperature;
    EXPECT_DOUBLE_EQ(tempr_reading(row.precision), row.reading) << row.temperature << " at " << row.precision;
  }
  // The missing sensor's 1000 comes back unrounded at each precision, and lies far outside the -55
  // to 125 degrees that the window can set.
  set_no_ds18b20_sensor(1);
  for (int precision = 0; precision <= 3; ++precision) EXPECT_EQ(tempr_reading(precision), 1000);
}

// Each reading's wait and value: PRINT TIMER - t; a.
TEST_F(Ds18b20Test, ReadingsWaitForTheRestOfTheirConversionAtMostASecond) {
  ds18b20_temperature = 21.6;
  // Without START a reading takes 200 ms at precision 1. Precision 3 takes 800, and precision 0
  // takes 100, so 70 remain after PAUSE 30. A timeout replaces that time and is capped at 1000,
  // which holds for 5000 and 1E300 alike. Negative timeouts differ: START with -3 falls back to
  // the usual 200, while TEMPR with -1 does not wait at all.
  run_program({
      "t = TIMER: a = TEMPR(GP4): PRINT TIMER - t; a",
      "TEMPR START GP4, 3: t = TIMER: a = TEMPR(GP4): PRINT TIMER - t; a",
      // The precision was for that reading only.
      "t = TIMER: a = TEMPR(GP4): PRINT TIMER - t; a",
      "TEMPR START GP4, 0: PAUSE 30: t = TIMER: a = TEMPR(GP4): PRINT TIMER - t; a",
      "TEMPR START GP4, 2: PAUSE 500: t = TIMER: a = TEMPR(GP4): PRINT TIMER - t; a",
      "TEMPR START GP4, 2, 50: t = TIMER: a = TEMPR(GP4): PRINT TIMER - t; a",
      "TEMPR START GP4, 1, -3: t = TIMER: a = TEMPR(GP4): PRINT TIMER - t",
      "t = TIMER: a = TEMPR(GP4, 5000): PRINT TIMER - t",
      "TEMPR START GP4, 1, 1E300: t = TIMER: a = TEMPR(GP4): PRINT TIMER - t",
      "t = TIMER: a = TEMPR(GP4, 35): PRINT TIMER - t",
      "t = TIMER: a = TEMPR(GP4, -1): PRINT TIMER - t",
      // A conversion on one pin is not another's.
      "TEMPR START GP4, 3: t = TIMER: a = TEMPR(GP5, 0): PRINT TIMER - t; a",
  });
  // The last line shows both halves of the pin separation: GP5 neither waits for GP4's conversion
  // nor takes its precision 3, which would have given 21.625.
  EXPECT_EQ(lines(), QStringList({" 200 21.5", " 800 21.625", " 200 21.5", " 70 21.5", " 0 21.625", " 50 21.625",
                                  " 200", " 1000", " 1000", " 35", " 0", " 0 21.5"}));
}

TEST_F(Ds18b20Test, WithNoSensorAReadingGivesOneThousandAfterTheSameWait) {
  set_no_ds18b20_sensor(1);
  // PRINT works out its items from left to right, so TIMER - t is taken after the reading and
  // includes its wait.
  run_program({"TEMPR START GP4, 3: t = TIMER: PRINT TEMPR(GP4); TIMER - t"});
  EXPECT_EQ(lines(), QStringList({" 1000 800"}));
}

TEST_F(Ds18b20Test, EveryRunStartsWithNoConversionAndThePrecisionOne) {
  ds18b20_temperature = 21.6;
  // The conversion is started but never read, so no reading clears it. Left over, it would make
  // the next run wait up to the one second cap and print 21.625.
  run_program({"TEMPR START GP4, 3, 100000"});
  EXPECT_EQ(tempr_deadline[4], 0);
  EXPECT_EQ(tempr_precision[4], 1);
  run_program({"t = TIMER: a = TEMPR(GP4): PRINT TIMER - t; a"});
  EXPECT_EQ(lines(), QStringList({" 200 21.5"}));
}

TEST_F(Ds18b20Test, RefusalsChangeNothing) {
  // The precision is checked before the timeout, so the row with both wrong names the precision. A
  // NaN precision gets the range message, but a NaN timeout gives "Number out of bounds".
  const struct {
    const char* statement;
    const char* message;
  } rows[] = {
      {"TEMPR GP4", "Expected TEMPR START pin [, precision] [, timeout]"},
      {"TEMPR", "Expected TEMPR START pin [, precision] [, timeout]"},
      {"TEMPR START GP4, 4", "TEMPR START: precision must be 0 to 3"},
      {"TEMPR START GP4, 3.5", "TEMPR START: precision must be 0 to 3"},
      {"TEMPR START GP4, -0.6", "TEMPR START: precision must be 0 to 3"},
      {"TEMPR START GP4, VAL(\"NaN\")", "TEMPR START: precision must be 0 to 3"},
      {"TEMPR START GP4, VAL(\"Infinity\")", "TEMPR START: precision must be 0 to 3"},
      {"TEMPR START GP4, 1, VAL(\"NaN\")", "Number out of bounds"},
      {"TEMPR START GP4, 4, VAL(\"NaN\")", "TEMPR START: precision must be 0 to 3"},
      {"TEMPR START GP4 1", "Syntax error near '1'"},
      {"TEMPR START GP4, 1, 2, 3", "Syntax error near ', 3'"},
      {"x = TEMPR GP4", "Expected ("},
      {"x = TEMPR(GP4", "Expected )"},
      {"x = TEMPR(GP4, 1, 2)", "Expected )"},
      {"x = TEMPR(GP4, VAL(\"NaN\"))", "Number out of bounds"},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(statement_error(QString::fromUtf8(row.statement)), row.message) << row.statement;
    // An accepted START reserves the pin, sets a deadline and records its text. All three must
    // stay untouched even when the mistake is at the very end, as in ", 3", so the whole statement
    // has to be checked before anything is stored.
    EXPECT_EQ(pin_mode[4], pin_off) << row.statement;
    EXPECT_EQ(tempr_deadline[4], 0) << row.statement;
    EXPECT_EQ(tempr_read_text, QString()) << row.statement;
  }
}

TEST_F(Ds18b20Test, ReadingsTakeFreePinsAndLeaveOthersAsTheyAre) {
  // GP5 is already an output, so the reading returns the reset temperature of 21.5 without taking
  // the pin over. GP4 is still free, so START reserves it.
  run_program({"SETPIN GP5, DOUT: PIN(GP5) = 1", "a = TEMPR(GP5)", "TEMPR START 6", "PRINT a; PIN(GP5)"});
  EXPECT_EQ(lines(), QStringList({" 21.5 1"}));
  EXPECT_EQ(pin_mode[5], pin_digital_out);
  EXPECT_EQ(pin_level[5], 1);
  // Header pin 6 is GP4.
  EXPECT_EQ(pin_mode[4], pin_reserved);
  EXPECT_EQ(pin_device_label[4], QStringLiteral("DS18B20"));
  // The text gives the pin its GP name even though the program wrote the header number 6.
  EXPECT_EQ(tempr_read_text, QStringLiteral("TEMPR START GP4"));
  EXPECT_EQ(ds18b20_status_text(), QStringLiteral("Last: TEMPR START GP4"));
  run_program({"a = TEMPR(GP4)"});
  EXPECT_EQ(ds18b20_status_text(), QStringLiteral("Last: TEMPR(GP4)"));
}

TEST_F(Ds18b20Test, ACommandTypedInTheBoxNeverWaits) {
  ds18b20_temperature = 21.6;
  const int64_t before = milliseconds_now();
  run_typed_command(QStringLiteral("TEMPR START GP4, 3"));
  // The conversion started by the first command carries over to this one: the first reading uses
  // its precision 3 and gives 21.625, the second is back at precision 1 and gives 21.5. The 900 ms
  // timeout is not waited for either.
  run_typed_command(QStringLiteral("PRINT TEMPR(GP4); TEMPR(GP4, 900)"));
  EXPECT_EQ(milliseconds_now(), before);
  EXPECT_EQ(lines().last(), QStringLiteral(" 21.625 21.5"));
  EXPECT_EQ(tempr_deadline[4], 0);
}

TEST_F(Ds18b20Test, TheWindowsControlsSetTheSensorAndItsTextsFollow) {
  EXPECT_EQ(ds18b20_temperature_text(), QStringLiteral("21.50 \u00B0C"));
  // The track bar counts quarter degrees, so 21.5 stands at 86. Its ends, -220 and 500, are -55
  // and 125 degrees, and positions beyond them are held to the nearer end.
  EXPECT_EQ(ds18b20_track_position(), 86);
  EXPECT_EQ(ds18b20_status_text(), QStringLiteral("Not read by the program yet"));
  const struct {
    int position;
    double temperature;
    const char* text;
  } rows[] = {{87, 21.75, "21.75 \u00B0C"}, {-1, -0.25, "-0.25 \u00B0C"}, {-220, -55, "-55.00 \u00B0C"},
              {-221, -55, "-55.00 \u00B0C"}, {500, 125, "125.00 \u00B0C"}, {9999, 125, "125.00 \u00B0C"}};
  for (const auto& row : rows) {
    set_ds18b20_track_position(row.position);
    EXPECT_DOUBLE_EQ(ds18b20_temperature, row.temperature) << row.position;
    EXPECT_EQ(ds18b20_temperature_text(), QString::fromUtf8(row.text)) << row.position;
  }
  // A temperature between the bar's steps shows at the nearest one.
  ds18b20_temperature = 21.6;
  // 21.6 is 86.4 quarter degrees, so the bar shows 86. Asking for the position does not alter the
  // temperature, which the text still gives as 21.60.
  EXPECT_EQ(ds18b20_track_position(), 86);
  EXPECT_EQ(ds18b20_temperature_text(), QStringLiteral("21.60 \u00B0C"));
  // Written straight to the variable, 400 skips the setter's limits, so the position has to be
  // limited separately.
  ds18b20_temperature = 400;
  EXPECT_EQ(ds18b20_track_position(), 500);
  // Any nonzero setting is expected to be stored as 1, tried here with 2.
  set_no_ds18b20_sensor(2);
  EXPECT_EQ(no_ds18b20_sensor, 1);
  set_no_ds18b20_sensor(0);
  EXPECT_EQ(no_ds18b20_sensor, 0);
}

}  // namespace
