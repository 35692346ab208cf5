#pragma once
#include <cstdint>
#include <vector>
#include <QString>
#include "interpreter/not_simulated.h"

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

// What ValueRecord() holds, without making and dropping a record: a call's
// arguments and results are cleared on every call.
inline void clear_value(ValueRecord& value) {
  value.kind = 0;
  value.number = 0;
  if (!value.text.isNull()) value.text = QString();
  if (!value.ref_name.isNull()) value.ref_name = QString();
  value.ref_level = 0;
}

// A string taken only when it differs from what the slot holds, so one
// given from the same place again counts no references.
inline void take_string(QString& slot, const QString& text) {
  if (slot.constData() != text.constData() || slot.size() != text.size()) slot = text;
}

// The argument vector of one call being read or run, taken from a pool with
// one vector per nesting of calls: a call is too frequent to make its
// vector anew each time. Entries past what parse_argument_list read may
// hold an earlier call's values.
struct PooledArguments {
  ArgumentArray& args;
  PooledArguments();
  ~PooledArguments();
  PooledArguments(const PooledArguments&) = delete;
  PooledArguments& operator=(const PooledArguments&) = delete;
};

void evaluate_expression(ValueRecord& out);
double evaluate_number();
QString evaluate_string_expression();
// Evaluates a whole text as one number; trailing text is a syntax error.
double evaluate_number_text(const QString& text);
bool require_number(const ValueRecord& value);
bool require_string(const ValueRecord& value);
void set_number_value(ValueRecord& value, double number);
void set_string_value(ValueRecord& value, const QString& text);
// A text just made (a function's result) moves in: no share counted.
void set_string_value(ValueRecord& value, QString&& text);


// Reads the comma-separated arguments and the ")" after the caller has
// consumed "("; by reference, each argument goes through parse_call_argument.
// Gives the number read (those read so far after an error).
int64_t parse_argument_list(ArgumentArray& args, bool by_reference);
void evaluate_eval(ValueRecord& out);

// Two levels of the grammar (interpreter/expression_grammar.h) on their
// own: a shift expression (what LENGTH n reads), and one primary.
void evaluate_shift_level(ValueRecord& out);
void evaluate_primary(ValueRecord& out);

// The operators' work, shared by the text reading and the cached forms, so
// both raise the same errors in the same order. Those giving bool give false
// when they raised an error (or one was pending).
enum class ComparisonOperator { LessEqual, GreaterEqual, NotEqual, Less, Greater, Equal };
enum class MultiplicativeOperator { Times, Divide, Quotient, Remainder };
bool read_comparison_operator(ComparisonOperator& op);
bool read_multiplicative_operator(MultiplicativeOperator& op);
// \ and MOD on the rounded operands, r not 0.
double integer_quotient(int64_t l, int64_t r);
double integer_remainder(int64_t l, int64_t r);
bool apply_or(bool is_or, ValueRecord& out, const ValueRecord& right);
bool apply_and(ValueRecord& out, const ValueRecord& right);
void apply_not(ValueRecord& out);
void apply_comparison(ComparisonOperator op, ValueRecord& out, const ValueRecord& right);
bool apply_shift(bool left_shift, ValueRecord& out, const ValueRecord& right);
bool apply_additive(bool plus, ValueRecord& out, const ValueRecord& right);
bool apply_multiplicative(MultiplicativeOperator op, ValueRecord& out, const ValueRecord& right);
bool apply_power(ValueRecord& out, const ValueRecord& right);
void apply_sign(bool minus, ValueRecord& out);

// One built-in function or value name. With a reader it reads its own
// brackets and arguments after the name (and the board's list is not
// asked); without, its arguments are read by value and call_builtin_function
// computes it.
struct FunctionRow {
  const char* name;
  void (*reader)(const QString& name, ValueRecord& out);
  Simulation simulation;  // simulated or not_yet
  // In the list of built-in names; MM.ERRNO and MM.ERRMSG$ are not.
  bool listed = true;
};

const FunctionRow* find_function_row(const QString& name);
// The 102 built-in function and MM. value names, each between "|",
// whether carried out yet or not.
extern const QString builtin_function_list;
bool is_builtin_function(const QString& name);
// A name of the table that is carried out.
bool is_simulated_function(const QString& name);
// Empty for a name carried out or no built-in; else the run's refusal of
// it: not on the chosen board's list, or not simulated yet.
QString unsimulated_function_refusal(const QString& name);
// The names carried out, the two error values included, each between "|".
QString carried_out_function_list();

// How a name read in an expression is treated, for the cached forms: a
// variable (an array element when "(" follows), a call (a built-in or a
// FUNCTION), or something only the text reading handles (special names,
// MM. names, names the chosen board refuses or leaves unsimulated).
enum class ExpressionName { Variable, Builtin, Function, Other };
ExpressionName classify_expression_name(const QString& name);

// A variable read by name, as the text reading reads a plain name: the
// record's value, else "is not declared" under OPTION EXPLICIT, else 0 or
// "" by the name's type.
struct VariableLookupCache;
void read_plain_variable(const QString& name, ValueRecord& out, VariableLookupCache* cache = nullptr);

// The text reading of OR/XOR level downwards, without the cached forms.
void evaluate_expression_text(ValueRecord& out);

// One nesting count shared by brackets, unary operators, NOT, EVAL and
// FUNCTION calls inside expressions, so deep nesting raises "Expression too
// complex" before the C++ stack runs out. Every successful enter is paired
// with one leave.
constexpr int64_t max_expression_depth = 256;
extern int64_t expression_depth;
// Every operand of every expression passes these, so they are inline.
void raise_expression_too_complex();
inline bool enter_expression_level() {
  if (expression_depth >= max_expression_depth) {
    raise_expression_too_complex();
    return false;
  }
  ++expression_depth;
  return true;
}
inline void leave_expression_level() {
  if (expression_depth > 0) --expression_depth;
}

// Ordinal comparison on UTF-16 code units that ends at the first code unit
// 0 of either text: -1, 0 or 1.
int compare_texts(const QString& left, const QString& right);

void reset_evaluator();

}  // namespace tarvelo
