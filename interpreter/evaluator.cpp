// The expression evaluator: a recursive-descent parser over the shared
// scanner that evaluates while it parses.

#include "interpreter/evaluator.h"
#include "interpreter/errors.h"
#include "interpreter/scanner.h"

namespace tarvelo {

void evaluate_expression(ValueRecord& out) {
  out = ValueRecord();
  raise_error(QStringLiteral("Expressions are not simulated yet"));
}

double evaluate_number() {
  ValueRecord v;
  evaluate_expression(v);
  if (error_flag) return 0;
  if (!require_number(v)) return 0;
  return v.number;
}

QString evaluate_string_expression() {
  ValueRecord v;
  evaluate_expression(v);
  if (error_flag) return QString();
  if (!require_string(v)) return QString();
  return v.text;
}

double evaluate_number_text(const QString& text) {
  set_scan_text(text);
  double n = evaluate_number();
  raise_syntax_error();
  return n;
}

bool require_number(const ValueRecord& value) {
  if (value.kind == 0) return true;
  raise_error(QStringLiteral("Expected a number"));
  return false;
}

bool require_string(const ValueRecord& value) {
  if (value.kind == 1) return true;
  raise_error(QStringLiteral("Expected a string"));
  return false;
}

void set_number_value(ValueRecord& value, double number) {
  value.kind = 0;
  value.number = number;
  value.text.clear();
}

void set_string_value(ValueRecord& value, const QString& text) {
  value.kind = 1;
  value.number = 0;
  value.text = text;
}

}  // namespace tarvelo
