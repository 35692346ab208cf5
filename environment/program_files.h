#pragma once
#include <QString>

namespace tarvelo {

// The one program of the code window and the .bas file it is tied to.
// Full path of the program's file; empty = untitled.
extern QString program_file;
// file_signature of program_file at the last read or save; empty = none.
extern QString program_file_signature;
// check_file_changed_on_disk is running and must not run again.
extern int disk_check_busy;
// The user declined to reload a file changed on disk: the editor no longer
// matches the disk even if its text returns to saved_text, until a save,
// read or load.
extern int program_differs_from_disk;

// The program has changes the disk does not hold.
bool program_unsaved();

// 1 go on, 0 stop (Cancel, or a save that failed or was cancelled).
int ask_save_changes();
void open_program_file(const QString& path);
// Reads and decodes the file into the editor; 1 read, 0 failed (box shown).
int read_program_file(const QString& path);
// 1 saved, 0 not.
int save_program();
int save_program_file();
int save_program_as();
// 0 closed, 1 refused or cancelled.
int close_program_file();
// 0 done, 1 refused or cancelled.
int new_untitled_program();
// A program a command loads (LF line ends); 1 loaded, 0 cancelled. The
// VAR SAVE file goes with the program it replaces, unless
// keep_saved_variables (a CHAIN, which keeps the variables too).
int load_program_text(const QString& text, const QString& path, int keep_saved_variables = 0);
// Modification time (UTC, nanoseconds) and size; empty when no file is there.
QString file_signature(const QString& path);
// On every window activation: asks once per change of the file on disk.
void check_file_changed_on_disk();
// Empties the console, hides the module windows and clears the watch rows.
void reset_panes();

void reset_program_files();

}  // namespace tarvelo
