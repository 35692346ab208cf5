#pragma once
#include <QHash>
#include <QString>
#include "interpreter/variables.h"

namespace tarvelo {

// mode 0 DIM, 1 LOCAL, 2 CONST.
void declare_variables(const QString& rest, int mode);
void clear_command(const QString& rest);
void erase_command(const QString& rest);
void redim_command(const QString& rest);
void static_command(const QString& rest);

// STATIC variables kept between calls, keyed by procedure and name.
extern VariableMap static_store;

void reset_declarations();

}  // namespace tarvelo
