// The statement compiler: each statement of the program is read once, the
// first time it runs, into a CompiledStatement (its expressions as trees,
// its names with their kept lookups, its jump targets), and run from that
// from then on. The text path (interpreter/executor and the handlers it
// dispatches to) stays for every statement the compiler does not cover and
// is the reference: a compiled statement does what its text does, in the
// same order, through the same store procedures and control-flow pieces,
// and hands a case it does not cover (a structure, a statement refused in
// a single-line IF) to the text path before it has done anything.
//
// Caches: compiled_table, per statement index, the compiled form with the
// text it was read from (held, so no other text takes its address) and the
// name generation it was read under; read again when the statement's text
// or what names mean changes (an edit taken into a paused run, a new
// preparation, the board's lists). A form replaced while statements run is
// kept until none runs. Cleared by reset_statement_compiler.
// A NEXT's unit_body, the forms of its loop's body, made when the body is
// first run as one unit; good while form_serial (moved by every form
// compiled or let go of) and name_meaning_generation (moved by matching
// the blocks, which every new program text goes through) hold.

#include "interpreter/comparison.h"
#include "interpreter/statement_compiler.h"
#include <algorithm>
#include <QSet>
#include "environment/debugger.h"
#include "interpreter/arrays.h"
#include "interpreter/block_match.h"
#include "interpreter/calls.h"
#include "interpreter/control_flow.h"
#include "interpreter/errors.h"
#include "interpreter/executor.h"
#include "interpreter/expression_tree.h"
#include "interpreter/program.h"
#include "interpreter/run.h"
#include "interpreter/scanner.h"
#include "interpreter/structures.h"

