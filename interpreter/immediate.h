#pragma once
#include <QString>

namespace tarvelo {

// A command of the command box is running (from the start to the end of
// run_typed_command); tracing and debugger stops are off meanwhile.
extern int at_prompt;
// The running command started while no program ran.
extern int prompt_without_run;

// The refusal an INPUT raises in a command typed in the box (outside a SUB
// called from it, which has a message of its own).
extern const QString prompt_input_refusal;

// Runs one command of the command box (or of the Pico Device window's
// buttons) at once; its output and its error go to the console.
void run_typed_command(const QString& text);

// Words that only make sense inside a program: the box refuses them.
bool is_program_only_keyword(const QString& keyword);

// The statement the box will execute for a trimmed command: a bare
// expression becomes a PRINT. keyword_out receives the keyword as read.
QString immediate_statement_text(const QString& command, QString* keyword_out);

void reset_immediate();

}  // namespace tarvelo
