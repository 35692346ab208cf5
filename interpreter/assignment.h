#pragma once
#include <cstdint>
#include <QString>
#include "interpreter/variables.h"

namespace tarvelo {

void assignment_statement(const QString& text);
// assignment_statement for a text that is NAME = ..., name its upper-case
// plain variable name (not TIMER, no member) ending at name_end; the
// lookup cache keeps the variable's place from one run to the next.
void plain_assignment(const QString& text, const QString& name, int64_t name_end, VariableLookupCache& cache);

// What an element assignment NAME(...) = ... keeps from one run to the
// next: its array header's key and last lookup.
struct ElementTargetCache {
  QString header_key;
  VariableLookupCache header;
};
// assignment_statement for a text that is NAME(...) = ..., NAME no SUB and
// no member, name_end where the name ends.
void element_assignment(const QString& text, const QString& name, int64_t name_end, ElementTargetCache& cache);
void inc_command(const QString& rest);
void set_clock_command(const QString& keyword, const QString& rest);
void substring_assignment(const QString& keyword, const QString& rest);
void read_command(const QString& rest);
void restore_command(const QString& rest);

}  // namespace tarvelo
