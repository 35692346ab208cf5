// The debugger: breakpoints (the code window's markers), Pause, Continue,
// the three step commands, the pause inside a FUNCTION called from an
// expression with its nested event loop, taking edits into a paused run, and
// the TRACE statement's ring. The time slice and the FUNCTION loop ask it
// where to stop; the markers' look and the current-line mark are the code
// window's.

#include "environment/debugger.h"
#include "environment/editor_messages.h"
#include "environment/breakpoint_count.h"
#include <QCoreApplication>
#include <algorithm>
#include <string>
#include <vector>
#include "environment/code_window.h"
#include "environment/dispatcher.h"
#include "environment/main_loop.h"
#include "environment/menus.h"
#include "environment/status_bar.h"
#include "environment/variables_view.h"
#include "environment/watches.h"
#include "environment/windows.h"
#include "interpreter/block_match.h"
#include "interpreter/calls.h"
#include "interpreter/console.h"
#include "interpreter/control_flow.h"
#include "interpreter/errors.h"
#include "interpreter/evaluator.h"
#include "interpreter/immediate.h"
#include "interpreter/interrupts.h"
#include "interpreter/numeric.h"
#include "interpreter/program.h"
#include "interpreter/run.h"
#include "interpreter/scanner.h"
#include "platform/clock.h"
#include "platform/desktop.h"
#include "platform/events.h"

