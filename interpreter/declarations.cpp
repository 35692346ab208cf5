// DIM, LOCAL, CONST, STATIC, REDIM, ERASE and CLEAR.

#include "interpreter/declarations.h"
#include "interpreter/errors.h"

namespace tarvelo {

VariableMap static_store;

void declare_variables(const QString& rest, int mode) { raise_error(QStringLiteral("DIM is not simulated yet")); }
void clear_command(const QString& rest) { raise_error(QStringLiteral("CLEAR is not simulated yet")); }
void erase_command(const QString& rest) { raise_error(QStringLiteral("ERASE is not simulated yet")); }
void redim_command(const QString& rest) { raise_error(QStringLiteral("REDIM is not simulated yet")); }
void static_command(const QString& rest) { raise_error(QStringLiteral("STATIC is not simulated yet")); }

void reset_declarations() { static_store.clear(); }

}  // namespace tarvelo
