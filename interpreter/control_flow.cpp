// The block and jump statements: IF in both forms, SELECT CASE, the loops,
// EXIT and CONTINUE, GOTO, GOSUB / RETURN and ON n. They own the FOR, GOSUB
// and SELECT stacks; every jump is a lookup in the links the block matcher
// stored and only writes next_statement, which the run loop then follows.
//
// Caches (TextCache, keyed by the statement text, cleared by
// reset_control_flow): then_splits, the parts of an IF or ELSEIF around
// THEN and ELSE; if_part_splits, a single-line IF part's statements;
// next_names, the variable a NEXT names with its last lookup.

#include "interpreter/control_flow.h"
#include "interpreter/arrays.h"
#include "interpreter/calls.h"
#include "interpreter/errors.h"
#include "interpreter/executor.h"
#include "interpreter/numeric.h"
#include "interpreter/program.h"
#include "interpreter/run.h"
#include "interpreter/scanner.h"
#include "interpreter/text_cache.h"
#include "interpreter/variables.h"
#include <QStringList>

namespace tarvelo {

std::array<ForLoopEntry, max_for_loops> for_stack;
std::array<int64_t, max_gosubs> gosub_stack{};
std::array<ValueRecord, max_selects> select_stack;
std::array<SelectOwner, max_selects> select_owner;
int statement_jumped = 0;
int64_t statement_jump_level = 0;
std::array<SingleLineIfResume, 65> single_line_if_resume;
QString single_line_if_tail;
std::array<QString, max_gosubs> gosub_tail;

namespace {

const StatementRecord no_record;

// The current statement's record; index 0 (the command box) has no links.
inline const StatementRecord& current_record() {
  if (current_statement < 1 || current_statement > statement_count) return no_record;
  return statement_table[static_cast<size_t>(current_statement)];
}

inline const StatementRecord& record_at(int64_t index) {
  if (index < 1 || index > statement_count) return no_record;
  return statement_table[static_cast<size_t>(index)];
}


// SELECT values opened by a call level that has returned are left over
// (EXIT SUB, EXIT FUNCTION or an error trap left their body).
void drop_returned_selects() {
  while (select_depth > 0 && select_owner[static_cast<size_t>(select_depth - 1)].call_level > call_depth)
    --select_depth;
}

bool select_holds(int64_t select_statement, int64_t target) {
  int64_t end = record_at(select_statement).block_end;
  return select_statement <= target && target <= end;
}

// A jump out of a SELECT body drops that SELECT's value, so leaving a CASE
// by GOTO, EXIT or RETURN does not fill the stack.
void leave_selects_for(int64_t target) {
  drop_returned_selects();
  while (select_depth > 0) {
    const SelectOwner& owner = select_owner[static_cast<size_t>(select_depth - 1)];
    if (owner.call_level < call_depth || select_holds(owner.statement, target)) break;
    --select_depth;
  }
}


int64_t frame_for_base() { return call_frames[static_cast<size_t>(call_depth)].for_base; }

// ---- IF ----

// What an IF, ELSEIF or single-line IF part splits into depends on its text
// alone, so each split is kept per text: a loop's IF is not searched for
// THEN and ELSE on every pass, and the kept condition texts let their
// expressions keep their read form.
struct ThenSplit {
  bool has_then = false;
  QString condition;
  QString after;  // trimmed; empty for a multi-line IF
  QString then_part;  // a single-line IF's two branches
  QString else_part;
};

TextCache<ThenSplit> then_splits;

ThenSplit make_then_split(const QString& rest) {
  ThenSplit split;
  int64_t then_pos = find_whole_word(rest, QStringLiteral("THEN"));
  if (then_pos == 0) return split;
  split.has_then = true;
  split.condition = rest.left(then_pos - 1);
  split.after = rest.mid(then_pos - 1 + 4).trimmed();
  int64_t else_pos = find_whole_word(split.after, QStringLiteral("ELSE"));
  split.then_part = else_pos ? split.after.left(else_pos - 1) : split.after;
  split.else_part = else_pos ? split.after.mid(else_pos - 1 + 4) : QString();
  return split;
}

// rest split at THEN: condition before, the text after; nullptr (and
// "Expected THEN") when there is no THEN.
std::shared_ptr<const ThenSplit> split_at_then(const QString& rest) {
  std::shared_ptr<const ThenSplit> split = then_splits.get(rest, make_then_split);
  if (split->has_then) return split;
  raise_error(QStringLiteral("Expected THEN"));
  return nullptr;
}

// The condition of an IF or ELSEIF is scanned borrowed from its split,
// which the statement holds; a scan still on it when the last holder lets
// go takes its own share.
struct ConditionScan {
  const std::shared_ptr<const ThenSplit>& held;
  ~ConditionScan() {
    if (held && held.use_count() == 1 && scan_source == &held->condition) own_scan_text();
  }
};

static double evaluate_condition(const ThenSplit& split) {
  borrow_scan_text(split.condition);
  double value = evaluate_number();
  raise_syntax_error();
  return value;
}

void if_statement(const QString& rest) {
  SingleLineIfResume& resume = single_line_if_resume[static_cast<size_t>(call_depth)];
  if (resume.armed && resume.statement == current_statement) {
    resume.armed = 0;
    const QString tail = resume.tail;
    run_single_line_if_part(tail);
    return;
  }
  // Held: the condition may call a FUNCTION whose IFs refill the cache.
  std::shared_ptr<const ThenSplit> found = split_at_then(rest);
  if (!found) return;
  const ConditionScan scan{found};
  const ThenSplit& split = *found;
  if (split.after.isEmpty()) {
    refuse_in_single_line_if(QStringLiteral("Multi-line IF"));
    if (error_flag) return;
    double value = evaluate_condition(split);
    if (error_flag) return;
    if (value == 0) branch_jump(current_record().block_partner);
    return;
  }
  double value = evaluate_condition(split);
  if (error_flag) return;
  run_single_line_if_part(value != 0 ? split.then_part : split.else_part);
}

void elseif_statement(const QString& rest) {
  refuse_in_single_line_if(QStringLiteral("ELSEIF"));
  if (error_flag) return;
  if (!entered_by_jump) {
    jump_to_statement(current_record().block_end + 1);
    return;
  }
  std::shared_ptr<const ThenSplit> found = split_at_then(rest);
  if (!found) return;
  const ConditionScan scan{found};
  double value = evaluate_condition(*found);
  if (error_flag) return;
  if (value == 0) branch_jump(current_record().block_partner);
}

void else_statement() {
  refuse_in_single_line_if(QStringLiteral("ELSE"));
  if (error_flag) return;
  if (!entered_by_jump) jump_to_statement(current_record().block_end + 1);
}

// ---- SELECT CASE ----

void select_statement() {
  refuse_in_single_line_if(QStringLiteral("SELECT CASE"));
  if (error_flag) return;
  if (!accept_keyword(QStringLiteral("CASE"))) {
    raise_error(QStringLiteral("Expected SELECT CASE"));
    return;
  }
  if (!select_may_open()) return;
  ValueRecord value;
  evaluate_expression(value);
  raise_syntax_error();
  if (error_flag) return;
  open_select(value);
}

void case_statement(const QString& rest) {
  if (!case_tests_its_list()) return;
  if (text_is_keyword(QStringView(rest).trimmed(), u"ELSE")) return;
  bool match = match_case_list(rest);
  if (error_flag) return;
  if (!match) branch_jump(current_record().block_partner);
}

}  // namespace

bool select_may_open() {
  drop_returned_selects();
  // Running the same SELECT again at this level (after a jump out of its
  // body) takes the place of the value it opened before.
  for (int64_t k = select_depth - 1; k >= 0; --k) {
    const SelectOwner& owner = select_owner[static_cast<size_t>(k)];
    if (owner.call_level < call_depth) break;
    if (owner.statement == current_statement && owner.call_level == call_depth) {
      select_depth = k;
      break;
    }
  }
  if (select_depth > max_selects - 1) {
    raise_error(QStringLiteral("SELECT CASE nested too deeply"));
    return false;
  }
  return true;
}

void open_select(const ValueRecord& value) {
  select_stack[static_cast<size_t>(select_depth)] = value;
  select_owner[static_cast<size_t>(select_depth)] = {current_statement, call_depth};
  ++select_depth;
  branch_jump(current_record().block_partner);
}

void open_select_number(double number) {
  ValueRecord& slot = select_stack[static_cast<size_t>(select_depth)];
  clear_value(slot);
  slot.number = number;
  select_owner[static_cast<size_t>(select_depth)] = {current_statement, call_depth};
  ++select_depth;
  branch_jump(current_record().block_partner);
}

bool case_tests_its_list() {
  refuse_in_single_line_if(QStringLiteral("CASE"));
  if (error_flag) return false;
  if (!entered_by_jump) {
    jump_to_statement(current_record().block_end);
    return false;
  }
  drop_returned_selects();
  if (select_depth == 0) {
    raise_error(QStringLiteral("CASE without SELECT CASE"));
    return false;
  }
  return true;
}

void end_select_statement() {
  drop_returned_selects();
  // The value of the SELECT this END SELECT closes, with any left above it.
  for (int64_t k = select_depth - 1; k >= 0; --k) {
    const SelectOwner& owner = select_owner[static_cast<size_t>(k)];
    if (owner.call_level < call_depth) return;
    if (owner.call_level == call_depth && record_at(owner.statement).block_end == current_statement) {
      select_depth = k;
      return;
    }
  }
}

namespace {

// One IS comparison: the operator and its value.
bool match_is_item(const ValueRecord& selector) {
  static const char* const operators[] = {"<=", ">=", "<>", "<", ">", "="};
  int which = -1;
  for (int k = 0; k < 6 && which < 0; ++k)
    if (accept_token(QString::fromLatin1(operators[k]))) which = k;
  if (which < 0) {
    raise_error(QStringLiteral("Expected a comparison after IS"));
    return false;
  }
  ValueRecord value;
  evaluate_expression(value);
  if (error_flag) return false;
  int r = compare_case_values(selector, value);
  if (error_flag) return false;
  switch (which) {
    case 0: return r <= 0;
    case 1: return r >= 0;
    case 2: return r != 0;
    case 3: return r == -1;
    case 4: return r == 1;
    default: return r == 0;
  }
}

// A value, or a range with TO.
bool match_value_item(const ValueRecord& selector) {
  ValueRecord low;
  evaluate_expression(low);
  if (error_flag) return false;
  int r = compare_case_values(selector, low);
  if (error_flag) return false;
  if (!accept_keyword(QStringLiteral("TO"))) return r == 0;
  ValueRecord high;
  evaluate_expression(high);
  if (error_flag) return false;
  int s = compare_case_values(selector, high);
  if (error_flag) return false;
  return r >= 0 && s <= 0;
}

// ---- loops ----

void do_statement(const QString& rest) {
  refuse_in_single_line_if(QStringLiteral("DO"));
  if (error_flag || rest.isEmpty()) return;
  int given = 0;
  bool go_on = loop_condition(rest, given);
  if (error_flag) return;
  if (!given) {
    raise_error(QStringLiteral("Expected WHILE or UNTIL after DO"));
    return;
  }
  if (!go_on) jump_to_statement(current_record().block_partner + 1);
}

void loop_statement(const QString& rest) {
  refuse_in_single_line_if(QStringLiteral("LOOP"));
  if (error_flag) return;
  if (rest.isEmpty()) {
    jump_to_statement(current_record().block_partner);
    return;
  }
  int given = 0;
  bool go_on = loop_condition(rest, given);
  if (error_flag) return;
  if (!given) {
    raise_error(QStringLiteral("Expected WHILE or UNTIL after LOOP"));
    return;
  }
  if (go_on) jump_to_statement(current_record().block_partner);
}

void while_statement(const QString& rest) {
  refuse_in_single_line_if(QStringLiteral("WHILE"));
  if (error_flag) return;
  double value = evaluate_number_text(rest);
  if (error_flag) return;
  if (value == 0) jump_to_statement(current_record().block_partner + 1);
}

void wend_statement() {
  refuse_in_single_line_if(QStringLiteral("WEND"));
  if (error_flag) return;
  jump_to_statement(current_record().block_partner);
}

// The position of the frame's topmost FOR entry that fits; -1 when none.
template <typename Fits>
int64_t find_frame_loop(Fits fits) {
  for (int64_t k = for_depth - 1; k >= frame_for_base(); --k)
    if (fits(for_stack[static_cast<size_t>(k)])) return k;
  return -1;
}

int64_t find_for_entry(const QString& key, int64_t level) {
  return find_frame_loop([&](const ForLoopEntry& e) { return e.loop_variable == key && e.variable_level == level; });
}

// The entry of the loop whose FOR statement is for_statement.
int64_t find_loop_of_statement(int64_t for_statement) {
  return find_frame_loop(
      [&](const ForLoopEntry& e) { return e.body_start == for_statement + 1 && e.call_level == call_depth; });
}

bool loop_continues(double value, double limit, double step) {
  return step >= 0 ? value <= limit : value >= limit;
}

// NEXT's variable: its key and level, without creating it. A name that is
// no variable any more gives the level -1.
bool read_next_variable(QString& key, int64_t& level) {
  QString name = read_name();
  if (name.isEmpty()) {
    raise_error(QStringLiteral("Variable name expected"));
    return false;
  }
  if (peek_char() == u'(') {
    if (!array_element_reference(name, &key, &level)) return false;
  } else {
    key = name;
    level = find_variable_scope(name);
  }
  raise_syntax_error();
  return !error_flag;
}

// ---- EXIT and CONTINUE ----

// The DO or FOR written around the current statement; 0 after raising
// message when there is none.
int64_t enclosing_loop(bool is_do, const QString& message) {
  const StatementRecord& here = current_record();
  int64_t loop = is_do ? here.enclosing_do : here.enclosing_for;
  if (loop == 0) raise_error(message);
  return loop;
}

void exit_statement(const QString& rest) {
  QString word = rest.trimmed().toUpper();
  if (word == QStringLiteral("DO")) {
    int64_t loop = enclosing_loop(true, QStringLiteral("EXIT DO outside a DO loop"));
    if (loop) leave_to(record_at(loop).block_partner + 1);
  } else if (word == QStringLiteral("FOR")) {
    int64_t loop = enclosing_loop(false, QStringLiteral("EXIT FOR outside a FOR loop"));
    if (!loop) return;
    // The entry of the loop written around the statement, and any inner
    // loop left open above it.
    int64_t k = find_loop_of_statement(loop);
    if (k >= 0) for_depth = k;
    leave_to(record_at(loop).block_partner + 1);
  } else if (word == QStringLiteral("SUB") || word == QStringLiteral("FUNCTION")) {
    leave_procedure();
  } else {
    raise_error(QStringLiteral("Use EXIT DO, EXIT FOR, EXIT SUB or EXIT FUNCTION"));
  }
}

void continue_statement(const QString& rest) {
  QString word = rest.trimmed().toUpper();
  if (word == QStringLiteral("DO")) {
    int64_t loop = enclosing_loop(true, QStringLiteral("CONTINUE DO outside a DO loop"));
    if (loop) leave_to(record_at(loop).block_partner);
  } else if (word == QStringLiteral("FOR")) {
    int64_t loop = enclosing_loop(false, QStringLiteral("CONTINUE FOR outside a FOR loop"));
    if (loop) leave_to(record_at(loop).block_partner);
  } else {
    raise_error(QStringLiteral("Use CONTINUE DO or CONTINUE FOR"));
  }
}

// ---- GOSUB and RETURN ----

void gosub_to(const QString& target) {
  if (gosub_depth > max_gosubs - 1) {
    raise_error(QStringLiteral("GOSUB nested too deeply"));
    return;
  }
  int64_t index = find_jump_target(target);
  if (error_flag) return;
  // From a single-line IF with more after the GOSUB, come back to the IF
  // statement to run the rest of its line.
  const bool resume = in_single_line_if && !single_line_if_tail.isEmpty();
  gosub_stack[static_cast<size_t>(gosub_depth)] = resume ? current_statement : current_statement + 1;
  gosub_tail[static_cast<size_t>(gosub_depth)] = resume ? single_line_if_tail : QString();
  ++gosub_depth;
  jump_to_statement(index);
}

void arm_resume(int64_t level, int64_t statement, const QString& tail) {
  single_line_if_resume[static_cast<size_t>(level)] = {statement, tail, 1};
}

void return_statement() {
  if (gosub_depth == 0) {
    raise_error(QStringLiteral("RETURN without GOSUB"));
    return;
  }
  --gosub_depth;
  const int64_t back = gosub_stack[static_cast<size_t>(gosub_depth)];
  const QString& tail = gosub_tail[static_cast<size_t>(gosub_depth)];
  if (!tail.isEmpty()) arm_resume(call_depth, back, tail);
  leave_to(back);
}

// A part that is a plain line number, such as 100 (not 0100 or 1E2).
bool is_plain_line_number(const QString& part) {
  if (!starts_with_digit(part)) return false;
  bool ok = false;
  qlonglong value = part.toLongLong(&ok);
  return ok && QString::number(value) == part;
}

}  // namespace

void leave_to(int64_t target) {
  leave_selects_for(target);
  jump_to_statement(target);
}

FlowWord flow_word(const QString& keyword) {
  static const QHash<QString, FlowWord> words = {
      {QStringLiteral("IF"), FlowWord::If},         {QStringLiteral("ELSEIF"), FlowWord::ElseIf},
      {QStringLiteral("ELSE"), FlowWord::Else},     {QStringLiteral("ENDIF"), FlowWord::EndIf},
      {QStringLiteral("SELECT"), FlowWord::Select}, {QStringLiteral("CASE"), FlowWord::Case},
      {QStringLiteral("ENDSELECT"), FlowWord::EndSelect}, {QStringLiteral("DO"), FlowWord::Do},
      {QStringLiteral("LOOP"), FlowWord::Loop},     {QStringLiteral("WHILE"), FlowWord::While},
      {QStringLiteral("WEND"), FlowWord::Wend},     {QStringLiteral("FOR"), FlowWord::For},
      {QStringLiteral("NEXT"), FlowWord::Next},     {QStringLiteral("EXIT"), FlowWord::Exit},
      {QStringLiteral("CONTINUE"), FlowWord::Continue}, {QStringLiteral("GOTO"), FlowWord::Goto},
      {QStringLiteral("GOSUB"), FlowWord::Gosub},   {QStringLiteral("RETURN"), FlowWord::Return},
  };
  return words.value(keyword, FlowWord::Other);
}

void control_flow_statement(const QString& keyword, const QString& rest) {
  control_flow_statement(flow_word(keyword), keyword, rest);
}

void control_flow_statement(FlowWord word, const QString& keyword, const QString& rest) {
  switch (word) {
    case FlowWord::If: if_statement(rest); break;
    case FlowWord::ElseIf: elseif_statement(rest); break;
    case FlowWord::Else: else_statement(); break;
    case FlowWord::EndIf: break;
    case FlowWord::Select: select_statement(); break;
    case FlowWord::Case: case_statement(rest); break;
    case FlowWord::EndSelect: end_select_statement(); break;
    case FlowWord::Do: do_statement(rest); break;
    case FlowWord::Loop: loop_statement(rest); break;
    case FlowWord::While: while_statement(rest); break;
    case FlowWord::Wend: wend_statement(); break;
    case FlowWord::For: for_command(rest); break;
    case FlowWord::Next: next_command(rest); break;
    case FlowWord::Exit: exit_statement(rest); break;
    case FlowWord::Continue: continue_statement(rest); break;
    case FlowWord::Goto: goto_target(rest); break;
    case FlowWord::Gosub: gosub_to(rest); break;
    case FlowWord::Return: return_statement(); break;
    case FlowWord::Other: raise_error(QStringLiteral("Unknown command ") + keyword); break;
  }
}

void for_command(const QString& rest) {
  refuse_in_single_line_if(QStringLiteral("FOR"));
  if (error_flag) return;
  set_scan_text(rest);
  QString key;
  int64_t level = 0;
  VariablePlace variable = read_variable_reference(&key, &level);
  if (!variable) return;
  if (place_kind(variable) != 0) {
    raise_error(QStringLiteral("FOR needs a numeric variable"));
    return;
  }
  if (!accept_token('=')) {
    raise_error(QStringLiteral("Expected ="));
    return;
  }
  double start = evaluate_number();
  if (error_flag) return;
  if (!accept_keyword(QStringLiteral("TO"))) {
    raise_error(QStringLiteral("Expected TO"));
    return;
  }
  double limit = evaluate_number();
  if (error_flag) return;
  double step = 1;
  if (accept_keyword(QStringLiteral("STEP"))) step = evaluate_number();
  raise_syntax_error();
  if (error_flag) return;
  // Looked up again: the expressions may have added variables to its map.
  variable = find_place_in_level(level, key);
  if (!variable) {
    raise_error(key + QStringLiteral(" is not declared"));
    return;
  }
  assign_place_number(variable, start);
  if (error_flag) return;
  enter_for_loop(key, level, place_number(variable), limit, step);
}

void enter_for_loop(const QString& key, int64_t level, double value, double limit, double step) {
  int64_t again = find_for_entry(key, level);
  if (again >= 0) for_depth = again;
  if (!loop_continues(value, limit, step)) {
    jump_to_statement(current_record().block_partner + 1);
    return;
  }
  if (for_depth > max_for_loops - 1) {
    raise_error(QStringLiteral("FOR loops nested too deeply"));
    return;
  }
  for_stack[static_cast<size_t>(for_depth)] = {key, level, call_depth, limit, step, current_statement + 1, {}, 0};
  ++for_depth;
}

// NEXT's text when it is one plain name and nothing else: the name, and
// its lookup kept from one NEXT to the next. Anything else keeps an empty
// name and is read from the text each time.
struct NextName {
  QString name;
  mutable VariableLookupCache lookup;
};

static TextCache<NextName> next_names;

static NextName read_next_name(const QString& rest) {
  NextName next;
  ScanState saved = save_scan();
  set_scan_text(rest);
  QString name = read_name();
  if (!name.isEmpty() && at_end_of_statement()) next.name = name;
  restore_scan(saved);
  return next;
}

void next_command(const QString& rest) {
  refuse_in_single_line_if(QStringLiteral("NEXT"));
  if (error_flag) return;
  if (for_depth <= frame_for_base()) {
    raise_error(QStringLiteral("NEXT without FOR"));
    return;
  }
  int64_t position = for_depth - 1;
  if (!rest.isEmpty()) {
    QString key;
    int64_t level = 0;
    std::shared_ptr<const NextName> plain = next_names.get(rest, read_next_name);
    if (!plain->name.isEmpty()) {
      // NEXT name: what read_next_variable gives for a plain name.
      key = plain->name;
      level = find_variable_cached(key, plain->lookup) ? plain->lookup.level : -1;
    } else {
      set_scan_text(rest);
      if (!read_next_variable(key, level)) return;
    }
    position = find_next_loop(key, level);
    if (position < 0) return;
  }
  step_for_loop(position);
}

int64_t find_next_loop(const QString& key, int64_t level) {
  int64_t position = find_for_entry(key, level);
  // A name whose variable was removed still finds its loop, for the message.
  if (position < 0 && level < 0)
    position = find_frame_loop([&](const ForLoopEntry& e) { return e.loop_variable == key; });
  if (position < 0) {
    raise_error(QStringLiteral("NEXT without FOR"));
    return -1;
  }
  for_depth = position + 1;
  return position;
}

void step_for_loop(int64_t position) {
  // Nothing below changes the loop stack before the entry's last use.
  ForLoopEntry& entry = for_stack[static_cast<size_t>(position)];
  VariablePlace variable = entry.place;
  const bool level_valid = entry.variable_level >= 0 && entry.variable_level <= max_call_level;
  if (!variable || !level_valid || entry.record_stamp != variable_level(entry.variable_level).stamp) {
    variable = find_place_in_level(entry.variable_level, entry.loop_variable);
    entry.place = variable;
    entry.record_stamp = variable && level_valid ? variable_level(entry.variable_level).stamp : 0;
  }
  if (!variable || place_kind(variable) != 0) {
    for_depth = position;
    raise_error(QStringLiteral("The FOR loop variable ") + entry.loop_variable +
                QStringLiteral(" was removed while its loop was running"));
    return;
  }
  double value = 0;
  VariableRecord& record = *variable.record;
  if (!variable.is_element() && !record.is_constant && !record.is_integer) {
    // A plain FLOAT variable, as most loops count with, stored in place
    // (bench/RESULTS.md, "SELECT, IF chains and straight loop bodies").
    value = record.number += entry.step;
  } else {
    assign_place_number(variable, place_number(variable) + entry.step);
    if (error_flag) return;
    value = place_number(variable);
  }
  if (loop_continues(value, entry.limit, entry.step)) {
    jump_to_statement(entry.body_start);
    return;
  }
  for_depth = position;
}

int64_t find_jump_target(const QString& target) {
  QString written = target.trimmed();
  if (written.isEmpty()) {
    raise_error(QStringLiteral("Label or line number expected"));
    return 0;
  }
  auto found = label_map.constFind(written.toUpper());
  if (found == label_map.constEnd()) {
    raise_error(QStringLiteral("Label not found: ") + written);
    return 0;
  }
  return found.value();
}

void goto_target(const QString& target) {
  int64_t index = find_jump_target(target);
  if (!error_flag) leave_to(index);
}

void on_goto_command(const QString& rest) {
  set_scan_text(rest);
  double value = evaluate_number();
  if (error_flag) return;
  int64_t n = rounded_integer(value);
  if (error_flag) return;
  bool gosub = false;
  if (accept_keyword(QStringLiteral("GOSUB"))) {
    gosub = true;
  } else if (!accept_keyword(QStringLiteral("GOTO"))) {
    raise_error(QStringLiteral("ON supports ERROR, and n GOTO / GOSUB for now"));
    return;
  }
  QStringList targets;
  split_argument_list(rest_of_statement(), targets);
  if (n < 1 || n > targets.size()) return;
  const QString& target = targets[static_cast<qsizetype>(n - 1)];
  if (gosub) gosub_to(target);
  else goto_target(target);
}

bool loop_condition(const QString& text, int& given) {
  given = 0;
  set_scan_text(text);
  bool is_while = accept_keyword(QStringLiteral("WHILE"));
  if (!is_while && !accept_keyword(QStringLiteral("UNTIL"))) return false;
  given = 1;
  double value = evaluate_number();
  raise_syntax_error();
  if (error_flag) return false;
  return is_while ? value != 0 : value == 0;
}

bool match_case_list(const QString& text) {
  if (select_depth == 0) {
    raise_error(QStringLiteral("CASE without SELECT CASE"));
    return false;
  }
  // A copy: a FUNCTION in a case value may open SELECTs of its own.
  const ValueRecord selector = select_stack[static_cast<size_t>(select_depth - 1)];
  set_scan_text(text);
  for (;;) {
    bool match = accept_keyword(QStringLiteral("IS")) ? match_is_item(selector) : match_value_item(selector);
    if (error_flag) return false;
    if (match) return true;
    if (accept_token(',')) continue;
    raise_syntax_error();
    return false;
  }
}

int compare_case_values(const ValueRecord& selector, const ValueRecord& value) {
  if (selector.kind != value.kind) {
    raise_error(QStringLiteral("Cannot compare a string with a number"));
    return 0;
  }
  if (selector.kind == 1) return compare_texts(selector.text, value.text);
  if (selector.number < value.number) return -1;
  if (selector.number > value.number) return 1;
  // NaN equals nothing.
  return selector.number == value.number ? 0 : 1;
}

// A single-line IF part: its statements split at the colons outside
// strings, each trimmed, with the rest of the part after each.
struct IfPartSplit {
  QString text;  // trimmed
  bool line_number = false;
  QStringList pieces;
  QStringList statements;  // pieces trimmed
  QStringList tails;  // the pieces after each, joined and trimmed
};

static TextCache<IfPartSplit> if_part_splits;

static IfPartSplit make_if_part_split(const QString& part) {
  IfPartSplit split;
  split.text = part.trimmed();
  if (split.text.isEmpty()) return split;
  split.line_number = is_plain_line_number(split.text);
  if (split.line_number) return split;
  const QString& text = split.text;
  bool in_string = false;
  qsizetype start = 0;
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] == u'"') in_string = !in_string;
    else if (text[i] == u':' && !in_string) {
      split.pieces.append(text.mid(start, i - start));
      start = i + 1;
    }
  }
  split.pieces.append(text.mid(start));
  for (qsizetype i = 0; i < split.pieces.size(); ++i) {
    split.statements.append(split.pieces[i].trimmed());
    split.tails.append(split.pieces.mid(i + 1).join(u':').trimmed());
  }
  return split;
}

