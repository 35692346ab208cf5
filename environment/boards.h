#pragma once
#include <QHash>
#include <QString>

namespace tarvelo {

// The chosen board's command lists; nothing is refused until they load.
extern int board_lists_loaded;
extern QHash<QString, int> board_commands;
extern QHash<QString, int> board_functions;
extern QString board_name;

bool webmite_board();

}  // namespace tarvelo
