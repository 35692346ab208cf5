#pragma once
#include <QString>

namespace tarvelo {

// The WEB statement: rest is the text after the keyword, its sub-commands
// tested in their fixed order against the simulated network; faults are
// raise_error.
void execute_web_command(const QString& rest);
// The WEB sub-command the rest asks for when it is not carried out yet
// ("WEB TCP", ...), else nullptr: the WEB row's form test, which the run's
// admission and the whole-program check both read.
const char* unsimulated_web_form(const QString& rest_upper);

// Reads and ignores the rest of a comma-separated argument list, a bare
// word (a firmware constant, an array with empty brackets) among them.
void skip_remaining_arguments();
// Reads a name that must be a SUB, FUNCTION or label of the program; false
// after raising command + ": no SUB or label called " + the name.
bool read_interrupt_target(const QString& command, QString& name);

}  // namespace tarvelo
