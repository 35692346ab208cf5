// Start-up of the application in its fixed order, and the exit: every
// table, window and control is made once here, the user's last program is
// opened, and the main loop runs until the quit request.

#include "environment/start_up.h"
#include "device_link/monitor.h"
#include "environment/boards.h"
#include "environment/code_window.h"
#include "environment/console_window.h"
#include "environment/dispatcher.h"
#include "environment/find_replace.h"
#include "environment/main_loop.h"
#include "environment/menus.h"
#include "environment/module_scan.h"
#include "environment/program_files.h"
#include "environment/recent_files.h"
#include "environment/settings.h"
#include "environment/status_bar.h"
#include "environment/tool_windows.h"
#include "environment/toolbar.h"
#include "environment/variables_view.h"
#include "environment/watches.h"
#include "environment/windows.h"
#include "hardware/board_pictures.h"
#include "hardware/display.h"
#include "hardware/ds18b20.h"
#include "hardware/flash.h"
#include "hardware/fonts.h"
#include "hardware/hardware_seams.h"
#include "hardware/i2c.h"
#include "hardware/ir.h"
#include "hardware/pico_device.h"
#include "hardware/pins.h"
#include "hardware/pulse.h"
#include "hardware/watchdog.h"
#include "interpreter/console.h"
#include "interpreter/executor.h"
#include "interpreter/mm_values.h"
#include "network/network_reset.h"
#include "platform/desktop.h"
#include "platform/files.h"

namespace tarvelo {

int start_up_complete = 0;

void set_initial_values() {
  autorun_setting = QStringLiteral("Off");
  board_name = QStringLiteral("PicoMite");
  set_pulse_initial_values();
  reset_ds18b20();
  reset_watchdog();
  ir_loop_back = 1;
  i2c_log_on = 1;
  reset_display();
  reset_network();
  command_history_index = -1;
  console_row = -1;
  reset_pico_device();
  // Drive A: belongs to a file not built yet. The deploy values are kept
  // in the settings record only, whose defaults are the same.
  set_other_initial_values();
}

static void open_first_program(const QStringList& arguments) {
  QString first = arguments.isEmpty() ? QString() : arguments.first();
  if (!first.isEmpty()) return open_outside_path(first);
  // A last file that has gone is skipped without a word.
  const QString& last_file = settings_record.main.last_file;
  if (!last_file.isEmpty() && is_regular_file(last_file)) open_program_file(last_file);
}

void start_application(const QStringList& arguments) {
  start_up_complete = 0;
  // 1, 2: the tables, their initial values, pins, fonts and pictures.
  set_initial_values();
  // The simulated Pico is switched on: its uptime counts from here.
  start_pico_uptime();
  reset_files();
  reset_program_files();
  reset_recent_files();
  reset_find_replace();
  reset_watches();
  reset_variables_view();
  build_header_pin_map();
  reset_pins();
  load_builtin_fonts();
  load_board_pictures();
  // 3, 4: the settings and the library.
  load_settings();
  read_library_text();
  // 5, 6: the main window, its menu, toolbar, status bar and panes.
  create_main_window(settings_record.main.width, settings_record.main.height);
  build_main_menu();
  build_main_toolbar();
  show_status_fields();
  set_up_code_editor();
  build_popup_menus();
  apply_code_appearance();
  apply_word_wrap();
  register_window_shortcuts(window_main);
  // 7, 9: the tool windows and the code window, hidden.
  create_tool_windows();
  set_up_console_window();
  attach_console_view();
  // 8: the module slots' fonts and Always On Top.
  for (int slot = 1; slot <= 10; ++slot) {
    apply_pane_font(slot);
    apply_module_on_top(slot);
  }
  scan_used_modules();
  // 10: the two timers of window 0.
  start_window_timer(window_main, timer_every_60_ms, 60);
  start_window_timer(window_main, timer_every_300_ms, 300);
  // 11: the layout, then the main window appears.
  restore_layout();
  show_window(window_main, 1);
  layout_main_window();
  // 12 to 14: menu checks, panes, the board list and the saved board, Trace.
  update_menu_checks();
  update_side_panes();
  set_keyword_classes();
  load_board_list();
  if (!settings_record.main.hardware.isEmpty()) select_saved_board_name(settings_record.main.hardware);
  if (settings_record.main.trace) set_trace_mode(1);
  // 15: pins, controls, title and the first notice.
  reset_pins();
  update_run_controls();
  update_title();
  set_status_text(QStringLiteral("Type a program or open a .bas file (File > Open, drag and drop, or command line)."));
  // 16 to 18: the first program, the code window, the console.
  open_first_program(arguments);
  if (settings_record.code_window.detached) set_code_window_detached(1);
  if (settings_record.console.visible) {
    show_console_behind();
    activate_window(window_main);
  }
  start_up_complete = 1;
}

void shut_down_application() {
  reset_monitor();
  for (int window = 0; window < max_windows; ++window) show_window(window, 0);
  reset_windows();
  reset_desktop();
  start_up_complete = 0;
}

int ide_main(int argc, char** argv) {
  start_desktop(argc, argv);
  QStringList arguments;
  for (int i = 1; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
  start_application(arguments);
  reset_main_loop();
  run_main_loop();
  save_settings();
  shut_down_application();
  return 0;
}

}  // namespace tarvelo
