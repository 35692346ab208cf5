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
struct TextEntry {
  QString key;
  int64_t from;
};

// Elements first..first + count - 1 in flat order, sorted; order gets the
// index each one came from.
static void sort_numbers(VariableRecord& array, int64_t first, int64_t count, int64_t flags,
                         std::vector<double>& numbers, std::vector<int64_t>& order) {
  std::vector<NumberEntry> entries(static_cast<size_t>(count));
  for (int64_t k = 0; k < count; ++k)
    entries[static_cast<size_t>(k)] = {place_number(flat_element(array, first + k)), k};
  const bool reverse = (flags & sort_reverse) != 0;
  std::stable_sort(entries.begin(), entries.end(), [reverse](const NumberEntry& x, const NumberEntry& y) {
    return numbers_belong_after(y.number, x.number, reverse);
  });
  numbers.resize(entries.size());
  order.resize(entries.size());
  for (size_t k = 0; k < entries.size(); ++k) {
    numbers[k] = entries[k].number;
    order[k] = entries[k].from;
  }
}

static void sort_texts(VariableRecord& array, int64_t first, int64_t count, int64_t flags, std::vector<QString>& texts,
                       std::vector<int64_t>& order) {
  std::vector<QString> originals(static_cast<size_t>(count));
  std::vector<TextEntry> entries(static_cast<size_t>(count));
  const bool ignore_case = (flags & sort_ignore_case) != 0;
  for (int64_t k = 0; k < count; ++k) {
    const size_t at = static_cast<size_t>(k);
    originals[at] = place_text(flat_element(array, first + k));
    // Upper-cased once each, not at every comparison.
    entries[at] = {ignore_case ? originals[at].toUpper() : originals[at], k};
  }
  std::stable_sort(entries.begin(), entries.end(), [flags](const TextEntry& x, const TextEntry& y) {
    return texts_belong_after(y.key, x.key, flags);
  });
  texts.resize(entries.size());
  order.resize(entries.size());
  for (size_t k = 0; k < entries.size(); ++k) {
    texts[k] = originals[static_cast<size_t>(entries[k].from)];
    order[k] = entries[k].from;
  }
}

void sort_command(const QString& rest) {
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
  std::vector<double> numbers;
  std::vector<QString> texts;
  std::vector<int64_t> order;
  if (array->kind == 0)
    sort_numbers(*array, first, count, a.flags, numbers, order);
  else
    sort_texts(*array, first, count, a.flags, texts, order);
  for (int64_t k = 0; k < count && !error_flag; ++k) {
    const VariablePlace place = flat_element(*array, first + k);
    if (array->kind == 0)
      assign_place_number(place, numbers[static_cast<size_t>(k)]);
    else
      assign_place_string(place, texts[static_cast<size_t>(k)]);
  }
  for (int64_t k = 0; index && k < count && !error_flag; ++k)
    assign_place_number(flat_element(*index, first + k),
                        static_cast<double>(a.start + order[static_cast<size_t>(k)]));
}

}  // namespace tarvelo
