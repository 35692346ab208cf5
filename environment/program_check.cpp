// The whole-program check and its problem list.

#include "environment/program_check.h"

namespace tarvelo {

std::vector<CheckProblem> problem_list;

void add_problem(int64_t source_line, const QString& message) {
  if (static_cast<int>(problem_list.size()) >= max_check_problems) return;
  problem_list.push_back({source_line, message});
}

void clear_check_problems() { problem_list.clear(); }

// The check of each statement against the board lists is not built yet, so
// it finds nothing and a run starts at once.
int check_program() {
  clear_check_problems();
  return 0;
}

}  // namespace tarvelo
