// PRINT and INPUT from the console: building a PRINT line with its
// separators, TAB and @, the INPUT that puts the run into its answer wait,
// and the answer that Enter in the console input box brings. Files and COM
// ports behind PRINT # belong to the file commands.

#include "interpreter/print_input.h"
#include "environment/console_window.h"
#include "interpreter/calls.h"
#include <cmath>
#include "environment/status_bar.h"
#include "interpreter/console.h"
#include "interpreter/errors.h"
#include "interpreter/evaluator.h"
#include "interpreter/files.h"
#include "interpreter/number_format.h"
#include "interpreter/numeric.h"
#include "interpreter/program.h"
#include "interpreter/run.h"
#include "interpreter/scanner.h"
#include "interpreter/variables.h"

namespace tarvelo {

QString input_variables;
int line_input_flag = 0;
QString input_prompt;

// ---- PRINT ----

static bool at_tab_item() {
  skip_blanks();
  if (scan_pos + 2 > scan_len) return false;
  if (QStringView(scan_text()).mid(scan_pos - 1, 3).compare(u"TAB", Qt::CaseInsensitive) != 0) return false;
  int64_t p = scan_pos + 3;
  while (p <= scan_len && is_blank(scan_text().at(p - 1))) ++p;
  return p <= scan_len && scan_text().at(p - 1) == u'(';
}

// Cut or padded with spaces to exactly width code units.
static QString fit_to_width(const QString& text, int64_t width) {
  if (text.size() >= width) return text.left(width);
  return text + QString(width - text.size(), u' ');
}

// The line a PRINT builds: the line it went on (the console's pending
// line) and what its items added, kept apart so that a loop of PRINT x;
// does not copy the whole line for every statement. An item that rewrites
// the line (@) makes it whole.
struct PrintLine {
  QString start;
  QString added;
  bool whole = false;  // added holds the whole line
  int to_console = 0;

