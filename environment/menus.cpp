// The main menu with its File, Edit, View, Options, Simulate, Window and Help
// menus, the board popup (menu 1), the module table that decides which tool
// windows the View and Window menus offer, and the enabling of commands by
// run state. Where each item stands is laid out here; its caption, key and
// enabling rule are its command's row (commands.cpp). Popups 2 and 3 are
// made at start-up; the toolbars' buttons are made in toolbar.cpp and
// enabled here.

#include "environment/menus.h"
#include "environment/code_window.h"
#include "environment/commands.h"
#include "environment/boards.h"
#include "environment/console_window.h"
#include "environment/debugger.h"
#include "environment/find_window.h"
#include "environment/module_scan.h"
#include "environment/recent_files.h"
#include "environment/settings.h"
#include "environment/tool_windows.h"
#include "environment/status_bar.h"
#include "environment/toolbar.h"
#include "environment/windows.h"
#include "hardware/pin_panel_drawing.h"
#include "hardware/pin_tips.h"
#include "interpreter/run.h"
#include "platform/desktop.h"

namespace tarvelo {

// Builds the whole menu bar anew when the set of needed modules changes, and otherwise only
// updates marks, captions and enabled states in place. Building records the module signature,
// empties the bar, fills it menu by menu and then applies marks and run state. A later marks
// update compares the current signature with the recorded one and starts a new build when they
// differ. The paused-text flag is shared between the two paths, so a menu built during a pause
// gets the same captions as one updated in place. Choosing a board runs through the same build,
// because the Hardware caption and the module set depend on the board.
int module_used[module_count + 1] = {};
QString menu_signature;
// Non-zero while the menus are being filled; update_menu_checks then returns at once, so a
// half-filled bar is neither marked nor rebuilt.
int building_menu = 0;
int board_menu_built = 0;
// The commands with texts of their own for a paused program (Break reads
// Continue) show them.
static int shows_paused_texts = 0;

// The last position. Loops over the tool modules stop before it, because the display has View and
// Window items of its own.
constexpr int display_module = 10;

// A position outside 1 to module_count, or one without a row, counts as not shown.
bool module_shown(int position) {
  if (position < 1 || position > module_count) return false;
  const ToolWindowRow* row = module_window_row(position);
  return row && tool_window_shown(row->window);
}

// A module's View or Window item.
static int module_item(int position, bool view) {
  const ToolWindowRow* row = module_window_row(position);
  return row ? (view ? row->view_id : row->window_item_id) : 0;
}

bool module_needed(int position) {
  // Checked before module_used is indexed, so a bad position cannot read past the array.
  if (position < 1 || position > module_count) return false;
  return module_used[position] != 0 || module_shown(position);
}

// With only positions 2 and 10 needed the result is "0100000001". Two equal signatures therefore
// mean the same module items in the menus.
QString module_signature() {
  QString signature;
  for (int position = 1; position <= module_count; ++position)
    signature += module_needed(position) ? u'1' : u'0';
  return signature;
}

// Tells the View and Window menus whether the tool group needs a separator; the display is left
// out of the count.
static bool any_tool_module_needed() {
  for (int position = 1; position < display_module; ++position)
    if (module_needed(position)) return true;
  return false;
}

// False until the first build, so a board change before that does not create the menu bar early.
static bool main_menu_exists() { return !menu_bar_menus(window_main).empty(); }

// A "&" in a path or a board name would turn into a mnemonic.
static QString shown_as_is(QString text) { return text.replace(u'&', QStringLiteral("&&")); }

// An item with its command's caption and key.
static void item(int menu, int id, int checked = 0) {
  const MenuCommand* command = find_menu_command(id);
  // An id without a command row adds nothing. A command that is never enabled is added greyed, and
  // update_run_controls leaves it so.
  if (!command) return;
  add_menu_item(menu, id, command_caption(*command, shows_paused_texts), command->enabling != enabled_never,
                checked ? 1 : 0);
}

// ---- the popup menus ----

// A popup item's caption is its own; its key is the command's.
static void popup_item(int menu, int id, const char* caption) {
  QString text = QString::fromUtf8(caption);
  const MenuCommand* command = find_menu_command(id);
  // The key follows a tab, which puts it in the shortcut column. An id without a command row still
  // gets its item, only without a key.
  if (command && command->key) text += u'\t' + QString::fromUtf8(command->key);
  add_menu_item(menu, id, text, 1, 0);
}

void build_popup_menus() {
  int add = create_popup_menu(popup_add_i2c_device);
  // The doubled "&&" shows as one "&", so the address reads &H68; a single one would mark the H as
  // the mnemonic.
  popup_item(add, menu_add_ds3231, "DS3231 real time clock  (&&H68)");
  popup_item(add, menu_add_lm75, "LM75 temperature sensor  (&&H48)");
  popup_item(add, menu_add_pcf8574, "PCF8574 8-bit I/O expander  (&&H20)");
  popup_item(add, menu_add_24c32, "24C32 EEPROM, 4K bytes  (&&H50)");
  popup_item(add, menu_add_generic_i2c, "Generic device (choose the registers)");
  int code = create_popup_menu(popup_code_editor);
  popup_item(code, menu_copy, "Copy Selected Text");
  popup_item(code, menu_cut, "Cut");
  popup_item(code, menu_paste, "Paste");
  popup_item(code, menu_select_all, "Select All");
  add_menu_separator(code);
  popup_item(code, menu_find_replace, "Find / Replace...");
  popup_item(code, menu_find_next, "Find Next");
  add_menu_separator(code);
  popup_item(code, menu_comment_lines, "Mark All Selected as Comments");
  popup_item(code, menu_uncomment_lines, "Remove Selected Comments");
  add_menu_separator(code);
  popup_item(code, menu_clear_breakpoint, "Clear Breakpoint");
  popup_item(code, menu_clear_all_breakpoints, "Clear All Breakpoints");
}

// ---- the menus, in menu bar order -------------------------------------

QString recent_file_caption(int index, const QString& path) {
  // The digit is the mnemonic: index 0 gives "&1", and index 9 gives "1&0", shown as 10 and
  // reached by 0, since 1 is taken by the first entry.
  QString number = index == 9 ? QStringLiteral("1&0") : u'&' + QString::number(index + 1);
  return number + QStringLiteral("  ") + shown_as_is(path);
}

static void build_recent_menu(int file) {
  int recent = add_menu(window_main, file, QStringLiteral("&Recent"));
  // Capped so that the ids counted up from menu_first_recent stay within the places kept for
  // recent files.
  int count = static_cast<int>(std::min<qsizetype>(recent_files.size(), max_recent_files));
  if (count == 0) {
    add_menu_item(recent, menu_first_recent, QStringLiteral("(no recent files)"), 0, 0);
    return;
  }
  // An item's id less menu_first_recent is its index in recent_files, so the items must keep the
  // list's order.
  for (int i = 0; i < count; ++i)
    add_menu_item(recent, menu_first_recent + i, recent_file_caption(i, recent_files[i]), 1, 0);
  add_menu_separator(recent);
  item(recent, menu_clear_recent);
}

static void build_file_menu() {
  int file = add_menu(window_main, -1, QStringLiteral("&File"));
  item(file, menu_new);
  item(file, menu_open);
  build_recent_menu(file);
  item(file, menu_save);
  item(file, menu_save_as);
  item(file, menu_close_file);
  add_menu_separator(file);
  item(file, menu_project);
  add_menu_separator(file);
  item(file, menu_exit);
}

static void build_edit_menu() {
  int edit = add_menu(window_main, -1, QStringLiteral("&Edit"));
  item(edit, menu_undo);
  item(edit, menu_redo);
  add_menu_separator(edit);
  item(edit, menu_cut);
  item(edit, menu_copy);
  item(edit, menu_paste);
  item(edit, menu_select_all);
  add_menu_separator(edit);
  item(edit, menu_find_replace);
  item(edit, menu_find_next);
  item(edit, menu_find_previous);
}

static void build_view_menu() {
  int view = add_menu(window_main, -1, QStringLiteral("&View"));
  item(view, menu_view_console, console_visible);
  add_menu_separator(view);
  item(view, menu_pins_in_use, settings_record.main.show_pins);
  item(view, menu_variables, settings_record.main.show_vars);
  add_menu_separator(view);
  item(view, menu_detach_code_window, code_window_detached);
  item(view, menu_view_pico_device);
  item(view, module_item(display_module, true), module_shown(display_module));
  // Returns before the separator is added, so the menu does not end in an empty group. The module
  // items below go in unmarked; update_menu_checks marks them after the build.
  if (!any_tool_module_needed()) return;
  add_menu_separator(view);
  for (int position = 1; position < display_module; ++position)
    if (module_needed(position)) item(view, module_item(position, true));
}

static void build_options_menu() {
  int options = add_menu(window_main, -1, QStringLiteral("&Options"));
  item(options, menu_code_font);
  item(options, menu_console_font);
  item(options, menu_word_wrap, code_word_wrap);
  item(options, menu_capitalise_as_you_type, capitalise_as_you_type);
  item(options, menu_pin_hover_tips, pin_hover_tips);
  item(options, menu_open_used_modules, open_used_modules_on_load);
  item(options, menu_capitalise_now);
  item(options, menu_code_appearance);
  add_menu_separator(options);
  item(options, menu_reset_pin_colours);
  add_menu_separator(options);
  item(options, menu_drive_folder);
}

// Fills both the board popup and the Hardware submenu with the same ids. A board that is not
// implemented is greyed and is not marked even when it is the current one.
static void add_board_items(int menu) {
  int count = std::min(board_count, max_boards);
  for (int i = 0; i < count; ++i) {
    int implemented = board_implemented[static_cast<size_t>(i)];
    add_menu_item(menu, menu_first_board + i, shown_as_is(board_menu_caption(i)), implemented,
                  implemented && i == current_board_index ? 1 : 0);
  }
}

static void build_simulate_menu() {
  int simulate = add_menu(window_main, -1, QStringLiteral("&Simulate"));
  item(simulate, menu_check);
  item(simulate, menu_deploy);
  item(simulate, menu_run);
  item(simulate, menu_pause);
  item(simulate, menu_break);
  item(simulate, menu_stop);
  add_menu_separator(simulate);
  item(simulate, menu_step);
  item(simulate, menu_step_over);
  item(simulate, menu_step_into);
  add_menu_separator(simulate);
  item(simulate, menu_trace, ide_trace);
  add_menu_separator(simulate);
  // The caption holds the board's name as it is at this moment, so a change of board needs a new
  // build to show it.
  int hardware = add_menu(window_main, simulate, QStringLiteral("&Hardware: ") + shown_as_is(board_name));
  add_board_items(hardware);
}

static void build_window_menu() {
  int window = add_menu(window_main, -1, QStringLiteral("&Window"));
  item(window, menu_window_main);
  item(window, menu_window_console);
  item(window, menu_window_code);
  item(window, menu_window_pico_device);
  bool module_items = any_tool_module_needed();
  if (module_items) {
    add_menu_separator(window);
    for (int position = 1; position < display_module; ++position)
      if (module_needed(position)) item(window, module_item(position, false));
  }
  if (module_needed(display_module)) {
    // Only one separator stands before the module items. With keypad and display needed, the
    // display follows the keypad directly; with the display alone, the separator is added here.
    if (!module_items) add_menu_separator(window);
    item(window, module_item(display_module, false));
  }
}

static void build_help_menu() {
  int help = add_menu(window_main, -1, QStringLiteral("&Help"));
  item(help, menu_what_works);
  add_menu_separator(help);
  item(help, menu_about);
}

void build_main_menu() {
  if (!window_exists(window_main)) return;
  building_menu = 1;
  // Recorded before update_menu_checks runs below. That call compares signatures, and a stale one
  // would make it build again, without end.
  menu_signature = module_signature();
  clear_menu_bar(window_main);
  build_file_menu();
  build_edit_menu();
  build_view_menu();
  build_options_menu();
  build_simulate_menu();
  build_window_menu();
  build_help_menu();
  // Cleared before the next call, which would otherwise return without setting the marks.
  building_menu = 0;
  update_menu_checks();
  // The new items were added enabled unless their command never is, so the run state has to be
  // applied to them again.
  if (toolbar_exists(main_toolbar)) update_run_controls();
}

void update_menu_checks() {
  if (building_menu) return;
  if (window_exists(window_main) && module_signature() != menu_signature) {
    // The build calls this function again with matching signatures, and that inner call sets the
    // marks; nothing is left to do here.
    build_main_menu();
    return;
  }
  // Every window's View and Window items carry its shown flag.
  for (const ToolWindowRow& row : all_tool_windows()) {
    int shown = tool_window_shown(row.window) ? 1 : 0;
    if (row.view_id) set_menu_item_checked(row.view_id, shown);
    if (row.window_item_id) set_menu_item_checked(row.window_item_id, shown);
  }
  set_menu_item_checked(menu_window_main, 1);
  set_menu_item_checked(menu_detach_code_window, code_window_detached);
  // A docked code window has no window of its own to bring forward, so its item is greyed until it
  // is detached.
  set_menu_item_enabled(menu_window_code, code_window_detached);
}

// ---- enabling by run state --------------------------------------------

static void enable_command(int id, bool enabled) {
  set_menu_item_enabled(id, enabled ? 1 : 0);
  toolbar_set_enabled(main_toolbar, id, enabled ? 1 : 0);
}

static void show_paused_texts(int paused_texts) {
  // Captions change only when the paused state does; other run state changes leave the texts
  // alone.
  if (paused_texts == shows_paused_texts) return;
  // Items built later read this flag too, so a menu rebuilt during a pause still shows the paused
  // captions.
  shows_paused_texts = paused_texts;
  for (const MenuCommand& command : all_menu_commands()) {
    if (!command.paused_caption) continue;
    set_toolbar_button_text(main_toolbar, command.id, command_button_text(command, paused_texts));
    toolbar_set_tooltip(main_toolbar, command.id, command_tooltip(command, paused_texts));
    set_menu_item_caption(command.id, command_caption(command, paused_texts));
  }
}

void update_run_controls() {
  bool running = run_state != 0;
  bool stopped_or_paused = !running || paused;
  for (const MenuCommand& command : all_menu_commands()) {
    // The state of these two kinds was settled when the item was added and does not depend on the
    // run.
    if (command.enabling == enabled_always || command.enabling == enabled_never) continue;
    bool allowed = command_allowed(command.enabling, running, paused);
    // One row may cover a range of ids: id 200 with last_id 203 sets four items. The max makes a
    // row whose last_id is below its id, such as 0, cover its own id once.
    for (int id = command.id; id <= std::max(command.id, command.last_id); ++id) enable_command(id, allowed);
  }
  // The board stays locked through a pause, while the editor on the next line opens for changes as
  // soon as the program is paused.
  set_control_enabled(control_hardware_button, running ? 0 : 1);
  set_editor_read_only(control_code_editor_control, stopped_or_paused ? 0 : 1);
  // Replace and Replace All follow the editor's read-only state just set.
  update_find_buttons();
  show_paused_texts(running && paused ? 1 : 0);
}

// ---- windows and boards -----------------------------------------------

void bring_window_forward(int window) {
  const ToolWindowRow* row = tool_window_row(window);
  if (row && !tool_window_built(*row)) return show_window_not_built_yet(*row);
  if (!window_exists(window)) return;
  // The window is shown first, then restored if minimised, then activated. A row with neither a
  // show procedure nor a shown flag goes straight to the last two steps.
  if (row && row->show) row->show(1);
  // A window shown only by its own command (the code window, docked)
  // stays as it is.
  else if (row && row->shown && !*row->shown) return;
  if (window_minimised(window)) restore_window(window);
  activate_window(window);
}

void rebuild_hardware_menu() {
  // The board list is also read without any windows (the runner, tests).
  if (!desktop_started()) return;
  // The popup is refilled before the main menu, whose Hardware submenu lists the same boards.
  // Without a menu bar only the popup is made.
  add_board_items(create_popup_menu(popup_board_list));
  board_menu_built = 1;
  if (main_menu_exists()) build_main_menu();
}

// The caller must have made index the current board already: the rebuild below takes its mark from
// current_board_index and its caption from board_name, not from index. An index outside the list
// changes nothing.
void show_chosen_board(int index) {
  if (index < 0 || index >= board_count) return;
  for (int i = 0; i < std::min(board_count, max_boards); ++i) {
    set_popup_item_checked(popup_board_list, menu_first_board + i, i == index);
    set_menu_item_checked(menu_first_board + i, i == index);
  }
  if (control_exists(control_hardware_button)) {
    set_control_text(control_hardware_button, board_names[index] + QStringLiteral("  ▾"));
    // A longer name may widen the button and move the hint.
    layout_main_panes();
  }
  if (window_exists(window_main)) update_title();
  if (control_exists(control_pin_panel)) draw_pin_panel();
  if (main_menu_exists()) build_main_menu();
  // The board decides which modules a program may use.
  if (control_exists(control_code_editor_control) && tool_windows_made) {
    // The scan must come first, because auto_open_modules opens and closes windows by the flags it
    // sets. It may also build the menu once more when the new board changes the needed modules.
    scan_used_modules();
    auto_open_modules();
  }
}

// Resets the state only and leaves existing menus as they are. The emptied signature matches no
// real one, so the next update_menu_checks rebuilds the bar if the main window exists.
void reset_menus() {
  for (int& used : module_used) used = 0;
  menu_signature.clear();
  building_menu = 0;
  board_menu_built = 0;
  shows_paused_texts = 0;
}

}  // namespace tarvelo
