// The matrix keypad: KEYPAD reserves its row and column pins and names the
// key variable and routine, the Keypad window's buttons deliver key codes
// (stored at once, or by the interrupt dispatcher before the routine), and
// the window's text and enabled buttons follow the keypad's state, which
// the window (hardware/keypad_window) shows.

#include "hardware/keypad.h"
#include <vector>
#include "hardware/adc.h"
#include "hardware/hardware_arguments.h"
#include "hardware/keypad_window.h"
#include "hardware/pin_panel.h"
#include "hardware/pins.h"
#include "interpreter/block_match.h"
#include "interpreter/errors.h"
#include "interpreter/evaluator.h"
#include "interpreter/executor.h"
#include "interpreter/interrupts.h"
#include "interpreter/program.h"
#include "interpreter/run.h"
#include "interpreter/scanner.h"
#include "interpreter/variables.h"

namespace tarvelo {

int keypad_active = 0;
QString keypad_variable;
int keypad_key = 0;
int keypad_columns = 0;
std::array<int, keypad_pin_count> keypad_pins = {-1, -1, -1, -1, -1, -1, -1, -1};
QString keypad_window_text = QStringLiteral("Waiting for a KEYPAD command");

static const char* const button_labels[keypad_button_count] = {"1", "2", "3", "A", "4", "5", "6", "B",
                                                               "7", "8", "9", "C", "*", "0", "#", "D"};
static const int button_codes[keypad_button_count] = {1, 2, 3, 20, 4, 5, 6, 21, 7, 8, 9, 22, 10, 0, 11, 23};

static bool is_button(int index) { return index >= 0 && index < keypad_button_count; }

QString keypad_button_label(int index) {
  return is_button(index) ? QString::fromLatin1(button_labels[index]) : QString();
}

int keypad_button_code(int index) { return is_button(index) ? button_codes[index] : -1; }

bool keypad_button_enabled(int index) {
  if (!is_button(index)) return false;
  return index % 4 != 3 || !(keypad_active && keypad_columns == 3);
}

// ---- KEYPAD ----

static QString usage_text() {
  return QStringLiteral("Use KEYPAD var, int, r1, r2, r3, r4, c1, c2, c3 [, c4]");
}

static QString pin_count_text() {
  return QStringLiteral("KEYPAD takes 4 row pins and 3 or 4 column pins");
}

// The key variable's name; "" after raising the message.
static QString read_key_variable() {
  const QString name = read_name();
  if (name.isEmpty() || name.endsWith(u'$')) {
    raise_error(QStringLiteral("KEYPAD needs a numeric variable for the key"));
    return QString();
  }
  // The key goes into the global of that name.
  if (option_explicit && !find_variable_in_level(0, name)) {
    raise_error(name + QStringLiteral(" is not declared"));
    return QString();
  }
  return name;
}

// A SUB or label, or the number 0 for none; false with the message raised.
static bool read_keypad_routine(QString& routine) {
  const QChar next = peek_char();
  if (next >= u'0' && next <= u'9') {
    const double value = evaluate_number();
    if (error_flag) return false;
    int64_t none = 0;
    return hardware_integer_within(value, 0, 0, QStringLiteral("The interrupt must be a SUB or label name, or 0"),
                                   none);
  }
  routine = read_name();
  if (routine.isEmpty() || (!procedure_map.contains(routine) && !label_map.contains(routine))) {
    raise_error(QStringLiteral("KEYPAD: no SUB or label called ") + routine);
    return false;
  }
  return true;
}

static bool read_keypad_pins(std::vector<int>& pins) {
  while (accept_token(',')) {
    const int gp = parse_pin();
    if (error_flag) return false;
    if (pins.size() == keypad_pin_count) {
      raise_error(pin_count_text());
      return false;
    }
    pins.push_back(gp);
  }
  raise_syntax_error();
  if (error_flag) return false;
  if (pins.size() < 7) {
    raise_error(pin_count_text());
    return false;
  }
  return true;
}

static QString pin_role(size_t k) {
  return k < 4 ? QStringLiteral("KEYPAD R") + QString::number(k + 1) : QStringLiteral("KEYPAD C") + QString::number(k - 3);
}

// Reserves the pins in order; a pin in use (one given twice among them)
// stops it with the message, the pins before it staying reserved.
static bool claim_keypad_pins(const std::vector<int>& pins) {
  for (size_t k = 0; k < pins.size(); ++k) {
    const int gp = pins[k];
    const size_t p = static_cast<size_t>(gp);
    if (pin_mode[p] != pin_off) {
      raise_error(pin_message_name(gp) + QStringLiteral(" is already in use"));
      return false;
    }
    pin_mode[p] = pin_reserved;
    pin_level[p] = 0;
    pin_device_label[p] = pin_role(k);
    adc_pin_reconfigured(gp);
    keypad_pins[k] = gp;
  }
  return true;
}

static void close_keypad_command() {
  raise_syntax_error();
  if (error_flag) return;
  keypad_close();
  refresh_pins_view();
}

void keypad_command(const QString& rest) {
  set_scan_text(rest);
  if (accept_keyword(QStringLiteral("CLOSE"))) return close_keypad_command();
  const QString name = read_key_variable();
  if (error_flag) return;
  if (!accept_token(',')) {
    raise_error(usage_text());
    return;
  }
  QString routine;
  std::vector<int> pins;
  if (!read_keypad_routine(routine) || !read_keypad_pins(pins)) return;
  keypad_close();
  const bool claimed = claim_keypad_pins(pins);
  refresh_pins_view();
  if (!claimed) return;
  keypad_variable = name;
  if (!find_variable_in_level(0, name)) {
    keypad_key = 0;
    store_keypad_key();
  }
  keypad_active = 1;
  keypad_columns = static_cast<int>(pins.size()) - 4;
  keypad_interrupt = routine;
  keypad_pending = 0;
  refresh_keypad_window();
}

// ---- keys ----

void store_keypad_key() {
  if (keypad_variable.isEmpty()) return;
  // A string or constant of that name is left as it is.
  set_global_number_by_name(keypad_variable, keypad_key);
}

void keypad_button(int index) {
  if (!keypad_button_enabled(index)) return;
  if (run_state == 0 || !keypad_active) {
    keypad_window_text = QStringLiteral("Run a program that uses KEYPAD first");
    draw_keypad_window();
    return;
  }
  keypad_key = button_codes[index];
  // A key pressed while the last one's interrupt waits replaces it.
  if (keypad_interrupt.isEmpty())
    store_keypad_key();
  else
    keypad_pending = 1;
  keypad_window_text = QStringLiteral("Pressed ") + keypad_button_label(index) + QStringLiteral("  (code ") +
                       QString::number(keypad_key) + u')';
  draw_keypad_window();
}

void refresh_keypad_window() {
  if (!keypad_active) {
    keypad_window_text = QStringLiteral("Waiting for a KEYPAD command");
  } else {
    keypad_window_text = (keypad_columns == 3 ? QStringLiteral("4 x 3 keypad: key code goes in ")
                                              : QStringLiteral("4 x 4 keypad: key code goes in ")) +
                         keypad_variable;
    if (!keypad_interrupt.isEmpty())
      keypad_window_text += QStringLiteral(", then ") + keypad_interrupt + QStringLiteral(" runs");
  }
  draw_keypad_window();
}

void keypad_close() {
  for (int gp = 0; gp < gp_pin_count; ++gp) {
    const size_t p = static_cast<size_t>(gp);
    if (pin_mode[p] != pin_reserved || !pin_device_label[p].startsWith(QStringLiteral("KEYPAD"))) continue;
    pin_mode[p] = pin_off;
    pin_level[p] = 0;
    pin_device_label[p].clear();
  }
  keypad_pins.fill(-1);
  keypad_active = 0;
  keypad_columns = 0;
  keypad_pending = 0;
  keypad_variable.clear();
  keypad_interrupt.clear();
  refresh_keypad_window();
}

}  // namespace tarvelo
