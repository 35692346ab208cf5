#pragma once
#include <cstdint>
#include <vector>
#include <QHash>
#include <QString>
#include <QStringList>
#include "interpreter/run_position.h"

namespace tarvelo {

struct StatementRecord {
  QString statement_text;
  int64_t source_line = 0;  // negative for a line of the library
  int64_t block_partner = 0;
  int64_t block_end = 0;
  int64_t enclosing_do = 0;
  int64_t enclosing_for = 0;
};

// Index 0 is never used, so 0 means "no statement" in every link.
extern std::vector<StatementRecord> statement_table;
extern int64_t statement_count;

// Line numbers as written ("010" is not "10") and label names in upper case,
// each naming the index the next appended statement got.
extern QHash<QString, int64_t> label_map;

extern QStringList data_items;
extern std::vector<int64_t> data_lines;
extern int64_t data_count;
extern int64_t read_pointer;

extern QHash<QString, int> predeclared_names;
extern QString library_text;

void load_program(const QString& text);
void split_program_text(const QString& text, bool library);
// A REM statement or a text that starts with ' : nothing to run.
bool comment_only(const QString& text);
void append_statement(const QString& text, int64_t source_line);
bool is_single_line_if(const QString& text);
void split_argument_list(const QString& text, QStringList& list);
void build_data_table();
void run_declarations_pass();
void reset_interpreter_state();
void reset_program_store();

// Whole-file reading with byte-order-mark detection; CR LF and CR become LF.
QString read_text_file(const QString& path, int& loaded);
int64_t count_text_lines(const QString& text);

}  // namespace tarvelo
