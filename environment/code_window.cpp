// The code window. Until the editor control exists the text is held here.

#include "environment/code_window.h"

namespace tarvelo {

static QString editor_text;
int64_t marked_source_line = 0;

QString get_program_text() { return editor_text; }
void set_editor_text(const QString& text) {
  editor_text = text;
  marked_source_line = 0;
}
void mark_current_line(int64_t source_line) { marked_source_line = source_line; }
void clear_current_line_marker() { marked_source_line = 0; }

}  // namespace tarvelo
