// Interpreter commands whose features are not built yet.

#include "interpreter/interpreter_seams.h"
#include "interpreter/not_simulated.h"

namespace tarvelo {

void prompt_command(const QString& keyword, const QString& rest) { raise_not_simulated(keyword); }
void struct_command(const QString& rest) { raise_not_simulated(QStringLiteral("STRUCT")); }
void var_command(const QString& rest) { raise_not_simulated(QStringLiteral("VAR")); }
void longstring_command(const QString& rest) { raise_not_simulated(QStringLiteral("LONGSTRING")); }
void sort_command(const QString& rest) { raise_not_simulated(QStringLiteral("SORT")); }
void math_command(const QString& rest) { raise_not_simulated(QStringLiteral("MATH")); }
void input_from_file(const QString& rest, int line_mode) { raise_not_simulated(line_mode ? QStringLiteral("LINE INPUT #") : QStringLiteral("INPUT #")); }
void open_command(const QString& rest) { raise_not_simulated(QStringLiteral("OPEN")); }
void close_command(const QString& rest) { raise_not_simulated(QStringLiteral("CLOSE")); }
void seek_command(const QString& rest) { raise_not_simulated(QStringLiteral("SEEK")); }

}  // namespace tarvelo
