#pragma once
#include <cstdint>
#include <QString>
#include "interpreter/evaluator.h"

namespace tarvelo {

// Every function and MM. name the evaluator knows, each between "|".
extern const QString builtin_function_list;
bool is_builtin_function(const QString& name);

void call_builtin_function(const QString& name, ArgumentArray& args, int64_t count, ValueRecord& out);

// RANDOMIZE: the same seed gives RND the same sequence again.
void seed_random(int64_t seed);

void reset_builtins();

}  // namespace tarvelo
