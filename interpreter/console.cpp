// The console output model: the one list of finished lines, the pending
// PRINT line, the row PRINT @ overwrites, the input box the run sets, and
// the reports of run and preparation errors. The Console window only mirrors
// this model through console_view_hook.

#include "interpreter/console.h"
#include "environment/code_window.h"
#include "environment/program_check.h"
#include "environment/status_bar.h"
#include "interpreter/block_match.h"
#include "interpreter/errors.h"
#include "interpreter/files.h"
#include "interpreter/program.h"
#include "interpreter/run.h"
#include "platform/dialogs.h"

namespace tarvelo {

QStringList console_lines;
QString pending_console_line;
// Index into console_lines of the row the next written line overwrites; -1 means lines are
// appended at the end.
int64_t console_row = -1;
// What the selected row held when it was selected, kept so that a shorter text written over it
// leaves the rest of the row standing.
QString console_row_text;
int64_t console_input_row = -1;
QString console_input_label = QStringLiteral("Input:");
QString console_input_text;
int console_input_enabled = 0;
QString key_buffer;
ConsoleViewHook console_view_hook = nullptr;

static void tell_view(int change, int64_t row, const QString& text) {
  if (console_view_hook) console_view_hook(change, row, text);
}

// Printed text may carry its own line ends: CR LF, LF and CR each end a line.
static QStringList split_console_text(const QString& text) {
  QStringList parts;
  qsizetype start = 0;
  for (qsizetype i = 0; i < text.size(); ++i) {
    QChar c = text[i];
    if (c != u'\n' && c != u'\r') continue;
    parts.append(text.mid(start, i - start));
    // CR LF counts as one line end: "A\r\nB" gives "A" and "B" with no empty line between them.
    if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
    start = i + 1;
  }
  // The remainder is kept even when empty, so "A\n" gives "A" and an empty line, and the result
  // has at least one part.
  parts.append(text.mid(start));
  return parts;
}

static bool has_line_end(const QString& text) {
  return text.contains(u'\n') || text.contains(u'\r');
}

// Rows that point into the list move up with it; a row whose line is gone
// is no row any more.
static void remove_first_console_line() {
  console_lines.removeFirst();
  // Row 5 becomes 4 and keeps its text; row 0 becomes -1, which puts writing back to appending.
  if (console_row >= 0 && --console_row < 0) console_row_text.clear();
  if (console_input_row >= 0) --console_input_row;
  tell_view(console_first_line_removed, 0, QString());
}

static void add_one_line(const QString& text) {
  console_lines.append(text);
  set_last_output_text(QStringLiteral("Last output: ") + text);
  // The view hears of the new line before the list is trimmed. With 2000 lines present it is told
  // of index 2000, then of the removal that moves that line to 1999, so it must apply the changes
  // in order.
  tell_view(console_line_appended, console_lines.size() - 1, text);
  while (console_lines.size() > console_line_limit) remove_first_console_line();
}

// Appends at the end whatever row is selected; write_console_line is the one that honours
// console_row.
void console_add_line(const QString& text) {
  if (!has_line_end(text)) {
    add_one_line(text);
    return;
  }
  for (const QString& part : split_console_text(text)) add_one_line(part);
}

static void write_one_line(const QString& text) {
  if (console_row < 0 || console_row >= console_lines.size()) {
    console_row = -1;
    console_row_text.clear();
    add_one_line(text);
    return;
  }
  QString row_text = text;
  // Only the columns the new text covers change: "BYE" over "HELLO WORLD" gives "BYELO WORLD".
  if (console_row_text.size() > text.size()) row_text += console_row_text.mid(text.size());
  console_lines[console_row] = row_text;
  set_last_output_text(QStringLiteral("Last output: ") + text);
  tell_view(console_line_replaced, console_row, row_text);
  // The next write goes to the row below, whose present text is fetched for the same merge; past
  // the last line, writing falls back to appending.
  ++console_row;
  if (console_row < console_lines.size()) {
    console_row_text = console_lines[console_row];
  } else {
    console_row = -1;
    console_row_text.clear();
  }
}

void write_console_line(const QString& text) {
  if (!has_line_end(text)) {
    write_one_line(text);
    return;
  }
  for (const QString& part : split_console_text(text)) write_one_line(part);
}

void flush_console_line() {
  if (pending_console_line.isEmpty()) return;
  QString text = pending_console_line;
  // Emptied before the write, because the write calls the view hook, and console_text_with_pending
  // would otherwise show the same text twice.
  pending_console_line.clear();
  write_console_line(text);
}

void print_console_line(const QString& text) {
  flush_console_line();
  // An empty text only finishes the pending line and adds no blank one.
  if (!text.isEmpty()) write_console_line(text);
}

void set_console_row(int64_t row) {
  if (row < 0) {
    console_row = -1;
    console_row_text.clear();
    return;
  }
  // Capped so that the filling below cannot pass the line limit: row 5000 becomes 1999.
  if (row >= console_line_limit) row = console_line_limit - 1;
  // Blank lines are added until the row exists: with 3 lines, row 5 adds indexes 3, 4 and 5. The
  // status bar's last output stays as it was.
  while (row >= console_lines.size()) {
    console_lines.append(QString());
    tell_view(console_line_appended, console_lines.size() - 1, QString());
  }
  console_row = row;
  console_row_text = console_lines[row];
}

void replace_console_line(int64_t row, const QString& text) {
  // A row of -1, as left when the line has scrolled out of the list, is ignored.
  if (row < 0 || row >= console_lines.size()) return;
  console_lines[row] = text;
  tell_view(console_line_replaced, row, text);
}

// Channel 0 and below mean the console, where the line is appended; a positive channel gets the
// text with CR LF added.
void print_to_channel(int64_t channel, const QString& text) {
  if (channel <= 0) {
    console_add_line(text);
    return;
  }
  write_to_channel(channel, text + QStringLiteral("\r\n"));
}

void print_text_lines(int64_t channel, const QString& text) {
  flush_console_line();
  int64_t count = count_text_lines(text);
  QStringList lines = text.split(u'\n');
  for (int64_t i = 0; i < count && i < lines.size(); ++i) {
    print_to_channel(channel, lines[i]);
    // A failed write stops the remaining lines, so the first error is the one reported.
    if (error_flag) return;
  }
}

// The model is emptied completely before the view is told; the input box is left alone.
void clear_console_output() {
  console_lines.clear();
  pending_console_line.clear();
  console_row = -1;
  console_row_text.clear();
  console_input_row = -1;
  tell_view(console_cleared, 0, QString());
}

QString console_text_with_pending() {
  QString text;
  for (const QString& line : console_lines) text += line + u'\n';
  if (!pending_console_line.isEmpty()) text += pending_console_line + u'\n';
  return text;
}

void set_console_input_box(const QString& label, int enabled, int focus) {
  console_input_label = label;
  console_input_text.clear();
  console_input_enabled = enabled;
  // The hook's row argument carries the focus request here, not a line index.
  tell_view(console_input_box_changed, focus, label);
}

// ---- error reports ----

static QString error_status_text(int64_t source_line, const QString& message) {
  return QStringLiteral("Error in ") + line_label_text(source_line).toLower() + QStringLiteral(": ") + message;
}

static const StatementRecord* statement_at(int64_t index) {
  if (index < 1 || index > statement_count) return nullptr;
  return &statement_table[index];
}

void show_error_box(const QString& title, int64_t source_line, const QString& statement_text,
                    const QString& message) {
  QString text = line_label_text(source_line) + QStringLiteral(":\n    ") + statement_text.trimmed() +
                 QStringLiteral("\n\n") + message;
  show_message_box(box_error, box_title(title), text);
}

void report_runtime_error() {
  // error_line wins when it names a statement in the table; otherwise the statement being run is
  // blamed.
  int64_t index = error_line >= 1 && error_line <= statement_count ? error_line : current_statement;
  const StatementRecord* statement = statement_at(index);
  int64_t source_line = statement ? statement->source_line : 0;
  QString statement_text = statement ? statement->statement_text : QString();
  // The message, source line and statement text are copied before the run is ended, so nothing
  // below depends on the error state or the statement record any longer.
  QString message = error_message;
  // An unfinished PRINT line is shown before the error is.
  flush_console_line();
  mark_current_line(source_line);
  end_program_run(error_status_text(source_line, message));
  show_error_box(QStringLiteral("Error"), source_line, statement_text, message);
}

int report_statement_error(int64_t statement_index, const QString& message) {
  const StatementRecord* statement = statement_at(statement_index);
  int64_t source_line = statement ? statement->source_line : 0;
  // While checking, faults are collected in the problem list, with no line mark, status text or
  // message box.
  if (check_mode) {
    add_problem(source_line, message);
    return 0;
  }
  mark_current_line(source_line);
  set_status_text(error_status_text(source_line, message));
  show_error_box(QStringLiteral("Error"), source_line, statement ? statement->statement_text : QString(), message);
  return 0;
}

void reset_console() {
  clear_console_output();
  console_input_label = QStringLiteral("Input:");
  console_input_text.clear();
  console_input_enabled = 0;
  // Unread keys are dropped so that a later INKEY$ does not receive them.
  key_buffer.clear();
}

}  // namespace tarvelo
