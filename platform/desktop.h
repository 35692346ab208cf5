#pragma once
#include <cstdint>
#include <functional>
#include <vector>
#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>
#include "platform/fonts.h"

namespace tarvelo {

// The desktop as the environment sees it: numbered windows (0 to 19),
// controls numbered uniquely across all windows, menus and popup menus
// whose items carry menu ids, toolbars, a two-field status bar, window
// timers and keyboard shortcuts. What the user does arrives as events in
// platform/events.h; what the program changes itself raises none.

constexpr int max_windows = 20;

enum WindowFlag {
  window_resizable = 1,
  window_minimise_box = 2,
  window_maximise_box = 4,
  window_tool_caption = 8,
  window_no_boxes = 16,
  window_centre_on_screen = 32,
  // Its sizes (given, placed, least) hold its toolbars and status bar as
  // well: the inner area they leave is what window_inner_rect gives.
  window_sized_with_bars = 64,
};

enum ControlKind {
  control_container = 0,
  control_splitter,          // horizontal; controls made in it become its panes
  control_vertical_splitter,
  control_label,
  control_button,
  control_default_button,
  control_toggle_button,
  control_check_box,
  control_editable_combo,
  control_list_combo,
  control_field,
  control_editor,            // multi-line text
  control_list,              // rows of TAB-separated columns
  control_canvas,            // paints an image, reports the mouse
  control_track_bar,
  control_frame,
  control_panel,             // tabs; each tab is a container control
  control_image,
  control_code_editor,
  control_page_view,         // a page that loads nothing itself (platform/page_view.h)
  control_row_list,          // rows of TAB-separated columns, asked for as they are drawn
  control_scroll_area,       // scrolls the controls made in it over an area of its own size
};

struct DesktopRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

// Makes the application object when none exists and installs the real
// message boxes and requesters. Safe to call more than once.
void start_desktop(int argc, char** argv);
bool desktop_started();
// Destroys every window, control, menu, toolbar and timer.
void reset_desktop();

// Windows. Sizes are inner sizes (the area under the menu and toolbars and
// above the status bar). A window with an owner is owned by it: the
// window manager keeps it above its owner.
bool create_window(int window, const QString& title, int width, int height, int flags, int owner);
bool window_exists(int window);
void destroy_window(int window);
void show_window(int window, int shown);
// Shows the window without taking the keyboard from the active one.
void show_window_behind(int window);
bool window_shown(int window);
void activate_window(int window);
// The window that has the keyboard, or -1.
int active_window();
bool window_minimised(int window);
bool window_maximised(int window);
void restore_window(int window);
void maximise_window(int window);
void set_window_title(int window, const QString& title);
QString window_title(int window);
void set_window_min_size(int window, int width, int height);
void set_window_inner_size(int window, int width, int height);
void move_window(int window, int x, int y);
// The frame's place on the desktop with the inner size (with its bars for
// a window sized with them).
DesktopRect window_place(int window);
DesktopRect window_inner_rect(int window);
// Centres the window on another one, or on its screen when owner is -1,
// then moves it the least way to lie wholly on that screen's free area.
void centre_window(int window, int owner);
// Cuts the window's size so that its frame fits the free area of its
// screen.
void fit_window_size_to_screen(int window);
// The tallest inner area whose frame fits the free area of its screen.
int window_max_inner_height(int window);
// Moves the window the least way to lie wholly on its screen's free area.
void keep_window_on_screen(int window);
// The frame moved the least way to lie within the area (at its top left
// when it is larger).
DesktopRect fit_on_screen(DesktopRect frame, DesktopRect area);
void set_window_on_top(int window, int on_top);
bool window_on_top(int window);
void accept_dropped_files(int window, int accept);
std::vector<DesktopRect> monitor_rects();
// Tests stand in a set of monitors for the real ones; an empty list gives
// the real ones back.
void set_monitor_rects_override(const std::vector<DesktopRect>& rects);

// The status bar's two fields: field 1 as wide as its text needs, field 0
// the rest; where both do not fit, field 0 keeps its text (and at least
// first_width) and field 1 is cut short. A field narrower than its text
// ends it in "…" and offers the whole text as its tooltip.
void create_status_bar(int window, int first_width);
void set_status_field(int window, int field, const QString& text);
QString status_field(int window, int field);
DesktopRect status_field_rect(int window, int field);
// The field's text as drawn, and the width its whole text needs.
QString status_field_shown_text(int window, int field);
int status_field_text_width(int window, int field);

// Controls. parent is a container, splitter, frame or tab container
// control, or -1 for the window's inner area.
bool create_control(int control, int window, int kind, int parent, const QString& text);
bool control_exists(int control);
int control_kind(int control);
int control_window(int control);
void set_control_rect(int control, int x, int y, int width, int height);
DesktopRect control_rect(int control);
// The control's place in its window's inner area, however deep it sits.
DesktopRect control_rect_in_window(int control);
void set_control_text(int control, const QString& text);
QString control_text(int control);
void set_control_tooltip(int control, const QString& text);
// The name a screen reader gives the control; an empty name gives back
// the one it has without: its caption (button, check box, label, frame)
// or else its tooltip.
void set_control_accessible_name(int control, const QString& name);
// What a screen reader reads after the name (a canvas says what it shows).
void set_control_accessible_description(int control, const QString& text);
// The name and description as a screen reader reads them.
QString control_accessible_name(int control);
QString control_accessible_description(int control);
// The tooltip the control offers now: a label cut short offers its whole
// text, else the tooltip set.
QString control_tooltip(int control);
// The width the control asks for to show its text whole (a button with
// its frame and margins, a label its text).
int control_natural_width(int control);
// The width a field or combo box draws its text in (its width less its
// frame, margins and arrow; other controls their width), and how wide a
// text is in the control's font: the text shows whole while the second is
// at most the first.
int control_text_room(int control);
int control_text_width(int control, const QString& text);
// A label's text as drawn: when the label is narrower than its text, as
// much as fits and "…".
QString control_shown_text(int control);
void set_control_enabled(int control, int enabled);
bool control_enabled(int control);
void set_control_visible(int control, int shown);
bool control_visible(int control);
// Check boxes and toggle buttons: ticked; track bars: position.
void set_control_state(int control, int state);
int control_state(int control);
void focus_control(int control);
int focused_control();
void set_control_font(int control, const FontSpec& font);
// RGB colours; -1 keeps the default.
void set_control_colours(int control, int text_rgb, int back_rgb);
// Where a label or a field puts its text across its width; always centred
// from top to bottom.
enum TextAlignment { text_align_left = 0, text_align_right, text_align_centre };
void set_control_alignment(int control, int alignment);
// Moves a control (with its children) into another window.
void move_control_to_window(int control, int window, int parent);

// Lists and combo boxes.
void add_list_column(int control, const QString& title, int width);
// A list whose columns follow their widest text, the title's too (1), or
// keep the widths they were given, the last taking the room left (0).
void set_list_columns_fit(int control, int on);
// A list drawn with lines between its rows and columns (1) or without.
void set_list_grid_lines(int control, int on);
void add_control_item(int control, const QString& text);
// All the items at once in place of the ones there (no selection).
void set_control_items(int control, const QStringList& texts);
void remove_control_item(int control, int row);
void clear_control_items(int control);
int control_item_count(int control);
QString control_item_text(int control, int row);
void set_control_item_text(int control, int row, const QString& text);
int control_selection(int control);
void set_control_selection(int control, int row);

// A row list holds no item per row: it asks its source how many rows
// there are and, for each row it draws, the row's text (TAB-separated
// columns), its depth (a row of depth 1 is drawn indented, under the row
// above it) and its opener (0 none, 1 closed, 2 open: a triangle before
// the first column). A click on the opener, or Right on a closed and Left
// on an open one, raises control_open_close for the selected row; a
// double-click or Enter raises control_double_click. control_item_count,
// control_item_text, control_selection and set_control_selection read and
// select its rows as they do a list's, and add_list_column gives its
// columns.
struct ListRow {
  QString text;
  int depth = 0;
  int opener = 0;
};
struct ListRowSource {
  std::function<int64_t()> count;
  std::function<ListRow(int64_t row)> row;
};
void set_list_row_source(int control, ListRowSource source);
// The rows changed (their number, their texts or both): the list asks
// again for its count and the rows on show, and draws them when they
// changed. The selected row number stays while it is a row.
void list_rows_changed(int control);
// A list's column width as laid out; a row list's first column grows to
// the widest name on show (its indent and opener too).
int list_column_width(int control, int column);
// The opener and depth of a row list's row, as it asks for them.
ListRow list_row(int control, int64_t row);
// What runs at once (never queued) when the user opens a combo box's
// list, before the list shows: a list filled only when it is opened.
void set_combo_opening_action(int control, std::function<void()> action);
// Opens (shown 1) or closes a combo box's list as a click on its arrow
// does, its opening action first.
void show_combo_list(int control, int shown);

void set_track_bar_range(int control, int minimum, int maximum);
// A tab of a panel, made as the container control tab_control.
bool add_panel_tab(int panel, int tab_control, const QString& text);
void set_splitter_sizes(int control, const std::vector<int>& sizes);
std::vector<int> splitter_sizes(int control);
// A two-part splitter's position is the size of its first part; setting it
// gives the second part the rest (the position is kept within the splitter).
void set_splitter_position(int control, int position);
int splitter_position(int control);
// How part 0 or 1 shares a change of the splitter's size: stretch 0 keeps
// its size while another part stretches; a part that is not collapsible
// is never squeezed below its minimum size.
void set_splitter_part(int control, int part, int stretch, int collapsible);
void set_control_min_size(int control, int width, int height);
// Canvas and image controls show the image at its own size.
void set_control_image(int control, const QImage& image);
// The area a scroll area's controls stand on; the scroll bars appear when
// it is larger than the scroll area.
void set_scroll_area_content_size(int control, int width, int height);
// How wide a vertical scroll bar is (as tall as a horizontal one).
int scroll_bar_extent();
// A label's text broken at word ends over its lines instead of cut short.
void set_label_wrap(int control, int wrap);
// A field that shows dots for what it holds (a password); its text is
// still read and set whole.
void set_field_hides_text(int control, int hide);
int field_hides_text(int control);

// Multi-line editors (read-only also for fields and the code editor).
void set_editor_read_only(int control, int read_only);
void set_editor_wrap(int control, int wrap);
void editor_append_line(int control, const QString& text);
void editor_set_line(int control, int line, const QString& text);
void editor_remove_first_lines(int control, int count);
int editor_line_count(int control);
QString editor_selected_text(int control);
void editor_scroll_to_end(int control);
// Selects all the text of an editor, field, editable combo box or code
// editor.
void select_control_text(int control);

// The code editor: Scintilla's messages, and its text.
intptr_t code_editor_message(int control, unsigned message, uintptr_t wparam = 0, intptr_t lparam = 0);
QString code_editor_text(int control);
void set_code_editor_text(int control, const QString& text);
// A message whose lparam is a NUL-terminated byte text (fonts, text widths,
// replacements).
intptr_t code_editor_message_text(int control, unsigned message, uintptr_t wparam, const QByteArray& text);
// The editor's bytes (UTF-8) from start to end - 1.
QByteArray code_editor_bytes(int control, int64_t start, int64_t end);

// The code editor's notifications, handed over at once (never queued):
// styling must answer before the component paints.
enum CodeEditorNoticeKind {
  code_notice_style_needed = 1,  // position: style up to here
  code_notice_modified,          // position, length, lines_added; line of position
  code_notice_char_added,        // character
  code_notice_margin_click,      // line, margin
  code_notice_context_menu,      // line under the pointer (or the caret's)
};

struct CodeEditorNotice {
  int kind = 0;
  int control = -1;
  int64_t position = 0;
  int modification = 0;
  int64_t length = 0;
  int64_t lines_added = 0;
  int character = 0;
  int64_t line = 0;
  int margin = 0;
};

extern void (*code_editor_notice_hook)(const CodeEditorNotice& notice);

// The system's double-click time.
int double_click_interval_ms();

// Menus. A menu handle names a menu bar menu, a submenu or a popup menu.
void clear_menu_bar(int window);
int add_menu(int window, int parent_menu, const QString& caption);
void add_menu_item(int menu, int id, const QString& caption, int enabled, int checked);
void add_menu_separator(int menu);
// Items by id in the windows' menu bars and their submenus: every item of
// that id there, and none of a popup menu's.
void set_menu_item_checked(int id, int checked);
void set_menu_item_enabled(int id, int enabled);
void set_menu_item_caption(int id, const QString& caption);
bool menu_item_exists(int id);
bool menu_item_checked(int id);
bool menu_item_enabled(int id);
QString menu_item_caption(int id);
// Items by id in popup menu popup (1, 2, 3 ...) and its submenus only.
void set_popup_item_checked(int popup, int id, int checked);
void set_popup_item_enabled(int popup, int id, int enabled);
void set_popup_item_caption(int popup, int id, const QString& caption);
bool popup_item_exists(int popup, int id);
bool popup_item_checked(int popup, int id);
bool popup_item_enabled(int popup, int id);
QString popup_item_caption(int popup, int id);
// Reading a menu back, item by item in order (tests and the docs).
struct MenuEntry {
  int id = 0;          // 0 for separators and submenus
  QString caption;     // a submenu's title
  int separator = 0;
  int submenu = -1;    // the submenu's handle
  int enabled = 1;
  int checked = 0;
};
std::vector<int> menu_bar_menus(int window);
QString menu_title(int menu);
std::vector<MenuEntry> menu_entries(int menu);
int popup_menu_handle(int popup);
// Popup menus 1, 2, 3 ...: made empty (or emptied) by create_popup_menu,
// which gives the handle to fill with add_menu_item.
int create_popup_menu(int popup);
bool popup_menu_exists(int popup);
// Shows the popup at a point of the window's inner area; a chosen item
// arrives as a menu event of that window.
void show_popup_menu(int popup, int window, int x, int y);

// Toolbars; a button click arrives as the menu event of its id.
void create_toolbar(int toolbar, int window);
bool toolbar_exists(int toolbar);
void toolbar_add_button(int toolbar, int id, const QString& text, const QString& tooltip, int toggle,
                        const QImage& icon);
void toolbar_add_separator(int toolbar);
void toolbar_set_text(int toolbar, int id, const QString& text);
void toolbar_set_tooltip(int toolbar, int id, const QString& text);
void toolbar_set_enabled(int toolbar, int id, int enabled);
void toolbar_set_checked(int toolbar, int id, int checked);
QString toolbar_button_text(int toolbar, int id);
bool toolbar_button_enabled(int toolbar, int id);
bool toolbar_button_checked(int toolbar, int id);
int toolbar_button_width(int toolbar, int id);
QString toolbar_button_tooltip(int toolbar, int id);
// The button's name as a screen reader reads it.
QString toolbar_button_accessible_name(int toolbar, int id);
bool toolbar_button_toggles(int toolbar, int id);
// The buttons' ids in order, 0 for each separator.
std::vector<int> toolbar_button_ids(int toolbar);
// Sizes the button for wide_text, keeps that width and then shows text.
void toolbar_fix_width(int toolbar, int id, const QString& wide_text, const QString& text);

// Shortcuts per window, as key texts such as "Ctrl+W", "F5", "Shift+F5",
// "Esc", "Enter", "Up". A registered key arrives as a menu event whatever
// state a menu item of that id is in, and the focused control never sees it.
void add_shortcut(int window, const QString& key, int menu_id);
void remove_shortcut(int window, const QString& key);
int shortcut_menu_id(int window, const QString& key);
// How many keys are registered in the window.
int shortcut_count(int window);
// Delivers a key press to the window's focused control as the keyboard
// would (tests drive the shortcuts with it).
void press_key(int window, const QString& key);
// Types text into the window's focused control, one key per character.
void type_text(int window, const QString& text);
// Clicks a button or a check box as the mouse would: a check box changes
// its tick and the click arrives as the control's event; a disabled control
// takes no click (tests press the windows' buttons with it).
void click_control(int control);
// Queues a key press and release for the window itself, as the desktop
// does for the active window: Qt hands it to the window's focused control.
void post_key(int window, const QString& key);

// Window timers: timer events for window and timer every interval_ms.
void start_window_timer(int window, int timer, int interval_ms);
void stop_window_timer(int window, int timer);
bool window_timer_running(int window, int timer);

// Saves the window as a picture (tests and the screenshots of the docs).
QImage grab_window(int window);

}  // namespace tarvelo
