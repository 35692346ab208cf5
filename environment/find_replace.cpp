// Searching and replacing in the code window: Find Next and Find Previous
// with their options, Replace and Replace All, the two histories and the
// search range. Window 3's controls are find_window.cpp's; the text and the
// styles the colouring gave it are the code window's.
//
// The search range is a hidden indicator of the editor rather than two
// numbers alone: the editor moves an indicator with every edit (typing,
// Undo, a paste, the capitals), so a range taken from a selection keeps
// covering the same text and Replace All never reaches outside it.

#include "environment/find_replace.h"
#include <algorithm>
#include "environment/code_colouring.h"
#include "environment/code_window.h"
#include "environment/editor_messages.h"
#include "environment/numbers.h"
#include "environment/status_bar.h"
#include "platform/desktop.h"

namespace tarvelo {

enum : int {
  sc_find_match_case = 4,
  indic_hidden = 5,
};

QString find_text;
QString replace_text;
QString find_history;
QString replace_history;
int find_case = 0;
int find_whole_words = 0;
int find_no_comments = 0;
int find_no_strings = 0;
int find_auto_wrap = 1;
int replace_enabled = 0;
int find_in_selection = 0;
int64_t find_range_start = 0;
int64_t find_range_end = 0;

static bool have_editor() { return control_kind(control_code_editor_control) == control_code_editor; }

static intptr_t sci(unsigned message, uintptr_t wparam = 0, intptr_t lparam = 0) {
  return code_editor_message(control_code_editor_control, message, wparam, lparam);
}

static uintptr_t at(int64_t position) { return static_cast<uintptr_t>(position); }
static int64_t text_length() { return sci(sci_get_length); }
static int64_t line_of(int64_t position) { return sci(sci_line_from_position, at(position)); }

// ---- the search range ------------------------------------------------------

void set_find_range(int64_t start, int64_t end) {
  find_range_start = 0;
  find_range_end = 0;
  if (!have_editor()) return;
  int64_t length = text_length();
  start = std::clamp<int64_t>(start, 0, length);
  end = std::clamp<int64_t>(end, start, length);
  sci(sci_indic_set_style, indicator_find_range, indic_hidden);
  sci(sci_set_indicator_current, indicator_find_range);
  sci(sci_indicator_clear_range, 0, length);
  if (end <= start) return;
  sci(sci_indicator_fill_range, at(start), end - start);
  find_range_start = start;
  find_range_end = end;
}

void follow_find_range() {
  find_range_start = 0;
  find_range_end = 0;
  if (!have_editor()) return;
  // The indicator is one run: edits shrink, grow or move it, never split it.
  auto value_at = [](int64_t p) { return sci(sci_indicator_value_at, indicator_find_range, p) != 0; };
  int64_t start = value_at(0) ? 0 : sci(sci_indicator_end, indicator_find_range, 0);
  if (start >= text_length() || !value_at(start)) return;
  int64_t end = sci(sci_indicator_end, indicator_find_range, start);
  if (end <= start) return;
  find_range_start = start;
  find_range_end = end;
}

// ---- one search ------------------------------------------------------------

int code_window_search_flags() { return find_case ? sc_find_match_case : 0; }

bool find_hit_excluded(int64_t position) {
  if (!find_no_comments && !find_no_strings) return false;
  // A line's colours depend on that line alone: styling it now is exact
  // even when the timer has not restyled an edit yet.
  style_line(static_cast<int>(line_of(position)));
  int style = static_cast<int>(sci(sci_get_style_at, at(position)) & 31);
  return (style == style_comment && find_no_comments) || (style == style_string && find_no_strings);
}

static bool name_byte_at(int64_t position) {
  if (position < 0 || position >= text_length()) return false;
  return is_editor_word_char(static_cast<int>(sci(sci_get_char_at, at(position)) & 0xff));
}

bool find_hit_whole_word(int64_t start, int64_t end) {
  if (name_byte_at(start) && name_byte_at(start - 1)) return false;
  if (name_byte_at(end - 1) && name_byte_at(end)) return false;
  return true;
}

int64_t search_code(int64_t from, int64_t to, int64_t* match_end) {
  if (!have_editor() || find_text.isEmpty()) return -1;
  QByteArray needle = find_text.toUtf8();
  bool forward = to >= from;
  sci(sci_set_search_flags, static_cast<uintptr_t>(code_window_search_flags()));
  for (;;) {
    sci(sci_set_target_start, at(from));
    sci(sci_set_target_end, at(to));
    int64_t start = code_editor_message_text(control_code_editor_control, sci_search_in_target,
                                             static_cast<uintptr_t>(needle.size()), needle);
    if (start < 0) return -1;
    int64_t end = sci(sci_get_target_end);
    bool whole = !find_whole_words || find_hit_whole_word(start, end);
    if (whole && !find_hit_excluded(start)) {
      if (match_end) *match_end = end;
      return start;
    }
    // Past an excluded hit; past only its first character for a part of a
    // word, since a whole word may overlap it ("aa" in "aaa aa").
    if (!whole) from = forward ? sci(sci_position_after, at(start)) : sci(sci_position_before, at(end));
    else from = forward ? end : start;
    if (forward ? from >= to : from <= to) return -1;
  }
}

// ---- Find Next and Find Previous ---------------------------------------------

static void select_match(int64_t start, int64_t end) {
  sci(sci_set_sel, at(start), end);
  sci(sci_scroll_range, at(end), start);
}

static void report_not_found(int backward) {
  set_control_text(control_find_message, find_auto_wrap ? QStringLiteral("Text not found...")
                                                        : QStringLiteral("Text not found... (no more matches this "
                                                                         "way; tick AutoWrap to go round)"));
  if (find_auto_wrap)
    set_status_text(QStringLiteral("Find: \"") + find_text + QStringLiteral("\" not found"));
  else if (backward)
    set_status_text(QStringLiteral("Find: no more matches before this point (tick AutoWrap to go round)"));
  else
    set_status_text(QStringLiteral("Find: no more matches to the end (tick AutoWrap to go round)"));
}

int find_next(int backward) {
  read_find_options();
  if (find_text.isEmpty()) {
    set_status_text(QStringLiteral("Find: nothing to search for"));
    return 0;
  }
  update_find_history(0);
  if (!have_editor()) return 0;
  int64_t range_start = find_in_selection ? find_range_start : 0;
  int64_t range_end = find_in_selection ? find_range_end : text_length();
  int64_t start = sci(backward ? sci_get_selection_start : sci_get_selection_end);
  if (start < range_start || start > range_end) start = backward ? range_end : range_start;
  int64_t end = 0;
  int64_t found = search_code(start, backward ? range_start : range_end, &end);
  bool wrapped = false;
  if (found < 0 && find_auto_wrap) {
    found = search_code(backward ? range_end : range_start, start, &end);
    wrapped = found >= 0;
  }
  if (found < 0) {
    report_not_found(backward);
    return 0;
  }
  select_match(found, end);
  set_control_text(control_find_message, QString());
  set_status_text(wrapped ? QStringLiteral("Find: wrapped round to the other end")
                          : QStringLiteral("Find: line ") + QString::number(line_of(found) + 1));
  return 1;
}

// ---- Replace and Replace All -------------------------------------------------

static void replace_bytes(int64_t start, int64_t end, const QByteArray& with) {
  sci(sci_set_target_start, at(start));
  sci(sci_set_target_end, at(end));
  code_editor_message_text(control_code_editor_control, sci_replace_target, static_cast<uintptr_t>(with.size()), with);
}

// The program's own edits raise no change notices: colour the lines and
// note the change as a typed one would be.
static void replaced_between(int64_t start, int64_t end) {
  style_lines(static_cast<int>(line_of(start)), static_cast<int>(line_of(end)));
  note_code_edit();
}

// Where Replace and Replace All begin: nothing without a find text or the
// "Replace with:" box, the refusal while the program runs unpaused, and
// both texts into their histories.
static bool replacing_allowed(const QString& refusal) {
  read_find_options();
  if (find_text.isEmpty() || !replace_enabled) return false;
  if (code_window_read_only()) {
    set_status_text(refusal);
    return false;
  }
  update_find_history(1);
  return have_editor();
}

void replace_once() {
  if (!replacing_allowed(QStringLiteral("Replace: stop or pause the program first"))) return;
  int64_t start = sci(sci_get_selection_start);
  int64_t end = sci(sci_get_selection_end);
  int64_t match_end = 0;
  if (end > start && search_code(start, end, &match_end) == start && match_end == end) {
    QByteArray with = replace_text.toUtf8();
    bool inside_range = find_range_start < find_range_end && start >= find_range_start && end <= find_range_end;
    replace_bytes(start, end, with);
    // Set again rather than left to the editor: a replacement at either end
    // of the range would fall outside it.
    if (inside_range) set_find_range(find_range_start, find_range_end + with.size() - (end - start));
    sci(sci_set_sel, at(start), start + with.size());
    replaced_between(start, start + with.size());
  }
  find_next(0);
}

void replace_all() {
  if (!replacing_allowed(QStringLiteral("Replace All: stop or pause the program first"))) return;
  QByteArray with = replace_text.toUtf8();
  int64_t start = find_in_selection ? find_range_start : 0;
  int64_t end = find_in_selection ? find_range_end : text_length();
  int count = 0;
  sci(sci_begin_undo_action);
  for (int64_t from = start; from < end;) {
    int64_t match_end = 0;
    int64_t found = search_code(from, end, &match_end);
    if (found < 0) break;
    replace_bytes(found, match_end, with);
    end += with.size() - (match_end - found);
    from = found + with.size();
    ++count;
  }
  sci(sci_end_undo_action);
  if (find_in_selection) set_find_range(start, end);
  if (count > 0) replaced_between(start, end);
  QString replaced = QString::number(count) + QStringLiteral(" replaced");
  set_status_text(QStringLiteral("Replace All: ") + replaced);
  show_replaced_count_in_find_window(replaced);
}

// ---- histories -------------------------------------------------------------

QString push_history_item(const QString& list, const QString& item) {
  if (item.isEmpty()) return list;
  QStringList entries{item};
  for (const QString& entry : list.split(u'\t')) {
    if (entries.size() >= max_find_history) break;
    if (!entry.isEmpty() && entry != item) entries.append(entry);
  }
  return entries.join(u'\t');
}

void update_find_history(int with_replace) {
  find_history = push_history_item(find_history, find_text);
  if (with_replace) replace_history = push_history_item(replace_history, replace_text);
  refill_find_histories(with_replace);
}

void reset_find_replace() {
  find_text.clear();
  replace_text.clear();
  find_history.clear();
  replace_history.clear();
  find_case = 0;
  find_whole_words = 0;
  find_no_comments = 0;
  find_no_strings = 0;
  find_auto_wrap = 1;
  replace_enabled = 0;
  find_in_selection = 0;
  find_range_start = 0;
  find_range_end = 0;
}

}  // namespace tarvelo
