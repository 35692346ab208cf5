// Expression trees: an expression read once through the grammar
// (interpreter/expression_grammar.h) into a small tree of operators,
// literals and names, and evaluated from the tree. Evaluation mirrors the
// text reading level by level and calls the same operator functions, so
// results, errors, their order and the nesting count stay those of the
// text. A call's arguments and an element's indexes have trees of their
// own, except the arguments a FUNCTION may take by reference, which are
// read from the text at their place when the call is made.
//
// Caches: per Variable and Element node, the last lookup of its variable or
// array header (VariableLookupCache, good while the maps' stamps hold).

#include "interpreter/comparison.h"
#include "interpreter/expression_tree.h"
#include <algorithm>
#include <cassert>
#include <cmath>
#include "interpreter/builtins.h"
#include "interpreter/calls.h"
#include "interpreter/expression_cache.h"
#include "interpreter/errors.h"
#include "interpreter/expression_grammar.h"
#include "interpreter/number_format.h"
#include "interpreter/numeric.h"
#include "interpreter/scanner.h"
#include "interpreter/structures.h"

namespace tarvelo {

namespace {

// Deeper trees are left to the text reading, which loops over operator
// chains instead of recursing and raises "Expression too complex".
constexpr int max_tree_depth = 200;

void evaluate_node(const ExpressionTree& tree, int32_t index, ValueRecord& out);

// ---- reading ----

// After "(": past the matching ")", quotes respected.
bool skip_bracket_group() {
  int depth = 1;
  bool in_string = false;
  const QChar* text = scan_text().constData();
  while (scan_pos <= scan_len) {
    QChar c = text[scan_pos - 1];
    ++scan_pos;
    if (c == u'"') in_string = !in_string;
    if (in_string) continue;
    if (c == u'(') ++depth;
    if (c == u')' && --depth == 0) return true;
  }
  return false;
}

// Whether the argument at the scan position may go by reference: a name on
// its own or with brackets, as parse_call_argument tries first, or any name
// with a "." (a structure's member may be one).
bool may_be_reference() {
  if (!is_name_start_char(peek_char())) return false;
  const QChar* text = scan_text().constData();
  int64_t p = scan_pos;
  bool dotted = false;
  for (; p <= scan_len && is_name_char(text[p - 1]); ++p) dotted = dotted || text[p - 1] == u'.';
  if (p <= scan_len && (text[p - 1] == u'%' || text[p - 1] == u'!' || text[p - 1] == u'$')) ++p;
  while (p <= scan_len && is_blank(text[p - 1])) ++p;
  return dotted || p > scan_len || text[p - 1] == u',' || text[p - 1] == u')' || text[p - 1] == u'(';
}

bool is_constant(const TreeNode& node) { return node.op == TreeOp::Number || node.op == TreeOp::String; }

// The grammar read into a tree: an item is a node's index, -1 once the
// reading has failed.
struct TreeReading {
  using Item = int32_t;
  ExpressionTree& tree;
  std::vector<int> depth;  // each node's height
  int nesting = 0;

  bool open(int32_t& out) {
    out = -1;
    if (++nesting > max_tree_depth) {
      --nesting;
      return false;
    }
    return true;
  }
  void close() { --nesting; }
  bool going(int32_t item) const { return item >= 0; }
  bool ready() const { return true; }
  bool enter() {
    if (++nesting <= max_tree_depth) return true;
    --nesting;
    return false;
  }
  void leave() { --nesting; }

  int32_t add_node(TreeNode&& node) {
    int d = 1;
    if (node.left >= 0) d = std::max(d, depth[static_cast<size_t>(node.left)] + 1);
    if (node.right >= 0) d = std::max(d, depth[static_cast<size_t>(node.right)] + 1);
    if (d > max_tree_depth) return -1;
    tree.nodes.push_back(std::move(node));
    depth.push_back(d);
    return static_cast<int32_t>(tree.nodes.size() - 1);
  }

  int32_t add_operator(TreeOp op, uint8_t variant, int32_t left, int32_t right) {
    TreeNode node;
    node.op = op;
    node.variant = variant;
    node.left = left;
    node.right = right;
    return fold(add_node(std::move(node)));
  }

  // An operator on literals becomes the literal it gives, unless working it
  // out raises an error: that is left to run time, at the statement's line.
  int32_t fold(int32_t index) {
    if (index < 0) return index;
    const TreeNode& node = tree.nodes[static_cast<size_t>(index)];
    const TreeNode* left = node.left >= 0 ? &tree.nodes[static_cast<size_t>(node.left)] : nullptr;
    const TreeNode* right = node.right >= 0 ? &tree.nodes[static_cast<size_t>(node.right)] : nullptr;
    if (!left || !is_constant(*left) || (right && !is_constant(*right))) return index;
    int cost = left->depth_cost;
    if (right) cost = std::max(cost, static_cast<int>(right->depth_cost));
    if (node.op == TreeOp::Sign || node.op == TreeOp::Not || node.op == TreeOp::Group) ++cost;
    if (cost > 255) return index;
    const QString saved_message = error_message;
    const int64_t saved_line = error_line;
    const int64_t saved_depth = expression_depth;
    expression_depth = 0;
    ValueRecord value;
    evaluate_node(tree, index, value);
    expression_depth = saved_depth;
    if (error_flag) {
      clear_error();
      error_message = saved_message;
      error_line = saved_line;
      return index;
    }
    TreeNode literal;
    literal.op = value.kind == 1 ? TreeOp::String : TreeOp::Number;
    literal.number = value.number;
    literal.text = value.text;
    literal.depth_cost = static_cast<uint8_t>(cost);
    tree.nodes[static_cast<size_t>(index)] = std::move(literal);
    depth[static_cast<size_t>(index)] = 1;
    return index;
  }

  bool combine(GrammarOp op, uint8_t variant, int32_t& out, int32_t right) {
    static const TreeOp ops[] = {TreeOp::Or,    TreeOp::Xor, TreeOp::And,      TreeOp::Not,   TreeOp::Compare,
                                 TreeOp::Shift, TreeOp::Add, TreeOp::Multiply, TreeOp::Power, TreeOp::Sign};
    out = right < 0 ? -1 : add_operator(ops[static_cast<size_t>(op)], variant, out, right);
    return out >= 0;
  }
  void compare(ComparisonOperator op, int32_t& out, int32_t right) {
    out = right < 0 ? -1 : add_operator(TreeOp::Compare, static_cast<uint8_t>(op), out, right);
  }
  void unary(GrammarOp op, uint8_t variant, int32_t& out) {
    if (out >= 0) out = add_operator(op == GrammarOp::Not ? TreeOp::Not : TreeOp::Sign, variant, out, -1);
  }

  using Grammar = ExpressionGrammar<TreeReading>;

