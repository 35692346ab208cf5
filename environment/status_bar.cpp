// The notices that tell the user where things stand: the status bar's
// notice and last-output fields (kept as text for the interpreter and the
// tests, and shown once window 0 exists), the main window's title and the
// Pico Device window's Activity log.

#include "environment/status_bar.h"
#include <QTime>
#include "environment/boards.h"
#include "environment/program_files.h"
#include "environment/windows.h"
#include "platform/desktop.h"
#include "platform/files.h"

namespace tarvelo {

QString status_text;
QString status_last_output;

void set_status_text(const QString& text) {
  status_text = text;
  set_status_field(0, 0, text);
}

// Whether status_last_output has changed since the field last showed it:
// laying the status bar out for every PRINT line cost a loop of them most
// of its time.
static bool last_output_waiting = false;

void set_last_output_text(const QString& text) {
  status_last_output = text;
  last_output_waiting = true;
}

void show_last_output() {
  if (!last_output_waiting) return;
  last_output_waiting = false;
  set_status_field(0, 1, status_last_output);
}

void show_status_fields() {
  set_status_field(0, 0, status_text);
  set_status_field(0, 1, status_last_output);
  last_output_waiting = false;
}

QString title_text() {
  QString name = program_file.isEmpty() ? QStringLiteral("untitled") : file_name_of(program_file);
  QString mark = program_unsaved() ? QStringLiteral(" *") : QString();
  return QStringLiteral("Tarvelo (Ver 1.1a) - ") + name + mark + QStringLiteral("  [") + board_name + u']';
}

void update_title() {
  if (window_exists(window_main)) set_window_title(window_main, title_text());
}

void add_activity_line(const QString& text) {
  if (control_kind(control_activity_log) != control_editor) return;
  editor_append_line(control_activity_log, QTime::currentTime().toString(QStringLiteral("hh:mm:ss")) +
                                               QStringLiteral("  ") + text);
  int excess = editor_line_count(control_activity_log) - activity_log_line_limit;
  if (excess > 0) editor_remove_first_lines(control_activity_log, excess);
  editor_scroll_to_end(control_activity_log);
}

void reset_status_bar() {
  status_text.clear();
  status_last_output.clear();
  last_output_waiting = false;
}

}  // namespace tarvelo
