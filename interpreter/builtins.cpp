// The built-in functions that need no other subsystem's state: arithmetic,
// trigonometry, text, number-to-text conversions, the clock functions and
// INKEY$. It owns the list of built-in names and RND's seeding; the
// evaluator reads the arguments and hands the special names elsewhere.

#include "interpreter/builtins.h"
#include <cmath>
#include <cstring>
#include <utility>
#include <QHash>
#include <QSet>
#include <QStringList>
#include "interpreter/console.h"
#include "interpreter/date_functions.h"
#include "interpreter/errors.h"
#include "interpreter/number_format.h"
#include "interpreter/numeric.h"
#include "interpreter/run.h"
#include "interpreter/simulated_clock.h"
#include "platform/clock.h"
#include "platform/random.h"

namespace tarvelo {

// Computes built-in functions from arguments that are already evaluated, steered by one table of
// rules. A name is looked up once as a BuiltinRule; call_builtin_rule then checks the count and
// kinds against it and switches on its id to the helper that fills the result. Helpers report
// trouble through the shared error flag and leave the result unset, so callers must test that flag
// after a conversion that can raise. The quick functions skip the checks for simple one-argument
// cases and share their arithmetic with the full path. INKEY$, POS, TIMER and RND also depend on
// state outside their arguments.
enum class Builtin {
  Other, Pi, DateText, TimeText, Timer, Inkey, Pos, Rnd, Max, Min, Len, Ucase, Lcase, Val, Asc,
  Left, Right, Mid, Instr, StringOf, Byte, Bit, Atan2, Choice, Field, Base, Trim, DateTime,
  Epoch, Day, Tab, Str, Hex, Bin, Oct, Format, Abs, Int, Fix, Cint, Sgn, Sqr, Sin, Cos, Tan,
  Atn, Acos, Asin, Exp, Log, Rad, Deg, Chr, Space,
};

// What a function accepts: the count range, the kind of each argument
// ('n' number, 's' string, 'a' any, '-' checked when computed, 'w' TRIM$'s
// where; the last letter repeats) and the end of its count message.
struct BuiltinRule {
  // Selects the case in call_builtin_rule; a new function needs an enumerator, a table row and a
  // case there.
  Builtin id;
  int64_t min_count;
  int64_t max_count;
  const char* kinds;
  const char* count_message;
};

struct NamedRule {
  const char* name;
  BuiltinRule rule;
};

static const char* const no_arguments = " takes no arguments";
static const char* const one_argument = " needs one argument";
static const char* const two_arguments = " needs two arguments";
static const char* const one_or_two = " needs one or two arguments";
static const char* const date_argument = " needs one argument (a date string or NOW)";

// An upper limit of INT64_MAX means no limit. Zero-argument rows can have empty kinds because the
// kind loop never runs for them.
static const NamedRule builtin_rules[] = {
    {"PI", {Builtin::Pi, 0, 0, "", no_arguments}},
    {"DATE$", {Builtin::DateText, 0, 0, "", no_arguments}},
    {"TIME$", {Builtin::TimeText, 0, 0, "", no_arguments}},
    {"TIMER", {Builtin::Timer, 0, 0, "", no_arguments}},
    {"INKEY$", {Builtin::Inkey, 0, 0, "", no_arguments}},
    {"POS", {Builtin::Pos, 0, 0, "", no_arguments}},
    {"RND", {Builtin::Rnd, 0, 1, "a", " takes at most one argument"}},
    {"MAX", {Builtin::Max, 1, INT64_MAX, "n", " needs arguments"}},
    {"MIN", {Builtin::Min, 1, INT64_MAX, "n", " needs arguments"}},
    {"LEN", {Builtin::Len, 1, 1, "s", one_argument}},
    {"UCASE$", {Builtin::Ucase, 1, 1, "s", one_argument}},
    {"LCASE$", {Builtin::Lcase, 1, 1, "s", one_argument}},
    {"VAL", {Builtin::Val, 1, 1, "s", one_argument}},
    {"ASC", {Builtin::Asc, 1, 1, "s", one_argument}},
    {"LEFT$", {Builtin::Left, 2, 2, "sn", two_arguments}},
    {"RIGHT$", {Builtin::Right, 2, 2, "sn", two_arguments}},
    {"MID$", {Builtin::Mid, 2, 3, "sn", " needs two or three arguments"}},
    {"INSTR", {Builtin::Instr, 2, 3, "-", " needs two or three arguments"}},
    {"STRING$", {Builtin::StringOf, 2, 2, "na", two_arguments}},
    {"BYTE", {Builtin::Byte, 2, 2, "sn", two_arguments}},
    {"BIT", {Builtin::Bit, 2, 2, "n", two_arguments}},
    {"ATAN2", {Builtin::Atan2, 2, 2, "n", two_arguments}},
    {"CHOICE", {Builtin::Choice, 3, 3, "na", " needs three arguments"}},
    {"FIELD$", {Builtin::Field, 3, 4, "sns", " needs three or four arguments"}},
    {"BASE$", {Builtin::Base, 2, 3, "n", " needs two or three arguments"}},
    {"TRIM$", {Builtin::Trim, 1, 3, "ssw", " needs one to three arguments"}},
    {"DATETIME$", {Builtin::DateTime, 0, 1, "n", " needs one argument (a number or NOW)"}},
    {"EPOCH", {Builtin::Epoch, 0, 1, "s", date_argument}},
    {"DAY$", {Builtin::Day, 0, 1, "s", date_argument}},
    {"TAB", {Builtin::Tab, 0, INT64_MAX, "a", ""}},
    {"STR$", {Builtin::Str, 1, 4, "nnns", " needs one to four arguments"}},
    {"HEX$", {Builtin::Hex, 1, 2, "n", one_or_two}},
    {"BIN$", {Builtin::Bin, 1, 2, "n", one_or_two}},
    {"OCT$", {Builtin::Oct, 1, 2, "n", one_or_two}},
    {"FORMAT$", {Builtin::Format, 1, 2, "ns", one_or_two}},
    {"ABS", {Builtin::Abs, 1, 1, "n", one_argument}},
    {"INT", {Builtin::Int, 1, 1, "n", one_argument}},
    {"FIX", {Builtin::Fix, 1, 1, "n", one_argument}},
    {"CINT", {Builtin::Cint, 1, 1, "n", one_argument}},
    {"SGN", {Builtin::Sgn, 1, 1, "n", one_argument}},
    {"SQR", {Builtin::Sqr, 1, 1, "n", one_argument}},
    {"SIN", {Builtin::Sin, 1, 1, "n", one_argument}},
    {"COS", {Builtin::Cos, 1, 1, "n", one_argument}},
    {"TAN", {Builtin::Tan, 1, 1, "n", one_argument}},
    {"ATN", {Builtin::Atn, 1, 1, "n", one_argument}},
    {"ACOS", {Builtin::Acos, 1, 1, "n", one_argument}},
    {"ASIN", {Builtin::Asin, 1, 1, "n", one_argument}},
    {"EXP", {Builtin::Exp, 1, 1, "n", one_argument}},
    {"LOG", {Builtin::Log, 1, 1, "n", one_argument}},
    {"RAD", {Builtin::Rad, 1, 1, "n", one_argument}},
    {"DEG", {Builtin::Deg, 1, 1, "n", one_argument}},
    {"CHR$", {Builtin::Chr, 1, 1, "n", one_argument}},
    {"SPACE$", {Builtin::Space, 1, 1, "n", one_argument}},
};

// Every other listed name is checked as a one-number function.
static const BuiltinRule other_rule{Builtin::Other, 1, 1, "n", one_argument};

// The hash is built on the first call and never changed afterwards, so the returned reference
// stays valid for the rest of the run. A name without a row gets other_rule.
static const BuiltinRule& builtin_rule(const QString& name) {
  const BuiltinRule& other = other_rule;
  static const QHash<QString, BuiltinRule> rules = [] {
    QHash<QString, BuiltinRule> table;
    for (const NamedRule& row : builtin_rules) table.insert(QString::fromLatin1(row.name), row.rule);
    return table;
  }();
  auto found = rules.constFind(name);
  return found == rules.constEnd() ? other : found.value();
}

static const QString where_kind_message = QStringLiteral("TRIM$: where must be \"L\", \"R\" or \"B\"");

// The count first, then each argument's kind, left to right.
static bool check_arguments(const QString& name, const BuiltinRule& rule, const ArgumentArray& args, int64_t count) {
  // Tested before the count, so TAB gives this message whatever arguments it has.
  if (rule.id == Builtin::Tab) {
    raise_error(QStringLiteral("TAB() can only be used in PRINT"));
    return false;
  }
  if (count < rule.min_count || count > rule.max_count) {
    raise_error(name + QString::fromLatin1(rule.count_message));
    return false;
  }
  // No letters: any kind; past the last letter, the last letter again.
  const char* next_kind = rule.kinds;
  char kind = 'a';
  for (int64_t i = 0; i < count; ++i) {
    // FIELD$ has the letters sns, so four arguments are checked as s, n, s, s; MAX has just n,
    // which serves for all its arguments. The letters a and - match none of the tests below and
    // let the argument through.
    if (*next_kind) kind = *next_kind++;
    const ValueRecord& arg = args[static_cast<size_t>(i)];
    if (kind == 'n' && !require_number(arg)) return false;
    if (kind == 's' && !require_string(arg)) return false;
    // Kind 1 is a string. TRIM$'s third argument gets a message of its own instead of the general
    // one from require_string.
    if (kind == 'w' && arg.kind != 1) {
      raise_error(where_kind_message);
      return false;
    }
  }
  return true;
}

// The set is a list of single characters, not a word. Trimming xxaxx by x gives a with B, axx with
// L and xxa with R; any other where returns the text unchanged.
QString trim_characters(const QString& text, const QString& set, const QString& where) {
  qsizetype first = 0, last = text.size();
  if (where == u"L" || where == u"B")
    while (first < last && set.contains(text[first])) ++first;
  // Stops at first, so a text made up entirely of set characters becomes empty instead of the two
  // ends crossing.
  if (where == u"R" || where == u"B")
    while (last > first && set.contains(text[last - 1])) --last;
  return text.mid(first, last - first);
}

// Fields count from 1. In 1,"2,3",4 with a comma and a double quote, field 2 is 2,3: the quote
// marks are dropped and the comma between them does not split.
QString extract_field(const QString& text, int64_t n, const QString& delimiters, const QString& quotes) {
  int64_t counter = 1;
  QString collected;
  bool in_quotes = false;
  for (QChar ch : text) {
    // Quotes are tested before delimiters, so a character in both sets acts as a quote. Any quote
    // character ends a quoted part, whichever one opened it.
    if (!quotes.isEmpty() && quotes.contains(ch)) {
      in_quotes = !in_quotes;
    } else if (!in_quotes && delimiters.contains(ch)) {
      if (counter == n) return trim_characters(collected, QStringLiteral(" "), QStringLiteral("B"));
      ++counter;
      collected.clear();
    } else {
      collected += ch;
    }
  }
  // The last field has no delimiter behind it and is returned here. A number of 0, or one past the
  // last field, gives an empty string without an error.
  return counter == n ? trim_characters(collected, QStringLiteral(" "), QStringLiteral("B")) : QString();
}

// The cast wraps negative seeds, so -1 becomes 2^64 - 1 and is still a distinct seed.
void seed_random(int64_t seed) { seed_random_generator(static_cast<uint64_t>(seed)); }

// The divisor is one more than the bound passed, which keeps the fraction below 1.
double random_fraction() { return static_cast<double>(random_integer(2147483646)) / 2147483647.0; }

void reset_builtins() { reset_random(); }

// Integer arguments of the built-ins round ties to even. A value that must
// be a signed 64-bit integer (HEX$, BIT ...) raises beyond that range.
static int64_t ties_even_integer(double value) { return rounded_integer(round_ties_even(value)); }

// A count of characters to build: beyond the limit it raises "String too long".
static int64_t text_count(double value) { return bounded_ties_even(value, 0, max_string_length + 1); }

// Needed after case conversion, because upper case can be longer than its source: the German sharp
// s becomes SS. string_too_long raises the error.
static void set_built_text(ValueRecord& out, QString&& text) {
  if (!string_too_long(text.size())) set_string_value(out, std::move(text));
}

// The one-number functions: false (result untouched) when x is outside
// the function's domain.
static bool number_function_result(Builtin id, double x, double& result) {
  switch (id) {
    case Builtin::Abs: result = std::fabs(x); return true;
    // INT rounds down, FIX toward zero and CINT halves away from zero, so -2.5 gives -3, -2 and
    // -3. Integer arguments elsewhere round ties to even instead.
    case Builtin::Int: result = std::floor(x); return true;
    case Builtin::Fix: result = std::trunc(x); return true;
    case Builtin::Cint: result = round_half_away(x); return true;
    case Builtin::Sgn: result = x > 0 ? 1 : x < 0 ? -1 : 0; return true;
    case Builtin::Sin: result = std::sin(x); return true;
    case Builtin::Cos: result = std::cos(x); return true;
    case Builtin::Tan: result = std::tan(x); return true;
    case Builtin::Atn: result = std::atan(x); return true;
    case Builtin::Exp: result = std::exp(x); return true;
    case Builtin::Rad: result = x * 3.141592653589793 / 180; return true;
    case Builtin::Deg: result = x * 180 / 3.141592653589793; return true;
    case Builtin::Sqr:
    case Builtin::Acos:
    case Builtin::Asin:
    case Builtin::Log: {
      // Written as negated tests so that NaN, which fails each comparison, counts as inside and
      // comes out as NaN rather than as an error.
      bool inside = id == Builtin::Sqr ? !(x < 0) : id == Builtin::Log ? !(x <= 0) : !(x < -1 || x > 1);
      if (!inside) return false;
      result = id == Builtin::Sqr ? std::sqrt(x) : id == Builtin::Log ? std::log(x)
               : id == Builtin::Acos ? std::acos(x) : std::asin(x);
      return true;
    }
    default:
      result = 0;  // a listed name without a rule of its own gives 0
      return true;
  }
}

// Must agree with number_function_result: an id listed here without a case there would quietly
// give 0 through quick_number_function.
static bool is_number_function(Builtin id) {
  switch (id) {
    case Builtin::Abs: case Builtin::Int: case Builtin::Fix: case Builtin::Cint: case Builtin::Sgn:
    case Builtin::Sin: case Builtin::Cos: case Builtin::Tan: case Builtin::Atn: case Builtin::Exp:
    case Builtin::Rad: case Builtin::Deg: case Builtin::Sqr: case Builtin::Acos: case Builtin::Asin:
    case Builtin::Log:
      return true;
    default:
      return false;
  }
}

static void number_function(Builtin id, double x, ValueRecord& out) {
  double result = 0;
  if (!number_function_result(id, x, result)) {
    raise_error(QStringLiteral("Number out of bounds"));
    return;
  }
  set_number_value(out, result);
}

static void extreme_function(bool largest, const ArgumentArray& args, int64_t count, ValueRecord& out) {
  // The rule's minimum of one argument guarantees that this element was given. A NaN here stays
  // the result, while a later NaN is passed over, since comparisons with it are false.
  double best = args[0].number;
  for (int64_t i = 1; i < count; ++i) {
    double candidate = args[static_cast<size_t>(i)].number;
    if (largest ? candidate > best : candidate < best) best = candidate;
  }
  set_number_value(out, best);
}

static void mid_function(const QString& text, const ArgumentArray& args, int64_t count, ValueRecord& out) {
  // Clamped to one step outside the valid positions, so a start below 1 is still seen as 0 and
  // raises, while one past the end gives an empty string. MID$ of HELLO from 2 for 3 is mid(1, 3),
  // which is ELL.
  int64_t start = bounded_ties_even(args[1].number, 0, text.size() + 1);
  if (error_flag) return;
  if (start < 1) {
    raise_error(QStringLiteral("Number out of bounds"));
    return;
  }
  // Negative lengths are kept as -1 and turned into an empty string below, because QString::mid
  // takes a negative length as the whole rest.
  int64_t length = count < 3 ? text.size() : bounded_ties_even(args[2].number, -1, text.size());
  if (error_flag) return;
  set_string_value(out, start > text.size() || length < 0 ? QString() : text.mid(start - 1, length));
}

static void instr_function(const ArgumentArray& args, int64_t count, ValueRecord& out) {
  // The optional start comes first in the call and shifts the strings by one. That is why the
  // table leaves INSTR's kinds to be checked here.
  size_t first = count == 3 ? 1 : 0;
  if (count == 3 && !require_number(args[0])) return;
  if (!require_string(args[first]) || !require_string(args[first + 1])) return;
  const QString& text = args[first].text;
  const QString& target = args[first + 1].text;
  int64_t from = count == 3 ? bounded_ties_even(args[0].number, 1, text.size() + 1) : 1;
  if (error_flag) return;
  // indexOf counts from 0 and gives -1 for no match, so adding 1 yields a position or 0. Searching
  // ABCAB for AB from 3 finds index 3 and gives 4. An empty target is made a miss, since indexOf
  // would find it at the start.
  qsizetype found = target.isEmpty() ? -1 : text.indexOf(target, from - 1);
  set_number_value(out, static_cast<double>(found + 1));
}

static void byte_function(const QString& text, double position, ValueRecord& out) {
  double rounded = round_ties_even(position);
  // The negated range test also refuses NaN, and it runs before the conversion to an index. An
  // empty text refuses every position.
  if (!(rounded >= 1 && rounded <= static_cast<double>(text.size()))) {
    raise_error(QStringLiteral("BYTE: byte ") + number_to_text(rounded) + QStringLiteral(" is outside the string"));
    return;
  }
  set_number_value(out, text[rounded_integer(rounded) - 1].unicode());
}

static void bit_function(double value, double bit, ValueRecord& out) {
  // The clamp to -1 and 64 keeps a huge bit number recognisable as outside 0 to 63, so the shift
  // below never exceeds 63.
  int64_t n = bounded_ties_even(bit, -1, 64);
  if (error_flag) return;
  if (n < 0 || n > 63) {
    raise_error(QStringLiteral("Number out of bounds"));
    return;
  }
  int64_t pattern = ties_even_integer(value);
  if (error_flag) return;
  // Negative values show their two's complement bits: bit 63 of -1 is 1. For 5, bits 0, 1 and 2
  // give 1, 0 and 1.
  set_number_value(out, static_cast<double>((static_cast<uint64_t>(pattern) >> n) & 1));
}

static void chr_function(double code, ValueRecord& out) {
  // Compared before rounding, so 254.6 gives code 255 and 255.4 is refused.
  if (!(code >= 0 && code <= 255)) {
    raise_error(QStringLiteral("Number out of bounds"));
    return;
  }
  set_string_value(out, QString(QChar(static_cast<char16_t>(ties_even_integer(code)))));
}

static void repeat_function(double times, const QString& unit, ValueRecord& out) {
  int64_t n = text_count(times);
  // Also catches an error from character_of_code, which runs while STRING$'s arguments are
  // prepared.
  if (error_flag) return;
  // A count below 1 gives an empty string, not an error. The empty unit is tested here because
  // unit[0] below needs a character; of a longer unit just the first is used, so 3 times ab is
  // aaa.
  if (n < 1 || unit.isEmpty()) {
    set_string_value(out, QString());
    return;
  }
  if (string_too_long(n)) return;
  set_string_value(out, QString(n, unit[0]));
}

// STRING$'s numeric character: its low 16 bits, whatever its size.
static QString character_of_code(double code) {
  double rounded = round_ties_even(code);
  if (!std::isfinite(rounded)) {
    // Called just for the error it raises on infinity or NaN; the result is not used.
    rounded_integer(rounded);
    return QString();
  }
  double low = std::fmod(rounded, 65536.0);
  // fmod keeps the sign of its first operand, so -1 stays -1 and becomes 65535 here; 65601 leaves
  // 65, the letter A.
  if (low < 0) low += 65536.0;
  return QString(QChar(static_cast<char16_t>(rounded_integer(low))));
}

static void base_text_function(double value, int64_t base, const ArgumentArray& args, size_t width_index,
                               int64_t count, ValueRecord& out) {
  int64_t n = ties_even_integer(value);
  // The width sits at index 1 for HEX$, BIN$ and OCT$ but at 2 for BASE$, whose base comes first.
  // The element is read if the call supplied it; otherwise the width is 0.
  int64_t width = static_cast<int64_t>(width_index) < count ? text_count(args[width_index].number) : 0;
  if (error_flag) return;
  QString text = integer_to_base_text(n, base, width);
  if (!error_flag) set_string_value(out, std::move(text));
}

static void base_function(const ArgumentArray& args, int64_t count, ValueRecord& out) {
  double base = round_ties_even(args[0].number);
  // The range applies to the rounded base, so 1.5 becomes 2 and 36.5 becomes 36, and both are
  // accepted.
  if (!(base >= 2 && base <= 36)) {
    raise_error(QStringLiteral("BASE$: the base must be 2 to 36"));
    return;
  }
  base_text_function(args[1].number, rounded_integer(base), args, 2, count, out);
}

static void trim_function(const ArgumentArray& args, int64_t count, ValueRecord& out) {
  QString set = count >= 2 ? args[1].text : QStringLiteral(" ");
  // With one or two arguments just the left side is trimmed; trimming the right takes an explicit
  // R or B.
  QString where = QStringLiteral("L");
  if (count == 3) {
    // Blanks around the word are dropped and its first letter decides, so " right " means R. A
    // blank or empty word leaves no letter and is refused.
    QString given = trim_characters(args[2].text, QStringLiteral(" "), QStringLiteral("B"));
    where = given.left(1).toUpper();
    if (where != u"L" && where != u"R" && where != u"B") {
      raise_error(QStringLiteral("TRIM$: where must be L, R or B"));
      return;
    }
  }
  set_string_value(out, trim_characters(args[0].text, set, where));
}

static void field_function(const ArgumentArray& args, int64_t count, ValueRecord& out) {
  const QString& text = args[0].text;
  // A text of 5 characters has at most 6 fields, so clamping to 7 keeps a huge number past the
  // last field and the result empty.
  int64_t n = bounded_ties_even(args[1].number, 0, text.size() + 2);
  if (error_flag) return;
  set_string_value(out, extract_field(text, n, args[2].text, count == 4 ? args[3].text : QString()));
}

static void str_function(const ArgumentArray& args, int64_t count, ValueRecord& out) {
  if (count == 1) {
    set_string_value(out, number_to_text(args[0].number));
    return;
  }
  // The flag tells the formatter whether the third number was given or is just the filler 0; the
  // padding text defaults to one blank.
  QString text = format_str_number(args[0].number, args[1].number, count >= 3 ? args[2].number : 0, count >= 3,
                                   count == 4 ? args[3].text : QStringLiteral(" "));
  if (!error_flag) set_string_value(out, std::move(text));
}

static void format_function(const ArgumentArray& args, int64_t count, ValueRecord& out) {
  QString text = format_printf_number(args[0].number, count == 2 ? args[1].text : QStringLiteral("%g"));
  if (!error_flag) set_string_value(out, std::move(text));
}

// The seconds a date function works on: the simulated clock for NOW (no
// argument), else its argument; -1 after an error.
static int64_t date_argument_seconds(Builtin id, const ArgumentArray& args, int64_t count) {
  if (count == 0) return simulated_now();
  if (id == Builtin::DateTime) {
    double seconds = round_ties_even(args[0].number);
    // Also refuses NaN, and keeps the conversion to an integer inside the range of dates.
    if (!(seconds >= first_date_seconds && seconds <= last_date_seconds)) {
      raise_error(QStringLiteral("Number out of bounds"));
      return -1;
    }
    return rounded_integer(seconds);
  }
  int64_t seconds = parse_date_text(args[0].text);
  // A negative result from the parser marks text it could not read, so the error is raised here
  // and date_function stops on the flag.
  if (seconds < 0) raise_error(QStringLiteral("Invalid date"));
  return seconds;
}

static void date_function(Builtin id, const ArgumentArray& args, int64_t count, ValueRecord& out) {
  int64_t seconds = date_argument_seconds(id, args, count);
  if (error_flag) return;
  if (id == Builtin::Epoch)
    set_number_value(out, static_cast<double>(seconds));
  else if (id == Builtin::Day)
    set_string_value(out, day_name_of(seconds));
  else
    set_string_value(out, date_time_text_of(seconds));
}

static void inkey_function(ValueRecord& out) {
  // Takes one key per call and removes it from the buffer. With no key waiting, left(1) is empty,
  // nothing is removed and the result is an empty string.
  QString key = key_buffer.left(1);
  key_buffer.remove(0, key.size());
  set_string_value(out, key);
}

// Never null: an unlisted name gives the address of other_rule. The pointer stays valid, so a
// caller may keep it and skip the lookup in call_builtin_rule.
const BuiltinRule* find_builtin_rule(const QString& name) { return &builtin_rule(name); }

void call_builtin_function(const QString& name, ArgumentArray& args, int64_t count, ValueRecord& out) {
  call_builtin_rule(&builtin_rule(name), name, args, count, out);
}

bool is_str_rule(const BuiltinRule* rule) { return rule && rule->id == Builtin::Str; }

// Checks neither count nor kind, so the caller must already have exactly one string argument.
// False means that this rule has no quick form, not that an error was raised.
bool quick_text_function(const BuiltinRule* rule, const QString& text, double& out) {
  if (!rule) return false;
  switch (rule->id) {
    case Builtin::Len: out = static_cast<double>(text.size()); return true;
    // The conversion passes leading blanks and stops at the first character
    // it cannot take, so the text needs no trimming first.
    case Builtin::Val: out = decimal_text_to_number(text); return true;
    case Builtin::Asc: out = text.isEmpty() ? 0 : text[0].unicode(); return true;
    default: return false;
  }
}

bool quick_number_function(const BuiltinRule* rule, double x, double& out) {
  if (!rule || !is_number_function(rule->id) || rule->min_count > 1 || rule->max_count < 1) return false;
  const char kind = rule->kinds[0];
  if (kind == 's' || kind == 'w') return false;
  // A value outside the domain also returns false and raises nothing; the error comes from
  // call_builtin_rule when the full path is taken.
  return number_function_result(rule->id, x, out);
}

void call_builtin_rule(const BuiltinRule* found, const QString& name, ArgumentArray& args, int64_t count,
                       ValueRecord& out) {
  // A count that does not fit the array is treated as no arguments, so the loops below cannot run
  // past it and functions that need arguments fail with their count message.
  if (count < 0 || static_cast<size_t>(count) > args.size()) count = 0;
  // Without a remembered rule the name is looked up. The name is needed even with one, for the
  // error messages.
  const BuiltinRule& rule = found ? *found : builtin_rule(name);
  if (!check_arguments(name, rule, args, count)) return;
  static const QString no_text;
  // With no arguments these are 0 and an empty string, so the shared values can be set before the
  // function is known.
  double x = count > 0 ? args[0].number : 0;
  // Bound to the argument itself, not to a copy of it.
  const QString& s = count > 0 ? args[0].text : no_text;
  switch (rule.id) {
    case Builtin::Pi: set_number_value(out, 3.141592653589793); break;
    case Builtin::DateText: set_string_value(out, date_text_of(simulated_now())); break;
    case Builtin::TimeText: set_string_value(out, time_text_of(simulated_now())); break;
    case Builtin::Timer: set_number_value(out, static_cast<double>(milliseconds_now() - timer_base)); break;
    case Builtin::Inkey: inkey_function(out); break;
    // The column counts from 1: with 5 characters pending on the line it is 6.
    case Builtin::Pos: set_number_value(out, static_cast<double>(pending_console_line.size() + 1)); break;
    // The argument, if given, has no influence on the number drawn.
    case Builtin::Rnd: set_number_value(out, random_fraction()); break;
    case Builtin::Max: extreme_function(true, args, count, out); break;
    case Builtin::Min: extreme_function(false, args, count, out); break;
    case Builtin::Len:
    case Builtin::Val:
    case Builtin::Asc: {
      double number = 0;
      // The returned flag can be ignored, because these three ids are exactly the ones it handles.
      quick_text_function(&rule, s, number);
      set_number_value(out, number);
      break;
    }
    case Builtin::Ucase: set_built_text(out, s.toUpper()); break;
    case Builtin::Lcase: set_built_text(out, s.toLower()); break;
    case Builtin::Left:
    case Builtin::Right: {
      // The clamp turns a negative count into 0. QString's left and right would take a negative
      // count as the whole string.
      int64_t n = bounded_ties_even(args[1].number, 0, s.size());
      if (!error_flag) set_string_value(out, rule.id == Builtin::Left ? s.left(n) : s.right(n));
      break;
    }
    case Builtin::Mid: mid_function(s, args, count, out); break;
    case Builtin::Instr: instr_function(args, count, out); break;
    case Builtin::StringOf:
      // A string argument supplies its first character; a number is turned into a character by its
      // code.
      repeat_function(x, args[1].kind == 1 ? args[1].text : character_of_code(args[1].number), out);
      break;
    case Builtin::Byte: byte_function(s, args[1].number, out); break;
    case Builtin::Bit: bit_function(x, args[1].number, out); break;
    case Builtin::Atan2: set_number_value(out, std::atan2(x, args[1].number)); break;
    case Builtin::Choice: {
      // Both alternatives were evaluated before the call, so this picks a value and does not skip
      // work. Nonzero takes the second argument, and the result has that argument's kind, number
      // or string.
      const ValueRecord& chosen = x != 0 ? args[1] : args[2];
      out.kind = chosen.kind;
      out.number = chosen.number;
      out.text = chosen.text;
      break;
    }
    case Builtin::Field: field_function(args, count, out); break;
    case Builtin::Base: base_function(args, count, out); break;
    case Builtin::Trim: trim_function(args, count, out); break;
    case Builtin::DateTime:
    case Builtin::Epoch:
    case Builtin::Day: date_function(rule.id, args, count, out); break;
    case Builtin::Str: str_function(args, count, out); break;
    case Builtin::Hex: base_text_function(x, 16, args, 1, count, out); break;
    case Builtin::Bin: base_text_function(x, 2, args, 1, count, out); break;
    case Builtin::Oct: base_text_function(x, 8, args, 1, count, out); break;
    case Builtin::Format: format_function(args, count, out); break;
    case Builtin::Chr: chr_function(x, out); break;
    case Builtin::Space: repeat_function(x, QStringLiteral(" "), out); break;
    // The one-number functions all end here, together with other_rule, whose id gives 0.
    default: number_function(rule.id, x, out); break;
  }
}

}  // namespace tarvelo
