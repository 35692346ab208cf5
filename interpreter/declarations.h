#pragma once
#include <cstdint>
#include <QHash>
#include <QString>
#include "interpreter/variables.h"

namespace tarvelo {

// mode 0 DIM, 1 LOCAL, 2 CONST.
void declare_variables(const QString& rest, int mode);
// INTEGER, FLOAT or STRING at the scan position: true, with the type, when
// one is there.
bool accept_type_word(int64_t& kind, int64_t& is_integer);
void clear_command(const QString& rest);
void erase_command(const QString& rest);
void redim_command(const QString& rest);
void static_command(const QString& rest);

// The new (or re-initialised) record of key in level; nullptr after an error.
VariableRecord* declare_variable(int64_t level, const QString& key, int64_t kind, int64_t is_integer);
// The name before any "(" is one the evaluator takes as a built-in before it
// looks at variables, so it cannot be declared.
bool is_builtin_function_name(const QString& key);
// A name (with its suffix) the evaluator resolves as a built-in function.
bool name_resolves_as_builtin(const QString& name);
// An optional AS INTEGER / FLOAT / STRING; false after an error.
bool read_as_type_clause(int64_t& kind, int64_t& is_integer);
// Copies the STATIC variables of a returning call level into static_store.
void save_static_variables(int64_t level);

// STATIC variables kept between calls, keyed PROCNAME + "|" + KEY.
extern VariableMap static_store;

// "|NAME=least,most" for the built-in functions whose arguments are counted.
extern const QString function_argument_counts;
// The least argument count of a built-in in function_argument_counts; -1
// when it has no entry.
int64_t least_argument_count(const QString& name);

// The statement that declared each global made by a DIM or CONST inside a
// SUB or FUNCTION, so the same statement may declare it again on a later call.
extern QHash<QString, int64_t> declaring_statement;

void reset_declarations();

}  // namespace tarvelo
