// PRINT and INPUT: output separators, TAB and @, and the INPUT wait.

#include "interpreter/print_input.h"
#include "interpreter/errors.h"

namespace tarvelo {

void print_command(const QString& rest) { raise_error(QStringLiteral("PRINT is not simulated yet")); }
void input_command(const QString& rest, int line_mode) { raise_error(QStringLiteral("INPUT is not simulated yet")); }

}  // namespace tarvelo
