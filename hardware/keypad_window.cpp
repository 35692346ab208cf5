// The Keypad window: its Always On Top box, the line that says where a key
// goes, and the sixteen buttons that are the keypad, as control rows in
// fixed places. The buttons' labels, codes and enabled states come from
// hardware/keypad, which a click reaches through the dispatcher.

#include "hardware/keypad_window.h"
#include "environment/layout.h"
#include "environment/menus.h"
#include "environment/numbers.h"
#include "hardware/keypad.h"
#include "platform/control_rows.h"
#include "platform/desktop.h"

namespace tarvelo {

int keypad_shown = 0;

namespace {

// Four rows of four 56 x 40 buttons, 10 apart across and 8 down.
constexpr ButtonGrid keypad_keys = {control_first_keypad_key, 4, 12, 72, 56, 40, 10, 8};
constexpr ControlRow key_row(int k) { return grid_button_row(keypad_keys, k, control_button); }

const ControlRow keypad_control_rows[] = {
    {control_keypad_on_top, control_check_box, "Always On Top", 6, 4, 120, 22},
    // Two lines: the longest text names the variable and the routine.
    {control_keypad_text, control_label, "", 12, 30, 254, 36},
    key_row(0),  key_row(1),  key_row(2),  key_row(3),  key_row(4),  key_row(5),  key_row(6),  key_row(7),
    key_row(8),  key_row(9),  key_row(10), key_row(11), key_row(12), key_row(13), key_row(14), key_row(15),
};

}  // namespace

void create_keypad_window() {
  if (!window_exists(window_keypad)) return;
  make_control_rows(window_keypad, keypad_control_rows);
  set_label_wrap(control_keypad_text, 1);
  const FontSpec key_font{QStringLiteral("Segoe UI"), 12, 1, 0};
  for (int k = 0; k < keypad_button_count; ++k) {
    const int control = control_first_keypad_key + k;
    set_control_text(control, keypad_button_label(k));
    set_control_font(control, key_font);
    set_control_accessible_name(control, QStringLiteral("Key ") + keypad_button_label(k));
  }
  keypad_shown = 0;
  draw_keypad_window();
  apply_module_on_top(5);
}

void draw_keypad_window() {
  if (!control_exists(control_keypad_text)) return;
  if (control_text(control_keypad_text) != keypad_window_text) set_control_text(control_keypad_text, keypad_window_text);
  for (int k = 0; k < keypad_button_count; ++k)
    set_control_enabled(control_first_keypad_key + k, keypad_button_enabled(k) ? 1 : 0);
}

void show_keypad(int shown) {
  keypad_shown = shown ? 1 : 0;
  if (window_exists(window_keypad)) {
    show_window(window_keypad, keypad_shown);
    if (shown && window_minimised(window_keypad)) restore_window(window_keypad);
    if (shown) refresh_keypad_window();
  }
  update_menu_checks();
}

void reset_keypad_window() { keypad_shown = 0; }

}  // namespace tarvelo
