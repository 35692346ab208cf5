#pragma once
#include <cstdint>
#include <memory>
#include <vector>
#include <QString>
#include <QStringList>
#include "interpreter/evaluator.h"
#include "interpreter/expression_cache.h"
#include "interpreter/variables.h"

namespace tarvelo {

// The compiler's switch: off, every statement and expression is read from
// its text each time it runs (tarvelo-run --no-compiler), for comparing
// the two.
extern bool compiler_enabled;

struct ExpressionTree;

// What a compiled statement does. Text: it runs on the text path.
enum class CompiledKind : uint8_t {
  Text, Nothing, Assign, AssignElement, BlockIf, SingleLineIf, ElseIf, Else, For, Next, Select, Case,
  EndSelect, Do, Loop, While, Wend, Goto, SubCall, EndProcedure, SkipProcedure
};

// One argument of a SUB call as call_sub reads it: by value from its tree,
// a lone name (by reference when it names a variable, else read as an
// expression), or read from the text at start by parse_call_argument.
struct CompiledArgument {
  enum Form : uint8_t { Value, Name, Text };
  Form form = Value;
  std::shared_ptr<ExpressionTree> tree;  // Value's, and Name's reading as an expression
  QString name;
  mutable VariableLookupCache lookup;
  int64_t start = 0;
};

// One item of a CASE list: IS and its comparison, or a value and an
// optional TO value.
struct CaseItem {
  bool is_form = false;
  ComparisonOperator op = ComparisonOperator::Equal;
  std::shared_ptr<ExpressionTree> low;
  std::shared_ptr<ExpressionTree> high;  // TO's, or none
  // Each value when it is a plain number, taken without its tree.
  bool low_is_number = false;
  bool high_is_number = false;
  double low_number = 0;
  double high_number = 0;
};

struct CompiledStatement;

// One branch of a single-line IF: a line number, or its statements split
// at the colons, each compiled (or run from its text) on its own.
struct CompiledPart {
  QString text;  // trimmed
  bool line_number = false;
  QStringList pieces;  // as split, untrimmed, for the tails
  QStringList tails;   // the pieces after each, joined and trimmed
  std::vector<std::unique_ptr<CompiledStatement>> statements;  // one per piece; nullptr for an empty one
};

// A statement of the program read once into what running it needs: the
// expressions as trees, the names with their kept lookups, the targets of
// its jumps. The text path runs the same statement with the same results;
// a compiled statement whose case it does not cover (a structure, a SUB
// given its arguments in a way not compiled) hands it to the text path
// before doing anything.
struct CompiledStatement {
  CompiledKind kind = CompiledKind::Text;
  // Running it can neither call a procedure nor run the text path: the
  // sources of the attention word cannot change while it runs.
  bool pure = false;
  QString source;  // the text it was compiled from, held so its address names it alone
  int64_t generation = -1;  // name_meaning_generation it was compiled under

  QString name;  // the target, the loop variable, the SUB
  QString key;   // an element target's header key NAME()
  mutable VariableLookupCache lookup;  // the target's or the header's last lookup
  std::shared_ptr<ExpressionTree> value;   // the value, condition, start or selector
  std::shared_ptr<ExpressionTree> target;  // an element target; FOR's limit
  std::shared_ptr<ExpressionTree> step;    // FOR's STEP
  int condition = 0;  // DO / LOOP: 0 none, 1 WHILE, 2 UNTIL
  int64_t jump = 0;   // GOTO's target; a SUB call's header statement
  int64_t call_kind = 1;  // a SUB call: 1 SUB, 2 a FUNCTION called as a SUB
  QString argument_text;  // a SUB call's arguments as call_sub scans them
  std::vector<CompiledArgument> arguments;
  std::vector<CaseItem> cases;
  bool case_else = false;
  // Every item's values are number literals; the deepest nesting their
  // trees would enter.
  bool cases_literal = false;
  int cases_depth_need = 0;
  CompiledPart then_part;
  CompiledPart else_part;
  // A NEXT's: its loop's body as last found runnable as one unit, the forms
  // of the statements from unit_first on, good while no form was compiled
  // since (unit_serial) under the same names' meaning.
  mutable std::vector<const CompiledStatement*> unit_body;
  mutable int64_t unit_first = 0;
  mutable uint64_t unit_serial = 0;
  mutable int64_t unit_generation = -1;
};

// The compiled form of the program statement at index with that text,
// compiled the first time it is asked for and kept until its text or the
// names' meaning changes; nullptr while the compiler is off.
const CompiledStatement* compiled_statement(int64_t index, const QString& text);

// Runs a compiled statement of the program table at current_statement,
// as execute_table_statement runs it from its text.
void run_compiled_statement(const CompiledStatement& statement, int64_t index, const QString& text);

// The statement at index: compiled when the compiler is on, else from its
// text.
void run_program_statement(int64_t index, const QString& text);

// How many compiled statements ran (for tests and measurements).
extern int64_t compiled_statements_run;

// Set by run_program_statement: the statement ran from its compiled form
// alone and could neither call a procedure nor run the text path, so
// nothing the slice's attention word is made from has changed.
extern bool statement_was_pure;
// Set with it: the statement, and every statement its calls ran, ran from
// compiled forms without the text path.
extern bool statement_ran_compiled;

// Set by the slice before a statement while its attention word is clear:
// how many statements after it the statement may run itself (a SELECT its
// CASEs, a false IF its ELSEIFs, a CASE its END SELECT, a NEXT its loop's
// body as one unit), within the slice's statements left and the clock's
// interval; 0 everywhere else. cases_passed counts those it ran, for the
// slice to count as statements run.
extern int64_t case_shortcut_budget;
extern int64_t cases_passed;

// While the slice's attention word is clear: the statements from
// current_statement on that have pure compiled forms, run one after
// another as the step runs them, at most budget of them (the statements a
// SELECT or a NEXT runs on count too), stopping before the first that is
// not pure, at an error (current_statement at its statement) or after one
// that ran the text path or ended the run (settled false: the slice's
// checks are due). Gives how many ran.
int64_t run_pure_statements(int64_t budget, bool& settled);

void reset_statement_compiler();

}  // namespace tarvelo
