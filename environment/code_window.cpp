// The code window: the Scintilla component of control 13 set up, coloured
// line by line from code_colouring, its markers and problem squiggle, the
// keyword capitals, comment marks, context menu and the text operations the
// rest of the system uses. Without the control (the headless runner) the
// text is simply held here.

#include "environment/code_window.h"
#include "environment/debugger.h"
#include "environment/editor_messages.h"
#include "environment/status_bar.h"
#include "environment/settings.h"
#include "environment/windows.h"
#include "interpreter/run.h"
#include "platform/clock.h"
#include "platform/desktop.h"

namespace tarvelo {


// Turns requests from the rest of the program into messages to the editor component, and keeps the
// small state that goes with them. Events come back through code_window_notify, which
// set_up_code_editor installs: they restyle lines, widen the dirty range, update the modified
// flag, put a finished keyword in capitals or record clicks. The keyword table must be filled
// before keywords can colour or be capitalised. Editor lines count from 0, while the breakpoint
// and current-line functions take source lines counted from 1.
enum : int {
  sc_mark_circle = 0,
  sc_mark_short_arrow = 4,
  sc_mark_background = 22,
  sc_mark_character = 10000,
  sc_margin_symbol = 0,
  sc_margin_number = 1,
  indic_squiggle = 1,
  sc_case_upper = 1,
  sc_eol_crlf = 0,
  sc_wrap_indent_indent = 2,
  sc_wrap_visual_end_and_margin = 1 | 4,
  sc_key_escape = 7,
  sc_mod_ctrl = 2,
};

static QString held_text;  // the text while there is no editor control
int64_t marked_source_line = 0;
// The first and last editor lines touched by modification notices, both included; -1 in the first
// means that none has been recorded.
int dirty_first_line = -1;
int dirty_last_line = 0;
int capitalise_as_you_type = 0;
// Nonzero while set_editor_text replaces the text, so that notices arriving meanwhile neither
// change program_modified nor capitalise a word.
int editor_events_suppressed = 0;
int program_modified = 0;
// Compared with the result of get_program_text, which has bare line feeds, so it has to be held in
// that form or every program would count as modified.
QString saved_text;
int64_t context_menu_line = -1;
int64_t margin_click_line = -1;
int64_t margin_click_time = 0;

static bool have_editor() { return control_kind(control_code_editor_control) == control_code_editor; }

static intptr_t sci(unsigned message, uintptr_t wparam = 0, intptr_t lparam = 0) {
  return code_editor_message(control_code_editor_control, message, wparam, lparam);
}

static intptr_t sci_text(unsigned message, uintptr_t wparam, const QByteArray& text) {
  return code_editor_message_text(control_code_editor_control, message, wparam, text);
}

// Scintilla keeps colours blue-first.
static intptr_t colour(int r, int g, int b) { return r | (g << 8) | (b << 16); }

static int64_t line_start(int64_t line) { return sci(sci_position_from_line, static_cast<uintptr_t>(line)); }
static int64_t line_end(int64_t line) { return sci(sci_get_line_end_position, static_cast<uintptr_t>(line)); }
static int64_t line_of(int64_t position) { return sci(sci_line_from_position, static_cast<uintptr_t>(position)); }
// The mask keeps a byte of 128 or more, part of a UTF-8 sequence, from appearing as a negative
// number.
static int byte_at(int64_t position) {
  return static_cast<int>(sci(sci_get_char_at, static_cast<uintptr_t>(position)) & 0xff);
}
// A paused program does not count as running here, so edits and capitals are allowed during a
// pause.
static bool program_runs_unpaused() { return run_state != 0 && !paused; }

// ---- text ----------------------------------------------------------------

QString get_program_text() {
  QString text = have_editor() ? code_editor_text(control_code_editor_control) : held_text;
  // The pairs must go first: in the other order each CR LF would become two line feeds.
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(u'\r', u'\n');
  return text;
}

void set_editor_text(const QString& text) {
  marked_source_line = 0;
  dirty_first_line = -1;
  if (!have_editor()) {
    held_text = text;
    return;
  }
  editor_events_suppressed = 1;
  // A running program's editor stays read-only once its text is replaced.
  intptr_t read_only = sci(sci_get_read_only);
  // Scintilla refuses changes to a read-only text, so the flag is lowered for the replacement and
  // put back to its former value afterwards.
  sci(sci_set_read_only, 0);
  set_code_editor_text(control_code_editor_control, text);
  // Otherwise Undo could bring back the text of the previous program.
  sci(sci_empty_undo_buffer);
  // Replacing the text folds every marker onto line 0: none may stay.
  sci(sci_marker_delete_all, static_cast<uintptr_t>(-1));
  sci(sci_set_indicator_current, indicator_problem);
  sci(sci_indicator_clear_range, 0, sci(sci_get_length));
  sci(sci_set_read_only, static_cast<uintptr_t>(read_only));
  editor_events_suppressed = 0;
  restyle_all_lines();
}

// With the control, start and end are byte positions and each byte becomes one character, so
// offsets in the result match editor positions; a letter stored as two UTF-8 bytes comes out as
// two characters. Without it they are character indexes into held_text.
QString read_code_window_range(int64_t start, int64_t end) {
  if (!have_editor()) return held_text.mid(start, end - start);
  return QString::fromLatin1(code_editor_bytes(control_code_editor_control, start, end));
}

int64_t editor_line_count() {
  if (!have_editor()) return held_text.count(u'\n') + 1;
  return sci(sci_get_line_count);
}

QString editor_line_text(int64_t editor_line) {
  if (editor_line < 0 || editor_line >= editor_line_count()) return QString();
  if (!have_editor()) return held_text.split(u'\n').value(editor_line).remove(u'\r');
  return QString::fromUtf8(code_editor_bytes(control_code_editor_control, line_start(editor_line), line_end(editor_line)));
}

bool code_window_read_only() { return have_editor() && sci(sci_get_read_only) != 0; }
bool code_window_has_selection() { return have_editor() && sci(sci_get_selection_empty) == 0; }

// Compares the whole text instead of just noting an edit, so undoing back to the saved text clears
// the flag again. The title is updated only when the flag changes, which keeps calls after each
// edit from redrawing it.
void note_code_edit() {
  if (editor_events_suppressed || program_runs_unpaused()) return;
  int modified = get_program_text() != saved_text ? 1 : 0;
  if (modified == program_modified) return;
  program_modified = modified;
  update_title();
}

// ---- set-up and appearance -------------------------------------------------

static void define_marker(int marker, int shape, intptr_t fore, intptr_t back) {
  sci(sci_marker_define, static_cast<uintptr_t>(marker), shape);
  if (fore >= 0) sci(sci_marker_set_fore, static_cast<uintptr_t>(marker), fore);
  sci(sci_marker_set_back, static_cast<uintptr_t>(marker), back);
}

static void code_window_notify(const CodeEditorNotice& notice);

void set_up_code_editor() {
  code_editor_notice_hook = code_window_notify;
  if (!have_editor()) return;
  sci(sci_set_lexer, 0);  // the container colours the text
  sci(sci_set_code_page, 65001);
  sci(sci_set_eol_mode, sc_eol_crlf);
  sci(sci_set_tab_width, 2);
  sci(sci_set_indent, 2);
  sci(sci_set_use_tabs, 0);
  sci(sci_set_tab_indents, 1);
  sci(sci_set_backspace_unindents, 1);
  sci(sci_set_wrap_visual_flags, sc_wrap_visual_end_and_margin);
  sci(sci_set_wrap_indent_mode, sc_wrap_indent_indent);
  sci(sci_set_wrap_start_indent, 2);
  sci(sci_set_margin_type, 0, sc_margin_number);
  sci(sci_set_margin_mask, 0, 0);
  sci(sci_set_margin_type, 1, sc_margin_symbol);
  sci(sci_set_margin_width, 1, 16);
  // 25 is 1 + 8 + 16, so this margin shows markers 0, 3 and 4. Scintilla paints a marker that is
  // in no margin's mask as a background behind the line's text.
  sci(sci_set_margin_mask, 1, 25);
  sci(sci_set_margin_width, 2, 0);
  sci(sci_set_margin_mask, 2, 0);
  // Scintilla reports clicks only from sensitive margins, so a double click works on the line
  // numbers as well as on the symbols.
  sci(sci_set_margin_sensitive, 0, 1);
  sci(sci_set_margin_sensitive, 1, 1);
  define_marker(marker_breakpoint, sc_mark_circle, colour(150, 0, 0), colour(220, 30, 30));
  define_marker(marker_breakpoint_line, sc_mark_background, -1, colour(255, 200, 200));
  define_marker(marker_current_line, sc_mark_background, -1, colour(255, 240, 140));
  define_marker(marker_current_arrow, sc_mark_short_arrow, colour(120, 80, 0), colour(240, 180, 0));
  // Adding a character code to sc_mark_character makes that character the symbol, here an
  // exclamation mark.
  define_marker(marker_problem, sc_mark_character + '!', colour(220, 0, 0), colour(238, 238, 238));
  sci(sci_indic_set_style, indicator_problem, indic_squiggle);
  sci(sci_indic_set_fore, indicator_problem, colour(230, 0, 0));
  // Esc is Break and Ctrl+D a menu command: the component's own bindings
  // for them (cancel, duplicate) must not act first.
  sci(sci_clear_cmd_key, sc_key_escape);
  // The key code is in the low 16 bits and the modifier keys are above it.
  sci(sci_clear_cmd_key, 'D' | (sc_mod_ctrl << 16));
}

// Bold and italic are only switched on; 0 keeps what the style already has, so the styles must
// have been reset beforehand.
static void set_style(int style, intptr_t fore, int bold, int italic) {
  sci(sci_style_set_fore, static_cast<uintptr_t>(style), fore);
  if (bold) sci(sci_style_set_bold, static_cast<uintptr_t>(style), 1);
  if (italic) sci(sci_style_set_italic, static_cast<uintptr_t>(style), 1);
}

void apply_code_appearance() {
  OptionsSettings& options = settings_record.options;
  if (options.font_name.isEmpty()) options.font_name = QStringLiteral("Consolas");
  if (!have_editor()) return;
  // A size outside 6 to 72, such as 0, is shown as 10, but the setting keeps its value. An empty
  // font name, in contrast, is replaced in the settings themselves.
  int size = options.font_size >= 6 && options.font_size <= 72 ? options.font_size : 10;
  sci_text(sci_style_set_font, style_plain, options.font_name.toUtf8());
  sci(sci_style_set_size, style_plain, size);
  sci(sci_style_set_bold, style_plain, (options.font_style & 256) ? 1 : 0);
  sci(sci_style_set_italic, style_plain, (options.font_style & 512) ? 1 : 0);
  sci(sci_style_set_fore, style_plain, colour(20, 20, 20));
  sci(sci_style_set_back, style_plain, colour(255, 255, 255));
  // Resets every style to the component's default, so the individual colours below must come after
  // it or they would be lost.
  sci(sci_style_clear_all);
  set_style(style_comment, colour(0, 128, 0), 0, 1);
  set_style(style_string, colour(163, 21, 21), 0, 0);
  set_style(style_number, colour(9, 120, 140), 0, 0);
  set_style(style_command, colour(0, 0, 200), 1, 0);
  set_style(style_function, colour(0, 0, 200), 0, 0);
  set_style(style_operator, colour(90, 90, 90), 0, 0);
  set_style(style_label, colour(170, 90, 0), 1, 0);
  // This changes only how keywords are drawn. The text keeps the letters as typed until
  // capitalise_word_before or capitalise_keywords_now replaces them.
  sci(sci_style_set_case, style_command, sc_case_upper);
  sci(sci_style_set_case, style_function, sc_case_upper);
  set_style(style_line_numbers, colour(110, 110, 110), 0, 0);
  sci(sci_style_set_back, style_line_numbers, colour(238, 238, 238));
  // Measured in the line number style, so it has to follow the font settings above.
  sci(sci_set_margin_width, 0, sci_text(sci_text_width, style_line_numbers, QByteArrayLiteral("_99999")));
  restyle_all_lines();
}

// ---- colouring -------------------------------------------------------------

void build_keyword_classes() {
  // The table comes first, because restyling looks every word up in it.
  fill_keyword_classes();
  restyle_all_lines();
}

void set_keyword_classes() { build_keyword_classes(); }

void style_line(int line) {
  if (!have_editor() || line < 0 || line >= editor_line_count()) return;
  int64_t start = line_start(line);
  int64_t content_end = line_end(line);
  // The styles must also cover the line end. For a line starting at 100 with content up to 110 and
  // CR LF after it, next is 112: ten computed styles are followed by two zeros. The last line has
  // no line end, so the text length takes the place of next.
  int64_t next = line + 1 < editor_line_count() ? line_start(line + 1) : sci(sci_get_length);
  QByteArray styles = mmbasic_line_styles(code_editor_bytes(control_code_editor_control, start, content_end));
  styles.append(QByteArray(static_cast<qsizetype>(next - content_end), '\0'));
  if (styles.isEmpty()) return;
  sci(sci_start_styling, static_cast<uintptr_t>(start), 0);
  sci_text(sci_set_styling_ex, static_cast<uintptr_t>(styles.size()), styles);
}

void style_lines(int first, int last) {
  for (int line = first; line <= last; ++line) style_line(line);
}

void restyle_all_lines() {
  if (have_editor()) style_lines(0, static_cast<int>(editor_line_count()) - 1);
}

// ---- notifications ---------------------------------------------------------

static void widen_dirty_range(int64_t line, int64_t lines_added) {
  int64_t last = line + (lines_added > 0 ? lines_added : 0);
  if (dirty_first_line < 0 || line < dirty_first_line) dirty_first_line = static_cast<int>(line);
  if (last > dirty_last_line) dirty_last_line = static_cast<int>(last);
}

// Two clicks on one line within the desktop's double-click time toggle its breakpoint; a single
// click is only remembered. Forgetting the line after a toggle makes a quick third click start a
// new pair instead of toggling back.
void code_margin_clicked(int64_t editor_line) {
  int64_t now = milliseconds_now();
  if (editor_line == margin_click_line && now - margin_click_time <= double_click_interval_ms()) {
    margin_click_line = -1;
    toggle_breakpoint(static_cast<int>(editor_line + 1));
    return;
  }
  margin_click_line = editor_line;
  margin_click_time = now;
}

static void code_window_notify(const CodeEditorNotice& notice) {
  if (notice.control != control_code_editor_control) return;
  switch (notice.kind) {
    case code_notice_style_needed:
      // Goes back to the start of the line where styling stopped, because mmbasic_line_styles
      // needs the whole line: a quote or comment mark further left decides how the rest is
      // coloured.
      style_lines(static_cast<int>(line_of(sci(sci_get_end_styled))), static_cast<int>(notice.line));
      break;
    case code_notice_modified:
      // The range grows even during a run or a text replacement; only note_code_edit holds back
      // then.
      widen_dirty_range(notice.line, notice.lines_added);
      note_code_edit();
      break;
    case code_notice_char_added: on_char_added(notice.character); break;
    case code_notice_margin_click: code_margin_clicked(notice.line); break;
    case code_notice_context_menu: context_menu_line = notice.line; break;
    default: break;
  }
}

// ---- capitals --------------------------------------------------------------

static bool is_type_suffix(int c) { return c == '$' || c == '%' || c == '!'; }
static bool is_upper_ascii(const QByteArray& word) { return word == word.toUpper(); }

// Scintilla's target is separate from the selection, so a word can be replaced without selecting
// it. Positions are in bytes, and start must not lie after end.
static void replace_range(int64_t start, int64_t end, const QByteArray& text) {
  sci(sci_set_target_start, static_cast<uintptr_t>(start));
  sci(sci_set_target_end, static_cast<uintptr_t>(end));
  code_editor_message_text(control_code_editor_control, sci_replace_target, static_cast<uintptr_t>(text.size()), text);
}

// Takes the byte position just after a word and walks back over one type suffix, then over word
// characters. With "print" at the start of the text, end is 5 and start becomes 0. Anything that
// does not begin with a letter is left alone, and so is a word inside a comment or string, since
// its style is not a keyword style.
void capitalise_word_before(int64_t end) {
  int64_t start = end;
  if (start > 0 && is_type_suffix(byte_at(start - 1))) --start;
  while (start > 0 && is_editor_word_char(byte_at(start - 1))) --start;
  if (start >= end) return;
  int first = byte_at(start);
  if (!((first >= 'A' && first <= 'Z') || (first >= 'a' && first <= 'z'))) return;
  // The stored style may date from before the latest typing, so the line is coloured again before
  // it is read.
  style_line(static_cast<int>(line_of(start)));
  intptr_t style = sci(sci_get_style_at, static_cast<uintptr_t>(start));
  if (style != style_command && style != style_function) return;
  QByteArray word = code_editor_bytes(control_code_editor_control, start, end);
  if (is_upper_ascii(word)) return;
  replace_range(start, end, word.toUpper());
  note_code_edit();
}

void on_char_added(int character) {
  if (!capitalise_as_you_type || editor_events_suppressed || !have_editor()) return;
  // A word is finished only by a character that cannot belong to it: a space or bracket ends it,
  // while $ may still be its suffix.
  if (is_editor_word_char(character) || is_type_suffix(character)) return;
  int64_t caret = sci(sci_get_current_pos);
  int64_t end = sci(sci_position_before, static_cast<uintptr_t>(caret));
  // With CR LF line ends the component reports both characters after
  // inserting the pair: the word ends before the CR.
  if (character == '\r' && byte_at(end) == '\n' && end > 0 && byte_at(end - 1) == '\r') --end;
  if (character == '\n' && end > 0 && byte_at(end - 1) == '\r') --end;
  if (end > 0) capitalise_word_before(end);
}

void capitalise_keywords_now() {
  if (program_runs_unpaused()) {
    set_status_text(QStringLiteral("Stop or pause the program first"));
    return;
  }
  if (!have_editor()) return;
  restyle_all_lines();
  int changed = 0;
  int64_t lines = editor_line_count();
  // Groups all the replacements, so that one Undo puts every word back.
  sci(sci_begin_undo_action);
  for (int64_t line = 0; line < lines; ++line) {
    int64_t start = line_start(line);
    QByteArray bytes = code_editor_bytes(control_code_editor_control, start, line_end(line));
    // Computed from the text rather than read back from the component. The offsets stay valid
    // while words are replaced, because no replacement changes a length.
    QByteArray styles = mmbasic_line_styles(bytes);
    for (qsizetype i = 0; i < styles.size();) {
      char style = styles[i];
      qsizetype end = i + 1;
      while (end < styles.size() && styles[end] == style) ++end;
      // A run of one style may hold two keywords that touch, such as two function names ending in
      // $. They are capitalised together and counted as one change.
      if (style == style_command || style == style_function) {
        QByteArray word = bytes.mid(i, end - i);
        if (!is_upper_ascii(word)) {
          // Upper-casing ASCII keeps every byte position.
          replace_range(start + i, start + end, word.toUpper());
          ++changed;
        }
      }
      i = end;
    }
  }
  sci(sci_end_undo_action);
  if (changed == 0) {
    set_status_text(QStringLiteral("All the reserved words were in capitals already"));
    return;
  }
  note_code_edit();
  set_status_text(QString::number(changed) + QStringLiteral(" reserved word") +
                  (changed == 1 ? QString() : QStringLiteral("s")) +
                  QStringLiteral(" changed to capitals (Edit > Undo puts them back)"));
}

// ---- comment marks ---------------------------------------------------------

void comment_lines(int comment) {
  if (program_runs_unpaused()) {
    set_status_text(QStringLiteral("Pause or stop the program first"));
    return;
  }
  if (!have_editor() || code_window_read_only()) return;
  int64_t first = line_of(sci(sci_get_selection_start));
  int64_t selection_end = sci(sci_get_selection_end);
  int64_t last = line_of(selection_end);
  if (last > first && selection_end == line_start(last)) --last;
  sci(sci_begin_undo_action);
  for (int64_t line = first; line <= last; ++line) {
    // Asked again for each line, since every mark added or removed shifts the lines below by one
    // byte.
    int64_t indent = sci(sci_get_line_indent_position, static_cast<uintptr_t>(line));
    if (comment) {
      // The mark goes after the indentation, exactly where removal looks for it. A line that is
      // empty or only spaces gets none.
      if (indent < line_end(line)) code_editor_message_text(control_code_editor_control, sci_insert_text,
                                                            static_cast<uintptr_t>(indent), QByteArrayLiteral("'"));
    } else if (indent < line_end(line) && byte_at(indent) == '\'') {
      // Takes away one mark, so a line commented twice needs two passes; REM is left alone.
      sci(sci_delete_range, static_cast<uintptr_t>(indent), 1);
    }
  }
  sci(sci_end_undo_action);
  style_lines(static_cast<int>(first), static_cast<int>(last));
  note_code_edit();
}

// ---- context menu ----------------------------------------------------------

void update_edit_menu(int popup) {
  bool selection = code_window_has_selection();
  bool read_only = code_window_read_only();
  set_popup_item_enabled(popup, menu_copy, selection ? 1 : 0);
  set_popup_item_enabled(popup, menu_cut, selection && !read_only ? 1 : 0);
  set_popup_item_enabled(popup, menu_paste, !read_only && have_editor() && sci(sci_can_paste) != 0 ? 1 : 0);
}

int64_t last_right_clicked_line() { return context_menu_line; }

void show_code_context_menu(int x, int y) {
  int line = breakpoint_to_clear();
  QString clear = QStringLiteral("Clear Breakpoint");
  if (line > 0) clear += QStringLiteral(" (line ") + QString::number(line) + u')';
  set_popup_item_caption(popup_code_editor, menu_clear_breakpoint, clear);
  set_popup_item_enabled(popup_code_editor, menu_clear_breakpoint, line > 0 ? 1 : 0);
  set_popup_item_enabled(popup_code_editor, menu_clear_all_breakpoints,
                         any_line_has_marker(marker_breakpoint) ? 1 : 0);
  update_edit_menu(popup_code_editor);
  show_popup_menu(popup_code_editor, code_window_detached ? window_code : window_main, x, y);
}

// ---- markers ---------------------------------------------------------------

int line_markers(int64_t editor_line) {
  if (!have_editor() || editor_line < 0) return 0;
  // Each marker number has its own bit in the result, tested with 1 << marker.
  return static_cast<int>(sci(sci_marker_get, static_cast<uintptr_t>(editor_line)));
}

bool any_line_has_marker(int marker) {
  return have_editor() && sci(sci_marker_next, 0, static_cast<intptr_t>(1) << marker) >= 0;
}

void remove_marker_everywhere(int marker) {
  if (have_editor()) sci(sci_marker_delete_all, static_cast<uintptr_t>(marker));
}

static void add_marker(int64_t line, int marker) {
  // Scintilla would put a second copy of the marker on the line, so it is added only when missing.
  if (!(line_markers(line) & (1 << marker))) sci(sci_marker_add, static_cast<uintptr_t>(line), marker);
}

static void delete_marker(int64_t line, int marker) {
  // A line may carry a marker more than once; each delete takes one.
  while (line_markers(line) & (1 << marker)) sci(sci_marker_delete, static_cast<uintptr_t>(line), marker);
}

// Going to the line also moves the caret to its start and drops the selection.
static void show_editor_line(int64_t line) {
  sci(sci_ensure_visible_enforce_policy, static_cast<uintptr_t>(line));
  sci(sci_goto_line, static_cast<uintptr_t>(line));
}

// The symbol and the line tint are set and removed together. Lines outside the text are ignored,
// and breakpoint_count is not changed here, so the caller has to keep it right.
void set_breakpoint_marker(int64_t source_line, int on) {
  int64_t line = source_line - 1;
  if (!have_editor() || line < 0 || line >= editor_line_count()) return;
  if (on) {
    add_marker(line, marker_breakpoint);
    add_marker(line, marker_breakpoint_line);
  } else {
    delete_marker(line, marker_breakpoint);
    delete_marker(line, marker_breakpoint_line);
  }
}

void clear_breakpoint_markers() {
  remove_marker_everywhere(marker_breakpoint);
  remove_marker_everywhere(marker_breakpoint_line);
}

// The old marks go first, so at most one line is marked as current. Zero or a negative line only
// clears them. A line past the end is still kept in marked_source_line, but nothing is drawn.
void mark_current_line(int64_t source_line) {
  marked_source_line = source_line > 0 ? source_line : 0;
  remove_marker_everywhere(marker_current_line);
  remove_marker_everywhere(marker_current_arrow);
  int64_t line = source_line - 1;
  if (!have_editor() || line < 0 || line >= editor_line_count()) return;
  add_marker(line, marker_current_line);
  add_marker(line, marker_current_arrow);
  show_editor_line(line);
}

void clear_current_line_marker() { mark_current_line(0); }

// Takes lines counted from 0 and adds to the marks already there; remove_problem_markers has to
// run first for a fresh set. The squiggle runs from the first non-blank character to the line end,
// so a blank line gets only the margin symbol.
void set_problem_markers(const std::vector<int64_t>& editor_lines) {
  if (!have_editor()) return;
  sci(sci_set_indicator_current, indicator_problem);
  for (int64_t line : editor_lines) {
    if (line < 0 || line >= editor_line_count()) continue;
    add_marker(line, marker_problem);
    int64_t indent = sci(sci_get_line_indent_position, static_cast<uintptr_t>(line));
    int64_t end = line_end(line);
    if (end > indent) sci(sci_indicator_fill_range, static_cast<uintptr_t>(indent), end - indent);
  }
}

void remove_problem_markers() {
  if (!have_editor()) return;
  remove_marker_everywhere(marker_problem);
  // Clearing acts on the current indicator, so this choice must come before it.
  sci(sci_set_indicator_current, indicator_problem);
  sci(sci_indicator_clear_range, 0, sci(sci_get_length));
}

void show_problem_line(int64_t editor_line) {
  if (have_editor() && editor_line >= 0 && editor_line < editor_line_count()) show_editor_line(editor_line);
}

// Resets the variables but leaves the editor's own text and markers and capitalise_as_you_type
// alone. The keyword table is emptied too, so build_keyword_classes has to run before keywords
// colour again.
void reset_code_window() {
  held_text.clear();
  marked_source_line = 0;
  dirty_first_line = -1;
  dirty_last_line = 0;
  editor_events_suppressed = 0;
  program_modified = 0;
  saved_text.clear();
  context_menu_line = -1;
  margin_click_line = -1;
  margin_click_time = 0;
  reset_code_colouring();
}

}  // namespace tarvelo
