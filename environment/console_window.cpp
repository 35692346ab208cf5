// The console window (window 1): showing and hiding it, its check boxes,
// its font, the clipboard commands, and the command box of the main window
// with its history of the last 20 commands. The lines of the output come
// from the interpreter's console model, mirrored by the view in windows.cpp;
// the toolbar is toolbar.cpp's; typed commands run in interpreter/immediate.

#include "environment/console_window.h"
#include "environment/layout.h"
#include "environment/menus.h"
#include "environment/status_bar.h"
#include "environment/settings.h"
#include "environment/windows.h"
#include "interpreter/console.h"
#include "interpreter/immediate.h"
#include "environment/toolbar.h"
#include "platform/control_rows.h"
#include "platform/desktop.h"
#include "platform/files.h"
#include "platform/fonts.h"

namespace tarvelo {

int console_visible = 0;
int console_always_on_top = 0;
int console_word_wrap = 0;
QStringList& command_history = settings_record.code_window.command_history;
int command_history_index = -1;

// Placed for the window's size by layout_console_window.
static const ControlRow console_control_rows[] = {
    {control_console_on_top, control_check_box, "Always On Top", 0, 0, 0, 0, anchor_none,
     "Keep the console above all other windows"},
    {control_console_monitor, control_check_box, "Monitor real-world device", 0, 0, 0, 0, anchor_none,
     "Show what the real Pico prints and send it the keys typed below (the COM port from Check and Deploy)"},
    {control_console_word_wrap, control_check_box, "Word Wrap", 0, 0, 0, 0, anchor_none,
     "Wrap long lines at the window's edge (PRINT @ rows line up best with this off)"},
    {control_console_input_label, control_label, "Input:"},
    {control_console_input, control_field, "", 0, 0, 0, 0, anchor_none,
     "Answers to INPUT / LINE INPUT: type here and press Enter", "Input"},
};

static const int font_style_bold = 256;
static const int font_style_italic = 512;

// ---- window, boxes and font -------------------------------------------

void set_up_console_window() {
  if (!window_exists(window_console)) return;
  apply_console_on_top();
  apply_console_word_wrap();
  apply_console_font();
  set_control_tooltip(control_command_box,
                      QStringLiteral("Type a statement or expression, e.g. ? MM.INFO(VERSION) or PIN(GP15) = 1, then "
                                     "Enter (Up / Down or the drop-down for the last 20)"));
  fill_command_history_list();
}

void create_console_window() {
  build_console_toolbar();
  create_control(control_console_output, window_console, control_editor, -1, QString());
  set_editor_read_only(control_console_output, 1);
  set_control_colours(control_console_output, 0x00E600, 0x000000);
  set_control_font(control_console_output, {QStringLiteral("Consolas"), 10, 0, 0});
  make_control_rows(window_console, console_control_rows);
  set_control_font(control_console_input_label, {QStringLiteral("Segoe UI"), 10, 1, 0});
  set_control_colours(control_console_input, -1, 0xFFFCCD);
  set_control_font(control_console_input, {QStringLiteral("Consolas"), 12, 0, 0});
  set_control_enabled(control_console_input, 0);
  layout_console_window();
}

void layout_console_window() {
  // The console's toolbar is outside the platform's inner area.
  DesktopRect inner = window_inner_rect(window_console);
  int w = inner.width;
  int h = inner.height;
  set_control_rect(control_console_on_top, 8, 3, 160, 20);
  set_control_rect(control_console_monitor, 176, 3, 230, 20);
  set_control_rect(control_console_word_wrap, 412, 3, 110, 20);
  set_control_rect(control_console_output, 0, 26, w, h - 66);
  set_control_rect(control_console_input_label, 6, h - 31, 60, 24);
  set_control_rect(control_console_input, 68, h - 36, w - 74, 32);
}

void remember_console_place() {
  ConsoleSettings& c = settings_record.console;
  record_window_place(window_console, c.x, c.y, c.width, c.height);
}

void restore_console_place() {
  const ConsoleSettings& c = settings_record.console;
  set_window_inner_size(window_console, c.width, c.height);
  fit_window_size_to_screen(window_console);
  move_to_saved_place(window_console, c.x, c.y);
  layout_console_window();
  apply_console_on_top();
}

// Shown and, unless it is to stay behind, raised and given the keyboard.
static void show_console_window(int on, int take_keyboard) {
  console_visible = on ? 1 : 0;
  set_menu_item_checked(menu_view_console, console_visible);
  if (window_exists(window_console)) {
    if (on) {
      // Changing the on-top flag of a shown window makes it flicker.
      if (!window_shown(window_console)) set_up_console_window();
      if (!take_keyboard) {
        show_window_behind(window_console);
      } else {
        show_window(window_console, 1);
        if (window_minimised(window_console)) restore_window(window_console);
        activate_window(window_console);
      }
    } else {
      show_window(window_console, 0);
    }
  }
  update_menu_checks();
}

void show_console(int on) { show_console_window(on, 1); }

// A desktop activates a window only once it is on the screen, which may be
// after the main window was activated again: shown behind, the console
// never takes the keyboard at all.
void show_console_behind() { show_console_window(1, 0); }

void apply_console_on_top() {
  set_control_state(control_console_on_top, console_always_on_top);
  set_window_on_top(window_console, console_always_on_top);
}

void apply_console_word_wrap() {
  set_control_state(control_console_word_wrap, console_word_wrap);
  set_editor_wrap(control_console_output, console_word_wrap);
}

void set_console_on_top(int on) {
  console_always_on_top = on ? 1 : 0;
  apply_console_on_top();
}

void set_console_word_wrap(int on) {
  console_word_wrap = on ? 1 : 0;
  apply_console_word_wrap();
}

void apply_console_font() {
  QString& name = settings_record.options.console_font_name;
  if (name.isEmpty()) name = QStringLiteral("Consolas");
  set_control_font(control_console_output, console_font_spec());
}

// ---- clearing and copying ---------------------------------------------

void clear_console() {
  clear_console_output();
  set_last_output_text(QString());
  show_last_output();
}

// The output control ends its lines with CR alone, ours with LF; either
// way the clipboard gets CR LF.
QString text_with_crlf(const QString& text) {
  QString plain = text;
  plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  plain.replace(u'\r', u'\n');
  plain.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
  return plain;
}

QString console_copy_text() {
  QString text = console_lines.join(QStringLiteral("\r\n"));
  if (!pending_console_line.isEmpty()) {
    if (!console_lines.isEmpty()) text += QStringLiteral("\r\n");
    text += pending_console_line;
  }
  return text;
}

void copy_console_all() {
  set_clipboard_text(console_copy_text());
  set_status_text(QStringLiteral("Console copied to the clipboard"));
}

void copy_console_selection() {
  QString selected = editor_selected_text(control_console_output);
  if (selected.isEmpty()) {
    set_status_text(QStringLiteral("Select some console text first"));
    return;
  }
  set_clipboard_text(text_with_crlf(selected));
  set_status_text(QStringLiteral("Selected console text copied to the clipboard"));
}

// ---- the command box --------------------------------------------------

void add_to_command_history(const QString& text) {
  command_history.removeAll(text);
  command_history.prepend(text);
  while (command_history.size() > max_command_history) command_history.removeLast();
}

void fill_command_history_list() {
  clear_control_items(control_command_box);
  for (const QString& entry : command_history) add_control_item(control_command_box, entry);
}

void submit_command_box() {
  const QString text = control_text(control_command_box);
  if (text.trimmed().isEmpty()) return;
  add_to_command_history(text);
  command_history_index = -1;
  fill_command_history_list();
  set_control_text(control_command_box, QString());
  run_typed_command(text);
}

void browse_command_history(int direction) {
  const int count = static_cast<int>(command_history.size());
  if (count == 0) return;
  int index = command_history_index - direction;
  if (index >= count) index = count - 1;
  if (index < 0) {
    command_history_index = -1;
    set_control_text(control_command_box, QString());
    return;
  }
  command_history_index = index;
  set_control_text(control_command_box, command_history[index]);
}

void reset_console_window() {
  console_visible = 0;
  console_always_on_top = 0;
  console_word_wrap = 0;
  command_history_index = -1;
}

}  // namespace tarvelo
