#pragma once
#include <QString>

namespace tarvelo {

// A "|"-separated word list as indented lines of at most 70 characters
// (a longer single word stands alone), sorted ignoring case, each word
// once, without REM; every line ends in CR LF.
QString format_word_list(const QString& words);
// The whole text of the What works window, lines joined with CR LF.
QString what_works_text();

// Window 19: made when it does not exist, filled with what_works_text,
// shown in normal state and activated; again while open, refreshed.
void show_what_works();
// Its text control, in the frame made from its row.
void create_what_works_controls();
// The close box destroys window 19.
void destroy_what_works();
// Control 79 fills the window's inner size.
void layout_what_works_window();

}  // namespace tarvelo
