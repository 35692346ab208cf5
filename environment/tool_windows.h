#pragma once
#include <QString>

namespace tarvelo {

// "WHAT is not built yet", the one text for a window or a feature a later
// issue builds.
QString not_built_yet_text(const QString& what);
// The same text in the status bar.
void show_not_built_yet(const QString& what);

}  // namespace tarvelo