  // After a call's "(": each argument into a tree of its own, past the ")",
  // as parse_argument_list reads them; false leaves the whole expression to
  // the text reading, which raises whatever fault made it so.
  bool read_call_arguments(Grammar& g, TreeNode& node) {
    if (accept_token(')')) return true;
    for (;;) {
      TreeArgument argument;
      argument.start = scan_pos;
      if (node.op == TreeOp::Function && may_be_reference()) {
        const QString name = read_name();
        if (peek_char() == u'(') {
          ++scan_pos;
          if (!skip_bracket_group()) return false;
        } else if (!name.contains(u'.') && classify_expression_name(name) == ExpressionName::Variable) {
          TreeNode variable;
          variable.op = TreeOp::Variable;
          variable.text = name;
          variable.start = argument.start;
          variable.end = scan_pos;
          argument.root = add_node(std::move(variable));
          if (argument.root < 0) return false;
          argument.by_name = true;
        }
      } else {
        g.expression(argument.root);
        if (argument.root < 0) return false;
      }
      node.arguments.push_back(argument);
      if (accept_token(',')) continue;
      return accept_token(')');
    }
  }

  // At an element's "(": one or two indexes, each a tree of its own, and the
  // ")", as the text reading takes them; false leaves the expression to the
  // text reading, which raises the fault (a third index among them).
  bool read_element_indexes(Grammar& g, TreeNode& node) {
    ++scan_pos;
    g.expression(node.left);
    if (node.left < 0) return false;
    if (accept_token(',')) {
      g.expression(node.right);
      if (node.right < 0) return false;
    }
    node.header_key = node.text + QStringLiteral("()");
    // NAME(i).MEMBER is a member of an array of structures: the text reading's.
    return accept_token(')') && peek_char() != u'.';
  }

  void primary(Grammar& g, int32_t& out) {
    out = -1;
    QChar c = peek_char();
    if (c.isNull()) return;
    if (c == u'(') {
      if (!enter()) return;
      ++scan_pos;
      int32_t inner = -1;
      g.expression(inner);
      leave();
      if (inner < 0 || !accept_token(')')) return;
      out = add_operator(TreeOp::Group, 0, inner, -1);
      return;
    }
    if (c == u'"' || c == u'&' || c == u'.' || (c >= u'0' && c <= u'9')) {
      ValueRecord literal;
      evaluate_primary(literal);
      if (error_flag) return;
      TreeNode node;
      node.op = literal.kind == 1 ? TreeOp::String : TreeOp::Number;
      node.number = literal.number;
      node.text = literal.text;
      out = add_node(std::move(node));
      return;
    }
    if (!is_name_start_char(c)) return;
    TreeNode node;
    node.start = scan_pos;
    node.text = read_name();
    ExpressionName meaning = classify_expression_name(node.text);
    if (meaning == ExpressionName::Other) return;
    if (!enter()) return;
    bool read = true;
    if (meaning == ExpressionName::Variable) {
      node.op = peek_char() == u'(' ? TreeOp::Element : TreeOp::Variable;
      node.start = scan_pos;
      if (node.op == TreeOp::Element) read = read_element_indexes(g, node);
    } else {
      node.op = meaning == ExpressionName::Builtin ? TreeOp::Builtin : TreeOp::Function;
      if (node.op == TreeOp::Builtin) node.rule = find_builtin_rule(node.text);
      if (accept_token('(')) read = read_call_arguments(g, node);
    }
    leave();
    if (!read) return;
    node.end = scan_pos;
    if (node.op == TreeOp::Builtin || node.op == TreeOp::Function) tree.nests = true;
    if (node.op == TreeOp::Function) tree.calls = true;
    out = add_node(std::move(node));
  }

