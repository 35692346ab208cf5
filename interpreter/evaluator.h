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


// Reads the comma-separated arguments and the ")" after the caller has
// consumed "("; by reference, each argument goes through parse_call_argument.
// Gives the number read (those read so far after an error).
int64_t parse_argument_list(ArgumentArray& args, bool by_reference);
void evaluate_eval(ValueRecord& out);

// The levels, lowest precedence first after evaluate_expression.
void evaluate_and_level(ValueRecord& out);
void evaluate_not_level(ValueRecord& out);
void evaluate_comparison(ValueRecord& out);
void evaluate_shift_level(ValueRecord& out);
void evaluate_additive_level(ValueRecord& out);
void evaluate_multiplicative_level(ValueRecord& out);
void evaluate_power_level(ValueRecord& out);
void evaluate_unary_level(ValueRecord& out);
void evaluate_primary(ValueRecord& out);

// One nesting count shared by brackets, unary operators, NOT, EVAL and
// FUNCTION calls inside expressions, so deep nesting raises "Expression too
// complex" before the C++ stack runs out. Every successful enter is paired
// with one leave.
constexpr int64_t max_expression_depth = 256;
extern int64_t expression_depth;
bool enter_expression_level();
void leave_expression_level();

// Ordinal comparison on UTF-16 code units that ends at the first code unit
// 0 of either text: -1, 0 or 1.
int compare_texts(const QString& left, const QString& right);

void reset_evaluator();

}  // namespace tarvelo
