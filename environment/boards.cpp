// Boards and their command lists.

#include "environment/boards.h"

namespace tarvelo {

int board_lists_loaded = 0;
QHash<QString, int> board_commands;
QHash<QString, int> board_functions;
QString board_name;

bool webmite_board() { return board_name.contains(QStringLiteral("WebMite"), Qt::CaseInsensitive); }

}  // namespace tarvelo
