// The one check every numeric hardware argument goes through.
#include <cmath>
#include <limits>
#include "hardware/hardware_arguments.h"
#include "pins_fixture.h"

using namespace tarvelo;
using tarvelo_test::PinsFixture;

namespace {

using HardwareArgumentsTest = PinsFixture;

// NaN compares false with every number, itself included, so a check written as value < low or
// value > high would let it through. That is why it has a row in each table below or, for
// durations, a check after the loop.
const double nan_value = std::numeric_limits<double>::quiet_NaN();
const double infinity = std::numeric_limits<double>::infinity();

// The value is rounded first and the range applied afterwards: 0.5 becomes 1 and passes although
// it lies below 1, while 40.5 becomes 41 and is refused. The refusal names the rounded number, so
// the message says 41 and not 40.5. NaN and the infinities have no digits to print and are spelled
// out, and 1e300 is printed in full rather than as an exponent.
TEST_F(HardwareArgumentsTest, IntegersOutsideTheirRangeRaiseTheirOwnMessage) {
  const struct {
    double value;
    bool ok;
    int64_t out;
    const char* message;
  } rows[] = {
      {1, true, 1, ""},
      {40.4, true, 40, ""},
      {0.5, true, 1, ""},
      {40.5, false, 0, "Invalid pin 41"},
      {-3, false, 0, "Invalid pin -3"},
      {nan_value, false, 0, "Invalid pin NaN"},
      {infinity, false, 0, "Invalid pin +Infinity"},
      {-infinity, false, 0, "Invalid pin -Infinity"},
      {1e300, false, 0, "Invalid pin 1000000000000000052504760255204420248704468581108159154915854115511802457988908195786371375080447864043704443832883878176942523235360430575644792184786706982848387200926575803737830233794788090059368953234970799945081119038967640880074652742780142494579258788820056842838115669472196386865459400540160"},
  };
  for (const auto& row : rows) {
    clear_error();
    // Refused rows expect the 0 that out starts with.
    int64_t out = 0;
    EXPECT_EQ(hardware_integer(row.value, 1, 40, QStringLiteral("Invalid pin "), out), row.ok) << row.value;
    EXPECT_EQ(out, row.out) << row.value;
    EXPECT_EQ(error_flag ? error_message.toStdString() : std::string(), row.message) << row.value;
  }
  // Without a message of its own the range is the interpreter's.
  clear_error();
  int64_t out = 0;
  // INT64_MAX is about 9.22e18, so 9.3e18 does not fit and casting it to int64_t would be
  // undefined. Even the widest range therefore has to be compared while the number is still a
  // double.
  EXPECT_FALSE(hardware_integer(9.3e18, INT64_MIN, INT64_MAX, QString(), out));
  EXPECT_EQ(error_message, QStringLiteral("Number out of bounds"));
  clear_error();
}

// A finite number out of range is no error here: -2 becomes 0 and 1e300 becomes 31. Infinity is
// refused all the same, unlike in hardware_deadline, which clamps it.
TEST_F(HardwareArgumentsTest, CountsAreClampedBeforeTheyAreConverted) {
  const struct {
    double value;
    bool ok;
    int64_t out;
  } rows[] = {{3, true, 3}, {2.5, true, 3}, {-2, true, 0}, {1e300, true, 31}, {31, true, 31},
              {nan_value, false, 0}, {infinity, false, 0}};
  for (const auto& row : rows) {
    clear_error();
    int64_t out = 0;
    EXPECT_EQ(hardware_count(row.value, 0, 31, out), row.ok) << row.value;
    EXPECT_EQ(out, row.out) << row.value;
    EXPECT_EQ(error_flag != 0, !row.ok) << row.value;
  }
  clear_error();
}

TEST_F(HardwareArgumentsTest, LevelsAreAnyFiniteNumber) {
  const struct {
    double value;
    bool ok;
    int level;
  } rows[] = {{0, true, 0}, {-0.0, true, 0}, {0.5, true, 1}, {-7, true, 1}, {nan_value, false, -1}, {infinity, false, -1}};
  for (const auto& row : rows) {
    clear_error();
    // The start value is neither 0 nor 1, so a refused row shows that level was left alone.
    int level = -1;
    EXPECT_EQ(hardware_level(row.value, level), row.ok) << row.value;
    EXPECT_EQ(level, row.level) << row.value;
  }
  clear_error();
}

// Durations are rounded to whole milliseconds, so 0.4 adds nothing, and a negative one counts as
// 0. Infinity is cut to the longest duration like 1e300. In the last row the sum itself would
// overflow, INT64_MAX - 5 + 100, and the deadline stops at INT64_MAX.
TEST_F(HardwareArgumentsTest, DurationsAreClampedBeforeTheyAreAddedToTheClock) {
  const int64_t now = 1000;
  const struct {
    int64_t now;
    double duration;
    int64_t deadline;
  } rows[] = {
      {now, 250, 1250},
      {now, 0.4, 1000},
      {now, -50, 1000},
      {now, 1e300, now + longest_hardware_duration_ms},
      {now, infinity, now + longest_hardware_duration_ms},
      {INT64_MAX - 5, 100, INT64_MAX},
  };
  for (const auto& row : rows) {
    clear_error();
    int64_t deadline = 0;
    EXPECT_TRUE(hardware_deadline(row.now, row.duration, deadline)) << row.duration;
    EXPECT_EQ(deadline, row.deadline) << row.duration;
  }
  int64_t deadline = 0;
  EXPECT_FALSE(hardware_deadline(now, nan_value, deadline));
  EXPECT_EQ(error_message, QStringLiteral("Number out of bounds"));
  clear_error();
}

// The number is rounded to an integer and then masked: 0x1FF8000 loses its 25th bit and gives
// 0xFF8000, and -1 has all its low bits set and gives 0xFFFFFF. What does not fit int64_t gives 0,
// with no failure to report to the caller.
TEST_F(HardwareArgumentsTest, ColoursTakeTheLow24BitsOfAnyNumber) {
  const struct {
    double value;
    int colour;
  } rows[] = {{0xFF8000, 0xFF8000}, {0x1FF8000, 0xFF8000}, {-1, 0xFFFFFF}, {255.5, 256},
              {nan_value, 0},       {infinity, 0},         {-1e300, 0},     {9.3e18, 0}};
  for (const auto& row : rows) EXPECT_EQ(hardware_colour(row.value), row.colour) << row.value;
}

// Halves round away from zero on both sides: 1.5 gives 2, and -2.5 gives -3, whose low 32 bits are
// 0xFFFFFFFD.
TEST_F(HardwareArgumentsTest, LedColoursKeepAll32Bits) {
  const struct {
    double value;
    uint32_t colour;
  } rows[] = {{0xFF80FF00, 0xFF80FF00u}, {0x1FF80FF00, 0xFF80FF00u}, {-1, 0xFFFFFFFFu}, {1.5, 2},
              {-2.5, 0xFFFFFFFDu},       {nan_value, 0},             {infinity, 0},      {-infinity, 0},
              {9.3e18, 0},               {-9.3e18, 0}};
  for (const auto& row : rows) EXPECT_EQ(hardware_colour_32(row.value), row.colour) << row.value;
}

}  // namespace
