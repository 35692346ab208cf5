// The status bar's notice and last-output fields: kept as text for the
// interpreter and the tests, and shown in window 0's status bar once it
// exists.

#include "environment/status_bar.h"
#include "platform/desktop.h"

namespace tarvelo {

QString status_text;
QString status_last_output;

void set_status_text(const QString& text) {
  status_text = text;
  set_status_field(0, 0, text);
}

void set_last_output_text(const QString& text) {
  status_last_output = text;
  set_status_field(0, 1, text);
}

void show_status_fields() {
  set_status_field(0, 0, status_text);
  set_status_field(0, 1, status_last_output);
}

void reset_status_bar() {
  status_text.clear();
  status_last_output.clear();
}

}  // namespace tarvelo
