#pragma once
#include <cstdint>
#include "interpreter/arrays.h"
#include "interpreter/evaluator.h"

namespace tarvelo {

// An expression met a second time at the same place of the same text is
// kept in its read form (operators, literals and names resolved once) and
// evaluated from that form from then on, with the text reading's results,
// errors and end position. True when it was evaluated so; false leaves the
// scan untouched for the text reading.
bool evaluate_cached_expression(ValueRecord& out);

// The same for an element assignment's target NAME(...), the scan position
// at its "(" and the header found in level: what read_element_of does, from
// a cached tree of the indexes from the second meeting on. True when it was
// evaluated so (out is the element, made, or empty after an error; the scan
// is left after the ")"); false leaves the scan to read_element_of.
bool evaluate_cached_target(VariableRecord* header, int64_t level, const QString& name, ElementIndexes& read,
                          VariablePlace& out);

// Bumped whenever what a name means may have changed (the program's
// FUNCTIONs, the board's lists): every cached form is read again.
extern int64_t name_meaning_generation;
inline void names_may_have_changed() { ++name_meaning_generation; }

// How many evaluations came from a cached form (for tests and measurements).
extern int64_t cached_form_evaluations;

void reset_expression_cache();

}  // namespace tarvelo
