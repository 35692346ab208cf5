#pragma once
#include <cstdint>
#include <QString>
#include "interpreter/evaluator.h"

namespace tarvelo {

// Checks the count and kinds of the evaluated arguments, then computes the
// value into out; on an error out is left as it was.
void call_builtin_function(const QString& name, ArgumentArray& args, int64_t count, ValueRecord& out);
// The same with the function's rule found once beforehand (a compiled
// call's): find_builtin_rule never fails, a name of no rule gets the rule
// call_builtin_function would use for it.
struct BuiltinRule;
const BuiltinRule* find_builtin_rule(const QString& name);
void call_builtin_rule(const BuiltinRule* rule, const QString& name, ArgumentArray& args, int64_t count,
                       ValueRecord& out);
// LEN, VAL or ASC of one text, as the call of its rule with that one string
// gives it (none of them can raise); false for any other rule.
bool quick_text_function(const BuiltinRule* rule, const QString& text, double& out);
// Whether the rule is STR$'s, whose one-argument form is number_to_text.
bool is_str_rule(const BuiltinRule* rule);
// A one-number function (ABS, INT, SIN, SQR and the like) of x, as the
// call of its rule with that one number gives it; false, nothing raised,
// for any other rule and for x outside the function's domain.
bool quick_number_function(const BuiltinRule* rule, double x, double& out);

// TRIM$: drops the characters of the set from the start ("L"), the end
// ("R") or both ("B").
QString trim_characters(const QString& text, const QString& set, const QString& where);
// FIELD$: field n (from 1) of the text, split at any delimiter character
// outside quotes, with the spaces at both its ends trimmed.
QString extract_field(const QString& text, int64_t n, const QString& delimiters, const QString& quotes);

// RANDOMIZE: the same seed gives RND the same sequence again.
void seed_random(int64_t seed);
// RND and MATH(RAND): from 0 up to but not including 1, from the one
// generator RANDOMIZE seeds.
double random_fraction();

void reset_builtins();

}  // namespace tarvelo
