#pragma once
#include <cstdint>
#include <QString>
// Window 3 itself: environment/find_window.h; included for the callers.
#include "environment/find_window.h"

namespace tarvelo {

// Searching and replacing in the code window. Positions are the editor's
// UTF-8 byte positions.

constexpr int max_find_history = 15;

extern QString find_text;
extern QString replace_text;
// TAB-joined, most recent first, no repeats, at most max_find_history.
extern QString find_history;
extern QString replace_history;
extern int find_case;
extern int find_whole_words;
extern int find_no_comments;
extern int find_no_strings;
extern int find_auto_wrap;
// The "Replace with:" box is ticked.
extern int replace_enabled;
// "Search inside Selection only" is ticked and the search range is not empty.
extern int find_in_selection;
// The search range; 0 and 0 is the whole text. The editor keeps it as the
// hidden indicator indicator_find_range, so that every edit moves it with
// the text it covers; follow_find_range reads it back.
extern int64_t find_range_start;
extern int64_t find_range_end;
void set_find_range(int64_t start, int64_t end);
void follow_find_range();

// Scintilla's search flags for the options: match case only, since whole
// words are the program's own names (find_hit_whole_word).
int code_window_search_flags();
// A hit inside a comment or a string that the options leave out.
bool find_hit_excluded(int64_t position);
// No name character (letters, digits, "_", ".") runs on past either end of
// the hit where the hit's own end is one.
bool find_hit_whole_word(int64_t start, int64_t end);
// The first hit from one position towards another (backward when to lies
// below from) that the options let count, or -1; its end in match_end.
int64_t search_code(int64_t from, int64_t to, int64_t* match_end = nullptr);

// Find Next (0) and Find Previous (1): 1 when a match was selected.
int find_next(int backward);
// Replace (a selection that is exactly a match, then Find Next) and
// Replace All (in one undo action).
void replace_once();
void replace_all();

// The list with the item first and the rest after it, without empty
// entries or repeats of the item, cut to max_find_history.
QString push_history_item(const QString& list, const QString& item);
// Puts the find text (and with_replace, the replace text) at the front of
// its history and refills the window's combo boxes.
void update_find_history(int with_replace);

void reset_find_replace();

}  // namespace tarvelo
