// Window 3, "Find/Replace": made on demand near the editor with its
// controls at their fixed places, filled from the selection, the stored
// options and the histories, read back into the find state before every
// search, and destroyed when closed. The searching and replacing are
// find_replace.cpp's.

#include "environment/find_replace.h"
#include <algorithm>
#include "environment/code_window.h"
#include "environment/editor_messages.h"
#include "environment/numbers.h"
#include "environment/tool_windows.h"
#include "environment/windows.h"
#include "platform/control_rows.h"
#include "platform/desktop.h"

namespace tarvelo {

namespace {

// In creation order: the frame before the boxes that stand on it.
const ControlRow find_control_rows[] = {
    {control_find_label, control_label, "Search for:", 10, 16, 100, 20},
    {control_find_text, control_editable_combo, "", 118, 12, 432, 24},
    {control_replace_with_box, control_check_box, "Replace with:", 22, 44, 94, 20},
    {control_replace_text, control_editable_combo, "", 118, 42, 432, 24},
    {control_find_options_frame, control_frame, "", 10, 72, 540, 76},
    {control_find_case, control_check_box, "Case Sensitive", 22, 82, 250, 20},
    {control_find_whole_words, control_check_box, "Whole Words only", 22, 102, 250, 20},
    {control_find_in_selection, control_check_box, "Search inside Selection only", 22, 122, 250, 20},
    {control_find_no_comments, control_check_box, "Don't search in Comments", 290, 82, 250, 20},
    {control_find_no_strings, control_check_box, "Don't search in Strings", 290, 102, 250, 20},
    {control_find_auto_wrap, control_check_box, "AutoWrap at end of file", 290, 122, 250, 20},
    {control_find_next, control_default_button, "Find Next", 10, 160, 100, 26},
    {control_find_previous, control_button, "Find Previous", 116, 160, 112, 26},
    {control_replace, control_button, "Replace", 240, 160, 100, 26},
    {control_replace_all, control_button, "Replace All", 346, 160, 100, 26},
    {control_find_close, control_button, "Close", 464, 160, 86, 26},
    {control_find_message, control_label, "", 12, 194, 536, 20},
};

// The option boxes and the flags they stand for.
struct FindOptionBox {
  int control;
  int* option;
};

// Used in both directions: create_find_controls copies the flags into the boxes and
// read_find_options copies the boxes back. The box for find_in_selection is left out because its
// flag also depends on the range having text.
const FindOptionBox find_option_boxes[] = {
    {control_replace_with_box, &replace_enabled},    {control_find_case, &find_case},
    {control_find_whole_words, &find_whole_words},   {control_find_no_comments, &find_no_comments},
    {control_find_no_strings, &find_no_strings},     {control_find_auto_wrap, &find_auto_wrap},
};

bool selection_range_empty() { return find_range_start >= find_range_end; }

// Near the editor: right-aligned 600 from the right edge of the window
// that holds it, 90 below its top.
void place_find_window() {
  // With a holder at x 100 and 1200 wide, the window goes to x 700. A holder whose right edge is
  // under 600 gives 0, so the window never starts left of the screen origin.
  DesktopRect holder = window_place(code_window_detached ? window_code : window_main);
  move_window(window_find, std::max(0, holder.x + holder.width - 600), holder.y + 90);
}

// The two captions left of the fields keep their right edge by the field
// and grow to the left where the font needs more room than their place.
void fit_caption_left(int control) {
  DesktopRect place = control_rect(control);
  int width = control_natural_width(control);
  if (width <= place.width) return;
  int right = place.x + place.width;
  // For "Search for:" the right edge is 10 + 100 = 110: a natural width of 105 moves x to 5, while
  // 120 would give -10 and is held at 2, leaving a width of 108.
  int x = std::max(2, right - width);
  set_control_rect(control, x, place.y, right - x, place.height);
}

}  // namespace

void create_find_controls() {
  make_control_rows(window_find, find_control_rows);
  set_control_alignment(control_find_label, text_align_right);
  fit_caption_left(control_find_label);
  fit_caption_left(control_replace_with_box);
  set_control_colours(control_find_message, 0xC80000, -1);
  fill_history_combo(control_find_text, find_history, find_text);
  fill_history_combo(control_replace_text, replace_history, replace_text);
  // The flags outlive the window, so a newly made one shows the options last used.
  for (const FindOptionBox& box : find_option_boxes) set_control_state(box.control, *box.option);
}

void open_find_window() {
  bool range_chosen = false;
  if (code_window_has_selection()) {
    int64_t start = code_editor_message(control_code_editor_control, sci_get_selection_start);
    int64_t end = code_editor_message(control_code_editor_control, sci_get_selection_end);
    QString text = QString::fromUtf8(code_editor_bytes(control_code_editor_control, start, end));
    // A selection within one line and under 200 UTF-16 units becomes the search text. A longer or
    // multi-line one becomes the search range and leaves find_text as it was.
    if (!text.contains(u'\n') && !text.contains(u'\r') && text.size() < 200) {
      find_text = text;
      set_find_range(0, 0);
    } else {
      set_find_range(start, end);
      range_chosen = true;
    }
  } else {
    set_find_range(0, 0);
  }
  // A window already open is reused and stays where it was moved to.
  if (!window_exists(window_find)) {
    make_tool_window(window_find);
    place_find_window();
  }
  // Needed for a reused window too: read_find_options takes the text from this box before each
  // search and would otherwise bring the old text back.
  set_control_text(control_find_text, find_text);
  set_control_state(control_find_in_selection, range_chosen ? 1 : 0);
  // Must follow set_find_range, since the selection box is enabled only while the range holds
  // text.
  update_find_buttons();
  set_window_title(window_find, QStringLiteral("Find/Replace"));
  show_window(window_find, 1);
  activate_window(window_find);
  focus_control(control_find_text);
  select_control_text(control_find_text);
}

// With the window open and its box empty, this goes on to find_next, which reports that there is
// nothing to search for.
void find_again(int backward) {
  if (find_text.isEmpty() && !window_exists(window_find)) return open_find_window();
  find_next(backward);
}

void read_find_options() {
  // Comes before the window test, so the range follows edits even while the window is closed; the
  // texts and options then keep their last values.
  follow_find_range();
  if (!window_exists(window_find)) return;
  find_text = control_text(control_find_text);
  replace_text = control_text(control_replace_text);
  for (const FindOptionBox& box : find_option_boxes) *box.option = control_state(box.control);
  // A tick left on after the range's text was deleted counts as off, so the search covers the
  // whole text instead of an empty range.
  find_in_selection = control_state(control_find_in_selection) && !selection_range_empty() ? 1 : 0;
}

void store_find_window_options() {
  if (window_exists(window_find)) read_find_options();
}

void fill_history_combo(int combo, const QString& list, const QString& text) {
  clear_control_items(combo);
  // Splitting an empty history still yields one empty entry, which the test below drops.
  for (const QString& entry : list.split(u'\t'))
    if (!entry.isEmpty()) add_control_item(combo, entry);
  set_control_text(combo, text);
}

void refill_find_histories(int with_replace) {
  if (!window_exists(window_find)) return;
  // find_next has just read find_text from this box, so the refill puts back what the user typed.
  fill_history_combo(control_find_text, find_history, find_text);
  if (with_replace) fill_history_combo(control_replace_text, replace_history, replace_text);
}

void show_replaced_count_in_find_window(const QString& replaced) {
  if (window_exists(window_find)) set_window_title(window_find, QStringLiteral("Find/Replace  -  ") + replaced);
}

void set_replace_enabled(int on) {
  replace_enabled = on ? 1 : 0;
  // Enables the replace field before the focus moves to it.
  update_find_buttons();
  if (replace_enabled) focus_control(control_replace_text);
}

void update_find_buttons() {
  if (!window_exists(window_find)) return;
  follow_find_range();
  // While the program runs unpaused only the two buttons are locked; the replacement text can
  // still be edited.
  int can_replace = replace_enabled && !code_window_read_only() ? 1 : 0;
  set_control_enabled(control_replace_text, replace_enabled);
  set_control_enabled(control_replace, can_replace);
  set_control_enabled(control_replace_all, can_replace);
  set_control_enabled(control_find_in_selection, selection_range_empty() ? 0 : 1);
}

void close_find_window() {
  if (window_exists(window_find)) {
    // The controls' contents go with the window, so they are read first.
    read_find_options();
    destroy_window(window_find);
  }
  // Cleared after the read, which may set it again; a later find_again without the window then
  // searches the whole text.
  find_in_selection = 0;
  activate_window(code_window_detached ? window_code : window_main);
  focus_control(control_code_editor_control);
}

}  // namespace tarvelo
