#pragma once
#include <QString>

namespace tarvelo {

// The commands that act on the program in the code window: NEW, LIST,
// SAVE, LOAD, RUN, CHAIN, EDIT, AUTOSAVE, UPDATE FIRMWARE and CPU. None of
// them runs a program itself: a restart goes through deferred_action.

// The options of the open AUTOSAVE window.
extern int autosave_crunch;
extern int autosave_append;

// keyword is one of the ten, rest the statement text after it.
void prompt_command(const QString& keyword, const QString& rest);

// text (LF line ends) becomes the program, its file path (empty: untitled);
// keep leaves the variables and the VAR SAVE file alone (CHAIN); with run
// the main loop restarts the run with cmdline as MM.CMDLINE$. 0 done, or
// the error raised (the save-changes question was cancelled).
int load_program_from_command(const QString& text, const QString& path, int run, int keep,
                              const QString& cmdline);

// Comments, REM lines, blank lines and blank runs outside strings taken
// out; every line ends in LF.
QString crunch_program_text(const QString& text);

// Size of an LF text as a file holds it: UTF-8 with CR LF line ends.
qsizetype saved_text_size(const QString& lf_text);

void reset_program_commands();

}  // namespace tarvelo