void run_single_line_if_part(const QString& part) {
  // Held: a statement of the part may run IFs that refill the cache.
  std::shared_ptr<const IfPartSplit> held = if_part_splits.get(part, make_if_part_split);
  const IfPartSplit& split = *held;
  if (split.text.isEmpty()) return;
  if (split.line_number) {
    goto_target(split.text);
    return;
  }
  const int outer = in_single_line_if;
  const QString outer_tail = single_line_if_tail;
  for (qsizetype i = 0; i < split.pieces.size(); ++i) {
    const QString& statement = split.statements[i];
    if (statement.isEmpty()) continue;
    const int64_t level = call_depth;
    statement_jumped = 0;
    in_single_line_if = 1;
    entered_by_jump = 0;
    if (outer_tail.isEmpty()) {
      single_line_if_tail = split.tails[i];
    } else {
      QStringList after = split.pieces.mid(i + 1);
      after.append(outer_tail);
      single_line_if_tail = after.join(u':').trimmed();
    }
    execute_statement(statement);
    in_single_line_if = outer;
    const QString tail = single_line_if_tail;
    single_line_if_tail = outer_tail;
    // A SUB entered here comes back to this IF for the rest of the line.
    if (!error_flag && call_depth == level + 1 && !tail.isEmpty()) {
      call_frames[static_cast<size_t>(call_depth)].return_statement = current_statement;
      arm_resume(level, current_statement, tail);
    }
    // A call or a return changes the level; a jump at this level may target
    // the very next statement, so only the flag tells it.
    bool jumped = call_depth != level || (statement_jumped && statement_jump_level == level);
    if (error_flag || jumped || run_state != 1) return;
  }
}

void reset_control_flow() {
  then_splits.clear();
  if_part_splits.clear();
  next_names.clear();
  for_stack.fill(ForLoopEntry());
  for_depth = 0;
  gosub_stack.fill(0);
  gosub_tail.fill(QString());
  gosub_depth = 0;
  single_line_if_resume.fill(SingleLineIfResume());
  single_line_if_tail.clear();
  select_stack.fill(ValueRecord());
  select_owner.fill(SelectOwner());
  select_depth = 0;
  statement_jumped = 0;
  statement_jump_level = 0;
}

}  // namespace tarvelo
