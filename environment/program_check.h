#pragma once
#include <cstdint>
#include <vector>
#include <QString>

namespace tarvelo {

struct CheckProblem {
  int64_t source_line = 0;
  QString message;
};

constexpr int max_check_problems = 200;
extern std::vector<CheckProblem> problem_list;

void add_problem(int64_t source_line, const QString& message);
void clear_check_problems();
// The whole-program check; gives the number of problems found.
int check_program();

}  // namespace tarvelo
