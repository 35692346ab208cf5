// Assignment, INC, substring assignment, setting the clock, READ and RESTORE.

#include "interpreter/assignment.h"
#include "interpreter/errors.h"

namespace tarvelo {

void assignment_statement(const QString& text) { raise_error(QStringLiteral("Assignment is not simulated yet")); }
void inc_command(const QString& rest) { raise_error(QStringLiteral("INC is not simulated yet")); }
void set_clock_command(const QString& keyword, const QString& rest) { raise_error(keyword + QStringLiteral(" is not simulated yet")); }
void substring_assignment(const QString& keyword, const QString& rest) { raise_error(keyword + QStringLiteral(" is not simulated yet")); }
void read_command(const QString& rest) { raise_error(QStringLiteral("READ is not simulated yet")); }
void restore_command(const QString& rest) { raise_error(QStringLiteral("RESTORE is not simulated yet")); }

}  // namespace tarvelo
