// Fuzz target: the expression evaluator on any text, read directly from the
// scanner, then three times more from one text object (the later two from
// its cached form, which must agree with the first), and again through EVAL of
// a string variable holding the text, and once more as a compiled statement
// holds it (its tree, and its quick code for numbers). A few arrays are declared, so the
// text's elements are read; then the text is an index and a value of
// element assignments, each run three times from one statement text (the
// later two from the kept target and value), with the arrays as they were
// before each run: the element made, its value and the error must agree.
// The text is also a JSON text looked up along a few paths, and a path
// through the JSON text the long string J%() holds.

#include "fuzz_common.h"
#include <cstdio>
#include <cstdlib>
#include <QStringList>
#include "interpreter/arrays.h"
#include "interpreter/builtins.h"
#include "interpreter/errors.h"
#include "interpreter/evaluator.h"
#include "interpreter/expression_tree.h"
#include "interpreter/executor.h"
#include "interpreter/json.h"
#include "interpreter/long_strings.h"
#include "interpreter/scanner.h"
#include "interpreter/variables.h"

namespace {

// The JSON text J%() holds as a long string.
const char* const json_text =
    "{\"a\": {\"b\": [1, \"x\\u0041\\n\", {\"c\": null}]}, \"s\": \"}]{[\", \"n\": -1.5e3, \"e\": []}";

// The arrays every evaluation sees, each with one element made: A(10), the
// two-dimensional M(3, 4), S$(5), the INTEGER N%(4) and the long string
// J%(16) holding a JSON text.
void declare_arrays() {
  using namespace tarvelo;
  struct Array {
    const char* name;
    int64_t kind, is_integer, dimensions, bound_1, bound_2;
  };
  const Array arrays[] = {{"A", 0, 0, 1, 10, 0},
                          {"M", 0, 0, 2, 3, 4},
                          {"S$", 1, 0, 1, 5, 0},
                          {"N%", 0, 1, 1, 4, 0},
                          {"J%", 0, 1, 1, 16, 0}};
  for (const Array& a : arrays) {
    const QString name = QString::fromLatin1(a.name);
    VariableRecord* header = create_variable(0, name + QStringLiteral("()"), a.kind, a.is_integer);
    set_array_shape(0, *header, name, a.dimensions, a.bound_1, a.bound_2);
  }
  ValueRecord value;
  set_number_value(value, 3);
  store_variable_by_name(0, QStringLiteral("A(2)"), 0, 0, value);
  store_variable_by_name(0, QStringLiteral("M(1,2)"), 0, 0, value);
  store_variable_by_name(0, QStringLiteral("N%(1)"), 0, 1, value);
  set_string_value(value, QStringLiteral("s"));
  store_variable_by_name(0, QStringLiteral("S$(1)"), 1, 0, value);
  LongString json;
  json.level = 0;
  json.name = QStringLiteral("J%");
  store_long_string(json, QString::fromLatin1(json_text));
}

// The input as a JSON text along a few paths, and as a path through J%()'s
// text: neither may read past its text or recurse without bound.
void look_up_json(const QString& text) {
  using namespace tarvelo;
  const QString paths[] = {QString(), QStringLiteral("a"), QStringLiteral("a.b[1]"), QStringLiteral("[0][1].x"),
                           QStringLiteral("[3]")};
  for (const QString& path : paths) {
    if (json_lookup(text, path).size() > 255) abort();
  }
  if (json_lookup(QString::fromLatin1(json_text), text).size() > 255) abort();
}

// Every entry of the globals as the store lists them, values included.
QString listed_globals() {
  using namespace tarvelo;
  QStringList lines;
  for_each_listed_entry(0, [&](const QString& key, const VariableRecord& record) {
    lines << key + u'=' + QString::number(record.number, 'g', 17) + u'/' + record.text;
  });
  lines.sort();
  return lines.join(u'\n');
}

struct Outcome {
  tarvelo::ValueRecord value;
  int error = 0;
  QString message;
  int64_t end = 0;
};

// One evaluation of the very text object given, so that the second and
// third are made from its cached form.
Outcome evaluate_once(const QString& text) {
  using namespace tarvelo;
  Outcome o;
  seed_random(1);
  set_scan_text(text);
  evaluate_expression(o.value);
  o.error = error_flag;
  o.message = error_flag ? error_message : QString();
  o.end = scan_pos;
  clear_error();
  expression_depth = 0;
  return o;
}

bool same_number(double a, double b) { return a == b || (a != a && b != b); }

// Texts that read the clock or the keyboard may rightly differ from one
// evaluation to the next.
bool reads_changing_state(const QString& text) {
  static const char* const words[] = {"TIME", "DATE", "NOW", "EPOCH", "INKEY", "RND", "DAY$"};
  for (const char* word : words)
    if (text.contains(QLatin1String(word), Qt::CaseInsensitive)) return true;
  return false;
}

// The cached form must give what the text reading gave: value, error and
// where the scan stopped.
void compare_cached_with_text(const QString& text) {
  if (reads_changing_state(text)) return;
  const Outcome first = evaluate_once(text);
  for (int pass = 1; pass <= 2; ++pass) {
    const Outcome later = evaluate_once(text);
    bool same = later.error == first.error && later.message == first.message &&
                later.value.kind == first.value.kind && same_number(later.value.number, first.value.number) &&
                later.value.text == first.value.text && (first.error || later.end == first.end);
    if (!same) {
      fprintf(stderr, "==cached form differs== pass %d: %s\n  first: error %d '%s' kind %lld number %g end %lld\n"
                      "  later: error %d '%s' kind %lld number %g end %lld\n",
              pass, text.toUtf8().constData(), first.error, first.message.toUtf8().constData(),
              static_cast<long long>(first.value.kind), first.value.number, static_cast<long long>(first.end),
              later.error, later.message.toUtf8().constData(), static_cast<long long>(later.value.kind),
              later.value.number, static_cast<long long>(later.end));
      abort();
    }
  }
}

// What a compiled statement holds for the text: its tree, evaluated whole
// and, when it is numbers only, as quick code on doubles, from the same
// variables; both must give what the text reading gave, value and error
// (quick code may decline, never differ).
void compare_compiled_with_text(const QString& text) {
  using namespace tarvelo;
  if (reads_changing_state(text)) return;
  reset_evaluator();
  const Outcome first = evaluate_once(text);
  reset_evaluator();
  set_scan_text(text);
  std::shared_ptr<ExpressionTree> tree = read_expression_tree();
  if (!tree) return;
  seed_random(1);
  ValueRecord value;
  evaluate_tree_value(*tree, value);
  const int error = error_flag;
  const QString message = error_flag ? error_message : QString();
  clear_error();
  expression_depth = 0;
  if (error != first.error || message != first.message ||
      (!error && (value.kind != first.value.kind || !same_number(value.number, first.value.number) ||
                  value.text != first.value.text))) {
    fprintf(stderr, "==compiled tree differs== %s\n  text: error %d '%s' kind %lld number %g\n"
                    "  tree: error %d '%s' kind %lld number %g\n",
            text.toUtf8().constData(), first.error, first.message.toUtf8().constData(),
            static_cast<long long>(first.value.kind), first.value.number, error, message.toUtf8().constData(),
            static_cast<long long>(value.kind), value.number);
    abort();
  }
  if (!tree->quick) return;
  seed_random(1);
  double quick = 0;
  const bool worked = quick_tree_number(*tree, quick);
  const int quick_error = error_flag;
  clear_error();
  expression_depth = 0;
  if (quick_error || (worked && (first.error || first.value.kind != 0 || !same_number(quick, first.value.number)))) {
    fprintf(stderr, "==quick code differs== %s\n  text: error %d kind %lld number %g\n  quick: %g%s\n",
            text.toUtf8().constData(), first.error, static_cast<long long>(first.value.kind), first.value.number,
            quick, quick_error ? " and an error raised" : "");
    abort();
  }
}

struct WriteOutcome {
  int error = 0;
  QString message;
  QString globals;
};

// One run of the very statement text given, from the arrays as
// declare_arrays leaves them.
WriteOutcome execute_once(const QString& statement) {
  using namespace tarvelo;
  WriteOutcome o;
  variable_level(0).clear();
  declare_arrays();
  seed_random(1);
  execute_statement(statement);
  o.error = error_flag;
  o.message = error_flag ? error_message : QString();
  o.globals = listed_globals();
  clear_error();
  expression_depth = 0;
  return o;
}

// The kept target and value of an element assignment must do what the text
// reading did.
void compare_cached_writes_with_text(const QString& statement) {
  if (reads_changing_state(statement)) return;
  const WriteOutcome first = execute_once(statement);
  for (int pass = 1; pass <= 2; ++pass) {
    const WriteOutcome later = execute_once(statement);
    if (later.error != first.error || later.message != first.message || later.globals != first.globals) {
      fprintf(stderr, "==kept element write differs== pass %d: %s\n  first: error %d '%s'\n%s\n"
                      "  later: error %d '%s'\n%s\n",
              pass, statement.toUtf8().constData(), first.error, first.message.toUtf8().constData(),
              first.globals.toUtf8().constData(), later.error, later.message.toUtf8().constData(),
              later.globals.toUtf8().constData());
      abort();
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tarvelo;
  QString text = tarvelo_fuzz::bytes_to_text(data, size);
  declare_arrays();
  ValueRecord value;
  set_scan_text(text);
  evaluate_expression(value);
  raise_syntax_error();

  clear_error();
  reset_evaluator();
  compare_cached_with_text(text);
  compare_compiled_with_text(text);
  look_up_json(text);

  // Statements are single: a line end would make the text two of them.
  if (!text.contains(u'\n') && !text.contains(u'\r')) {
    const QString writes[] = {QStringLiteral("A(") + text + QStringLiteral(") = 7"),
                              QStringLiteral("M(1, ") + text + QStringLiteral(") = A(2) + 1"),
                              QStringLiteral("S$(") + text + QStringLiteral(") = S$(1) + \"t\""),
                              QStringLiteral("N%(1) = ") + text};
    for (const QString& statement : writes) {
      clear_error();
      reset_evaluator();
      compare_cached_writes_with_text(statement);
    }
  }

  clear_error();
  reset_evaluator();
  VariableRecord* holder = create_variable(0, QStringLiteral("X$"), 1, 0);
  if (holder) holder->text = text;
  ValueRecord through_eval;
  set_scan_text(QStringLiteral("EVAL(X$)"));
  evaluate_expression(through_eval);
  tarvelo_fuzz::reset_all_state();
  return 0;
}
