// The event dispatcher: a switch on the event kind and then on the window
// and control numbers, each arm a call to the handler that owns it; a menu
// event runs the action of its command's row (commands.cpp), and every
// window's shortcuts are those rows' keys. Break / Continue, Trace, the
// Edit commands, the console's keys and the board menu button are small
// enough to live here; everything else belongs to its own file.

#include "environment/dispatcher.h"
#include <algorithm>
#include "device_link/com_ports.h"
#include "device_link/check_and_deploy.h"
#include "device_link/deploy_window.h"
#include "device_link/monitor.h"
#include "environment/autosave_window.h"
#include "environment/commands.h"
#include "environment/console_window.h"
#include "environment/debugger.h"
#include "environment/editor_messages.h"
#include "environment/boards.h"
#include "environment/find_replace.h"
#include "environment/program_check.h"
#include "environment/program_files.h"
#include "hardware/ir.h"
#include "hardware/keypad.h"
#include "hardware/serial_terminal_window.h"
#include "environment/settings.h"
#include "environment/code_window.h"
#include "environment/status_bar.h"
#include "environment/tool_windows.h"
#include "environment/variables_view.h"
#include "environment/watches.h"
#include "environment/what_works.h"
#include "hardware/com_ports.h"
#include "hardware/display.h"
#include "hardware/display_window.h"
#include "hardware/hardware_seams.h"
#include "hardware/pico_device_window.h"
#include "hardware/i2c.h"
#include "hardware/i2c_devices_window.h"
#include "environment/windows.h"
#include "hardware/ds18b20.h"
#include "hardware/pin_panel_mouse.h"
#include "hardware/pin_tips.h"
#include "hardware/pulse.h"
#include "interpreter/console.h"
#include "interpreter/immediate.h"
#include "interpreter/numeric.h"
#include "interpreter/print_input.h"
#include "interpreter/program.h"
#include "interpreter/run.h"
#include "interpreter/text_files.h"
#include "network/log_replay.h"
#include "network/network_messages_window.h"
#include "network/web_browser.h"
#include "network/web_browser_window.h"
#include "network/wifi_sim_window.h"
#include "platform/desktop.h"
#include "platform/dialogs.h"
#include "platform/files.h"

