// Interpreter commands whose features are not built yet.

#include "interpreter/interpreter_seams.h"
#include "interpreter/not_simulated.h"

namespace tarvelo {

void var_command(const QString& rest) { raise_not_simulated(QStringLiteral("VAR")); }

// No flash folder yet, so there is no saved-variables file to remove.
void delete_savedvars() {}

}  // namespace tarvelo
