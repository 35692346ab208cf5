#pragma once
#include <QString>

namespace tarvelo {

// Window 3, "Find/Replace": made when opened, destroyed when closed. What
// its buttons do is environment/find_replace's.

// Edit > Find / Replace... (Ctrl+F): a short one-line selection becomes the
// find text, a longer one the search range; the window is made when it does
// not exist, then shown with the search field's text selected.
void open_find_window();
// Its controls, in the frame made from its row when first opened.
void create_find_controls();
// F3 (0) and Shift+F3 (1): opens the window when there is nothing to search
// for and no window, else searches once.
void find_again(int backward);
// The window's texts, boxes and options into the find state (nothing
// without the window).
void read_find_options();
// Before the settings are written: the options of an open window.
void store_find_window_options();
// The combo box's items from a TAB-joined list, then its text.
void fill_history_combo(int combo, const QString& list, const QString& text);
// After a search or replace: the open window's history boxes again, the
// replace one only with with_replace.
void refill_find_histories(int with_replace);
// Replace All's count ("3 replaced") in the open window's title.
void show_replaced_count_in_find_window(const QString& replaced);
// The "Replace with:" box: replacing is on or off; the replace field
// takes the focus when it is on.
void set_replace_enabled(int on);
// Replace and Replace All by the "Replace with:" box and the run state,
// the selection box by the search range.
void update_find_buttons();
// Close and Esc: the options kept, the window destroyed, the code window
// focused.
void close_find_window();

}  // namespace tarvelo
