// The statements that write a variable or the interpreter's clock without
// any hardware: assignment and TIMER =, INC, MID$( ) = and its relatives,
// TIME$ = and DATE$ =, and READ and RESTORE over the DATA table. Every
// handler stores last, so a fault leaves the target unchanged.

#include "interpreter/assignment.h"
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>
#include "interpreter/arrays.h"
#include "interpreter/date_functions.h"
#include "interpreter/errors.h"
#include "interpreter/executor.h"
#include "interpreter/evaluator.h"
#include "interpreter/long_strings.h"
#include "interpreter/structures.h"
#include "interpreter/expression_cache.h"
#include "interpreter/not_simulated.h"
#include "interpreter/number_format.h"
#include "interpreter/numeric.h"
#include "interpreter/print_input.h"
#include "interpreter/program.h"
#include "interpreter/run.h"
#include "interpreter/scanner.h"
#include "interpreter/simulated_clock.h"
#include "interpreter/variables.h"
#include "platform/clock.h"

namespace tarvelo {

// A variable named at the scan position, kept by key and level because a
// record pointer does not survive an evaluation that makes variables.
struct TargetVariable {
  // The key has its index values already worked out, as in NAME(3), so storing later doesn't run
  // the index expressions a second time.
  QString key;
  int64_t level = -1;
  // 1 marks a string and 0 a number; INC, READ and the substring forms choose their path by it.
  int64_t kind = 0;
  // Stays false when the name could not be read or an error is pending. Callers then return
  // without a message of their own.
  bool found = false;
};

// Reads the name, with an element's indexes, at the scan position and leaves the scan just after
// it. The place itself is dropped; target_place looks it up again once the right side has been
// evaluated.
static TargetVariable read_target() {
  TargetVariable target;
  VariablePlace place = read_variable_reference(&target.key, &target.level);
  if (!place || error_flag) return target;
  target.kind = place_kind(place);
  target.found = true;
  return target;
}

// The target found again, or made again when the evaluation removed it (an
// element whose array went or shrank meanwhile raises its access error).
static VariablePlace target_place(const TargetVariable& target) {
  // Kind and integer flag come from the name's suffix, taken from the base name so that an
  // element's indexes don't hide it. They are handed over for the case where the variable has to
  // be made again.
  int64_t kind = 0, is_integer = 0;
  type_from_suffix(variable_base_name(target.key), kind, is_integer);
  return make_place_in_level(target.level, target.key, kind, is_integer);
}

// Does nothing while an error is pending, so a caller may go from evaluating straight to storing
// without a test of its own.
static void store_target(const TargetVariable& target, const ValueRecord& value) {
  if (error_flag) return;
  if (VariablePlace place = target_place(target)) assign_place(place, value);
}

// Moves past the token when it is there; otherwise raises the message and returns false, on which
// callers return at once.
static bool expect_token(char token, const char* message) {
  if (accept_token(token)) return true;
  raise_error(QString::fromLatin1(message));
  return false;
}

// ---- assignment and INC ----

static bool timer_assignment() {
  // False means this is some other statement, though the scan may already have moved past TIMER,
  // so the caller must set the scan text again. True means the statement was handled, even when it
  // ended in an error.
  if (!accept_keyword(QStringLiteral("TIMER")) || !accept_token('=')) return false;
  double value = evaluate_number();
  raise_syntax_error();
  if (error_flag) return true;
  // The base is placed so that the difference from the current milliseconds equals the value: with
  // milliseconds_now() at 10000, TIMER = 500 gives a base of 9500. Rounding can raise an error, so
  // the base is written only after that has been checked.
  int64_t base = rounded_integer(static_cast<double>(milliseconds_now()) - value);
  if (!error_flag) timer_base = base;
  return true;
}

// Tries the TIMER form, then a structure, then an ordinary variable or element. Each try may
// consume text before giving up, so the scan is set back to the start in between. The target is
// read before the right side, so its index expressions are evaluated first.
void assignment_statement(const QString& text) {
  if (error_flag) return;
  set_scan_text(text);
  if (timer_assignment()) return;
  set_scan_text(text);
  if (assign_structure(text) || error_flag) return;
  set_scan_text(text);
  TargetVariable target = read_target();
  if (!target.found) return;
  if (!expect_token('=', "Expected =")) return;
  ValueRecord value;
  evaluate_expression(value);
  raise_syntax_error();
  store_target(target, value);
}

// The quicker path for a name without indexes: name has already been recognised and name_end is
// the scan position just after it in text. It follows assignment_statement from the structure test
// on, without the TIMER form, so a TIMER assignment must not be sent here.
void plain_assignment(const QString& text, const QString& name, int64_t name_end, VariableLookupCache& cache) {
  if (error_flag) return;
  set_scan_text(text);
  if (assign_structure(text) || error_flag) return;
  // What read_target finds or makes for a plain name.
  TargetVariable target;
  if (find_variable_cached(name, cache)) {
    target.level = cache.level;
  } else {
    if (option_explicit) {
      raise_error(name + QStringLiteral(" is not declared"));
      return;
    }
    // Undeclared names become globals even inside a SUB.
    target.level = 0;
    int64_t kind = 0, is_integer = 0;
    type_from_suffix(name, kind, is_integer);
    // The variable is made before the right side is evaluated, so the expression can already refer
    // to it, as in N = N + 1 for a new N. A failed creation ends the statement.
    if (!create_budgeted_variable(0, name, kind, is_integer)) return;
  }
  // The structure test has used the scan, so it is set again and moved past the name.
  set_scan_text(text);
  scan_pos = name_end;
  if (!expect_token('=', "Expected =")) return;
  ValueRecord value;
  evaluate_expression(value);
  raise_syntax_error();
  if (error_flag) return;
  // The kept lookup still names the record unless the evaluation changed
  // the maps; then it is found again where it was.
  VariableRecord* record = find_variable_cached(name, cache);
  // A record found at another level is a different variable of the same name. Storing there would
  // miss the one chosen before the evaluation, so the original level is used.
  if (!record || cache.level != target.level) {
    target.key = name;
    record = target_place(target).record;
    if (!record) return;
  }
  // The value is not used after this, so its text can be moved rather than copied.
  assign_variable(*record, std::move(value));
}

void element_assignment(const QString& text, const QString& name, int64_t name_end, ElementTargetCache& cache) {
  if (error_flag) return;
  set_scan_text(text);
  if (assign_structure(text) || error_flag) return;
  // The header key is built once and kept in the cache, which therefore must belong to a single
  // array name.
  if (cache.header_key.isNull()) cache.header_key = name + QStringLiteral("()");
  VariableRecord* header = find_variable_cached(cache.header_key, cache.header);
  // No array of that name (or an array of structures): the text reading
  // says which.
  if (!header) {
    assignment_statement(text);
    return;
  }
  // What read_target and store_target do for an element, the header found
  // through the kept lookup.
  const int64_t level = cache.header.level;
  set_scan_text(text);
  // Puts the scan at the opening bracket, where read_element_of expects it.
  scan_pos = name_end;
  ElementIndexes at;
  VariablePlace target;
  // The kept form of the indexes is tried first; when it can't be used, they are read from the
  // text. Either way the index values end up in at, which is what the store below relies on.
  if (!evaluate_cached_target(header, level, name, at, target)) target = read_element_of(header, level, name, at);
  if (!target) return;
  if (!expect_token('=', "Expected =")) return;
  ValueRecord value;
  evaluate_expression(value);
  raise_syntax_error();
  if (error_flag) return;
  // The right side may have removed, redimensioned or moved the array, so neither the old header
  // nor the old place is used again. The header is looked up afresh, in the original level if the
  // lookup now lands elsewhere, and make_element checks the saved indexes against its present
  // bounds.
  header = find_variable_cached(cache.header_key, cache.header);
  if (cache.header.level != level) header = header_in_level(level, name);
  if (VariablePlace place = make_element(header, name, at.given, at.first, at.second)) assign_place(place, value);
}

// Adds to a number or appends to a string. Without a second argument a number goes up by 1, while
// a string is refused. The old value is read after the increment has been evaluated, so changes
// made by that evaluation are counted.
void inc_command(const QString& rest) {
  if (error_flag) return;
  set_scan_text(rest);
  TargetVariable target = read_target();
  if (!target.found) return;
  ValueRecord increment;
  if (accept_token(',')) {
    evaluate_expression(increment);
  } else if (target.kind == 1) {
    raise_error(QStringLiteral("INC on a string needs a value"));
    return;
  } else {
    set_number_value(increment, 1);
  }
  raise_syntax_error();
  if (error_flag) return;
  VariablePlace place = target_place(target);
  if (!place) return;
  ValueRecord value;
  if (place_kind(place) == 0) {
    if (!require_number(increment)) return;
    set_number_value(value, place_number(place) + increment.number);
  } else {
    if (!require_string(increment)) return;
    const QString& text = place_text(place);
    // The combined length is tested before the text is joined, so a result that is too long leaves
    // the variable as it was.
    if (string_too_long(text.size() + increment.text.size())) return;
    set_string_value(value, text + increment.text);
  }
  assign_place(place, value);
}

// ---- MID$( ) =, BYTE( ) =, BIT( ) = ----

static int64_t read_rounded_number() {
  // Returns 0 on an error as well as for a real zero, so callers must test error_flag before using
  // the result.
  double value = evaluate_number();
  if (error_flag) return 0;
  return rounded_integer(value);
}

static void mid_assignment(const TargetVariable& target, int64_t position, bool has_length, int64_t length,
                           const ValueRecord& value) {
  if (!require_string(value)) return;
  VariablePlace place = target_place(target);
  if (!place) return;
  QString old_text = place_text(place);
  if (!has_length) length = value.text.size();
  // One past the end is allowed and appends: for "ABC", position 4 is accepted and 5 is refused.
  if (position < 1 || position > old_text.size() + 1) {
    raise_error(QStringLiteral("MID$: start ") + QString::number(position) + QStringLiteral(" is outside the string"));
    return;
  }
  if (length < 0) length = 0;
  // The replaced span is cut off at the end of the text, and the whole new value goes in whatever
  // its length. For "ABCDE" with position 2, length 2 and value "xyz", tail_start is 3 and the
  // result is "AxyzDE".
  qsizetype tail_start = position - 1 + std::min<int64_t>(length, old_text.size() - (position - 1));
  QString new_text = old_text.left(position - 1);
  if (string_too_long(new_text.size() + value.text.size() + (old_text.size() - tail_start))) return;
  new_text += value.text;
  new_text += old_text.mid(tail_start);
  ValueRecord result;
  set_string_value(result, new_text);
  store_target(target, result);
}

static void byte_assignment(const TargetVariable& target, int64_t position, const ValueRecord& value) {
  if (!require_number(value)) return;
  VariablePlace place = target_place(target);
  if (!place) return;
  QString text = place_text(place);
  if (position < 1 || position > text.size()) {
    raise_error(QStringLiteral("BYTE: byte ") + QString::number(position) + QStringLiteral(" is outside the string"));
    return;
  }
  // Written as a negated range so that a NaN, which fails both comparisons, is refused too.
  if (!(value.number >= 0 && value.number <= 255)) {
    raise_error(QStringLiteral("BYTE: the value must be 0 to 255"));
    return;
  }
  // Ties go to the even number, so 2.5 stores 2 and 3.5 stores 4. The change is made on a copy of
  // the text; the variable gets it through store_target.
  text[position - 1] = QChar(static_cast<char16_t>(round_ties_even(value.number)));
  ValueRecord result;
  set_string_value(result, text);
  store_target(target, result);
}

static void bit_assignment(const TargetVariable& target, int64_t bit, const ValueRecord& value) {
  if (!require_number(value)) return;
  if (bit < 0 || bit > 63) {
    raise_error(QStringLiteral("BIT: the bit must be 0 to 63"));
    return;
  }
  VariablePlace place = target_place(target);
  if (!place) return;
  uint64_t bits = static_cast<uint64_t>(integer_operand(place_number(place)));
  uint64_t mask = uint64_t{1} << bit;
  // Zero clears the bit and a nonzero value sets it: with 5 in the variable, bit 3 set gives 13
  // and bit 0 cleared gives 4.
  bits = value.number == 0 ? bits & ~mask : bits | mask;
  ValueRecord result;
  set_number_value(result, static_cast<double>(static_cast<int64_t>(bits)));
  store_target(target, result);
}

void substring_assignment(const QString& keyword, const QString& rest) {
  if (error_flag) return;
  if (keyword == QStringLiteral("LMID")) {
    lmid_assignment(rest);
    return;
  }
  set_scan_text(rest);
  if (!expect_token('(', "Expected (")) return;
  TargetVariable target = read_target();
  if (!target.found) return;
  // The kind is tested before the position and the right side are evaluated, so a wrong target is
  // refused before those expressions can have effects.
  if (keyword == QStringLiteral("BIT") && target.kind != 0) {
    raise_error(QStringLiteral("BIT( ) = needs an integer variable"));
    return;
  }
  if (keyword != QStringLiteral("BIT") && target.kind != 1) {
    raise_error(keyword + QStringLiteral("( ) = needs a string variable"));
    return;
  }
  if (!expect_token(',', "Expected ,")) return;
  int64_t position = read_rounded_number();
  if (error_flag) return;
  bool has_length = false;
  int64_t length = 0;
  // Only MID$ takes a length; with the other keywords a second comma fails at the closing bracket
  // test below.
  if (keyword == QStringLiteral("MID$") && accept_token(',')) {
    length = read_rounded_number();
    if (error_flag) return;
    has_length = true;
  }
  if (!expect_token(')', "Expected )") || !expect_token('=', "Expected =")) return;
  ValueRecord value;
  evaluate_expression(value);
  raise_syntax_error();
  if (error_flag) return;
  if (keyword == QStringLiteral("MID$")) mid_assignment(target, position, has_length, length, value);
  else if (keyword == QStringLiteral("BYTE")) byte_assignment(target, position, value);
  else bit_assignment(target, position, value);
}

// ---- TIME$ = and DATE$ = ----

static bool read_clock_field(const QString& text, int64_t low, int64_t high, int64_t& out) {
  QString field = text.trimmed();
  // At most four digits, so the sum below stays small and can't overflow.
  if (field.isEmpty() || field.size() > 4) return false;
  out = 0;
  for (QChar c : field) {
    if (c < u'0' || c > u'9') return false;
    out = out * 10 + (c.unicode() - u'0');
  }
  return out >= low && out <= high;
}

static int64_t time_target(const QString& text, int64_t now) {
  QStringList fields = text.split(u':');
  int64_t hours = 0, minutes = 0, seconds = 0;
  // Seconds may be left out and count as 0; the fields are tested left to right and the first bad
  // one ends the test.
  bool valid = (fields.size() == 2 || fields.size() == 3) && read_clock_field(fields[0], 0, 23, hours) &&
               read_clock_field(fields[1], 0, 59, minutes) &&
               (fields.size() == 2 || read_clock_field(fields[2], 0, 59, seconds));
  if (!valid) {
    raise_error(QStringLiteral("Invalid time (use hh:mm:ss)"));
    return 0;
  }
  // The double remainder keeps the seconds of the day between 0 and 86399 for a negative now as
  // well. With now at 100000 midnight is 86400, so "10:30" gives 124200.
  int64_t midnight = now - (((now % 86400) + 86400) % 86400);
  return midnight + hours * 3600 + minutes * 60 + seconds;
}

static QString two_digits(int64_t n) { return QString::number(n).rightJustified(2, u'0'); }

static int64_t date_target(const QString& text, int64_t now) {
  // The time of day is kept while the date changes: it is written out as text and parsed together
  // with the new date. With now at 100000 the seconds are 13600, giving "03:46:40".
  int64_t day_seconds = ((now % 86400) + 86400) % 86400;
  QString time = two_digits(day_seconds / 3600) + u':' + two_digits(day_seconds / 60 % 60) + u':' +
                 two_digits(day_seconds % 60);
  int64_t target = parse_date_text(text + u' ' + time);
  if (error_flag) return 0;
  if (target < 0) raise_error(QStringLiteral("Invalid date (use dd-mm-yyyy)"));
  return target;
}

void set_clock_command(const QString& keyword, const QString& rest) {
  if (error_flag) return;
  set_scan_text(rest);
  if (!expect_token('=', "Expected =")) return;
  QString text = evaluate_string_expression().trimmed();
  raise_syntax_error();
  if (error_flag) return;
  int64_t now = simulated_now();
  int64_t target = keyword == QStringLiteral("TIME$") ? time_target(text, now) : date_target(text, now);
  if (error_flag) return;
  // The difference is added to the offset, so an earlier adjustment is kept and not overwritten.
  clock_offset += target - now;
}

// ---- READ and RESTORE ----

static bool is_quoted(const QString& item) {
  // The length test keeps a lone quote mark, which both starts and ends with one, from counting as
  // a quoted item.
  return item.size() >= 2 && item.startsWith(u'"') && item.endsWith(u'"');
}

// &H, &O and &B items as the program would write them.
static bool based_item_value(const QString& item, double& out) {
  if (item.size() < 3 || item[0] != u'&') return false;
  QChar base_letter = item[1].toUpper();
  int base = base_letter == u'H' ? 16 : base_letter == u'O' ? 8 : base_letter == u'B' ? 2 : 0;
  if (base == 0) return false;
  uint64_t value = 0;
  for (qsizetype i = 2; i < item.size(); ++i) {
    char16_t c = item[i].toUpper().unicode();
    int digit = c >= u'0' && c <= u'9' ? c - u'0' : c >= u'A' && c <= u'F' ? c - u'A' + 10 : 99;
    // Like the program's own literals: at most 64 bits.
    if (digit >= base || value > (UINT64_MAX >> 4)) return false;
    value = value * base + digit;
  }
  // Going through the signed type makes the top bit the sign, so &HFFFFFFFFFFFFFFFF reads as -1.
  out = static_cast<double>(static_cast<int64_t>(value));
  return true;
}

static bool numeric_item_value(const QString& item, double& out) {
  if (item.isEmpty()) return false;
  if (based_item_value(item, out)) return true;
  qsizetype used = 0;
  out = decimal_text_to_number(item, &used);
  // The number must use up the whole item; trailing characters, as in "12abc", make it not
  // numeric.
  return used == item.size();
}

static void read_one_item(const TargetVariable& target, ValueRecord& value) {
  if (read_pointer < 0 || read_pointer >= data_count) {
    raise_error(QStringLiteral("No more DATA to READ"));
    return;
  }
  QString item = data_items[read_pointer].trimmed();
  // Moves on before the item is checked, so an item that turns out not to be a number has still
  // been taken.
  ++read_pointer;
  bool quoted = is_quoted(item);
  // Blanks outside the quotes were trimmed above; those inside are kept.
  QString text = quoted ? item.mid(1, item.size() - 2) : item;
  if (target.kind == 1) {
    set_string_value(value, text);
    return;
  }
  double number = 0;
  // A quoted item is text even when it holds digits, so "12" in quotes can't be read into a
  // number, while an unquoted 12 can be read into a string.
  if (quoted || !numeric_item_value(text, number)) {
    raise_error(QStringLiteral("READ: \"") + text + QStringLiteral("\" is not a number"));
    return;
  }
  set_number_value(value, number);
}

// Every item is taken before anything is stored, so a fault anywhere in the
// statement stores nothing; the items it took stay taken, so a READ loop
// under ON ERROR still moves past a bad item.
void read_command(const QString& rest) {
  if (error_flag) return;
  set_scan_text(rest);
  std::vector<std::pair<TargetVariable, ValueRecord>> reads;
  do {
    TargetVariable target = read_target();
    if (!target.found) break;
    ValueRecord value;
    read_one_item(target, value);
    if (error_flag) break;
    reads.emplace_back(target, value);
  } while (accept_token(','));
  raise_syntax_error();
  if (error_flag) return;
  // Stores follow the order of the list, so a variable named twice ends with the later item.
  for (const auto& [target, value] : reads) {
    store_target(target, value);
    if (error_flag) return;
  }
}

void restore_command(const QString& rest) {
  if (error_flag) return;
  QString label = rest.trimmed().toUpper();
  if (label.isEmpty()) {
    // Without a label, reading starts again at the first item.
    read_pointer = 0;
    return;
  }
  auto found = label_map.constFind(label);
  if (found == label_map.constEnd()) {
    raise_error(QStringLiteral("RESTORE: label or line ") + label + QStringLiteral(" not found"));
    return;
  }
  int64_t pointer = 0;
  while (pointer < data_count && data_lines[pointer] < found.value()) ++pointer;
  read_pointer = pointer;
}

}  // namespace tarvelo
