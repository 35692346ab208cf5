// Fuzz target: the expression evaluator on any text, read directly from the
// scanner and again through EVAL of a string variable holding the text.

#include "fuzz_common.h"
#include "interpreter/errors.h"
#include "interpreter/evaluator.h"
#include "interpreter/scanner.h"
#include "interpreter/variables.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tarvelo;
  tarvelo_fuzz::reset_all_state();
  QString text = tarvelo_fuzz::bytes_to_text(data, size);
  ValueRecord value;
  set_scan_text(text);
  evaluate_expression(value);
  raise_syntax_error();

  clear_error();
  reset_evaluator();
  VariableRecord* holder = create_variable(0, QStringLiteral("X$"), 1, 0);
  if (holder) holder->text = text;
  ValueRecord through_eval;
  set_scan_text(QStringLiteral("EVAL(X$)"));
  evaluate_expression(through_eval);
  return 0;
}
