// Conversions between the interpreter's doubles and integers, in one place so
// that no caller can reach an undefined conversion, and the string limit.

#include "interpreter/numeric.h"
#include "interpreter/errors.h"
#include <cmath>

namespace tarvelo {

// std::round, not floor(value + 0.5): adding the half rounds first, so
// 2^52 + 1 became 2^52 + 2 and 0.49999999999999994 became 1.
double round_half_away(double value) { return std::round(value); }

double round_ties_even(double value) {
  return std::nearbyint(value);  // the default rounding mode is ties-to-even
}

static bool fits_int64(double rounded) {
  // 2^63 is exactly representable; every double below it fits.
  return rounded >= -9223372036854775808.0 && rounded < 9223372036854775808.0;
}

int64_t rounded_integer(double value) {
  double rounded = round_half_away(value);
  if (std::isnan(rounded) || !fits_int64(rounded)) {
    raise_error("Number out of bounds");
    return 0;
  }
  return static_cast<int64_t>(rounded);
}

int64_t integer_operand(double value) {
  double rounded = round_half_away(value);
  if (std::isnan(rounded) || !fits_int64(rounded)) return INT64_MIN;
  return static_cast<int64_t>(rounded);
}

bool string_too_long(qsizetype length) {
  if (length <= max_string_length) return false;
  raise_error("String too long");
  return true;
}

}  // namespace tarvelo
