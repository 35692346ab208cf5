#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <QString>

namespace tarvelo {

// One tool window, one row. Windows 1 to 19 each have their row in
// tool_window_rows (tool_windows.cpp), and every list of windows reads the
// rows: making them, showing and hiding them and their shown flags, the
// View and Window items with their marks, Close, the size event, the two
// timers, activation, the module table of the menus and the module scan,
// the module slots' Always On Top boxes and fonts, the keys a window hands
// on to window 0, and the windows a new program hides. A window not built
// yet is a row without create and show: its frame is made hidden, and its
// View and Window items say it is not built yet.
struct ToolWindowRow {
  int window = 0;
  const char* title = "";
  int width = 0, height = 0;  // inner size, 96-DPI units
  int frame = 0;              // WindowFlag bits (platform/desktop.h)
  // The window as the user calls it: "The NAME window is not built yet".
  const char* name = "";
  // Made when first opened and destroyed when closed, not at start-up.
  int made_on_use = 0;

  // Fills the frame made from this row with its controls.
  void (*create)() = nullptr;
  // Shows (1) or hides (0), keeping the shown flag and the menus' marks.
  void (*show)(int shown) = nullptr;
  const int* shown = nullptr;
  // What the close box does; without one the window is hidden (show 0).
  void (*close)() = nullptr;
  // After the window was resized, when it became active, on timer 1
  // (every 60 ms) and timer 2 (every 300 ms).
  void (*layout)() = nullptr;
  void (*activated)() = nullptr;
  void (*every_60_ms)() = nullptr;
  void (*every_300_ms)() = nullptr;
  // Its place into the settings record, and back at the start-up.
  void (*remember_place)() = nullptr;
  void (*restore_place)() = nullptr;

  // The View item shows or hides it, the Window item brings it forward.
  int view_id = 0;
  int window_item_id = 0;
  // Its position 1 to 10 in the module table (the menus offer it while the
  // program uses the module or it is shown, and the module scan opens it);
  // with_module: hidden with that module when the program does not use it.
  int module = 0;
  int with_module = 0;
  // Module slot 1 to 10: its Always On Top box and stored font settings.
  int module_slot = 0;
  int on_top_box = 0;
  // Sized to 80 columns of its font (its module slot's, else the
  // console's) when the font changes: font_rows lines, the width 80 cells
  // + 30 but at least font_min_width, the height font_rows cells +
  // font_extra_height. font_control shows the slot's font.
  int sized_to_font = 0;
  int font_control = 0;
  int font_min_width = 0;
  int font_rows = 0;
  int font_extra_height = 0;

  // The key sets of window 0's commands it takes (commands.h), and the
  // menu ids whose keys are shortcuts in it: its own keys and the ones it
  // hands on to window 0's commands.
  uint32_t key_sets = 0;
  std::array<int, 4> keys = {};
  // A new or closed program hides it.
  int hidden_by_new_program = 0;
};

std::span<const ToolWindowRow> all_tool_windows();
// The row of window 1 to 19, or null.
const ToolWindowRow* tool_window_row(int window);
// The row whose View or Window item the menu id is, or null.
const ToolWindowRow* tool_window_of_item(int menu_id);
// The row of module position 1 to 10, or null.
const ToolWindowRow* module_window_row(int position);
// The row of module slot 1 to 10; a slot outside the table stands for
// slot 3.
const ToolWindowRow& module_slot_row(int slot);

// Built: its own file makes its controls.
bool tool_window_built(const ToolWindowRow& row);
// Its show procedure's flag says it is shown (a window not built yet
// never is).
bool tool_window_shown(int window);
// The window's show procedure; a window not built yet stays hidden.
void show_tool_window(int window, int shown);

// Start-up: every row not made on use, hidden and centred on window 0,
// with its controls and shortcuts.
void create_tool_windows();
// Set once create_tool_windows has run.
extern int tool_windows_made;
// The frame of a row made on use, when it does not exist yet.
void make_tool_window(int window);

// The places the rows keep, into the settings record and back from it.
void remember_tool_window_places();
void restore_tool_window_places();

// The close box, a resize, an activation and the timers, by the rows.
void close_tool_window(int window);
void lay_out_tool_window(int window);
void tool_window_activated(int window);
void tool_windows_every_60_ms();
void tool_windows_every_300_ms();

// The View item: shows or hides its window. The Window item: brings it
// forward (bring_window_forward, menus.h). Both take the menu id.
void flip_tool_window(int view_id);
void bring_tool_window_forward(int window_item_id);

// A new or closed program: the windows it hides.
void hide_tool_windows_for_new_program();

// "WHAT is not built yet", the one text for a window or a feature a later
// issue builds, and the same text in the status bar.
QString not_built_yet_text(const QString& what);
void show_not_built_yet(const QString& what);
// "The NAME window is not built yet" in the status bar.
void show_window_not_built_yet(const ToolWindowRow& row);

void reset_tool_windows();

}  // namespace tarvelo
