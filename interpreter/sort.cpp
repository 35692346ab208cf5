// SORT: orders a one-dimensional array, or a range of it, in place, and
// fills an index array with the positions the elements came from. The
// order is stable; a merge sort gives the order an insertion sort by the
// same test gives, in n log n. Every argument is checked before the first
// element is written, so a refused SORT changes nothing.
//
// Caches: none.

#include "interpreter/sort.h"
#include <algorithm>
#include <cmath>
#include <vector>
#include <QRegularExpression>
#include "interpreter/arrays.h"
#include "interpreter/errors.h"
#include "interpreter/evaluator.h"
#include "interpreter/executor.h"
#include "interpreter/numeric.h"
#include "interpreter/scanner.h"
#include "interpreter/variables.h"

namespace tarvelo {

// NaN has no place among the numbers by <; it goes after all of them, so
// the order stays total and the sort keeps NaNs in the order they came.
static bool numbers_belong_after(double first, double second, bool reverse) {
  const bool first_nan = std::isnan(first), second_nan = std::isnan(second);
  if (first == second || (first_nan && second_nan)) return false;
  const bool ascending_after = second < first || (first_nan && !second_nan);
  return ascending_after != reverse;
}

// Texts already upper-cased when the flags ask to ignore case.
static bool texts_belong_after(const QString& first, const QString& second, int64_t flags) {
  if (flags & sort_empty_last) {
    if (second.isEmpty()) return false;
    if (first.isEmpty()) return true;
  }
  const int order = compare_texts(first, second);
  return order != 0 && (order > 0) != ((flags & sort_reverse) != 0);
}

bool sort_compare(double first_number, const QString& first_text, double second_number, const QString& second_text,
                  int64_t kind, int64_t flags) {
  if (kind == 0) return numbers_belong_after(first_number, second_number, (flags & sort_reverse) != 0);
  if (flags & sort_ignore_case) return texts_belong_after(first_text.toUpper(), second_text.toUpper(), flags);
  return texts_belong_after(first_text, second_text, flags);
}

// ---- the statement's arguments ----

// An argument left empty: a comma or the end follows its comma.
static bool empty_argument() {
  const QChar c = peek_char();
  return c.isNull() || c == u',';
}

static bool read_rounded(int64_t& out) {
  const double value = evaluate_number();
  if (error_flag) return false;
  out = rounded_integer(value);
  return !error_flag;
}

// The arrays are found (again) by their level and name: evaluating the
// later arguments may run a FUNCTION that changes or erases them.
static VariableRecord* array_found(int64_t level, const QString& name) {
  VariableRecord* header = header_in_level(level, name);
  if (!header) raise_error(array_not_declared_text(name));
  return header;
}

static VariableRecord* sorted_array(int64_t level, const QString& name) {
  VariableRecord* header = array_found(level, name);
  if (!header) return nullptr;
  if (header->dimensions != 1) {
    raise_error(QStringLiteral("SORT needs a one dimensional array"));
    return nullptr;
  }
  return header;
}

static VariableRecord* index_array(int64_t level, const QString& name) {
  VariableRecord* header = array_found(level, name);
  if (!header) return nullptr;
  if (header->kind != 0) {
    raise_error(QStringLiteral("The index array must be numeric"));
    return nullptr;
  }
  if (header->dimensions != 1) {
    raise_error(QStringLiteral("The index array must be one dimensional"));
    return nullptr;
  }
  return header;
}

struct SortArguments {
  int64_t level = 0;
  QString name;
  bool has_index = false;
  int64_t index_level = 0;
  QString index_name;
  int64_t flags = 0;
  int64_t start = 0;
  int64_t count = 0;
  bool count_given = false;
};

// Each optional argument after its comma, empty to keep its default;
// count must be given once its comma is there.
static bool read_sort_arguments(SortArguments& a) {
  if (!read_array_argument(&a.level)) return false;
  a.name = last_array_name;
  if (!sorted_array(a.level, a.name)) return false;
  a.start = option_base;
  if (!accept_token(',')) return true;
  if (!empty_argument()) {
    if (!read_array_argument(&a.index_level)) return false;
    a.index_name = last_array_name;
    if (!index_array(a.index_level, a.index_name)) return false;
    a.has_index = true;
  }
  if (!accept_token(',')) return true;
  if (!empty_argument()) {
    if (!read_rounded(a.flags)) return false;
    a.flags &= 0xFF;
  }
  if (!accept_token(',')) return true;
  if (!empty_argument() && !read_rounded(a.start)) return false;
  if (!accept_token(',')) return true;
  a.count_given = true;
  return read_rounded(a.count);
}

// ---- sorting ----

struct NumberEntry {
  double number;
  int64_t from;
};
// key is the upper-cased text when case is ignored, else empty.
struct TextEntry {
  QString text;
  QString key;
  int64_t from;
};

static void store_entry(const VariablePlace& place, const NumberEntry& entry) {
  assign_place_number(place, entry.number);
}
static void store_entry(const VariablePlace& place, const TextEntry& entry) { assign_place_string(place, entry.text); }

// The sorted entries back into elements first.., and into the index array
// the index each came from.
template <typename Entry>
static void write_sorted(VariableRecord& array, VariableRecord* index, int64_t first, int64_t start,
                         const std::vector<Entry>& entries) {
  const int64_t count = static_cast<int64_t>(entries.size());
  for (int64_t k = 0; k < count && !error_flag; ++k)
    store_entry(flat_element(array, first + k), entries[static_cast<size_t>(k)]);
  for (int64_t k = 0; index && k < count && !error_flag; ++k)
    assign_place_number(flat_element(*index, first + k),
                        static_cast<double>(start + entries[static_cast<size_t>(k)].from));
}

// Entries are filled into reserved room, so fresh memory is touched once:
// in perf of a SORT of 4,000,000 elements most of sort_command's own time
// was the first store into each new page, more than the merging.
static void sort_numbers(VariableRecord& array, VariableRecord* index, int64_t first, int64_t start, int64_t count,
                         int64_t flags) {
  std::vector<NumberEntry> entries;
  entries.reserve(static_cast<size_t>(count));
  for (int64_t k = 0; k < count; ++k) entries.push_back({place_number(flat_element(array, first + k)), k});
  const bool reverse = (flags & sort_reverse) != 0;
  std::stable_sort(entries.begin(), entries.end(), [reverse](const NumberEntry& x, const NumberEntry& y) {
    return numbers_belong_after(y.number, x.number, reverse);
  });
  write_sorted(array, index, first, start, entries);
}

static void sort_texts(VariableRecord& array, VariableRecord* index, int64_t first, int64_t start, int64_t count,
                       int64_t flags) {
  std::vector<TextEntry> entries;
  entries.reserve(static_cast<size_t>(count));
  const bool ignore_case = (flags & sort_ignore_case) != 0;
  for (int64_t k = 0; k < count; ++k) {
    const QString& text = place_text(flat_element(array, first + k));
    // Upper-cased once each, not at every comparison.
    entries.push_back({text, ignore_case ? text.toUpper() : QString(), k});
  }
  std::stable_sort(entries.begin(), entries.end(), [flags, ignore_case](const TextEntry& x, const TextEntry& y) {
    return ignore_case ? texts_belong_after(y.key, x.key, flags) : texts_belong_after(y.text, x.text, flags);
  });
  write_sorted(array, index, first, start, entries);
}

// NAME().member: the form of STRUCT SORT, which a user may type as SORT.
static bool names_a_member(const QString& rest) {
  static const QRegularExpression form(QStringLiteral("^\\s*[A-Za-z_][A-Za-z0-9_.]*[$%!]?\\s*\\(\\s*\\)\\s*\\."));
  return form.match(rest).hasMatch();
}

void sort_command(const QString& rest) {
  if (names_a_member(rest)) {
    raise_error(QStringLiteral("SORT takes a plain array: use STRUCT SORT for a member of an array of structures"));
    return;
  }
  set_scan_text(rest);
  SortArguments a;
  if (!read_sort_arguments(a)) return;
  raise_syntax_error();
  if (error_flag) return;
  VariableRecord* array = sorted_array(a.level, a.name);
  if (!array) return;
  VariableRecord* index = a.has_index ? index_array(a.index_level, a.index_name) : nullptr;
  if (a.has_index && !index) return;
  const int64_t upper = array->upper_bound_1;
  // Past the start test, upper - start + 1 cannot overflow.
  if (a.start < option_base || (a.count_given && (a.count < 0 || a.count > upper - a.start + 1)) ||
      (!a.count_given && a.start > upper + 1)) {
    raise_error(QStringLiteral("SORT: start or count out of bounds"));
    return;
  }
  const int64_t count = a.count_given ? a.count : upper - a.start + 1;
  if (index && count > 0 && index->upper_bound_1 < a.start + count - 1) {
    raise_error(QStringLiteral("SORT: the index array is too small"));
    return;
  }
  if (count < 2 && !index) return;
  const int64_t first = a.start - option_base;
  if (array->kind == 0)
    sort_numbers(*array, index, first, a.start, count, a.flags);
  else
    sort_texts(*array, index, first, a.start, count, a.flags);
}

}  // namespace tarvelo
