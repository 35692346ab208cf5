// Interpreter commands whose features are not built yet.

#include "interpreter/interpreter_seams.h"
#include "interpreter/not_simulated.h"
#include "interpreter/errors.h"
#include "interpreter/evaluator.h"
#include "interpreter/variables.h"

namespace tarvelo {

void prompt_command(const QString& keyword, const QString& rest) { raise_not_simulated(keyword); }
void struct_command(const QString& rest) { raise_not_simulated(QStringLiteral("STRUCT")); }
void var_command(const QString& rest) { raise_not_simulated(QStringLiteral("VAR")); }
void longstring_command(const QString& rest) { raise_not_simulated(QStringLiteral("LONGSTRING")); }


void evaluate_bin2str(const QString& name, ValueRecord& out) { raise_function_not_simulated(name); }
void evaluate_array_function(const QString& name, ValueRecord& out) { raise_function_not_simulated(name); }
void struct_function(ValueRecord& out) { raise_function_not_simulated(QStringLiteral("STRUCT")); }
VariablePlace struct_array_member_reference(const QString& name, QString* key_out, int64_t* level_out) {
  raise_error(QStringLiteral("Arrays of structures are not simulated yet (") + name + QStringLiteral(")"));
  return {};
}

}  // namespace tarvelo

// Structure types are not read yet: a TYPE block stops the preparation with
// the not-simulated message at its own statement.
#include "interpreter/console.h"
#include "interpreter/program.h"

namespace tarvelo {

void clear_type_map() {}

int64_t find_end_type(int64_t type_statement) {
  for (int64_t i = type_statement + 1; i <= statement_count; ++i) {
    QString text = statement_table[i].statement_text.toUpper().simplified();
    if (text == QStringLiteral("END TYPE")) return i;
  }
  return 0;
}

bool prescan_type(int64_t type_statement, int64_t end_statement) {
  raise_not_simulated(QStringLiteral("TYPE"));
  report_statement_error(type_statement, error_message);
  return false;
}

bool declare_structure_variable(int64_t level, const QString& name, int64_t dimensions,
                                int64_t upper_bound_1, int64_t upper_bound_2) {
  return false;
}


bool assign_structure(const QString&) { return false; }

bool parse_structure_argument(ValueRecord&) { return false; }
bool is_structure_type_name(const QString&) { return false; }
QString bind_structure_argument(int64_t, const QString&, const QString&, int, const ValueRecord*, int64_t,
                                const QString&) {
  raise_not_simulated(QStringLiteral("STRUCT"));
  return QString();
}

// No flash folder yet, so there is no saved-variables file to remove.
void delete_savedvars() {}

}  // namespace tarvelo
