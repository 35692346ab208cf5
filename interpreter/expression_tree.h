#pragma once
#include <cstdint>
#include <memory>
#include <vector>
#include <QString>
#include "interpreter/arrays.h"
#include "interpreter/comparison.h"
#include "interpreter/errors.h"
#include "interpreter/evaluator.h"
#include "interpreter/variables.h"

namespace tarvelo {

// What a node of an expression tree does.
enum class TreeOp : uint8_t {
  Number, String, Variable, Element, Builtin, Function, Group, Sign, Not, Or, Xor, And, Compare, Shift, Add, Power,
  Multiply
};

// A call's argument: its own tree (root), or, with root -1, read from the
// text at start when called, as one a FUNCTION may take by reference (an
// element, a whole array, a member). by_name: a FUNCTION's argument that is
// a lone variable name, root its Variable node: by reference when it names
// a scalar variable, else evaluated.
struct TreeArgument {
  int32_t root = -1;
  int64_t start = 0;
  bool by_name = false;
};

struct BuiltinRule;

struct TreeNode {
  TreeOp op = TreeOp::Number;
  uint8_t variant = 0;  // the comparison or multiplicative operator, minus, left shift, plus
  // A literal folded from constants: the nesting its reading would have
  // entered, so "Expression too complex" still comes where it came.
  uint8_t depth_cost = 0;
  bool quick = false;  // of numbers only: quick_tree_number may work it out
  uint16_t depth_need = 0;  // the nesting its evaluation enters below it
  int32_t left = -1;   // an operand; an Element's first index
  int32_t right = -1;  // an operand; an Element's second index (-1: one index)
  double number = 0;
  QString text;        // a string literal, a variable's or a function's name
  QString header_key;  // an Element's array header, NAME()
  int64_t start = 0;   // Element: where its "(" is
  int64_t end = 0;     // where the element ends
  const BuiltinRule* rule = nullptr;  // a Builtin's, found once
  mutable VariableLookupCache variable;  // a Variable's last lookup, an Element's header's
  // A Function's header statement, found once per names' meaning.
  mutable int64_t procedure_header = -1;
  mutable int64_t procedure_generation = -1;
  // A Function's: 1 when every argument is a tree of numbers by value (at
  // most max_number_arguments), so the call may be made with doubles; -1
  // until worked out.
  mutable int8_t number_arguments = -1;
  std::vector<TreeArgument> arguments;  // a call's, in their order
};

// One step of a quick tree's code: the tree's numbers worked out in order
// on a stack of doubles, each operand pushed, each operator taking its
// operands off and pushing its result.
struct QuickStep {
  enum Op : uint8_t { Number, Variable, Element, Builtin, Minus, Not, Binary };
  Op op = Number;
  TreeOp binary = TreeOp::Add;  // a Binary's operator
  uint8_t variant = 0;  // as the node's
  int32_t node = 0;     // a Variable's or an Element's node
  double number = 0;
  const BuiltinRule* rule = nullptr;
};

// An expression read once. An element or argument that falls back to the
// text reading takes a share of its tree (shared_from_this) for as long.
struct ExpressionTree : std::enable_shared_from_this<ExpressionTree> {
  QString source;  // the text it was read from, held so its address names it alone
  std::vector<TreeNode> nodes;
  int32_t root = -1;
  int64_t end = 0;     // the scan position the text reading ends at
  bool nests = false;  // holds a call, which evaluates other expressions
  bool calls = false;  // holds a FUNCTION's call, which runs statements
  // Numbers only: no string, no FUNCTION, no built-in but the one-number
  // ones, so quick_tree_number may take it.
  bool quick = false;
  int depth_need = 0;  // the deepest nesting its evaluation enters
  std::vector<QuickStep> code;  // a quick tree's steps (none for a tree too deep for the stack)
};

// Reads the expression at the scan position into a tree without evaluating
// anything but its literals (constant operands are folded unless folding
// raises an error, which is left to run time); with target_name, the
// element target NAME(...) of an assignment, the name already read.
// nullptr when it holds something only the text reading does (special and
// MM. names, names the board refuses, trees deeper than the tree limit) or
// is faulty: the text reading then raises the fault. The scan and the
// error state are left as they were.
std::shared_ptr<ExpressionTree> read_expression_tree(const QString* target_name = nullptr);

// Evaluates the whole tree as evaluate_expression evaluates its text, and
// leaves the scan after it (as the text reading would) unless an error is
// pending.
void evaluate_tree(const ExpressionTree& tree, ValueRecord& out);
// The same without moving the scan, for a compiled statement that reads no
// more text; the tree's holder keeps it while it runs.
void evaluate_tree_value(const ExpressionTree& tree, ValueRecord& out);
// The tree as a number (evaluate_number's checks); 0 after an error.
double evaluate_tree_number(const ExpressionTree& tree);

// A quick tree's number as evaluate_tree_number gives it, worked out on
// doubles: true with out set, or false with nothing done or raised when
// anything met (a string variable, an undeclared name, a missing array, an
// index outside its bounds, a zero divisor, a value outside a function's
// domain, nesting near its limit) needs the full evaluation, which then
// raises what it raises.
bool quick_tree_number(const ExpressionTree& tree, double& out);

// A tree whose numbers may come from FUNCTION calls: numbers only but for
// calls of FUNCTIONs that give numbers, each argument a tree of numbers by
// value, and every name in it one of names (a FUNCTION's parameters and
// result). Such a FUNCTION's body runs off the statement path
// (interpreter/calls, "FUNCTIONs of numbers").
bool is_number_call_tree(const ExpressionTree& tree, const std::vector<QString>& names);

// A tree is_number_call_tree takes, laid out as steps over doubles: the
// names read by their place among the level's bound records, each call made
// with its arguments off the stack, the nesting count set as the tree's
// evaluation would have it where a step may read or raise it
// (bench/RESULTS.md, "FUNCTIONs of numbers").
struct NumberStep {
  enum Op : uint8_t { Number, Slot, Add, Subtract, Times, Compare, Binary, Negate, Quick, Call, Pair };
  Op op = Number;
  // A Pair is two leaves and the operator after them as one step (`n - 1`
  // as a call's argument): its operator, and its right leaf as slot_2 (-1
  // a number) or number_2, from node_2; the left leaf is slot or number.
  Op pair_operator = Add;
  int32_t slot_2 = -1;
  int32_t node_2 = -1;
  double number_2 = 0;
  TreeOp binary = TreeOp::Add;  // a Binary's operator, variant as the node's (a Compare's too)
  uint8_t variant = 0;
  bool expression = false;  // a Quick read as a whole expression (an argument, a bracket), not an operand
  int32_t enclosing = 0;    // the nesting the evaluation has entered around the step
  int32_t node = -1;        // a Slot's, a Quick's, a Call's
  int32_t slot = -1;
  double number = 0;
};

struct NumberCode {
  std::shared_ptr<ExpressionTree> tree;
  std::vector<NumberStep> steps;
  int need = 0;  // the most nesting any step is evaluated under
  bool calls = false;  // some step is a Call
  // Two leaves (numbers or names) and an operator that cannot fail, or one
  // leaf: worked out without the step loop.
  bool leaves_only = false;
};

// false when the tree is not one is_number_call_tree takes, or needs more
// stack than the code has.
bool write_number_code(const std::shared_ptr<ExpressionTree>& tree, const std::vector<QString>& names,
                       NumberCode& code);
// The code's number, as evaluate_tree_number gives it, names read from places
// (the bound records of level, in names' order) while holds says level
// holds them, else found by name; false after an error. A call's body may
// pump events, after which the level's map may have been copied: holds
// then tells whether it still holds them.
struct CallFrame;
bool run_number_steps(const NumberCode& code, const CallFrame& level, const BoundRecord* places, double& out,
                      bool& holds);

inline double number_leaf(const NumberStep& step, const BoundRecord* places) {
  return step.op == NumberStep::Number ? step.number : places[step.slot].record->number;
}

// The operators that cannot fail, on two numbers.
inline double number_operator(NumberStep::Op op, uint8_t variant, double left, double right) {
  switch (op) {
    case NumberStep::Add: return left + right;
    case NumberStep::Subtract: return left - right;
    case NumberStep::Times: return left * right;
    default: {
      const int outcome = left < right ? -1 : left > right ? 1 : 0;
      return comparison_holds(static_cast<ComparisonOperator>(variant), outcome) ? 1 : 0;
    }
  }
}
inline double number_operator(const NumberStep& step, double left, double right) {
  return number_operator(step.op, step.variant, left, right);
}

// run_number_steps, with the leaves-only code worked out in place: a
// FUNCTION of numbers' body is mostly `n < 2`, `n - 1`, `f = n`
// (bench/RESULTS.md, "FUNCTIONs of numbers").
inline bool run_number_code(const NumberCode& code, const CallFrame& level, const BoundRecord* places, double& out,
                            bool& holds) {
  if (!code.leaves_only || !holds || error_flag || expression_depth + code.need > max_expression_depth)
    return run_number_steps(code, level, places, out, holds);
  const NumberStep* steps = code.steps.data();
  out = code.steps.size() == 1 ? number_leaf(steps[0], places)
                               : number_operator(steps[2], number_leaf(steps[0], places), number_leaf(steps[1], places));
  return true;
}

// The indexes of a quick element target tree (read with a target_name),
// when both are whole numbers inside the numeric array header's bounds:
// true with at set, or false with nothing done.
bool quick_target_element(const ExpressionTree& tree, const VariableRecord* header, ElementIndexes& at);

// An element target tree (read with a target_name): what read_element_of
// does once the header is found in level, the indexes from their trees.
// The element is made; an empty place after an error.
VariablePlace evaluate_target_tree(const ExpressionTree& tree, VariableRecord* header, int64_t level,
                                   ElementIndexes& read);

}  // namespace tarvelo
