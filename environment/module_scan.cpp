// Which simulated modules the program in the code window uses, found by
// searching its text for their keywords, and the opening and closing of
// their windows when a program is loaded, and the opening of the ones it
// uses when it is run (a program typed into an untitled window was never
// loaded). The flags are the menus'
// (module_used, menus.cpp); the windows' show procedures are their own.

#include "environment/module_scan.h"
#include <initializer_list>
#include "environment/boards.h"
#include "environment/code_window.h"
#include "environment/console_window.h"
#include "environment/menus.h"
#include "environment/numbers.h"
#include "environment/program_check.h"
#include "environment/tool_windows.h"
#include "interpreter/scanner.h"
#include "platform/desktop.h"

namespace tarvelo {

int open_used_modules_on_load = 1;

namespace {

enum ModulePosition {
  serial_module = 1,
  i2c_module,
  servos_module,
  ws2812_module,
  keypad_module,
  pulse_module,
  ds18b20_module,
  ir_module,
  network_module,
  graphics_module,
};

// Upper case, comments removed; string contents kept (A) or blanked (B).
QString scan_text(int keep_strings) { return strip_comments_for_scan(get_program_text(), keep_strings).toUpper(); }

bool any_whole_word(const QString& text, std::initializer_list<const char*> words) {
  for (const char* word : words)
    if (contains_whole_word(text, QString::fromLatin1(word))) return true;
  return false;
}

}  // namespace

int contains_whole_word(const QString& text, const QString& word) {
  if (word.isEmpty()) return 0;
  for (qsizetype at = text.indexOf(word); at >= 0; at = text.indexOf(word, at + 1)) {
    qsizetype after = at + word.size();
    if (at > 0 && is_name_char(text[at - 1])) continue;
    if (after < text.size() && is_name_char(text[after])) continue;
    return 1;
  }
  return 0;
}

void scan_used_modules() {
  QString with_strings = scan_text(1);
  QString code = scan_text(0);
  int used[module_count + 1] = {};
  used[i2c_module] = any_whole_word(code, {"I2C", "I2C2"});
  used[servos_module] = any_whole_word(code, {"SERVO"});
  // A quoted port name, as OPEN gives it.
  used[serial_module] = with_strings.contains(QStringLiteral("\"COM1")) ||
                        with_strings.contains(QStringLiteral("\"COM2")) || any_whole_word(code, {"COM1", "COM2"});
  used[ws2812_module] = any_whole_word(code, {"WS2812"});
  used[keypad_module] = any_whole_word(code, {"KEYPAD"});
  used[pulse_module] = any_whole_word(code, {"PULSIN", "DISTANCE"});
  used[ds18b20_module] = any_whole_word(code, {"TEMPR"});
  used[ir_module] = any_whole_word(code, {"IR"});
  used[graphics_module] =
      any_whole_word(code, {"BLIT", "DEFINEFONT", "BOX", "RBOX", "CIRCLE", "PIXEL", "TRIANGLE", "POLYGON", "TEXT"}) ||
      code.contains(QStringLiteral("LCDPANEL"));
  used[network_module] = webmite_board() && (any_whole_word(code, {"WEB"}) || code.contains(QStringLiteral("WIFI")) ||
                                             code.contains(QStringLiteral("IP ADDRESS")));
  for (int position = 1; position <= module_count; ++position) module_used[position] = used[position] ? 1 : 0;
  if (module_signature() != menu_signature || menu_bar_menus(window_main).empty()) build_main_menu();
}

// The console only ever opens here, never closes.
static void open_console_when_used() {
  QString code = scan_text(0);
  if ((any_whole_word(code, {"PRINT", "INPUT", "INKEY$", "WAITKEY"}) || code.contains(u'?')) && !console_visible)
    show_console(1);
}

void open_used_modules_at_run() {
  if (!open_used_modules_on_load) return;
  scan_used_modules();
  open_console_when_used();
  for (const ToolWindowRow& row : all_tool_windows())
    if (row.module && module_used[row.module] && !tool_window_shown(row.window)) show_tool_window(row.window, 1);
}

void auto_open_modules() {
  if (!open_used_modules_on_load) return;
  open_console_when_used();
  // Each module's window opens or closes with its module; the windows that
  // go with a module close when it is not used.
  for (const ToolWindowRow& row : all_tool_windows()) {
    if (row.module) {
      int used = module_used[row.module];
      if ((used != 0) != tool_window_shown(row.window)) show_tool_window(row.window, used);
    } else if (row.with_module && !module_used[row.with_module]) {
      show_tool_window(row.window, 0);
    }
  }
}

}  // namespace tarvelo
