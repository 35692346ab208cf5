// The menu commands, one row each: caption, key and the windows the key is
// a shortcut in, toolbar text and tooltip, icon, the run states that allow
// it and what it does. The menu builder, the toolbars, the icons, the
// shortcut table and the dispatcher all read these rows; where an item or
// a button stands is the menus' and the toolbars' own layout.

#include "environment/commands.h"
#include "device_link/deploy_window.h"
#include "environment/autosave_window.h"
#include "environment/boards.h"
#include "environment/code_window.h"
#include "environment/console_window.h"
#include "environment/debugger.h"
#include "environment/dispatcher.h"
#include "environment/find_replace.h"
#include "environment/menus.h"
#include "environment/module_scan.h"
#include "environment/program_files.h"
#include "environment/recent_files.h"
#include "environment/status_bar.h"
#include "environment/tool_windows.h"
#include "environment/main_loop.h"
#include "environment/program_check.h"
#include "environment/what_works.h"
#include "environment/windows.h"
#include "hardware/i2c_devices_window.h"
#include "hardware/com_ports.h"
#include "hardware/serial_terminal_window.h"
#include "hardware/display_window.h"
#include "hardware/drive.h"
#include "hardware/hardware_seams.h"
#include "hardware/pin_panel_drawing.h"
#include "hardware/pin_panel_mouse.h"
#include "hardware/pin_tips.h"
#include "interpreter/run.h"
#include "network/web_browser.h"
#include "platform/desktop.h"
#include "platform/dialogs.h"

