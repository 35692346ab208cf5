#pragma once
// Every interpreter feature that once waited here is built in its own file
// now; included so the callers keep compiling. A feature of a later part
// that the interpreter must reach before it exists gets its seam here,
// refusing with the not-simulated message.
#include "interpreter/files.h"
#include "interpreter/immediate.h"
#include "interpreter/program_commands.h"
#include "interpreter/saved_variables.h"
