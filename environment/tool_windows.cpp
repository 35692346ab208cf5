// The tool windows 1 to 19, one row each, and everything done to windows
// by their rows: making them at start-up or when first opened, showing and
// hiding them, closing, resizing, activation, the timers, the View and
// Window items, and what a window not built yet tells the user. What a
// window holds and does is its own file's, in its subsystem's folder.

#include "environment/tool_windows.h"
#include "device_link/deploy_window.h"
#include "environment/autosave_window.h"
#include "environment/commands.h"
#include "environment/console_window.h"
#include "environment/dispatcher.h"
#include "environment/find_window.h"
#include "environment/layout.h"
#include "environment/menus.h"
#include "environment/numbers.h"
#include "environment/status_bar.h"
#include "environment/what_works.h"
#include "environment/windows.h"
#include "hardware/display_window.h"
#include "hardware/ds18b20_window.h"
#include "hardware/i2c_devices_window.h"
#include "hardware/hardware_seams.h"
#include "hardware/ir_remote_window.h"
#include "hardware/keypad_window.h"
#include "hardware/pico_device_window.h"
#include "hardware/pulse_window.h"
#include "hardware/serial_terminal_window.h"
#include "hardware/servos_window.h"
#include "hardware/ws2812.h"
#include "hardware/ws2812_window.h"
#include "network/network_messages_window.h"
#include "network/web_browser_window.h"
#include "network/wifi_sim_window.h"
#include "platform/desktop.h"

