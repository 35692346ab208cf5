// Block matching: one pass over the statement table that links every block
// statement to its partners, so each jump at run time is a table lookup, and
// records the SUBs and FUNCTIONs by name. The first structure fault stops the
// pass and is reported at its statement; running the blocks is control_flow's.

#include "interpreter/block_match.h"
#include <vector>
#include "interpreter/console.h"
#include "interpreter/declarations.h"
#include "interpreter/errors.h"
#include "interpreter/expression_cache.h"
#include "interpreter/structures.h"
#include "interpreter/program.h"
#include "interpreter/scanner.h"

namespace tarvelo {

// Walks the statements once from first to last, pushing an opener on the stack of its kind and
// linking partners when the closing statement arrives. match_blocks drives the walk: it empties
// the last run's results, notes the loops around each statement, then hands keyword and rest to
// match_statement, which picks the stack. The linking helpers return 1 to go on, or 0 once the
// trouble is recorded, and that 0 ends the walk. Statement numbers start at 1, so a link of 0
// means no statement. Openers still on a stack at the end are faults too.
QHash<QString, int64_t> procedure_map;
QHash<QString, int> function_names;
int check_mode = 0;
int64_t block_fault_statement = 0;
QString block_fault_message;

namespace {

// One stack of open statements; for IF and SELECT also the latest branch of
// each open block, whose block_partner the next branch fills in.
struct BlockStack {
  // Slot 0 is never written, because push raises depth first, so top() on an empty stack gives 0,
  // the value for no enclosing block.
  std::vector<int64_t> open = std::vector<int64_t>(block_stack_slots, 0);
  std::vector<int64_t> latest = std::vector<int64_t>(block_stack_slots, 0);
  int64_t depth = 0;

