#pragma once
#include <cstdint>
#include <QString>

namespace tarvelo {

// SORT's flags: only the low 8 bits count.
constexpr int64_t sort_reverse = 1;
constexpr int64_t sort_ignore_case = 2;
constexpr int64_t sort_empty_last = 4;

// SORT array() [, index%() [, flags [, start [, count]]]].
void sort_command(const QString& rest);

// Whether the first element belongs after the second: kind 0 compares the
// numbers (NaN after every number, before them reversed), kind 1 the texts.
// Equal elements never do, so a sort by it is stable.
bool sort_compare(double first_number, const QString& first_text, double second_number, const QString& second_text,
                  int64_t kind, int64_t flags);

}  // namespace tarvelo
