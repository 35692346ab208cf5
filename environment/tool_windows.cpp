// The tool windows: what a window or a feature not built yet tells the
// user when asked for.

#include "environment/tool_windows.h"
#include "environment/status_bar.h"

namespace tarvelo {

QString not_built_yet_text(const QString& what) { return what + QStringLiteral(" is not built yet"); }

void show_not_built_yet(const QString& what) { set_status_text(not_built_yet_text(what)); }

}  // namespace tarvelo
