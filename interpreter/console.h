#pragma once
#include <cstdint>
#include <QString>
#include <QStringList>

namespace tarvelo {

// The console output: one list of lines is the single truth; the Console
// window mirrors it through console_view_hook.
constexpr int64_t console_line_limit = 2000;
extern QStringList console_lines;
extern QString pending_console_line;
extern int64_t console_row;
extern QString console_row_text;
// The line that shows the waiting INPUT's prompt; -1 when there is none.
extern int64_t console_input_row;

// The console input box as the run sees it: "Keys:" while a program runs,
// "Input:" while an INPUT waits and when nothing runs.
extern QString console_input_label;
extern QString console_input_text;
extern int console_input_enabled;
// Keys typed while the program runs, read by INKEY$.
extern QString key_buffer;

enum ConsoleChange {
  console_line_appended = 1,  // row: the new line's index
  console_line_replaced,      // row: the replaced line
  console_first_line_removed,
  console_cleared,
  console_input_box_changed,  // label, text or enabled changed; focus when row is 1
};
// Called after every change of the model, so a view can follow it.
using ConsoleViewHook = void (*)(int change, int64_t row, const QString& text);
extern ConsoleViewHook console_view_hook;

void console_add_line(const QString& text);
void write_console_line(const QString& text);
void flush_console_line();
void print_console_line(const QString& text);
void set_console_row(int64_t row);
// Replaces one line in place (the INPUT line once it is answered).
void replace_console_line(int64_t row, const QString& text);
void print_to_channel(int64_t channel, const QString& text);
void print_text_lines(int64_t channel, const QString& text);
// The console's part of CLS: every line gone, no pending line, no row.
void clear_console_output();
// The whole console as shown: every line, then the pending line if any.
QString console_text_with_pending();
// Sets the input box; focus asks the view to focus it.
void set_console_input_box(const QString& label, int enabled, int focus);

void report_runtime_error();
void show_error_box(const QString& title, int64_t source_line, const QString& statement_text,
                    const QString& message);
// A fault found while preparing the program; gives 0.
int report_statement_error(int64_t statement, const QString& message);

void reset_console();

}  // namespace tarvelo
