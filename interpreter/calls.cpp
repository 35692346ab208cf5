// SUB and FUNCTION calls: call frames, arguments by value and by reference,
// leaving a procedure.

#include "interpreter/calls.h"
#include "interpreter/errors.h"

namespace tarvelo {

std::array<CallFrame, max_call_level + 1> call_frames;
int64_t call_depth = 0;

void call_sub(const QString& name, const QString& rest) {
  raise_error(QStringLiteral("SUB calls are not simulated yet"));
}

void call_user_function(const QString& name, ArgumentArray& args, int64_t count, ValueRecord& out) {
  raise_error(QStringLiteral("FUNCTION calls are not simulated yet"));
}

void parse_call_argument(ValueRecord& out) {
  evaluate_expression(out);
  out.ref_name.clear();
}

void leave_procedure() { raise_error(QStringLiteral("END SUB and END FUNCTION are not simulated yet")); }

void reset_calls() {
  for (auto& frame : call_frames) frame = CallFrame();
  call_depth = 0;
}

}  // namespace tarvelo
