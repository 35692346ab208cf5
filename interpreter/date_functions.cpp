// The calendar behind DATE$, TIME$, DATETIME$, EPOCH and DAY$: seconds since
// 1970 to and from dates, the date and time texts, and the parsing of date
// texts. The simulated clock itself is simulated_clock's.

#include "interpreter/date_functions.h"
#include <QStringList>

namespace tarvelo {

// Dates and seconds are converted through a day count that may be negative, so the helper here
// rounds toward minus infinity for a positive divisor. Going out, seconds are split into a day
// number and a time of day, and the day number becomes year, month and day for the texts and
// fields. Coming in, a text is split into fields, range-checked and turned back into seconds. No
// changing state is shared, and -1 marks a failed parse.
static int64_t floor_divide(int64_t value, int64_t divisor) {
  int64_t quotient = value / divisor;
  return (value % divisor != 0 && value < 0) ? quotient - 1 : quotient;
}

// Days since 01-01-1970 of a Gregorian date (month 1 to 12).
static int64_t days_from_civil(int64_t year, int64_t month, int64_t day) {
  // The year is counted from March, which puts the leap day last, so the month formula needs no
  // leap case.
  year -= month <= 2 ? 1 : 0;
  int64_t era = floor_divide(year, 400);
  int64_t year_of_era = year - era * 400;
  // March is month 0 here; April is 1, and (153 + 2) / 5 = 31 days precede it.
  int64_t day_of_year = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  int64_t day_of_era = year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
  // For 01-01-1970 the era is 4 and day_of_era 135080: 584388 + 135080 - 719468 = 0.
  return era * 146097 + day_of_era - 719468;
}

struct CivilDate {
  int64_t year, month, day;
};

static CivilDate civil_from_days(int64_t days) {
  days += 719468;
  int64_t era = floor_divide(days, 146097);
  int64_t day_of_era = days - era * 146097;
  // Leap days are taken out before dividing by 365. The last term keeps day 146096, the era's
  // last, in year 399 instead of 400.
  int64_t year_of_era = (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;
  int64_t day_of_year = day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
  // Inverse of the month formula: day_of_year 31 gives 157 / 153 = 1, April, and then day 1.
  int64_t shifted_month = (5 * day_of_year + 2) / 153;
  int64_t day = day_of_year - (153 * shifted_month + 2) / 5 + 1;
  int64_t month = shifted_month < 10 ? shifted_month + 3 : shifted_month - 9;
  return {year_of_era + era * 400 + (month <= 2 ? 1 : 0), month, day};
}

static bool leap_year(int64_t year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

bool valid_calendar_day(int64_t year, int64_t month, int64_t day) {
  static const int month_days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // The month must be checked before it indexes the table.
  if (month < 1 || month > 12 || day < 1) return false;
  int64_t last = month_days[month - 1] + (month == 2 && leap_year(year) ? 1 : 0);
  return day <= last;
}

int64_t date_to_seconds(int64_t year, int64_t month, int64_t day, int64_t hour, int64_t minute, int64_t second) {
  return days_from_civil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second;
}

static QString two_digits(int64_t value) { return QString::number(value).rightJustified(2, u'0'); }

QString date_text_of(int64_t seconds) {
  CivilDate date = civil_from_days(floor_divide(seconds, 86400));
  return two_digits(date.day) + u'-' + two_digits(date.month) + u'-' +
         QString::number(date.year).rightJustified(4, u'0');
}

QString time_text_of(int64_t seconds) {
  // Second -1 belongs to day -1, leaving 86399, shown as 23:59:59.
  int64_t in_day = seconds - floor_divide(seconds, 86400) * 86400;
  return two_digits(in_day / 3600) + u':' + two_digits(in_day / 60 % 60) + u':' + two_digits(in_day % 60);
}

QString date_time_text_of(int64_t seconds) { return date_text_of(seconds) + u' ' + time_text_of(seconds); }

DateParts date_parts_of(int64_t seconds) {
  int64_t days = floor_divide(seconds, 86400);
  CivilDate date = civil_from_days(days);
  int64_t in_day = seconds - days * 86400;
  return {date.year, date.month, date.day, in_day / 3600, in_day / 60 % 60, in_day % 60};
}

// The inner remainder can be as low as -6; adding 11 makes it positive. Day 0 gives 4, day -1
// gives 3.
int64_t day_of_week(int64_t seconds) {
  // 01-01-1970 was a Thursday.
  return (floor_divide(seconds, 86400) % 7 + 11) % 7;
}

QString day_name_of(int64_t seconds) {
  static const QString names = QStringLiteral("Sunday,Monday,Tuesday,Wednesday,Thursday,Friday,Saturday");
  return names.split(u',').at(day_of_week(seconds));
}

int64_t date_field_value(const QString& field) {
  qsizetype pos = 0;
  while (pos < field.size() && field[pos] == u' ') ++pos;
  bool minus = false;
  if (pos < field.size() && (field[pos] == u'+' || field[pos] == u'-')) minus = field[pos++] == u'-';
  int64_t value = 0;
  // Past 100000000 further digits are skipped without being added, so the value cannot overflow.
  for (; pos < field.size() && field[pos] >= u'0' && field[pos] <= u'9'; ++pos)
    value = value > 100000000 ? value : value * 10 + (field[pos].unicode() - u'0');
  return minus ? -value : value;
}

static QString trim_spaces(const QString& text) {
  qsizetype first = 0, last = text.size();
  while (first < last && text[first] == u' ') ++first;
  while (last > first && text[last - 1] == u' ') --last;
  return text.mid(first, last - first);
}

// Seconds into the day of "h[:m[:s]]", or -1.
static int64_t time_part_seconds(const QString& text) {
  // A missing field reads as an empty string and so as 0: "9:30" gives 34200. Fields after the
  // third are ignored.
  QStringList fields = text.split(u':');
  int64_t hour = date_field_value(fields.value(0));
  int64_t minute = date_field_value(fields.value(1));
  int64_t second = date_field_value(fields.value(2));
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) return -1;
  return hour * 3600 + minute * 60 + second;
}

int64_t parse_date_text(const QString& text) {
  QString whole = trim_spaces(text);
  qsizetype space = whole.indexOf(u' ');
  QString date_part = space < 0 ? whole : whole.left(space);
  // Only the date part is rewritten, so one split handles all three separators.
  date_part.replace(u'/', u'-').replace(u'.', u'-');
  QStringList fields = date_part.split(u'-');
  if (fields.size() != 3) return -1;
  int64_t year, month = date_field_value(fields[1]), day;
  // The length decides, not the value: "0024" would be taken as a year.
  if (fields[0].size() == 4) {
    year = date_field_value(fields[0]);
    day = date_field_value(fields[2]);
  } else {
    day = date_field_value(fields[0]);
    year = date_field_value(fields[2]);
    // 24 becomes 2024, while 100 stays and fails the range check below.
    if (year < 100) year += 2000;
  }
  // Starting at 1970 keeps every valid result at 0 or more, so -1 is unambiguous.
  if (month < 1 || month > 12 || day < 1 || day > 31 || year < 1970 || year > 2099) return -1;
  if (!valid_calendar_day(year, month, day)) return -1;
  int64_t in_day = space < 0 ? 0 : time_part_seconds(trim_spaces(whole.mid(space + 1)));
  if (in_day < 0) return -1;
  return date_to_seconds(year, month, day, 0, 0, 0) + in_day;
}

}  // namespace tarvelo
