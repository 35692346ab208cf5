// MATH: the statement's whole-array forms (RANDOMIZE, SET, SCALE, ADD,
// CLAMP, V_PRINT, M_PRINT) and the function MATH( ) with its scalar forms
// and array statistics. Arrays are walked in flat order through
// interpreter/arrays; the random generator is the one RND uses
// (interpreter/builtins).
//
// Caches: none.

#include "interpreter/math_commands.h"
#include <algorithm>
#include <cmath>
#include <numeric>
#include "interpreter/arrays.h"
#include "interpreter/builtins.h"
#include "interpreter/console.h"
#include "interpreter/errors.h"
#include "interpreter/evaluator.h"
#include "interpreter/number_format.h"
#include "interpreter/numeric.h"
#include "interpreter/scanner.h"
#include "interpreter/variables.h"
#include "platform/clock.h"

namespace tarvelo {

int64_t read_numeric_array(std::vector<double>& numbers) {
  VariableRecord* header = read_array_argument();
  if (!header) return -1;
  if (header->kind != 0) {
    raise_error(QStringLiteral("A numeric array is needed, not ") + last_array_name + QStringLiteral("()"));
    return -1;
  }
  const int64_t count = array_element_count(*header);
  numbers.resize(static_cast<size_t>(count));
  for (int64_t k = 0; k < count; ++k) numbers[static_cast<size_t>(k)] = place_number(flat_element(*header, k));
  return count;
}

// ---- the statement ----

static void math_randomize() {
  if (at_end_of_statement()) {
    seed_random(milliseconds_now());
    return;
  }
  const double value = evaluate_number();
  raise_syntax_error();
  if (error_flag) return;
  const int64_t seed = rounded_integer(value);
  if (!error_flag) seed_random(seed);
}

static void math_set() {
  ValueRecord value;
  evaluate_expression(value);
  if (error_flag) return;
  if (!accept_token(',')) {
    raise_error(QStringLiteral("Use MATH SET value, array()"));
    return;
  }
  VariableRecord* header = read_array_argument();
  if (!header) return;
  raise_syntax_error();
  if (error_flag) return;
  const int64_t count = array_element_count(*header);
  for (int64_t k = 0; k < count && !error_flag; ++k) assign_place(flat_element(*header, k), value);
}

// SCALE, ADD and CLAMP: out(k) from the copy of in(k), so the two may be
// one array.
static void math_elementwise(const QString& sub) {
  std::vector<double> in;
  if (read_numeric_array(in) < 0) return;
  if (!accept_token(',')) {
    raise_error(QStringLiteral("MATH ") + sub + QStringLiteral(": expected , after the input array"));
    return;
  }
  const double x = evaluate_number();
  if (error_flag) return;
  const bool clamp = sub == QStringLiteral("CLAMP");
  double hi = 0;
  if (clamp) {
    if (!accept_token(',')) {
      raise_error(QStringLiteral("Use MATH CLAMP in(), lo, hi, out()"));
      return;
    }
    hi = evaluate_number();
    if (error_flag) return;
    if (x > hi) {
      raise_error(QStringLiteral("MATH CLAMP: lo is greater than hi"));
      return;
    }
  }
  if (!accept_token(',')) {
    raise_error(QStringLiteral("MATH ") + sub + QStringLiteral(": expected , and the output array"));
    return;
  }
  VariableRecord* out = read_array_argument();
  if (!out) return;
  if (out->kind != 0) {
    raise_error(QStringLiteral("MATH ") + sub + QStringLiteral(" needs numeric arrays"));
    return;
  }
  if (array_element_count(*out) != static_cast<int64_t>(in.size())) {
    raise_error(QStringLiteral("The two arrays must have the same number of elements"));
    return;
  }
  raise_syntax_error();
  if (error_flag) return;
  const bool scale = sub == QStringLiteral("SCALE");
  for (size_t k = 0; k < in.size() && !error_flag; ++k) {
    const double v = in[k];
    const double result = clamp ? (v < x ? x : (v > hi ? hi : v)) : (scale ? v * x : v + x);
    assign_place_number(flat_element(*out, static_cast<int64_t>(k)), result);
  }
}

// One printed line being built; a line that would pass the longest string
// goes out as a line of its own first, ending in ",", as a terminal wraps.
struct PrintedLine {
  QString text;
  bool empty = true;
};

static void add_printed_item(PrintedLine& line, const QString& item) {
  if (!line.empty && line.text.size() + 2 + item.size() > max_string_length) {
    line.text += u',';
    write_console_line(line.text);
    line.text.clear();
    line.empty = true;
  }
  if (!line.empty) line.text += QStringLiteral(", ");
  line.text += item;
  line.empty = false;
}

static QString printed_element(VariableRecord& header, int64_t k) {
  const VariablePlace place = flat_element(header, k);
  return header.kind == 1 ? place_text(place) : number_to_print_text(place_number(place));
}

// V_PRINT: one line of every element; M_PRINT of a two-dimensional array:
// a line for each first index.
static void math_print(bool by_rows) {
  VariableRecord* header = read_array_argument();
  if (!header) return;
  raise_syntax_error();
  if (error_flag) return;
  flush_console_line();
  const int64_t count = array_element_count(*header);
  if (!by_rows || header->dimensions != 2) {
    PrintedLine line;
    for (int64_t k = 0; k < count; ++k) add_printed_item(line, printed_element(*header, k));
    write_console_line(line.text);
    return;
  }
  const int64_t rows = header->upper_bound_1 - option_base + 1;
  const int64_t columns = header->upper_bound_2 - option_base + 1;
  for (int64_t i = 0; i < rows && columns > 0; ++i) {
    PrintedLine line;
    for (int64_t j = 0; j < columns; ++j) add_printed_item(line, printed_element(*header, i + j * rows));
    write_console_line(line.text);
  }
}

void math_command(const QString& rest) {
  set_scan_text(rest);
  const QString sub = read_name();
  if (sub == QStringLiteral("RANDOMIZE")) {
    math_randomize();
  } else if (sub == QStringLiteral("SET")) {
    math_set();
  } else if (sub == QStringLiteral("SCALE") || sub == QStringLiteral("ADD") || sub == QStringLiteral("CLAMP")) {
    math_elementwise(sub);
  } else if (sub == QStringLiteral("V_PRINT") || sub == QStringLiteral("M_PRINT")) {
    math_print(sub == QStringLiteral("M_PRINT"));
  } else {
    raise_error(QStringLiteral("MATH ") + sub +
                QStringLiteral(" is not simulated yet (SET, SCALE, ADD, CLAMP, RANDOMIZE, V_PRINT and M_PRINT are)"));
  }
}

// ---- the function ----

static double sum_of(const std::vector<double>& a) { return std::accumulate(a.begin(), a.end(), 0.0); }

static bool holds_nan(const std::vector<double>& a) {
  return std::any_of(a.begin(), a.end(), [](double v) { return std::isnan(v); });
}

static bool all_finite(const std::vector<double>& a) {
  return std::all_of(a.begin(), a.end(), [](double v) { return std::isfinite(v); });
}

// The sum / n; when only the sum overflowed, the mean of finite elements is
// taken from the elements scaled down first, so it does not become infinite.
static double mean_of(const std::vector<double>& a) {
  const double n = static_cast<double>(a.size());
  const double mean = sum_of(a) / n;
  if (std::isfinite(mean) || !all_finite(a)) return mean;
  double scaled = 0;
  for (double v : a) scaled += v / n;
  return scaled;
}

// The square root of the sum of squares, scaled by the largest element when
// the squares of finite elements overflow (or vanish) on their own.
static double magnitude_of(const std::vector<double>& a) {
  const double plain = std::sqrt(std::inner_product(a.begin(), a.end(), a.begin(), 0.0));
  if ((std::isfinite(plain) && plain > 1e-150) || !all_finite(a)) return plain;
  double largest = 0;
  for (double v : a) largest = std::max(largest, std::fabs(v));
  if (largest == 0) return plain;
  double squares = 0;
  for (double v : a) squares += (v / largest) * (v / largest);
  return largest * std::sqrt(squares);
}

// The middle of the elements sorted ascending, found without sorting them
// all; NaN has no place in the order, so it makes the median NaN.
static double median_of(std::vector<double>& a) {
  if (holds_nan(a)) return std::nan("");
  const size_t middle = a.size() / 2;
  std::nth_element(a.begin(), a.begin() + static_cast<std::ptrdiff_t>(middle), a.end());
  const double upper = a[middle];
  if (a.size() % 2 == 1) return upper;
  const double lower = *std::max_element(a.begin(), a.begin() + static_cast<std::ptrdiff_t>(middle));
  // midpoint: the mean of two huge values does not overflow.
  return std::midpoint(lower, upper);
}

// The flat position of the largest (or smallest) element, the first of
// equal ones; the first NaN, when there is one.
static size_t extreme_position(const std::vector<double>& a, bool largest) {
  size_t at = 0;
  for (size_t k = 0; k < a.size(); ++k) {
    if (std::isnan(a[k])) return k;
    if (largest ? a[k] > a[at] : a[k] < a[at]) at = k;
  }
  return at;
}

static double sample_deviation(const std::vector<double>& a) {
  if (a.size() < 2) return 0;
  const double mean = mean_of(a);
  double squares = 0;
  for (double v : a) squares += (v - mean) * (v - mean);
  return std::sqrt(squares / static_cast<double>(a.size() - 1));
}

// MAX and MIN: ", var" after the array receives OPTION BASE + the position.
static bool extreme_statistic(const std::vector<double>& a, bool largest, double& result) {
  const size_t at = extreme_position(a, largest);
  result = a[at];
  if (!accept_token(',')) return true;
  const VariablePlace place = read_variable_reference();
  if (!place) return false;
  assign_place_number(place, static_cast<double>(option_base) + static_cast<double>(at));
  return !error_flag;
}

static bool dot_product(const std::vector<double>& a, double& result) {
  if (!accept_token(',')) {
    raise_error(QStringLiteral("MATH(DOTPRODUCT a(), b()) needs two arrays"));
    return false;
  }
  std::vector<double> b;
  if (read_numeric_array(b) < 0) return false;
  if (b.size() != a.size()) {
    raise_error(QStringLiteral("The two arrays must be the same size"));
    return false;
  }
  result = 0;
  for (size_t k = 0; k < a.size(); ++k) result += a[k] * b[k];
  return true;
}

static bool is_array_statistic(const QString& name) {
  static const QString names = QStringLiteral("|SUM|MEAN|MEDIAN|MAX|MIN|SD|MAGNITUDE|DOTPRODUCT|");
  return !name.isEmpty() && names.contains(QStringLiteral("|") + name + QStringLiteral("|"));
}

static bool array_statistic(const QString& name, double& result) {
  std::vector<double> a;
  const int64_t n = read_numeric_array(a);
  if (n < 0) return false;
  if (n < 1) {
    raise_error(QStringLiteral("The array is empty"));
    return false;
  }
  if (name == QStringLiteral("SUM")) {
    result = sum_of(a);
  } else if (name == QStringLiteral("MEAN")) {
    result = mean_of(a);
  } else if (name == QStringLiteral("MEDIAN")) {
    result = median_of(a);
  } else if (name == QStringLiteral("MAX") || name == QStringLiteral("MIN")) {
    return extreme_statistic(a, name == QStringLiteral("MAX"), result);
  } else if (name == QStringLiteral("SD")) {
    result = sample_deviation(a);
  } else if (name == QStringLiteral("MAGNITUDE")) {
    result = magnitude_of(a);
  } else {
    return dot_product(a, result);
  }
  return true;
}

static bool scalar_function(const QString& name, double& result) {
  const double x = evaluate_number();
  if (error_flag) return false;
  if (name == QStringLiteral("LOG10")) {
    if (x <= 0) {
      raise_error(QStringLiteral("Number out of bounds"));
      return false;
    }
    result = std::log10(x);
  } else if (name == QStringLiteral("COSH")) {
    result = std::cosh(x);
  } else if (name == QStringLiteral("SINH")) {
    result = std::sinh(x);
  } else {
    result = std::tanh(x);
  }
  return true;
}

void evaluate_math_function(ValueRecord& out) {
  if (!accept_token('(')) {
    raise_error(QStringLiteral("Expected ("));
    return;
  }
  const QString name = read_name();
  double result = 0;
  if (name == QStringLiteral("LOG10") || name == QStringLiteral("COSH") || name == QStringLiteral("SINH") ||
      name == QStringLiteral("TANH")) {
    if (!scalar_function(name, result)) return;
  } else if (name == QStringLiteral("RAND")) {
    result = random_fraction();
  } else if (is_array_statistic(name)) {
    if (!array_statistic(name, result)) return;
  } else {
    raise_error(QStringLiteral("MATH(") + name + QStringLiteral(") is not simulated yet"));
    return;
  }
  if (!accept_token(')')) {
    raise_error(QStringLiteral("Expected )"));
    return;
  }
  set_number_value(out, result);
}

}  // namespace tarvelo
