// Which simulated modules the program in the code window uses, found by
// searching its text for their keywords, and the opening and closing of
// their windows when a program is loaded, and the opening of the ones it
// uses when it is run (a program typed into an untitled window was never
// loaded). The flags are the menus'
// (module_used, menus.cpp); the windows' show procedures are their own.

#include "environment/module_scan.h"
#include <array>
#include <cstdint>
#include <string>
#include <cstring>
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

// The program's text upper-cased with its comments removed, twice: with
// the string contents kept, and blanked (the code).
struct ScanTexts {
  QString with_strings;
  QString code;
};

// An ASCII text is upper-cased in place; any other goes through Unicode's
// rules (a dotless i becomes I).
QString upper_case(QString text) {
  char16_t* p = reinterpret_cast<char16_t*>(text.data());
  const qsizetype n = text.size();
  for (qsizetype i = 0; i < n; ++i)
    if (p[i] >= 128) return text.toUpper();
  for (qsizetype i = 0; i < n; ++i)
    if (p[i] >= u'a' && p[i] <= u'z') p[i] = static_cast<char16_t>(p[i] - 32);
  return text;
}

ScanTexts scan_texts() {
  const QString program = get_program_text();
  return {upper_case(strip_comments_for_scan(program, 1)), upper_case(strip_comments_for_scan(program, 0))};
}

// Every word the scan looks for, each with its bit in whole_words_in's answer.
constexpr const char* scan_words[] = {"I2C",   "I2C2",     "SERVO",  "COM1",   "COM2",     "WS2812", "KEYPAD",
                                      "PULSIN", "DISTANCE", "TEMPR",  "IR",     "BLIT",     "DEFINEFONT",
                                      "BOX",   "RBOX",     "CIRCLE", "PIXEL",  "TRIANGLE", "POLYGON", "TEXT",
                                      "WEB",   "PRINT",    "INPUT",  "INKEY$", "WAITKEY"};
constexpr int scan_word_count = static_cast<int>(sizeof scan_words / sizeof scan_words[0]);
static_assert(scan_word_count <= 32);

constexpr std::array<qsizetype, scan_word_count> scan_word_sizes = [] {
  std::array<qsizetype, scan_word_count> sizes{};
  for (int k = 0; k < scan_word_count; ++k) sizes[k] = static_cast<qsizetype>(std::char_traits<char>::length(scan_words[k]));
  return sizes;
}();

uint32_t word_bit(const char* word) {
  for (int k = 0; k < scan_word_count; ++k)
    if (std::strcmp(scan_words[k], word) == 0) return uint32_t{1} << k;
  return 0;
}

// Which scan words occur in text as contains_whole_word finds them, in one
// pass over its runs of name characters (a 10,000-line program was searched
// once per word at every Run: bench/RESULTS.md, "Run to the first statement").
uint32_t whole_words_in(const QString& text) {
  uint32_t found = 0;
  const QChar* p = text.constData();
  const qsizetype n = text.size();
  for (qsizetype i = 0; i < n;) {
    if (!is_name_char(p[i])) {
      ++i;
      continue;
    }
    const qsizetype start = i;
    while (i < n && is_name_char(p[i])) ++i;
    const qsizetype length = i - start;
    // A word ending in $ counts when no name character follows the $.
    const bool dollar = i < n && p[i] == u'$' && (i + 1 >= n || !is_name_char(p[i + 1]));
    if (length > 10) continue;  // longer than any scan word
    for (int k = 0; k < scan_word_count; ++k) {
      const char* word = scan_words[k];
      const qsizetype size = scan_word_sizes[static_cast<size_t>(k)];
      if (p[start].unicode() != static_cast<char16_t>(word[0])) continue;
      const bool ends_in_dollar = word[size - 1] == '$';
      if (ends_in_dollar ? (!dollar || size != length + 1) : size != length) continue;
      qsizetype j = 0;
      while (j < length && p[start + j].unicode() == static_cast<char16_t>(word[j])) ++j;
      if (j == length) found |= uint32_t{1} << k;
    }
  }
  return found;
}

bool any_whole_word(uint32_t found, std::initializer_list<const char*> words) {
  for (const char* word : words)
    if (found & word_bit(word)) return true;
  return false;
}

void scan_used_modules_in(const ScanTexts& texts, uint32_t found) {
  const QString& with_strings = texts.with_strings;
  const QString& code = texts.code;
  int used[module_count + 1] = {};
  used[i2c_module] = any_whole_word(found, {"I2C", "I2C2"});
  used[servos_module] = any_whole_word(found, {"SERVO"});
  // A quoted port name, as OPEN gives it.
  used[serial_module] = with_strings.contains(QStringLiteral("\"COM1")) ||
                        with_strings.contains(QStringLiteral("\"COM2")) || any_whole_word(found, {"COM1", "COM2"});
  used[ws2812_module] = any_whole_word(found, {"WS2812"});
  used[keypad_module] = any_whole_word(found, {"KEYPAD"});
  used[pulse_module] = any_whole_word(found, {"PULSIN", "DISTANCE"});
  used[ds18b20_module] = any_whole_word(found, {"TEMPR"});
  used[ir_module] = any_whole_word(found, {"IR"});
  used[graphics_module] = any_whole_word(found, {"BLIT", "DEFINEFONT", "BOX", "RBOX", "CIRCLE", "PIXEL", "TRIANGLE",
                                                 "POLYGON", "TEXT"}) ||
                          code.contains(QStringLiteral("LCDPANEL"));
  used[network_module] = webmite_board() && (any_whole_word(found, {"WEB"}) || code.contains(QStringLiteral("WIFI")) ||
                                             code.contains(QStringLiteral("IP ADDRESS")));
  for (int position = 1; position <= module_count; ++position) module_used[position] = used[position] ? 1 : 0;
  if (module_signature() != menu_signature || menu_bar_menus(window_main).empty()) build_main_menu();
}

// The console only ever opens here, never closes.
void open_console_when_used(const QString& code, uint32_t found) {
  if ((any_whole_word(found, {"PRINT", "INPUT", "INKEY$", "WAITKEY"}) || code.contains(u'?')) &&
      !console_visible)
    show_console(1);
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
  const ScanTexts texts = scan_texts();
  scan_used_modules_in(texts, whole_words_in(texts.code));
}

void open_used_modules_at_run() {
  if (!open_used_modules_on_load) return;
  const ScanTexts texts = scan_texts();
  const uint32_t found = whole_words_in(texts.code);
  scan_used_modules_in(texts, found);
  open_console_when_used(texts.code, found);
  for (const ToolWindowRow& row : all_tool_windows())
    if (row.module && module_used[row.module] && !tool_window_shown(row.window)) show_tool_window(row.window, 1);
}

void auto_open_modules() {
  if (!open_used_modules_on_load) return;
  {
    // Only the code: the quoted text is the module rules' alone.
    const QString code = upper_case(strip_comments_for_scan(get_program_text(), 0));
    open_console_when_used(code, whole_words_in(code));
  }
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
