// The one refusal for commands and functions that are not carried out yet.

#include "interpreter/not_simulated.h"
#include "environment/boards.h"
#include "interpreter/errors.h"

namespace tarvelo {

QString not_simulated_text(const QString& what, bool is_function) {
  QString board = board_lists_loaded ? board_name + u' ' : QString();
  return what + QStringLiteral(" is a ") + board +
         (is_function ? QStringLiteral("function") : QStringLiteral("command")) +
         QStringLiteral(" that Tarvelo does not simulate yet");
}

void raise_not_simulated(const QString& what) { raise_error(not_simulated_text(what, false)); }

void raise_function_not_simulated(const QString& name) { raise_error(not_simulated_text(name, true)); }

}  // namespace tarvelo
