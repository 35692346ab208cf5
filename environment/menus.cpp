// The main menu with its File, Edit, View, Options, Simulate, Window and Help
// menus, the board popup (menu 1), the module table that decides which tool
// windows the View and Window menus offer, and the enabling of commands by
// run state. Popups 2 and 3 are made at start-up; the toolbars' buttons are
// made in toolbar.cpp and enabled here.

#include "environment/menus.h"
#include "environment/boards.h"
#include "environment/dispatcher_seams.h"
#include "environment/environment_seams.h"
#include "environment/settings.h"
#include "environment/toolbar.h"
#include "environment/windows.h"
#include "interpreter/run.h"
#include "platform/desktop.h"

namespace tarvelo {

const ModuleRow module_rows[module_count + 1] = {
    {-1, 0, "", 0},
    {window_serial_terminal, 173, "&Serial Terminal", 174},
    {window_i2c_devices, 178, "&I2C Devices", 179},
    {window_servos, 180, "Ser&vos", 181},
    {window_ws2812, 182, "WS2812 &LEDs", 183},
    {window_keypad, 184, "&Keypad", 185},
    {window_pulse_distance, 186, "P&ulse / Distance", 187},
    {window_ds18b20, 190, "DS18B20 &Temperature", 191},
    {window_ir_remote, 192, "I&R Remote", 193},
    {window_wifi_sim, 194, "Wi&Fi Sim", 195},
    {window_display, 127, "D&isplay (LCD panel)", 128},
};

int module_used[module_count + 1] = {};
QString menu_signature;
int building_menu = 0;
int board_menu_built = 0;
// The Break item and button read Continue while the program is paused.
static int break_reads_continue = 0;

constexpr int display_module = 10;
constexpr int first_board_id = 500;

bool module_shown(int position) {
  if (position < 1 || position > module_count) return false;
  if (position == display_module) return display_window_shown != 0;
  return module_window_shown(module_rows[position].window);
}

bool module_needed(int position) {
  if (position < 1 || position > module_count) return false;
  return module_used[position] != 0 || module_shown(position);
}

QString module_signature() {
  QString signature;
  for (int position = 1; position <= module_count; ++position)
    signature += module_needed(position) ? u'1' : u'0';
  return signature;
}

static bool any_tool_module_needed() {
  for (int position = 1; position < display_module; ++position)
    if (module_needed(position)) return true;
  return false;
}

static bool main_menu_exists() { return !menu_bar_menus(window_main).empty(); }

// A "&" in a path or a board name would turn into a mnemonic.
static QString shown_as_is(QString text) { return text.replace(u'&', QStringLiteral("&&")); }

static void item(int menu, int id, const char* caption, int checked = 0, int enabled = 1) {
  add_menu_item(menu, id, QString::fromUtf8(caption), enabled, checked ? 1 : 0);
}

// ---- the menus, in menu bar order -------------------------------------

QString recent_file_caption(int index, const QString& path) {
  QString number = index == 9 ? QStringLiteral("1&0") : u'&' + QString::number(index + 1);
  return number + QStringLiteral("  ") + shown_as_is(path);
}

static void build_recent_menu(int file) {
  int recent = add_menu(window_main, file, QStringLiteral("&Recent"));
  int count = static_cast<int>(std::min<qsizetype>(recent_files.size(), max_recent_files));
  if (count == 0) {
    item(recent, 131, "(no recent files)", 0, 0);
    return;
  }
  for (int i = 0; i < count; ++i) add_menu_item(recent, 131 + i, recent_file_caption(i, recent_files[i]), 1, 0);
  add_menu_separator(recent);
  item(recent, 130, "&Clear List");
}

static void build_file_menu() {
  int file = add_menu(window_main, -1, QStringLiteral("&File"));
  item(file, 100, "&New\tCtrl+N");
  item(file, 101, "&Open...\tCtrl+O");
  build_recent_menu(file);
  item(file, 102, "&Save\tCtrl+S");
  item(file, 103, "Save &As...");
  item(file, 104, "&Close File\tCtrl+W");
  add_menu_separator(file);
  item(file, 126, "&Project...   (coming later)", 0, 0);
  add_menu_separator(file);
  item(file, 105, "E&xit");
}

static void build_edit_menu() {
  int edit = add_menu(window_main, -1, QStringLiteral("&Edit"));
  item(edit, 165, "&Undo\tCtrl+Z");
  item(edit, 166, "&Redo\tCtrl+Y");
  add_menu_separator(edit);
  item(edit, 161, "Cu&t\tCtrl+X");
  item(edit, 162, "&Copy\tCtrl+C");
  item(edit, 163, "&Paste\tCtrl+V");
  item(edit, 164, "Select &All\tCtrl+A");
  add_menu_separator(edit);
  item(edit, 167, "&Find / Replace...\tCtrl+F");
  item(edit, 168, "Find &Next\tF3");
  item(edit, 169, "Find Pre&vious\tShift+F3");
}

static void build_view_menu() {
  int view = add_menu(window_main, -1, QStringLiteral("&View"));
  item(view, 106, "&Console\tCtrl+K", console_visible);
  add_menu_separator(view);
  item(view, 117, "&Pins In Use", settings_record.main.show_pins);
  item(view, 118, "&Variables", settings_record.main.show_vars);
  add_menu_separator(view);
  item(view, 141, "&Detach Code Window\tCtrl+D", code_window_detached);
  item(view, 188, "Pico &Device (flash, drive A:, firmware)");
  item(view, 127, "D&isplay (LCD panel)", display_window_shown);
  if (!any_tool_module_needed()) return;
  add_menu_separator(view);
  for (int position = 1; position < display_module; ++position)
    if (module_needed(position)) item(view, module_rows[position].view_id, module_rows[position].caption);
}

static void build_options_menu() {
  int options = add_menu(window_main, -1, QStringLiteral("&Options"));
  item(options, 119, "&Font...");
  item(options, 177, "&Console Font...");
  item(options, 120, "&Word Wrap", code_word_wrap);
  item(options, 121, "Capitalise &Keywords As You Type", capitalise_as_you_type);
  item(options, 122, "Pin &Hover Tips", pin_hover_tips);
  item(options, 123, "&Open Used Modules On Load", open_used_modules_on_load);
  item(options, 124, "Capitalise Keywords &Now");
  item(options, 125, "Code &Appearance...   (coming later)", 0, 0);
  add_menu_separator(options);
  item(options, 172, "&Reset Pin Colours");
  add_menu_separator(options);
  item(options, 176, "&Drive A: Folder...");
}

static void add_board_items(int menu) {
  int count = std::min(board_count, max_boards);
  for (int i = 0; i < count; ++i) {
    int implemented = board_implemented[static_cast<size_t>(i)];
    add_menu_item(menu, first_board_id + i, shown_as_is(board_menu_caption(i)), implemented,
                  implemented && i == current_board_index ? 1 : 0);
  }
}

static void build_simulate_menu() {
  int simulate = add_menu(window_main, -1, QStringLiteral("&Simulate"));
  item(simulate, 149, "C&heck Program\tCtrl+F7");
  item(simulate, 196, "Check and &Deploy to Pico...\tF2");
  item(simulate, 107, "&Run / Continue\tF5");
  item(simulate, 108, "&Pause\tF6");
  item(simulate, 109, break_reads_continue ? "&Continue\tEsc" : "&Break\tEsc");
  item(simulate, 142, "S&top Program\tShift+F5");
  add_menu_separator(simulate);
  item(simulate, 110, "S&tep\tF7");
  item(simulate, 111, "Step &Over\tF10");
  item(simulate, 112, "Step &Into\tF11");
  add_menu_separator(simulate);
  item(simulate, 113, "&Trace\tF8", ide_trace);
  add_menu_separator(simulate);
  int hardware = add_menu(window_main, simulate, QStringLiteral("&Hardware: ") + shown_as_is(board_name));
  add_board_items(hardware);
}

static void build_window_menu() {
  int window = add_menu(window_main, -1, QStringLiteral("&Window"));
  item(window, 150, "&Main Window");
  item(window, 151, "&Console");
  item(window, 152, "C&ode Window");
  item(window, 189, "Pico &Device");
  bool module_items = any_tool_module_needed();
  if (module_items) {
    add_menu_separator(window);
    for (int position = 1; position < display_module; ++position)
      if (module_needed(position))
        item(window, module_rows[position].window_item_id, module_rows[position].caption);
  }
  if (module_needed(display_module)) {
    if (!module_items) add_menu_separator(window);
    item(window, 128, module_rows[display_module].caption);
  }
}

static void build_help_menu() {
  int help = add_menu(window_main, -1, QStringLiteral("&Help"));
  item(help, 210, "&What works...");
  add_menu_separator(help);
  item(help, 209, "&About");
}

void build_main_menu() {
  if (!window_exists(window_main)) return;
  building_menu = 1;
  menu_signature = module_signature();
  clear_menu_bar(window_main);
  build_file_menu();
  build_edit_menu();
  build_view_menu();
  build_options_menu();
  build_simulate_menu();
  build_window_menu();
  build_help_menu();
  building_menu = 0;
  update_menu_checks();
  if (toolbar_exists(main_toolbar)) update_run_controls();
}

void update_menu_checks() {
  if (building_menu) return;
  if (window_exists(window_main) && module_signature() != menu_signature) {
    build_main_menu();
    return;
  }
  for (int position = 1; position <= module_count; ++position) {
    int shown = module_shown(position) ? 1 : 0;
    set_menu_item_checked(module_rows[position].view_id, shown);
    set_menu_item_checked(module_rows[position].window_item_id, shown);
  }
  int pico_device = module_window_shown(window_pico_device) ? 1 : 0;
  set_menu_item_checked(188, pico_device);
  set_menu_item_checked(189, pico_device);
  set_menu_item_checked(150, 1);
  set_menu_item_checked(106, console_visible);
  set_menu_item_checked(151, console_visible);
  set_menu_item_checked(141, code_window_detached);
  set_menu_item_checked(152, code_window_detached);
  set_menu_item_enabled(152, code_window_detached);
}

// ---- enabling by run state --------------------------------------------

static void enable_command(int id, bool enabled, bool on_toolbar) {
  set_menu_item_enabled(id, enabled ? 1 : 0);
  if (on_toolbar) toolbar_set_enabled(main_toolbar, id, enabled ? 1 : 0);
}

static void show_break_or_continue(int reads_continue) {
  if (reads_continue == break_reads_continue) return;
  break_reads_continue = reads_continue;
  if (reads_continue) {
    set_toolbar_button_text(main_toolbar, 109, QStringLiteral("Continue"));
    toolbar_set_tooltip(main_toolbar, 109, QStringLiteral("Continue the program (Esc)"));
    set_menu_item_caption(109, QStringLiteral("&Continue\tEsc"));
  } else {
    set_toolbar_button_text(main_toolbar, 109, QStringLiteral("Break"));
    toolbar_set_tooltip(main_toolbar, 109, QStringLiteral("Break into the program (Esc)"));
    set_menu_item_caption(109, QStringLiteral("&Break\tEsc"));
  }
}

void update_run_controls() {
  bool running = run_state != 0;
  bool stopped_or_paused = !running || paused;
  enable_command(100, !running, true);
  enable_command(101, !running, true);
  enable_command(104, !running, false);
  enable_command(149, !running, true);
  enable_command(196, !running, true);
  enable_command(107, stopped_or_paused, true);
  enable_command(108, running && !paused, true);
  enable_command(109, running, true);
  enable_command(142, running, true);
  for (int id = 110; id <= 112; ++id) enable_command(id, stopped_or_paused, true);
  for (int id : {161, 163, 165, 166}) enable_command(id, stopped_or_paused, false);
  if (control_exists(34)) {
    bool replace = stopped_or_paused && replace_enabled;
    set_control_enabled(34, replace ? 1 : 0);
    set_control_enabled(35, replace ? 1 : 0);
  }
  set_control_enabled(control_hardware_button, running ? 0 : 1);
  set_editor_read_only(control_code_editor_control, stopped_or_paused ? 0 : 1);
  show_break_or_continue(running && paused ? 1 : 0);
}

// ---- windows and boards -----------------------------------------------

void bring_window_forward(int window) {
  if (!window_exists(window)) return;
  switch (window) {
    case window_console: show_console(1); return;
    case window_i2c_devices: show_module_window(window, 1); return;
    case window_serial_terminal: case window_servos: case window_ws2812: case window_keypad:
    case window_pulse_distance: case window_pico_device: case window_ds18b20: case window_ir_remote:
    case window_wifi_sim:
      show_module_window(window, 1);
      activate_window(window);
      return;
    case window_code:
      if (!code_window_detached) return;
      break;
    default: break;
  }
  if (window_minimised(window)) restore_window(window);
  activate_window(window);
}

void rebuild_hardware_menu() {
  // The board list is also read without any windows (the runner, tests).
  if (!desktop_started()) return;
  add_board_items(create_popup_menu(popup_board_list));
  board_menu_built = 1;
  if (main_menu_exists()) build_main_menu();
}

void show_chosen_board(int index) {
  if (index < 0 || index >= board_count) return;
  for (int i = 0; i < std::min(board_count, max_boards); ++i) set_menu_item_checked(first_board_id + i, i == index);
  if (control_exists(control_hardware_button))
    set_control_text(control_hardware_button, board_names[index] + QStringLiteral("  ▾"));
  if (window_exists(window_main)) update_title();
  if (control_exists(control_pin_panel)) draw_pin_panel();
  if (main_menu_exists()) build_main_menu();
  // The board decides which modules a program may use.
  if (control_exists(control_code_editor_control) && window_exists(window_wifi_sim)) {
    scan_used_modules();
    auto_open_modules();
  }
}

void reset_menus() {
  for (int& used : module_used) used = 0;
  menu_signature.clear();
  building_menu = 0;
  board_menu_built = 0;
  break_reads_continue = 0;
}

}  // namespace tarvelo
