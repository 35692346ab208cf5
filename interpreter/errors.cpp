// The interpreter's single error slot. Nothing unwinds: a fault is recorded
// once and every reader returns when it sees error_flag. Reporting the error
// to the user belongs to the console.

#include "interpreter/errors.h"
#include "interpreter/program.h"

namespace tarvelo {

int error_flag = 0;
QString error_message;
int64_t error_line = 0;

int raise_error(const QString& message) {
  if (error_flag) return 0;
  error_flag = 1;
  error_message = message;
  error_line = current_statement;
  return 0;
}

void reset_errors() {
  error_flag = 0;
  error_message.clear();
  error_line = 0;
}

QString line_label_text(int64_t source_line) {
  if (source_line < 0) return QStringLiteral("Library line ") + QString::number(-source_line);
  return QStringLiteral("Line ") + QString::number(source_line);
}

}  // namespace tarvelo
