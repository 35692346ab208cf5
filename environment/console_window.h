#pragma once
#include <QString>
#include <QStringList>

namespace tarvelo {

// Window 1 as the user left it: shown, above the others, wrapping.
extern int console_visible;
extern int console_always_on_top;
extern int console_word_wrap;

// The command box's history, newest first, at most 20 and no two equal; it
// lives in the settings record, so it is read and saved with the settings.
extern QStringList& command_history;
// The entry Up and Down show; -1 none.
extern int command_history_index;

// The console's boxes and font, and the command box's tooltip and drop-down
// list, from the settings. Safe to call again; show_console calls it first.
void set_up_console_window();
// Window 1's toolbar and controls, in the frame made from its row.
void create_console_window();
void show_console(int on);
// Its controls placed for its size.
void layout_console_window();
// Its normal place into the settings record, and back from it at the
// start-up (the size cut to the screen, Always On Top applied).
void remember_console_place();
void restore_console_place();
// Shown at start-up: the main window keeps the keyboard.
void show_console_behind();
void apply_console_on_top();
void apply_console_word_wrap();
// The console's Always On Top and Word Wrap boxes: stored and applied.
void set_console_on_top(int on);
void set_console_word_wrap(int on);
void apply_console_font();

void clear_console();
// The text the copy commands put on the clipboard.
QString console_copy_text();
QString text_with_crlf(const QString& text);
void copy_console_all();
void copy_console_selection();

// Puts a command at the front of the history, dropping its older copy and
// what is beyond the 20 newest.
void add_to_command_history(const QString& text);
void fill_command_history_list();
void submit_command_box();
// -1 older (Up), 1 newer (Down).
void browse_command_history(int direction);

void reset_console_window();

}  // namespace tarvelo
