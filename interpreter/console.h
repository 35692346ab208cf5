#pragma once
#include <cstdint>
#include <QString>
#include <QStringList>

namespace tarvelo {

extern QString pending_console_line;
extern int64_t console_row;
extern QString console_row_text;

void console_add_line(const QString& text);
void write_console_line(const QString& text);
void flush_console_line();
void print_console_line(const QString& text);
void print_text_lines(int64_t channel, const QString& text);
// The console's part of CLS: every line gone, no pending line, no row.
void clear_console_output();
void report_runtime_error();
// A fault found while preparing the program; gives 0.
int report_statement_error(int64_t statement, const QString& message);

void reset_console();

}  // namespace tarvelo
