#pragma once
#include <array>
#include <cstdint>
#include <utility>
#include <vector>
#include <QHash>
#include <QString>
#include "interpreter/evaluator.h"
#include "interpreter/variables.h"
#include "interpreter/run_position.h"

namespace tarvelo {

constexpr int max_call_level = 64;
// A nested loop (a FUNCTION's body, a PAUSE in one) looks at the window
// events every this many of its own statements, or sooner as time passes.
constexpr int64_t pump_statement_interval = 2000;

// A SUB or FUNCTION run outside the slices (the declarations pass, a SUB
// typed in the command box) is stopped after this many statements.
constexpr int64_t nested_statement_limit = 2000000;

struct ByrefBinding {
  QString ref_name;
  int64_t ref_level = 0;
  // The parameter's place among the level's bound records when a kept
  // header bound it, else -1.
  int32_t bound_index = -1;
};

// A caller's record a by-reference parameter was written back to, good
// while that caller's map keeps stamp.
struct WriteBackTarget {
  QString name;
  int64_t level = -1;
  uint64_t stamp = 0;
  VariableRecord* record = nullptr;
};

// One call level: 0 is the main program.
struct CallFrame {
  VariableMap variables;
  int64_t frame_kind = 0;  // 1 SUB, 2 FUNCTION, 3 interrupt SUB
  int64_t return_statement = 0;
  QString procedure_name;
  // The SUB or FUNCTION header statement the level was entered at.
  int64_t header_statement = 0;
  int64_t for_base = 0;
  // select_depth when the level was entered.
  int64_t select_base = 0;
  QHash<QString, int> static_names;
  // Parameter key -> the caller's variable it is bound to, in parameter
  // order (a list: a call binds a few, and emptying it keeps its storage).
  // Only the first byref_count are this call's; the rest keep their
  // storage (and strings) for the next call's.
  std::vector<std::pair<QString, ByrefBinding>> byref_bindings;
  size_t byref_count = 0;
  // What the kept header at bound_header bound (its parameters, then a
  // FUNCTION's result), good while the map's stamp is bound_stamp. A level
  // left holding only these keeps them, and entering the same header again
  // resets them where they are: no record is made or removed and the
  // lookups kept for the level stay good. bound_header is 0 when unused.
  std::vector<BoundRecord> bound;
  uint64_t bound_stamp = 0;
  int64_t bound_header = 0;
  // Which reading of the header the bound names came from: any level with
  // the same serial holds the same names in the same order.
  uint64_t bound_serial = 0;
  // The last write-back's targets, in binding order: a SUB called again
  // from the same place writes to the same variables.
  std::vector<WriteBackTarget> write_back_targets;
};

// The level's map holds exactly its bound records, where they were found.
inline bool level_holds_bound(const CallFrame& frame) {
  return frame.bound_header != 0 && frame.variables.stamp == frame.bound_stamp &&
         frame.variables.entries.isDetached() &&
         frame.variables.size() == static_cast<qsizetype>(frame.bound.size());
}

extern std::array<CallFrame, max_call_level + 1> call_frames;

// The value END FUNCTION hands to the expression that called the FUNCTION.
extern ValueRecord function_result;

// How many FUNCTIONs called from expressions are running now; INPUT is
// refused while it is above 0 (see inside_expression_function).
extern int64_t in_function_call_depth;
bool inside_expression_function();
// While a nested loop runs (a FUNCTION from an expression, a SUB from the
// command box): the refusal INPUT raises before it prompts; empty otherwise.
extern QString nested_input_refusal;

// Set when the last nested loop (an outermost FUNCTION, a SUB from the
// command box) ended because Stop or closing the window asked it to; cleared
// when the next one begins. After the declarations pass it tells that the
// run was stopped while being prepared.
extern int nested_stop_requested;

// Whether the program has a SUB or FUNCTION of that name.
bool is_procedure_name(const QString& name);
// A SUB call, with CALL or without; rest is the text after the name.
void call_sub(const QString& name, const QString& rest);
// Runs a user FUNCTION called from an expression to its end. The caller's
// scan is put back afterwards unless scan_kept is false: an expression
// tree reads no text after the call.
// header: the FUNCTION's header statement when the caller knows it
// (procedure_header_of), else -1.
void call_user_function(const QString& name, ArgumentArray& args, int64_t count, ValueRecord& out,
                        bool scan_kept = true, int64_t header = -1);
// A FUNCTION called with numbers by value, at most this many.
constexpr int max_number_arguments = 8;
// Calls the FUNCTION name (header statement header) with count numbers by
// value when it is a FUNCTION of numbers (see calls.cpp) whose kept level
// waits at the next depth and nothing (a breakpoint, a step, a pause) needs
// the general call: 1 with out set, -1 after an error (the call was made),
// 0 when nothing was done and the caller is to call it the general way.
int call_number_function(const QString& name, int64_t header, const double* args, int64_t count, double& out);
// After a compiled SUB call entered the SUB at header while the slice's
// attention word is clear: when it is a SUB of numbers (see calls.cpp) and
// case_shortcut_budget holds its whole body, the body runs here as the
// slice would step it, each statement counted in cases_passed; it stops
// where the slice must look (an error, a call that stopped the run or set
// a breakpoint), next_statement then the statement to run next.
void run_number_sub_body(int64_t header);
// A compiled SUB call while the slice's attention word is clear, when the
// SUB is one of numbers whose body makes no call, its level waits kept at
// the next depth, case_shortcut_budget holds its body and every argument
// is a number worked out without raising: the whole call, its body run as
// run_number_sub_body runs it, its references written back. true when the
// call was made (an error may be pending), false when nothing was done.
struct CompiledStatement;
bool call_number_sub(const CompiledStatement& call);
// The SUB at header is one call_number_sub may run (under the present
// names' meaning and OPTION DEFAULT).
bool is_number_sub_without_calls(int64_t header);
// How many calls of procedures of numbers ran their bodies from number code
// (for tests and measurements).
extern int64_t number_calls_made;
// The procedure of that name is a FUNCTION whose result is a number under
// the present OPTION DEFAULT.
bool function_gives_number(const QString& name);
// The header statement of the SUB or FUNCTION of that name, -1 for none;
// good until name_meaning_generation moves.
int64_t procedure_header_of(const QString& name);
// Reads one call argument, noting the variable it names for by-reference.
void parse_call_argument(ValueRecord& out);
// END SUB / END FUNCTION / EXIT SUB / EXIT FUNCTION.
void leave_procedure();

// Enters the SUB or FUNCTION whose header is at header_statement with the
// given arguments; false (error raised, call_depth unchanged) on failure.
bool enter_procedure(int64_t header_statement, ArgumentArray& args, int64_t count, int64_t kind,
                     int64_t return_statement);
// Copies the by-reference parameters of level back to their callers.
void write_back_byref(int64_t level);
// Drops every call level above keep_depth without returning from them:
// their variables are emptied and the FOR and SELECT stacks go back to what
// they were when the lowest of them was entered.
void unwind_call_levels(int64_t keep_depth);

// The command box: after the typed statement entered a SUB (call_depth is
// above saved_depth), runs its body to its END SUB, at most
// nested_statement_limit statements, keeping the window alive. On an error
// the levels above saved_depth are dropped; the error stays pending.
void run_sub_from_prompt(int64_t saved_depth);

// Which window events a loop nested inside a statement carries out: all,
// or only Stop, Break and Esc (a wait inside an expression, where Run, the
// menus and the command box must not act).
enum NestedEvents { all_events, run_keys_only };

// After pumping window events inside a nested loop: true when the run must
// not go on (it was stopped, or the window is closing). Waits here while the
// debugger's Break holds the run.
bool nested_loop_must_stop(NestedEvents events = all_events);

// Called at every step of a wait that sits inside one statement (a COM read
// inside a FUNCTION, a single-line IF, EXECUTE or the command box; a TEMPR
// conversion), after the window's events: the runner's script acts here.
extern void (*statement_wait_hook)();
// One step of such a wait: sleeps ms, pumps the events, calls the hook;
// true when the run must not go on.
bool statement_wait_step(int64_t ms, NestedEvents events);

// The record of key in exactly that level, or nullptr, as
// find_variable_in_level gives it, found among the level's bound records
// without a search while they hold.
// When the bound records answered, serial_out gets the level's bound_serial
// and index_out the record's place among them (-1: key is not in the level).
// find_variable_cached with its first test inline, for the compiled
// statements: the kept lookup while the maps of level 0 and the current
// level keep their stamps.
// A recursive FUNCTION's own names are found at the new depth among the
// level's bound records here too, without the call (bench/RESULTS.md,
// "FUNCTION calls: the call site's header, names at a new depth").
inline VariableRecord* find_variable_kept(const QString& key, VariableLookupCache& cache) {
  if (cache.global_stamp == call_frames[0].variables.stamp) {
    if (call_depth == 0) {
      if (cache.depth == 0) return cache.record;
    } else {
      const CallFrame& frame = call_frames[static_cast<size_t>(call_depth)];
      if (cache.depth == call_depth && cache.local_stamp == frame.variables.stamp) return cache.record;
      if (cache.bound_index >= 0 && cache.bound_serial != 0 && frame.bound_serial == cache.bound_serial &&
          level_holds_bound(frame) && cache.bound_index < static_cast<int32_t>(frame.bound.size())) {
        cache.record = frame.bound[static_cast<size_t>(cache.bound_index)].record;
        cache.level = call_depth;
        cache.depth = call_depth;
        cache.local_stamp = frame.variables.stamp;
        return cache.record;
      }
    }
  }
  return find_variable_cached(key, cache);
}

VariableRecord* find_local_record(int64_t level, const QString& key, uint64_t* serial_out = nullptr,
                                  int32_t* index_out = nullptr);

void reset_calls();

}  // namespace tarvelo
