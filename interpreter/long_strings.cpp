// Long strings: texts kept in one-dimensional INTEGER arrays, the text and
// its length in the array's first element. This file owns the three
// operations every user goes through (reading the array argument, storing
// with the room check, loading), the LONGSTRING statement with its
// sub-commands, and LMID( ) =. The functions over long strings are
// array_functions'; the elements themselves are interpreter/arrays'.
//
// Caches: none.

#include "interpreter/long_strings.h"
#include <algorithm>
#include "interpreter/arrays.h"
#include "interpreter/console.h"
#include "interpreter/errors.h"
#include "interpreter/evaluator.h"
#include "interpreter/executor.h"
#include "interpreter/files.h"
#include "interpreter/numeric.h"
#include "interpreter/print_input.h"
#include "interpreter/scanner.h"
#include "interpreter/variables.h"

namespace tarvelo {

static const char* const long_string_shape_message =
    "A long string must be a one dimensional integer array, e.g. DIM s%(32)";

static bool is_long_string_array(const VariableRecord& header) {
  return header.kind == 0 && header.is_integer && header.dimensions == 1;
}

bool read_long_string_argument(LongString& out) {
  int64_t level = 0;
  VariableRecord* header = read_array_argument(&level);
  if (!header) return false;
  if (!is_long_string_array(*header)) {
    raise_error(QString::fromLatin1(long_string_shape_message));
    return false;
  }
  out.level = level;
  out.name = last_array_name;
  return true;
}

int64_t long_string_room(int64_t upper_bound) {
  int64_t elements = 0;
  if (__builtin_sub_overflow(upper_bound, option_base, &elements) || elements <= 0) return 0;
  int64_t room = 0;
  if (__builtin_mul_overflow(elements, int64_t{8}, &room)) return INT64_MAX;
  return room;
}

// The array as it is now: an evaluation since it was read may have run a
// FUNCTION that erased it or made it something else.
static VariableRecord* current_header(const LongString& target) {
  VariableRecord* header = header_in_level(target.level, target.name);
  if (!header) {
    raise_error(array_not_declared_text(target.name));
    return nullptr;
  }
  if (!is_long_string_array(*header)) {
    raise_error(QString::fromLatin1(long_string_shape_message));
    return nullptr;
  }
  return header;
}

static bool too_long_for(const LongString& target, const VariableRecord& header, int64_t length) {
  const int64_t room = long_string_room(header.upper_bound_1);
  if (length <= room) return false;
  raise_error(QStringLiteral("Long string too long for ") + target.name + QStringLiteral("() (room for ") +
              QString::number(room) + QStringLiteral(" characters)"));
  return true;
}

bool long_string_too_long(const LongString& target, int64_t length) {
  if (error_flag) return true;
  VariableRecord* header = current_header(target);
  return !header || too_long_for(target, *header, length);
}

void store_long_string(const LongString& target, const QString& text) {
  if (error_flag) return;
  VariableRecord* header = current_header(target);
  if (!header || too_long_for(target, *header, text.size())) return;
  // An array without a first element has no room, so only the empty text
  // gets here; there is nothing to keep.
  if (header->upper_bound_1 < option_base) return;
  VariablePlace first = make_element(header, target.name, 1, option_base, 0);
  if (!first) return;
  // The text first: refused by the data budget, it leaves the length too.
  if (store_element_text(first, text)) assign_place_number(first, static_cast<double>(text.size()));
}

QString load_long_string(const LongString& source) {
  VariableRecord* header = header_in_level(source.level, source.name);
  if (!header || !is_long_string_array(*header) || header->upper_bound_1 < option_base) return QString();
  VariablePlace first = make_element(header, source.name, 1, option_base, 0);
  if (!first) return QString();
  const double number = place_number(first);
  if (!(number > 0)) return QString();
  // A length the program set by hand never passes the room, so no number
  // in the element allocates more than the array could hold.
  const int64_t room = long_string_room(header->upper_bound_1);
  const int64_t length = number >= static_cast<double>(room) ? room : static_cast<int64_t>(round_half_away(number));
  const QString& text = place_text(first);
  if (text.size() >= length) return text.left(length);
  // Character 0 is what a fresh array's memory holds past the text.
  return text + QString(length - text.size(), QChar(0));
}

// ---- reading the arguments ----

static bool expect(char token, const char* message) {
  if (accept_token(token)) return true;
  raise_error(QString::fromLatin1(message));
  return false;
}

static bool read_count(int64_t& out) {
  const double value = evaluate_number();
  if (error_flag) return false;
  out = rounded_integer(value);
  return !error_flag;
}

static bool read_text(QString& out) {
  out = evaluate_string_expression();
  return !error_flag;
}

// The source long string's text, after its ",".
static bool read_source_text(QString& out) {
  if (!expect(',', "Expected , and the source long string")) return false;
  LongString source;
  if (!read_long_string_argument(source)) return false;
  out = load_long_string(source);
  return true;
}

// ---- LONGSTRING PRINT ----

static void longstring_print() {
  int64_t channel = 0;
  if (peek_char() == u'#') {
    channel = read_open_file_number();
    if (error_flag) return;
    if (!expect(',', "Expected , after the file number")) return;
  }
  LongString source;
  if (!read_long_string_argument(source)) return;
  const QString text = load_long_string(source);
  const bool line_open = accept_token(';');
  raise_syntax_error();
  if (error_flag) return;
  if (channel != 0) {
    write_to_channel(channel, line_open ? text : text + QStringLiteral("\r\n"));
    return;
  }
  // As PRINT does, a pending line that would pass the longest string is
  // finished first.
  if (!pending_console_line.isEmpty() && pending_console_line.size() + text.size() > max_string_length)
    flush_console_line();
  QString line = std::move(pending_console_line);
  pending_console_line = QString();
  const qsizetype from = line.size();
  line += text;
  if (line_open) {
    hold_pending_line(line, from);
  } else {
    write_console_line(line);
  }
}

// ---- the sub-commands that store into dest%() ----

// Each reads what follows dest%() and gives dest's new text from its old
// one, t; false after an error.
using SubCommand = bool (*)(const LongString& dest, QString& t);

static bool sub_clear(const LongString&, QString& t) {
  t.clear();
  return true;
}

static bool sub_lcase(const LongString&, QString& t) {
  t = t.toLower();
  return true;
}

static bool sub_ucase(const LongString&, QString& t) {
  t = t.toUpper();
  return true;
}

static bool sub_append(const LongString&, QString& t) {
  QString s;
  if (!expect(',', "Expected ,") || !read_text(s)) return false;
  t += s;
  return true;
}

static bool sub_load(const LongString&, QString& t) {
  int64_t count = 0;
  QString s;
  if (!expect(',', "Expected ,") || !read_count(count) ||
      !expect(',', "Use LONGSTRING LOAD array%(), nbr, string$") || !read_text(s))
    return false;
  t = s.left(std::max<int64_t>(count, 0));
  return true;
}

static bool sub_replace(const LongString&, QString& t) {
  QString s;
  int64_t start = 0;
  if (!expect(',', "Expected ,") || !read_text(s) ||
      !expect(',', "Use LONGSTRING REPLACE array%(), string$, start") || !read_count(start))
    return false;
  if (start < 1 || start > t.size() + 1) {
    raise_error(QStringLiteral("LONGSTRING REPLACE: start ") + QString::number(start) +
                QStringLiteral(" is outside the long string"));
    return false;
  }
  // s overwrites from start on and may run past the end.
  t = t.left(start - 1) + s + t.mid(start - 1 + s.size());
  return true;
}

static bool sub_copy(const LongString&, QString& t) { return read_source_text(t); }

static bool sub_concat(const LongString&, QString& t) {
  QString source;
  if (!read_source_text(source)) return false;
  t += source;
  return true;
}

// LEFT and RIGHT: the first or the last count characters of the source,
// a count below 0 taking none.
static bool source_end(QString& t, bool last) {
  QString source;
  int64_t count = 0;
  if (!read_source_text(source) || !expect(',', "Expected , and the number of characters") || !read_count(count))
    return false;
  count = std::max<int64_t>(count, 0);
  t = last ? source.right(count) : source.left(count);
  return true;
}

static bool sub_left(const LongString&, QString& t) { return source_end(t, false); }

static bool sub_right(const LongString&, QString& t) { return source_end(t, true); }

static bool sub_mid(const LongString&, QString& t) {
  QString source;
  int64_t start = 0, count = -1;
  if (!read_source_text(source) ||
      !expect(',', "Expected , and the start") || !read_count(start))
    return false;
  const bool counted = accept_token(',');
  if (counted && !read_count(count)) return false;
  if (start < 1) {
    raise_error(QStringLiteral("LONGSTRING MID: start must be 1 or more"));
    return false;
  }
  if (start > source.size()) {
    t.clear();
    return true;
  }
  // A count below 0 takes nothing, one past the end takes the rest.
  t = counted ? source.mid(start - 1, std::max<int64_t>(count, 0)) : source.mid(start - 1);
  return true;
}

// The room is checked before the text grows: a count the program gives
// never allocates more than the array could hold.
static bool sub_resize(const LongString& dest, QString& t) {
  int64_t count = 0;
  if (!expect(',', "Expected ,") || !read_count(count)) return false;
  count = std::max<int64_t>(count, 0);
  if (t.size() >= count) {
    t.truncate(count);
    return true;
  }
  if (long_string_too_long(dest, count)) return false;
  t += QString(count - t.size(), QChar(0));
  return true;
}

static bool sub_trim(const LongString&, QString& t) {
  int64_t count = 0;
  if (!expect(',', "Expected ,") || !read_count(count)) return false;
  t = t.mid(std::max<int64_t>(count, 0));
  return true;
}

static bool sub_setbyte(const LongString&, QString& t) {
  int64_t position = 0, data = 0;
  if (!expect(',', "Expected ,") || !read_count(position) ||
      !expect(',', "Use LONGSTRING SETBYTE array%(), nbr, data") || !read_count(data))
    return false;
  int64_t p = 0;
  if (__builtin_sub_overflow(position, option_base - 1, &p) || p < 1 || p > t.size()) {
    raise_error(QStringLiteral("LONGSTRING SETBYTE: byte ") + QString::number(position) +
                QStringLiteral(" is outside the long string"));
    return false;
  }
  if (data < 0 || data > 255) {
    raise_error(QStringLiteral("LONGSTRING SETBYTE: data must be 0 to 255"));
    return false;
  }
  t[p - 1] = QChar(static_cast<char16_t>(data));
  return true;
}

struct SubCommandRow {
  const char* name;
  SubCommand handler;
};

static const SubCommandRow sub_command_rows[] = {
    {"APPEND", sub_append}, {"CLEAR", sub_clear},   {"COPY", sub_copy},       {"CONCAT", sub_concat},
    {"LCASE", sub_lcase},   {"UCASE", sub_ucase},   {"LEFT", sub_left},       {"RIGHT", sub_right},
    {"MID", sub_mid},       {"LOAD", sub_load},     {"REPLACE", sub_replace}, {"RESIZE", sub_resize},
    {"SETBYTE", sub_setbyte}, {"TRIM", sub_trim},
};

void longstring_command(const QString& rest) {
  if (error_flag) return;
  set_scan_text(rest);
  skip_blanks();
  const QString sub = read_name();
  if (sub == QStringLiteral("PRINT")) {
    longstring_print();
    return;
  }
  if (sub == QStringLiteral("AES128") || sub == QStringLiteral("BASE64")) {
    raise_error(QStringLiteral("LONGSTRING ") + sub + QStringLiteral(" is not simulated yet"));
    return;
  }
  for (const SubCommandRow& row : sub_command_rows) {
    if (sub != QLatin1String(row.name)) continue;
    LongString dest;
    if (!read_long_string_argument(dest)) return;
    QString t = load_long_string(dest);
    if (!row.handler(dest, t)) return;
    // Stored only now: a fault anywhere leaves dest as it was.
    raise_syntax_error();
    store_long_string(dest, t);
    return;
  }
  raise_error(QStringLiteral("Unknown LONGSTRING command ") + sub);
}

// ---- LMID( ) = ----

void lmid_assignment(const QString& rest) {
  if (error_flag) return;
  set_scan_text(rest);
  if (!expect('(', "Expected (")) return;
  LongString target;
  if (!read_long_string_argument(target)) return;
  int64_t position = 0, length = 0;
  if (!expect(',', "Expected ,") || !read_count(position)) return;
  const bool has_length = accept_token(',');
  if (has_length && !read_count(length)) return;
  if (!expect(')', "Expected )") || !expect('=', "Expected =")) return;
  ValueRecord value;
  evaluate_expression(value);
  raise_syntax_error();
  if (error_flag || !require_string(value)) return;
  const QString old_text = load_long_string(target);
  if (!has_length) length = value.text.size();
  if (position < 1 || position > old_text.size() + 1) {
    raise_error(QStringLiteral("LMID: start ") + QString::number(position) + QStringLiteral(" is outside the string"));
    return;
  }
  // length characters from position are replaced; a length below 0
  // replaces none, one past the end the rest.
  length = std::clamp<int64_t>(length, 0, old_text.size() - (position - 1));
  const int64_t new_length = old_text.size() - length + value.text.size();
  if (long_string_too_long(target, new_length)) return;
  store_long_string(target, old_text.left(position - 1) + value.text + old_text.mid(position - 1 + length));
}

}  // namespace tarvelo
