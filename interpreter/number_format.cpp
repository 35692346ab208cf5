// The texts of numbers: the plain and PRINT forms, STR$'s fixed and exponent
// forms, FORMAT$'s printf-like conversions, integers in any base, and the
// decimal text-to-double conversion. Nothing here depends on the C locale:
// digits come from std::to_chars / std::from_chars and our own code.

#include "interpreter/number_format.h"
#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include "interpreter/errors.h"
#include "interpreter/numeric.h"
#include "interpreter/scanner.h"

namespace tarvelo {

static QString special_number_text(double value) {
  if (std::isnan(value)) return QStringLiteral("NaN");
  return value > 0 ? QStringLiteral("+Infinity") : QStringLiteral("-Infinity");
}

QString fixed_number_text(double value, int64_t decimals) {
  if (!std::isfinite(value)) return special_number_text(value);
  if (value == 0) value = 0;  // a negative zero prints as 0
  int precision = static_cast<int>(decimals < 0 ? 0 : decimals > 512 ? 512 : decimals);
  // 309 integer digits, the point, 512 decimals and a sign fit.
  char buffer[1024];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, precision);
  return QString::fromLatin1(buffer, result.ptr - buffer);
}

// Trailing zeros after a point go, and then the point if nothing follows it.
static void strip_trailing_zeros(QString& text) {
  if (!text.contains(u'.')) return;
  qsizetype end = text.size();
  while (end > 0 && text[end - 1] == u'0') --end;
  if (end > 0 && text[end - 1] == u'.') --end;
  text.truncate(end);
}

static QString trimmed_fixed_text(double value) {
  QString text = fixed_number_text(value, 10);
  strip_trailing_zeros(text);
  return text;
}

