// The facts a program reads about the interpreter and the simulated board:
// the MM. values and the items of MM.INFO( ). Each reads the state of the
// concern that owns it; the state of hardware and network not built yet is
// asked for through their seams, one per subsystem. While a subsystem is
// not built, its MM. names stay not_yet in the evaluator's function rows
// and its items not_yet here, so the run refuses them before it reads
// anything after them, with the text the check gives.

#include "interpreter/mm_values.h"
#include <algorithm>
#include <QHash>
#include "environment/boards.h"
#include "environment/program_files.h"
#include "hardware/adc.h"
#include "hardware/display.h"
#include "hardware/drive.h"
#include "hardware/graphics.h"
#include "hardware/hardware_seams.h"
#include "hardware/pins.h"
#include "hardware/watchdog.h"
#include "interpreter/console.h"
#include "interpreter/errors.h"
#include "interpreter/evaluator.h"
#include "interpreter/executor.h"
#include "interpreter/interrupts.h"
#include "interpreter/not_simulated.h"
#include "interpreter/program.h"
#include "interpreter/run.h"
#include "interpreter/scanner.h"
#include "interpreter/variables.h"
#include "network/wifi.h"
#include "platform/clock.h"
#include "platform/drawing.h"

namespace tarvelo {

// The UPTIME item subtracts this from milliseconds_now(), so it has to come from that same clock.
// While it is still 0, the uptime is the clock's whole reading.
int64_t pico_start_time = 0;

void start_pico_uptime() { pico_start_time = milliseconds_now(); }

// QString::remove edits the string in place, so it works on a copy and board_name stays as it is.
// "PicoMiteRP2040" gives "PicoMite", while a name holding "RP2350" keeps it.
QString device_name() {
  QString name = board_name;
  return name.remove(QStringLiteral("RP2040"));
}

// Builds the name that refusals carry and that the drive, ADC and path calls receive: "ADC"
// becomes "MM.INFO(ADC)".
static QString info_label(const QString& item) { return QStringLiteral("MM.INFO(") + item + u')'; }

// ---- The MM. values ----

static double horizontal_position() { return static_cast<double>(pending_console_line.size() * 8); }

// Shared by MM.HRES, MM.VRES and MM.DISPLAY; the last is 1 when the width is above 0. When
// screen_size returns false, out is left untouched.
static void screen_value(const QString& name, ValueRecord& out) {
  int64_t width = 0, height = 0;
  if (!screen_size(name, width, height)) return;
  if (name == QStringLiteral("MM.HRES")) set_number_value(out, static_cast<double>(width));
  else if (name == QStringLiteral("MM.VRES")) set_number_value(out, static_cast<double>(height));
  else set_number_value(out, width > 0 ? 1 : 0);
}

// An entry without a bitmap is drawn with a stand-in font of the built-in
// fonts' sizes, so that is the size a program is told.
static void font_value(const QString& name, ValueRecord& out) {
  // Both tables are indexed by font number - 1 and must stay in step: font 1 is 8 by 12, font 6 is
  // 32 by 50.
  static const int64_t widths[] = {8, 12, 16, 10, 24, 32, 6, 4};
  static const int64_t heights[] = {12, 20, 24, 16, 32, 50, 8, 6};
  CurrentFont font;
  if (!current_font_cell(name, font)) return;
  bool width_asked = name == QStringLiteral("MM.FONTWIDTH");
  int64_t size = width_asked ? font.width : font.height;
  // A width of 0 or less marks the entry without a bitmap. The number is checked against 1 to 8
  // before it indexes the tables, and a number outside them gives size 0.
  if (font.width <= 0) {
    bool listed = font.number >= 1 && font.number <= 8;
    size = listed ? (width_asked ? widths : heights)[font.number - 1] : 0;
  }
  set_number_value(out, static_cast<double>(size * font.scale));
}

// The last branch answers for every name that is neither the topic nor the address, so a further
// name given this reader in the table needs a branch of its own.
static void message_value(const QString& name, ValueRecord& out) {
  if (name == QStringLiteral("MM.TOPIC$")) set_string_value(out, mm_topic);
  else if (name == QStringLiteral("MM.ADDRESS$")) set_string_value(out, mm_address);
  else set_string_value(out, mm_message);
}

// Derived from the wording of reset_cause, and the search is case-sensitive: whatever sets that
// text for a watchdog reset must keep the word "Watchdog" in it.
static void watchdog_value(const QString&, ValueRecord& out) {
  set_number_value(out, reset_cause.contains(QStringLiteral("Watchdog")) ? 1 : 0);
}

using MmValueReader = void (*)(const QString& name, ValueRecord& out);

// The table is built once, on the first call. Its lambdas capture nothing, which is what lets them
// convert to the plain function pointer; a reader that needs state has to take it from a global.
static const QHash<QString, MmValueReader>& mm_value_readers() {
  static const QHash<QString, MmValueReader> readers = {
      {QStringLiteral("MM.VER"), [](const QString&, ValueRecord& out) { set_number_value(out, 7); }},
      {QStringLiteral("MM.DEVICE$"), [](const QString&, ValueRecord& out) { set_string_value(out, device_name()); }},
      {QStringLiteral("MM.MESSAGE$"), message_value},
      {QStringLiteral("MM.TOPIC$"), message_value},
      {QStringLiteral("MM.ADDRESS$"), message_value},
      {QStringLiteral("MM.ERRLINE"),
       [](const QString&, ValueRecord& out) { set_number_value(out, static_cast<double>(mm_errline)); }},
      {QStringLiteral("MM.CMDLINE$"), [](const QString&, ValueRecord& out) { set_string_value(out, mm_cmdline); }},
      {QStringLiteral("MM.SUPPLY"), [](const QString&, ValueRecord& out) { set_number_value(out, 5); }},
      {QStringLiteral("MM.WIDTH"), [](const QString&, ValueRecord& out) { set_number_value(out, 80); }},
      {QStringLiteral("MM.HEIGHT"), [](const QString&, ValueRecord& out) { set_number_value(out, 24); }},
      {QStringLiteral("MM.HPOS"), [](const QString&, ValueRecord& out) { set_number_value(out, horizontal_position()); }},
      {QStringLiteral("MM.WATCHDOG"), watchdog_value},
      {QStringLiteral("MM.HRES"), screen_value},
      {QStringLiteral("MM.VRES"), screen_value},
      {QStringLiteral("MM.DISPLAY"), screen_value},
      {QStringLiteral("MM.FONTWIDTH"), font_value},
      {QStringLiteral("MM.FONTHEIGHT"), font_value},
      {QStringLiteral("MM.FLAGS"), [](const QString&, ValueRecord& out) { set_number_value(out, 0); }},
      {QStringLiteral("MM.PERSISTENT"), [](const QString&, ValueRecord& out) { set_number_value(out, 0); }},
  };
  return readers;
}

// True means only that the name is in the table. A reader may still have failed and left out
// unset, as screen_value and font_value do when their query returns false.
bool read_mm_value(const QString& name, ValueRecord& out) {
  MmValueReader reader = mm_value_readers().value(name, nullptr);
  if (!reader) return false;
  reader(name, out);
  return true;
}

// ---- The items of MM.INFO ----

static void ip_item(ValueRecord& out) {
  // The word is read before the board is looked at, so a wrong word and a wrong board end in the
  // same message.
  bool address = read_name() == QStringLiteral("ADDRESS");
  if (!webmite_board() || !address) {
    raise_error(QStringLiteral("MM.INFO(IP ADDRESS) is only on the WebMite"));
    return;
  }
  set_string_value(out, wifi_connected ? wifi_ip_address : QStringLiteral("0.0.0.0"));
}

// The label goes along with the query, and out is set only when a buffer number came back.
static void adc_item(ValueRecord& out) {
  int64_t buffer = 0;
  if (adc_last_filled_buffer(info_label(QStringLiteral("ADC")), buffer))
    set_number_value(out, static_cast<double>(buffer));
}

static void current_item(ValueRecord& out) {
  if (program_file.isEmpty()) {
    set_string_value(out, QStringLiteral("NONE"));
    return;
  }
  // Either kind of slash may separate folders, so the later of the two counts. With neither, both
  // searches give -1 and mid(0) keeps the whole name; "games/snake.bas" has its slash at 5, and
  // mid(6) gives "snake.bas".
  qsizetype cut = std::max(program_file.lastIndexOf(u'/'), program_file.lastIndexOf(u'\\'));
  set_string_value(out, program_file.mid(cut + 1));
}

static void path_item(ValueRecord& out) {
  QString directory;
  if (drive_current_directory(info_label(QStringLiteral("PATH")), directory)) set_string_value(out, directory);
}

static void boot_item(ValueRecord& out) { set_string_value(out, reset_cause); }

static void line_item(ValueRecord& out) {
  // Statements are numbered from 1 and index the table directly, so the range test has to come
  // before the lookup. Outside a run, or with no current statement, the answer is UNKNOWN.
  bool running = run_state != 0 && current_statement >= 1 && current_statement <= statement_count;
  set_string_value(out, running ? QString::number(statement_table[static_cast<size_t>(current_statement)].source_line)
                                : QStringLiteral("UNKNOWN"));
}

// Plain variables and whole arrays of the main program, not elements.
static void varcnt_item(ValueRecord& out) {
  const VariableMap& globals = variable_level(0);
  int64_t count = 0;
  // The key's shape tells the entries apart: "a" and "a()" are counted, while "a(3)" has a bracket
  // but does not end in "()" and is skipped.
  for (auto it = globals.constBegin(); it != globals.constEnd(); ++it)
    if (!it.key().contains(u'(') || it.key().endsWith(QStringLiteral("()"))) ++count;
  set_number_value(out, static_cast<double>(count));
}

static void exists_item(ValueRecord& out) {
  // The path is evaluated before the kind word is judged, so an error in the path expression is
  // reported ahead of the usage message.
  QString kind_word = read_name();
  QString path = evaluate_string_expression();
  if (error_flag) return;
  // 1 and 2 are the kinds drive_entry_at reports for a file and a directory, so the two can be
  // compared directly: EXISTS FILE on a directory gives 0.
  int wanted = kind_word == QStringLiteral("FILE") ? 1 : kind_word == QStringLiteral("DIR") ? 2 : 0;
  if (wanted == 0) {
    raise_error(QStringLiteral("Use MM.INFO(EXISTS FILE name$) or MM.INFO(EXISTS DIR name$)"));
    return;
  }
  int kind = 0;
  int64_t size = 0;
  // A link off the drive is no entry of it.
  if (drive_entry_at(info_label(QStringLiteral("EXISTS ") + kind_word), path, kind, size, 1))
    set_number_value(out, kind == wanted ? 1 : 0);
}

static void filesize_item(ValueRecord& out) {
  QString path = evaluate_string_expression();
  if (error_flag) return;
  int kind = 0;
  int64_t size = 0;
  if (!drive_entry_at(info_label(QStringLiteral("FILESIZE")), path, kind, size)) return;
  // Negative results stand apart from a real size, including the 0 of an empty file: -2 is a
  // directory, -1 is neither a file nor a directory.
  set_number_value(out, kind == 1 ? static_cast<double>(size) : kind == 2 ? -2 : -1);
}

static void pin_item(ValueRecord& out) {
  // parse_pin reports a bad pin through error_flag, so gp is used only after that has been
  // checked.
  int gp = parse_pin();
  if (!error_flag) set_string_value(out, pin_mode_name(gp));
}

// GPn as a name, else a string expression holding it.
static void pinno_item(ValueRecord& out) {
  // Blanks are skipped before the position is saved, so that the rewind below lands on the first
  // character of the argument.
  skip_blanks();
  int64_t at = scan_pos;
  QString pin_text = read_name();
  if (!(pin_text.size() >= 3 && pin_text.startsWith(QStringLiteral("GP")) && pin_text[2].isDigit())) {
    // Not a literal GPn: the scan goes back so the expression reader sees the whole argument. Its
    // text is trimmed and put in upper case, so " gp5 " is accepted.
    scan_pos = at;
    pin_text = evaluate_string_expression().trimmed().toUpper();
    if (error_flag) return;
  }
  QString digits = pin_text.mid(2);
  // At most two digits are allowed, which also keeps toInt far from overflow.
  bool all_digits = !digits.isEmpty() && digits.size() <= 2;
  for (QChar c : digits) all_digits = all_digits && c >= u'0' && c <= u'9';
  // gp_pin_count serves as the "no such pin" value. "GP5" gives 5, but "GP123" and "XX5" give
  // gp_pin_count, which makes header 0 below, so malformed names and GPs without a header pin
  // share one error.
  int gp = all_digits && pin_text.startsWith(QStringLiteral("GP")) ? digits.toInt() : gp_pin_count;
  int header = gp < gp_pin_count ? header_pin_of_gp(gp) : 0;
  if (header <= 0) {
    raise_error(QStringLiteral("Invalid pin ") + pin_text);
    return;
  }
  set_number_value(out, header);
}

static void max_item(ValueRecord& out) {
  QString word = read_name();
  // GP numbers start at 0, so the highest is one less than the count.
  if (word == QStringLiteral("GP")) set_number_value(out, gp_pin_count - 1);
  else if (word == QStringLiteral("CONNECTIONS")) set_number_value(out, 4);
  else raise_error(QStringLiteral("Use MM.INFO(MAX GP) or MM.INFO(MAX CONNECTIONS)"));
}

static void pwm_item(ValueRecord& out) {
  if (read_name() == QStringLiteral("COUNT")) set_number_value(out, pwm_channel_count);
  else raise_error(QStringLiteral("Use MM.INFO(PWM COUNT)"));
}

static void option_item(ValueRecord& out) {
  QString word = read_name();
  if (word == QStringLiteral("BASE")) {
    set_number_value(out, option_base);
  } else if (word == QStringLiteral("EXPLICIT")) {
    set_string_value(out, option_explicit ? QStringLiteral("On") : QStringLiteral("Off"));
  } else if (word == QStringLiteral("DEFAULT")) {
    // 1 is integer and 2 is string; any other value reports Float.
    set_string_value(out, option_default == 1   ? QStringLiteral("Integer")
                          : option_default == 2 ? QStringLiteral("String")
                                                : QStringLiteral("Float"));
  } else if (word == QStringLiteral("AUTORUN")) {
    set_string_value(out, autorun_setting);
  } else {
    raise_error(QStringLiteral("MM.INFO(OPTION ") + word + QStringLiteral(") is not simulated yet"));
  }
}

// One item: its first word, its reader (given the scan after the word) and
// whether its subsystem is simulated yet; by form, unsimulated_form names
// the item as the run refuses it for the word that follows, or gives
// nullptr when that form is carried out.
struct MmInfoItem {
  // Compared exactly with the name read from the scan, so it is written in upper case.
  const char* word;
  // Leaves the scan just before the closing bracket, which evaluate_mm_info consumes.
  void (*reader)(ValueRecord& out);
  Simulation simulation;
  // Required in a row whose simulation is neither yes nor not_yet, because item_refusal then calls
  // it without testing for nullptr.
  const char* (*unsimulated_form)(const QString& next_word) = nullptr;
};

constexpr Simulation yes = Simulation::simulated;
constexpr Simulation not_yet = Simulation::not_yet;

static void set_text(ValueRecord& out, const char* text) { set_string_value(out, QString::fromLatin1(text)); }

// The single source for the lookup, the item list and the refusals, so a new item needs only a row
// here. Keep the words unique: the lookup would keep the later of two equal rows, and the list
// would hold both.
static const MmInfoItem mm_info_items[] = {
    {"VERSION", [](ValueRecord& out) { set_number_value(out, 7); }, yes},
    {"CPUSPEED", [](ValueRecord& out) { set_text(out, rp2350_board ? "150000000" : "200000000"); }, yes},
    {"IP", ip_item, yes},
    {"ADC", adc_item, yes},
    {"DEVICE", [](ValueRecord& out) { set_string_value(out, device_name()); }, yes},
    {"PLATFORM", [](ValueRecord& out) { set_text(out, ""); }, yes},
    {"CURRENT", current_item, yes},
    {"PATH", path_item, yes},
    {"DRIVE", [](ValueRecord& out) { set_text(out, "A:"); }, yes},
    {"SDCARD", [](ValueRecord& out) { set_text(out, "Not Configured"); }, yes},
    {"BOOT", boot_item, yes},
    {"SOUND", [](ValueRecord& out) { set_text(out, "OFF"); }, yes},
    {"TOUCH", [](ValueRecord& out) { set_text(out, "Disabled"); }, yes},
    {"UPTIME",
     [](ValueRecord& out) { set_number_value(out, static_cast<double>(milliseconds_now() - pico_start_time) / 1000.0); },
     yes},
    {"HPOS", [](ValueRecord& out) { set_number_value(out, horizontal_position()); }, yes},
    {"LINE", line_item, yes},
    {"VARCNT", varcnt_item, yes},
    {"EXISTS", exists_item, yes},
    {"FILESIZE", filesize_item, yes},
    {"PIN", pin_item, yes},
    {"PINNO", pinno_item, yes},
    {"MAX", max_item, yes},
    {"PWM", pwm_item, yes},
    {"OPTION", option_item, yes},
};

// The map is built on first use and holds pointers into mm_info_items, which live as long as the
// program. An unknown word gives nullptr.
static const MmInfoItem* find_mm_info_item(const QString& word) {
  static const QHash<QString, const MmInfoItem*> map = [] {
    QHash<QString, const MmInfoItem*> m;
    for (const MmInfoItem& item : mm_info_items) m.insert(QString::fromLatin1(item.word), &item);
    return m;
  }();
  return map.value(word, nullptr);
}

// The bars let a search for "|PIN|" pass over "|PINNO|". The text is built during static
// initialisation, so initialisers of statics in other source files must not depend on it.
const QString mm_info_item_list = [] {
  QString list = QStringLiteral("|");
  for (const MmInfoItem& item : mm_info_items) list += QString::fromLatin1(item.word) + u'|';
  return list;
}();

// An empty result means the item is carried out. The run and the check both take their text from
// here, which keeps the two the same.
static QString item_refusal(const MmInfoItem& item, const QString& next_word) {
  if (item.simulation == yes) return QString();
  if (item.simulation == not_yet) return not_simulated_text(info_label(QString::fromLatin1(item.word)), true);
  const char* form = item.unsimulated_form(next_word);
  return form ? not_simulated_text(info_label(QString::fromLatin1(form)), true) : QString();
}

void evaluate_mm_info(ValueRecord& out) {
  if (!accept_token('(')) {
    raise_error(QStringLiteral("Expected ("));
    return;
  }
  QString word = read_name();
  const MmInfoItem* item = find_mm_info_item(word);
  if (!item) {
    raise_error(info_label(word) + QStringLiteral(" is not simulated yet"));
    return;
  }
  // Refused before its arguments are read, as the check refuses it.
  if (item->simulation != yes) {
    // Only a peek: the scan is put back because a reader whose form is carried out has to read
    // that word itself.
    int64_t at = scan_pos;
    QString next_word = read_name();
    scan_pos = at;
    QString refusal = item_refusal(*item, next_word);
    if (!refusal.isEmpty()) {
      raise_error(refusal);
      return;
    }
  }
  item->reader(out);
  // The bracket is tested only when the reader raised nothing, so its own message is not followed
  // by "Expected )".
  if (!error_flag && !accept_token(')')) raise_error(QStringLiteral("Expected )"));
}

// A word that is no item also gives an empty text; evaluate_mm_info raises its own error for that.
QString unsimulated_mm_info_refusal(const QString& word, const QString& next_word) {
  const MmInfoItem* item = find_mm_info_item(word);
  return item ? item_refusal(*item, next_word) : QString();
}

}  // namespace tarvelo
