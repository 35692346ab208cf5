#pragma once
#include <cstdint>
#include <QString>
#include "interpreter/files.h"
#include "interpreter/immediate.h"

namespace tarvelo {

// Entry points of interpreter features that are not built yet; each refuses
// with the not-simulated message until its own file replaces it.
void var_command(const QString& rest);

// The flash folder's saved-variables file of VAR SAVE: removed when another
// program is opened or loaded.
void delete_savedvars();

}  // namespace tarvelo
