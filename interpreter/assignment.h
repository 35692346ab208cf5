#pragma once
#include <QString>

namespace tarvelo {

void assignment_statement(const QString& text);
void inc_command(const QString& rest);
void set_clock_command(const QString& keyword, const QString& rest);
void substring_assignment(const QString& keyword, const QString& rest);
void read_command(const QString& rest);
void restore_command(const QString& rest);

}  // namespace tarvelo
