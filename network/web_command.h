#pragma once
#include <QString>

namespace tarvelo {

// The WEB statement: rest is the text after the keyword, its sub-commands
// tested in their fixed order against the simulated network; faults are
// raise_error.
void execute_web_command(const QString& rest);

// Reads and ignores the rest of a comma-separated argument list, a bare
// word (a firmware constant, an array with empty brackets) among them.
void skip_remaining_arguments();
// Reads a name that must be a SUB, FUNCTION or label of the program; false
// after raising command + ": no SUB or label called " + the name.
bool read_interrupt_target(const QString& command, QString& name);

}  // namespace tarvelo
