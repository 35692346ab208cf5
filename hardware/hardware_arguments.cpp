// The checks every numeric argument of the simulated hardware passes
// through, so that no statement converts NaN, an infinity or a huge value
// into an integer, and each range fault raises its statement's own message.

#include "hardware/hardware_arguments.h"
#include <cmath>
#include "interpreter/errors.h"
#include "interpreter/number_format.h"
#include "interpreter/numeric.h"

namespace tarvelo {

// Turns the interpreter's doubles into integers in one pattern: round or truncate, prove the
// result finite and within int64_t, and only then cast, because casting an out-of-range double is
// undefined in C++. The functions that return bool raise an error on failure and leave their out
// parameter untouched, so a caller must test the result before using it. The colour and byte
// conversions never raise; they give 0 for a value that cannot be converted.
static bool fits_int64(double rounded) {
  // 2^63 is exactly representable; every double below it fits.
  return rounded >= -9223372036854775808.0 && rounded < 9223372036854775808.0;
}

// Gives false so that a caller can raise the error and fail in a single return statement.
static bool raise_out_of_bounds() {
  raise_error(QStringLiteral("Number out of bounds"));
  return false;
}

bool hardware_integer(double value, int64_t low, int64_t high, const QString& range_message, int64_t& out) {
  double rounded = round_half_away(value);
  if (std::isfinite(rounded) && fits_int64(rounded)) {
    int64_t n = static_cast<int64_t>(rounded);
    // The limits are compared as integers, so they stay exact even past 2^53, where a double can
    // no longer hold every whole number.
    if (n >= low && n <= high) {
      out = n;
      return true;
    }
  }
  if (range_message.isEmpty()) return raise_out_of_bounds();
  // The rounded value is reported, not the one written: 40.5 with a high limit of 29 ends the
  // message with 41.
  raise_error(range_message + number_to_text(rounded));
  return false;
}

bool hardware_integer_within(double value, int64_t low, int64_t high, const QString& message, int64_t& out) {
  double rounded = round_half_away(value);
  if (std::isfinite(rounded) && fits_int64(rounded) && rounded >= static_cast<double>(low) &&
      rounded <= static_cast<double>(high)) {
    out = static_cast<int64_t>(rounded);
    return true;
  }
  raise_error(message);
  return false;
}

bool hardware_count(double value, int64_t low, int64_t high, int64_t& out) {
  if (!std::isfinite(value)) return raise_out_of_bounds();
  double rounded = round_half_away(value);
  // Clamping happens while the value is still a double, so 1e300 gives high and never reaches the
  // cast.
  if (rounded < static_cast<double>(low)) out = low;
  else if (rounded > static_cast<double>(high)) out = high;
  else out = static_cast<int64_t>(rounded);
  return true;
}

bool hardware_level(double value, int& level) {
  if (!std::isfinite(value)) return raise_out_of_bounds();
  // The value is not rounded first, so 0.4 and -2 both give level 1.
  level = value != 0 ? 1 : 0;
  return true;
}

bool hardware_deadline(int64_t now, double duration_ms, int64_t& deadline) {
  if (std::isnan(duration_ms)) return raise_out_of_bounds();
  double rounded = round_half_away(duration_ms);
  int64_t duration = 0;
  // Plus infinity passes this comparison and gets the longest duration; negative values and minus
  // infinity match neither branch and leave 0.
  if (rounded >= static_cast<double>(longest_hardware_duration_ms)) duration = longest_hardware_duration_ms;
  else if (rounded > 0) duration = static_cast<int64_t>(rounded);
  // The test subtracts rather than adds, so the overflowing sum is never computed; duration is
  // never negative, so the subtraction cannot overflow either.
  deadline = now > INT64_MAX - duration ? INT64_MAX : now + duration;
  return true;
}

int hardware_colour(double value) {
  double rounded = round_half_away(value);
  if (!std::isfinite(rounded) || !fits_int64(rounded)) return 0;
  // Going through uint64_t makes the mask work on the two's complement bits, so -1 gives &HFFFFFF.
  return static_cast<int>(static_cast<uint64_t>(static_cast<int64_t>(rounded)) & 0xFFFFFFu);
}

uint32_t hardware_colour_32(double value) {
  double rounded = round_half_away(value);
  if (!std::isfinite(rounded) || !fits_int64(rounded)) return 0;
  return static_cast<uint32_t>(static_cast<uint64_t>(static_cast<int64_t>(rounded)) & 0xFFFFFFFFu);
}

bool hardware_coordinate(double value, int64_t& out) {
  if (std::isnan(value)) return raise_out_of_bounds();
  double rounded = round_half_away(value);
  const double limit = static_cast<double>(picture_coordinate_limit);
  // Both limits are tested before the cast, which keeps infinities out of it.
  out = rounded <= -limit ? -picture_coordinate_limit
        : rounded >= limit ? picture_coordinate_limit
                           : static_cast<int64_t>(rounded);
  return true;
}

int hardware_colour_component(double value) {
  // Ties go to the even neighbour: 254.5 gives 254, while 255.5 becomes 256, whose low 8 bits are
  // 0.
  double rounded = round_ties_even(value);
  if (!std::isfinite(rounded) || !fits_int64(rounded)) return 0;
  return static_cast<int>(static_cast<uint64_t>(static_cast<int64_t>(rounded)) & 0xFFu);
}

int hardware_byte(double value) {
  // Nothing is rounded up here: 255.9 sends 255, and 256 wraps to 0.
  double whole = std::trunc(value);
  if (!std::isfinite(whole) || !fits_int64(whole)) return 0;
  return static_cast<int>(static_cast<uint64_t>(static_cast<int64_t>(whole)) & 0xFFu);
}

}  // namespace tarvelo
