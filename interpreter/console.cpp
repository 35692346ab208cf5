// The console output model: finished lines, the pending PRINT line, the row
// PRINT @ overwrites, and the reports of run and preparation errors.

#include "interpreter/console.h"
#include "interpreter/errors.h"

namespace tarvelo {

QString pending_console_line;
int64_t console_row = -1;
QString console_row_text;

void console_add_line(const QString& text) {}
void write_console_line(const QString& text) {}
void flush_console_line() {}
void print_console_line(const QString& text) {}
void print_text_lines(int64_t channel, const QString& text) {}
void clear_console_output() {
  pending_console_line.clear();
  console_row = -1;
  console_row_text.clear();
}
void report_runtime_error() {}
int report_statement_error(int64_t statement, const QString& message) { return 0; }

void reset_console() { clear_console_output(); }

}  // namespace tarvelo
