#pragma once

namespace tarvelo {

// Window 11, "Tarvelo - AUTOSAVE": a program pasted or typed whole becomes
// the program in memory (or is added to its end), as AUTOSAVE does on the
// board. The crunch and append options are interpreter/program_commands'.
void create_autosave_window();
// Remembers the options, empties the editor, shows the window and puts the
// focus into the editor.
void open_autosave_window(int crunch, int append);
// 0 Cancel (Esc, the close box), 1 Save (F1), 2 Save and Run (F2).
void autosave_finish(int how);

}  // namespace tarvelo
