#pragma once
#include <array>
#include <cstdint>
#include <QHash>
#include <QString>
#include "interpreter/evaluator.h"
#include "interpreter/variables.h"

namespace tarvelo {

constexpr int max_call_level = 64;

struct ByrefBinding {
  QString ref_name;
  int64_t ref_level = 0;
};

// One call level: 0 is the main program.
struct CallFrame {
  VariableMap variables;
  int64_t frame_kind = 0;  // 1 SUB, 2 FUNCTION, 3 interrupt SUB
  int64_t return_statement = 0;
  QString procedure_name;
  int64_t for_base = 0;
  QHash<QString, int> static_names;
  QHash<QString, ByrefBinding> byref_bindings;
};

extern std::array<CallFrame, max_call_level + 1> call_frames;
extern int64_t call_depth;

// A SUB call, with CALL or without; rest is the text after the name.
void call_sub(const QString& name, const QString& rest);
// Runs a user FUNCTION called from an expression to its end.
void call_user_function(const QString& name, ArgumentArray& args, int64_t count, ValueRecord& out);
// Reads one call argument, noting the variable it names for by-reference.
void parse_call_argument(ValueRecord& out);
// END SUB / END FUNCTION / EXIT SUB / EXIT FUNCTION.
void leave_procedure();

void reset_calls();

}  // namespace tarvelo
