#pragma once
#include <array>
#include <cstdint>
#include <QString>
#include <QStringList>

namespace tarvelo {

// Step modes: 0 none, 1 Step (to the next source line), 2 Step Over (skips
// the rest of the line without running it), 3 Step Into (the next statement).
// One-shot: every pause clears it.
extern int step_mode;
// The source line the step started from.
extern int64_t step_line;
// What was left of a timed wait when the debugger paused it, and of the
// wait an interrupt routine cut short.
extern int64_t pause_remaining_ms;
extern int64_t cut_short_remaining_ms;
// The debugger's Trace mode: one statement every 250 ms with its line marked.
extern int ide_trace;
// Pauses now open inside FUNCTIONs called from expressions (nested loops).
extern int function_pause_depth;

// TRACE ON/OFF and the ring of the last 256 source lines run.
constexpr int trace_ring_size = 256;
extern int trace_command_on;
extern std::array<int64_t, trace_ring_size> trace_ring;
extern int trace_head;
extern int trace_count;
extern int64_t trace_last_line;
extern int64_t trace_last_statement;

// Breakpoints are the code window's markers 0 and 1 on editor line
// (source line - 1); library lines (0 and below) never carry one.
bool has_breakpoint(int64_t source_line);
bool can_hold_breakpoint(int64_t source_line);
void toggle_breakpoint(int line);
// The line Clear Breakpoint would clear, or 0.
int breakpoint_to_clear();
void clear_all_breakpoints();

void pause_program();
void continue_program();
// 1 Step (F7), 2 Step Over (F10), 3 Step Into (F11).
void step_program(int kind);
// Before a statement while step_mode is not 0: whether the step ends here.
bool step_should_stop();
// Before every statement of a FUNCTION body run from an expression.
bool function_should_pause();
// Pauses inside that FUNCTION and runs a nested event loop until the run
// is continued or stopped.
void pause_in_function(const QString& name);

// Takes edits made while paused into the running program; 1 to go on, 0
// when the new text does not prepare (the run stays paused on the old one).
int apply_code_edits();
// The index of the k-th statement (from 0) of a source line of the current
// table; statement_count + 1 when no statement lies at or after the line.
int64_t statement_at_line(int64_t source_line, int64_t k);
// The text's lines between line feeds; a final line feed adds none.
int64_t split_lines(const QString& text, QStringList& lines);

// TRACE ON, TRACE OFF, TRACE LIST n (rest: the text after the keyword).
void trace_command(const QString& rest);
// Under TRACE ON: the line's number in brackets on the console.
void print_trace_line(int64_t source_line);
// Before each statement is run (statement: its index, current_statement):
// the ring, and the printout under TRACE ON. Inline: it is on the path of
// every statement. The next statement of the line just recorded adds
// nothing.
inline void record_trace_line(int64_t source_line, int64_t statement) {
  if (source_line <= 0) return;
  if (source_line == trace_last_line && statement == trace_last_statement + 1) {
    trace_last_statement = statement;
    return;
  }
  trace_last_line = source_line;
  trace_last_statement = statement;
  trace_ring[static_cast<size_t>(trace_head)] = source_line;
  if (++trace_head == trace_ring_size) trace_head = 0;
  if (trace_count < trace_ring_size) ++trace_count;
  if (trace_command_on) print_trace_line(source_line);
}
// At the start and the end of every run: TRACE ON off and the last line
// forgotten; the ring stays for TRACE LIST.
void reset_trace_for_run();

void reset_debugger();

}  // namespace tarvelo
