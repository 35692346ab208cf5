// The program store: the statement table, the label map and the DATA table,
// and the preparation steps that fill them from the program text. Block links
// are the block matcher's; running statements is the executor's.

#include "interpreter/program.h"
#include "environment/code_window.h"
#include "environment/program_check.h"
#include "environment/variables_view.h"
#include "hardware/fonts.h"
#include "hardware/hardware_seams.h"
#include "hardware/hardware_use.h"
#include "hardware/pin_panel.h"
#include "hardware/pins.h"
#include "hardware/pwm.h"
#include "hardware/servos_window.h"
#include "interpreter/block_match.h"
#include "interpreter/calls.h"
#include "interpreter/declarations.h"
#include "interpreter/errors.h"
#include "interpreter/executor.h"
#include "interpreter/run.h"
#include "interpreter/scanner.h"

namespace tarvelo {

// Turns program text into a flat table of statements and the lookups made from it. load_program
// splits the library text and then the program, and labels and line numbers met on the way are
// tied to the index of the statement that follows. The DATA and declarations passes then walk the
// finished table through the shared scan text, so they depend on the split, and the declarations
// pass also on the block links. reset_interpreter_state chains the steps between runs, without the
// DATA table.
std::vector<StatementRecord> statement_table(101);
int64_t statement_count = 0;
QHash<QString, int64_t> label_map;
QStringList data_items;
std::vector<int64_t> data_lines;
int64_t data_count = 0;
int64_t read_pointer = 0;
QHash<QString, int> predeclared_names;
QString library_text;

void load_program(const QString& text) {
  statement_count = 0;
  label_map.clear();
  reset_font_table();
  // The library goes first and takes the lowest indices. As inserting into label_map replaces an
  // existing key, a label of the program wins over a library label of the same name.
  if (!library_text.isEmpty()) split_program_text(extract_definefont_blocks(library_text), true);
  split_program_text(extract_definefont_blocks(text), false);
}

bool comment_only(const QString& text) {
  QString t = text.trimmed();
  if (t.startsWith(u'\'')) return true;
  t.replace(u'\t', u' ');
  // The blank after REM is part of the test, so REMARK = 1 stays a statement.
  return t.compare(QStringLiteral("REM"), Qt::CaseInsensitive) == 0 ||
         t.left(4).compare(QStringLiteral("REM "), Qt::CaseInsensitive) == 0;
}

void append_statement(const QString& text, int64_t source_line) {
  QString t = text.trimmed();
  if (t.isEmpty() || comment_only(t)) return;
  ++statement_count;
  // Index 0 stays unused, so 101 records hold 100 statements; number 101 makes the table grow to
  // 203. The reference below is taken after this, since a resize can move the records.
  if (statement_count >= static_cast<int64_t>(statement_table.size()))
    statement_table.resize(static_cast<size_t>(statement_count) * 2 + 1);
  StatementRecord& s = statement_table[statement_count];
  s.statement_text = t;
  s.source_line = source_line;
  s.block_partner = 0;
}

bool is_single_line_if(const QString& text) {
  QString t = text.trimmed();
  if (t.size() < 2 || t.left(2).compare(QStringLiteral("IF"), Qt::CaseInsensitive) != 0) return false;
  if (t.size() > 2 && is_name_char(t[2])) return false;
  int64_t then_pos = find_whole_word(t, QStringLiteral("THEN"));
  if (then_pos == 0) return false;
  // then_pos counts from 1. In "IF A THEN B" it is 6, so the text from offset 9 is " B" and the IF
  // is single-line; "IF A THEN" leaves nothing and opens a block.
  return !t.mid(then_pos - 1 + 4).trimmed().isEmpty();
}

static const QString words_not_labels =
    QStringLiteral("|ELSE|ENDIF|LOOP|DO|NEXT|WEND|RETURN|END|CLS|RANDOMIZE|PRINT|REM|");

static QString take_line_number(const QString& line) {
  qsizetype digits = 0;
  while (digits < line.size() && line[digits] >= u'0' && line[digits] <= u'9') ++digits;
  if (digits == 0) return line;
  if (digits < line.size() && line[digits] != u' ') return line;
  label_map.insert(line.left(digits), statement_count + 1);
  return line.mid(digits).trimmed();
}

static QString take_label(const QString& line) {
  if (line.isEmpty() || !is_name_start_char(line[0])) return line;
  qsizetype n = 1;
  while (n < line.size() && is_name_char(line[n])) ++n;
  if (n >= line.size() || line[n] != u':') return line;
  QString name = line.left(n).toUpper();
  // Without this list the first word of "CLS: PRINT 1" would be taken as a label and never run.
  if (words_not_labels.contains(QStringLiteral("|") + name + QStringLiteral("|"))) return line;
  label_map.insert(name, statement_count + 1);
  return line.mid(n + 1).trimmed();
}

void split_program_text(const QString& text, bool library) {
  int64_t line_counter = 0;
  qsizetype start = 0;
  const qsizetype n = text.size();
  while (start < n) {
    qsizetype end = text.indexOf(u'\n', start);
    if (end < 0) end = n;
    ++line_counter;
    int64_t source_line = library ? -line_counter : line_counter;
    QString line = text.mid(start, end - start);
    start = end + 1;
    line.replace(u'\t', u' ');
    // The number is taken first, so in "10 START: CLS" both 10 and START name the same statement.
    line = take_label(take_line_number(line.trimmed()));

    QString statement;
    bool in_string = false;
    for (QChar c : line) {
      if (c == u'"') {
        in_string = !in_string;
        statement += c;
      } else if (in_string) {
        statement += c;
      } else if (c == u'\'') {
        break;
      } else if (c == u':' && !is_single_line_if(statement)) {
        // A colon after a filled THEN part stays in the text: "IF A THEN B : C" is one statement,
        // while "IF A THEN : B" is split.
        append_statement(statement, source_line);
        statement.clear();
      } else {
        statement += c;
      }
    }
    append_statement(statement, source_line);
  }
}

void split_argument_list(const QString& text, QStringList& list) {
  list.clear();
  bool in_string = false;
  int depth = 0;
  qsizetype item_start = 0;
  for (qsizetype i = 0; i < text.size(); ++i) {
    QChar c = text[i];
    if (c == u'"') in_string = !in_string;
    if (in_string) continue;
    if (c == u'(') ++depth;
    else if (c == u')') --depth;
    else if (c == u',' && depth == 0) {
      list.append(text.mid(item_start, i - item_start).trimmed());
      item_start = i + 1;
    }
  }
  // The last item has no comma after it. Empty text therefore gives one empty item, and "1,,2"
  // gives three.
  list.append(text.mid(item_start).trimmed());
}

void build_data_table() {
  data_count = 0;
  read_pointer = 0;
  data_items.clear();
  data_lines.clear();
  QStringList items;
  for (int64_t i = 1; i <= statement_count; ++i) {
    set_scan_text(statement_table[i].statement_text);
    if (read_name() != QStringLiteral("DATA")) continue;
    split_argument_list(rest_of_statement(), items);
    for (const QString& item : items) {
      data_items.append(item);
      // Holds the statement's index, not its source line; the entry at one position belongs to the
      // data item at the same position.
      data_lines.push_back(i);
      ++data_count;
    }
  }
}

// Only what shapes the program's own state runs before the program does:
// options that outlive the run (AUTORUN, WIFI, LCDPANEL) wait for the run.
static bool declaration_statement(const QString& keyword) {
  if (keyword == QStringLiteral("CONST") || keyword == QStringLiteral("DIM") ||
      keyword == QStringLiteral("SETPIN"))
    return true;
  if (keyword != QStringLiteral("OPTION")) return false;
  return accept_keyword(QStringLiteral("EXPLICIT")) || accept_keyword(QStringLiteral("DEFAULT")) ||
         accept_keyword(QStringLiteral("BASE"));
}

void run_declarations_pass() {
  predeclared_names.clear();
  for (int64_t i = 1; i <= statement_count; ++i) {
    const StatementRecord& s = statement_table[i];
    set_scan_text(s.statement_text);
    QString keyword = read_name();
    if (keyword == QStringLiteral("SUB") || keyword == QStringLiteral("FUNCTION")) {
      // Jumps to the end of the routine so its own DIM or CONST lines do not run here. This needs
      // match_blocks to have run first.
      if (s.block_partner > i) i = s.block_partner;
      continue;
    }
    if (!declaration_statement(keyword)) continue;
    current_statement = i;
    clear_error();
    execute_statement(s.statement_text);
    clear_error();
  }
  for (auto it = call_frames[0].variables.cbegin(); it != call_frames[0].variables.cend(); ++it)
    predeclared_names.insert(it.key(), 1);
  // These options counted only for the pass; the run meets the OPTION statements again and starts
  // from the defaults.
  option_default = 0;
  option_base = 0;
  option_explicit = 0;
  clear_error();
  current_statement = 1;
  refresh_pins_view();
  refresh_variables_view();
}

void reset_interpreter_state() {
  // A run steps through the table that is about to be replaced.
  if (run_state != 0) return;
  clear_variable_levels(0);
  call_depth = 0;
  static_store.clear();
  reset_pins();
  load_program(get_program_text());
  if (statement_count > 0) {
    check_mode = 1;
    match_blocks();
    check_mode = 0;
    clear_check_problems();
    run_declarations_pass();
    prescan_hardware_use(true);
  }
  clear_error();
  refresh_pins_view();
  refresh_variables_view();
  forget_servos_view();
  refresh_servos_window();
}

void reset_program_store() {
  statement_table.assign(101, StatementRecord());
  statement_count = 0;
  current_statement = next_statement = 0;
  label_map.clear();
  data_items.clear();
  data_lines.clear();
  data_count = read_pointer = 0;
  predeclared_names.clear();
  // Unlike load_program this forgets the library too, so the next load holds the program's
  // statements alone.
  library_text.clear();
}

}  // namespace tarvelo