namespace tarvelo {

// Stops a run at a breakpoint, on a pause or after a step, and lets it go on from the same place.
// pause_program saves the time left of a wait and marks the line; continue_program takes in edits,
// works out the new end of the wait and clears the mark. Steps use the same pair: step_program
// sets step_mode once the run goes on, and step_should_stop then decides where it ends.
// Breakpoints live in the editor's markers, with breakpoint_count kept beside them.
// apply_code_edits carries the statement indexes held by a paused run over to the new text.
int step_mode = 0;
int64_t step_line = 0;
int64_t pause_remaining_ms = 0;
int64_t cut_short_remaining_ms = 0;
int ide_trace = 0;
int function_pause_depth = 0;
int trace_command_on = 0;
std::array<int64_t, trace_ring_size> trace_ring{};
// The slot written next, so the newest entry is the one before it. trace_count stops growing at
// trace_ring_size; from then on the oldest entry is overwritten.
int trace_head = 0;
int trace_count = 0;
int64_t trace_last_line = 0;
int64_t trace_last_statement = 0;
// Kept beside the markers so that breakpoint_fires can answer without asking the editor while
// there are none.
int64_t breakpoint_count = 0;


static const QString next_step_text = QStringLiteral(" - Run to continue, or step");

// Statement indexes run from 1, and statement_count + 1 stands for past the end. Test with this
// before line_of, which has no check of its own.
static bool valid_statement(int64_t index) { return index >= 1 && index <= statement_count; }

static int64_t line_of(int64_t index) { return statement_table[static_cast<size_t>(index)].source_line; }

static QString line_text(int64_t index) { return QString::number(line_of(index)); }

// Index 1 is settled first, so the entry before it is not read.
static bool first_statement_of_line(int64_t index) {
  return index == 1 || line_of(index - 1) != line_of(index);
}

// ---- breakpoint markers ----

static intptr_t editor_message(unsigned message, uintptr_t wparam = 0, intptr_t lparam = 0) {
  return code_editor_message(control_code_editor_control, message, wparam, lparam);
}

static int64_t editor_lines() { return static_cast<int64_t>(editor_message(sci_get_line_count)); }

// Each search starts on the line after the last hit. sci_marker_next gives -1 when nothing is
// left, which is below start and ends the walk.
void count_breakpoints() {
  int64_t count = 0;
  for (intptr_t start = 0;; ++count) {
    intptr_t line = editor_message(sci_marker_next, static_cast<uintptr_t>(start), 1 << marker_breakpoint);
    // Without an editor every answer is 0: the marker test ends the walk.
    if (line < start || !(editor_message(sci_marker_get, static_cast<uintptr_t>(line)) & (1 << marker_breakpoint)))
      break;
    start = line + 1;
  }
  breakpoint_count = count;
}

// Source lines count from 1 and editor lines from 0. Library lines fail the first test, so the
// editor is not asked about them.
bool has_breakpoint(int64_t source_line) {
  return source_line >= 1 && (line_markers(source_line - 1) & (1 << marker_breakpoint)) != 0;
}

// Judges the text in the editor, not the statement table, so it also works when nothing is loaded.
// Tabs become blanks and the case is raised before the comparisons.
bool can_hold_breakpoint(int64_t source_line) {
  QString line = editor_line_text(source_line - 1);
  line.replace(u'\t', u' ');
  line = line.trimmed().toUpper();
  if (line.isEmpty() || line.startsWith(u'\'')) return false;
  // The character after REM is checked so that a name such as REMOTE is not taken for a comment.
  if (line.startsWith(QStringLiteral("REM")) && (line.size() == 3 || line[3] == u' ')) return false;
  line.replace(QStringLiteral("  "), QStringLiteral(" "));
  // The blank after SUB, FUNCTION and CSUB keeps a line like SUBTOTAL = 1 able to hold a
  // breakpoint.
  for (const char* header : {"SUB ", "FUNCTION ", "CSUB ", "END SUB", "END FUNCTION"})
    if (line.startsWith(QLatin1String(header))) return false;
  return true;
}

void toggle_breakpoint(int line) {
  const QString n = QString::number(line);
  if (line < 1 || line > editor_lines()) return;
  const bool present = has_breakpoint(line);
  // Only setting is refused. A marker whose line has since become blank or a comment can still be
  // taken off.
  if (!present && !can_hold_breakpoint(line)) {
    set_status_text(QStringLiteral("No breakpoint on line ") + n +
                    QStringLiteral(": it is blank, a comment, or a SUB / FUNCTION line"));
    return;
  }
  set_breakpoint_marker(line, present ? 0 : 1);
  breakpoint_count += present ? -1 : 1;
  if (breakpoint_count < 0) breakpoint_count = 0;
  set_status_text(present ? QStringLiteral("Breakpoint removed from line ") + n
                          : QStringLiteral("Breakpoint set on line ") + n);
}

// While paused, the line the run stands on wins over the last right-clicked one. The clicked line
// counts from 0, hence the + 1.
int breakpoint_to_clear() {
  if (run_state != 0 && paused && has_breakpoint(marked_source_line))
    return static_cast<int>(marked_source_line);
  int64_t clicked = last_right_clicked_line();
  if (clicked >= 0 && has_breakpoint(clicked + 1)) return static_cast<int>(clicked + 1);
  return 0;
}

void clear_all_breakpoints() {
  clear_breakpoint_markers();
  breakpoint_count = 0;
}

// ---- pause, continue, step ----

void pause_program() {
  // A second call while paused must do nothing, or the remaining times would be worked out again
  // from ends that no longer hold.
  if (run_state == 0 || paused) return;
  paused = 1;
  show_last_output();
  step_mode = 0;
  // The wait is kept as time left, not as an end time: with pause_until at 5000 and the clock at
  // 4200, 800 ms are stored, and continue_program adds them to its own clock reading.
  if (run_state == 2) {
    int64_t left = pause_until - milliseconds_now();
    pause_remaining_ms = left < 0 ? 0 : left;
  }
  // The time paused is not the program's: its cut-short wait moves on too.
  if (pause_cut_short) cut_short_remaining_ms = std::max<int64_t>(0, pause_resume_until - milliseconds_now());
  // The run may already stand past the last statement, where there is no line to mark or name.
  if (valid_statement(current_statement)) {
    mark_current_line(line_of(current_statement));
    set_status_text(QStringLiteral("Paused at line ") + line_text(current_statement) +
                    QStringLiteral(" - press Run to continue"));
  } else {
    set_status_text(QStringLiteral("Paused - press Run to continue"));
  }
  update_run_controls();
}

void continue_program() {
  if (!paused) return;
  // When the edited text does not prepare, the run stays paused with its marks and remaining times
  // untouched.
  if (!apply_code_edits()) return;
  paused = 0;
  // Lets the statement it stopped on run without its breakpoint firing again. This must follow
  // apply_code_edits, which may move current_statement.
  resume_statement = current_statement;
  if (run_state == 2) pause_until = milliseconds_now() + pause_remaining_ms;
  if (pause_cut_short) pause_resume_until = milliseconds_now() + cut_short_remaining_ms;
  clear_current_line_marker();
  put_out_watch_lamps();
  update_run_controls();
  set_status_text(QStringLiteral("Running"));
}

// Step Over: the rest of the line is skipped, nothing of it runs.
static void skip_line(int64_t line) {
  // Goes forward in table order until the source line changes, so a jump or loop on the skipped
  // line has no effect on where it lands. The run stays paused there.
  int64_t s = current_statement;
  while (s <= statement_count && line_of(s) == line) ++s;
  const QString from = QString::number(line);
  if (s > statement_count) {
    end_program_run(QStringLiteral("Skipped line ") + from + QStringLiteral(" - end of program"));
    return;
  }
  current_statement = s;
  // The wait belonged to the skipped line, so its remaining time is dropped and run_state leaves
  // 2; otherwise the next continue would wait it out.
  pause_remaining_ms = 0;
  if (run_state == 2) run_state = 1;
  mark_current_line(line_of(s));
  set_status_text(QStringLiteral("Skipped line ") + from + QStringLiteral(", now at line ") + line_text(s));
}

void step_program(int kind) {
  if (run_state == 0) {
    // A step never runs anything on the first press.
    run_or_continue();
    if (run_state != 0) pause_program();
    return;
  }
  // A step pressed while the program runs freely only pauses it; the next press steps.
  if (!paused) {
    pause_program();
    return;
  }
  // Edits go in before the line is read, so step_line is a line of the new text, the one
  // step_should_stop compares with.
  if (!apply_code_edits()) return;
  if (!valid_statement(current_statement)) {
    end_program_run(QStringLiteral("Program finished"));
    return;
  }
  const int64_t line = line_of(current_statement);
  step_line = line;
  if (kind == 2) {
    skip_line(line);
    return;
  }
  // Holds step_should_stop off while the counter is still 0, so the step does not end on the
  // statement it started from.
  statement_counter = 0;
  continue_program();
  if (paused) return;
  // Set only once the run really goes on; a refused continue leaves no step armed. The status text
  // replaces the one continue_program has just written.
  step_mode = kind;
  set_status_text(QStringLiteral("Stepping from line ") + QString::number(line));
}

bool step_should_stop() {
  if (statement_counter == 0 || !valid_statement(current_statement)) return false;
  if (step_mode == 3) return true;
  if (step_mode == 1) return line_of(current_statement) != step_line;
  return false;
}

// The count comes first because it is cheap and this is asked before every statement of a
// FUNCTION. Only the first statement of a line fires, so a line with three statements does not
// stop three times as they run in turn.
static bool breakpoint_fires(int64_t index) {
  return breakpoint_count > 0 && valid_statement(index) && index != resume_statement &&
         has_breakpoint(line_of(index)) && first_statement_of_line(index);
}

bool function_should_pause() {
  if (at_prompt || run_state == 0) return false;
  if (breakpoint_fires(current_statement)) return true;
  return step_mode != 0 && step_should_stop();
}

// While the pause inside a FUNCTION is shown the editor stays read-only:
// edits could not reach the statements in use, so markers would drift.
static void set_code_read_only(bool on) { editor_message(sci_set_read_only, on ? 1 : 0); }

// Keeps the windows working while the FUNCTION's caller waits further up the stack. It ends when a
// handler clears paused or run_state, or on a quit: dispatch_event returns 1 for the main window's
// close, while File > Exit sets quit_requested.
static void run_nested_event_loop() {
  while (run_state != 0 && paused && !nested_loop_quit) {
    EventRecord event;
    if (!wait_event(-1, event)) {
      // Nothing can ever arrive (no application object): the run cannot go on.
      if (!QCoreApplication::instance()) end_program_run(QStringLiteral("Stopped"));
      continue;
    }
    if (dispatch_event(event) || quit_requested) nested_loop_quit = 1;
  }
}

void pause_in_function(const QString& name) {
  // Read before pause_program, which sets step_mode to 0; the status text needs to know whether a
  // step or a breakpoint led here.
  const bool stepping = step_mode != 0;
  flush_console_line();
  pause_program();
  if (valid_statement(current_statement)) {
    const QString n = line_text(current_statement);
    const QString read_only = QStringLiteral(" (the code is read-only until it returns)");
    set_status_text(stepping ? QStringLiteral("Inside FUNCTION ") + name + QStringLiteral(" at line ") + n +
                                   read_only + QStringLiteral(" - Step, or Run to continue")
                             : QStringLiteral("Breakpoint at line ") + n + QStringLiteral(" inside FUNCTION ") +
                                   name + read_only + QStringLiteral(" - Step, or Run to continue"));
  }
  forget_variables_view();
  refresh_variables_view();
  // While this is above 0, apply_code_edits leaves the statement table alone, since the expression
  // being worked out still uses it. It is counted down after the loop, so nested pauses add up.
  ++function_pause_depth;
  set_code_read_only(true);
  run_nested_event_loop();
  --function_pause_depth;
  // Quitting leaves the loop with the run still on, so it is ended here before control goes back
  // into the FUNCTION.
  if (nested_loop_quit && run_state != 0) end_program_run(QStringLiteral("Stopped"));
  // The editor stays read-only if the run goes on, and opens for typing if it ended.
  set_code_read_only(run_state != 0 && !paused);
}

// ---- taking edits into a paused run ----

// A statement index the run holds, with where it stood in the old text.
struct Holder {
  int64_t* index = nullptr;
  int64_t line = 0;    // 0: left alone; -1: past the end
  int64_t offset = 0;  // statements before it on its line
  bool library = false;
};

static Holder make_holder(int64_t* index) {
  Holder h;
  h.index = index;
  const int64_t s = *index;
  if (s < 1) return h;
  if (s > statement_count) {
    h.line = -1;
    return h;
  }
  // Library statements come first and do not change with the code window.
  if (line_of(s) < 0) {
    h.library = true;
    return h;
  }
  h.line = line_of(s);
  for (int64_t t = s - 1; t >= 1 && line_of(t) == h.line; --t) ++h.offset;
  return h;
}

// Gathers pointers to the live indexes, not copies, so apply_code_edits can write the new values
// in place. The stacks must not be resized in between. A new field that keeps a statement index
// across a pause has to be added here.
static void collect_holders(std::vector<Holder>& holders, int64_t* data_position) {
  holders.push_back(make_holder(&current_statement));
  for (int64_t level = 1; level <= call_depth; ++level)
    holders.push_back(make_holder(&call_frames[static_cast<size_t>(level)].return_statement));
  for (int64_t k = 0; k < gosub_depth; ++k) holders.push_back(make_holder(&gosub_stack[static_cast<size_t>(k)]));
  for (int64_t k = 0; k < for_depth; ++k) holders.push_back(make_holder(&for_stack[static_cast<size_t>(k)].body_start));
  for (int64_t k = 0; k < select_depth; ++k)
    holders.push_back(make_holder(&select_owner[static_cast<size_t>(k)].statement));
  for (int64_t level = 0; level <= call_depth && level < static_cast<int64_t>(single_line_if_resume.size()); ++level)
    if (single_line_if_resume[static_cast<size_t>(level)].armed)
      holders.push_back(make_holder(&single_line_if_resume[static_cast<size_t>(level)].statement));
  if (in_interrupt && interrupt_by_label) holders.push_back(make_holder(&interrupt_return_statement));
  holders.push_back(make_holder(data_position));
}

// Where READ goes on: the DATA statement of the next item and the item's
// place in it; past the end when everything was read.
static int64_t data_statement(int64_t& item_in_statement) {
  // data_lines has one entry per item, holding its statement. With entries 4, 4, 4, 9 and
  // read_pointer 2, the result is statement 4 with two items before the next one.
  item_in_statement = 0;
  if (read_pointer < 0 || read_pointer >= data_count) return statement_count + 1;
  const int64_t s = data_lines[static_cast<size_t>(read_pointer)];
  for (int64_t i = read_pointer - 1; i >= 0 && data_lines[static_cast<size_t>(i)] == s; --i) ++item_in_statement;
  return s;
}

// Finds the first item at or after the statement, then skips the items already read. If the
// statement lost items, it stops at the first item of the next DATA statement.
static void restore_read_pointer(int64_t statement, int64_t item_in_statement) {
  int64_t i = 0;
  while (i < data_count && data_lines[static_cast<size_t>(i)] < statement) ++i;
  int64_t k = 0;
  while (k < item_in_statement && i < data_count && data_lines[static_cast<size_t>(i)] == statement) {
    ++i;
    ++k;
  }
  read_pointer = i;
}

static int64_t moved_line(int64_t line, int64_t a, int64_t b, int64_t p, int64_t q, int64_t& offset) {
  if (line > a - q) return line + b - a;
  if (line > p) {
    offset = 0;
    return line < b ? line : b;
  }
  return line;
}

int64_t split_lines(const QString& text, QStringList& lines) {
  lines.clear();
  // Splitting an empty text would give one empty line, so it is answered as 0 here.
  if (text.isEmpty()) return 0;
  lines = text.split(u'\n');
  if (text.endsWith(u'\n')) lines.removeLast();
  return lines.size();
}

// Relies on the table being in line order, library statements first. If the line has no k-th
// statement, its first one is taken; if it has none at all, the first of a later line.
int64_t statement_at_line(int64_t source_line, int64_t k) {
  if (source_line < 1) return statement_count + 1;
  for (int64_t s = 1; s <= statement_count; ++s) {
    if (line_of(s) < source_line) continue;
    if (line_of(s) == source_line && s + k <= statement_count && line_of(s + k) == source_line) return s + k;
    return s;
  }
  return statement_count + 1;
}

int apply_code_edits() {
  const QString text = get_program_text();
  if (text == program_snapshot) return 1;
  if (function_pause_depth > 0) {
    set_status_text(QStringLiteral("Code changes are picked up when the program next stops outside the FUNCTION"));
    return 1;
  }
  // Every position is read while the old table is still loaded; after load_program the old indexes
  // could no longer be turned into lines.
  int64_t data_item = 0;
  int64_t data_position = data_statement(data_item);
  std::vector<Holder> holders;
  collect_holders(holders, &data_position);

  QStringList old_lines, new_lines;
  const int64_t a = split_lines(program_snapshot, old_lines);
  const int64_t b = split_lines(text, new_lines);
  int64_t p = 0;
  while (p < a && p < b && old_lines[p] == new_lines[p]) ++p;
  // The limits keep the equal end from overlapping the equal start. From A, B, C to A, B, B, C, p
  // is 2 and q stops at 1; without them B would be counted twice.
  int64_t q = 0;
  while (q < a - p && q < b - p && old_lines[a - 1 - q] == new_lines[b - 1 - q]) ++q;

  load_program(text);
  // No holder has been written yet, so putting the old text back makes the run's indexes fit
  // again.
  if (!match_blocks()) {
    load_program(program_snapshot);
    match_blocks();
    clear_error();
    set_status_text(QStringLiteral("Fix the error, then press Run or Step again"));
    return 0;
  }
  build_data_table();
  for (Holder& h : holders) {
    if (h.library || h.line == 0) continue;
    if (h.line == -1) {
      *h.index = statement_count + 1;
      continue;
    }
    const int64_t line = moved_line(h.line, a, b, p, q, h.offset);
    *h.index = statement_at_line(line, h.offset);
  }
  // data_position was moved along with the other holders and now names a statement of the new
  // table, as the data table just rebuilt does.
  restore_read_pointer(data_position, data_item);
  // The accepted text becomes the base that the next edit is compared with.
  program_snapshot = text;
  return 1;
}

// ---- TRACE ----

void trace_command(const QString& rest) {
  set_scan_text(rest);
  for (int on : {1, 0}) {
    if (!accept_keyword(on ? QStringLiteral("ON") : QStringLiteral("OFF"))) continue;
    // The switch changes only when this leaves error_flag clear, so a faulty statement has no
    // effect.
    raise_syntax_error();
    if (error_flag) return;
    trace_command_on = on;
    return;
  }
  if (!accept_keyword(QStringLiteral("LIST"))) {
    raise_error(QStringLiteral("Expected TRACE ON, TRACE OFF or TRACE LIST n"));
    return;
  }
  double value = evaluate_number();
  if (error_flag) return;
  int64_t n = rounded_integer(value);
  if (error_flag) return;
  if (n < 1 || n > trace_ring_size) {
    raise_error(QStringLiteral("TRACE LIST: 1 to 256 lines"));
    return;
  }
  raise_syntax_error();
  if (error_flag) return;
  if (n > trace_count) n = trace_count;
  QString text;
  for (int64_t i = n; i >= 1; --i) {
    // Counts back from the slot written next, oldest entry first. With trace_head 2 and i = 3, (2
    // - 3 + 256) % 256 is slot 255; adding the size keeps the remainder from going negative.
    const int64_t slot = (trace_head - i + trace_ring_size) % trace_ring_size;
    text += u'[' + QString::number(trace_ring[static_cast<size_t>(slot)]) + u']';
  }
  // Text still pending goes out first, so the list starts on a line of its own.
  flush_console_line();
  write_console_line(text);
}

void print_trace_line(int64_t source_line) {
  if (at_prompt) return;
  // Numbers gather on the pending line and go out once it reaches 80 characters: sixteen entries
  // like [120] fill it exactly.
  pending_console_line += u'[' + QString::number(source_line) + u']';
  if (pending_console_line.size() >= 80) flush_console_line();
}

void reset_trace_for_run() {
  trace_command_on = 0;
  // record_trace_line ignores lines of 0 and below, so 0 matches no real line and the first
  // statement of the next run is recorded.
  trace_last_line = 0;
  trace_last_statement = 0;
}

// Resets the fields only. The editor's markers are not touched; count_breakpoints brings the count
// back in step with them.
void reset_debugger() {
  breakpoint_count = 0;
  step_mode = 0;
  step_line = 0;
  pause_remaining_ms = 0;
  cut_short_remaining_ms = 0;
  ide_trace = 0;
  function_pause_depth = 0;
  reset_trace_for_run();
  trace_ring.fill(0);
  trace_head = 0;
  trace_count = 0;
}

}  // namespace tarvelo
