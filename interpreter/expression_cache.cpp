// Cached forms of expressions: the second time an expression is met at the
// same place of the same text it is read once into a small tree of
// operators, literals and names, and evaluated from the tree from then on.
// The tree mirrors the text reading level by level and calls the same
// operator functions, so results, errors and their order stay the same.
// A call's arguments and an element's indexes have trees of their own,
// except the arguments a FUNCTION may take by reference, which are read
// from the text at their place. An element assignment's target NAME(...)
// is kept the same way, in a slot marked as a target.
//
// Caches: per place (a text's address and a position), the form read at its
// second meeting; cleared by the reset, read again when what names mean
// changes (name_meaning_generation). Per Variable and Element node, the
// last lookup of its variable or array header.

#include "interpreter/expression_cache.h"
#include <algorithm>
#include <cassert>
#include <memory>
#include <vector>
#include "interpreter/arrays.h"
#include "interpreter/builtins.h"
#include "interpreter/calls.h"
#include "interpreter/errors.h"
#include "interpreter/numeric.h"
#include "interpreter/scanner.h"
#include "interpreter/text_cache.h"
#include "interpreter/variables.h"

namespace tarvelo {

int64_t name_meaning_generation = 0;
int64_t cached_form_evaluations = 0;

namespace {

enum class Op : uint8_t {
  Number, String, Variable, Element, Builtin, Function, Group, Sign, Not, Or, Xor, And, Compare, Shift, Add, Power, Multiply
};

// A call's argument: its own tree, or (root -1) read from the text at start
// when called, as one a FUNCTION may take by reference.
struct Argument {
  int32_t root = -1;
  int64_t start = 0;
};

struct Node {
  Op op = Op::Number;
  uint8_t variant = 0;  // the comparison or multiplicative operator, minus, left shift, plus
  int32_t left = -1;  // an operand; an Element's first index
  int32_t right = -1;  // an operand; an Element's second index (-1: one index)
  double number = 0;
  QString text;  // a string literal, a variable's or a function's name
  QString header_key;  // an Element's array header, NAME()
  int64_t start = 0;  // Element: where its "(" is
  int64_t end = 0;  // where the element ends
  mutable VariableLookupCache variable;  // a Variable's last lookup, an Element's header's
  std::vector<Argument> arguments;  // a call's, in their order
};

// An element that falls back to the text reading takes a share of its form
// (shared_from_this) for as long.
struct CachedForm : std::enable_shared_from_this<CachedForm> {
  QString source;  // keeps the text alive, so its address names it alone
  std::vector<Node> nodes;
  int32_t root = -1;
  int64_t end = 0;  // the scan position the text reading ends at
  bool nests = false;  // holds a call, which evaluates other expressions
};

// 0 free, 1 met once, 2 kept, 3 read from the text only. Only a cached form
// holds its text: another text at a freed address taken for the one met
// once is simply read, and one taken for a text-only place is read from the
// text, which is always right. A target slot keeps an element assignment's
// NAME(...), never an expression.
struct Slot {
  const QChar* source = nullptr;
  int64_t pos = 0;
  int64_t len = 0;
  int64_t generation = -1;
  int state = 0;
  bool target = false;
  std::shared_ptr<const CachedForm> form;
};

constexpr size_t slot_count = 4096;
std::vector<Slot> cache_slots;
std::vector<size_t> taken_slots;  // the slots not free since the last reset

Slot& slot_for(const QChar* data, int64_t pos) {
  if (cache_slots.empty()) cache_slots.resize(slot_count);
  const size_t index = place_slot(data, pos, slot_count);
  if (cache_slots[index].state == 0) taken_slots.push_back(index);
  return cache_slots[index];
}

// ---- reading the form ----

// Deeper trees are left to the text reading, which loops over operator
// chains instead of recursing and raises "Expression too complex".
constexpr int max_tree_depth = 200;

struct FormReader {
  CachedForm& form;
  std::vector<int> depth;
  int nesting = 0;
};

int add_node(FormReader& r, Node&& node) {
  int d = 1;
  if (node.left >= 0) d = std::max(d, r.depth[static_cast<size_t>(node.left)] + 1);
  if (node.right >= 0) d = std::max(d, r.depth[static_cast<size_t>(node.right)] + 1);
  if (d > max_tree_depth) return -1;
  r.form.nodes.push_back(std::move(node));
  r.depth.push_back(d);
  return static_cast<int>(r.form.nodes.size() - 1);
}

int add_operator(FormReader& r, Op op, uint8_t variant, int left, int right) {
  Node node;
  node.op = op;
  node.variant = variant;
  node.left = left;
  node.right = right;
  return add_node(r, std::move(node));
}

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

int read_or(FormReader& r);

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

// One more level of nesting while it lives.
struct Nesting {
  FormReader& r;
  ~Nesting() { --r.nesting; }
};

// After a call's "(": each argument into a tree of its own, past the ")",
// as parse_argument_list reads them; false leaves the whole expression to
// the text reading, which raises whatever fault made it so.
bool read_call_arguments(FormReader& r, Node& node) {
  if (++r.nesting > max_tree_depth) return false;
  Nesting nesting{r};
  if (accept_token(')')) return true;
  for (;;) {
    Argument argument;
    argument.start = scan_pos;
    if (node.op == Op::Function && may_be_reference()) {
      read_name();
      if (peek_char() == u'(') {
        ++scan_pos;
        if (!skip_bracket_group()) return false;
      }
    } else {
      argument.root = read_or(r);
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
bool read_element_indexes(FormReader& r, Node& node) {
  if (++r.nesting > max_tree_depth) return false;
  Nesting nesting{r};
  ++scan_pos;
  node.left = read_or(r);
  if (node.left < 0) return false;
  if (accept_token(',')) {
    node.right = read_or(r);
    if (node.right < 0) return false;
  }
  node.header_key = node.text + QStringLiteral("()");
  // NAME(i).MEMBER is a member of an array of structures: the text reading's.
  return accept_token(')') && peek_char() != u'.';
}

int read_primary(FormReader& r) {
  QChar c = peek_char();
  if (c.isNull()) return -1;
  if (c == u'(') {
    if (++r.nesting > max_tree_depth) return -1;
    ++scan_pos;
    int inner = read_or(r);
    --r.nesting;
    if (inner < 0 || !accept_token(')')) return -1;
    return add_operator(r, Op::Group, 0, inner, -1);
  }
  if (c == u'"' || c == u'&' || c == u'.' || (c >= u'0' && c <= u'9')) {
    ValueRecord literal;
    evaluate_primary(literal);
    if (error_flag) return -1;
    Node node;
    node.op = literal.kind == 1 ? Op::String : Op::Number;
    node.number = literal.number;
    node.text = literal.text;
    return add_node(r, std::move(node));
  }
  if (!is_name_start_char(c)) return -1;
  Node node;
  node.start = scan_pos;
  node.text = read_name();
  ExpressionName meaning = classify_expression_name(node.text);
  if (meaning == ExpressionName::Other) return -1;
  if (meaning == ExpressionName::Variable) {
    node.op = peek_char() == u'(' ? Op::Element : Op::Variable;
    node.start = scan_pos;
    if (node.op == Op::Element && !read_element_indexes(r, node)) return -1;
  } else {
    node.op = meaning == ExpressionName::Builtin ? Op::Builtin : Op::Function;
    if (accept_token('(') && !read_call_arguments(r, node)) return -1;
  }
  node.end = scan_pos;
  if (node.op == Op::Builtin || node.op == Op::Function) r.form.nests = true;
  return add_node(r, std::move(node));
}

int read_unary(FormReader& r) {
  QChar c = peek_char();
  bool minus = c == u'-' && accept_token('-');
  if (!minus && !(c == u'+' && accept_token('+'))) return read_primary(r);
  if (++r.nesting > max_tree_depth) return -1;
  int inner = read_unary(r);
  --r.nesting;
  if (inner < 0) return -1;
  return add_operator(r, Op::Sign, minus ? 1 : 0, inner, -1);
}

int read_power(FormReader& r) {
  int left = read_unary(r);
  while (left >= 0 && peek_char() == u'^' && accept_token('^')) {
    int right = read_unary(r);
    left = right < 0 ? -1 : add_operator(r, Op::Power, 0, left, right);
  }
  return left;
}

int read_multiplicative(FormReader& r) {
  int left = read_power(r);
  MultiplicativeOperator op;
  while (left >= 0 && read_multiplicative_operator(op)) {
    int right = read_power(r);
    left = right < 0 ? -1 : add_operator(r, Op::Multiply, static_cast<uint8_t>(op), left, right);
  }
  return left;
}

int read_additive(FormReader& r) {
  int left = read_multiplicative(r);
  while (left >= 0) {
    QChar c = peek_char();
    if (c != u'+' && c != u'-') break;
    bool plus = accept_token('+');
    if (!plus && !accept_token('-')) break;
    int right = read_multiplicative(r);
    left = right < 0 ? -1 : add_operator(r, Op::Add, plus ? 1 : 0, left, right);
  }
  return left;
}

int read_shift(FormReader& r) {
  int left = read_additive(r);
  while (left >= 0) {
    QChar c = peek_char();
    if (c != u'<' && c != u'>') break;
    bool left_shift = accept_token(QStringLiteral("<<"));
    if (!left_shift && !accept_token(QStringLiteral(">>"))) break;
    int right = read_additive(r);
    left = right < 0 ? -1 : add_operator(r, Op::Shift, left_shift ? 1 : 0, left, right);
  }
  return left;
}

int read_comparison(FormReader& r) {
  int left = read_shift(r);
  ComparisonOperator op;
  if (left < 0 || !read_comparison_operator(op)) return left;
  int right = read_shift(r);
  return right < 0 ? -1 : add_operator(r, Op::Compare, static_cast<uint8_t>(op), left, right);
}

int read_not(FormReader& r) {
  if (!starts_word_with(u'N') || !accept_keyword(QStringLiteral("NOT"))) return read_comparison(r);
  if (++r.nesting > max_tree_depth) return -1;
  int inner = read_not(r);
  --r.nesting;
  return inner < 0 ? -1 : add_operator(r, Op::Not, 0, inner, -1);
}

int read_and(FormReader& r) {
  int left = read_not(r);
  while (left >= 0 && starts_word_with(u'A') && accept_keyword(QStringLiteral("AND"))) {
    int right = read_not(r);
    left = right < 0 ? -1 : add_operator(r, Op::And, 0, left, right);
  }
  return left;
}

int read_or(FormReader& r) {
  int left = read_and(r);
  while (left >= 0) {
    QChar c = peek_char();
    bool is_or = (c == u'O' || c == u'o') && accept_keyword(QStringLiteral("OR"));
    if (!is_or && !((c == u'X' || c == u'x') && accept_keyword(QStringLiteral("XOR")))) break;
    int right = read_and(r);
    left = right < 0 ? -1 : add_operator(r, is_or ? Op::Or : Op::Xor, 0, left, right);
  }
  return left;
}

// An element assignment's target at the scan position (its "(", the name
// read): the element node alone.
int read_target_element(FormReader& r, const QString& name) {
  if (peek_char() != u'(') return -1;
  Node node;
  node.op = Op::Element;
  node.text = name;
  node.start = scan_pos;
  if (!read_element_indexes(r, node)) return -1;
  node.end = scan_pos;
  return add_node(r, std::move(node));
}

// Reads the expression (or with a name, the element target) at the scan
// position without evaluating anything but its literals; nullptr when it
// holds something only the text reading does (or is faulty: the text
// reading then raises the fault when it runs). The scan and the error state
// are left as they were.
std::shared_ptr<const CachedForm> read_form(const QString* target_name = nullptr) {
  const int64_t start = scan_pos;
  const QString saved_message = error_message;
  const int64_t saved_line = error_line;
  auto form = std::make_shared<CachedForm>();
  form->source = scan_text();
  FormReader reader{*form, {}, 0};
  form->root = target_name ? read_target_element(reader, *target_name) : read_or(reader);
  form->end = scan_pos;
  bool usable = form->root >= 0 && !error_flag;
  scan_pos = start;
  if (error_flag) {
    clear_error();
    error_message = saved_message;
    error_line = saved_line;
  }
  if (!usable) return nullptr;
  return form;
}

// ---- evaluating the form ----

void evaluate_node(const CachedForm& form, int32_t index, ValueRecord& out);

// What evaluate_expression does around its levels.
void evaluate_expression_node(const CachedForm& form, int32_t index, ValueRecord& out) {
  out = ValueRecord();
  if (error_flag || !enter_expression_level()) return;
  evaluate_node(form, index, out);
  leave_expression_level();
}

void place_scan(const CachedForm& form, int64_t pos) {
  set_scan_text(form.source);
  scan_pos = pos;
}

// An element's index as the text reading takes it: a number, rounded half
// away from zero; false after an error.
bool evaluate_index(const CachedForm& form, int32_t index, int64_t& out) {
  // A number or a numeric variable, as most indexes are, read directly: what
  // the tree would give, the nesting count aside, which cannot pass its
  // limit here.
  const Node& node = form.nodes[static_cast<size_t>(index)];
  if (expression_depth < max_expression_depth) {
    if (node.op == Op::Number) {
      out = element_index(node.number);
      return !error_flag;
    }
    if (node.op == Op::Variable) {
      const VariableRecord* variable = find_variable_cached(node.text, node.variable);
      if (variable && variable->kind == 0) {
        out = element_index(variable->number);
        return !error_flag;
      }
    }
  }
  ValueRecord value;
  evaluate_expression_node(form, index, value);
  if (error_flag || !require_number(value)) return false;
  out = element_index(value.number);
  return !error_flag;
}

// What read_element_of does, the indexes from their trees: checked against
// the bounds read before them, the header found again when evaluating them
// changed its map, the element made.
VariablePlace element_of_header(const CachedForm& form, const Node& node, VariableRecord* header, int64_t level,
                                ElementIndexes& read) {
  const int64_t dimensions = header->dimensions;
  const int64_t bound_1 = header->upper_bound_1, bound_2 = header->upper_bound_2;
  const uint64_t stamp = variable_level(level).stamp;
  read.given = 0;
  if (!evaluate_index(form, node.left, read.first)) return {};
  const int64_t given = node.right >= 0 ? 2 : 1;
  read.second = 0;
  if (given == 2 && !evaluate_index(form, node.right, read.second)) return {};
  if (!element_indexes_fit(node.text, dimensions, bound_1, bound_2, given, read.first, read.second)) return {};
  read.given = given;
  if (variable_level(level).stamp != stamp) header = find_variable_in_level(level, node.header_key);
  return make_element(header, node.text, given, read.first, read.second);
}

// An element as array_element_reference reads it, the header found first.
void evaluate_element(const CachedForm& form, const Node& node, ValueRecord& out) {
  out = ValueRecord();
  VariableRecord* header = find_variable_cached(node.header_key, node.variable);
  if (!header) {
    // Not declared, or an array of structures: the text reading says which,
    // and what it evaluates may reuse the form's slot.
    std::shared_ptr<const CachedForm> held = form.shared_from_this();
    place_scan(form, node.start);
    if (VariablePlace element = array_element_reference(node.text)) place_to_value(element, out);
    // An element read from the text ends where its brackets do.
    assert(error_flag || scan_pos == node.end);
    return;
  }
  ElementIndexes read;
  if (VariablePlace element = element_of_header(form, node, header, node.variable.level, read))
    place_to_value(element, out);
}

// A call as the text reading makes it once the name is known: the
// arguments in their order, by value from their trees or as
// parse_call_argument reads them from the text, then the call.
void evaluate_call(const CachedForm& form, const Node& node, ValueRecord& out) {
  out = ValueRecord();
  const bool user_function = node.op == Op::Function;
  PooledArguments pooled;
  ArgumentArray& args = pooled.args;
  const int64_t count = static_cast<int64_t>(node.arguments.size());
  if (args.size() < node.arguments.size()) args.resize(node.arguments.size());
  for (size_t i = 0; i < node.arguments.size(); ++i) {
    const Argument& argument = node.arguments[i];
    ValueRecord& arg = args[i];
    if (argument.root >= 0) {
      evaluate_expression_node(form, argument.root, arg);
      arg.ref_name.clear();
    } else {
      place_scan(form, argument.start);
      parse_call_argument(arg);
    }
    if (error_flag) return;
  }
  if (user_function)
    call_user_function(node.text, args, count, out);
  else
    call_builtin_function(node.text, args, count, out);
}

void evaluate_node(const CachedForm& form, int32_t index, ValueRecord& out) {
  const Node& node = form.nodes[static_cast<size_t>(index)];
  switch (node.op) {
    case Op::Number:
      out = ValueRecord();
      out.number = node.number;
      return;
    case Op::String:
      out = ValueRecord();
      out.kind = 1;
      out.text = node.text;
      return;
    case Op::Variable:
      out = ValueRecord();
      read_plain_variable(node.text, out, &node.variable);
      return;
    case Op::Element:
      evaluate_element(form, node, out);
      return;
    case Op::Builtin:
    case Op::Function:
      evaluate_call(form, node, out);
      return;
    case Op::Group:
      evaluate_expression_node(form, node.left, out);
      return;
    case Op::Sign:
    case Op::Not:
      if (!enter_expression_level()) return;
      evaluate_node(form, node.left, out);
      leave_expression_level();
      if (node.op == Op::Sign) apply_sign(node.variant != 0, out);
      else apply_not(out);
      return;
    default:
      break;
  }
  evaluate_node(form, node.left, out);
  if (error_flag) return;
  ValueRecord right;
  evaluate_node(form, node.right, right);
  switch (node.op) {
    case Op::Or: apply_or(true, out, right); break;
    case Op::Xor: apply_or(false, out, right); break;
    case Op::And: apply_and(out, right); break;
    case Op::Compare:
      if (!error_flag) apply_comparison(static_cast<ComparisonOperator>(node.variant), out, right);
      break;
    case Op::Shift: apply_shift(node.variant != 0, out, right); break;
    case Op::Add:
      if (!error_flag) apply_additive(node.variant != 0, out, right);
      break;
    case Op::Power: apply_power(out, right); break;
    case Op::Multiply: apply_multiplicative(static_cast<MultiplicativeOperator>(node.variant), out, right); break;
    default: break;
  }
}

}  // namespace

// Longer texts are always read from the text: their forms would hold too
// much memory for what they save.
constexpr int64_t longest_cached_text = 4096;

namespace {

// The cached form of the scan position's place, read at its second meeting;
// nullptr while it is to be read from the text. target_name: the place is
// an element assignment's target of that name.
const CachedForm* cached_form_here(const QString* target_name) {
  if (scan_len > longest_cached_text) return nullptr;
  Slot& slot = slot_for(scan_text().constData(), scan_pos);
  const bool target = target_name != nullptr;
  if (slot.source != scan_text().constData() || slot.pos != scan_pos || slot.len != scan_len ||
      slot.generation != name_meaning_generation || slot.state == 0 || slot.target != target) {
    // Met for the first time here: texts made afresh for each evaluation
    // never come back, so nothing is read until the second meeting.
    slot.source = scan_text().constData();
    slot.pos = scan_pos;
    slot.len = scan_len;
    slot.generation = name_meaning_generation;
    slot.state = 1;
    slot.target = target;
    slot.form.reset();
    return nullptr;
  }
  if (slot.state == 3) return nullptr;
  if (slot.state == 1) {
    slot.form = read_form(target_name);
    slot.state = slot.form ? 2 : 3;
  }
  return slot.form.get();
}

}  // namespace

bool evaluate_cached_expression(ValueRecord& out) {
  const CachedForm* form = cached_form_here(nullptr);
  if (!form) return false;
  // Held here when it nests: the expressions it evaluates (a FUNCTION's
  // body among them) may reuse the slot. A form that does not nest is held
  // by the slot throughout and needs no share of its own.
  std::shared_ptr<const CachedForm> held;
  if (form->nests) held = form->shared_from_this();
  ++cached_form_evaluations;
  evaluate_expression_node(*form, form->root, out);
  if (!error_flag) place_scan(*form, form->end);
  return true;
}

bool evaluate_cached_target(VariableRecord* header, int64_t level, const QString& name, ElementIndexes& read,
                          VariablePlace& out) {
  const CachedForm* form = cached_form_here(&name);
  if (!form) return false;
  std::shared_ptr<const CachedForm> held;
  if (form->nests) held = form->shared_from_this();
  ++cached_form_evaluations;
  out = element_of_header(*form, form->nodes[static_cast<size_t>(form->root)], header, level, read);
  if (!error_flag) place_scan(*form, form->end);
  return true;
}

void reset_expression_cache() {
  // Only the slots taken since the last reset are emptied: the table itself
  // stays for the next run.
  for (size_t index : taken_slots) cache_slots[index] = Slot();
  taken_slots.clear();
  cached_form_evaluations = 0;
}

}  // namespace tarvelo
