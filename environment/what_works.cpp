// Window 19, "Tarvelo - What works": a read-only text telling the user what
// the simulator covers. The command and function lists are made from the
// executor's and the evaluator's rows, so they say what a run carries out;
// every line of the fixed sections names what it needs, and says "(not
// yet)" until those rows are carried out and those windows are built.

#include "environment/what_works.h"
#include <algorithm>
#include <vector>
#include <QStringList>
#include "environment/layout.h"
#include "environment/numbers.h"
#include "environment/tool_windows.h"
#include "environment/windows.h"
#include "interpreter/evaluator.h"
#include "interpreter/executor.h"
#include "platform/desktop.h"

namespace tarvelo {

namespace {

// Counts only the words and the ", " between them. The four-blank indent is added when a line is
// written out, so a full line in the window can reach 74 characters.
constexpr int word_line_width = 70;
const QString crlf = QStringLiteral("\r\n");

// One entry of a fixed section: its text ("\n" starts a continuation
// line), the command or function names that must be carried out and the
// control whose window must be built (0 none) before it stands as working.
struct WhatWorksEntry {
  // Read as UTF-8 and cut at each "\n" by add_entry, which supplies the indents, so the text
  // itself carries none.
  const char* text;
  // Names parted by "|", and all of them must be carried out. An empty string asks for nothing,
  // which leaves the decision to needs_control.
  const char* needs_words;
  int needs_control;
};

// Headings and entries come out in the order they stand here; nothing in the fixed sections is
// sorted.
struct WhatWorksSection {
  const char* heading;
  std::vector<WhatWorksEntry> entries;
};

// A window not built yet is told by a control its own file makes.
const std::vector<WhatWorksSection>& fixed_sections() {
  // Built once, on the first call, and kept until the program ends, so callers may hold the
  // reference. Only the texts and their needs are stored; whether an entry works is asked afresh
  // each time the text is made.
  static const std::vector<WhatWorksSection> sections = {
      {"LANGUAGE",
       {{"IF / ELSEIF / ELSE, SELECT CASE, DO / LOOP, WHILE / WEND,\nFOR / NEXT, GOTO, GOSUB, labels and line numbers",
         "IF|ELSEIF|ELSE|SELECT|CASE|DO|LOOP|WHILE|WEND|FOR|NEXT|GOTO|GOSUB", 0},
        {"SUB and FUNCTION with arguments by value and by reference,\nLOCAL, STATIC, CONST and arrays (DIM, REDIM, SORT, MATH)",
         "SUB|FUNCTION|LOCAL|STATIC|CONST|DIM|REDIM", 0},
        {"the part-assignments MID$( ) =, BYTE( ) = and BIT( ) =, and EVAL", "MID$|BYTE|BIT|EVAL", 0},
        {"long strings: LONGSTRING, LMID and the L... functions", "LONGSTRING|LMID|LLEN|LINSTR", 0},
        {"OPTION EXPLICIT, OPTION DEFAULT and OPTION BASE; DATA, READ, RESTORE", "OPTION|DATA|READ|RESTORE", 0},
        {"ON ERROR, ON n GOTO / GOSUB, EXECUTE, CLEAR and ERASE", "ON|EXECUTE|CLEAR|ERASE", 0},
        {"TYPE structures with the STRUCT command and function", "TYPE|STRUCT", 0},
        {"the arithmetic, comparison, logical and shift operators", "", 0}}},
      {"PINS AND THE PICO PICTURE",
       {{"every SETPIN mode shown on the board picture", "SETPIN", 0},
        {"a click on an input's label toggles it; sliders set analogue inputs", "SETPIN|PIN", 0},
        {"pin interrupts, SETTICK and PORT", "SETPIN|SETTICK|PORT", 0},
        {"PWM and SERVO shown on the picture", "PWM|SERVO", 0},
        {"PULSE", "PULSE", 0},
        {"ADC sampling into arrays", "ADC", 0},
        {"IR dev, key, int, IR SEND and IR CLOSE; WS2812 strips of each type", "IR|WS2812", 0},
        {"a right click on a pin chooses its LED colour", "SETPIN", 0},
        {"pin hover tips (Options > Pin Hover Tips)", "SETPIN", 0}}},
      {"MODULES (View and Window menus: a module is listed once the program uses it)",
       {{"Console: PRINT, INPUT, INKEY$ and the console's own toolbar", "PRINT|INPUT|INKEY$", 0},
        {"Serial Terminal: COM1 and COM2", "OPEN", control_serial_log},
        {"I2C Devices: DS3231, LM75, PCF8574, 24C32 and a generic one", "I2C|I2C2", control_i2c_device_list},
        {"Servos", "SERVO", control_servos_on_top},
        {"WS2812 LEDs", "WS2812", control_ws2812_on_top},
        {"Keypad", "KEYPAD", control_first_keypad_key},
        {"Pulse / Distance: PULSIN and DISTANCE", "PULSIN|DISTANCE", control_distance_track_bar},
        {"DS18B20 Temperature: TEMPR", "TEMPR", control_ds18b20_track_bar},
        {"WiFi Sim", "WEB", control_wifi_sim_on_top},
        {"IR Remote", "IR", control_first_ir_key},
        {"the RTC on the DS3231", "RTC", 0},
        {"the command box, with the three-row watch table and its Break On\nconditions", "",
         control_first_watch_variable},
        {"SPI and SPI2 (a simulated MCP3008)", "SPI|SPI2", 0},
        {"files on drive A: (OPEN, FILES, KILL, COPY, MKDIR, ...)", "OPEN|FILES|KILL|COPY|MKDIR|DRIVE", 0},
        {"the Pico Device window (flash, library, drive A:, firmware)", "", control_activity_log}}},
      {"THE SIMULATED PICO (the code window is the program memory)",
       {{"NEW, LIST, SAVE, LOAD, RUN, CHAIN and EDIT", "NEW|LIST|SAVE|LOAD|RUN|CHAIN|EDIT", 0},
        {"AUTOSAVE", "AUTOSAVE", 0},
        {"FLASH and LIBRARY", "FLASH|LIBRARY", 0},
        {"XMODEM, YMODEM and ZMODEM transfers", "XMODEM|YMODEM|ZMODEM", 0},
        // Its BOOTSEL step is the Pico Device window's.
        {"UPDATE FIRMWARE", "UPDATE", control_activity_log},
        {"CPU RESTART and CPU SLEEP, OPTION AUTORUN", "CPU", 0},
        {"MM.CMDLINE$ from RUN's command line", "RUN|MM.CMDLINE$", 0},
        {"VAR SAVE, VAR RESTORE and VAR CLEAR", "VAR", 0},
        {"the WATCHDOG", "WATCHDOG", 0}}},
      {"BOARDS (the Hardware button above the Pico picture, or Simulate > Hardware)",
       {{"PicoMite and WebMite on RP2040 and RP2350: each board's command lists", "", 0},
        {"the RP2350's CPU speed in MM.INFO(CPUSPEED)", "MM.INFO", 0},
        {"the WebMite's WiFi (OPTION WIFI, WEB CONNECT and WEB SCAN), MQTT\n"
         "and UDP with MM.MESSAGE$, MM.TOPIC$ and MM.ADDRESS$",
         "WEB|MM.MESSAGE$|MM.TOPIC$|MM.ADDRESS$", 0},
        {"the WebMite's WiFi pins, simulated network and Network Messages window", "WEB", control_mqtt_topic},
        {"the WebMite's web server and its browser", "WEB", control_browser_address}}},
      {"GRAPHICS",
       {{"the Display window and the drawing commands (PIXEL, BOX, RBOX, CIRCLE,\nTRIANGLE, POLYGON, TEXT, COLOUR, "
         "FONT)",
         "PIXEL|BOX|RBOX|CIRCLE|TRIANGLE|POLYGON|TEXT|COLOUR|FONT", control_display_panel},
        {"LOAD IMAGE (BMP, JPG, PNG), SAVE IMAGE and RGB( )", "LOAD|SAVE|RGB", control_display_panel},
        {"BLIT and DEFINEFONT", "BLIT|DEFINEFONT", control_display_panel}}},
      {"A REAL PICO",
       {{"Check and Deploy (F2) over a COM port\ncommands Tarvelo can't run yet don't stop a deploy", "",
         control_deploy_check_and_deploy},
        {"the console's monitor of a real board", "", control_console_monitor}}},
      {"EDITOR AND DEBUGGING",
       {{"syntax colouring, the whole-program check (Ctrl+F7), capital keywords", "", 0},
        {"breakpoints, pause, step and trace; TRACE ON / OFF / LIST", "TRACE", 0},
        {"stepping inside a FUNCTION, editing while paused", "", 0},
        {"reload when the file changes on disk, Find / Replace", "", 0},
        {"the Pins In Use list", "", 0},
        {"the Variables list", "", control_first_watch_variable}}},
  };
  return sections;
}

// The needs mix commands and functions, as in "PRINT|INPUT|INKEY$", so being known on either side
// is enough. A name that is both a command and a function passes as soon as one of the two is
// carried out.
bool carried_out(const QString& word) { return is_simulated_command(word) || is_simulated_function(word); }

// The first word that is not carried out settles it and the control is then not asked for. An
// entry with no words and control 0, such as "the Pins In Use list", is always shown as working.
bool entry_works(const WhatWorksEntry& entry) {
  // Without SkipEmptyParts an empty needs_words would split into one empty word, and that word
  // would be looked up as if it were a command.
  for (const QString& word : QString::fromLatin1(entry.needs_words).split(u'|', Qt::SkipEmptyParts))
    if (!carried_out(word)) return false;
  return entry.needs_control == 0 || control_exists(entry.needs_control);
}

// Body lines begin with four blanks, continuation lines with eight.
void add_entry(QStringList& lines, const WhatWorksEntry& entry) {
  // Splitting gives at least one part even for an empty text, which parts.last() below relies on.
  QStringList parts = QString::fromUtf8(entry.text).split(u'\n');
  // The mark goes on the last continuation line, so it follows the whole text: a two-line entry
  // shows it once, at the end of its second line.
  if (!entry_works(entry)) parts.last() += QStringLiteral("  (not yet)");
  for (qsizetype i = 0; i < parts.size(); ++i) lines << (i == 0 ? QStringLiteral("    ") : QStringLiteral("        ")) + parts[i];
}

// The words of a "|" list that the other list does not hold.
QString words_missing_from(const QString& all, const QString& present) {
  // The result keeps the bars at both ends. When nothing is missing it is just "|", which
  // format_word_list reads as no words and add_word_lines then shows as "(none)".
  QString missing = QStringLiteral("|");
  // The word is sought with a bar on each side so that ON is not found inside OPTION. This needs
  // the present list to begin and end with "|", and upper and lower case count as different. With
  // "BOX|CIRCLE|PIXEL" against "|BOX|PIXEL|" the result is "|CIRCLE|".
  for (const QString& word : all.split(u'|', Qt::SkipEmptyParts))
    if (!present.contains(u'|' + word + u'|')) missing += word + u'|';
  return missing;
}

// A formatted list's lines, without their CR LF.
void add_word_lines(QStringList& lines, const QString& words) {
  // The formatted text ends in CR LF. That last one is cut off before splitting, otherwise the
  // list would gain an empty line at its end.
  QString formatted = format_word_list(words);
  if (formatted.isEmpty()) lines << QStringLiteral("    (none)");
  else lines << formatted.chopped(crlf.size()).split(crlf);
}

void add_section(QStringList& lines, const QString& heading, const QStringList& body) {
  // The empty string becomes the blank line between sections. After the last section it makes the
  // joined text end in CR LF.
  lines << heading << body << QString();
}

}  // namespace

// Collects the words, sorts them, then fills lines greedily in one pass. Blanks around a word are
// trimmed, and the empty pieces that bars at the ends of the list produce are dropped.
QString format_word_list(const QString& words) {
  QStringList list;
  for (const QString& entry : words.split(u'|')) {
    QString word = entry.trimmed();
    if (!word.isEmpty() && word != QStringLiteral("REM")) list << word;
  }
  // Sorting puts spellings that differ only in case side by side, which the duplicate test below
  // depends on. Being stable, it leaves them in their input order, so the spelling that came first
  // is the one kept.
  std::stable_sort(list.begin(), list.end(),
                   [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
  QString out, line, previous;
  for (const QString& word : list) {
    // Comparing with the last word taken is enough in a sorted list. The null test lets the first
    // word through, when there is nothing to compare with.
    if (!previous.isNull() && word.compare(previous, Qt::CaseInsensitive) == 0) continue;
    previous = word;
    // An empty line is never written out: a word too long for any line
    // stands alone.
    if (!line.isEmpty() && line.size() + word.size() + 2 > word_line_width) {
      // The 2 in the test is the ", " that would join the word on. With 60 characters in the line,
      // a word of 8 makes exactly 70 and stays, while one of 9 makes 71 and starts a new line.
      out += QStringLiteral("    ") + line + crlf;
      line.clear();
    }
    // A line just begun or just written out is empty and gets no separator, so no line starts or
    // ends with a comma.
    if (!line.isEmpty()) line += QStringLiteral(", ");
    line += word;
  }
  // Writes the line still being filled. With no words at all there is none, and the empty result
  // is what add_word_lines tests for.
  if (!line.isEmpty()) out += QStringLiteral("    ") + line + crlf;
  return out;
}

// Puts together the introduction, the two word lists, the fixed sections and the list of what is
// missing, in that order. It keeps nothing between calls, so each call shows the state of the rows
// and controls at that moment.
QString what_works_text() {
  QStringList lines = {QStringLiteral("Tarvelo (Ver 1.1a)  -  what works and needs testing"),
                       QStringLiteral("Everything here runs in Tarvelo but has only been tried by its author."),
                       QStringLiteral("Please try it with your own programs and report anything that behaves"),
                       QStringLiteral("differently from a real PicoMite."),
                       QString()};
  QStringList commands, functions;
  add_word_lines(commands, carried_out_command_list());
  add_word_lines(functions, carried_out_function_list());
  add_section(lines, QStringLiteral("COMMANDS"), commands);
  add_section(lines, QStringLiteral("FUNCTIONS"), functions);
  for (const WhatWorksSection& section : fixed_sections()) {
    QStringList body;
    for (const WhatWorksEntry& entry : section.entries) add_entry(body, entry);
    add_section(lines, QString::fromUtf8(section.heading), body);
  }
  // These lines go into the body directly, not through add_entry, so they carry their own indents
  // of four and eight blanks. The word lists are then appended to the same body, each under its
  // own introducing line.
  QStringList not_yet = {
      QStringLiteral("    the full list is in the file \"commands\\todo.txt\"; for example sound,"),
      QStringLiteral("        PIO, I2C SLAVE, most MATH sub-commands"),
      QStringLiteral("    commands Tarvelo knows but does not carry out yet:")};
  // What is known minus what is carried out, so a command leaves this list and enters COMMANDS as
  // soon as it is carried out, with no text to edit here.
  add_word_lines(not_yet, words_missing_from(simulated_command_list, carried_out_command_list()));
  not_yet << QStringLiteral("    functions Tarvelo knows but does not carry out yet:");
  add_word_lines(not_yet, words_missing_from(builtin_function_list, carried_out_function_list()));
  add_section(lines, QStringLiteral("NOT SIMULATED YET"), not_yet);
  return lines.join(crlf);
}

// ---- window 19 ----------------------------------------------------------

void layout_what_works_window() {
  // Does nothing while the window or its text control is missing, so a call before the one is made
  // or after the other is gone has no effect.
  if (!window_exists(window_what_works) || !control_exists(control_what_works_text)) return;
  DesktopRect inner = window_inner_rect(window_what_works);
  set_control_rect(control_what_works_text, 0, 0, inner.width, inner.height);
}

// The control has to be made first, since the settings after it address it by its number. The
// layout comes last because it returns at once without the control. The text starts empty and is
// filled by show_what_works.
void create_what_works_controls() {
  create_control(control_what_works_text, window_what_works, control_editor, -1, QString());
  set_editor_read_only(control_what_works_text, 1);
  set_editor_wrap(control_what_works_text, 1);
  set_control_font(control_what_works_text, console_font_spec());
  layout_what_works_window();
}

// The window is made before the text is set, because the text goes into its control. The text is
// built again on every call, also when the window is already open, so the "(not yet)" marks are
// brought up to date.
void show_what_works() {
  make_tool_window(window_what_works);
  // The editor control keeps its lines with LF.
  QString text = what_works_text();
  text.replace(crlf, QStringLiteral("\n"));
  set_control_text(control_what_works_text, text);
  show_window(window_what_works, 1);
  // Restoring is asked for only from the minimised or maximised state; a window in its normal
  // state is left as it is. Activation follows, once the window is in its final state.
  if (window_minimised(window_what_works) || window_maximised(window_what_works)) restore_window(window_what_works);
  activate_window(window_what_works);
}

// The text goes with the window; nothing is saved, as show_what_works builds it anew the next
// time.
void destroy_what_works() { destroy_window(window_what_works); }

}  // namespace tarvelo