namespace tarvelo {

namespace {

// Shared by the option rows whose menu item carries a check mark. The option is taken by
// reference, so the caller's own global changes, and the id handed to the action is the item that
// gets the mark. Code that reacts to the new value must run after this call, as the pin hover tips
// row does.
void flip_option(int& option, int id) {
  // Any non-zero value counts as on and goes to 0, and 0 goes to 1, so a stray value such as 5
  // becomes 0 and then 1 on the next choice. The result is 0 or 1 whatever was stored before.
  option = option ? 0 : 1;
  // Passes the value just stored, not the old one, so the mark and the option agree. Placed before
  // the flip, it would show the opposite state.
  set_menu_item_checked(id, option);
}

}  // namespace

// Designated initialisers must follow the order in which MenuCommand declares its members. A field
// left out takes its default there: no enabling rule means enabled_always, no key_sets means no
// set of shortcut windows, and no last_id means the row serves a single id. A row may have no
// action at all, as the two "coming later" rows do, so the pointer must be tested before a call.
// Ids and ranges must not overlap, since find_menu_command returns the first row that fits. The
// lambdas capture nothing, which lets them convert to plain function pointers.
static const MenuCommand menu_command_rows[] = {
    // File
    {.id = menu_new, .caption = "&New", .key = "Ctrl+N", .key_sets = editing_keys, .button = "New",
     .tooltip = "New program", .icon = draw_new_icon, .enabling = enabled_when_stopped,
     .action = [](int) { new_untitled_program(); }},
    {.id = menu_open, .caption = "&Open...", .key = "Ctrl+O", .key_sets = editing_keys, .button = "Open",
     .tooltip = "Open a .bas file", .icon = draw_open_icon, .enabling = enabled_when_stopped,
     .action = [](int) { request_open_program(); }},
    {.id = menu_save, .caption = "&Save", .key = "Ctrl+S", .key_sets = editing_keys, .button = "Save",
     .tooltip = "Save", .icon = draw_save_icon, .action = [](int) { save_program(); }},
    {.id = menu_save_as, .caption = "Save &As...", .action = [](int) { save_program_as(); }},
    {.id = menu_close_file, .caption = "&Close File", .key = "Ctrl+W", .key_sets = editing_keys,
     .enabling = enabled_when_stopped, .action = [](int) { close_program_file(); }},
    {.id = menu_exit, .caption = "E&xit", .action = [](int) {
       // Nothing is closed here. The flag is set only when ask_save_changes returns non-zero, and
       // the action then returns normally to its caller. A zero result leaves quit_requested as it
       // was, so the command has no further effect.
       if (ask_save_changes()) quit_requested = 1;
     }},

    // Simulate, View and the console's toolbar
    {.id = menu_view_console, .caption = "&Console", .key = "Ctrl+K", .key_sets = running_keys,
     .action = flip_tool_window},
    {.id = menu_run, .caption = "&Run / Continue", .key = "F5",
     .key_sets = running_keys, .button = "Run",
     .tooltip = "Run, or continue after Pause", .icon = draw_run_icon, .enabling = enabled_when_stopped_or_paused,
     .action = [](int) { run_or_continue(); }},
    {.id = menu_pause, .caption = "&Pause", .key = "F6", .key_sets = running_keys, .button = "Pause",
     .tooltip = "Pause the program", .icon = draw_pause_icon, .enabling = enabled_when_running_unpaused,
     .action = [](int) { pause_program(); }},
    {.id = menu_break, .caption = "&Break", .key = "Esc",
     .key_sets = editing_keys, .button = "Break",
     .tooltip = "Break into the program", .icon = draw_break_icon, .enabling = enabled_when_running,
     .paused_caption = "&Continue", .paused_button = "Continue", .paused_tooltip = "Continue the program",
     .action = [](int) { break_program(); }},
    {.id = menu_step, .caption = "St&ep", .key = "F7", .key_sets = running_keys, .button = "Step",
     .tooltip = "Run to the next line", .icon = draw_step_icon, .enabling = enabled_when_stopped_or_paused,
     .action = [](int) { step_program(1); }},
    {.id = menu_step_over, .caption = "Step &Over", .key = "F10", .key_sets = running_keys, .button = "Step Over",
     .tooltip = "Jump over the next line without running it", .icon = draw_step_over_icon,
     .enabling = enabled_when_stopped_or_paused, .action = [](int) { step_program(2); }},
    {.id = menu_step_into, .caption = "Step &Into", .key = "F11", .key_sets = running_keys, .button = "Step Into",
     .tooltip = "One statement, going into SUBs", .icon = draw_step_into_icon,
     .enabling = enabled_when_stopped_or_paused, .action = [](int) { step_program(3); }},
    {.id = menu_trace, .caption = "&Trace", .key = "F8", .key_sets = running_keys, .button = "Trace",
     .tooltip = "Follow the code line by line", .icon = draw_trace_icon, .toggle = 1,
     .action = [](int) { set_trace_mode(ide_trace ? 0 : 1); }},
    {.id = menu_clear_console, .button = "Clear", .tooltip = "Clear the console", .icon = draw_clear_icon,
     .action = [](int) { clear_console(); }},
    {.id = menu_copy_console_all, .button = "Copy All", .tooltip = "Copy the whole console to the clipboard",
     .icon = draw_copy_all_icon, .action = [](int) { copy_console_all(); }},
    {.id = menu_copy_console_selected, .button = "Copy Selected", .tooltip = "Copy the selected console text",
     .icon = draw_copy_selected_icon, .action = [](int) { copy_console_selection(); }},
    {.id = menu_pins_in_use, .caption = "&Pins In Use", .action = toggle_side_pane},
    {.id = menu_variables, .caption = "&Variables", .action = toggle_side_pane},

    // Options
    {.id = menu_code_font, .caption = "&Font...", .action = [](int) { choose_code_font(); }},
    {.id = menu_word_wrap, .caption = "&Word Wrap", .action = [](int) {
       // The new value has to be stored before the next call, because apply_word_wrap takes no
       // argument and so cannot be told the setting directly. Unlike the rows that use
       // flip_option, this action sets no check mark itself.
       code_word_wrap = code_word_wrap ? 0 : 1;
       apply_word_wrap();
     }},
    {.id = menu_capitalise_as_you_type, .caption = "Capitalise &Keywords As You Type",
     .action = [](int id) { flip_option(capitalise_as_you_type, id); }},
    {.id = menu_pin_hover_tips, .caption = "Pin &Hover Tips", .action = [](int id) {
       // Flipped first, so that the redraw at the end of this action already runs under the new
       // setting.
       flip_option(pin_hover_tips, id);
       // Reset whether the tips were just turned on or off, and before the redraw, so the panel is
       // not drawn here with tracking left over from the previous setting.
       pin_tip_tracking = 0;
       draw_pin_panel();
     }},
    {.id = menu_open_used_modules, .caption = "&Open Used Modules On Load",
     .action = [](int id) { flip_option(open_used_modules_on_load, id); }},
    {.id = menu_capitalise_now, .caption = "Capitalise Keywords &Now",
     .action = [](int) { capitalise_keywords_now(); }},
    {.id = menu_code_appearance, .caption = "Code &Appearance...   (coming later)", .enabling = enabled_never},
    {.id = menu_project, .caption = "&Project...   (coming later)", .enabling = enabled_never},
    {.id = menu_view_display, .caption = "Displa&y (LCD panel)", .action = flip_tool_window},
    {.id = menu_window_display, .caption = "Displa&y (LCD panel)", .action = bring_tool_window_forward},
    {.id = menu_browser_enter, .key = "Enter",
     .action = [](int) { browser_get(control_text(control_browser_address)); }},

    // File > Recent: its captions come from the list itself.
    {.id = menu_clear_recent, .caption = "&Clear List", .action = [](int) { clear_recent_files(); }},
    {.id = menu_first_recent, .last_id = menu_last_recent,
     .action = [](int id) { open_recent_file(id - menu_first_recent); }},

    {.id = menu_detach_code_window, .caption = "&Detach Code Window", .key = "Ctrl+D",
     .key_sets = editing_keys,
     .action = [](int) { set_code_window_detached(code_window_detached ? 0 : 1); }},
    {.id = menu_stop, .caption = "&Stop Program", .key = "Shift+F5", .key_sets = running_keys,
     .button = "Stop", .tooltip = "Stop the program", .icon = draw_stop_icon, .enabling = enabled_when_running,
     .action = [](int) { stop_program(); }},

    // The code editor's context menu (popup 2, made at start-up).
    {.id = menu_clear_breakpoint, .action = [](int) {
       // A result of 0 or below means there is no line to act on, and the command then does
       // nothing. The call is a toggle, so it clears a breakpoint only if breakpoint_to_clear
       // returns a line that has one; for any other line it would set one instead.
       if (int line = breakpoint_to_clear(); line > 0) toggle_breakpoint(line);
     }},
    {.id = menu_clear_all_breakpoints, .action = [](int) {
       // Runs without asking and without looking at the run state. The status message follows in
       // every case, also when there was no breakpoint to remove.
       clear_all_breakpoints();
       set_status_text(QStringLiteral("All breakpoints cleared"));
     }},
    {.id = menu_comment_lines, .last_id = menu_uncomment_lines, .action = [](int id) {
       // One row serves both commands, and the id tells them apart: menu_comment_lines gives 1,
       // any other id in the range gives 0, which uncomments. An id added inside this range would
       // therefore uncomment too. The row has no enabling rule, so the run state is tested here,
       // with the same outcome as enabled_when_stopped_or_paused, and a refusal is explained in
       // the status bar.
       if (run_state == 0 || paused) comment_lines(id == menu_comment_lines ? 1 : 0);
       else set_status_text(QStringLiteral("Pause or stop the program first"));
     }},

    // Keys of the console window (its row lists them).
    {.id = menu_console_escape, .key = "Esc", .action = [](int) { console_escape(); }},
    {.id = menu_console_ctrl_c, .key = "Ctrl+C", .action = [](int) { console_ctrl_c(); }},
    {.id = menu_check, .caption = "&Check Program", .key = "Ctrl+F7", .key_sets = running_keys, .button = "Check",
     .tooltip = "Check the whole program for faults without running it", .icon = draw_check_icon,
     .enabling = enabled_when_stopped, .action = [](int) { check_command(); }},
    {.id = menu_window_main, .caption = "&Main Window", .action = [](int) { bring_window_forward(window_main); }},
    {.id = menu_window_console, .caption = "&Console", .action = bring_tool_window_forward},
    {.id = menu_window_code, .caption = "C&ode Window", .action = bring_tool_window_forward},
    {.id = menu_console_enter, .key = "Enter", .action = [](int) { console_enter(); }},

    // Keys sent to a real Pico while the console monitors it; they are
    // swapped in as shortcuts only then.
    {.id = menu_monitor_ctrl_c, .key = "Ctrl+C", .button = "Ctrl+C",
     .tooltip = "Send Ctrl+C to the real Pico (when monitoring it)", .icon = draw_ctrl_c_icon,
     .action = send_monitor_key},
    {.id = menu_monitor_escape, .key = "Esc", .action = send_monitor_key},
    {.id = menu_monitor_backspace, .key = "Backspace", .action = send_monitor_key},
    {.id = menu_monitor_up, .key = "Up", .action = send_monitor_key},
    {.id = menu_monitor_down, .key = "Down", .action = send_monitor_key},
    {.id = menu_monitor_left, .key = "Left", .action = send_monitor_key},
    {.id = menu_monitor_right, .key = "Right", .action = send_monitor_key},

    // Edit: the code editor handles its own keys, so they are only shown.
    {.id = menu_cut, .caption = "Cu&t", .key = "Ctrl+X", .enabling = enabled_when_stopped_or_paused,
     .action = edit_command},
    {.id = menu_copy, .caption = "&Copy", .key = "Ctrl+C", .action = edit_command},
    {.id = menu_paste, .caption = "&Paste", .key = "Ctrl+V", .enabling = enabled_when_stopped_or_paused,
     .action = edit_command},
    {.id = menu_select_all, .caption = "Select &All", .key = "Ctrl+A", .action = edit_command},
    {.id = menu_undo, .caption = "&Undo", .key = "Ctrl+Z", .enabling = enabled_when_stopped_or_paused,
     .action = edit_command},
    {.id = menu_redo, .caption = "&Redo", .key = "Ctrl+Y", .enabling = enabled_when_stopped_or_paused,
     .action = edit_command},
    {.id = menu_find_replace, .caption = "&Find / Replace...", .key = "Ctrl+F", .key_sets = editing_keys,
     .action = [](int) { open_find_window(); }},
    {.id = menu_find_next, .caption = "Find &Next", .key = "F3", .key_sets = editing_keys,
     .action = [](int) { find_again(0); }},
    {.id = menu_find_previous, .caption = "Find Pre&vious", .key = "Shift+F3", .key_sets = editing_keys,
     .action = [](int) { find_again(1); }},
    // Keys of the tool windows are shortcuts where their rows say
    // (tool_windows.cpp).
    {.id = menu_find_enter, .key = "Enter", .action = [](int) { find_next(0); }},
    {.id = menu_find_escape, .key = "Esc", .action = [](int) { close_find_window(); }},
    {.id = menu_reset_pin_colours, .caption = "&Reset Pin Colours", .action = [](int) { reset_pin_colours(); }},

    // The tool windows: View shows or hides one, Window brings it forward.
    {.id = menu_view_serial_terminal, .caption = "&Serial Terminal", .action = flip_tool_window},
    {.id = menu_window_serial_terminal, .caption = "&Serial Terminal", .action = bring_tool_window_forward},
    {.id = menu_serial_enter, .key = "Enter", .action = [](int) { serial_terminal_send(); }},
    {.id = menu_drive_folder, .caption = "&Drive A: Folder...", .action = [](int) { choose_drive_folder(); }},
    {.id = menu_console_font, .caption = "&Console Font...", .button = "Font", .tooltip = "Choose the console font",
     .icon = draw_font_icon, .action = [](int) { choose_console_font(); }},
    {.id = menu_view_i2c_devices, .caption = "&I2C Devices", .action = flip_tool_window},
    {.id = menu_window_i2c_devices, .caption = "&I2C Devices", .action = bring_tool_window_forward},
    {.id = menu_view_servos, .caption = "S&ervos", .action = flip_tool_window},
    {.id = menu_window_servos, .caption = "S&ervos", .action = bring_tool_window_forward},
    {.id = menu_view_ws2812, .caption = "WS2812 &LEDs", .action = flip_tool_window},
    {.id = menu_window_ws2812, .caption = "WS2812 &LEDs", .action = bring_tool_window_forward},
    {.id = menu_view_keypad, .caption = "&Keypad", .action = flip_tool_window},
    {.id = menu_window_keypad, .caption = "&Keypad", .action = bring_tool_window_forward},
    {.id = menu_view_pulse_distance, .caption = "P&ulse / Distance", .action = flip_tool_window},
    {.id = menu_window_pulse_distance, .caption = "P&ulse / Distance", .action = bring_tool_window_forward},
    {.id = menu_view_pico_device, .caption = "Pic&o Device (flash, drive A:, firmware)", .action = flip_tool_window},
    {.id = menu_window_pico_device, .caption = "Pico &Device", .action = bring_tool_window_forward},
    {.id = menu_view_ds18b20, .caption = "DS18B20 &Temperature", .action = flip_tool_window},
    {.id = menu_window_ds18b20, .caption = "DS18B20 &Temperature", .action = bring_tool_window_forward},
    {.id = menu_view_ir_remote, .caption = "I&R Remote", .action = flip_tool_window},
    {.id = menu_window_ir_remote, .caption = "I&R Remote", .action = bring_tool_window_forward},
    {.id = menu_view_wifi_sim, .caption = "Wi&Fi Sim", .action = flip_tool_window},
    {.id = menu_window_wifi_sim, .caption = "Wi&Fi Sim", .action = bring_tool_window_forward},
    {.id = menu_deploy, .caption = "Check and &Deploy to Pico...", .key = "F2", .key_sets = running_keys,
     .button = "Deploy",
     .tooltip = "Check the program and send it to a real Pico on a COM port", .icon = draw_deploy_icon,
     .enabling = enabled_when_stopped, .action = [](int) { deploy_with_saved_port(); }},

    // Keys of the AUTOSAVE window and of the command box (the box's keys
    // are shortcuts only while it has the focus).
    {.id = menu_autosave_save, .key = "F1", .action = [](int) { autosave_finish(1); }},
    {.id = menu_autosave_save_and_run, .key = "F2", .action = [](int) { autosave_finish(2); }},
    {.id = menu_autosave_cancel, .key = "Esc", .action = [](int) { autosave_finish(0); }},
    {.id = menu_command_enter, .key = "Enter", .action = [](int) { submit_command_box(); }},
    {.id = menu_command_history_up, .key = "Up", .action = [](int) { browse_command_history(-1); }},
    {.id = menu_command_history_down, .key = "Down", .action = [](int) { browse_command_history(1); }},
    {.id = menu_i2c_enter, .key = "Enter", .action = [](int) { set_i2c_temperature(); }},
    // Popup 3, made at start-up: device types 1 to 5.
    {.id = menu_add_ds3231, .last_id = menu_add_generic_i2c,
     .action = [](int id) { add_i2c_device(id - menu_add_ds3231 + 1); }},

    // Help
    {.id = menu_about, .caption = "&About", .action = [](int) {
       show_message_box(box_information, QStringLiteral("About Tarvelo"),
                        QStringLiteral("Tarvelo Ver 1.0 alpha for testing purposes"));
     }},
    {.id = menu_what_works, .caption = "&What works...", .action = [](int) { show_what_works(); }},

    // Simulate > Hardware and popup 1: their captions are the board list's.
    {.id = menu_first_board, .last_id = menu_last_board, .action = [](int id) {
       // The distance from the first id is the board's index, counted from 0: the first id selects
       // board 0, the one after it board 1. The ids must therefore run in the same order as the
       // boards. The row has no enabling rule, so this test is what keeps the board from changing
       // during a run. It does not look at paused, so a pause alone does not lift it.
       if (run_state == 0) select_board(id - menu_first_board);
     }},
};

// The span refers to the static table itself, without a copy, so it and pointers to its rows stay
// valid for the whole run of the program. Its length comes from the array, so a new row is
// included without a count to update.
std::span<const MenuCommand> all_menu_commands() { return menu_command_rows; }

// Searches the table from the top, so the lookup does not depend on the order of the rows. The
// pointer leads into the static table and must not be freed. For a range row the caller still
// needs the id it asked for, because the row alone does not say which member was chosen.
const MenuCommand* find_menu_command(int id) {
  // A row fits by its own id or by its range, both ends included. With id 40 and last_id 44, the
  // id 42 fits. With last_id left at 0, 42 is above 40 but not at or below 0, so only 40 itself
  // fits.
  for (const MenuCommand& command : menu_command_rows)
    if (id == command.id || (id > command.id && id <= command.last_id)) return &command;
  // Reached for an id that belongs to no row, so callers must test for null before using the
  // result.
  return nullptr;
}

// For the Break row this gives "&Break", a TAB and "Esc", and while paused "&Continue", a TAB and
// "Esc". The "&" marks are kept in the text. The caller supplies the pause state; left out, it
// counts as not paused.
QString command_caption(const MenuCommand& command, bool paused) {
  // A row without a paused caption keeps its normal one during a pause, so only rows whose wording
  // changes need to fill the field.
  const char* caption = paused && command.paused_caption ? command.paused_caption : command.caption;
  // A row may have no caption, and the empty string then takes the place of the null pointer.
  QString text = QString::fromUtf8(caption ? caption : "");
  // Added whether or not key_sets is filled, unlike in the tooltip: Cut shows Ctrl+X although its
  // row names no key set. A row with a key but no caption, such as menu_find_enter, yields just
  // the TAB and the key.
  if (command.key) text += u'\t' + QLatin1String(command.key);
  return text;
}

// Chooses between the normal and the paused text by itself, separately from caption and tooltip,
// so a row may replace any one of the three alone. The key is not added here. A command without a
// button gives an empty string.
QString command_button_text(const MenuCommand& command, bool paused) {
  const char* text = paused && command.paused_button ? command.paused_button : command.button;
  return QString::fromUtf8(text ? text : "");
}

// The Break row gives "Break into the program (Esc)", and while paused "Continue the program
// (Esc)". The key is the same in both states, as a row has only one.
QString command_tooltip(const MenuCommand& command, bool paused) {
  const char* tip = paused && command.paused_tooltip ? command.paused_tooltip : command.tooltip;
  QString text = QString::fromUtf8(tip ? tip : "");
  // Both fields are needed. The monitor's Ctrl+C row has a key but no key set, so its tooltip
  // stays as written. The test ignores whether there is any tooltip: Close File has none, and the
  // result is " (Ctrl+W)" with its leading space.
  if (command.key && command.key_sets) text += QStringLiteral(" (") + QLatin1String(command.key) + u')';
  return text;
}

// Depends on its three arguments alone and changes nothing, so it can be asked about any state. A
// paused program is expected to come in with both running and paused true, since a pause happens
// within a run.
bool command_allowed(CommandEnabling rule, bool running, bool paused) {
  switch (rule) {
    case enabled_never: return false;
    // A pause is not enough here: with running and paused both true the answer is false, so Open
    // or Deploy has to wait until the program has stopped.
    case enabled_when_stopped: return !running;
    // Refuses only the state of running without a pause, the one in which Run and the step
    // commands have nothing to start or continue.
    case enabled_when_stopped_or_paused: return !running || paused;
    // Still true during a pause, which keeps Stop available and lets the Break row serve as
    // Continue.
    case enabled_when_running: return running;
    // The exact opposite of enabled_when_stopped_or_paused, so in any state just one of Run and
    // Pause is allowed.
    case enabled_when_running_unpaused: return running && !paused;
    // Covers enabled_always. A rule added to the enum without a case of its own would also land
    // here and allow its commands in every state.
    default: return true;
  }
}

}  // namespace tarvelo
