#pragma once
#include <QString>

namespace tarvelo {

// Raises keyword + " is a command that Tarvelo does not simulate yet": the
// one message of every entry point whose feature is not built yet.
void raise_not_simulated(const QString& keyword);

}  // namespace tarvelo