  qsizetype size() const { return whole ? added.size() : start.size() + added.size(); }
  QString& whole_line() {
    if (!whole) {
      added.prepend(start);
      start = QString();
      whole = true;
    }
    return added;
  }
  QString text() const { return whole ? added : start + added; }
};

static bool same_line_storage(const QString& a, const QString& b) {
  return a.constData() == b.constData() && a.size() == b.size();
}

// A console line grown to the longest string wraps before the piece that
// would pass it: what earlier PRINTs left pending becomes a line of its
// own, so a program printing marks without line ends runs on as it does on
// the board's terminal. Not when the items printed meanwhile (a FUNCTION).
static void wrap_pending_line(PrintLine& line, qsizetype piece_size) {
  if (!line.to_console || line.whole || line.start.isEmpty()) return;
  if (line.size() + piece_size <= max_string_length || line.added.size() + piece_size > max_string_length) return;
  if (!same_line_storage(line.start, pending_console_line)) return;
  QString finished = std::move(line.start);
  line.start = QString();
  pending_console_line = QString();
  write_console_line(finished);
}

static bool append_checked(PrintLine& line, const QString& piece) {
  wrap_pending_line(line, piece.size());
  if (string_too_long(line.size() + piece.size())) return false;
  line.added += piece;
  return true;
}

static void tab_item(PrintLine& line) {
  scan_pos += 3;
  accept_token('(');
  double value = evaluate_number();
  if (error_flag) return;
  int64_t column = rounded_integer(value);
  if (error_flag) return;
  if (!accept_token(')')) {
    raise_error(QStringLiteral("Expected )"));
    return;
  }
  if (column > line.size() + 1) {
    if (string_too_long(column - 1)) return;
    line.added += QString(column - 1 - line.size(), u' ');
  }
}

// A pixel position of the 8 x 12 character cell, as a cell number.
static int64_t cell_of(double pixels, double cell) {
  double cells = std::trunc(pixels / cell);
  if (!(cells > 0)) return std::isnan(cells) ? rounded_integer(cells) : 0;
  return rounded_integer(cells);
}

static void at_item(PrintLine& print_line) {
  accept_token('@');
  if (!accept_token('(')) {
    raise_error(QStringLiteral("Expected ( after @"));
    return;
  }
  double x = evaluate_number();
  if (error_flag) return;
  bool has_y = false;
  double y = 0;
  if (accept_token(',')) {
    if (peek_char() != u',') {
      y = evaluate_number();
      has_y = true;
    }
    if (!error_flag && accept_token(',')) evaluate_number();
  }
  if (error_flag) return;
  if (!accept_token(')')) {
    raise_error(QStringLiteral("Expected )"));
    return;
  }
  int64_t column = cell_of(x, 8);
  int64_t row = has_y ? cell_of(y, 12) : 0;
  if (error_flag || !print_line.to_console) return;
  if (string_too_long(column)) return;
  QString& line = print_line.whole_line();
  if (has_y) {
    if (!line.isEmpty()) write_console_line(line);
    pending_console_line.clear();
    set_console_row(row);
    line = fit_to_width(console_row_text, column);
  } else {
    line = fit_to_width(line, column);
  }
}

// One PRINT line from the items at the scan position; line_ends is 0 when
// the list ended in ";" or ",".
static PrintLine format_print_items(const QString& start, int& line_ends, int to_console) {
  PrintLine line;
  line.start = start;
  line.to_console = to_console;
  line_ends = 1;
  while (!error_flag && !at_end_of_statement()) {
    QChar c = peek_char();
    if (at_tab_item()) {
      tab_item(line);
      line_ends = 1;
    } else if (c == u'@') {
      at_item(line);
      line_ends = 1;
    } else if (c == u';') {
      accept_token(';');
      line_ends = 0;
    } else if (c == u',') {
      accept_token(',');
      line_ends = 0;
      append_checked(line, QString(8 - line.size() % 8, u' '));
    } else {
      ValueRecord value;
      evaluate_expression(value);
      if (error_flag) break;
      append_checked(line, value.kind == 0 ? number_to_print_text(value.number) : value.text);
      line_ends = 1;
    }
  }
  return line;
}

// A pending line may carry line ends of its own: what stands before the
// last one is finished and shown now. The line holds none before from: a
// pending line never does.
void hold_pending_line(const QString& line, qsizetype from) {
  const QStringView tail = QStringView(line).sliced(from);
  qsizetype last = std::max(tail.lastIndexOf(u'\n'), tail.lastIndexOf(u'\r'));
  if (last >= 0) last += from;
  if (last < 0) {
    pending_console_line = line;
    return;
  }
  qsizetype head = last;
  if (line[last] == u'\n' && last > 0 && line[last - 1] == u'\r') --head;
  pending_console_line.clear();
  write_console_line(line.left(head));
  pending_console_line = line.mid(last + 1);
}

static void print_to_file() {
  int64_t channel = read_open_file_number();
  if (error_flag) return;
  if (!at_end_of_statement() && !accept_token(',')) {
    raise_error(QStringLiteral("Expected , after the file number"));
    return;
  }
  int line_ends = 1;
  QString text = format_print_items(QString(), line_ends, 0).text();
  if (error_flag) return;
  if (line_ends) text += QStringLiteral("\r\n");
  write_to_channel(channel, text);
}

void print_command(const QString& rest) {
  set_scan_text(rest);
  if (peek_char() == u'#') {
    print_to_file();
    return;
  }
  int line_ends = 1;
  PrintLine items = format_print_items(pending_console_line, line_ends, 1);
  if (error_flag) return;
  // Unless the items printed on their own meanwhile (a FUNCTION), the
  // pending line is still the start and is extended in place.
  QString line;
  qsizetype from = 0;
  if (!items.whole && same_line_storage(items.start, pending_console_line)) {
    from = items.start.size();
    items.start = QString();
    line = std::move(pending_console_line);
    pending_console_line = QString();
    line += items.added;
  } else {
    from = items.whole ? 0 : items.start.size();
    line = items.text();
  }
  if (line_ends) {
    pending_console_line.clear();
    write_console_line(line);
  } else {
    hold_pending_line(line, from);
  }
}

// ---- INPUT ----

void input_command(const QString& rest, int line_mode) {
  // Nothing may wait for an answer inside a nested loop: refuse before the
  // prompt shows.
  if (!nested_input_refusal.isEmpty()) {
    raise_error(nested_input_refusal);
    return;
  }
  set_scan_text(rest);
  QString prompt = line_mode ? QString() : QStringLiteral("? ");
  if (peek_char() == u'"') {
    QString text = evaluate_string_expression();
    if (error_flag) return;
    if (accept_token(';')) {
      prompt = line_mode ? text : text + QStringLiteral("? ");
    } else if (accept_token(',')) {
      prompt = text;
    } else {
      raise_error(QStringLiteral("Expected ; or , after the prompt"));
      return;
    }
  }
  QString list = rest_of_statement();
  if (list.isEmpty()) {
    raise_error(QStringLiteral("INPUT needs a variable"));
    return;
  }
  if (string_too_long(pending_console_line.size() + prompt.size())) return;
  input_variables = list;
  line_input_flag = line_mode;
  input_prompt = pending_console_line + prompt;
  pending_console_line.clear();
  console_add_line(input_prompt);
  console_input_row = console_lines.size() - 1;
  run_state = 3;
  set_console_input_box(QStringLiteral("Input:"), 1, 1);
  show_console(1);
  set_status_text(QStringLiteral("Waiting for input: type it in the console and press Enter"));
}

static QString answer_field(const QStringList& fields, int64_t index) {
  return index < fields.size() ? fields[index].trimmed() : QString();
}

static void store_answer(const QString& answer) {
  set_scan_text(input_variables);
  QStringList fields = answer.split(u',');
  for (int64_t i = 0;; ++i) {
    VariablePlace place = read_variable_reference();
    if (error_flag || !place) return;
    QString text = line_input_flag ? answer : answer_field(fields, i);
    ValueRecord value;
    if (place_kind(place) == 0) set_number_value(value, decimal_text_to_number(text));
    else set_string_value(value, text);
    assign_place(place, value);
    // The list ends at the first variable not followed by ","; what is
    // after it is not read.
    if (line_input_flag || error_flag || !accept_token(',')) return;
  }
}

void submit_console_input() {
  if (run_state == 1 || run_state == 2) {
    // Keys nobody reads are dropped rather than grown without end.
    if (key_buffer.size() + console_input_text.size() + 1 > max_string_length) return;
    key_buffer += console_input_text + u'\r';
    set_console_input_box(console_input_label, console_input_enabled, 0);
    return;
  }
  if (run_state != 3 || paused) return;
  QString answer = console_input_text;
  if (console_input_row >= 0 && console_input_row < console_lines.size()) {
    replace_console_line(console_input_row, input_prompt + answer);
  }
  console_input_row = -1;
  set_console_input_box(QStringLiteral("Keys:"), console_input_enabled, 0);
  clear_error();
  store_answer(answer);
  if (error_flag) {
    if (current_statement >= 2) error_line = current_statement - 1;
    report_runtime_error();
    return;
  }
  run_state = 1;
  set_status_text(QStringLiteral("Running"));
}

void reset_print_input() {
  input_variables.clear();
  line_input_flag = 0;
  input_prompt.clear();
}

}  // namespace tarvelo
