// Fuzz target: the expression evaluator on any text, read directly from the
// scanner, then three times more from one text object (the later two from
// its kept form, which must agree with the first), and again through EVAL of
// a string variable holding the text.

#include "fuzz_common.h"
#include <cstdio>
#include <cstdlib>
#include "interpreter/builtins.h"
#include "interpreter/errors.h"
#include "interpreter/evaluator.h"
#include "interpreter/scanner.h"
#include "interpreter/variables.h"

namespace {

struct Outcome {
  tarvelo::ValueRecord value;
  int error = 0;
  QString message;
  int64_t end = 0;
};

// One evaluation of the very text object given, so that the second and
// third are made from its kept form.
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

// The kept form must give what the text reading gave: value, error and
// where the scan stopped.
void compare_kept_with_text(const QString& text) {
  if (reads_changing_state(text)) return;
  const Outcome first = evaluate_once(text);
  for (int pass = 1; pass <= 2; ++pass) {
    const Outcome later = evaluate_once(text);
    bool same = later.error == first.error && later.message == first.message &&
                later.value.kind == first.value.kind && same_number(later.value.number, first.value.number) &&
                later.value.text == first.value.text && (first.error || later.end == first.end);
    if (!same) {
      fprintf(stderr, "==kept form differs== pass %d: %s\n  first: error %d '%s' kind %lld number %g end %lld\n"
                      "  later: error %d '%s' kind %lld number %g end %lld\n",
              pass, text.toUtf8().constData(), first.error, first.message.toUtf8().constData(),
              static_cast<long long>(first.value.kind), first.value.number, static_cast<long long>(first.end),
              later.error, later.message.toUtf8().constData(), static_cast<long long>(later.value.kind),
              later.value.number, static_cast<long long>(later.end));
      abort();
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tarvelo;
  QString text = tarvelo_fuzz::bytes_to_text(data, size);
  ValueRecord value;
  set_scan_text(text);
  evaluate_expression(value);
  raise_syntax_error();

  clear_error();
  reset_evaluator();
  compare_kept_with_text(text);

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
