// The built-in text, number and conversion functions.

#include "interpreter/builtins.h"
#include "interpreter/errors.h"

namespace tarvelo {

const QString builtin_function_list = QStringLiteral("|");

bool is_builtin_function(const QString& name) { return false; }

void call_builtin_function(const QString& name, ArgumentArray& args, int64_t count, ValueRecord& out) {
  raise_error(name + QStringLiteral(" is not simulated yet"));
}

void seed_random(int64_t seed) {}
void reset_builtins() {}

}  // namespace tarvelo
