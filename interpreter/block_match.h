#pragma once
#include <cstdint>
#include <QHash>
#include <QString>

namespace tarvelo {

extern QHash<QString, int64_t> procedure_map;
extern QHash<QString, int> function_names;
// Set by the program check so preparation faults become problems.
extern int check_mode;

// The first structure fault of the last match: its statement (0 when the
// match succeeded) and its message, for the check and for tests.
extern int64_t block_fault_statement;
extern QString block_fault_message;

// Slots per block stack: index 0 always holds 0, so 256 blocks fit, and the
// 255th open block is refused at the statement after it.
constexpr int64_t block_stack_slots = 257;
constexpr int64_t max_open_blocks = 255;

// 1 when every block is matched; 0 after reporting the first fault.
int match_blocks();

void reset_block_match();

}  // namespace tarvelo
