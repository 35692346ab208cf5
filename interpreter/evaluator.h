#pragma once
#include <cstdint>
#include <vector>
#include <QString>

namespace tarvelo {

// The result of an expression; as a call argument it may also name the
// variable it came from, for passing by reference.
struct ValueRecord {
  int64_t kind = 0;  // 0 number, 1 string
  double number = 0;
  QString text;
  QString ref_name;
  int64_t ref_level = 0;
};

using ArgumentArray = std::vector<ValueRecord>;

void evaluate_expression(ValueRecord& out);
double evaluate_number();
QString evaluate_string_expression();
// Evaluates a whole text as one number; trailing text is a syntax error.
double evaluate_number_text(const QString& text);
bool require_number(const ValueRecord& value);
bool require_string(const ValueRecord& value);
void set_number_value(ValueRecord& value, double number);
void set_string_value(ValueRecord& value, const QString& text);

}  // namespace tarvelo
