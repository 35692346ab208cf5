#pragma once
#include <QString>

namespace tarvelo {

// The INPUT waiting for its answer: its variable list as written, whether
// it is LINE INPUT, and the console line that shows its prompt.
extern QString input_variables;
extern int line_input_flag;
extern QString input_prompt;

void print_command(const QString& rest);
// Makes line the console's pending line (a PRINT ending in ";" or ","):
// what stands before its last line end is written out as finished lines.
// The line holds no line end before from.
void hold_pending_line(const QString& line, qsizetype from);
// line_mode 1 is LINE INPUT.
void input_command(const QString& rest, int line_mode);
// Enter in the console input box.
void submit_console_input();

void reset_print_input();

}  // namespace tarvelo
