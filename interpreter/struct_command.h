#pragma once
#include <cstdint>
#include <QString>
#include "interpreter/evaluator.h"
#include "interpreter/structures.h"

namespace tarvelo {

// STRUCT COPY, CLEAR, SWAP, SORT, EXTRACT, INSERT, PRINT, SAVE and LOAD.
void struct_command(const QString& rest);
// STRUCT(FIND ...), STRUCT(SIZEOF ...), STRUCT(OFFSET ...), STRUCT(TYPE ...),
// the scan position after the keyword.
void struct_function(ValueRecord& out);

// Sorts the array of structures ref (the form NAME().MEMBER) by that
// member: stable, flags 1 descending, 2 ignoring case, 4 empty texts last.
void struct_sort(const StructRef& ref, int64_t flags);
// One console line per member of the structure at base + suffix.
void struct_print_members(int64_t level, const QString& base, const QString& suffix, const QString& type_name,
                          const QString& prefix);

}  // namespace tarvelo