namespace tarvelo {

// Set to 1 once create_tool_windows has gone through the whole table, and back to 0 by
// reset_tool_windows. It speaks for that pass only: Find/Replace and What works may still not
// exist while it is 1, so window_exists is the test for a single window.
int tool_windows_made = 0;

namespace {

// Leaves out window_resizable and window_maximise_box, so the user cannot drag such a window to
// another size.
constexpr int tool_frame = window_minimise_box;
// The four rows with this frame (Console, Code, Web Browser, What works) each name a layout
// procedure. A new resizable row needs one too, because lay_out_tool_window does nothing for a row
// without it.
constexpr int big_frame = window_resizable | window_minimise_box | window_maximise_box;

// The keys a hardware window hands on to Run, Break and Stop; the
// Display and Network Messages windows hand on Run and Break only.
constexpr int run_key = menu_run, break_key = menu_break, stop_key = menu_stop;

// In window number order; the start-up makes them in this order.
const ToolWindowRow tool_window_rows[] = {
    {.window = window_console, .title = "Tarvelo - Console", .width = 560, .height = 380, .frame = big_frame,
     .name = "Console", .create = create_console_window, .show = show_console, .shown = &console_visible,
     .layout = layout_console_window, .remember_place = remember_console_place,
     .restore_place = restore_console_place, .view_id = menu_view_console, .window_item_id = menu_window_console,
     .sized_to_font = 1, .font_min_width = 420, .font_rows = 25, .font_extra_height = 66, .key_sets = running_keys,
     .keys = {menu_console_enter, menu_console_escape, menu_console_ctrl_c}},
    // Shown by detaching the code editor (View > Detach Code Window, its
    // own command), so it has no show procedure here and its Window item
    // brings it forward only while it is detached.
    {.window = window_code, .title = "Tarvelo - Code", .width = 640, .height = 600, .frame = big_frame,
     .name = "Code", .create = create_code_window, .shown = &code_window_detached,
     .close = [] { set_code_window_detached(0); }, .layout = layout_code_window, .window_item_id = menu_window_code,
     .key_sets = editing_keys | running_keys},
    {.window = window_find, .title = "Find/Replace", .width = 560, .height = 218, .frame = window_tool_caption,
     .name = "Find/Replace", .made_on_use = 1, .create = create_find_controls, .close = close_find_window,
     .keys = {menu_find_enter, menu_find_escape, menu_find_next, menu_find_previous}},
    {.window = window_serial_terminal, .title = "Tarvelo - Serial Terminal", .width = 560, .height = 360,
     .frame = tool_frame, .name = "Serial Terminal", .create = create_serial_terminal_window,
     .show = [](int shown) { show_serial_terminal(shown); }, .shown = &serial_terminal_shown,
     .layout = layout_serial_terminal_window, .view_id = menu_view_serial_terminal,
     .window_item_id = menu_window_serial_terminal, .module = 1, .module_slot = 1,
     .on_top_box = control_serial_on_top, .sized_to_font = 1, .font_control = control_serial_log, .font_min_width = 480,
     .font_rows = 25, .font_extra_height = 76, .keys = {menu_serial_enter, run_key, break_key, stop_key},
     .hidden_by_new_program = 1},
    {.window = window_i2c_devices, .title = "Tarvelo - I2C Devices", .width = 780, .height = 600,
     .frame = tool_frame, .name = "I2C Devices", .create = create_i2c_devices_window, .show = show_i2c_devices,
     .shown = &i2c_devices_shown, .layout = layout_i2c_devices_window, .every_60_ms = refresh_i2c_bus_log_view,
     .every_300_ms = refresh_i2c_device_view, .view_id = menu_view_i2c_devices,
     .window_item_id = menu_window_i2c_devices, .module = 2, .module_slot = 2, .on_top_box = control_i2c_on_top,
     .sized_to_font = 1, .font_control = control_i2c_bus_log, .font_min_width = 780, .font_rows = 10,
     .font_extra_height = 422, .keys = {menu_i2c_enter, run_key, break_key, stop_key},
     .hidden_by_new_program = 1},
    {.window = window_servos, .title = "Tarvelo - Servos", .width = 530, .height = 88, .frame = tool_frame,
     .name = "Servos", .create = create_servos_window, .show = show_servos, .shown = &servos_shown,
     .layout = layout_servo_window, .every_60_ms = refresh_servos_window,
     .view_id = menu_view_servos, .window_item_id = menu_window_servos, .module = 3, .module_slot = 3,
     .on_top_box = control_servos_on_top, .keys = {run_key, break_key, stop_key}, .hidden_by_new_program = 1},
    {.window = window_ws2812, .title = "Tarvelo - WS2812 LEDs", .width = 420, .height = 88, .frame = tool_frame,
     .name = "WS2812 LEDs", .create = create_ws2812_window, .show = show_ws2812, .shown = &ws2812_shown,
     .every_60_ms = refresh_ws2812_window, .view_id = menu_view_ws2812, .window_item_id = menu_window_ws2812,
     .module = 4, .module_slot = 4, .on_top_box = control_ws2812_on_top, .keys = {run_key, break_key, stop_key},
     .hidden_by_new_program = 1},
    {.window = window_keypad, .title = "Tarvelo - Keypad", .width = 278, .height = 264, .frame = tool_frame,
     .name = "Keypad", .create = create_keypad_window, .show = show_keypad, .shown = &keypad_shown,
     .view_id = menu_view_keypad, .window_item_id = menu_window_keypad, .module = 5,
     .module_slot = 5, .on_top_box = control_keypad_on_top, .keys = {run_key, break_key, stop_key},
     .hidden_by_new_program = 1},
    {.window = window_pulse_distance, .title = "Tarvelo - Pulse / Distance", .width = 420, .height = 250,
     .frame = tool_frame, .name = "Pulse / Distance", .create = create_pulse_window,
     .show = show_pulse_distance, .shown = &pulse_distance_shown, .view_id = menu_view_pulse_distance,
     .window_item_id = menu_window_pulse_distance, .module = 6, .module_slot = 6,
     .on_top_box = control_pulse_on_top, .keys = {run_key, break_key, stop_key}, .hidden_by_new_program = 1},
    {.window = window_pico_device, .title = "Tarvelo - Pico Device", .width = 560, .height = 566,
     .frame = tool_frame, .name = "Pico Device", .create = create_pico_device_window,
     .show = show_pico_device_window, .shown = &pico_device_shown, .activated = refresh_pico_device_window,
     .view_id = menu_view_pico_device, .window_item_id = menu_window_pico_device, .module_slot = 7,
     .on_top_box = control_pico_device_on_top, .keys = {run_key, break_key, stop_key}},
    {.window = window_autosave, .title = "Tarvelo - AUTOSAVE", .width = 640, .height = 440,
     .frame = window_no_boxes, .name = "AUTOSAVE", .create = create_autosave_window,
     .close = [] { autosave_finish(0); },
     .keys = {menu_autosave_save, menu_autosave_save_and_run, menu_autosave_cancel}},
    {.window = window_ds18b20, .title = "Tarvelo - DS18B20 Temperature", .width = 420, .height = 170,
     .frame = tool_frame, .name = "DS18B20 Temperature", .create = create_ds18b20_window, .show = show_ds18b20,
     .shown = &ds18b20_shown, .view_id = menu_view_ds18b20,
     .window_item_id = menu_window_ds18b20, .module = 7, .module_slot = 8, .on_top_box = control_ds18b20_on_top,
     .keys = {run_key, break_key, stop_key}, .hidden_by_new_program = 1},
    {.window = window_ir_remote, .title = "Tarvelo - IR Remote", .width = 300, .height = 520, .frame = tool_frame,
     .name = "IR Remote", .create = create_ir_remote_window, .show = show_ir_remote, .shown = &ir_remote_shown,
     .view_id = menu_view_ir_remote, .window_item_id = menu_window_ir_remote, .module = 8,
     .module_slot = 9, .on_top_box = control_ir_remote_on_top, .keys = {run_key, break_key, stop_key},
     .hidden_by_new_program = 1},
    {.window = window_wifi_sim, .title = "Tarvelo - WiFi Sim", .width = 470, .height = 640, .frame = tool_frame,
     .name = "WiFi Sim", .create = create_wifi_sim_window, .show = show_wifi_sim_window,
     .shown = &wifi_sim_visible, .every_60_ms = wifi_sim_every_60_ms, .view_id = menu_view_wifi_sim, .window_item_id = menu_window_wifi_sim, .module = 9,
     .module_slot = 10, .on_top_box = control_wifi_sim_on_top, .keys = {run_key, break_key, stop_key},
     .hidden_by_new_program = 1},
    {.window = window_display, .title = "Tarvelo - Display", .width = 420, .height = 70, .frame = tool_frame,
     .name = "Display", .create = create_display_window, .show = show_display_window,
     .shown = &display_window_shown, .every_60_ms = refresh_display_window, .view_id = menu_view_display,
     .window_item_id = menu_window_display, .module = 10, .keys = {run_key, break_key},
     .hidden_by_new_program = 1},
    {.window = window_network_messages, .title = "Tarvelo - Network Messages", .width = 560, .height = 600,
     .frame = tool_frame, .name = "Network Messages", .create = create_network_messages_window,
     .show = show_network_messages_window, .shown = &messages_window_visible,
     .every_60_ms = network_messages_every_60_ms, .with_module = 9,
     .keys = {run_key, break_key}, .hidden_by_new_program = 1},
    {.window = window_web_browser, .title = "Tarvelo - Web Browser", .width = 720, .height = 560,
     .frame = big_frame, .name = "Web Browser", .create = create_web_browser_window,
     .show = show_web_browser_window, .shown = &web_browser_visible, .layout = layout_web_browser_window,
     .with_module = 9,
     .keys = {menu_browser_enter, run_key, break_key, stop_key}, .hidden_by_new_program = 1},
    {.window = window_deploy, .title = "Tarvelo - Check and Deploy to Pico", .width = 600, .height = 600,
     .frame = tool_frame, .name = "Check and Deploy", .create = create_deploy_window, .show = show_deploy_window,
     .shown = &deploy_window_shown, .keys = {menu_deploy}},
    {.window = window_what_works, .title = "Tarvelo - What works", .width = 640, .height = 560,
     .frame = big_frame, .name = "What works", .made_on_use = 1, .create = create_what_works_controls,
     .close = destroy_what_works, .layout = layout_what_works_window},
};

// The window is created before row.create runs, so that the controls have a window to go into.
// window_main is handed over as the last argument, so the main window has to be made first, as
// start_application does.
void make_window_of(const ToolWindowRow& row) {
  create_window(row.window, QString::fromUtf8(row.title), row.width, row.height, row.frame, window_main);
  if (row.create) row.create();
  // For a made_on_use row this is a second registration, after the one in create_tool_windows, so
  // register_window_shortcuts has to bear being called twice for the same window.
  register_window_shortcuts(row.window);
}

}  // namespace

// A view of the constant table, not a copy: it stays valid for the whole run, and rows come in
// window number order.
std::span<const ToolWindowRow> all_tool_windows() { return tool_window_rows; }

// Null for a number without a row, which includes window_main. The procedures below that take a
// window number test for this and then do nothing, so they can be called for any window.
const ToolWindowRow* tool_window_row(int window) {
  // The loop variable must stay a reference: the address returned is that of the table's own row,
  // while a copy would be gone when the loop ends.
  for (const ToolWindowRow& row : tool_window_rows)
    if (row.window == window) return &row;
  return nullptr;
}

// Finds a row by either of its two menu items, so menu_view_keypad and menu_window_keypad both
// give the Keypad row. The result does not tell which kind of item was passed; the caller has to
// know that.
const ToolWindowRow* tool_window_of_item(int menu_id) {
  // Rows such as AUTOSAVE have neither item. Ids of 0 or less are refused before the search so
  // that they cannot match a field a row leaves empty.
  if (menu_id <= 0) return nullptr;
  for (const ToolWindowRow& row : tool_window_rows)
    if (row.view_id == menu_id || row.window_item_id == menu_id) return &row;
  return nullptr;
}

// Looks up by module position, which is not the slot number: position 7 is DS18B20 Temperature,
// whose slot is 8, because Pico Device takes slot 7 without being a module. Position 9 gives WiFi
// Sim; Network Messages and Web Browser only name it in with_module and are not found here.
const ToolWindowRow* module_window_row(int position) {
  if (position < 1) return nullptr;
  for (const ToolWindowRow& row : tool_window_rows)
    if (row.module == position) return &row;
  return nullptr;
}

// Gives a reference, so callers need no null test. Slots 1 to 10 have one row each; a slot above
// 10 matches nothing and gets the row of slot 3, Servos.
const ToolWindowRow& module_slot_row(int slot) {
  const ToolWindowRow* slot_three = nullptr;
  for (const ToolWindowRow& row : tool_window_rows) {
    if (row.module_slot == slot) return row;
    // Remembered in passing, so the fallback needs no second search. For slot 6 the loop passes
    // Servos, notes it, and then returns Pulse / Distance without using it.
    if (row.module_slot == 3) slot_three = &row;
  }
  // Relies on the table holding a row with module_slot 3. If that row were removed or renumbered,
  // an unmatched slot would dereference a null pointer here.
  return *slot_three;
}

// The create procedure is the mark of a built window. A row without one would still get an empty
// window from make_window_of, but show_tool_window would not show it and flip_tool_window would
// give a notice instead.
bool tool_window_built(const ToolWindowRow& row) { return row.create != nullptr; }

// Reads the flag the window's own part keeps, not the state of the window on the desktop.
// Find/Replace, AUTOSAVE and What works have no such flag and count as hidden here even while they
// are open.
bool tool_window_shown(int window) {
  const ToolWindowRow* row = tool_window_row(window);
  return row && row->shown && *row->shown != 0;
}

// Any non-zero value is passed on as 1. The flag behind row->shown is not written here: the row's
// show procedure has to keep it, or flip_tool_window would ask for the same state again and again.
// Code, Find/Replace, AUTOSAVE and What works have no show procedure, so for them the call does
// nothing.
void show_tool_window(int window, int shown) {
  const ToolWindowRow* row = tool_window_row(window);
  if (row && tool_window_built(*row) && row->show) row->show(shown ? 1 : 0);
}

// Makes 17 of the 19 windows. The other two, Find/Replace and What works, get only their shortcuts
// here and are built later by make_tool_window.
void create_tool_windows() {
  for (const ToolWindowRow& row : tool_window_rows) {
    // A window made on use has its keys waiting for it.
    if (row.made_on_use) register_window_shortcuts(row.window);
    else make_window_of(row);
  }
  tool_windows_made = 1;
}

// Can be called before each opening: a window that exists is left as it is, with its contents, and
// one that does not is built from its row.
void make_tool_window(int window) {
  const ToolWindowRow* row = tool_window_row(window);
  if (row && !window_exists(window)) make_window_of(*row);
}

// The four rows without a show procedure are the same four that have a close of their own, since
// the fallback would do nothing for them. A new row therefore needs at least one of the two, or
// closing it has no effect.
void close_tool_window(int window) {
  const ToolWindowRow* row = tool_window_row(window);
  if (!row) return;
  if (row->close) row->close();
  else show_tool_window(window, 0);
}

// The layout procedure is given no size, so it has to find out the window's present size for
// itself.
void lay_out_tool_window(int window) {
  const ToolWindowRow* row = tool_window_row(window);
  if (row && row->layout) row->layout();
}

// Only Pico Device has such a procedure, which refreshes its contents when the window is
// activated.
void tool_window_activated(int window) {
  const ToolWindowRow* row = tool_window_row(window);
  if (row && row->activated) row->activated();
}

// Does not look at the shown flags, so a row's procedure is called while its window is hidden too,
// and any test for that belongs in the procedure. It should be quick, as all of them run one after
// another in the same tick.
void tool_windows_every_60_ms() {
  for (const ToolWindowRow& row : tool_window_rows)
    if (row.every_60_ms) row.every_60_ms();
}

// Only I2C Devices uses this slower tick, for its device view; its bus log is refreshed on the 60
// ms one.
void tool_windows_every_300_ms() {
  for (const ToolWindowRow& row : tool_window_rows)
    if (row.every_300_ms) row.every_300_ms();
}

// Only the Console row takes part. A row that sets remember_place needs restore_place as well, or
// its place is kept but never put back.
void remember_tool_window_places() {
  for (const ToolWindowRow& row : tool_window_rows)
    if (row.remember_place) row.remember_place();
}

void restore_tool_window_places() {
  for (const ToolWindowRow& row : tool_window_rows)
    if (row.restore_place) row.restore_place();
}

// Turns the present state round: with keypad_shown at 1, menu_view_keypad leads to show_keypad(0),
// and the next choice to show_keypad(1). An id without a row is ignored. Each row with a View item
// must have a shown flag, or it would count as hidden and never be flipped off.
void flip_tool_window(int view_id) {
  const ToolWindowRow* row = tool_window_of_item(view_id);
  if (!row) return;
  // Tested here because show_tool_window passes over such a row silently, and the user would see
  // nothing happen.
  if (!tool_window_built(*row)) {
    show_window_not_built_yet(*row);
    return;
  }
  show_tool_window(row->window, tool_window_shown(row->window) ? 0 : 1);
}

// The shown flag is not tested here; bring_window_forward gets the window's number whatever its
// state.
void bring_tool_window_forward(int window_item_id) {
  if (const ToolWindowRow* row = tool_window_of_item(window_item_id)) bring_window_forward(row->window);
}

// Twelve rows are marked for this. Console, Code, Find/Replace, Pico Device, AUTOSAVE, Check and
// Deploy and What works are not, and stay as they are. Hiding goes through each row's show
// procedure, so its shown flag follows.
void hide_tool_windows_for_new_program() {
  for (const ToolWindowRow& row : tool_window_rows)
    if (row.hidden_by_new_program && tool_window_shown(row.window)) show_tool_window(row.window, 0);
}

// The text starts with what is passed, so it should begin with a capital: "The Keypad window"
// gives "The Keypad window is not built yet".
QString not_built_yet_text(const QString& what) { return what + QStringLiteral(" is not built yet"); }

// Goes to the status bar's notice field, replacing the notice that was there; no dialog is opened.
void show_not_built_yet(const QString& what) { set_status_text(not_built_yet_text(what)); }

// Uses the row's name rather than its title, which would bring the "Tarvelo - " prefix into the
// sentence.
void show_window_not_built_yet(const ToolWindowRow& row) {
  show_not_built_yet(QStringLiteral("The ") + QString::fromUtf8(row.name) + QStringLiteral(" window"));
}

// Clears the flag only: windows already made, and their shown flags, are left untouched.
void reset_tool_windows() { tool_windows_made = 0; }

}  // namespace tarvelo
