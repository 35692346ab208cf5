#pragma once
#include <cstdint>
#include <QtGlobal>

namespace tarvelo {

// The longest string any builder may make, in UTF-16 code units.
constexpr qsizetype max_string_length = 65535;

double round_half_away(double value);
double round_ties_even(double value);

// Rounds half away from zero and converts for counts, indexes, pin numbers,
// deadlines and the like; NaN, infinities and values outside the 64-bit range
// raise "Number out of bounds" and give 0.
int64_t rounded_integer(double value);

// The integer operators' conversion: rounds half away from zero; anything
// outside the 64-bit range (NaN included) becomes the most negative integer.
int64_t integer_operand(double value);

// True (and nothing raised) when the text would exceed the string limit;
// raises "String too long".
bool string_too_long(qsizetype length);

}  // namespace tarvelo
