#pragma once
#include <cstdint>
#include <QString>

namespace tarvelo {

// A long string: a one-dimensional INTEGER array whose first element (the
// one at index OPTION BASE) keeps the text as its string and the text's
// length as its number; the other elements hold none of it. Kept by level
// and name, since a header pointer does not outlive an evaluation: every
// store checks the room of the array as it is then.
struct LongString {
  int64_t level = -1;
  QString name;
};

// Reads NAME() at the scan position as a long string; false after raising
// read_array_argument's message, or "A long string must be a one dimensional
// integer array, e.g. DIM s%(32)" for any other array.
bool read_long_string_argument(LongString& out);

// The characters an array of that upper bound has room for:
// (upper bound - OPTION BASE) x 8, never below 0.
int64_t long_string_room(int64_t upper_bound);

// True, after raising "Long string too long for NAME() (room for N
// characters)", when length characters do not fit the array as it is now.
bool long_string_too_long(const LongString& target, int64_t length);

// Stores text as the array's long string, refused (the too-long error,
// nothing changed) when it does not fit.
void store_long_string(const LongString& target, const QString& text);

// The array's text: the first element's number (clamped to the room) of
// characters of its string, extended with character 0 when the string is
// shorter; empty when the number is not above 0 or the array has gone.
QString load_long_string(const LongString& source);

// LONGSTRING and its sub-commands; rest is the text after the keyword.
void longstring_command(const QString& rest);

// LMID(array%(), start [, length]) = text$; rest is the text after LMID.
void lmid_assignment(const QString& rest);

}  // namespace tarvelo
