// The status bar's notice and last-output fields.

#include "environment/status_bar.h"

namespace tarvelo {

QString status_text;
QString status_last_output;

void set_status_text(const QString& text) { status_text = text; }
void set_last_output_text(const QString& text) { status_last_output = text; }

}  // namespace tarvelo
