/*
 * Checks that rounding goes half away from zero and leaves large whole numbers alone, in
 * round_half_away itself, in rounded_integer and in assign_number to an integer variable.
 */
#include <gtest/gtest.h>
#include "interpreter/errors.h"
#include "interpreter/numeric.h"
#include "interpreter/variables.h"

using namespace tarvelo;

namespace {

// Half away from zero, exact for every whole number a double holds: adding
// 0.5 first rounded 2^52 + 1 up to 2^52 + 2, and 0.49999999999999994 to 1.
TEST(NumericTest, RoundingHalfAwayIsExactForWholeNumbersAndBelowAHalf) {
  // The last row lies just below 2^52, where doubles are still half a unit apart, so it is a true
  // half and goes up to 4503599627370496.
  const struct {
    double value;
    double rounded;
  } cases[] = {{2.5, 3},
               {-2.5, -3},
               {0.49999999999999994, 0},
               {-0.49999999999999994, 0},
               {4503599627370497.0, 4503599627370497.0},
               {-4503599627370497.0, -4503599627370497.0},
               {6031291296451183.0, 6031291296451183.0},
               {4503599627370495.5, 4503599627370496.0}};
  for (const auto& c : cases) EXPECT_EQ(round_half_away(c.value), c.rounded) << c.value;
  reset_errors();
  EXPECT_EQ(rounded_integer(6031291296451183.0), 6031291296451183);
  VariableRecord integer;
  integer.is_integer = 1;
  assign_number(integer, 4503599627370497.0);
  EXPECT_EQ(integer.number, 4503599627370497.0);
}

}  // namespace
