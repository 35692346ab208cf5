// Interpreter commands whose features are not built yet.

#include "interpreter/interpreter_seams.h"
#include "interpreter/not_simulated.h"

namespace tarvelo {

void prompt_command(const QString& keyword, const QString& rest) { raise_not_simulated(keyword); }

// Taken over by the program commands.
int load_program_from_command(const QString&, const QString&, int, int, const QString&) {
  raise_not_simulated(QStringLiteral("FLASH"));
  return 1;
}

// Taken over by the program commands.
QString crunch_program_text(const QString& text) {
  raise_not_simulated(QStringLiteral("FLASH"));
  return text;
}

// Taken over by the program commands.
void new_program() { raise_not_simulated(QStringLiteral("NEW")); }

}  // namespace tarvelo
