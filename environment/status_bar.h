#pragma once
#include <QString>
#include "environment/numbers.h"

namespace tarvelo {

// The two fields of the main window's status bar.
extern QString status_text;
extern QString status_last_output;
void set_status_text(const QString& text);
// The last output's field: its text is kept at once, and shown at most
// once a 60 ms tick (show_last_output) and at once when a run ends or
// pauses and when a command from the box has finished.
void set_last_output_text(const QString& text);
void show_last_output();
// Puts the kept texts into a status bar made after they were set.
void show_status_fields();

// Window 0's title: the product and version, the program's file name (or
// "untitled"), " *" while unsaved, and the board in brackets.
QString title_text();
void update_title();

// The Pico Device window's Activity log: "hh:mm:ss", two blanks, the text;
// the last 300 lines are kept.
constexpr int activity_log_line_limit = 300;
void add_activity_line(const QString& text);

void reset_status_bar();

}  // namespace tarvelo