namespace tarvelo {

bool compiler_enabled = true;
int64_t compiled_statements_run = 0;
bool statement_was_pure = false;
bool statement_ran_compiled = false;
int64_t case_shortcut_budget = 0;
int64_t cases_passed = 0;

namespace {

std::vector<std::unique_ptr<CompiledStatement>> compiled_table;
uint64_t form_serial = 1;
// Forms let go of while a compiled statement ran: it may be one of them.
std::vector<std::unique_ptr<CompiledStatement>> retired_forms;
int64_t compiled_running = 0;

void let_retired_forms_go() {
  own_scan_text();
  retired_forms.clear();
}

// The kept form of the statement at index while it was read from that text
// under the names' present meaning.
inline const CompiledStatement* kept_form(int64_t index, const QString& text) {
  if (static_cast<uint64_t>(index) >= compiled_table.size()) return nullptr;
  const CompiledStatement* form = compiled_table[static_cast<size_t>(index)].get();
  if (form && form->generation == name_meaning_generation && form->source.constData() == text.constData() &&
      form->source.size() == text.size())
    return form;
  return nullptr;
}

// ---- reading ----

// The names a compiled statement keeps, one copy of each: a FOR and its
// NEXT then hold the same text and compare by address.
QString interned(const QString& name) {
  static QSet<QString> names;
  auto found = names.constFind(name);
  if (found == names.constEnd()) found = names.insert(name);
  return *found;
}

// The tree of the expression at the scan position, the scan left after it.
std::shared_ptr<ExpressionTree> read_tree_here(const QString* target = nullptr) {
  std::shared_ptr<ExpressionTree> tree = read_expression_tree(target);
  if (tree) scan_pos = tree->end;
  return tree;
}

// The tree of a whole text, or none when anything follows the expression.
std::shared_ptr<ExpressionTree> read_whole_tree(const QString& text) {
  set_scan_text(text);
  std::shared_ptr<ExpressionTree> tree = read_tree_here();
  return tree && at_end_of_statement() ? tree : nullptr;
}

bool calls_procedure(const std::shared_ptr<ExpressionTree>& tree) { return tree && tree->calls; }

std::unique_ptr<CompiledStatement> compile_text(const QString& text, bool piece);

void compile_assignment(CompiledStatement& c, const StatementShape& shape) {
  set_scan_text(c.source);
  scan_pos = shape.scan_after;
  if (!accept_token('=')) return;
  std::shared_ptr<ExpressionTree> value = read_tree_here();
  if (!value || !at_end_of_statement()) return;
  c.name = interned(shape.keyword);
  c.value = std::move(value);
  c.kind = CompiledKind::Assign;
}

void compile_element_assignment(CompiledStatement& c, const StatementShape& shape) {
  set_scan_text(c.source);
  scan_pos = shape.scan_after;
  std::shared_ptr<ExpressionTree> target = read_tree_here(&shape.keyword);
  if (!target || !accept_token('=')) return;
  std::shared_ptr<ExpressionTree> value = read_tree_here();
  if (!value || !at_end_of_statement()) return;
  c.name = shape.keyword;
  c.key = shape.keyword + QStringLiteral("()");
  c.target = std::move(target);
  c.value = std::move(value);
  c.kind = CompiledKind::AssignElement;
}

// One branch of a single-line IF, split as run_single_line_if_part splits it.
void compile_part(CompiledPart& part, const QString& text) {
  part.text = text.trimmed();
  if (part.text.isEmpty()) return;
  bool ok = false;
  const qlonglong number = part.text.toLongLong(&ok);
  part.line_number = starts_with_digit(part.text) && ok && QString::number(number) == part.text;
  if (part.line_number) return;
  bool in_string = false;
  qsizetype start = 0;
  for (qsizetype i = 0; i < part.text.size(); ++i) {
    if (part.text[i] == u'"') in_string = !in_string;
    else if (part.text[i] == u':' && !in_string) {
      part.pieces.append(part.text.mid(start, i - start));
      start = i + 1;
    }
  }
  part.pieces.append(part.text.mid(start));
  for (qsizetype i = 0; i < part.pieces.size(); ++i) {
    part.tails.append(part.pieces.mid(i + 1).join(u':').trimmed());
    const QString statement = part.pieces[i].trimmed();
    part.statements.push_back(statement.isEmpty() ? nullptr : compile_text(statement, true));
  }
}

bool part_is_pure(const CompiledPart& part) {
  for (const auto& statement : part.statements)
    if (statement && (statement->kind == CompiledKind::Text || !statement->pure)) return false;
  return true;
}

void compile_if(CompiledStatement& c, const StatementShape& shape) {
  const QString& rest = shape.rest;
  const int64_t then_pos = find_whole_word(rest, QStringLiteral("THEN"));
  if (then_pos == 0) return;
  const QString after = rest.mid(then_pos - 1 + 4).trimmed();
  c.value = read_whole_tree(rest.left(then_pos - 1));
  if (!c.value) return;
  if (after.isEmpty()) {
    c.kind = CompiledKind::BlockIf;
    return;
  }
  const int64_t else_pos = find_whole_word(after, QStringLiteral("ELSE"));
  compile_part(c.then_part, else_pos ? after.left(else_pos - 1) : after);
  compile_part(c.else_part, else_pos ? after.mid(else_pos - 1 + 4) : QString());
  c.kind = CompiledKind::SingleLineIf;
}

void compile_elseif(CompiledStatement& c, const StatementShape& shape) {
  const int64_t then_pos = find_whole_word(shape.rest, QStringLiteral("THEN"));
  if (then_pos == 0) return;
  c.value = read_whole_tree(shape.rest.left(then_pos - 1));
  if (c.value) c.kind = CompiledKind::ElseIf;
}

void compile_for(CompiledStatement& c, const StatementShape& shape) {
  set_scan_text(shape.rest);
  const QString name = read_name();
  // An element as the loop variable is read from the text.
  if (name.isEmpty() || peek_char() == u'(' || !accept_token('=')) return;
  std::shared_ptr<ExpressionTree> start = read_tree_here();
  if (!start || !accept_keyword(QStringLiteral("TO"))) return;
  std::shared_ptr<ExpressionTree> limit = read_tree_here();
  if (!limit) return;
  std::shared_ptr<ExpressionTree> step;
  if (accept_keyword(QStringLiteral("STEP")) && !(step = read_tree_here())) return;
  if (!at_end_of_statement()) return;
  c.name = interned(name);
  c.value = std::move(start);
  c.target = std::move(limit);
  c.step = std::move(step);
  c.kind = CompiledKind::For;
}

void compile_next(CompiledStatement& c, const StatementShape& shape) {
  if (!shape.rest.isEmpty()) {
    set_scan_text(shape.rest);
    c.name = interned(read_name());
    if (c.name.isEmpty() || !at_end_of_statement()) return;
  }
  c.kind = CompiledKind::Next;
}

void compile_select(CompiledStatement& c, const StatementShape& shape) {
  set_scan_text(c.source);
  scan_pos = shape.scan_after;
  if (!accept_keyword(QStringLiteral("CASE"))) return;
  c.value = read_tree_here();
  if (c.value && at_end_of_statement()) c.kind = CompiledKind::Select;
}

// A value that is a number literal.
bool literal_number(const std::shared_ptr<ExpressionTree>& tree, double& number) {
  if (!tree || tree->root < 0) return false;
  const TreeNode& node = tree->nodes[static_cast<size_t>(tree->root)];
  if (node.op != TreeOp::Number) return false;
  number = node.number;
  return true;
}

void note_case_numbers(CaseItem& item) {
  item.low_is_number = literal_number(item.low, item.low_number);
  item.high_is_number = literal_number(item.high, item.high_number);
}

void compile_case(CompiledStatement& c, const StatementShape& shape) {
  if (text_is_keyword(QStringView(shape.rest).trimmed(), u"ELSE")) {
    c.case_else = true;
    c.kind = CompiledKind::Case;
    return;
  }
  set_scan_text(shape.rest);
  static const char* const operators[] = {"<=", ">=", "<>", "<", ">", "="};
  static const ComparisonOperator ops[] = {ComparisonOperator::LessEqual, ComparisonOperator::GreaterEqual,
                                           ComparisonOperator::NotEqual,  ComparisonOperator::Less,
                                           ComparisonOperator::Greater,   ComparisonOperator::Equal};
  for (;;) {
    CaseItem item;
    if (accept_keyword(QStringLiteral("IS"))) {
      int which = -1;
      for (int k = 0; k < 6 && which < 0; ++k)
        if (accept_token(QString::fromLatin1(operators[k]))) which = k;
      if (which < 0) return;
      item.is_form = true;
      item.op = ops[which];
      if (!(item.low = read_tree_here())) return;
    } else {
      if (!(item.low = read_tree_here())) return;
      if (accept_keyword(QStringLiteral("TO")) && !(item.high = read_tree_here())) return;
    }
    note_case_numbers(item);
    c.cases.push_back(std::move(item));
    if (accept_token(',')) continue;
    if (!at_end_of_statement()) return;
    break;
  }
  c.cases_literal = true;
  for (const CaseItem& item : c.cases) {
    c.cases_literal = c.cases_literal && item.low_is_number && (!item.high || item.high_is_number);
    c.cases_depth_need = std::max({c.cases_depth_need, item.low->depth_need, item.high ? item.high->depth_need : 0});
  }
  c.kind = CompiledKind::Case;
}

// DO or LOOP: nothing, or WHILE / UNTIL and a condition filling the rest.
void compile_loop(CompiledStatement& c, const StatementShape& shape, CompiledKind kind) {
  if (!shape.rest.isEmpty()) {
    set_scan_text(shape.rest);
    if (accept_keyword(QStringLiteral("WHILE"))) c.condition = 1;
    else if (accept_keyword(QStringLiteral("UNTIL"))) c.condition = 2;
    else return;
    c.value = read_tree_here();
    if (!c.value || !at_end_of_statement()) return;
  }
  c.kind = kind;
}

void compile_goto(CompiledStatement& c, const StatementShape& shape) {
  const QString written = shape.rest.trimmed();
  if (written.isEmpty()) return;
  auto found = label_map.constFind(written.toUpper());
  if (found == label_map.constEnd()) return;
  c.jump = found.value();
  c.kind = CompiledKind::Goto;
}

// One argument of a SUB call at the scan position, as parse_call_argument
// will read it; false for what only the text reading takes.
bool compile_argument(CompiledArgument& argument) {
  const int64_t start = scan_pos;
  argument.start = start;
  if (!is_name_start_char(peek_char())) {
    argument.tree = read_tree_here();
    return argument.tree != nullptr;
  }
  const QString name = read_name();
  const QChar next = peek_char();
  const bool alone = next.isNull() || next == u',' || next == u')';
  if (!alone || name.contains(u'.')) {
    // An element, a whole array or a member is for parse_call_argument;
    // an expression that starts with a name is read as a tree.
    if (next == u'(' || name.contains(u'.')) {
      argument.form = CompiledArgument::Text;
      scan_pos = start;
      read_name();
      if (peek_char() == u'(') {
        int depth = 0;
        bool in_string = false;
        const QChar* text = scan_text().constData();
        do {
          const QChar c = text[scan_pos - 1];
          ++scan_pos;
          if (c == u'"') in_string = !in_string;
          else if (!in_string && c == u'(') ++depth;
          else if (!in_string && c == u')') --depth;
        } while (depth > 0 && scan_pos <= scan_len);
        if (depth > 0) return false;
      }
      const QChar after = peek_char();
      return after.isNull() || after == u',' || after == u')';
    }
    scan_pos = start;
    argument.tree = read_tree_here();
    return argument.tree != nullptr;
  }
  scan_pos = start;
  argument.tree = read_tree_here();
  if (!argument.tree) return false;
  if (!function_names.contains(name)) {
    argument.form = CompiledArgument::Name;
    argument.name = name;
  }
  return true;
}

// A SUB call of name with the argument text as call_sub reads it.
void compile_sub_call(CompiledStatement& c, const QString& name, const QString& arguments) {
  auto header = procedure_map.constFind(name);
  if (header == procedure_map.constEnd()) return;
  c.name = name;
  c.jump = header.value();
  c.call_kind = function_names.contains(name) ? 2 : 1;
  c.argument_text = arguments.trimmed();
  set_scan_text(c.argument_text);
  if (!c.argument_text.isEmpty()) {
    const bool bracketed = is_single_bracket_group(c.argument_text);
    if (bracketed) accept_token('(');
    if (!bracketed || !accept_token(')')) {
      for (;;) {
        CompiledArgument argument;
        if (!compile_argument(argument)) return;
        c.arguments.push_back(std::move(argument));
        if (!accept_token(',')) break;
      }
      if (bracketed && !accept_token(')')) return;
    }
    if (!at_end_of_statement()) return;
  }
  c.kind = CompiledKind::SubCall;
}

void compile_flow(CompiledStatement& c, const StatementShape& shape) {
  switch (shape.flow) {
    case FlowWord::If: compile_if(c, shape); break;
    case FlowWord::ElseIf: compile_elseif(c, shape); break;
    case FlowWord::Else: c.kind = CompiledKind::Else; break;
    case FlowWord::EndIf: c.kind = CompiledKind::Nothing; break;
    case FlowWord::Select: compile_select(c, shape); break;
    case FlowWord::Case: compile_case(c, shape); break;
    case FlowWord::EndSelect: c.kind = CompiledKind::EndSelect; break;
    case FlowWord::Do: compile_loop(c, shape, CompiledKind::Do); break;
    case FlowWord::Loop: compile_loop(c, shape, CompiledKind::Loop); break;
    case FlowWord::While:
      c.value = read_whole_tree(shape.rest);
      if (c.value) c.kind = CompiledKind::While;
      break;
    case FlowWord::Wend: c.kind = CompiledKind::Wend; break;
    case FlowWord::For: compile_for(c, shape); break;
    case FlowWord::Next: compile_next(c, shape); break;
    case FlowWord::Goto: compile_goto(c, shape); break;
    default: break;
  }
}

bool statement_is_pure(const CompiledStatement& c) {
  switch (c.kind) {
    case CompiledKind::Text:
    case CompiledKind::SubCall:
    case CompiledKind::EndProcedure:
      return false;
    default:
      break;
  }
  if (calls_procedure(c.value) || calls_procedure(c.target) || calls_procedure(c.step)) return false;
  for (const CaseItem& item : c.cases)
    if (calls_procedure(item.low) || calls_procedure(item.high)) return false;
  return part_is_pure(c.then_part) && part_is_pure(c.else_part);
}

// The statements a piece of a single-line IF may be compiled as; any other
// piece runs from its text.
bool piece_kind(CompiledKind kind) {
  return kind == CompiledKind::Assign || kind == CompiledKind::AssignElement || kind == CompiledKind::Goto;
}

std::unique_ptr<CompiledStatement> compile_text(const QString& text, bool piece) {
  auto c = std::make_unique<CompiledStatement>();
  c->source = text;
  c->generation = name_meaning_generation;
  StatementShape shape;
  if (!statement_shape(text, shape) || shape.keyword.isEmpty()) return c;
  const QString& keyword = shape.keyword;
  if (shape.plain_assignment) {
    compile_assignment(*c, shape);
  } else if (shape.element_assignment && !is_procedure_name(keyword)) {
    compile_element_assignment(*c, shape);
  } else if (shape.runs_handler) {
    if (shape.flow != FlowWord::Other) {
      compile_flow(*c, shape);
    } else if (keyword == QStringLiteral("END")) {
      if (shape.rest_upper == QStringLiteral("SUB") || shape.rest_upper == QStringLiteral("FUNCTION"))
        c->kind = CompiledKind::EndProcedure;
    } else if (keyword == QStringLiteral("SUB") || keyword == QStringLiteral("FUNCTION")) {
      c->kind = CompiledKind::SkipProcedure;
    } else if (keyword == QStringLiteral("REM") || keyword == QStringLiteral("DATA")) {
      c->kind = CompiledKind::Nothing;
    } else if (keyword == QStringLiteral("CALL")) {
      set_scan_text(text);
      scan_pos = shape.scan_after;
      const QString name = read_name();
      if (!name.isEmpty()) compile_sub_call(*c, name, rest_of_statement());
    }
  } else if (!shape.rest.startsWith(u'=') && is_procedure_name(keyword)) {
    compile_sub_call(*c, keyword, shape.rest);
  }
  if (piece && !piece_kind(c->kind)) c->kind = CompiledKind::Text;
  if (c->kind == CompiledKind::Text) {
    // Nothing of a half-read form is kept.
    *c = CompiledStatement();
    c->source = text;
    c->generation = name_meaning_generation;
    return c;
  }
  c->pure = statement_is_pure(*c);
  return c;
}

// ---- running ----

int64_t text_path_runs = 0;

// The text path for the statement: a program statement's, or a piece's.
void run_text(int64_t index, const QString& text, bool table) {
  ++text_path_runs;
  if (table) execute_table_statement(index, text);
  else execute_statement(text);
}

double number_of(const ExpressionTree& tree) { return evaluate_tree_number(tree); }

// What read_variable_reference finds or makes for a plain name: the
// record and its level, or nullptr after an error (OPTION EXPLICIT).
// Undeclared names become globals even inside a SUB.
VariableRecord* find_or_make_plain(const CompiledStatement& c, int64_t& level) {
  level = 0;
  if (VariableRecord* found = find_variable_kept(c.name, c.lookup)) {
    level = c.lookup.level;
    return found;
  }
  if (option_explicit) {
    raise_error(c.name + QStringLiteral(" is not declared"));
    return nullptr;
  }
  int64_t kind = 0, is_integer = 0;
  type_from_suffix(c.name, kind, is_integer);
  return create_variable(0, c.name, kind, is_integer);
}

[[gnu::noinline]] void run_assignment(const CompiledStatement& c) {
  int64_t level = 0;
  VariableRecord* found = find_or_make_plain(c, level);
  if (!found && error_flag) return;
  double number = 0;
  if (quick_tree_number(*c.value, number)) {
    // Nothing evaluated could change the maps.
    if (found) assign_number(*found, number);
    return;
  }
  ValueRecord value;
  evaluate_tree_value(*c.value, value);
  if (error_flag) return;
  // The kept lookup still names the record unless the evaluation changed
  // the maps; then it is found again where it was.
  VariableRecord* record = find_variable_kept(c.name, c.lookup);
  if (!record || c.lookup.level != level) {
    int64_t kind = 0, is_integer = 0;
    type_from_suffix(c.name, kind, is_integer);
    record = make_place_in_level(level, c.name, kind, is_integer).record;
  }
  assign_variable(*record, std::move(value));
}

// false: the text path is to run it (no array of that name).
[[gnu::noinline]] bool run_element_assignment(const CompiledStatement& c) {
  VariableRecord* header = find_variable_kept(c.key, c.lookup);
  if (!header) return false;
  const int64_t level = c.lookup.level;
  ElementIndexes at;
  double number = 0;
  if (quick_target_element(*c.target, header, at) && quick_tree_number(*c.value, number)) {
    // Checked by quick_target_element, and a numeric array's (bench/RESULTS.md,
    // "SELECT, IF chains and straight loop bodies": sieve).
    store_checked_element(*header, at, number);
    return true;
  }
  if (!evaluate_target_tree(*c.target, header, level, at)) return true;
  ValueRecord value;
  evaluate_tree_value(*c.value, value);
  if (error_flag) return true;
  header = find_variable_kept(c.key, c.lookup);
  if (c.lookup.level != level) header = header_in_level(level, c.name);
  if (VariablePlace place = make_element(header, c.name, at.given, at.first, at.second)) assign_place(place, value);
  return true;
}

void run_statement_of(const CompiledStatement& c, int64_t index, const QString& text, bool table);
void run_form(const CompiledStatement& c, int64_t index, const QString& text, bool table);

// A branch of a single-line IF, as run_single_line_if_part runs it; the
// tails are kept only for pieces that may read them (a call, a GOSUB, the
// text path).
[[gnu::noinline]] void run_part(const CompiledPart& part) {
  if (part.text.isEmpty()) return;
  if (part.line_number) {
    goto_target(part.text);
    return;
  }
  const int outer = in_single_line_if;
  const bool tails_read = !part_is_pure(part);
  // Moved, not copied, where it can be: an IF whose piece calls a FUNCTION
  // runs on every recursive call (bench/RESULTS.md, "Calls: kept kinds,
  // reused bindings, one keep-alive").
  QString outer_tail;
  if (tails_read) {
    outer_tail = std::move(single_line_if_tail);
    take_string(single_line_if_tail, outer_tail);
  }
  for (size_t i = 0; i < part.statements.size(); ++i) {
    const CompiledStatement* statement = part.statements[i].get();
    if (!statement) continue;
    const int64_t level = call_depth;
    statement_jumped = 0;
    in_single_line_if = 1;
    entered_by_jump = 0;
    const bool piece_reads_tail = statement->kind == CompiledKind::Text || !statement->pure;
    if (piece_reads_tail) {
      if (outer_tail.isEmpty()) {
        single_line_if_tail = part.tails[static_cast<qsizetype>(i)];
      } else {
        QStringList after = part.pieces.mid(static_cast<qsizetype>(i) + 1);
        after.append(outer_tail);
        single_line_if_tail = after.join(u':').trimmed();
      }
    }
    run_statement_of(*statement, current_statement, statement->source, false);
    in_single_line_if = outer;
    if (piece_reads_tail) {
      const QString tail = std::move(single_line_if_tail);
      take_string(single_line_if_tail, outer_tail);
      // A SUB entered here comes back to this IF for the rest of the line.
      if (!error_flag && call_depth == level + 1 && !tail.isEmpty()) {
        call_frames[static_cast<size_t>(call_depth)].return_statement = current_statement;
        single_line_if_resume[static_cast<size_t>(level)] = {current_statement, tail, 1};
      }
    }
    // A call or a return changes the level; a jump at this level may target
    // the very next statement, so only the flag tells it.
    const bool jumped = call_depth != level || (statement_jumped && statement_jump_level == level);
    if (error_flag || jumped || run_state != 1) return;
  }
}

bool resume_armed_here() {
  const SingleLineIfResume& resume = single_line_if_resume[static_cast<size_t>(call_depth)];
  return resume.armed && resume.statement == current_statement;
}

// A CASE list from item first on as match_case_list tests it, against a
// copy of the selector (a FUNCTION in a value may open SELECTs of its own).
bool case_items_match(const CompiledStatement& c, size_t first) {
  const ValueRecord selector = select_stack[static_cast<size_t>(select_depth - 1)];
  for (size_t k = first; k < c.cases.size(); ++k) {
    const CaseItem& item = c.cases[k];
    ValueRecord low;
    evaluate_tree_value(*item.low, low);
    if (error_flag) return false;
    const int r = compare_case_values(selector, low);
    if (error_flag) return false;
    bool match = false;
    if (item.is_form) {
      match = comparison_holds(item.op, r);  // r is -1, 0 or 1
    } else if (!item.high) {
      match = r == 0;
    } else {
      ValueRecord high;
      evaluate_tree_value(*item.high, high);
      if (error_flag) return false;
      const int s = compare_case_values(selector, high);
      if (error_flag) return false;
      match = r >= 0 && s <= 0;
    }
    if (match) return true;
  }
  return false;
}

// A numeric selector against items of numbers only: worked out on doubles,
// compare_case_values's outcome; false when an item needs the full path.
int quick_case_compare(double selector, double value) {
  if (selector < value) return -1;
  if (selector > value) return 1;
  return selector == value ? 0 : 1;  // NaN equals nothing
}

// A value of an item on doubles: a literal as it stands, as the tree
// would give it within the nesting limit.
inline bool quick_case_value(const ExpressionTree& tree, bool is_number, double number, double& out) {
  if (is_number && expression_depth + tree.depth_need <= max_expression_depth) {
    out = number;
    return true;
  }
  return quick_tree_number(tree, out);
}

bool quick_case_item(double selector, const CaseItem& item, bool& match) {
  double low = 0;
  if (!quick_case_value(*item.low, item.low_is_number, item.low_number, low)) return false;
  const int r = quick_case_compare(selector, low);
  if (item.is_form) {
    match = comparison_holds(item.op, r);  // r is -1, 0 or 1
    return true;
  }
  if (!item.high) {
    match = r == 0;
    return true;
  }
  double high = 0;
  if (!quick_case_value(*item.high, item.high_is_number, item.high_number, high)) return false;
  match = r >= 0 && quick_case_compare(selector, high) <= 0;
  return true;
}

// A numeric selector against a list of number literals, as the items'
// trees would give them within the nesting limit: the common CASE
// (bench/RESULTS.md, "A loop body of blocks run as one unit").
bool literal_cases_match(const CompiledStatement& c, double selector) {
  for (const CaseItem& item : c.cases) {
    const int r = quick_case_compare(selector, item.low_number);
    if (item.is_form) {
      if (comparison_holds(item.op, r)) return true;
    } else if (!item.high) {
      if (r == 0) return true;
    } else if (r >= 0 && quick_case_compare(selector, item.high_number) <= 0) {
      return true;
    }
  }
  return false;
}

[[gnu::noinline]] bool case_list_matches(const CompiledStatement& c) {
  const ValueRecord& top = select_stack[static_cast<size_t>(select_depth - 1)];
  if (top.kind == 0) {
    // Item by item: one that needs the full path takes the rest with it, in
    // order, so errors come where they came.
    const double number = top.number;
    size_t k = 0;
    for (; k < c.cases.size(); ++k) {
      bool match = false;
      if (!quick_case_item(number, c.cases[k], match)) break;
      if (match) return true;
    }
    if (k == c.cases.size()) return false;
    return case_items_match(c, k);
  }
  return case_items_match(c, 0);
}

// A CASE's list against the open SELECT's value; literals inline.
inline bool case_matches(const CompiledStatement& c) {
  const ValueRecord& top = select_stack[static_cast<size_t>(select_depth - 1)];
  if (top.kind == 0 && c.cases_literal && expression_depth + c.cases_depth_need <= max_expression_depth)
    return literal_cases_match(c, top.number);
  return case_list_matches(c);
}

// WHILE / UNTIL: whether the loop goes on; false after an error.
bool loop_goes_on(const CompiledStatement& c) {
  const double value = number_of(*c.value);
  if (error_flag) return false;
  return c.condition == 1 ? value != 0 : value == 0;
}

[[gnu::noinline]] void run_for(const CompiledStatement& c) {
  int64_t level = 0;
  VariableRecord* record = find_or_make_plain(c, level);
  if (!record) return;
  if (record->kind != 0) {
    raise_error(QStringLiteral("FOR needs a numeric variable"));
    return;
  }
  const double start = number_of(*c.value);
  if (error_flag) return;
  const double limit = number_of(*c.target);
  if (error_flag) return;
  const double step = c.step ? number_of(*c.step) : 1;
  if (error_flag) return;
  // Found again: the expressions may have added variables to its map.
  record = find_variable_kept(c.name, c.lookup);
  if (!record || c.lookup.level != level) record = find_variable_in_level(level, c.name);
  if (!record) {
    raise_error(c.name + QStringLiteral(" is not declared"));
    return;
  }
  assign_number(*record, start);
  if (error_flag) return;
  enter_for_loop(c.name, level, record->number, limit, step);
}

void pass_loop_body(int64_t position, int64_t next_index);

[[gnu::noinline]] void run_next(const CompiledStatement& c) {
  if (for_depth <= call_frames[static_cast<size_t>(call_depth)].for_base) {
    raise_error(QStringLiteral("NEXT without FOR"));
    return;
  }
  int64_t position = for_depth - 1;
  if (!c.name.isEmpty()) {
    const int64_t level = find_variable_kept(c.name, c.lookup) ? c.lookup.level : -1;
    const ForLoopEntry& top = for_stack[static_cast<size_t>(position)];
    // Mostly the innermost loop's own NEXT.
    if (top.variable_level != level || !same_string(top.loop_variable, c.name)) {
      position = find_next_loop(c.name, level);
      if (position < 0) return;
    }
  }
  step_for_loop(position);
  if (case_shortcut_budget > 0 && !error_flag && for_depth == position + 1 &&
      next_statement == for_stack[static_cast<size_t>(position)].body_start)
    pass_loop_body(position, current_statement);
}

[[gnu::noinline]] void run_sub_call(const CompiledStatement& c) {
  // A SUB of numbers is called and run here (bench/RESULTS.md, "FUNCTIONs of numbers").
  if (case_shortcut_budget > 0 && c.call_kind == 1 && !in_single_line_if && call_number_sub(c)) return;
  PooledArguments pooled;
  ArgumentArray& args = pooled.args;
  const size_t count = c.arguments.size();
  if (args.size() < count) args.resize(count);
  for (size_t i = 0; i < count; ++i) {
    const CompiledArgument& argument = c.arguments[i];
    ValueRecord& arg = args[i];
    if (argument.form == CompiledArgument::Text) {
      set_scan_text(c.argument_text);
      scan_pos = argument.start;
      parse_call_argument(arg);
    } else {
      VariableRecord* record =
          argument.form == CompiledArgument::Name ? find_variable_kept(argument.name, argument.lookup) : nullptr;
      if (record && record->dimensions == 0 && !record->is_constant) {
        // Every field set: the pooled argument's old name is kept when it is this one.
        variable_to_value(*record, arg);
        take_string(arg.ref_name, argument.name);
        arg.ref_level = argument.lookup.level;
      } else {
        clear_value(arg);
        evaluate_tree_value(*argument.tree, arg);
        arg.ref_name.clear();
      }
    }
    if (error_flag) return;
  }
  if (enter_procedure(c.jump, args, static_cast<int64_t>(count), c.call_kind, current_statement + 1)) {
    next_statement = c.jump + 1;
    // A SUB of numbers runs its body here (bench/RESULTS.md, "FUNCTIONs of numbers").
    if (case_shortcut_budget > 0 && c.call_kind == 1 && !in_single_line_if) run_number_sub_body(c.jump);
  }
}

// The statements a single-line IF or the command box refuses are the text
// path's to refuse.
bool refused_here(const CompiledStatement& c) {
  switch (c.kind) {
    case CompiledKind::BlockIf:
    case CompiledKind::ElseIf:
    case CompiledKind::Else:
    case CompiledKind::For:
    case CompiledKind::Next:
    case CompiledKind::Select:
    case CompiledKind::Case:
    case CompiledKind::Do:
    case CompiledKind::Loop:
    case CompiledKind::While:
    case CompiledKind::Wend:
    case CompiledKind::SkipProcedure:
      return in_single_line_if != 0;
    default:
      return false;
  }
}

// While the slice's attention word is clear (case_shortcut_budget > 0) a
// few statements run on from the one the slice started without going back
// to it: the CASEs a SELECT passes, the ELSEIFs a false IF passes, the END
// SELECT a CASE body falls into, and the body of a FOR loop. Each
// is entered as the slice would enter it (the trace ring, the statement
// counts, entered_by_jump), so only the time between them changes; an
// error stays at the statement that raised it.

// The unit's body while it runs, for the statements it runs on to (the
// CASEs a SELECT passes) to take their forms from.
const CompiledStatement* const* unit_forms = nullptr;
int64_t unit_forms_first = 0;
int64_t unit_forms_length = 0;

// The form of statement k when it may be passed through this way; the kept
// one is taken inline, as every CASE and ELSEIF passed asks for it.
inline const CompiledStatement* passable_form(int64_t k) {
  if (static_cast<uint64_t>(k - unit_forms_first) < static_cast<uint64_t>(unit_forms_length))
    return unit_forms[k - unit_forms_first];
  if (k < 1 || k > statement_count) return nullptr;
  const QString& text = statement_table[static_cast<size_t>(k)].statement_text;
  const CompiledStatement* form = kept_form(k, text);
  if (!form) form = compiled_statement(k, text);
  if (!form || !form->pure || form->generation != name_meaning_generation) return nullptr;
  return form;
}

// Statement k entered as the slice enters a statement.
inline const StatementRecord& enter_passed_statement(int64_t k) {
  --case_shortcut_budget;
  ++cases_passed;
  const StatementRecord& record = statement_table[static_cast<size_t>(k)];
  current_statement = k;
  record_trace_line(record.source_line, k);
  next_statement = k + 1;
  entered_by_jump = block_jump;
  block_jump = 0;
  return record;
}

// From a SELECT that has opened its value: each CASE tested in turn until
// one matches (or is CASE ELSE), an error, the budget used up or a CASE
// that needs more than its compiled form (a FUNCTION in its list).
[[gnu::noinline]] void pass_cases() {
  while (case_shortcut_budget > 0 && block_jump && !error_flag) {
    const int64_t k = next_statement;
    const CompiledStatement* form = passable_form(k);
    if (!form || form->kind != CompiledKind::Case) return;
    const StatementRecord& record = enter_passed_statement(k);
    ++compiled_statements_run;
    if (form->case_else) return;
    const bool match = case_matches(*form);
    if (error_flag || match) return;
    branch_jump(record.block_partner);
  }
}

// A CASE reached from its body's end: on to its END SELECT, which is run
// here too.
void pass_to_end_select(int64_t end) {
  const CompiledStatement* form = passable_form(end);
  if (!form || form->kind != CompiledKind::EndSelect) return;
  enter_passed_statement(end);
  ++compiled_statements_run;
  end_select_statement();
}

// From a block IF or ELSEIF whose condition was false: the ELSEIFs after
// it tested in turn, and an ELSE or END IF entered, as the slice would.
[[gnu::noinline]] void pass_else_branches() {
  while (case_shortcut_budget > 0 && block_jump && !error_flag) {
    const int64_t k = next_statement;
    const CompiledStatement* form = passable_form(k);
    if (!form) return;
    if (form->kind != CompiledKind::ElseIf) {
      if (form->kind == CompiledKind::Else || form->kind == CompiledKind::Nothing) {
        enter_passed_statement(k);
        ++compiled_statements_run;
      }
      return;
    }
    const StatementRecord& record = enter_passed_statement(k);
    ++compiled_statements_run;
    const double value = number_of(*form->value);
    if (error_flag || value != 0) return;
    branch_jump(record.block_partner);
  }
}

// What a FOR body run as one unit may hold: pure statements whose way on
// is a statement of the body, the statement after their block or a jump
// the unit sees leave the body. A FOR or NEXT inside would change the loop
// stack under the unit, and a SUB or FUNCTION header skips its body.
bool unit_statement(const CompiledStatement& form) {
  switch (form.kind) {
    case CompiledKind::For:
    case CompiledKind::Next:
    case CompiledKind::SkipProcedure:
    case CompiledKind::Text:
      return false;
    case CompiledKind::SubCall:
      // A SUB of numbers runs inside its call (call_number_sub), which
      // changes nothing the attention word is made of; entered the
      // general way instead, its body is a jump out of the unit.
      return form.call_kind == 1 && is_number_sub_without_calls(form.jump);
    default:
      return form.pure;
  }
}

// A statement's form as a unit may hold it: passable, or a SUB call.
const CompiledStatement* unit_form(int64_t k) {
  if (const CompiledStatement* form = passable_form(k)) return form;
  if (k < 1 || k > statement_count) return nullptr;
  const CompiledStatement* form = compiled_statement(k, statement_table[static_cast<size_t>(k)].statement_text);
  if (!form || form->kind != CompiledKind::SubCall || form->generation != name_meaning_generation) return nullptr;
  return form;
}

// The longest FOR body its NEXT runs as one unit: a pass of it fits within
// the clock's interval.
constexpr int64_t unit_body_limit = 32;

// The forms of the body from first to the NEXT at next_index when all of
// them may run as one unit, kept in the NEXT's form; false when not.
bool unit_body_forms(const CompiledStatement& next, int64_t first, int64_t next_index) {
  if (next.unit_serial == form_serial && next.unit_generation == name_meaning_generation && next.unit_first == first)
    return !next.unit_body.empty();
  const int64_t length = next_index - first;
  next.unit_body.clear();
  next.unit_first = first;
  next.unit_generation = name_meaning_generation;
  next.unit_serial = 0;
  std::vector<const CompiledStatement*> body(static_cast<size_t>(length));
  for (int64_t k = 0; k < length; ++k) {
    body[static_cast<size_t>(k)] = unit_form(first + k);
    if (!body[static_cast<size_t>(k)] || !unit_statement(*body[static_cast<size_t>(k)])) break;
    if (k == length - 1) next.unit_body = std::move(body);
  }
  // Read after the forms, which may have been compiled just now.
  next.unit_serial = form_serial;
  return !next.unit_body.empty();
}

// A unit the budget cut short inside its body: the slice's next pure
// statements take it up where it stopped while its loop, its level and the
// forms are as they were.
struct UnitResume {
  const CompiledStatement* next = nullptr;  // the loop's NEXT; nullptr: none
  int64_t position = 0;
  int64_t first = 0;
  int64_t next_index = 0;
  int64_t level = 0;
  uint64_t serial = 0;
  int64_t generation = -1;
};
UnitResume unit_resume;

// The body from next_statement on and its NEXT at next_index, pass after
// pass, as one unit (the loop at position, its forms from first on): each
// statement entered as the slice enters it, within the budget
// (bench/RESULTS.md, "A loop body of blocks run as one unit": select).
// Anything that does not go on inside the body (an error, the text path, a
// jump out, the loop ended, the budget used up) leaves the rest to the
// slice where it stands: current_statement at a statement that raised,
// next_statement at the one to run next.
void run_unit(const CompiledStatement& next, int64_t position, int64_t first, int64_t next_index) {
  const CompiledStatement* const* body = next.unit_body.data();
  struct UnitForms {
    const CompiledStatement* const* forms = unit_forms;
    int64_t first = unit_forms_first, length = unit_forms_length;
    ~UnitForms() {
      unit_forms = forms;
      unit_forms_first = first;
      unit_forms_length = length;
    }
  } outer;
  unit_forms = body;
  unit_forms_first = first;
  unit_forms_length = next_index - first;
  unit_resume.next = nullptr;
  while (run_state == 1) {
    const int64_t index = next_statement;
    if (case_shortcut_budget <= 0) {
      if (index >= first && index <= next_index)
        unit_resume = {&next, position, first, next_index, call_depth, form_serial, name_meaning_generation};
      return;
    }
    if (index == next_index) {
      // The loop's own NEXT, while its entry is still the innermost.
      if (for_depth != position + 1) return;
      enter_passed_statement(index);
      ++compiled_statements_run;
      step_for_loop(position);
      if (error_flag || next_statement != first) return;
      continue;
    }
    if (index < first || index >= next_index) return;
    const CompiledStatement& form = *body[index - first];
    enter_passed_statement(index);
    const int64_t text_runs = text_path_runs;
    // A plain assignment, most of a body, without the dispatch's entry.
    if (form.kind == CompiledKind::Assign && type_map.isEmpty()) {
      ++compiled_statements_run;
      run_assignment(form);
    } else {
      run_form(form, index, form.source, true);
    }
    if (error_flag || text_path_runs != text_runs) return;
  }
}

// After NEXT at next_index sent its loop at position round again: the
// body and the NEXT as one unit while every statement of the body has a
// pure compiled form.
[[gnu::noinline]] void pass_loop_body(int64_t position, int64_t next_index) {
  const int64_t first = for_stack[static_cast<size_t>(position)].body_start;
  const int64_t length = next_index - first;
  if (length < 1 || length > unit_body_limit || case_shortcut_budget < 2) return;
  const CompiledStatement* next = passable_form(next_index);
  if (!next || next->kind != CompiledKind::Next || !unit_body_forms(*next, first, next_index)) return;
  run_unit(*next, position, first, next_index);
}

// The unit cut short last, taken up at current_statement when it stopped
// there and its loop is still the innermost at the same level.
bool unit_resumes_here() {
  const UnitResume& r = unit_resume;
  return r.next && current_statement >= r.first && current_statement <= r.next_index && r.level == call_depth &&
         for_depth == r.position + 1 && r.position >= call_frames[static_cast<size_t>(call_depth)].for_base &&
         for_stack[static_cast<size_t>(r.position)].body_start == r.first && r.serial == form_serial &&
         r.generation == name_meaning_generation && r.next->unit_serial == form_serial &&
         r.next->unit_first == r.first && !r.next->unit_body.empty();
}

[[gnu::noinline]] void run_select(const CompiledStatement& c, bool table) {
  if (!select_may_open()) return;
  double number = 0;
  if (quick_tree_number(*c.value, number)) {
    open_select_number(number);
  } else {
    ValueRecord value;
    evaluate_tree_value(*c.value, value);
    if (error_flag) return;
    open_select(value);
  }
  if (table && case_shortcut_budget > 0) pass_cases();
}

// A compiled form known to be good here (not Text, compiled under the
// names' present meaning, not refused where it stands), run.
[[gnu::noinline]] void run_form(const CompiledStatement& c, int64_t index, const QString& text, bool table) {
  ++compiled_statements_run;
  const StatementRecord& record = statement_table[static_cast<size_t>(current_statement)];
  switch (c.kind) {
    case CompiledKind::Text:
    case CompiledKind::Nothing:
      return;
    case CompiledKind::Assign:
      // A structure may be meant: the text path tells.
      if (!type_map.isEmpty()) run_text(index, text, table);
      else run_assignment(c);
      return;
    case CompiledKind::AssignElement:
      if (!type_map.isEmpty() || !run_element_assignment(c)) run_text(index, text, table);
      return;
    case CompiledKind::BlockIf: {
      if (resume_armed_here()) {
        run_text(index, text, table);
        return;
      }
      const double value = number_of(*c.value);
      if (!error_flag && value == 0) {
        branch_jump(record.block_partner);
        if (table && case_shortcut_budget > 0) pass_else_branches();
      }
      return;
    }
    case CompiledKind::SingleLineIf: {
      if (resume_armed_here()) {
        run_text(index, text, table);
        return;
      }
      const double value = number_of(*c.value);
      if (!error_flag) run_part(value != 0 ? c.then_part : c.else_part);
      return;
    }
    case CompiledKind::ElseIf: {
      if (!entered_by_jump) {
        jump_to_statement(record.block_end + 1);
        return;
      }
      const double value = number_of(*c.value);
      if (!error_flag && value == 0) {
        branch_jump(record.block_partner);
        if (table && case_shortcut_budget > 0) pass_else_branches();
      }
      return;
    }
    case CompiledKind::Else:
      if (!entered_by_jump) jump_to_statement(record.block_end + 1);
      return;
    case CompiledKind::For:
      run_for(c);
      return;
    case CompiledKind::Next:
      run_next(c);
      return;
    case CompiledKind::Select:
      run_select(c, table);
      return;
    case CompiledKind::Case: {
      if (!entered_by_jump && table && case_shortcut_budget > 0) {
        jump_to_statement(record.block_end);
        pass_to_end_select(record.block_end);
        return;
      }
      if (!case_tests_its_list() || c.case_else) return;
      const bool match = case_matches(c);
      if (!error_flag && !match) branch_jump(record.block_partner);
      return;
    }
    case CompiledKind::EndSelect:
      end_select_statement();
      return;
    case CompiledKind::Do:
      if (c.condition != 0 && !loop_goes_on(c) && !error_flag) jump_to_statement(record.block_partner + 1);
      return;
    case CompiledKind::Loop:
      if (c.condition == 0) {
        jump_to_statement(record.block_partner);
        return;
      }
      if (loop_goes_on(c)) jump_to_statement(record.block_partner);
      return;
    case CompiledKind::While: {
      const double value = number_of(*c.value);
      if (!error_flag && value == 0) jump_to_statement(record.block_partner + 1);
      return;
    }
    case CompiledKind::Wend:
      jump_to_statement(record.block_partner);
      return;
    case CompiledKind::Goto:
      leave_to(c.jump);
      return;
    case CompiledKind::SubCall:
      if (!type_map.isEmpty()) run_text(index, text, table);
      else run_sub_call(c);
      return;
    case CompiledKind::EndProcedure:
      leave_procedure();
      return;
    case CompiledKind::SkipProcedure:
      if (current_statement >= 1 && current_statement <= statement_count) next_statement = record.block_partner + 1;
      return;
  }
}

void run_statement_of(const CompiledStatement& c, int64_t index, const QString& text, bool table) {
  if (error_flag) return;
  // Compiled under other names (a piece's form, made with its statement's):
  // run as the text now reads.
  if (c.kind == CompiledKind::Text || (in_single_line_if && refused_here(c)) ||
      c.generation != name_meaning_generation) {
    run_text(index, text, table);
    return;
  }
  run_form(c, index, text, table);
}

}  // namespace

namespace {

[[gnu::noinline]] const CompiledStatement* compile_form(int64_t index, const QString& text) {
  if (compiled_table.size() <= static_cast<size_t>(index)) compiled_table.resize(static_cast<size_t>(statement_count) + 1);
  std::unique_ptr<CompiledStatement>& slot = compiled_table[static_cast<size_t>(index)];
  std::unique_ptr<CompiledStatement> fresh = compile_text(text, false);
  ++form_serial;
  if (slot) retired_forms.push_back(std::move(slot));
  slot = std::move(fresh);
  if (compiled_running == 0) let_retired_forms_go();
  return slot.get();
}

}  // namespace

const CompiledStatement* compiled_statement(int64_t index, const QString& text) {
  if (!compiler_enabled || index < 1 || index > statement_count) return nullptr;
  if (const CompiledStatement* form = kept_form(index, text)) return form;
  return compile_form(index, text);
}

void run_compiled_statement(const CompiledStatement& statement, int64_t index, const QString& text) {
  const int64_t text_runs = text_path_runs;
  ++compiled_running;
  // The form's own copy of the text: the table may be replaced while the
  // statement runs (an edit applied while paused inside a FUNCTION).
  run_statement_of(statement, index, statement.source, true);
  if (--compiled_running == 0 && !retired_forms.empty()) let_retired_forms_go();
  statement_ran_compiled = text_path_runs == text_runs;
  statement_was_pure = statement.pure && statement_ran_compiled;
}

void run_program_statement(int64_t index, const QString& text) {
  const CompiledStatement* statement = compiler_enabled ? kept_form(index, text) : nullptr;
  if (!statement) statement = compiled_statement(index, text);
  if (statement) {
    run_compiled_statement(*statement, index, text);
    return;
  }
  statement_was_pure = false;
  statement_ran_compiled = false;
  ++text_path_runs;
  execute_table_statement(index, text);
}

int64_t run_pure_statements(int64_t budget, bool& settled) {
  settled = true;
  clear_error();
  int64_t ran = 0;
  if (unit_resume.next && compiler_enabled && unit_resumes_here()) {
    const UnitResume r = unit_resume;
    next_statement = current_statement;
    case_shortcut_budget = budget;
    const int64_t text_runs = text_path_runs;
    ++compiled_running;
    run_unit(*r.next, r.position, r.first, r.next_index);
    if (--compiled_running == 0 && !retired_forms.empty()) let_retired_forms_go();
    ran = cases_passed;
    cases_passed = 0;
    case_shortcut_budget = 0;
    // An error stays at its statement, as the step leaves it.
    if (error_flag) return ran;
    current_statement = next_statement;
    if (text_path_runs != text_runs || run_state != 1) {
      settled = false;
      return ran;
    }
  }
  while (ran < budget && compiler_enabled && current_statement >= 1 && current_statement <= statement_count) {
    const int64_t index = current_statement;
    const StatementRecord& record = statement_table[static_cast<size_t>(index)];
    const CompiledStatement* form = kept_form(index, record.statement_text);
    if (!form || !form->pure) break;
    record_trace_line(record.source_line, index);
    next_statement = index + 1;
    entered_by_jump = block_jump;
    block_jump = 0;
    case_shortcut_budget = budget - ran - 1;
    const int64_t text_runs = text_path_runs;
    ++compiled_running;
    run_statement_of(*form, index, form->source, true);
    if (--compiled_running == 0 && !retired_forms.empty()) let_retired_forms_go();
    ran += 1 + cases_passed;
    cases_passed = 0;
    // An error stays at its statement, as the step leaves it.
    if (error_flag) break;
    current_statement = next_statement;
    if (text_path_runs != text_runs || run_state != 1) {
      settled = false;
      break;
    }
  }
  case_shortcut_budget = 0;
  return ran;
}

void reset_statement_compiler() {
  for (auto& form : compiled_table)
    if (form) retired_forms.push_back(std::move(form));
  compiled_table.clear();
  ++form_serial;
  unit_resume = UnitResume();
  if (compiled_running == 0) let_retired_forms_go();
  compiled_statements_run = 0;
}

}  // namespace tarvelo
