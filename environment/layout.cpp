// The main window's splitter tree and the places of the controls in its
// panes, the detachable code window (window 2: its controls and the move of
// the code editor between windows), the remembered window places and splitter positions, and the start-up restore
// that puts windows back only onto a monitor that is there and the side panes. Fonts and the module
// windows' Always On Top are in layout_fonts.cpp.

#include "environment/layout.h"
#include <algorithm>
#include "environment/menus.h"
#include "environment/settings.h"
#include "environment/start_up.h"
#include "environment/tool_windows.h"
#include "environment/watches.h"
#include "environment/windows.h"
#include "hardware/pin_panel_drawing.h"
#include "platform/desktop.h"

namespace tarvelo {

int64_t last_layout_signature = 0;
int detached_split1 = -1;
int remembered_split2 = -1;
int remembered_right_split = -1;

// The signature text last computed and its serial number.
static QString signature_seen;
static int64_t signature_serial = 0;

// ---- the main window --------------------------------------------------

void layout_main_window() {
  // The platform's inner area already lies below the menu and toolbar and
  // above the status bar, so only the 8-pixel margins are left to take.
  DesktopRect inner = window_inner_rect(window_main);
  set_control_rect(splitter_code, 8, 8, inner.width - 16, inner.height - 16);
  layout_main_panes();
  store_layout_signature();
}

static void layout_list_pane(int pane, int title, int list) {
  DesktopRect r = control_rect(pane);
  set_control_rect(title, 0, 0, r.width, 18);
  set_control_rect(list, 0, 20, r.width, r.height - 20);
}

// Sizes are the design's where the fonts allow them, and grow to what a
// control's text really needs where they do not.
static const int pop_out_width = 90;
static const int hardware_label_width = 62;
static const int board_button_width = 200;
static const int caption_height = 18;
static const int caption_gap = 6;

static int pop_out_button_width() { return std::max(pop_out_width, control_natural_width(control_pop_out)); }

// The code pane's caption row: the whole caption beside the Pop Out button.
int code_caption_row_width() {
  return control_natural_width(control_program_label) + caption_gap + pop_out_button_width();
}

static int hardware_label_width_needed() {
  return std::max(hardware_label_width, control_natural_width(control_hardware_label));
}

static int board_button_width_needed() {
  return std::max(board_button_width, control_natural_width(control_hardware_button));
}

int code_pane_start_width(int length) {
  // The caption row is given its room only while the rest still holds the
  // Pico pane's Hardware row and the side panes' 250 (and the two bars).
  int rest = hardware_label_width_needed() + 2 + board_button_width_needed() + 250 + 12;
  return std::max(length * 40 / 100, std::min(code_caption_row_width(), length - rest));
}

static void layout_code_pane() {
  DesktopRect code = control_rect(control_code_pane);
  int button = pop_out_button_width();
  set_control_rect(control_program_label, 0, 3, code.width - button - caption_gap, caption_height);
  set_control_rect(control_pop_out, code.width - button, 0, button, 22);
  if (!code_window_detached) set_control_rect(control_code_editor_control, 0, 24, code.width, code.height - 24);
}

// The hint stands beside the board button when it fits there whole, else
// on a row of its own above the pin panel.
static void layout_pico_pane() {
  DesktopRect pico = control_rect(control_pico_pane);
  int label = hardware_label_width_needed();
  int button = board_button_width_needed();
  set_control_rect(control_hardware_label, 0, 4, label, caption_height);
  set_control_rect(control_hardware_button, label + 2, 0, button, 24);
  int hint_x = label + 2 + button + 8;
  int panel_y = 28;
  if (pico.width - hint_x >= control_natural_width(control_pin_hint_label)) {
    set_control_rect(control_pin_hint_label, hint_x, 4, pico.width - hint_x, caption_height);
  } else {
    set_control_rect(control_pin_hint_label, 0, panel_y, pico.width, caption_height);
    panel_y += caption_height + 4;
  }
  set_control_rect(control_pin_panel, 0, panel_y, pico.width, pico.height - panel_y);
}

void layout_main_panes() {
  layout_code_pane();
  layout_pico_pane();
  layout_list_pane(control_pins_pane, control_pins_label, control_pins_list);
  layout_list_pane(control_variables_pane, control_variables_label, control_variables_list);
  layout_command_pane();
  if (control_exists(control_pin_panel)) draw_pin_panel();
}

QString layout_signature_text() {
  DesktopRect code = control_rect(control_code_pane);
  DesktopRect pico = control_rect(control_pico_pane);
  DesktopRect pins = control_rect(control_pins_pane);
  DesktopRect variables = control_rect(control_variables_pane);
  DesktopRect command = control_rect(control_command_area);
  const int sizes[] = {code.width,  code.height,   pico.width,    pins.height,
                       variables.height, pins.width, command.width, command.height};
  QString text;
  for (int size : sizes) {
    if (!text.isEmpty()) text += u',';
    text += QString::number(size);
  }
  return text;
}

int64_t compute_layout_signature() {
  QString text = layout_signature_text();
  if (text != signature_seen) {
    signature_seen = text;
    ++signature_serial;
  }
  return signature_serial;
}

void store_layout_signature() { last_layout_signature = compute_layout_signature(); }

// ---- the code window ---------------------------------------------------

void create_code_window() {
  create_control(control_dock, window_code, control_button, -1, QStringLiteral("Dock ↙"));
  set_control_tooltip(control_dock, QStringLiteral("Put the code window back in the main window"));
  layout_code_window();
}

void layout_code_window() {
  set_control_rect(control_dock, 4, 3, 90, 24);
  if (!code_window_detached) return;
  DesktopRect inner = window_inner_rect(window_code);
  set_control_rect(control_code_editor_control, 0, 30, inner.width, inner.height - 30);
}

// ---- window places ----------------------------------------------------

bool is_position_on_screen(int x, int y) {
  // Widened so a far-off saved number cannot overflow the sums.
  int64_t px = int64_t{x} + 60;
  int64_t py = int64_t{y} + 10;
  for (const DesktopRect& m : monitor_rects()) {
    if (px >= m.x && px < int64_t{m.x} + m.width && py >= m.y && py < int64_t{m.y} + m.height) return true;
  }
  return false;
}

static bool window_normal(int window) {
  return window_exists(window) && !window_minimised(window) && !window_maximised(window);
}

void record_window_place(int window, int& x, int& y, int& width, int& height) {
  if (!window_normal(window)) return;
  DesktopRect place = window_place(window);
  x = place.x;
  y = place.y;
  width = place.width;
  height = place.height;
}

// What the settings file keeps of the splitters and the window states; only
// once the start-up has set them, so the saved values are not lost before.
static void record_layout_state() {
  if (!start_up_complete || !control_exists(splitter_code)) return;
  MainSettings& m = settings_record.main;
  m.split1 = code_window_detached ? detached_split1 : splitter_position(splitter_code);
  m.split2 = (m.show_pins || m.show_vars) ? splitter_position(splitter_right) : remembered_split2;
  m.right_split = (m.show_pins && m.show_vars) ? splitter_position(splitter_side) : remembered_right_split;
  m.maximised = window_maximised(window_main) ? 1 : 0;
  settings_record.code_window.detached = code_window_detached;
}

void remember_window_positions() {
  MainSettings& m = settings_record.main;
  record_window_place(window_main, m.x, m.y, m.width, m.height);
  remember_tool_window_places();
  CodeWindowSettings& w = settings_record.code_window;
  if (code_window_detached) record_window_place(window_code, w.x, w.y, w.width, w.height);
  record_layout_state();
}

void move_to_saved_place(int window, int x, int y) {
  if (x != -1 && is_position_on_screen(x, y)) move_window(window, x, y);
  else centre_window(window, window == window_main ? -1 : window_main);
}

// A splitter's full length: the width of a side-by-side one, the height of
// the others.
static int splitter_length(int splitter) {
  DesktopRect r = control_rect(splitter);
  return (splitter == splitter_code || splitter == splitter_right) ? r.width : r.height;
}

void set_splitter_start_positions() {
  const MainSettings& m = settings_record.main;
  int code_length = splitter_length(splitter_code);
  bool split1_fits = m.split1 > 0 && m.split1 < code_length - 20;
  set_splitter_position(splitter_code, split1_fits ? m.split1 : code_pane_start_width(code_length));

  // The side panes' height follows splitter 110's position.
  set_splitter_position(splitter_pico, splitter_length(splitter_pico) - 154);

  int right_length = splitter_length(splitter_right);
  if (m.split2 > 0 && m.split2 <= right_length) {
    remembered_split2 = m.split2;
    set_splitter_position(splitter_right, m.split2);
  } else {
    set_splitter_position(splitter_right, right_length - 250);
  }

  int side_length = splitter_length(splitter_side);
  if (m.right_split > 0 && m.right_split < side_length) {
    remembered_right_split = m.right_split;
    set_splitter_position(splitter_side, m.right_split);
  } else {
    set_splitter_position(splitter_side, side_length / 2);
  }
}

void restore_layout() {
  const MainSettings& m = settings_record.main;
  // The window was made before its menu, toolbar and status bar, so its
  // inner size is given again now that they take their room.
  // A saved size larger than the screen there is now is cut to fit it.
  set_window_inner_size(window_main, m.width, m.height);
  fit_window_size_to_screen(window_main);
  move_to_saved_place(window_main, m.x, m.y);
  restore_tool_window_places();
  size_windows_to_fonts(0);
  show_window(window_main, 1);
  record_window_place(window_main, settings_record.main.x, settings_record.main.y, settings_record.main.width,
               settings_record.main.height);
  if (m.maximised) maximise_window(window_main);
  layout_main_window();
  set_splitter_start_positions();
  layout_main_panes();
  store_layout_signature();
}

// ---- the side panes ---------------------------------------------------

void update_side_panes() {
  const MainSettings& m = settings_record.main;
  set_menu_item_checked(menu_pins_in_use, m.show_pins);
  set_menu_item_checked(menu_variables, m.show_vars);
  int right_length = splitter_length(splitter_right);
  // At or beyond length - 12 the side panes are collapsed.
  bool collapsed = splitter_position(splitter_right) >= right_length - 12;
  // The panes are shown before the splitters move: a splitter does not
  // give room to a part whose panes are all hidden.
  set_control_visible(control_pins_pane, m.show_pins);
  set_control_visible(control_variables_pane, m.show_vars);
  if (m.show_pins || m.show_vars) {
    if (remembered_split2 > 0 && collapsed) set_splitter_position(splitter_right, remembered_split2);
  } else {
    // A second call while both stay hidden must not take the collapsed
    // position for the one to come back to.
    if (!collapsed) remembered_split2 = splitter_position(splitter_right);
    set_splitter_position(splitter_right, right_length);
  }
  if (m.show_pins && m.show_vars) {
    if (remembered_right_split > 0) set_splitter_position(splitter_side, remembered_right_split);
  } else if (m.show_pins) {
    set_splitter_position(splitter_side, splitter_length(splitter_side));
  } else if (m.show_vars) {
    set_splitter_position(splitter_side, 0);
  }
  layout_main_panes();
  store_layout_signature();
}

void toggle_side_pane(int id) {
  MainSettings& m = settings_record.main;
  if (m.show_pins && m.show_vars) remembered_right_split = splitter_position(splitter_side);
  if (id == menu_pins_in_use) m.show_pins = m.show_pins ? 0 : 1;
  else if (id == menu_variables) m.show_vars = m.show_vars ? 0 : 1;
  update_side_panes();
}

// ---- the detachable code window ---------------------------------------

static void detach_code_window() {
  detached_split1 = splitter_position(splitter_code);
  code_window_detached = 1;
  move_control_to_window(control_code_editor_control, window_code, -1);
  const CodeWindowSettings& w = settings_record.code_window;
  set_window_inner_size(window_code, w.width, w.height);
  fit_window_size_to_screen(window_code);
  if (w.x != -1 && is_position_on_screen(w.x, w.y)) move_window(window_code, w.x, w.y);
  layout_code_window();
  show_window(window_code, 1);
  maximise_window(window_code);
  set_control_visible(control_code_pane, 0);
  set_splitter_position(splitter_code, 0);
  activate_window(window_code);
}

static void dock_code_window() {
  remember_window_positions();
  code_window_detached = 0;
  move_control_to_window(control_code_editor_control, window_main, control_code_pane);
  show_window(window_code, 0);
  set_control_visible(control_code_pane, 1);
  int length = splitter_length(splitter_code);
  bool fits = detached_split1 > 20 && detached_split1 < length - 20;
  set_splitter_position(splitter_code, fits ? detached_split1 : code_pane_start_width(length));
  activate_window(window_main);
}

void set_code_window_detached(int detached) {
  int on = detached ? 1 : 0;
  if (!window_exists(window_code) || on == code_window_detached) return;
  if (on) detach_code_window();
  else dock_code_window();
  set_menu_item_checked(menu_detach_code_window, code_window_detached);
  update_menu_checks();
  layout_main_panes();
  store_layout_signature();
}

void reset_layout() {
  last_layout_signature = 0;
  detached_split1 = -1;
  remembered_split2 = -1;
  remembered_right_split = -1;
  signature_seen.clear();
  signature_serial = 0;
  reset_layout_fonts();
}

}  // namespace tarvelo