  int64_t top() const { return open[static_cast<size_t>(depth)]; }
  // Checks no bound itself: match_blocks asks too_deep before each statement, which keeps depth at
  // 255 or less here.
  void push(int64_t statement) {
    ++depth;
    open[static_cast<size_t>(depth)] = statement;
    latest[static_cast<size_t>(depth)] = statement;
  }
  void pop() { --depth; }
  int64_t& latest_branch() { return latest[static_cast<size_t>(depth)]; }
};

// Each kind has its own stack, so opening a FOR leaves the innermost DO as it was. Procedures
// cannot nest, so one number and its keyword replace a stack.
struct MatchState {
  BlockStack do_stack, for_stack, while_stack, if_stack, select_stack;
  int64_t open_procedure = 0;
  QString open_keyword;
};

// Returns 0 so that a caller can record the fault and hand back the failure in one return.
int fault(int64_t statement, const QString& message) {
  block_fault_statement = statement;
  block_fault_message = message;
  raise_error(message);
  report_statement_error(statement, message);
  return 0;
}

// The character after the word must not continue a name, so ELSE IF A THEN matches IF but a longer
// name starting with those letters does not.
bool begins_with_word(const QString& rest, const QString& word) {
  return rest.startsWith(word) && (rest.size() == word.size() || !is_name_char(rest[word.size()]));
}

// A block IF has the whole word THEN with nothing after it.
bool is_block_if(const QString& rest) {
  // The position counts from 1. For A THEN it is 3, so mid(6) is empty and the IF opens a block;
  // for A THEN PRINT the leftover makes it a single-line IF.
  int64_t then_pos = find_whole_word(rest, QStringLiteral("THEN"));
  return then_pos > 0 && rest.mid(then_pos - 1 + 4).trimmed().isEmpty();
}

// Links both ways, so the loop's end can be found from its start and its start from its end.
int close_loop(BlockStack& stack, int64_t i, const QString& message) {
  if (stack.depth == 0) return fault(i, message);
  statement_table[stack.top()].block_partner = i;
  statement_table[i].block_partner = stack.top();
  stack.pop();
  return 1;
}

// Links forward only: IF at 3, ELSEIF at 5 and ELSE at 8 give 3 to 5 and 5 to 8, and 8 waits for
// the next branch or the end.
int add_branch(BlockStack& stack, int64_t i, const QString& message) {
  if (stack.depth == 0) return fault(i, message);
  statement_table[stack.latest_branch()].block_partner = i;
  stack.latest_branch() = i;
  return 1;
}

// Every branch of the chain from the opener up to the end learns its end.
int close_branches(BlockStack& stack, int64_t i, const QString& message) {
  if (stack.depth == 0) return fault(i, message);
  statement_table[stack.latest_branch()].block_partner = i;
  // Follows the chain just completed. With END IF at 10, statements 3, 5 and 8 get block_end 10,
  // while the END IF keeps 0 in both links.
  for (int64_t s = stack.top(); s != 0 && s != i; s = statement_table[s].block_partner)
    statement_table[s].block_end = i;
  stack.pop();
  return 1;
}

int open_procedure(MatchState& state, int64_t i, const QString& keyword) {
  if (state.open_procedure != 0) return fault(i, keyword + QStringLiteral(" inside another SUB or FUNCTION"));
  // Read from the scan position match_blocks left behind the keyword, so nothing may move the
  // scanner before this call.
  QString name = read_name();
  if (name.isEmpty()) return fault(i, keyword + QStringLiteral(" name expected"));
  // SUBs and FUNCTIONs share this map, so a SUB and a FUNCTION of the same name clash too.
  if (procedure_map.contains(name)) return fault(i, name + QStringLiteral(" is defined twice"));
  // The evaluator resolves built-ins first, so such a FUNCTION could never run.
  if (keyword == QStringLiteral("FUNCTION") && name_resolves_as_builtin(name))
    return fault(i, name + QStringLiteral(" is a built-in function and cannot be a FUNCTION name"));
  procedure_map.insert(name, i);
  if (keyword == QStringLiteral("FUNCTION")) function_names.insert(name, 1);
  state.open_procedure = i;
  state.open_keyword = keyword;
  return 1;
}

// The keyword must agree as well: END SUB does not close a FUNCTION.
int close_procedure(MatchState& state, int64_t i, const QString& word) {
  if (state.open_procedure == 0 || state.open_keyword != word)
    return fault(i, QStringLiteral("END ") + word + QStringLiteral(" without ") + word);
  statement_table[state.open_procedure].block_partner = i;
  state.open_procedure = 0;
  state.open_keyword.clear();
  return 1;
}

int match_type(int64_t i, const QString& rest) {
  // TYPE followed by a parenthesis opens no block and needs no END TYPE.
  if (rest.startsWith(u'(')) return 1;
  int64_t end = find_end_type(i);
  if (end == 0) return fault(i, QStringLiteral("TYPE without END TYPE"));
  statement_table[i].block_partner = end;
  // A failed prescan has its own fault statement and message, which are copied here instead of
  // going through fault.
  if (!prescan_type(i, end)) {
    block_fault_statement = type_fault_statement;
    block_fault_message = error_message;
    return 0;
  }
  return 1;
}

int match_statement(MatchState& state, int64_t i, QString keyword, const QString& rest) {
  // Both spellings are folded into one keyword before the dispatch below, so ELSE IF and END IF
  // take the same branches as ELSEIF and ENDIF.
  if (keyword == QStringLiteral("ELSE") && begins_with_word(rest, QStringLiteral("IF"))) keyword = QStringLiteral("ELSEIF");
  if (keyword == QStringLiteral("END") && rest == QStringLiteral("IF")) keyword = QStringLiteral("ENDIF");
  if (keyword == QStringLiteral("END") && rest == QStringLiteral("SELECT")) keyword = QStringLiteral("ENDSELECT");

  if (keyword == QStringLiteral("TYPE")) return match_type(i, rest);
  // The font pre-pass turns a closed block into comment lines; an unclosed
  // one is left to stop here rather than hide the rest of the program.
  if (keyword == QStringLiteral("DEFINEFONT")) return fault(i, QStringLiteral("DEFINEFONT without END DEFINEFONT"));
  if (keyword == QStringLiteral("DO")) state.do_stack.push(i);
  else if (keyword == QStringLiteral("FOR")) state.for_stack.push(i);
  else if (keyword == QStringLiteral("WHILE")) state.while_stack.push(i);
  else if (keyword == QStringLiteral("LOOP")) return close_loop(state.do_stack, i, QStringLiteral("LOOP without DO"));
  else if (keyword == QStringLiteral("NEXT")) return close_loop(state.for_stack, i, QStringLiteral("NEXT without FOR"));
  else if (keyword == QStringLiteral("WEND")) return close_loop(state.while_stack, i, QStringLiteral("WEND without WHILE"));
  else if (keyword == QStringLiteral("IF")) {
    // A single-line IF is not pushed; otherwise it would wait for an END IF that never comes.
    if (is_block_if(rest)) state.if_stack.push(i);
  } else if (keyword == QStringLiteral("ELSEIF") || keyword == QStringLiteral("ELSE")) {
    return add_branch(state.if_stack, i, keyword + QStringLiteral(" without IF"));
  } else if (keyword == QStringLiteral("ENDIF")) {
    return close_branches(state.if_stack, i, QStringLiteral("END IF without IF"));
  } else if (keyword == QStringLiteral("SELECT")) {
    state.select_stack.push(i);
  } else if (keyword == QStringLiteral("CASE")) {
    return add_branch(state.select_stack, i, QStringLiteral("CASE without SELECT CASE"));
  } else if (keyword == QStringLiteral("ENDSELECT")) {
    return close_branches(state.select_stack, i, QStringLiteral("END SELECT without SELECT CASE"));
  } else if (keyword == QStringLiteral("SUB") || keyword == QStringLiteral("FUNCTION")) {
    return open_procedure(state, i, keyword);
  } else if (keyword == QStringLiteral("END") && (rest == QStringLiteral("SUB") || rest == QStringLiteral("FUNCTION"))) {
    return close_procedure(state, i, rest);
  }
  return 1;
}

bool too_deep(const MatchState& state) {
  for (const BlockStack* s : {&state.do_stack, &state.for_stack, &state.while_stack, &state.if_stack, &state.select_stack})
    if (s->depth >= max_open_blocks) return true;
  return false;
}

// Kinds are tried in a fixed order and the innermost opener of the first unfinished kind is named:
// IFs open at 3 and 7 report 7.
int report_open_blocks(const MatchState& state) {
  if (state.do_stack.depth > 0) return fault(state.do_stack.top(), QStringLiteral("DO without LOOP"));
  if (state.for_stack.depth > 0) return fault(state.for_stack.top(), QStringLiteral("FOR without NEXT"));
  if (state.while_stack.depth > 0) return fault(state.while_stack.top(), QStringLiteral("WHILE without WEND"));
  if (state.if_stack.depth > 0) return fault(state.if_stack.top(), QStringLiteral("IF without END IF"));
  if (state.select_stack.depth > 0)
    return fault(state.select_stack.top(), QStringLiteral("SELECT CASE without END SELECT"));
  if (state.open_procedure != 0)
    return fault(state.open_procedure, state.open_keyword + QStringLiteral(" without END ") + state.open_keyword);
  return 1;
}

}  // namespace

int match_blocks() {
  // The set of FUNCTION names is about to be rebuilt, so the expression cache is told before the
  // maps are emptied.
  names_may_have_changed();
  procedure_map.clear();
  function_names.clear();
  clear_type_map();
  block_fault_statement = 0;
  block_fault_message.clear();
  clear_error();
  MatchState state;
  for (int64_t i = 1; i <= statement_count; ++i) {
    StatementRecord& s = statement_table[i];
    s.block_partner = 0;
    s.block_end = 0;
    // Taken before the statement itself is matched: for DO at 1 and LOOP at 3, the DO records the
    // loop outside it and the LOOP records 1.
    s.enclosing_do = state.do_stack.top();
    s.enclosing_for = state.for_stack.top();
    set_scan_text(s.statement_text);
    QString keyword = read_name();
    // Upper case lets the word tests compare directly. It is a copy for matching; statement_text
    // keeps its own case.
    QString rest = rest_of_statement().toUpper();
    if (too_deep(state)) return fault(i, QStringLiteral("Blocks nested too deeply"));
    if (!match_statement(state, i, keyword, rest)) return 0;
  }
  if (!report_open_blocks(state)) return 0;
  // An error raised by a scanning helper along the way must not outlast a successful match.
  clear_error();
  return 1;
}

// Also clears check_mode, which match_blocks leaves alone so that a check can set it before
// matching.
void reset_block_match() {
  names_may_have_changed();
  procedure_map.clear();
  function_names.clear();
  check_mode = 0;
  block_fault_statement = 0;
  block_fault_message.clear();
}

}  // namespace tarvelo
