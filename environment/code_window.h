#pragma once
#include <cstdint>
#include <QString>

namespace tarvelo {

// The program text of the code window, with LF line ends.
QString get_program_text();
void set_editor_text(const QString& text);
// Moves the current-line marker to a source line (library lines: none).
void mark_current_line(int64_t source_line);
void clear_current_line_marker();
extern int64_t marked_source_line;

}  // namespace tarvelo
