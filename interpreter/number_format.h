#pragma once
#include <cstdint>
#include <QString>

namespace tarvelo {

// The texts of numbers: STR$'s plain form, and PRINT's form.
QString number_to_text(double value);
QString number_to_print_text(double value);
// number_to_text's characters when the value is a whole number it writes
// as plain digits, put at the end of a buffer of whole_number_width: their
// count, or 0 (nothing written) for any other value.
constexpr int whole_number_width = 24;
int whole_number_digits(double value, char16_t* buffer);
// The decimal digits of n, a "-" before them when negative, the same way.
int integer_digits(int64_t n, char16_t* buffer);

// The C-style fixed form with the decimals clamped to 0 to 512, "." as the
// point whatever the locale; the special values give "+Infinity",
// "-Infinity" and "NaN".
QString fixed_number_text(double value, int64_t decimals);

// STR$ with two to four arguments: the width counts the sign and the
// integer part; decimals below 0 ask for the exponent form.
QString format_str_number(double value, double width, double decimals, bool has_decimals,
                          const QString& padding);
// FORMAT$: one printf-like conversion inside the format text.
QString format_printf_number(double value, const QString& format);
// Digits of n in the base (2 to 36), padded with "0" to the width.
QString integer_to_base_text(int64_t value, int64_t base, int64_t width);

// A ties-to-even integer argument (counts, widths, positions) kept within
// [low, high] before it is converted, so huge values never overflow; NaN
// raises "Number out of bounds" and gives 0.
int64_t bounded_ties_even(double value, int64_t low, int64_t high);

// The decimal number at the start of text (after blanks), independent of
// the C locale: the longest valid prefix, 0 when there is none; the texts
// "Infinity" (with or without a sign) and "NaN" are understood as written,
// in that case only. used gets the number of code units it took.
double decimal_text_to_number(const QString& text, qsizetype* used = nullptr);

}  // namespace tarvelo
