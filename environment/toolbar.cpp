// The two toolbars: which commands have a button there, in order. A
// button's text, tooltip, icon and toggle flag come from its command's row;
// which buttons are enabled is decided by update_run_controls in menus.cpp.

#include "environment/toolbar.h"
#include "environment/commands.h"
#include "environment/icons.h"
#include "environment/windows.h"
#include "platform/desktop.h"

namespace tarvelo {

// The buttons in order, 0 for a separator; their texts, tooltips, icons
// and toggle flags are their commands' rows.
static const int main_buttons[] = {
    menu_new, menu_open, menu_save, 0, menu_check, menu_deploy, menu_run, menu_pause, menu_break, menu_stop, 0,
    menu_step, menu_step_over, menu_step_into, 0, menu_trace};
static const int console_buttons[] = {menu_clear_console, menu_copy_console_selected, menu_copy_console_all,
                                      menu_console_font, menu_monitor_ctrl_c};

void add_toolbar_button(int id, const QString& text, const QString& tooltip, int toggle, int toolbar) {
  QImage icon = draw_toolbar_icon(id);
  if (icon.isNull()) return;
  toolbar_add_button(toolbar, id, text, tooltip, toggle, icon);
}

void set_toolbar_button_text(int toolbar, int id, const QString& text) { toolbar_set_text(toolbar, id, text); }

void fix_toolbar_button_width(int toolbar, int id, const QString& wide_text, const QString& text) {
  toolbar_fix_width(toolbar, id, wide_text, text);
}

template <size_t n>
static void add_buttons(int toolbar, const int (&ids)[n]) {
  for (int id : ids) {
    const MenuCommand* command = id ? find_menu_command(id) : nullptr;
    if (!command) {
      toolbar_add_separator(toolbar);
      continue;
    }
    add_toolbar_button(id, command_button_text(*command), command_tooltip(*command), command->toggle, toolbar);
    // A button whose text changes keeps the width of its wider text.
    if (command->paused_button)
      fix_toolbar_button_width(toolbar, id, command_button_text(*command, true), command_button_text(*command));
  }
}

void build_main_toolbar() {
  if (!window_exists(window_main) || toolbar_exists(main_toolbar)) return;
  create_toolbar(main_toolbar, window_main);
  add_buttons(main_toolbar, main_buttons);
}

void build_console_toolbar() {
  if (!window_exists(window_console) || toolbar_exists(console_toolbar)) return;
  create_toolbar(console_toolbar, window_console);
  add_buttons(console_toolbar, console_buttons);
  // Sending Ctrl+C waits for the console to monitor a real Pico.
  toolbar_set_enabled(console_toolbar, menu_monitor_ctrl_c, 0);
}

}  // namespace tarvelo
