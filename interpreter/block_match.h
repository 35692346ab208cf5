#pragma once
#include <QHash>
#include <QString>

namespace tarvelo {

extern QHash<QString, int64_t> procedure_map;
extern QHash<QString, int> function_names;
// Set by the program check so preparation faults become problems.
extern int check_mode;

// 1 when every block is matched; 0 after reporting the first fault.
int match_blocks();

void reset_block_match();

}  // namespace tarvelo
