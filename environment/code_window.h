#pragma once
#include <cstdint>
#include <vector>
#include <QString>
#include "environment/code_colouring.h"

namespace tarvelo {

// The code editor's markers and its indicators. Margin 1 shows markers
// 0, 3 and 4 (mask 25); markers 1 and 2 tint whole lines.
enum CodeMarker {
  marker_breakpoint = 0,
  marker_breakpoint_line = 1,
  marker_current_line = 2,
  marker_current_arrow = 3,
  marker_problem = 4,
  indicator_problem = 8,
  indicator_find_range = 9,  // hidden: the Find/Replace search range
};

// Style numbers of the MMBasic colouring.
enum CodeStyle {
  style_other = 0,
  style_comment = 1,
  style_string = 2,
  style_number = 3,
  style_command = 4,
  style_function = 5,
  style_operator = 6,
  style_label = 7,
  style_plain = 32,
  style_line_numbers = 33,
};

// The program text of the code window, with LF line ends.
QString get_program_text();
// Replaces the text: undo emptied, every marker removed, all restyled.
void set_editor_text(const QString& text);
// Moves the current-line markers to a source line (0 or below: none).
void mark_current_line(int64_t source_line);
void clear_current_line_marker();
extern int64_t marked_source_line;

// Set-up at start-up, and the fonts and colours (again after Options > Font).
void set_up_code_editor();
void apply_code_appearance();

// Fills keyword_classes and restyles everything.
void build_keyword_classes();
// The start-up step: the classes from the fixed lists before any board.
void set_keyword_classes();

// Colouring by editor line (from 0).
void style_line(int line);
void style_lines(int first, int last);
void restyle_all_lines();
// Lines changed since the 60 ms timer last restyled; -1: none.
extern int dirty_first_line;
extern int dirty_last_line;

// Options > Capitalise Keywords As You Type: a keyword goes into capitals
// once the character after it is typed (settings: AutoCaps).
extern int capitalise_as_you_type;
// Change notifications are ignored while the program sets the text.
extern int editor_events_suppressed;
// The text differs from saved_text (what was last loaded or saved).
extern int program_modified;
extern QString saved_text;
// Called after the program changed the text itself (comment marks,
// capitals): updates program_modified and the title like a typed change.
void note_code_edit();

// Capitals, comment marks and the context menu.
void on_char_added(int character);
void capitalise_word_before(int64_t position);
void capitalise_keywords_now();
void comment_lines(int comment);
void show_code_context_menu(int x, int y);
// Cut, Copy and Paste of a popup menu by the selection and the run state.
void update_edit_menu(int popup);
// The editor line last right-clicked (or at the caret for the menu key).
extern int64_t context_menu_line;
int64_t last_right_clicked_line();

// Margin clicks: a second click on the same line within the double-click
// time toggles a breakpoint on it.
extern int64_t margin_click_line;
extern int64_t margin_click_time;
void code_margin_clicked(int64_t editor_line);

// Queries and text access. Positions are UTF-8 byte positions.
QString read_code_window_range(int64_t start, int64_t end);
int64_t editor_line_count();
bool code_window_read_only();
bool code_window_has_selection();
// One editor line without its line end, UTF-8 decoded.
QString editor_line_text(int64_t editor_line);

// Markers by editor line (from 0).
int line_markers(int64_t editor_line);
bool any_line_has_marker(int marker);
void remove_marker_everywhere(int marker);
// Breakpoint markers 0 and 1 on source line (editor line + 1).
void set_breakpoint_marker(int64_t source_line, int on);
void clear_breakpoint_markers();

// The check's marks: "!" and squiggle on each editor line, their removal,
// and moving the caret to a line.
void set_problem_markers(const std::vector<int64_t>& editor_lines);
void remove_problem_markers();
void show_problem_line(int64_t editor_line);

void reset_code_window();

}  // namespace tarvelo
