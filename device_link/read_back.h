#pragma once
#include <cstdint>
#include <QString>

namespace tarvelo {

// After a deploy: the real Pico's LIST ALL compared with the program that
// was sent, position by position over the non-blank lines.

// The number of positions that differ (the first 8 logged as pairs), or -1
// when no listing came back (no prompt in time, or the board answered an
// error); matched receives the number of equal positions.
int64_t compare_listing(const QString& program_text, int64_t& matched);
// The form both sides are compared in: upper case, no spaces or TABs, a
// leading "?" spelt PRINT.
QString normalise_listing_line(const QString& line);

}  // namespace tarvelo
