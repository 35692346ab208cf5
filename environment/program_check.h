#pragma once
#include <cstdint>
#include <vector>
#include <QHash>
#include <QString>

namespace tarvelo {

struct CheckProblem {
  int64_t source_line = 0;  // negative for a line of the library
  QString message;
};

constexpr int max_check_problems = 200;
// In source-line order after a check; never the same line and message twice.
extern std::vector<CheckProblem> problem_list;

// Set by Check and Deploy: what the real board has but Tarvelo does not
// simulate is then no problem.
extern int deploy_check_mode;

// Words a statement may use without declaring them; a check rebuilds them
// when the chosen board's command or function list has changed since.
extern QHash<QString, int> known_words;
// The words known besides the command and function lists, each between "|".
extern const QString known_word_list;

// 1 when the pair was already listed; else appends it while there is room.
int add_problem(int64_t source_line, const QString& message);
void clear_check_problems();
// The whole-program check; gives the number of problems found. It prepares
// the statement table but never runs a statement.
int check_program();
// Check Program (Ctrl+F7).
void check_command();
// The "Tarvelo - Check" report; with ask set it asks "Run anyway?" and
// gives 1 for Yes. Gives 1 with no problems.
int report_check_problems(int ask);
void mark_problems();
void clear_problem_markers();

// A program text with every comment removed (line ends kept); string
// contents are kept, or blanked when keep_strings is 0.
QString strip_comments_for_scan(const QString& text, int keep_strings);

// Arguments between the bracket at open_pos (0-based) and its partner;
// close_pos is the partner's position, or -1 when there is none.
int64_t count_arguments(const QString& text, qsizetype open_pos, qsizetype& close_pos);
// What count_arguments gives for every bracket of the text, in one pass:
// entry k is the count and partner of a "(" at k outside the strings (the
// other entries 0 and -1), so nested calls cost their length once.
struct BracketArguments {
  int64_t count = 0;
  qsizetype close = -1;
};
void count_every_bracket(const QString& text, std::vector<BracketArguments>& by_position);
QString strip_type_suffix(const QString& name);
// Builds known_words now, whatever they were built from before.
void build_known_words();
// The least and most arguments of a function of function_argument_counts
// (interpreter/declarations.h); false when it has no entry.
bool function_argument_range(const QString& name, int64_t& least, int64_t& most);

void reset_program_check();

}  // namespace tarvelo
