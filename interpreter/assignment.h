#pragma once
#include <cstdint>
#include <QString>

namespace tarvelo {

void assignment_statement(const QString& text);
// assignment_statement for a text that is NAME = ..., name its upper-case
// plain variable name (not TIMER, no member) ending at name_end; the
// lookup cache keeps the variable's place from one run to the next.
struct VariableLookupCache;
void plain_assignment(const QString& text, const QString& name, int64_t name_end, VariableLookupCache& cache);
void inc_command(const QString& rest);
void set_clock_command(const QString& keyword, const QString& rest);
void substring_assignment(const QString& keyword, const QString& rest);
void read_command(const QString& rest);
void restore_command(const QString& rest);

}  // namespace tarvelo