// A whole number's digits written straight into the text: STR$ and PRINT
// of a counter are the common case (bench/RESULTS.md, "Strings appended in place").
int integer_digits(int64_t n, char16_t* buffer) {
  int pos = whole_number_width;
  uint64_t magnitude = n < 0 ? 0 - static_cast<uint64_t>(n) : static_cast<uint64_t>(n);
  do {
    buffer[--pos] = static_cast<char16_t>(u'0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  if (n < 0) buffer[--pos] = u'-';
  return whole_number_width - pos;
}

int whole_number_digits(double value, char16_t* buffer) {
  if (!(value == std::floor(value) && std::fabs(value) < 1e15)) return 0;
  return integer_digits(static_cast<int64_t>(value), buffer);
}

QString number_to_text(double value) {
  char16_t digits[whole_number_width];
  if (const int count = whole_number_digits(value, digits))
    return QString(reinterpret_cast<const QChar*>(digits + whole_number_width - count), count);
  return trimmed_fixed_text(value);
}

QString number_to_print_text(double value) {
  QString text = number_to_text(value);
  return value >= 0 ? QStringLiteral(" ") + text : text;
}

// value * 10^power without overflowing the power itself for tiny values.
static double scale_by_power_of_ten(double value, int64_t power) {
  if (power <= 0) return value / std::pow(10.0, static_cast<double>(-power));
  if (power <= 300) return value * std::pow(10.0, static_cast<double>(power));
  return value * 1e300 * std::pow(10.0, static_cast<double>(power - 300));
}

static int64_t decimal_exponent(double magnitude) {
  return magnitude > 0 ? rounded_integer(std::floor(std::log10(magnitude))) : 0;
}

// The integer part of a positive fixed text has two digits or more.
static bool reads_ten_or_more(const QString& fixed) {
  qsizetype point = fixed.indexOf(u'.');
  return (point < 0 ? fixed.size() : point) >= 2;
}

// The exponent form of a finite magnitude: a mantissa from 1 to below 10
// with the decimals, the letter, the exponent's sign and at least two digits.
// A mantissa below 1 (log10 rounding) is corrected first, so the correction
// of a mantissa that rounds up to 10 is the last word.
static QString exponent_text(double magnitude, int64_t decimals, QChar letter, bool strip_zeros) {
  int64_t exponent = 0;
  double mantissa = 0;
  if (magnitude != 0) {
    exponent = decimal_exponent(magnitude);
    mantissa = scale_by_power_of_ten(magnitude, -exponent);
    if (mantissa < 1) {
      mantissa *= 10;
      exponent -= 1;
    }
    if (reads_ten_or_more(fixed_number_text(mantissa, decimals))) {
      mantissa /= 10;
      exponent += 1;
    }
  }
  QString text = fixed_number_text(mantissa, decimals);
  if (strip_zeros) strip_trailing_zeros(text);
  text += letter;
  text += exponent >= 0 ? u'+' : u'-';
  text += QString::number(exponent < 0 ? -exponent : exponent).rightJustified(2, u'0');
  return text;
}

int64_t bounded_ties_even(double value, int64_t low, int64_t high) {
  double rounded = round_ties_even(value);
  if (std::isnan(rounded)) return rounded_integer(rounded);
  if (rounded < static_cast<double>(low)) return low;
  if (rounded > static_cast<double>(high)) return high;
  return rounded_integer(rounded);
}

// The integer part of a STR$ body: up to its point, else up to its "e".
static qsizetype integer_part_length(const QString& body) {
  qsizetype end = body.indexOf(u'.');
  if (end < 0) end = body.indexOf(u'e');
  return end < 0 ? body.size() : end;
}

QString format_str_number(double value, double width, double decimals, bool has_decimals,
                          const QString& padding) {
  QChar pad = padding.isEmpty() ? QChar(u' ') : padding[0];
  int64_t field = bounded_ties_even(std::fabs(width), 0, max_string_length + 1);
  if (error_flag) return QString();
  QString sign;
  QString body;
  if (!std::isfinite(value)) {
    // The special texts carry their own sign.
    body = special_number_text(value);
  } else {
    sign = value < 0 ? QStringLiteral("-") : width < 0 ? QStringLiteral("+") : QString();
    double magnitude = std::fabs(value);
    if (!has_decimals) {
      body = number_to_text(magnitude);
    } else {
      int64_t places = bounded_ties_even(decimals, -513, 513);
      if (error_flag) return QString();
      if (places >= 0)
        body = fixed_number_text(magnitude, places);
      else
        body = exponent_text(magnitude, -places, u'e', false);
    }
  }
  qsizetype used = sign.size() + integer_part_length(body);
  qsizetype fill = field > used ? field - used : 0;
  if (string_too_long(fill + sign.size() + body.size())) return QString();
  if (pad == u' ') return QString(fill, u' ') + sign + body;
  return sign + QString(fill, pad) + body;
}

static QString unescape_percent(QString text) { return text.replace(QStringLiteral("%%"), QStringLiteral("%")); }

// The first "%" that does not start a "%%" pair; -1 when there is none.
static qsizetype find_conversion(const QString& format) {
  for (qsizetype i = 0; i < format.size(); ++i) {
    if (format[i] != u'%') continue;
    if (i + 1 < format.size() && format[i + 1] == u'%') {
      ++i;
      continue;
    }
    return i;
  }
  return -1;
}

// Decimal digits at pos, stopping the value at cap so it stays bounded.
static int64_t read_format_digits(const QString& format, qsizetype& pos, int64_t cap) {
  int64_t value = 0;
  while (pos < format.size() && format[pos] >= u'0' && format[pos] <= u'9') {
    value = value * 10 + (format[pos].unicode() - u'0');
    if (value > cap) value = cap;
    ++pos;
  }
  return value;
}

struct PrintfConversion {
  QString flags;
  int64_t width = 0;
  int64_t precision = 0;
  bool has_precision = false;
  QChar letter;  // null when the format ends after the flags and numbers
};

static QString general_body(double magnitude, const PrintfConversion& conversion) {
  int64_t precision = conversion.has_precision ? conversion.precision : 6;
  if (precision == 0) precision = 1;
  bool keep_zeros = conversion.flags.contains(u'#');
  int64_t exponent = decimal_exponent(magnitude);
  if (magnitude != 0 && (exponent < -4 || exponent >= precision))
    return exponent_text(magnitude, precision - 1, conversion.letter == u'G' ? u'E' : u'e', !keep_zeros);
  QString body = fixed_number_text(magnitude, magnitude == 0 ? precision - 1 : precision - exponent - 1);
  if (!keep_zeros) strip_trailing_zeros(body);
  return body;
}

// The sign text and body of one conversion; false after an error.
static bool printf_body(double value, const PrintfConversion& conversion, QString& sign, QString& body) {
  if (!std::isfinite(value)) {
    body = special_number_text(value);
    return true;
  }
  const QString& flags = conversion.flags;
  sign = value < 0 ? QStringLiteral("-")
         : flags.contains(u'+') ? QStringLiteral("+")
         : flags.contains(u' ') ? QStringLiteral(" ")
                                : QString();
  double magnitude = std::fabs(value);
  int64_t precision = conversion.has_precision ? conversion.precision : 6;
  switch (conversion.letter.unicode()) {
    case u'f':
    case u'F': body = fixed_number_text(magnitude, precision); break;
    case u'e':
    case u'E': body = exponent_text(magnitude, precision, conversion.letter, false); break;
    case u'd':
    case u'i': body = fixed_number_text(round_half_away(magnitude), 0); break;
    case u'x':
    case u'X': {
      int64_t pattern = rounded_integer(value);
      if (error_flag) return false;
      body = integer_to_base_text(pattern, 16, 0);
      if (conversion.letter == u'x') body = body.toLower();
      sign.clear();
      break;
    }
    default: body = general_body(magnitude, conversion); break;
  }
  return true;
}

QString format_printf_number(double value, const QString& format) {
  qsizetype percent = find_conversion(format);
  if (percent < 0) return unescape_percent(format);
  QString prefix = unescape_percent(format.left(percent));
  PrintfConversion conversion;
  qsizetype pos = percent + 1;
  while (pos < format.size() && QStringLiteral("-+ 0#").contains(format[pos])) conversion.flags += format[pos++];
  conversion.width = read_format_digits(format, pos, max_string_length + 1);
  if (pos < format.size() && format[pos] == u'.') {
    ++pos;
    conversion.has_precision = true;
    conversion.precision = read_format_digits(format, pos, 100000);
  }
  if (pos < format.size()) conversion.letter = format[pos++];
  QString suffix = unescape_percent(format.mid(pos));

  QString sign;
  QString body;
  if (!printf_body(value, conversion, sign, body)) return QString();
  qsizetype length = sign.size() + body.size();
  qsizetype fill = conversion.width > length ? conversion.width - length : 0;
  if (string_too_long(prefix.size() + length + fill + suffix.size())) return QString();
  QString field;
  if (fill == 0)
    field = sign + body;
  else if (conversion.flags.contains(u'-'))
    field = sign + body + QString(fill, u' ');
  else if (conversion.flags.contains(u'0') && std::isfinite(value))
    field = sign + QString(fill, u'0') + body;
  else
    field = QString(fill, u' ') + sign + body;
  return prefix + field + suffix;
}

QString integer_to_base_text(int64_t value, int64_t base, int64_t width) {
  static const char digits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  if (base < 2 || base > 36) base = 10;
  bool negative = value < 0;
  // Bases 2, 8 and 16 show a negative number as its 64-bit pattern.
  bool pattern = base == 2 || base == 8 || base == 16;
  uint64_t magnitude = !negative || pattern ? static_cast<uint64_t>(value) : 0 - static_cast<uint64_t>(value);
  char buffer[72];
  int pos = sizeof buffer;
  do {
    buffer[--pos] = digits[magnitude % static_cast<uint64_t>(base)];
    magnitude /= static_cast<uint64_t>(base);
  } while (magnitude != 0);
  QString text = QString::fromLatin1(buffer + pos, static_cast<qsizetype>(sizeof buffer) - pos);
  QString sign = negative && !pattern ? QStringLiteral("-") : QString();
  // The zeros go between the sign and the digits.
  if (width > sign.size() + text.size()) {
    if (string_too_long(width)) return QString();
    text = text.rightJustified(width - sign.size(), u'0');
  }
  return sign + text;
}

static bool is_decimal_digit(QChar c) { return c >= u'0' && c <= u'9'; }

// One conversion for every text a program turns into a number (VAL, INPUT's
// answers, READ's items), so the same text never gives two values.
double decimal_text_to_number(const QString& text, qsizetype* used) {
  qsizetype i = 0, n = text.size();
  while (i < n && is_blank(text[i])) ++i;
  qsizetype start = i;
  if (used) *used = 0;
  bool negative = false;
  if (i < n && (text[i] == u'+' || text[i] == u'-')) negative = text[i++] == u'-';
  if (QStringView(text).mid(i).startsWith(u"Infinity")) {
    if (used) *used = i + 8;
    return negative ? -INFINITY : INFINITY;
  }
  if (QStringView(text).mid(i).startsWith(u"NaN") && i == start) {
    if (used) *used = i + 3;
    return NAN;
  }
  // Plain whole numbers of up to 15 digits are exact as doubles, so they
  // need no general conversion (bench/RESULTS.md, "Strings appended in place").
  {
    qsizetype j = i;
    int64_t whole = 0;
    while (j < n && j - i < 16 && is_decimal_digit(text[j])) whole = whole * 10 + (text[j++].unicode() - u'0');
    const qsizetype count = j - i;
    const bool ends = j == n || !(is_decimal_digit(text[j]) || text[j] == u'.' || text[j] == u'e' || text[j] == u'E');
    if (count > 0 && count <= 15 && ends) {
      if (used) *used = j;
      const double value = static_cast<double>(whole);
      return negative ? -value : value;
    }
  }
  std::string digits;
  // Where the first significant digit stands relative to the point tells
  // overflow from underflow when the conversion is out of range.
  int64_t magnitude = 0;
  bool seen_significant = false, seen_point = false, seen_digit = false;
  for (; i < n; ++i) {
    QChar c = text[i];
    if (is_decimal_digit(c)) {
      seen_digit = true;
      if (c != u'0') seen_significant = true;
      if (!seen_point && seen_significant) ++magnitude;
      if (seen_point && !seen_significant) --magnitude;
      digits += static_cast<char>(c.unicode());
    } else if (c == u'.' && !seen_point) {
      seen_point = true;
      digits += '.';
    } else {
      break;
    }
  }
  if (!seen_digit) return 0;
  if (i < n && (text[i] == u'e' || text[i] == u'E')) {
    qsizetype j = i + 1;
    std::string exponent = "e";
    if (j < n && (text[j] == u'+' || text[j] == u'-')) exponent += static_cast<char>(text[j++].unicode());
    qsizetype first = j;
    while (j < n && is_decimal_digit(text[j])) exponent += static_cast<char>(text[j++].unicode());
    if (j > first) {
      digits += exponent;
      i = j;
      int64_t value = 0;
      for (qsizetype k = first; k < j && value < 100000; ++k) value = value * 10 + (text[k].unicode() - u'0');
      magnitude += exponent[1] == '-' ? -value : value;
    }
  }
  if (used) *used = i;
  double value = 0;
  auto [end, status] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (status == std::errc::result_out_of_range) value = magnitude > 0 ? INFINITY : 0.0;
  return negative ? -value : value;
}

}  // namespace tarvelo
