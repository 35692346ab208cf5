#pragma once
#include <array>
#include <cstdint>
#include <QString>
#include "interpreter/evaluator.h"
#include "interpreter/variables.h"
#include "interpreter/run_position.h"

namespace tarvelo {

// One active FOR loop. The variable is held by its key and the level of the
// map that holds it, never by a pointer, so removing it mid-loop is noticed.
struct ForLoopEntry {
  QString loop_variable;
  int64_t variable_level = 0;
  int64_t call_level = 0;
  double limit = 0;
  double step = 0;
  int64_t body_start = 0;
  // The loop variable's place (a scalar or an element) as NEXT last found
  // it, good while the stamp of its level's map is unchanged.
  VariablePlace place;
  uint64_t record_stamp = 0;
};

// Which SELECT statement opened a select_stack entry, and at which call level.
struct SelectOwner {
  int64_t statement = 0;
  int64_t call_level = 0;
};

constexpr int64_t max_for_loops = 65;
constexpr int64_t max_gosubs = 65;
constexpr int64_t max_selects = 33;

// One FOR stack for every call level; a frame's loops start at its for_base.
extern std::array<ForLoopEntry, max_for_loops> for_stack;
extern std::array<int64_t, max_gosubs> gosub_stack;
extern std::array<ValueRecord, max_selects> select_stack;
extern std::array<SelectOwner, max_selects> select_owner;

// Set by every jump a statement makes (with the call level it was made at),
// so a single-line IF knows to stop even when the target is the very next
// statement. Clear it before running a statement that may jump.
extern int statement_jumped;
extern int64_t statement_jump_level;

// The rest of a single-line IF line left by a GOSUB or a SUB call, run when
// the call comes back to the IF statement at that call level.
struct SingleLineIfResume {
  int64_t statement = 0;
  QString tail;
  int armed = 0;
};
extern std::array<SingleLineIfResume, 65> single_line_if_resume;
// While a piece of a single-line IF runs: the pieces after it, outer IFs'
// included, joined with colons.
extern QString single_line_if_tail;
// The GOSUB entries' single-line IF tails, beside gosub_stack.
extern std::array<QString, max_gosubs> gosub_tail;

// IF, ELSEIF, ELSE, ENDIF, SELECT, CASE, ENDSELECT, DO, LOOP, WHILE, WEND,
// FOR, NEXT, EXIT, GOTO, GOSUB, RETURN and CONTINUE.
void control_flow_statement(const QString& keyword, const QString& rest);
// The same with the keyword already told apart (the executor keeps it per
// statement); Other raises "Unknown command".
enum class FlowWord {
  If, ElseIf, Else, EndIf, Select, Case, EndSelect, Do, Loop, While, Wend, For, Next, Exit, Continue, Goto,
  Gosub, Return, Other
};
FlowWord flow_word(const QString& keyword);
void control_flow_statement(FlowWord word, const QString& keyword, const QString& rest);
// ON n GOTO / GOSUB (ON ERROR is the run's).
void on_goto_command(const QString& rest);

// Sets next_statement and notes the jump. Inline: every block statement
// jumps (bench/RESULTS.md, "A loop body of blocks run as one unit").
inline void jump_to_statement(int64_t index) {
  next_statement = index;
  statement_jumped = 1;
  statement_jump_level = call_depth;
}
// A jump to the next branch of the same block (sets block_jump).
inline void branch_jump(int64_t index) {
  jump_to_statement(index);
  block_jump = 1;
}
// A jump that leaves the SELECTs it jumps out of.
void leave_to(int64_t target);

// The pieces the statements above are made of, shared with the compiled
// statements (interpreter/statement_compiler) so both run alike.
// SELECT CASE before its value is read: a SELECT met again at its level
// takes its old place; false after "SELECT CASE nested too deeply".
bool select_may_open();
// SELECT CASE after its value: pushed, and a branch jump to the first CASE.
void open_select(const ValueRecord& value);
// The same for a number, without making a value to copy.
void open_select_number(double number);
// CASE before its list: false when the CASE was reached in sequence (the
// jump to END SELECT made) or after an error.
bool case_tests_its_list();
void end_select_statement();
// FOR once its variable holds the start value: the loop entered (taking
// the place of its own earlier entry) or skipped.
void enter_for_loop(const QString& key, int64_t level, double value, double limit, double step);
// NEXT name: the position of its loop in the frame, the loops above it
// dropped; -1 after "NEXT without FOR".
int64_t find_next_loop(const QString& key, int64_t level);
// NEXT once its loop is known: the step, and back to the body or out.
void step_for_loop(int64_t position);

void for_command(const QString& rest);
void next_command(const QString& rest);
// GOTO: jumps to the label or line number, leaving any SELECT it jumps out of.
void goto_target(const QString& target);
// The statement a label or line number names; 0 after raising the fault.
int64_t find_jump_target(const QString& target);
// WHILE or UNTIL and its condition: whether the loop goes on; given is 0
// when the text holds neither word.
bool loop_condition(const QString& text, int& given);
bool match_case_list(const QString& text);
int compare_case_values(const ValueRecord& selector, const ValueRecord& value);
void run_single_line_if_part(const QString& part);

void reset_control_flow();

}  // namespace tarvelo
