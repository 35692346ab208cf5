#pragma once
#include <cstdint>
#include <QString>
#include "interpreter/files.h"
#include "interpreter/immediate.h"
#include "interpreter/saved_variables.h"

namespace tarvelo {

// Entry points of interpreter features that are not built yet; each refuses
// with the not-simulated message until its own file replaces it.
void prompt_command(const QString& keyword, const QString& rest);

// Taken over by the program commands. text (LF line ends) becomes the
// program with its file path (empty: untitled); keep leaves the variables
// and the VAR SAVE file alone; with run the main loop restarts the run with
// cmdline as MM.CMDLINE$. 0 done, or the error raised.
int load_program_from_command(const QString& text, const QString& path, int run, int keep,
                              const QString& cmdline);
// Taken over by the program commands. Comments, REM lines, blank lines and
// blank runs outside strings taken out; every line ends in LF.
QString crunch_program_text(const QString& text);
// Taken over by the program commands. What NEW does once it may: the run
// stopped, the code window emptied and untitled, the machine reset.
void new_program();

}  // namespace tarvelo