  // An element assignment's target at the scan position (its "(", the name
  // read): the element node alone.
  int32_t target_element(Grammar& g, const QString& name) {
    if (peek_char() != u'(') return -1;
    TreeNode node;
    node.op = TreeOp::Element;
    node.text = name;
    node.start = scan_pos;
    if (!read_element_indexes(g, node)) return -1;
    node.end = scan_pos;
    return add_node(std::move(node));
  }
};

// ---- evaluating ----

bool quick_node(const ExpressionTree& tree, int32_t index, double& out);

// What evaluate_expression does around its levels; a part of numbers only
// (a call's argument, an index, a side of a string comparison's caller) is
// worked out on doubles when it can be.
void evaluate_expression_node(const ExpressionTree& tree, int32_t index, ValueRecord& out) {
  const TreeNode& node = tree.nodes[static_cast<size_t>(index)];
  double number = 0;
  if (node.quick && !error_flag && expression_depth + 1 + node.depth_need <= max_expression_depth &&
      quick_node(tree, index, number)) {
    clear_value(out);
    out.number = number;
    return;
  }
  clear_value(out);
  if (error_flag || !enter_expression_level()) return;
  evaluate_node(tree, index, out);
  leave_expression_level();
}

void place_scan(const ExpressionTree& tree, int64_t pos) {
  set_scan_text(tree.source);
  scan_pos = pos;
}

// An element's index as the text reading takes it: a number, rounded half
// away from zero; false after an error.
bool evaluate_index(const ExpressionTree& tree, int32_t index, int64_t& out) {
  // A number or a numeric variable, as most indexes are, read directly: what
  // the tree would give, the nesting count aside, which cannot pass its
  // limit here.
  const TreeNode& node = tree.nodes[static_cast<size_t>(index)];
  if (expression_depth < max_expression_depth) {
    if (node.op == TreeOp::Number && node.depth_cost == 0) {
      out = element_index(node.number);
      return !error_flag;
    }
    if (node.op == TreeOp::Variable) {
      const VariableRecord* variable = find_variable_kept(node.text, node.variable);
      if (variable && variable->kind == 0) {
        out = element_index(variable->number);
        return !error_flag;
      }
    }
  }
  ValueRecord value;
  evaluate_expression_node(tree, index, value);
  if (error_flag || !require_number(value)) return false;
  out = element_index(value.number);
  return !error_flag;
}

// What read_element_of does, the indexes from their trees: checked against
// the bounds read before them, the header found again when evaluating them
// changed its map, the element made.
VariablePlace element_of_header(const ExpressionTree& tree, const TreeNode& node, VariableRecord* header,
                                int64_t level, ElementIndexes& read) {
  const int64_t dimensions = header->dimensions;
  const int64_t bound_1 = header->upper_bound_1, bound_2 = header->upper_bound_2;
  const uint64_t stamp = variable_level(level).stamp;
  read.given = 0;
  if (!evaluate_index(tree, node.left, read.first)) return {};
  const int64_t given = node.right >= 0 ? 2 : 1;
  read.second = 0;
  if (given == 2 && !evaluate_index(tree, node.right, read.second)) return {};
  if (!element_indexes_fit(node.text, dimensions, bound_1, bound_2, given, read.first, read.second)) return {};
  read.given = given;
  if (variable_level(level).stamp != stamp) header = find_variable_in_level(level, node.header_key);
  return make_element(header, node.text, given, read.first, read.second);
}

// An element as array_element_reference reads it, the header found first.
void evaluate_element(const ExpressionTree& tree, const TreeNode& node, ValueRecord& out) {
  VariableRecord* header = find_variable_kept(node.header_key, node.variable);
  if (!header) {
    // Not declared, or an array of structures: the text reading says which,
    // and what it evaluates may reuse the tree's place.
    out = ValueRecord();
    std::shared_ptr<const ExpressionTree> held = tree.shared_from_this();
    place_scan(tree, node.start);
    if (VariablePlace element = array_element_reference(node.text)) place_to_value(element, out);
    // An element read from the text ends where its brackets do.
    assert(error_flag || scan_pos == node.end);
    return;
  }
  ElementIndexes read;
  if (VariablePlace element = element_of_header(tree, node, header, node.variable.level, read))
    place_to_value(element, out);
  else
    out = ValueRecord();
}

// A call as the text reading makes it once the name is known: the
// arguments in their order, by value from their trees or as
// parse_call_argument reads them from the text, then the call.
void evaluate_call(const ExpressionTree& tree, const TreeNode& node, ValueRecord& out) {
  clear_value(out);
  const bool user_function = node.op == TreeOp::Function;
  PooledArguments pooled;
  ArgumentArray& args = pooled.args;
  const int64_t count = static_cast<int64_t>(node.arguments.size());
  if (args.size() < node.arguments.size()) args.resize(node.arguments.size());
  for (size_t i = 0; i < node.arguments.size(); ++i) {
    const TreeArgument& argument = node.arguments[i];
    ValueRecord& arg = args[i];
    if (argument.by_name && type_map.isEmpty()) {
      // What parse_call_argument makes of a lone name.
      const TreeNode& name = tree.nodes[static_cast<size_t>(argument.root)];
      VariableRecord* record = find_variable_kept(name.text, name.variable);
      if (record && record->dimensions == 0 && !record->is_constant) {
        variable_to_value(*record, arg);
        take_string(arg.ref_name, name.text);
        arg.ref_level = name.variable.level;
      } else {
        evaluate_expression_node(tree, argument.root, arg);
        arg.ref_name.clear();
      }
    } else if (argument.root >= 0 && !argument.by_name) {
      evaluate_expression_node(tree, argument.root, arg);
      arg.ref_name.clear();
    } else {
      place_scan(tree, argument.start);
      parse_call_argument(arg);
    }
    if (error_flag) return;
  }
  if (user_function) {
    // The call site finds its FUNCTION once (bench/RESULTS.md, "FUNCTION
    // calls: the call site's header, names at a new depth").
    if (node.procedure_generation != name_meaning_generation) {
      node.procedure_header = procedure_header_of(node.text);
      node.procedure_generation = name_meaning_generation;
    }
    call_user_function(node.text, args, count, out, false, node.procedure_header);
  } else {
    call_builtin_rule(node.rule, node.text, args, count, out);
  }
}

// A literal: a folded one still counts the nesting its reading entered.
void literal_value(const TreeNode& node, ValueRecord& out) {
  if (node.depth_cost && expression_depth + node.depth_cost > max_expression_depth) {
    raise_expression_too_complex();
    return;
  }
  out.kind = node.op == TreeOp::String ? 1 : 0;
  out.number = node.number;
  if (out.kind == 1) out.text = node.text;
  else if (!out.text.isNull()) out.text = QString();
}

// The text a string literal or a found string variable gives, read where
// it is held; nullptr for any other operand (and for a literal that counts
// nesting), which is evaluated as usual.
const QString* string_operand_text(const ExpressionTree& tree, int32_t index) {
  const TreeNode& node = tree.nodes[static_cast<size_t>(index)];
  if (node.op == TreeOp::String) return node.depth_cost == 0 ? &node.text : nullptr;
  if (node.op != TreeOp::Variable) return nullptr;
  VariableRecord* record = find_variable_cached(node.text, node.variable);
  return record && record->kind == 1 ? &record->text : nullptr;
}

// text += the characters. A shared or full text is copied once into a new
// block with room for more: Qt's own growth of a shared text cost several
// times the copy (bench/RESULTS.md, "Strings appended in place").
void append_characters(QString& text, const QChar* data, qsizetype count) {
  const qsizetype size = text.size();
  if (text.isDetached() && text.capacity() - size >= count) {
    text.append(data, count);
    return;
  }
  const qsizetype total = size + count;
  QString joined(total + total / 2 + 8, Qt::Uninitialized);
  QChar* at = joined.data();
  std::copy_n(text.constData(), size, at);
  std::copy_n(data, count, at + size);
  joined.truncate(total);
  text.swap(joined);
}

// STR$ of one numbers-only argument that works out without raising: the
// number its call would format; false when the call needs evaluating.
bool quick_str_argument(const ExpressionTree& tree, const TreeNode& node, double& number) {
  if (node.op != TreeOp::Builtin || !is_str_rule(node.rule) || node.arguments.size() != 1) return false;
  const TreeArgument& argument = node.arguments[0];
  if (argument.root < 0 || argument.by_name) return false;
  const TreeNode& value = tree.nodes[static_cast<size_t>(argument.root)];
  return value.quick && expression_depth + 1 + value.depth_need <= max_expression_depth &&
         quick_node(tree, argument.root, number);
}

// text + STR$(number), a whole number's digits appended without making
// a string of them first (bench/RESULTS.md, "Strings appended in place").
void append_number_text(QString& text, double number) {
  char16_t digits[whole_number_width];
  if (const int count = whole_number_digits(number, digits)) {
    if (!string_too_long(text.size() + count))
      append_characters(text, reinterpret_cast<const QChar*>(digits + whole_number_width - count), count);
    return;
  }
  const QString formatted = number_to_text(number);
  if (!string_too_long(text.size() + formatted.size()))
    append_characters(text, formatted.constData(), formatted.size());
}

// LEN, VAL or ASC of a literal or a string variable, read where the text is
// held, as evaluate_call gives it when the argument's level can be entered
// (bench/RESULTS.md, "Strings appended in place").
bool quick_text_call(const ExpressionTree& tree, const TreeNode& node, ValueRecord& out) {
  if (error_flag || node.arguments.size() != 1 || node.arguments[0].root < 0 || node.arguments[0].by_name ||
      expression_depth >= max_expression_depth)
    return false;
  const QString* text = string_operand_text(tree, node.arguments[0].root);
  double number = 0;
  if (!text || !quick_text_function(node.rule, *text, number)) return false;
  clear_value(out);
  out.number = number;
  return true;
}

// ---- calls with numbers ----

bool quick_operator(TreeOp op, uint8_t variant, double& left, double right);

// A Function node whose arguments are all trees of numbers by value.
bool call_takes_numbers(const ExpressionTree& tree, const TreeNode& node) {
  if (node.number_arguments < 0) {
    bool all = node.arguments.size() <= static_cast<size_t>(max_number_arguments);
    for (const TreeArgument& argument : node.arguments)
      all = all && argument.root >= 0 && !argument.by_name && tree.nodes[static_cast<size_t>(argument.root)].quick;
    node.number_arguments = all ? 1 : 0;
  }
  return node.number_arguments == 1;
}

// A call's arguments as evaluate_call works them out, each by value as
// evaluate_expression_node gives it, as doubles; false after an error, or
// when one is a text after all (a name without $ under OPTION DEFAULT
// STRING), which a tree of numbers works out without calling anything.
bool number_arguments(const ExpressionTree& tree, const TreeNode& node, double* numbers) {
  for (size_t i = 0; i < node.arguments.size(); ++i) {
    const int32_t root = node.arguments[i].root;
    const TreeNode& argument = tree.nodes[static_cast<size_t>(root)];
    if (!error_flag && expression_depth + 1 + argument.depth_need <= max_expression_depth &&
        quick_node(tree, root, numbers[i]))
      continue;
    ValueRecord value;
    evaluate_expression_node(tree, root, value);
    if (error_flag || value.kind != 0) return false;
    numbers[i] = value.number;
  }
  return true;
}

// A call with its arguments worked out as doubles: through
// call_number_function when the FUNCTION allows, else the general call with
// those values. out as evaluate_call gives it.
void call_with_number_arguments(const TreeNode& node, const double* numbers, ValueRecord& out) {
  clear_value(out);
  if (node.procedure_generation != name_meaning_generation) {
    node.procedure_header = procedure_header_of(node.text);
    node.procedure_generation = name_meaning_generation;
  }
  const int64_t count = static_cast<int64_t>(node.arguments.size());
  double number = 0;
  const int made = call_number_function(node.text, node.procedure_header, numbers, count, number);
  if (made > 0) out.number = number;
  if (made != 0) return;
  PooledArguments pooled;
  ArgumentArray& args = pooled.args;
  if (args.size() < node.arguments.size()) args.resize(node.arguments.size());
  for (int64_t i = 0; i < count; ++i) {
    clear_value(args[static_cast<size_t>(i)]);
    args[static_cast<size_t>(i)].number = numbers[i];
  }
  call_user_function(node.text, args, count, out, false, node.procedure_header);
}

// evaluate_call for a call whose arguments are all trees of numbers by value.
void call_with_numbers(const ExpressionTree& tree, const TreeNode& node, ValueRecord& out) {
  clear_value(out);
  double numbers[max_number_arguments];
  if (number_arguments(tree, node, numbers)) {
    call_with_number_arguments(node, numbers, out);
    return;
  }
  // A text argument: read again the general way.
  if (!error_flag) evaluate_call(tree, node, out);
}

bool names_are_locals(const ExpressionTree& tree, int32_t index, const std::vector<QString>& names) {
  if (index < 0) return true;
  const TreeNode& node = tree.nodes[static_cast<size_t>(index)];
  switch (node.op) {
    case TreeOp::Number:
      return true;
    case TreeOp::Variable:
      return std::find(names.begin(), names.end(), node.text) != names.end();
    case TreeOp::Builtin:
      return node.arguments.size() == 1 && names_are_locals(tree, node.arguments[0].root, names);
    case TreeOp::Element:
    case TreeOp::String:
    case TreeOp::Function:
      return false;
    default:
      return names_are_locals(tree, node.left, names) && names_are_locals(tree, node.right, names);
  }
}

bool number_call_node(const ExpressionTree& tree, int32_t index, const std::vector<QString>& names) {
  const TreeNode& node = tree.nodes[static_cast<size_t>(index)];
  if (node.quick) return names_are_locals(tree, index, names);
  switch (node.op) {
    case TreeOp::Function:
      if (!call_takes_numbers(tree, node) || !function_gives_number(node.text)) return false;
      for (const TreeArgument& argument : node.arguments)
        if (!names_are_locals(tree, argument.root, names)) return false;
      return true;
    case TreeOp::Group:
    case TreeOp::Sign:
      return number_call_node(tree, node.left, names);
    case TreeOp::Add:
    case TreeOp::Multiply:
    case TreeOp::Compare:
      return number_call_node(tree, node.left, names) && number_call_node(tree, node.right, names);
    default:
      return false;
  }
}

void evaluate_node(const ExpressionTree& tree, int32_t index, ValueRecord& out) {
  const TreeNode& node = tree.nodes[static_cast<size_t>(index)];
  switch (node.op) {
    case TreeOp::Number:
    case TreeOp::String:
      literal_value(node, out);
      return;
    case TreeOp::Variable:
      read_plain_variable(node.text, out, &node.variable);
      return;
    case TreeOp::Element:
      evaluate_element(tree, node, out);
      return;
    case TreeOp::Builtin:
      if (quick_text_call(tree, node, out)) return;
      evaluate_call(tree, node, out);
      return;
    case TreeOp::Function:
      if (call_takes_numbers(tree, node)) {
        call_with_numbers(tree, node, out);
        return;
      }
      evaluate_call(tree, node, out);
      return;
    case TreeOp::Group:
      evaluate_expression_node(tree, node.left, out);
      return;
    case TreeOp::Sign:
    case TreeOp::Not:
      if (!enter_expression_level()) return;
      evaluate_node(tree, node.left, out);
      leave_expression_level();
      if (node.op == TreeOp::Sign) apply_sign(node.variant != 0, out);
      else apply_not(out);
      return;
    default:
      break;
  }
  evaluate_node(tree, node.left, out);
  if (error_flag) return;
  // A string + a literal or a string variable appends the operand's own
  // text: no share of it is taken and dropped (bench/RESULTS.md, "Strings
  // appended in place").
  if (node.op == TreeOp::Add && node.variant != 0 && out.kind == 1) {
    if (const QString* text = string_operand_text(tree, node.right)) {
      if (!string_too_long(out.text.size() + text->size()))
        append_characters(out.text, text->constData(), text->size());
      return;
    }
    double number = 0;
    if (quick_str_argument(tree, tree.nodes[static_cast<size_t>(node.right)], number)) {
      append_number_text(out.text, number);
      return;
    }
  }
  ValueRecord right;
  evaluate_node(tree, node.right, right);
  switch (node.op) {
    case TreeOp::Or: apply_or(true, out, right); break;
    case TreeOp::Xor: apply_or(false, out, right); break;
    case TreeOp::And: apply_and(out, right); break;
    case TreeOp::Compare:
      if (!error_flag) apply_comparison(static_cast<ComparisonOperator>(node.variant), out, right);
      break;
    case TreeOp::Shift: apply_shift(node.variant != 0, out, right); break;
    case TreeOp::Add:
      if (!error_flag) apply_additive(node.variant != 0, out, right);
      break;
    case TreeOp::Power: apply_power(out, right); break;
    case TreeOp::Multiply: apply_multiplicative(static_cast<MultiplicativeOperator>(node.variant), out, right); break;
    default: break;
  }
}


// ---- quick numbers ----

// Whether a tree may be worked out on doubles, and how deep its full
// evaluation nests (an upper bound: the level each enter_expression_level
// of evaluate_node would reach, counted from the tree's own).

// The deepest stack quick code may use; a deeper tree keeps no code.
constexpr int quick_stack_size = 32;

// The steps of the quick node at index, its operands first, left before
// right as evaluate_node takes them; false when the stack would overflow.
bool write_quick_steps(ExpressionTree& tree, int32_t index, int height, int& deepest) {
  const TreeNode& node = tree.nodes[static_cast<size_t>(index)];
  QuickStep step;
  step.variant = node.variant;
  step.node = index;
  switch (node.op) {
    case TreeOp::Number:
      step.op = QuickStep::Number;
      step.number = node.number;
      break;
    case TreeOp::Variable:
      step.op = QuickStep::Variable;
      break;
    case TreeOp::Element:
      if (!write_quick_steps(tree, node.left, height, deepest)) return false;
      if (node.right >= 0 && !write_quick_steps(tree, node.right, height + 1, deepest)) return false;
      step.op = QuickStep::Element;
      break;
    case TreeOp::Builtin:
      if (!write_quick_steps(tree, node.arguments[0].root, height, deepest)) return false;
      step.op = QuickStep::Builtin;
      step.rule = node.rule;
      break;
    case TreeOp::Group:
      return write_quick_steps(tree, node.left, height, deepest);
    case TreeOp::Sign:
      if (!write_quick_steps(tree, node.left, height, deepest)) return false;
      if (node.variant == 0) return true;
      step.op = QuickStep::Minus;
      break;
    case TreeOp::Not:
      if (!write_quick_steps(tree, node.left, height, deepest)) return false;
      step.op = QuickStep::Not;
      break;
    default:
      if (!write_quick_steps(tree, node.left, height, deepest)) return false;
      if (!write_quick_steps(tree, node.right, height + 1, deepest)) return false;
      step.op = QuickStep::Binary;
      step.binary = node.op;
      break;
  }
  deepest = std::max(deepest, height + 1);
  if (deepest > quick_stack_size) return false;
  tree.code.push_back(step);
  return true;
}

void write_quick_code(ExpressionTree& tree) {
  int deepest = 0;
  if (!write_quick_steps(tree, tree.root, 0, deepest)) tree.code.clear();
}

// A node's children come before it, so one pass in order sees them first.
void note_quick_evaluation(ExpressionTree& tree) {
  std::vector<int> need(tree.nodes.size(), 0);
  for (size_t i = 0; i < tree.nodes.size(); ++i) {
    TreeNode& node = tree.nodes[i];
    auto of = [&need](int32_t child) { return child >= 0 ? need[static_cast<size_t>(child)] : 0; };
    auto quick = [&tree](int32_t child) { return child < 0 || tree.nodes[static_cast<size_t>(child)].quick; };
    int n = 0;
    bool q = false;
    switch (node.op) {
      case TreeOp::Number: n = node.depth_cost; q = true; break;
      case TreeOp::String: n = node.depth_cost; break;
      case TreeOp::Variable: q = !node.text.endsWith(u'$'); break;
      case TreeOp::Element:
        q = !node.text.endsWith(u'$') && quick(node.left) && quick(node.right);
        n = 1 + std::max(of(node.left), of(node.right));
        break;
      case TreeOp::Builtin:
      case TreeOp::Function: {
        int deepest = 0;
        for (const TreeArgument& argument : node.arguments) deepest = std::max(deepest, of(argument.root));
        n = 2 + deepest;
        double ignored = 0;
        q = node.op == TreeOp::Builtin && node.arguments.size() == 1 && node.arguments[0].root >= 0 &&
            quick(node.arguments[0].root) && quick_number_function(node.rule, 0.5, ignored);
        break;
      }
      case TreeOp::Group:
      case TreeOp::Sign:
      case TreeOp::Not: n = 1 + of(node.left); q = quick(node.left); break;
      default: n = std::max(of(node.left), of(node.right)); q = quick(node.left) && quick(node.right); break;
    }
    need[i] = n;
    node.quick = q;
    node.depth_need = static_cast<uint16_t>(std::min(n, 65535));
  }
  tree.quick = tree.nodes[static_cast<size_t>(tree.root)].quick;
  tree.depth_need = 1 + need[static_cast<size_t>(tree.root)];
  if (tree.quick) write_quick_code(tree);
}

bool quick_node(const ExpressionTree& tree, int32_t index, double& out);

// An element index as evaluate_index takes it, when it is a whole number
// element_index gives without rounding.
bool whole_index(double value, int64_t& out) {
  if (!(value > -9007199254740992.0 && value < 9007199254740992.0)) return false;
  out = static_cast<int64_t>(value);
  return static_cast<double>(out) == value;
}

// Index values of a numeric array's element, whole and inside its bounds.
bool whole_indexes(const VariableRecord* header, int64_t given, double first_value, double second_value,
                   ElementIndexes& at) {
  if (!header || header->kind != 0) return false;
  int64_t first = 0, second = 0;
  if (!whole_index(first_value, first)) return false;
  if (given == 2 && !whole_index(second_value, second)) return false;
  if (!element_indexes_inside(header->dimensions, header->upper_bound_1, header->upper_bound_2, given, first,
                              second))
    return false;
  // A block that does not match its bounds (changed by hand) is for make_element to report.
  const ArrayBlock* block = header->elements.get();
  const int64_t slot = block ? first + (given == 2 ? second * block->stride : 0) : -1;
  if (slot < 0 || slot >= block->slot_count) return false;
  at.given = given;
  at.first = first;
  at.second = second;
  at.slot = slot;
  return true;
}

// The indexes of an element node, worked out on doubles.
bool quick_indexes(const ExpressionTree& tree, const TreeNode& node, const VariableRecord* header,
                   ElementIndexes& at) {
  if (!header || header->kind != 0) return false;
  const int64_t given = node.right >= 0 ? 2 : 1;
  double first = 0, second = 0;
  if (!quick_node(tree, node.left, first)) return false;
  if (given == 2 && !quick_node(tree, node.right, second)) return false;
  return whole_indexes(header, given, first, second, at);
}

bool quick_element(const ExpressionTree& tree, const TreeNode& node, double& out) {
  VariableRecord* header = find_variable_kept(node.header_key, node.variable);
  ElementIndexes at;
  if (!quick_indexes(tree, node, header, at)) return false;
  VariablePlace place = make_element(header, node.text, at.given, at.first, at.second);
  if (!place) return false;
  out = place_number(place);
  return true;
}

// A binary operator on doubles, left taking the result, as evaluate_node
// applies it to numbers; false for what must raise (a zero divisor, a
// shift count outside 0 to 63). Inline in the quick code (bench/RESULTS.md,
// "A loop body of blocks run as one unit": select).
[[gnu::always_inline]] inline bool quick_operator(TreeOp op, uint8_t variant, double& left, double right) {
  switch (op) {
    case TreeOp::Or: left = static_cast<double>(integer_operand(left) | integer_operand(right)); return true;
    case TreeOp::Xor: left = static_cast<double>(integer_operand(left) ^ integer_operand(right)); return true;
    case TreeOp::And: left = static_cast<double>(integer_operand(left) & integer_operand(right)); return true;
    case TreeOp::Compare: {
      const int outcome = left < right ? -1 : left > right ? 1 : 0;
      left = comparison_holds(static_cast<ComparisonOperator>(variant), outcome) ? 1 : 0;
      return true;
    }
    case TreeOp::Shift: {
      const int64_t count = integer_operand(right);
      if (count < 0 || count > 63) return false;
      const int64_t value = integer_operand(left);
      left = static_cast<double>(variant != 0 ? static_cast<int64_t>(static_cast<uint64_t>(value) << count)
                                                  : value >> count);
      return true;
    }
    case TreeOp::Add:
      left = variant != 0 ? left + right : left - right;
      return true;
    case TreeOp::Power:
      left = std::pow(left, right);
      return true;
    case TreeOp::Multiply: {
      const auto which = static_cast<MultiplicativeOperator>(variant);
      if (which == MultiplicativeOperator::Times) {
        left = left * right;
        return true;
      }
      if (which == MultiplicativeOperator::Divide) {
        if (right == 0) return false;
        left = left / right;
        return true;
      }
      const int64_t l = integer_operand(left), r = integer_operand(right);
      if (r == 0) return false;
      left = which == MultiplicativeOperator::Quotient ? integer_quotient(l, r) : integer_remainder(l, r);
      return true;
    }
    default:
      return false;
  }
}

bool quick_composite(const ExpressionTree& tree, const TreeNode& node, double& out);

// A literal or a variable here, the rest (with its recursion) out of line.
bool quick_node(const ExpressionTree& tree, int32_t index, double& out) {
  const TreeNode& node = tree.nodes[static_cast<size_t>(index)];
  if (node.op == TreeOp::Number) {
    out = node.number;
    return true;
  }
  if (node.op == TreeOp::Variable) {
    const VariableRecord* variable = find_variable_kept(node.text, node.variable);
    if (!variable || variable->kind != 0) return false;
    out = variable->number;
    return true;
  }
  return quick_composite(tree, node, out);
}

bool quick_composite(const ExpressionTree& tree, const TreeNode& node, double& out) {
  switch (node.op) {
    case TreeOp::Element:
      return quick_element(tree, node, out);
    case TreeOp::Builtin: {
      double x = 0;
      return quick_node(tree, node.arguments[0].root, x) && quick_number_function(node.rule, x, out);
    }
    case TreeOp::Group:
      return quick_node(tree, node.left, out);
    case TreeOp::Sign:
      if (!quick_node(tree, node.left, out)) return false;
      if (node.variant != 0) out = -out;
      return true;
    case TreeOp::Not:
      if (!quick_node(tree, node.left, out)) return false;
      out = out == 0 ? 1 : 0;
      return true;
    case TreeOp::String:
    case TreeOp::Function:
      return false;
    default:
      break;
  }
  double left = 0, right = 0;
  if (!quick_node(tree, node.left, left) || !quick_node(tree, node.right, right)) return false;
  if (!quick_operator(node.op, node.variant, left, right)) return false;
  out = left;
  return true;
}


// A number or a variable of quick code; false for any other step.
inline bool quick_leaf(const ExpressionTree& tree, const QuickStep& step, double& out) {
  if (step.op == QuickStep::Number) {
    out = step.number;
    return true;
  }
  if (step.op != QuickStep::Variable) return false;
  const TreeNode& node = tree.nodes[static_cast<size_t>(step.node)];
  const VariableRecord* variable = find_variable_kept(node.text, node.variable);
  if (!variable || variable->kind != 0) return false;
  out = variable->number;
  return true;
}

// A quick tree's code: what quick_node works out, without its recursion.
bool run_quick_code(const ExpressionTree& tree, double& out) {
  // Mostly two leaves and their operator (`a + 1`, `k = 0`, `i MOD 7`):
  // taken without the step loop (bench/RESULTS.md, "SELECT, IF chains and
  // straight loop bodies").
  if (tree.code.size() == 3 && tree.code[2].op == QuickStep::Binary) {
    double left = 0, right = 0;
    if (quick_leaf(tree, tree.code[0], left) && quick_leaf(tree, tree.code[1], right)) {
      if (!quick_operator(tree.code[2].binary, tree.code[2].variant, left, right)) return false;
      out = left;
      return true;
    }
  }
  double stack[quick_stack_size];
  int top = 0;  // the values on the stack
  for (const QuickStep& step : tree.code) {
    switch (step.op) {
      case QuickStep::Number:
        stack[top++] = step.number;
        continue;
      case QuickStep::Variable: {
        const TreeNode& node = tree.nodes[static_cast<size_t>(step.node)];
        const VariableRecord* variable = find_variable_kept(node.text, node.variable);
        if (!variable || variable->kind != 0) return false;
        stack[top++] = variable->number;
        continue;
      }
      case QuickStep::Element: {
        const TreeNode& node = tree.nodes[static_cast<size_t>(step.node)];
        const bool two = node.right >= 0;
        top -= two ? 2 : 1;
        VariableRecord* header = find_variable_kept(node.header_key, node.variable);
        ElementIndexes at;
        if (!whole_indexes(header, two ? 2 : 1, stack[top], two ? stack[top + 1] : 0, at)) return false;
        VariablePlace place = make_element(header, node.text, at.given, at.first, at.second);
        if (!place) return false;
        stack[top++] = place_number(place);
        continue;
      }
      case QuickStep::Builtin:
        if (!quick_number_function(step.rule, stack[top - 1], stack[top - 1])) return false;
        continue;
      case QuickStep::Minus:
        stack[top - 1] = -stack[top - 1];
        continue;
      case QuickStep::Not:
        stack[top - 1] = stack[top - 1] == 0 ? 1 : 0;
        continue;
      default:
        break;
    }
    const double right = stack[--top];
    double& left = stack[top - 1];
    if (!quick_operator(step.binary, step.variant, left, right)) return false;
  }
  out = stack[0];
  return true;
}
}  // namespace

bool quick_tree_number(const ExpressionTree& tree, double& out) {
  if (!tree.quick || error_flag || expression_depth + tree.depth_need > max_expression_depth) return false;
  if (tree.code.empty()) return quick_node(tree, tree.root, out);
  return run_quick_code(tree, out);
}

bool quick_target_element(const ExpressionTree& tree, const VariableRecord* header, ElementIndexes& at) {
  if (!tree.quick || error_flag || expression_depth + tree.depth_need > max_expression_depth) return false;
  return quick_indexes(tree, tree.nodes[static_cast<size_t>(tree.root)], header, at);
}

namespace {
}  // namespace

std::shared_ptr<ExpressionTree> read_expression_tree(const QString* target_name) {
  const int64_t start = scan_pos;
  const QString saved_message = error_message;
  const int64_t saved_line = error_line;
  auto tree = std::make_shared<ExpressionTree>();
  tree->source = scan_text();
  TreeReading reader{*tree, {}, 0};
  ExpressionGrammar<TreeReading> grammar{reader};
  if (target_name) tree->root = reader.target_element(grammar, *target_name);
  else grammar.expression(tree->root);
  tree->end = scan_pos;
  bool usable = tree->root >= 0 && !error_flag;
  if (usable) note_quick_evaluation(*tree);
  scan_pos = start;
  if (error_flag) {
    clear_error();
    error_message = saved_message;
    error_line = saved_line;
  }
  if (!usable) return nullptr;
  return tree;
}

void evaluate_tree_value(const ExpressionTree& tree, ValueRecord& out) {
  evaluate_expression_node(tree, tree.root, out);
}

void evaluate_tree(const ExpressionTree& tree, ValueRecord& out) {
  // Held when it nests: the expressions it evaluates (a FUNCTION's body
  // among them) may let go of the tree's holder.
  std::shared_ptr<const ExpressionTree> held;
  if (tree.nests) held = tree.shared_from_this();
  evaluate_expression_node(tree, tree.root, out);
  if (!error_flag) place_scan(tree, tree.end);
}

// ---- number code ----

namespace {

// The stack the code may use.
constexpr int number_stack_size = 32;

struct NumberWriting {
  const ExpressionTree& tree;
  const std::vector<QString>& names;
  NumberCode& code;
  int height = 0;  // values on the stack at this point
  bool fits = true;
};

void push_step(NumberWriting& w, const NumberStep& step, int pushed) {
  w.code.steps.push_back(step);
  w.height += pushed;
  if (w.height > number_stack_size) w.fits = false;
}

void note_need(NumberWriting& w, int need) { w.code.need = std::max(w.code.need, need); }

// A quick node whose steps cannot fail: numbers, names, + - * and the
// comparisons, so quick_node would give exactly what they give.
bool flat_node(const ExpressionTree& tree, int32_t index) {
  const TreeNode& node = tree.nodes[static_cast<size_t>(index)];
  switch (node.op) {
    case TreeOp::Number:
    case TreeOp::Variable:
      return true;
    case TreeOp::Group:
    case TreeOp::Sign:
      return flat_node(tree, node.left);
    case TreeOp::Multiply:
      if (static_cast<MultiplicativeOperator>(node.variant) != MultiplicativeOperator::Times) return false;
      [[fallthrough]];
    case TreeOp::Add:
    case TreeOp::Compare:
      return flat_node(tree, node.left) && flat_node(tree, node.right);
    default:
      return false;
  }
}

// An operator of two numbers: those that cannot fail as steps of their
// own, the rest through quick_operator and the operator's own error.
void write_binary(NumberWriting& w, const TreeNode& node, NumberStep& step) {
  step.binary = node.op;
  step.variant = node.variant;
  step.op = NumberStep::Binary;
  if (node.op == TreeOp::Add) step.op = node.variant != 0 ? NumberStep::Add : NumberStep::Subtract;
  if (node.op == TreeOp::Compare) step.op = NumberStep::Compare;
  if (node.op == TreeOp::Multiply && static_cast<MultiplicativeOperator>(node.variant) == MultiplicativeOperator::Times)
    step.op = NumberStep::Times;
  push_step(w, step, -1);
}

void write_flat(NumberWriting& w, int32_t index) {
  const TreeNode& node = w.tree.nodes[static_cast<size_t>(index)];
  NumberStep step;
  step.node = index;
  switch (node.op) {
    case TreeOp::Number:
      step.op = NumberStep::Number;
      step.number = node.number;
      push_step(w, step, 1);
      return;
    case TreeOp::Variable:
      step.op = NumberStep::Slot;
      step.slot = static_cast<int32_t>(std::find(w.names.begin(), w.names.end(), node.text) - w.names.begin());
      push_step(w, step, 1);
      return;
    case TreeOp::Group:
      write_flat(w, node.left);
      return;
    case TreeOp::Sign:
      write_flat(w, node.left);
      if (node.variant != 0) {
        step.op = NumberStep::Negate;
        push_step(w, step, 0);
      }
      return;
    default:
      write_flat(w, node.left);
      write_flat(w, node.right);
      write_binary(w, node, step);
      return;
  }
}

// A quick node evaluated at enclosing, as an operand or a whole expression:
// both work it out on doubles when the nesting allows, which the code's need
// makes sure of.
void write_quick(NumberWriting& w, int32_t index, int enclosing, bool expression) {
  const TreeNode& node = w.tree.nodes[static_cast<size_t>(index)];
  note_need(w, enclosing + 1 + node.depth_need);
  if (flat_node(w.tree, index)) {
    write_flat(w, index);
    return;
  }
  NumberStep step;
  step.op = NumberStep::Quick;
  step.node = index;
  step.enclosing = enclosing;
  step.expression = expression;
  push_step(w, step, 1);
}

// evaluate_node's order of evaluation, at enclosing nesting.
void write_spine(NumberWriting& w, int32_t index, int enclosing) {
  const TreeNode& node = w.tree.nodes[static_cast<size_t>(index)];
  if (node.quick) {
    write_quick(w, index, enclosing, false);
    return;
  }
  NumberStep step;
  step.node = index;
  step.enclosing = enclosing;
  switch (node.op) {
    case TreeOp::Function:
      for (const TreeArgument& argument : node.arguments) write_quick(w, argument.root, enclosing, true);
      note_need(w, enclosing + 1);
      w.code.calls = true;
      step.op = NumberStep::Call;
      push_step(w, step, 1 - static_cast<int>(node.arguments.size()));
      return;
    case TreeOp::Group:
      if (w.tree.nodes[static_cast<size_t>(node.left)].quick) {
        write_quick(w, node.left, enclosing, true);
        return;
      }
      note_need(w, enclosing + 1);
      write_spine(w, node.left, enclosing + 1);
      return;
    case TreeOp::Sign:
      note_need(w, enclosing + 1);
      write_spine(w, node.left, enclosing + 1);
      if (node.variant != 0) {
        step.op = NumberStep::Negate;
        push_step(w, step, 0);
      }
      return;
    default:
      write_spine(w, node.left, enclosing);
      write_spine(w, node.right, enclosing);
      write_binary(w, node, step);
      return;
  }
}

}  // namespace

bool write_number_code(const std::shared_ptr<ExpressionTree>& tree, const std::vector<QString>& names,
                       NumberCode& code) {
  code = NumberCode();
  if (!tree || !is_number_call_tree(*tree, names)) return false;
  code.tree = tree;
  NumberWriting w{*tree, names, code};
  if (tree->quick) {
    // quick_tree_number's, under its own need.
    write_quick(w, tree->root, 0, true);
    code.need = tree->depth_need;
  } else {
    // evaluate_expression_node's level, then the operators around the calls.
    note_need(w, 1);
    write_spine(w, tree->root, 1);
  }
  auto leaf = [](const NumberStep& step) { return step.op == NumberStep::Number || step.op == NumberStep::Slot; };
  auto safe = [](const NumberStep& step) { return step.op >= NumberStep::Add && step.op <= NumberStep::Compare; };
  std::vector<NumberStep>& steps = code.steps;
  code.leaves_only = (steps.size() == 1 && leaf(steps[0])) ||
                     (steps.size() == 3 && leaf(steps[0]) && leaf(steps[1]) && safe(steps[2]));
  if (!code.leaves_only) {
    // Two leaves and their operator as one step.
    std::vector<NumberStep> paired;
    for (size_t i = 0; i < steps.size(); ++i) {
      if (i + 2 < steps.size() && leaf(steps[i]) && leaf(steps[i + 1]) && safe(steps[i + 2])) {
        NumberStep pair = steps[i];
        if (pair.op == NumberStep::Number) pair.slot = -1;
        pair.op = NumberStep::Pair;
        pair.pair_operator = steps[i + 2].op;
        pair.variant = steps[i + 2].variant;
        pair.slot_2 = steps[i + 1].op == NumberStep::Slot ? steps[i + 1].slot : -1;
        pair.number_2 = steps[i + 1].number;
        pair.node_2 = steps[i + 1].node;
        paired.push_back(pair);
        i += 2;
        continue;
      }
      paired.push_back(steps[i]);
    }
    steps = std::move(paired);
  }
  return w.fits && w.height == 1;
}

// A name of the code found as the tree finds it, once the level's map no
// longer holds its bound records.
static double slot_by_name(const ExpressionTree& tree, int32_t index) {
  const TreeNode& node = tree.nodes[static_cast<size_t>(index)];
  const VariableRecord* variable = find_variable_kept(node.text, node.variable);
  return variable && variable->kind == 0 ? variable->number : 0;
}

bool run_number_steps(const NumberCode& code, const CallFrame& level, const BoundRecord* places, double& out,
                      bool& holds) {
  const ExpressionTree& tree = *code.tree;
  const int64_t base = expression_depth;
  if (error_flag || base + code.need > max_expression_depth) {
    // Near the nesting limit: the tree's own evaluation, which raises where it must.
    out = evaluate_tree_number(tree);
    return !error_flag;
  }
  bool slots_hold = holds;
  // A Pair's leaf: a number (slot -1) or a name.
  auto pair_leaf = [&](int32_t slot, double number, int32_t node) {
    return slot < 0 ? number : slots_hold ? places[slot].record->number : slot_by_name(tree, node);
  };
  double stack[number_stack_size];
  int top = 0;
  for (const NumberStep& step : code.steps) {
    switch (step.op) {
      case NumberStep::Number:
        stack[top++] = step.number;
        continue;
      case NumberStep::Slot:
        stack[top++] = slots_hold ? places[step.slot].record->number : slot_by_name(tree, step.node);
        continue;
      case NumberStep::Pair: {
        const double left = pair_leaf(step.slot, step.number, step.node);
        stack[top++] = number_operator(step.pair_operator, step.variant, left,
                                       pair_leaf(step.slot_2, step.number_2, step.node_2));
        continue;
      }
      case NumberStep::Add:
      case NumberStep::Subtract:
      case NumberStep::Times:
      case NumberStep::Compare:
        --top;
        stack[top - 1] = number_operator(step, stack[top - 1], stack[top]);
        continue;
      case NumberStep::Negate:
        stack[top - 1] = -stack[top - 1];
        continue;
      case NumberStep::Binary: {
        const double right = stack[--top];
        if (quick_operator(step.binary, step.variant, stack[top - 1], right)) continue;
        // A zero divisor, raised as evaluate_node raises it.
        ValueRecord left_value, right_value;
        left_value.number = stack[top - 1];
        right_value.number = right;
        expression_depth = base + step.enclosing;
        apply_multiplicative(static_cast<MultiplicativeOperator>(step.variant), left_value, right_value);
        expression_depth = base;
        if (error_flag) return false;
        stack[top - 1] = left_value.number;
        continue;
      }
      case NumberStep::Quick: {
        if (quick_node(tree, step.node, stack[top])) {
          ++top;
          continue;
        }
        ValueRecord value;
        expression_depth = base + step.enclosing;
        if (step.expression) evaluate_expression_node(tree, step.node, value);
        else evaluate_node(tree, step.node, value);
        expression_depth = base;
        if (error_flag) return false;
        stack[top++] = value.number;
        continue;
      }
      case NumberStep::Call: {
        const TreeNode& node = tree.nodes[static_cast<size_t>(step.node)];
        const int64_t count = static_cast<int64_t>(node.arguments.size());
        top -= static_cast<int>(count);
        expression_depth = base + step.enclosing;
        int made = 0;
        if (node.procedure_generation == name_meaning_generation)
          made = call_number_function(node.text, node.procedure_header, stack + top, count, stack[top]);
        if (made == 0) {
          ValueRecord value;
          call_with_number_arguments(node, stack + top, value);
          stack[top] = value.number;
        }
        expression_depth = base;
        if (error_flag) return false;
        ++top;
        slots_hold = slots_hold && level_holds_bound(level);
        continue;
      }
    }
  }
  out = stack[0];
  holds = slots_hold;
  return true;
}

bool is_number_call_tree(const ExpressionTree& tree, const std::vector<QString>& names) {
  return tree.root >= 0 && number_call_node(tree, tree.root, names);
}

double evaluate_tree_number(const ExpressionTree& tree) {
  double quick = 0;
  if (quick_tree_number(tree, quick)) return quick;
  ValueRecord value;
  evaluate_tree_value(tree, value);
  if (error_flag || !require_number(value)) return 0;
  return value.number;
}

VariablePlace evaluate_target_tree(const ExpressionTree& tree, VariableRecord* header, int64_t level,
                                   ElementIndexes& read) {
  return element_of_header(tree, tree.nodes[static_cast<size_t>(tree.root)], header, level, read);
}

}  // namespace tarvelo
