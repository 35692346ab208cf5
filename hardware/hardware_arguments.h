#pragma once
#include <cstdint>
#include <QString>

namespace tarvelo {

// Every numeric argument of a hardware statement or function is checked
// here before it is converted or used: NaN and infinities are never
// numbers of a pin, a count, a level, a time or a colour.

// Rounded half away from zero into low..high. Otherwise range_message
// followed by the rounded value's text is raised ("Number out of bounds"
// alone when range_message is empty) and false given.
bool hardware_integer(double value, int64_t low, int64_t high, const QString& range_message, int64_t& out);

// Rounded half away from zero into low..high; otherwise message, exactly
// as given, is raised and false given (NaN and infinities included).
bool hardware_integer_within(double value, int64_t low, int64_t high, const QString& message, int64_t& out);

// A count whose excess only repeats what its limit already does (PORT's
// pins past GP29): rounded half away from zero and kept within low..high
// before it is converted. NaN and infinities raise "Number out of bounds".
bool hardware_count(double value, int64_t low, int64_t high, int64_t& out);

// A digital level: 1 for any number but 0. NaN and infinities raise
// "Number out of bounds".
bool hardware_level(double value, int& level);

// The longest duration a hardware deadline may lie ahead: about 35 years.
constexpr int64_t longest_hardware_duration_ms = int64_t{1} << 40;

// now + a duration in milliseconds, the duration rounded half away from
// zero and clamped to 0..longest_hardware_duration_ms first, so the sum
// cannot overflow. NaN raises "Number out of bounds".
bool hardware_deadline(int64_t now, double duration_ms, int64_t& deadline);

// A colour &HRRGGBB from any number: the value is rounded half away from
// zero and its low 24 bits are the colour; NaN, infinities and values past
// the 64-bit range give 0 rather than an undefined conversion.
int hardware_colour(double value);
// The same with all 32 bits kept (a WS2812 LED's white byte is bits 24 to
// 31): rounded half away from zero, its low 32 bits; NaN, infinities and
// values past the 64-bit range give 0.
uint32_t hardware_colour_32(double value);

// A position or size on the screen for the picture commands: rounded half
// away from zero and kept within a million pixels either way, so an
// infinity or a huge value clips instead of overflowing. NaN raises
// "Number out of bounds".
constexpr int64_t picture_coordinate_limit = int64_t{1} << 20;
bool hardware_coordinate(double value, int64_t& out);

// A colour component of RGB( ): rounded to nearest with ties to even, its
// low 8 bits (so -1 gives 255); NaN, infinities and values past the
// 64-bit range give 0.
int hardware_colour_component(double value);

// The byte a bus sends for a number: truncated toward zero, its low 8 bits
// (so -1 gives 255); NaN, infinities and values of 2^63 or more either way
// give 0 rather than an undefined conversion.
int hardware_byte(double value);

}  // namespace tarvelo
