// The one refusal for features that are not built yet.

#include "interpreter/not_simulated.h"
#include "interpreter/errors.h"

namespace tarvelo {

void raise_not_simulated(const QString& keyword) {
  raise_error(keyword + QStringLiteral(" is a command that Tarvelo does not simulate yet"));
}

}  // namespace tarvelo
