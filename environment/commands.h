#pragma once
#include <cstdint>
#include <span>
#include <QString>
#include "environment/icons.h"
#include "environment/numbers.h"

namespace tarvelo {

// When update_run_controls lets a command be chosen. "Running" is
// run_state not 0; "paused" is the debugger's pause.
enum CommandEnabling {
  enabled_always,  // the run state never changes it
  enabled_never,   // announced, not built yet
  enabled_when_stopped,
  enabled_when_stopped_or_paused,
  enabled_when_running,
  enabled_when_running_unpaused,
};

// The sets of keys a window takes: window 0 takes both, a tool window the
// sets its row names (environment/tool_windows.h) and the keys it lists.
enum KeySet : uint32_t {
  editing_keys = 1,  // the editor's: window 0 and the code window
  running_keys = 2,  // running the program: also the console
};

// One menu command: what the menu, the toolbar, the icons, the keyboard
// shortcuts and the dispatcher know of it. A command without a caption has
// no item in the main menu (a key, a button or a popup item only).
struct MenuCommand {
  int id = 0;
  int last_id = 0;  // a range id to last_id sharing the row (0: id alone)
  const char* caption = nullptr;
  // Shown after the caption and in the button's tooltip, and registered as
  // a shortcut in the windows that take its key sets or list the command
  // in their row; a key the code editor or the monitor handles is
  // registered in no window.
  const char* key = nullptr;
  uint32_t key_sets = 0;
  const char* button = nullptr;  // the toolbar button's text
  const char* tooltip = nullptr;
  IconPainter icon = nullptr;
  int toggle = 0;  // the button stays down while the command is on
  CommandEnabling enabling = enabled_always;
  // Caption, button text and tooltip while the program is paused.
  const char* paused_caption = nullptr;
  const char* paused_button = nullptr;
  const char* paused_tooltip = nullptr;
  void (*action)(int id) = nullptr;
};

// Every command, one row each, in menu id order.
std::span<const MenuCommand> all_menu_commands();

// The row of a menu id, or null.
const MenuCommand* find_menu_command(int id);
// The menu caption: the caption, a TAB and the key; paused: the paused
// caption where the row has one.
QString command_caption(const MenuCommand& command, bool paused = false);
QString command_button_text(const MenuCommand& command, bool paused = false);
// The tooltip names the key when the key is a shortcut of some window.
QString command_tooltip(const MenuCommand& command, bool paused = false);
// Whether the rule lets the command be chosen in this run state.
bool command_allowed(CommandEnabling rule, bool running, bool paused);

}  // namespace tarvelo
