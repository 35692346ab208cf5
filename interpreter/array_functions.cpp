// The functions whose first argument is a whole array: BOUND over any
// array, and the functions over a long string (LLEN, LGETBYTE, LGETSTR$,
// LINSTR, LCOMPARE, LINPUT and JSON$). Each reads its own brackets and
// arguments; a long string is read and stored through long_strings, JSON
// is json's, files are reached through the open-file layer's procedures.
//
// Caches: none.

#include "interpreter/array_functions.h"
#include <algorithm>
#include <QByteArray>
#include "interpreter/arrays.h"
#include "interpreter/errors.h"
#include "interpreter/evaluator.h"
#include "interpreter/executor.h"
#include "interpreter/files.h"
#include "interpreter/json.h"
#include "interpreter/long_strings.h"
#include "interpreter/structures.h"
#include "interpreter/numeric.h"
#include "interpreter/scanner.h"
#include "interpreter/variables.h"

namespace tarvelo {

static bool expect(char token, const char* message) {
  if (accept_token(token)) return true;
  raise_error(QString::fromLatin1(message));
  return false;
}

// The closing bracket, read before a function acts, so a fault in the text
// leaves no trace.
static bool close_bracket() { return !error_flag && expect(')', "Expected )"); }

static bool read_count(int64_t& out) {
  const double value = evaluate_number();
  if (error_flag) return false;
  out = rounded_integer(value);
  return !error_flag;
}

// The long string's text at the scan position.
static bool read_long_text(QString& text, LongString* where = nullptr) {
  LongString source;
  if (!read_long_string_argument(source)) return false;
  text = load_long_string(source);
  if (where) *where = source;
  return true;
}

// BOUND( array() [, d] )
static void bound_function(ValueRecord& out) {
  if (bound_of_structure_array(out)) {
    close_bracket();
    return;
  }
  if (error_flag) return;
  int64_t level = 0;
  if (!read_array_argument(&level)) return;
  const QString name = last_array_name;
  int64_t d = 1;
  if (accept_token(',') && !read_count(d)) return;
  if (!close_bracket()) return;
  // The dimension's expression may have run a FUNCTION that changed it.
  const VariableRecord* header = header_in_level(level, name);
  if (!header) {
    raise_error(array_not_declared_text(name));
    return;
  }
  if (d == 0) {
    set_number_value(out, static_cast<double>(option_base));
  } else if (d == 1) {
    set_number_value(out, static_cast<double>(header->upper_bound_1));
  } else if (d == 2 && header->dimensions == 2) {
    set_number_value(out, static_cast<double>(header->upper_bound_2));
  } else {
    raise_error(name + QStringLiteral("() has no dimension ") + QString::number(d));
  }
}

static void llen_function(ValueRecord& out) {
  QString text;
  if (!read_long_text(text) || !close_bracket()) return;
  set_number_value(out, static_cast<double>(text.size()));
}

static void lgetbyte_function(ValueRecord& out) {
  QString text;
  int64_t n = 0;
  if (!read_long_text(text) || !expect(',', "Use LGETBYTE(array%(), n)") || !read_count(n) || !close_bracket())
    return;
  int64_t at = 0;
  if (__builtin_sub_overflow(n, option_base, &at) || at < 0 || at >= text.size()) {
    raise_error(QStringLiteral("LGETBYTE: byte ") + QString::number(n) + QStringLiteral(" is outside the long string"));
    return;
  }
  set_number_value(out, static_cast<double>(text[at].unicode()));
}

static void lgetstr_function(ValueRecord& out) {
  QString text;
  int64_t start = 0, length = 0;
  if (!read_long_text(text) || !expect(',', "Use LGETSTR$(array%(), start, length)") || !read_count(start) ||
      !expect(',', "Use LGETSTR$(array%(), start, length)") || !read_count(length) || !close_bracket())
    return;
  if (start < 1 || length < 0 || length > 255) {
    raise_error(QStringLiteral("LGETSTR$: start must be 1 or more and length 0 to 255"));
    return;
  }
  set_string_value(out, start > text.size() ? QString() : text.mid(start - 1, length));
}

static void linstr_function(ValueRecord& out) {
  QString text;
  if (!read_long_text(text) || !expect(',', "Use LINSTR(array%(), search$ [, start])")) return;
  const QString search = evaluate_string_expression();
  if (error_flag) return;
  int64_t start = 1;
  if (accept_token(',')) {
    if (!read_count(start)) return;
    if (accept_token(',')) {
      raise_error(QStringLiteral("LINSTR with a regular expression (size) is not simulated yet"));
      return;
    }
  }
  if (!close_bracket()) return;
  start = std::max<int64_t>(start, 1);
  if (search.isEmpty() || start > text.size()) {
    set_number_value(out, 0);
    return;
  }
  set_number_value(out, static_cast<double>(text.indexOf(search, start - 1) + 1));
}

static void lcompare_function(ValueRecord& out) {
  QString first, second;
  if (!read_long_text(first) || !expect(',', "Use LCOMPARE(a%(), b%())") || !read_long_text(second) ||
      !close_bracket())
    return;
  const int order = QStringView(first).compare(QStringView(second), Qt::CaseSensitive);
  set_number_value(out, order < 0 ? -1 : (order > 0 ? 1 : 0));
}

// LINPUT( a%(), #f, n ): the bytes read are appended to the long string.
static void linput_function(ValueRecord& out) {
  QString text;
  LongString target;
  if (!read_long_text(text, &target) || !expect(',', "Use LINPUT(array%(), fnbr, nbr)")) return;
  const int64_t file_number = read_open_file_number();
  int64_t count = 0;
  if (error_flag || !expect(',', "Use LINPUT(array%(), fnbr, nbr)") || !read_count(count) || !close_bracket())
    return;
  if (file_kind_of(file_number) == 2) {
    raise_error(QStringLiteral("LINPUT only works with files"));
    return;
  }
  // No more is read than the room left and one byte to tell that the
  // text would not fit: a count never allocates past what the array holds.
  // The count's FUNCTION may have changed the array: it is taken as it is.
  if (long_string_too_long(target, text.size())) return;
  const int64_t left = long_string_room(header_in_level(target.level, target.name)->upper_bound_1) - text.size();
  count = std::clamp<int64_t>(count, 0, left + 1);
  QByteArray bytes;
  if (count > 0 && !file_read_bytes(file_number, count, &bytes)) return;
  store_long_string(target, text + QString::fromLatin1(bytes));
  if (!error_flag) set_number_value(out, static_cast<double>(bytes.size()));
}

static void json_function(ValueRecord& out) {
  QString text;
  if (!read_long_text(text) || !expect(',', "Use JSON$(array%(), item$)")) return;
  const QString path = evaluate_string_expression();
  if (!close_bracket()) return;
  set_string_value(out, json_lookup(text, path));
}

struct ArrayFunctionRow {
  const char* name;
  void (*reader)(ValueRecord& out);
};

static const ArrayFunctionRow array_function_rows[] = {
    {"BOUND", bound_function},       {"LLEN", llen_function},         {"LGETBYTE", lgetbyte_function},
    {"LGETSTR$", lgetstr_function},  {"LINSTR", linstr_function},     {"LCOMPARE", lcompare_function},
    {"LINPUT", linput_function},     {"JSON$", json_function},
};

void evaluate_array_function(const QString& name, ValueRecord& out) {
  if (error_flag) return;
  if (!expect('(', "Expected (")) return;
  for (const ArrayFunctionRow& row : array_function_rows) {
    if (name != QLatin1String(row.name)) continue;
    row.reader(out);
    return;
  }
  raise_function_not_simulated(name);
}

}  // namespace tarvelo
