#pragma once
#include <QString>

namespace tarvelo {

// The two fields of the main window's status bar.
extern QString status_text;
extern QString status_last_output;
void set_status_text(const QString& text);
void set_last_output_text(const QString& text);
// Puts the kept texts into a status bar made after they were set.
void show_status_fields();

void reset_status_bar();

}  // namespace tarvelo