namespace tarvelo {


// Takes one event at a time from an event loop and passes it to the code that acts on it.
// dispatch_event chooses by kind: control events go through number ranges and then a switch, menu
// events through the action of their command, and timers drive the regular redrawing. Its result
// tells the loop whether to quit, which only a close can ask for. What typed keys and break keys
// do depends on run_state, paused and monitoring_real_pico, so the console handlers test these
// before they act.
static bool program_running() { return run_state != 0; }

// Keys that would take the buffer past max_string_length are dropped as a whole, so part of a
// longer input is not left in it.
static void add_keys(const QString& keys) {
  if (key_buffer.size() + keys.size() > max_string_length) return;
  key_buffer += keys;
}

// ---- shortcuts --------------------------------------------------------

void register_window_shortcuts(int window) {
  if (window < 0 || window >= max_windows) return;
  // The main window starts with both key sets; a window with a row takes the sets and the extra
  // commands of that row instead.
  uint32_t key_sets = window == window_main ? editing_keys | running_keys : 0;
  std::span<const int> keys;
  if (const ToolWindowRow* row = tool_window_row(window)) {
    key_sets = row->key_sets;
    keys = row->keys;
  }
  for (const MenuCommand& command : all_menu_commands()) {
    if (!command.key) continue;
    // A command qualifies by sharing a key set or by being listed in the row. One test covers
    // both, so a command that meets both is added once.
    if ((command.key_sets & key_sets) || std::ranges::find(keys, command.id) != keys.end())
      add_shortcut(window, QLatin1String(command.key), command.id);
  }
}

// ---- small commands ---------------------------------------------------

void break_program() {
  if (run_state == 0) return;
  if (paused) {
    step_mode = 0;
    continue_program();
    return;
  }
  // Output still waiting on the pending line is written before the pause, so the console shows
  // what was printed up to the break.
  flush_console_line();
  pause_program();
  // Past the last statement there is no line to name, and the text set by pause_program stays.
  if (current_statement >= 1 && current_statement <= statement_count)
    set_status_text(QStringLiteral("Break at line ") +
                    QString::number(statement_table[static_cast<size_t>(current_statement)].source_line) +
                    QStringLiteral(" - Continue (Esc) or Run carries on; Simulate > Stop Program ends it"));
}

// The toolbar button and the menu item both show the mode, so they are set together whichever of
// them was used.
void set_trace_mode(int on) {
  ide_trace = on ? 1 : 0;
  toolbar_set_checked(main_toolbar, menu_trace, ide_trace);
  set_menu_item_checked(menu_trace, ide_trace);
  if (!ide_trace && run_state != 0) set_status_text(QStringLiteral("Running"));
  // The mark is left alone while paused, since it then shows where the run stands.
  if (!ide_trace && !paused) mark_current_line(0);
}

void edit_command(int id) {
  // The editor is read-only while a program runs and is not paused.
  bool editable = run_state == 0 || paused;
  unsigned message = 0;
  switch (id) {
    case menu_copy: message = sci_copy; break;
    case menu_select_all: message = sci_select_all; break;
    case menu_cut: message = sci_cut; break;
    case menu_paste: message = sci_paste; break;
    case menu_undo: message = sci_undo; break;
    case menu_redo: message = sci_redo; break;
    // An unknown id leaves here, before the focus is moved.
    default: return;
  }
  // Copy and Select All change no text, so they work while the editor is read-only. The focus goes
  // to the editor even when another command is held back.
  if (editable || id == menu_copy || id == menu_select_all) code_editor_message(control_code_editor_control, message);
  focus_control(control_code_editor_control);
}

void show_board_menu() {
  if (run_state != 0 || !popup_menu_exists(popup_board_list)) return;
  // The button sits in a pane inside the splitters: its place in the window.
  DesktopRect button = control_rect_in_window(control_hardware_button);
  // Opens at the button's left edge, just below it: a button at 40, 8 with height 24 puts the menu
  // at 40, 32.
  show_popup_menu(popup_board_list, window_main, button.x, button.y + button.height);
}

void open_outside_path(const QString& path) {
  QString absolute = absolute_file_path(path);
  // Checked before open_program_file sees the path: a folder or a file over the limit is turned
  // away with a message, while one of exactly max_text_file_bytes passes.
  if (!is_regular_file(absolute) || file_size_bytes(absolute) > max_text_file_bytes) {
    show_message_box(box_error, box_title(QString()), QStringLiteral("Cannot open ") + path);
    return;
  }
  open_program_file(absolute);
}

// ---- control events ---------------------------------------------------

static void console_input_changed() {
  QString text = control_text(control_console_input);
  // While monitoring, typed text goes to the device and the box is emptied at once. The empty test
  // keeps a change event with no text from sending anything.
  if (monitoring_real_pico) {
    if (!text.isEmpty()) {
      send_to_monitored_pico(text);
      set_control_text(control_console_input, QString());
    }
    // Nothing typed to the device may remain as an answer for the simulated program.
    console_input_text.clear();
    return;
  }
  // Each key reaches a running program at once; an INPUT keeps its answer
  // in the field until Enter.
  if (run_state != 0 && run_state != 3 && !text.isEmpty()) {
    add_keys(text);
    set_control_text(control_console_input, QString());
    text.clear();
  }
  console_input_text = text;
}

// The command box's keys are the window's shortcuts only while it has the
// focus.
static const int command_box_keys[] = {menu_command_enter, menu_command_history_up, menu_command_history_down};

static void command_box_focus(int type) {
  // Other events of the box must leave the shortcuts as they are.
  if (type != control_focus && type != control_lost_focus) return;
  for (int id : command_box_keys) {
    const MenuCommand* command = find_menu_command(id);
    if (!command || !command->key) continue;
    // Adding and removing go through the same list, so Enter, Up and Down return to the other
    // controls once the focus leaves. Removal needs only the window and the key.
    if (type == control_focus) add_shortcut(window_main, QLatin1String(command->key), id);
    else remove_shortcut(window_main, QLatin1String(command->key));
  }
}

// The Always On Top boxes of module slots 1 to 10.
static int module_slot_of(int control) {
  for (int slot = 1; slot <= module_slot_count; ++slot)
    if (module_slot_on_top_box(slot) == control) return slot;
  // 0 counts as false in dispatch_control's first test, which works because slots are numbered
  // from 1.
  return 0;
}

static bool in_range(int number, int first, int last) { return number >= first && number <= last; }

static bool is_wifi_sim_event_control(int control) {
  for (int wifi : wifi_sim_event_controls)
    if (wifi == control) return true;
  return false;
}

// Controls that come in numbered rows are tried first and leave at once; the switch then handles
// the single ones. The ranges must not overlap, as the first match wins.
static void dispatch_control(const EventRecord& event) {
  int control = event.control;
  int type = event.type;
  if (int slot = module_slot_of(control)) return set_module_on_top(slot, control_state(control));
  // The distance from the first control is the key's number, counted from 0.
  if (in_range(control, control_first_keypad_key, control_last_keypad_key))
    return keypad_button(control - control_first_keypad_key);
  if (in_range(control, control_first_ir_key, control_last_ir_key))
    return press_ir_remote_key(control - control_first_ir_key);
  if (in_range(control, control_first_pcf8574_input, control_last_pcf8574_input)) return i2c_device_event(control);
  if (in_range(control, control_first_watch_variable, control_last_watch_variable)) {
    // The lists are refreshed before the rows are read, so read_watch_rows works on their updated
    // state.
    refresh_watch_lists();
    return read_watch_rows();
  }
  if (in_range(control, control_first_watch_setting, control_last_watch_setting)) return read_watch_rows();
  if (in_range(control, control_first_watch_clear, control_last_watch_clear)) {
    // The row is emptied first; then the lists are refreshed and the rows read again, so that both
    // follow the cleared row.
    clear_watch_row(control - control_first_watch_clear);
    refresh_watch_lists();
    return read_watch_rows();
  }
  if (is_wifi_sim_event_control(control)) return wifi_sim_event(control);
  switch (control) {
    case control_variables_list:
      if (type == control_double_click) change_variable_value();
      if (type == control_open_close) open_or_close_variables_row();
      break;
    case control_hardware_button: show_board_menu(); break;
    case control_code_editor_control:
      if (type == control_right_click) show_code_context_menu(event.x, event.y);
      break;
    case control_pin_panel:
      // Lets a whole span of mouse events through, so it depends on control_mouse_move to
      // control_right_up staying together in the numbering.
      if (type >= control_mouse_move && type <= control_right_up) pin_panel_event(type, event.x, event.y);
      break;
    case control_pop_out:
    // Both buttons run the same switch, which takes its direction from the present state, not from
    // the button.
    case control_dock: set_code_window_detached(code_window_detached ? 0 : 1); break;
    case control_console_on_top: set_console_on_top(control_state(control)); break;
    case control_console_input:
      if (type == control_change) console_input_changed();
      break;
    case control_console_monitor:
      // The box's new state decides: ticked starts the monitor, cleared stops it.
      if (control_state(control)) start_monitoring_real_pico(0);
      else stop_monitoring_real_pico(QString());
      break;
    case control_console_word_wrap: set_console_word_wrap(control_state(control)); break;
    case control_find_next: find_next(0); break;
    case control_find_previous: find_next(1); break;
    case control_replace: replace_once(); break;
    case control_replace_all: replace_all(); break;
    case control_find_close: close_find_window(); break;
    case control_replace_with_box: set_replace_enabled(control_state(control)); break;
    case control_serial_send: serial_terminal_send(); break;
    case control_serial_clear: clear_serial_terminal_log(); break;
    case control_i2c_device_list: case control_i2c_add: case control_i2c_remove: case control_i2c_set_temperature:
    case control_i2c_set_pc_time: case control_i2c_erase: case control_i2c_clear_log:
      i2c_device_event(control);
      break;
    case control_i2c_register_list:
      // Only a double-click counts here; selecting a register does nothing.
      if (type == control_double_click) i2c_device_event(control);
      break;
    case control_i2c_log_traffic: set_i2c_log_on(control_state(control)); break;
    case control_serial_font: choose_pane_font(1); break;
    case control_i2c_log_font: choose_pane_font(2); break;
    case control_distance_track_bar: set_distance_reading(control_state(control)); break;
    case control_pulsin_track_bar: set_pulsin_reading(control_state(control)); break;
    case control_no_echo: set_no_echo(control_state(control)); break;
    case control_no_pulse: set_no_pulse(control_state(control)); break;
    case control_command_box: command_box_focus(type); break;
    case control_command_run:
      submit_command_box();
      // Running a command by the button takes the focus, so it is given back for the next command.
      focus_control(control_command_box);
      break;
    case control_flash_save: case control_flash_load: case control_flash_run: case control_flash_erase:
    case control_library_list: case control_library_delete: case control_drive_from_pc: case control_drive_to_pc:
    case control_drive_delete: case control_drive_open_folder: case control_drive_refresh: case control_pico_reset:
    case control_firmware_update:
      pico_device_action(control);
      break;
    case control_drive_list:
      // Selecting a file in the list has no effect; only a double-click acts on it.
      if (type == control_double_click) pico_device_action(control_drive_list);
      break;
    // The number passes on the choice: 1 save, 2 save and run, 0 cancel.
    case control_autosave_save: autosave_finish(1); break;
    case control_autosave_save_and_run: autosave_finish(2); break;
    case control_autosave_cancel: autosave_finish(0); break;
    case control_ds18b20_track_bar: set_ds18b20_track_position(control_state(control)); break;
    case control_no_ds18b20_sensor: set_no_ds18b20_sensor(control_state(control)); break;
    case control_ir_loop_back: set_ir_loop_back(control_state(control)); break;
    case control_ir_device_code:
      if (type == control_change) type_ir_device_code(control_text(control));
      break;
    case control_open_web_browser: show_web_browser_window(1); break;
    case control_open_network_messages: show_network_messages_window(1); break;
    case control_display_panel:
    case control_display_orientation:
      if (type == control_change)
        select_display_panel(control_selection(control_display_panel) < 1 ? QString()
                                                                          : control_text(control_display_panel),
                             control_text(control_display_orientation));
      break;
    case control_mqtt_send: send_mqtt_from_window(); break;
    case control_udp_send: send_udp_from_window(); break;
    case control_network_save_log: save_network_log(); break;
    case control_network_replay_file: load_network_replay(); break;
    case control_network_stop_replay: stop_network_replay(); break;
    case control_browser_go: browser_get(control_text(control_browser_address)); break;
    case control_browser_page:
      // Other events of the page are ignored; the target of the navigation comes in event.text.
      if (type == control_navigate) browser_navigation_filter(event.text);
      break;
    case control_deploy_refresh: refresh_com_ports(); break;
    case control_deploy_check_and_deploy: check_and_deploy(); break;
    case control_deploy_copy_log: copy_deploy_log(); break;
    case control_deploy_close: show_deploy_window(0); break;
    default: break;
  }
}

// ---- menu events ------------------------------------------------------

void request_open_program() {
  // Also refused while paused, since run_state is not 0 then.
  if (program_running()) return;
  QString path = request_open_file(QStringLiteral("Open MMBasic program"), program_file,
                                   QStringLiteral("MMBasic programs (*.bas)|*.bas|All files (*.*)|*.*"));
  // An empty path means the dialog was cancelled, and the program stays as it is.
  if (!path.isEmpty()) open_program_file(path);
}

void console_escape() {
  // A program running freely gets Escape as a key, character 27, and is not stopped. In run_state
  // 3 or at the prompt, Escape falls through to break_program.
  if (run_state != 0 && run_state != 3 && !paused && !at_prompt) return add_keys(QString(QChar(27)));
  // A break key stops a running program but never resumes a paused one.
  if (paused) return;
  break_program();
}

void console_ctrl_c() {
  // Ctrl+C breaks only a program that is really running. When it is idle, paused or being
  // monitored, the key copies the selection, and only if one of the two console boxes has the
  // focus.
  if (run_state != 0 && !paused && !monitoring_real_pico) return break_program();
  int focused = focused_control();
  if (focused == control_console_output || focused == control_console_input)
    set_clipboard_text(editor_selected_text(focused));
}

void console_enter() {
  if (monitoring_real_pico) {
    QString text = control_text(control_console_input);
    // Text left in the box goes out ahead of the carriage return, so the device gets the line in
    // the order it was typed. The return is sent even when the box is empty.
    if (!text.isEmpty()) {
      send_to_monitored_pico(text);
      set_control_text(control_console_input, QString());
    }
    send_to_monitored_pico(QString(QChar(13)));
    return;
  }
  // Read again from the box, so the answer submitted is what stands there now, not what the last
  // change event stored.
  console_input_text = control_text(control_console_input);
  submit_console_input();
}

void send_monitor_key(int id) {
  static const char* const keys[] = {"\x03", "\x1b", "\x08", "\x1b[A", "\x1b[B", "\x1b[D", "\x1b[C"};
  // The ids must run without gaps in the order of the table: the difference from the first one is
  // the index, and this test keeps it within the seven entries.
  if (id < menu_monitor_ctrl_c || id > menu_monitor_right) return;
  send_to_monitored_pico(QString::fromLatin1(keys[id - menu_monitor_ctrl_c]));
}

// File > Exit sets quit_requested itself when the user agrees.
static void dispatch_menu(int id) {
  // An unknown id, or a command without an action, is ignored.
  if (const MenuCommand* command = find_menu_command(id); command && command->action) command->action(id);
}

// ---- timers and window events -----------------------------------------

static void restyle_edited_lines() {
  // A negative first line means nothing was edited since the last time.
  if (dirty_first_line < 0) return;
  int last_line =
      static_cast<int>(code_editor_message(control_code_editor_control, sci_get_line_count)) - 1;
  // Lines may have been deleted since they were noted. With 90 to 99 noted and 60 lines left, the
  // last becomes 59, below the first, so nothing is styled and the range is just cleared.
  if (dirty_last_line > last_line) dirty_last_line = last_line;
  if (dirty_last_line >= dirty_first_line) style_lines(dirty_first_line, dirty_last_line);
  dirty_first_line = -1;
  dirty_last_line = 0;
}

static void dispatch_timer(int timer) {
  if (timer == timer_every_60_ms) {
    show_last_output();
    pin_tip_timer_step();
    restyle_edited_lines();
    int64_t signature = compute_layout_signature();
    // The panes are laid out again only when the signature differs. The new value is stored first,
    // so the same change does not cause another layout at the next tick.
    if (signature != last_layout_signature) {
      last_layout_signature = signature;
      layout_main_panes();
    }
    tool_windows_every_60_ms();
  } else if (timer == timer_every_300_ms) {
    // The variables view is refreshed on the slower timer, apart from output and styling.
    refresh_variables_view();
    tool_windows_every_300_ms();
  }
}

// Window 0's close box asks about unsaved changes (1: quit); a tool
// window's does what its row says.
static int dispatch_close(int window) {
  // Closing a tool window always answers 0, so it cannot end the event loop.
  if (window != window_main) {
    close_tool_window(window);
    return 0;
  }
  return ask_save_changes() ? 1 : 0;
}

static void dispatch_size(int window) {
  // The main window has its own layout; other windows are laid out by their number.
  if (window == window_main) layout_main_window();
  else lay_out_tool_window(window);
}

// Returns 1 only when the main window may close. File > Exit does not show in the result, so a
// loop has to test quit_requested as well, as run_nested_event_loop does.
int dispatch_event(const EventRecord& event) {
  switch (event.kind) {
    case event_control: dispatch_control(event); return 0;
    case event_menu:
      dispatch_menu(event.menu_id);
      return 0;
    case event_timer: dispatch_timer(event.timer); return 0;
    case event_close: return dispatch_close(event.window);
    case event_size:
      dispatch_size(event.window);
      // Follows the layout, so the positions are noted after the window's controls have been
      // placed.
      remember_window_positions();
      return 0;
    case event_move: remember_window_positions(); return 0;
    case event_activate:
      tool_window_activated(event.window);
      // Coming back to a window is when the open file may have been changed by another program, so
      // it is checked here.
      check_file_changed_on_disk();
      return 0;
    case event_drop: {
      // Dropped paths come one to a line and only the first is opened; an empty drop does nothing.
      QString first = event.text.section(QLatin1Char('\n'), 0, 0);
      if (!first.isEmpty()) open_outside_path(first);
      return 0;
    }
    default: return 0;
  }
}

}  // namespace tarvelo
