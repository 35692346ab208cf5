#pragma once
#include <cstdint>
#include <QString>

namespace tarvelo {

// Dates are whole seconds since 1970 in local wall-clock time, on the
// Gregorian calendar of the years 1601 to 9999.
constexpr int64_t first_date_seconds = -11644473600;  // 01-01-1601 00:00:00
constexpr int64_t last_date_seconds = 253402300799;   // 31-12-9999 23:59:59

// Seconds of a day of the calendar; the caller checks that the day exists.
int64_t date_to_seconds(int64_t year, int64_t month, int64_t day, int64_t hour, int64_t minute, int64_t second);
bool valid_calendar_day(int64_t year, int64_t month, int64_t day);

// "dd-mm-yyyy", "hh:mm:ss" and "dd-mm-yyyy hh:mm:ss" of seconds within the
// calendar's range.
QString date_text_of(int64_t seconds);
QString time_text_of(int64_t seconds);
QString date_time_text_of(int64_t seconds);
// The calendar fields of seconds within the calendar's range.
struct DateParts {
  int64_t year, month, day, hour, minute, second;
};
DateParts date_parts_of(int64_t seconds);
// One field of a date or time text: leading spaces and a sign, then the
// digits up to the first other character; an empty field is 0, and digits
// beyond any valid value stop growing it.
int64_t date_field_value(const QString& field);
// 0 Sunday to 6 Saturday.
int64_t day_of_week(int64_t seconds);
// "Sunday" to "Saturday".
QString day_name_of(int64_t seconds);

// The seconds of a date text (day-month-year, or year-month-day when the
// first field has four characters, with an optional time after a space),
// or -1 when it is no valid date of 1970 to 2099.
int64_t parse_date_text(const QString& text);

}  // namespace tarvelo
