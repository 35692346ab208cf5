#pragma once
#include <QString>

namespace tarvelo {

// The statement is part of a single-line IF or comes from the command box.
extern int in_single_line_if;
extern int in_execute;
extern int option_explicit;
extern int option_default;  // 0 float, 1 integer, 2 string
extern int option_base;
// OPTION AUTORUN: "On", "Off" or a flash slot "1" to "3".
extern QString autorun_setting;

// The 116 statement keywords this interpreter carries out, each between "|".
extern const QString simulated_command_list;
bool is_simulated_command(const QString& keyword);

// Runs one statement; errors are left pending for the caller.
void execute_statement(const QString& text);
// The same for statement index of the program table, whose text is given.
void execute_table_statement(int64_t index, const QString& text);
void refuse_in_single_line_if(const QString& what);
void execute_text_command(const QString& rest);

void reset_executor();

}  // namespace tarvelo
