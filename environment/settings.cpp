// Tarvelo.ini: where it lives, its groups and keys with their defaults and
// bounds, and reading and writing it whole. The file is kept in the folder
// "Tarvelo" under the configuration folder that every program of the user
// shares ($XDG_CONFIG_HOME/Tarvelo on Linux). The meaning of each value belongs to the part that uses it; the
// I2CDevices group is passed as read to the I2C devices' own code
// (hardware/i2c_settings), which gives it back to be written.

#include "environment/settings.h"
#include <algorithm>
#include <array>
#include <QHash>
#include "environment/boards.h"
#include "environment/code_window.h"
#include "environment/console_window.h"
#include "environment/debugger.h"
#include "environment/find_replace.h"
#include "environment/layout.h"
#include "environment/module_scan.h"
#include "environment/program_files.h"
#include "environment/recent_files.h"
#include "hardware/display.h"
#include "hardware/drive.h"
#include "hardware/file_transfers.h"
#include "hardware/hardware_seams.h"
#include "hardware/i2c_settings.h"
#include "hardware/pico_device.h"
#include "hardware/pin_tips.h"
#include "hardware/pins.h"
#include "interpreter/executor.h"
#include "interpreter/program.h"
#include "network/wifi.h"
#include "platform/files.h"
#include "platform/protected_text.h"

namespace tarvelo {

// Keeps the settings in one record and moves them between that record, the ini text and the
// globals of other parts. Tables of keys, each bound to a field of the record, serve for defaults,
// reading and writing alike, so the three cannot disagree about a key. Loading sets the defaults,
// reads the file over them and then fills the globals; saving gathers the globals back into the
// record before the text is made. The simulated networks and the I2C group stand outside the fixed
// tables, as their number of entries varies.
SettingsRecord settings_record;
QString settings_folder;
QString settings_path;
int settings_found = 0;

namespace {

// The kind decides which of a key's three pointers is used: number for integer and colour, text
// for text and password, list for the two list kinds.
enum class KeyKind { integer, text, password, tab_list, bar_list, colour };
// Bounds are applied when a value is read, not when it is written, so a field set by the program
// goes to the file as it stands. not_empty is for text, the others for integers.
enum class Bound { none, at_least, clamped, within_or_default, font_style, not_empty };

// One key of a group, bound to its field of settings_record.
struct SettingsKey {
  QString key;
  KeyKind kind;
  // Just one of number, text and list is set; the other two are null. set_default goes by the
  // pointers, while read_key and write_keys go by kind, so the two must agree.
  int* number;
  QString* text;
  QStringList* list;
  int default_number;
  QString default_text;
  Bound bound;
  // Ignored unless the bound compares against them.
  int low, high;
};

using KeyList = std::vector<SettingsKey>;

void add_integer(KeyList& keys, const QString& key, int& field, int fallback, Bound bound = Bound::none, int low = 0,
                 int high = 0) {
  keys.push_back({key, KeyKind::integer, &field, nullptr, nullptr, fallback, QString(), bound, low, high});
}

void add_text(KeyList& keys, const QString& key, QString& field, const QString& fallback = QString(),
              Bound bound = Bound::none, KeyKind kind = KeyKind::text) {
  keys.push_back({key, kind, nullptr, &field, nullptr, 0, fallback, bound, 0, 0});
}

void add_list(KeyList& keys, const QString& key, QStringList& field, KeyKind kind) {
  keys.push_back({key, kind, nullptr, nullptr, &field, 0, QString(), Bound::none, 0, 0});
}

// The suffix follows the whole name: prefix "Font" with suffix "2" gives FontName2, FontSize2 and
// FontStyle2. The limits 6 and 72 have no effect where size_bound is none.
void add_font(KeyList& keys, const QString& prefix, const QString& suffix, QString& name, int& size, int& style,
              Bound name_bound, Bound size_bound) {
  add_text(keys, prefix + QStringLiteral("Name") + suffix, name, QStringLiteral("Consolas"), name_bound);
  add_integer(keys, prefix + QStringLiteral("Size") + suffix, size, 10, size_bound, 6, 72);
  add_integer(keys, prefix + QStringLiteral("Style") + suffix, style, 0, Bound::font_style);
}

// A saved window side beyond any screen is cut to this before the start-up
// fits it to the screen there is: a far larger one would overflow the
// frame's sums.
constexpr int largest_window_side = 16384;

// The position is taken as saved, with -1 where none was, while the sides are clamped: for the
// main window a saved Width of 100 reads as 400 and one of 20000 as 16384.
void add_place(KeyList& keys, int& x, int& y, int& width, int& height, int default_width, int default_height,
               int min_width, int min_height) {
  add_integer(keys, QStringLiteral("X"), x, -1);
  add_integer(keys, QStringLiteral("Y"), y, -1);
  add_integer(keys, QStringLiteral("Width"), width, default_width, Bound::clamped, min_width, largest_window_side);
  add_integer(keys, QStringLiteral("Height"), height, default_height, Bound::clamped, min_height, largest_window_side);
}

// The order of the calls here is the order of the lines in the written file; reading does not
// depend on it. The same holds for the other groups.
KeyList make_main_keys() {
  MainSettings& m = settings_record.main;
  KeyList keys;
  add_place(keys, m.x, m.y, m.width, m.height, 1000, 660, 400, 300);
  add_integer(keys, QStringLiteral("Maximised"), m.maximised, 0);
  add_integer(keys, QStringLiteral("Split1"), m.split1, -1);
  add_integer(keys, QStringLiteral("Split2"), m.split2, -1);
  add_integer(keys, QStringLiteral("RightSplit"), m.right_split, -1);
  add_integer(keys, QStringLiteral("ShowPins"), m.show_pins, 1);
  add_integer(keys, QStringLiteral("ShowVars"), m.show_vars, 1);
  add_integer(keys, QStringLiteral("Trace"), m.trace, 0);
  add_text(keys, QStringLiteral("Hardware"), m.hardware);
  add_text(keys, QStringLiteral("LastFile"), m.last_file);
  return keys;
}

KeyList make_options_keys() {
  OptionsSettings& o = settings_record.options;
  KeyList keys;
  add_font(keys, QStringLiteral("Font"), QString(), o.font_name, o.font_size, o.font_style, Bound::not_empty,
           Bound::within_or_default);
  add_integer(keys, QStringLiteral("WordWrap"), o.word_wrap, 0);
  add_integer(keys, QStringLiteral("AutoCaps"), o.auto_caps, 1);
  add_integer(keys, QStringLiteral("PinHoverTips"), o.pin_hover_tips, 0);
  add_integer(keys, QStringLiteral("AutoOpenModules"), o.auto_open_modules, 1);
  // An empty console font name is replaced only when the font is made.
  add_font(keys, QStringLiteral("ConsoleFont"), QString(), o.console_font_name, o.console_font_size,
           o.console_font_style, Bound::none, Bound::within_or_default);
  add_text(keys, QStringLiteral("DriveA"), o.drive_a);
  add_text(keys, QStringLiteral("Autorun"), o.autorun, QStringLiteral("Off"));
  add_text(keys, QStringLiteral("PcFolder"), o.pc_folder);
  add_text(keys, QStringLiteral("Firmware"), o.firmware, QStringLiteral("PicoMite MMBasic V7.00.00"));
  add_text(keys, QStringLiteral("DeployPort"), o.deploy_port);
  add_integer(keys, QStringLiteral("DeployMethod"), o.deploy_method, 0);
  add_integer(keys, QStringLiteral("DeployVerify"), o.deploy_verify, 1);
  add_integer(keys, QStringLiteral("DeployRun"), o.deploy_run, 0);
  add_integer(keys, QStringLiteral("DeployLineDelay"), o.deploy_line_delay, 15);
  return keys;
}

KeyList make_console_keys() {
  ConsoleSettings& c = settings_record.console;
  KeyList keys;
  add_integer(keys, QStringLiteral("Visible"), c.visible, 0);
  add_integer(keys, QStringLiteral("AlwaysOnTop"), c.always_on_top, 0);
  add_integer(keys, QStringLiteral("WordWrap"), c.word_wrap, 1);
  add_place(keys, c.x, c.y, c.width, c.height, 560, 380, 200, 120);
  return keys;
}

KeyList make_code_window_keys() {
  CodeWindowSettings& w = settings_record.code_window;
  KeyList keys;
  add_text(keys, QStringLiteral("FindHistory"), w.find_history);
  add_text(keys, QStringLiteral("ReplaceHistory"), w.replace_history);
  add_list(keys, QStringLiteral("CommandHistory"), w.command_history, KeyKind::tab_list);
  add_list(keys, QStringLiteral("RecentFiles"), w.recent_files, KeyKind::bar_list);
  add_integer(keys, QStringLiteral("FindCase"), w.find_case, 0);
  add_integer(keys, QStringLiteral("FindWholeWords"), w.find_whole_words, 0);
  add_integer(keys, QStringLiteral("FindNoComments"), w.find_no_comments, 0);
  add_integer(keys, QStringLiteral("FindNoStrings"), w.find_no_strings, 0);
  add_integer(keys, QStringLiteral("FindAutoWrap"), w.find_auto_wrap, 1);
  add_integer(keys, QStringLiteral("Detached"), w.detached, 0);
  add_place(keys, w.x, w.y, w.width, w.height, 640, 600, 250, 150);
  return keys;
}

// The per-network keys follow Count; they are bound only when Count is in
// range, since otherwise the built-in networks stand instead. They are
// bound afresh each time, as the list of networks may have moved.
using NetworkKeyNames = std::array<QString, 5>;

// For i = 2 this gives Name2, Password2, Channel2, Security2 and Signal2; the numbers start at 0.
NetworkKeyNames network_key_names(size_t i) {
  QString index = QString::number(i);
  return {QStringLiteral("Name") + index, QStringLiteral("Password") + index, QStringLiteral("Channel") + index,
          QStringLiteral("Security") + index, QStringLiteral("Signal") + index};
}

// The list points into the elements of the networks vector, so it must be used at once and made
// again after the vector has been resized or assigned. The names do not change and are kept from
// the first call.
KeyList wifi_network_keys() {
  static const std::vector<NetworkKeyNames> usual_names = [] {
    std::vector<NetworkKeyNames> all;
    for (size_t i = 0; i < static_cast<size_t>(max_wifi_networks); i++) all.push_back(network_key_names(i));
    return all;
  }();
  std::vector<WifiNetworkSetting>& networks = settings_record.wifi_sim.networks;
  KeyList keys;
  for (size_t i = 0; i < networks.size(); i++) {
    WifiNetworkSetting& n = networks[i];
    // The list can be longer than the kept names, since the record itself sets no limit; names
    // past them are made on the spot.
    const NetworkKeyNames name = i < usual_names.size() ? usual_names[i] : network_key_names(i);
    add_text(keys, name[0], n.name);
    add_text(keys, name[1], n.password, QString(), Bound::none, KeyKind::password);
    add_integer(keys, name[2], n.channel, 6);
    add_integer(keys, name[3], n.security, 1);
    add_integer(keys, name[4], n.signal, -60);
  }
  return keys;
}

KeyList make_wifi_sim_keys() {
  WifiSimSettings& s = settings_record.wifi_sim;
  KeyList keys;
  add_integer(keys, QStringLiteral("Connected"), s.connected, 1);
  add_text(keys, QStringLiteral("SSID"), s.ssid, QStringLiteral("Tarvelo"));
  add_text(keys, QStringLiteral("WifiPassword"), s.wifi_password, QStringLiteral("quenbly"), Bound::none,
           KeyKind::password);
  add_text(keys, QStringLiteral("IP"), s.ip, QStringLiteral("192.168.1.50"));
  add_text(keys, QStringLiteral("Gateway"), s.gateway, QStringLiteral("192.168.1.1"));
  add_integer(keys, QStringLiteral("ConnectedSignal"), s.connected_signal, -42);
  add_text(keys, QStringLiteral("NTPTime"), s.ntp_time);
  add_text(keys, QStringLiteral("LcdPanel"), s.lcd_panel);
  add_text(keys, QStringLiteral("LcdOrientation"), s.lcd_orientation, QStringLiteral("LANDSCAPE"));
  return keys;
}

// Module font sizes are bounded where the font is made, not here.
KeyList make_modules_keys() {
  KeyList keys;
  for (int k = 1; k <= module_slot_count; k++) {
    // The key suffixes count from 1 and the array from 0, so OnTop1 belongs to modules[0].
    ModuleSlotSettings& slot = settings_record.modules[k - 1];
    QString suffix = QString::number(k);
    add_integer(keys, QStringLiteral("OnTop") + suffix, slot.on_top, 0);
    add_font(keys, QStringLiteral("Font"), suffix, slot.font_name, slot.font_size, slot.font_style, Bound::none,
             Bound::none);
  }
  return keys;
}

KeyList make_pin_colours_keys() {
  KeyList keys;
  // The default of -1 stands for no colour, which write_keys leaves out of the file.
  for (int n = 0; n < settings_pin_count; n++)
    keys.push_back({QStringLiteral("GP") + QString::number(n), KeyKind::colour, &settings_record.pin_colours[n],
                    nullptr, nullptr, -1, QString(), Bound::none, 0, 0});
  return keys;
}

// The fixed tables, each made once: settings_record never moves, so their
// bindings to its fields hold for the life of the process.
template <KeyList (*make)()>
const KeyList& fixed_keys() {
  // Each make function gives its own instance of the template and so its own static list, filled
  // on the first call.
  static const KeyList keys = make();
  return keys;
}
const KeyList& main_keys() { return fixed_keys<make_main_keys>(); }
const KeyList& options_keys() { return fixed_keys<make_options_keys>(); }
const KeyList& console_keys() { return fixed_keys<make_console_keys>(); }
const KeyList& code_window_keys() { return fixed_keys<make_code_window_keys>(); }
const KeyList& wifi_sim_keys() { return fixed_keys<make_wifi_sim_keys>(); }
const KeyList& modules_keys() { return fixed_keys<make_modules_keys>(); }
const KeyList& pin_colours_keys() { return fixed_keys<make_pin_colours_keys>(); }

// A group as read: its entries in file order, and their keys folded.
struct ParsedGroup {
  // The entries keep the spelling of their keys, which the I2C group needs as it is handed on
  // whole. The index maps a case-folded key to its position in entries.
  SettingsGroup entries;
  QHash<QString, qsizetype> index;
};
using ParsedFile = QHash<QString, ParsedGroup>;

// Never fails: a line that is no header, and no key with a value inside a group, is passed over.
// The reading functions then find fewer keys and the defaults stand for the rest.
ParsedFile parse_settings_text(const QString& text) {
  ParsedFile file;
  ParsedGroup* group = nullptr;
  const QStringList lines = text.split(u'\n');
  for (QString line : lines) {
    // The writer puts the byte order mark on a line of its own, which is empty once the mark is
    // gone and is skipped below.
    if (line.startsWith(QChar(0xFEFF))) line.remove(0, 1);
    if (line.endsWith(u'\r')) line.chop(1);
    QString trimmed = line.trimmed();
    if (trimmed.isEmpty() || trimmed.startsWith(u';')) continue;
    if (trimmed.startsWith(u'[')) {
      qsizetype close = trimmed.indexOf(u']');
      // A header without its closing bracket still counts: "[Main" names the same group as
      // "[Main]".
      QString name = trimmed.mid(1, close < 0 ? -1 : close - 1).trimmed();
      // Adding a group can move the others within the hash, so the pointer is taken afresh at each
      // header and nothing is added between headers. A group that appears twice goes on filling
      // the same entry.
      group = &file[name.toCaseFolded()];
      continue;
    }
    // Only the first "=" divides the line, so a value may hold more of them: "Autorun = a=b" gives
    // "a=b".
    qsizetype equals = line.indexOf(u'=');
    // Lines before the first header belong to no group and are dropped.
    if (!group || equals < 0) continue;
    QString key = line.left(equals).trimmed();
    if (key.isEmpty()) continue;
    // The writer puts one blank after "="; any other blanks belong to the value.
    QString value = line.mid(equals + 1);
    if (value.startsWith(u' ')) value.remove(0, 1);
    QString folded = key.toCaseFolded();
    // Where a key is repeated in a group, in whatever case, the first one counts.
    if (group->index.contains(folded)) continue;
    group->index.insert(folded, static_cast<qsizetype>(group->entries.size()));
    group->entries.push_back({key, value});
  }
  return file;
}

// Leaves value alone and returns false when the group or the key is absent. Callers rely on this
// to keep a default, and may pass a null group.
bool find_value(const ParsedGroup* group, const QString& key, QString& value) {
  if (!group) return false;
  auto found = group->index.constFind(key.toCaseFolded());
  if (found == group->index.constEnd()) return false;
  value = group->entries[static_cast<size_t>(*found)].value;
  return true;
}

// A value that is not a whole number reads as the key's default.
int integer_value(const QString& value, int fallback) {
  bool ok = false;
  // A number too large for an int fails as well, so 99999999999 reads as the default just as "12x"
  // does.
  int number = value.trimmed().toInt(&ok, 10);
  return ok ? number : fallback;
}

QStringList split_list(const QString& value, QChar separator, int limit) {
  QStringList entries;
  for (const QString& entry : value.split(separator, Qt::SkipEmptyParts)) {
    // The limit counts the entries kept, not the empty ones skipped, and what is cut is the tail.
    // In the recent files, which run newest first, those are the oldest.
    if (entries.size() >= limit) break;
    entries.append(entry);
  }
  return entries;
}

// clamped moves a number to the nearer limit, while within_or_default gives it up: a font size of
// 80 with limits 6 to 72 and default 10 becomes 10, not 72.
int bounded(const SettingsKey& k, int number) {
  switch (k.bound) {
    case Bound::at_least:
      return number < k.low ? k.low : number;
    case Bound::clamped:
      return std::clamp(number, k.low, k.high);
    case Bound::within_or_default:
      return number < k.low || number > k.high ? k.default_number : number;
    case Bound::font_style:
      // Keeps just the bits 256 and 512, so 257 becomes 256 and 1 becomes 0.
      return number & 768;
    default:
      return number;
  }
}

// Works on the pointers alone, so a password takes its default as plain text, without going
// through unprotect_text.
void set_default(const SettingsKey& k) {
  if (k.number) *k.number = k.default_number;
  if (k.text) *k.text = k.default_text;
  if (k.list) k.list->clear();
}

void read_key(const SettingsKey& k, const QString& value) {
  switch (k.kind) {
    case KeyKind::integer:
      *k.number = bounded(k, integer_value(value, k.default_number));
      break;
    case KeyKind::colour: {
      // Anything that is not a number from 0 to 0xFFFFFF becomes -1, no colour, rather than being
      // moved to the nearest limit.
      int colour = integer_value(value, -1);
      *k.number = colour >= 0 && colour <= 0xFFFFFF ? colour : -1;
      break;
    }
    // A key present with nothing after "=" counts as a value: an empty Autorun reads as empty, not
    // as "Off". Only not_empty keys go back to their default.
    case KeyKind::text:
      *k.text = k.bound == Bound::not_empty && value.isEmpty() ? k.default_text : value;
      break;
    case KeyKind::password:
      *k.text = unprotect_text(value);
      break;
    case KeyKind::tab_list:
      *k.list = split_list(value, u'\t', max_command_history);
      break;
    case KeyKind::bar_list:
      *k.list = split_list(value, u'|', max_recent_files);
      break;
  }
}

// A key missing from the group leaves its field untouched, so the defaults must have been set
// before this is called.
void read_keys(const KeyList& keys, const ParsedGroup* group) {
  QString value;
  for (const SettingsKey& k : keys)
    if (find_value(group, k.key, value)) read_key(k, value);
}

// Control characters would end the line or start a new key, so they are
// dropped; a TAB survives only where it separates entries.
QString clean_value(const QString& value, bool keep_tab) {
  QString clean;
  clean.reserve(value.size());
  for (QChar c : value) {
    char16_t u = c.unicode();
    // The two line separators of Unicode and DEL go the same way as the control characters. A text
    // "a", line feed, "b" is written as "ab", so it stays on one line.
    if ((u < 0x20 && !(keep_tab && u == u'\t')) || u == 0x7F || u == 0x2028 || u == 0x2029) continue;
    clean.append(c);
  }
  return clean;
}

// An entry is left out when it holds its list's separator, since it could
// not be told apart from two entries when read back.
QString join_list(const QStringList& entries, QChar separator) {
  QStringList kept;
  for (const QString& entry : entries) {
    QString clean = clean_value(entry, false);
    // The test is made on the cleaned entry, since cleaning can leave it empty, and split_list
    // would skip an empty entry anyway.
    if (!clean.isEmpty() && !clean.contains(separator)) kept.append(clean);
  }
  return kept.join(separator);
}

// Takes the value as it is, so the caller must have cleaned it. The one blank after "=" is the one
// parse_settings_text takes off again, so a value's own leading blanks survive a save and a load.
void write_line(QString& out, const QString& key, const QString& value) {
  out += key;
  out += u" = ";
  out += value;
  out += u"\r\n";
}

void write_keys(QString& out, const KeyList& keys) {
  for (const SettingsKey& k : keys) {
    switch (k.kind) {
      case KeyKind::integer:
        write_line(out, k.key, QString::number(*k.number));
        break;
      case KeyKind::colour:
        // Without a line the key is not found on the next load and the field keeps its default of
        // -1, which is the same state.
        if (*k.number >= 0) write_line(out, k.key, QString::number(*k.number));
        break;
      case KeyKind::text:
        write_line(out, k.key, clean_value(*k.text, true));
        break;
      case KeyKind::password: {
        // Never in the clear: a password that cannot be sealed is not kept.
        QString stored;
        protect_text(*k.text, stored);
        write_line(out, k.key, stored);
        break;
      }
      case KeyKind::tab_list:
        write_line(out, k.key, join_list(*k.list, u'\t'));
        break;
      case KeyKind::bar_list:
        write_line(out, k.key, join_list(*k.list, u'|'));
        break;
    }
  }
}

void write_raw_group(QString& out, const SettingsGroup& group) {
  for (const SettingsEntry& entry : group) {
    // An "=" inside the key would move the place where the parser divides the line, so it is taken
    // out.
    QString key = clean_value(entry.key, false).remove(u'=').trimmed();
    // Written at the start of a line, such a key would be read back as a group header or a
    // comment.
    if (key.isEmpty() || key.startsWith(u'[') || key.startsWith(u';')) continue;
    write_line(out, key, clean_value(entry.value, true));
  }
}

void write_group_header(QString& out, const QString& name) {
  out += u'[';
  out += name;
  out += u"]\r\n";
}

// The pointer leads into file and holds only while file lives and is not changed. Null stands for
// an absent group, which read_keys and find_value accept.
const ParsedGroup* group_of(const ParsedFile& file, const QString& name) {
  auto found = file.constFind(name.toCaseFolded());
  return found == file.constEnd() ? nullptr : &*found;
}

void read_wifi_sim(const ParsedGroup* group) {
  QString value;
  // A missing Count and one that is no number both become -1, which is out of range and leaves the
  // built-in networks from set_default_settings in place. A Count of 0 is in range and empties the
  // list.
  int count = find_value(group, QStringLiteral("Count"), value) ? integer_value(value, -1) : -1;
  bool in_range = count >= 0 && count <= max_wifi_networks;
  if (in_range) {
    // Has to come before wifi_network_keys is called, as assign can move the elements the keys
    // point to.
    settings_record.wifi_sim.networks.assign(static_cast<size_t>(count), WifiNetworkSetting{});
    // Gives the new networks the defaults of the key table, such as channel 6 and signal -60, for
    // keys the file lacks. Keys numbered at or beyond Count are not looked up.
    for (const SettingsKey& k : wifi_network_keys()) set_default(k);
    for (const SettingsKey& k : wifi_sim_keys()) set_default(k);
    read_keys(wifi_network_keys(), group);
  }
  // Read whatever Count was: the connection and panel keys do not depend on the list of networks.
  read_keys(wifi_sim_keys(), group);
}

// The networks come from the built-in list, not from the key table, whose defaults serve for
// networks named in a file.
void set_default_settings() {
  settings_record.i2c_devices.clear();
  set_default_wifi_network_settings();
  for (const KeyList* keys : {&main_keys(), &options_keys(), &console_keys(), &code_window_keys(), &wifi_sim_keys(),
                               &modules_keys(), &pin_colours_keys()})
    for (const SettingsKey& k : *keys) set_default(k);
}

// A folder that is already set is kept. Both load_settings and save_settings call this before any
// password is read or written, so the key file's path is set by then.
void use_settings_folder() {
  if (settings_folder.isEmpty()) settings_folder = default_settings_folder();
  if (settings_folder.isEmpty()) return;
  make_folder(settings_folder, 1);
  settings_path = settings_folder + QStringLiteral("/Tarvelo.ini");
  protection_key_path = settings_folder + QStringLiteral("/Tarvelo.key");
}

}  // namespace

// Values that other parts already keep in globals of their own.
void apply_settings_to_globals() {
  // Each value copied here must also be copied back in gather_settings_from_globals, or a save
  // would write the loaded value again and lose a change made since. Hardware, last file, trace
  // and console visibility are gathered there but not applied here.
  const SettingsRecord& r = settings_record;
  autorun_setting = r.options.autorun;
  firmware_banner = r.options.firmware;
  drive_folder = r.options.drive_a;
  pc_folder = r.options.pc_folder;
  code_word_wrap = r.options.word_wrap;
  capitalise_as_you_type = r.options.auto_caps;
  pin_hover_tips = r.options.pin_hover_tips;
  open_used_modules_on_load = r.options.auto_open_modules;
  console_always_on_top = r.console.always_on_top;
  console_word_wrap = r.console.word_wrap;
  recent_files = r.code_window.recent_files;
  find_history = r.code_window.find_history;
  replace_history = r.code_window.replace_history;
  find_case = r.code_window.find_case;
  find_whole_words = r.code_window.find_whole_words;
  find_no_comments = r.code_window.find_no_comments;
  find_no_strings = r.code_window.find_no_strings;
  find_auto_wrap = r.code_window.find_auto_wrap;
  // module_on_top counts from 1 like the key names, and the record's array from 0.
  for (int k = 1; k <= module_slot_count; k++) module_on_top[k] = r.modules[k - 1].on_top;
  for (int n = 0; n < settings_pin_count; n++) pin_led_colour[static_cast<size_t>(n)] = r.pin_colours[n];
  apply_wifi_sim_settings(r.wifi_sim);
  panel_name = r.wifi_sim.lcd_panel;
  panel_orientation = r.wifi_sim.lcd_orientation;
}

// Overwrites the record's fields with the live values. Fields without a global here, such as
// window places and fonts, must be put into the record by other code before the text is made.
void gather_settings_from_globals() {
  SettingsRecord& r = settings_record;
  // Without a board list there is no current board; the saved one stays.
  if (!board_name.isEmpty()) r.main.hardware = board_name;
  r.main.last_file = program_file;
  r.main.trace = ide_trace;
  r.options.autorun = autorun_setting;
  r.options.firmware = firmware_banner;
  r.options.drive_a = drive_folder;
  r.options.pc_folder = pc_folder;
  r.options.word_wrap = code_word_wrap;
  r.options.auto_caps = capitalise_as_you_type;
  r.options.pin_hover_tips = pin_hover_tips;
  r.options.auto_open_modules = open_used_modules_on_load;
  r.console.visible = console_visible;
  r.console.always_on_top = console_always_on_top;
  r.console.word_wrap = console_word_wrap;
  r.code_window.recent_files = recent_files;
  r.code_window.find_history = find_history;
  r.code_window.replace_history = replace_history;
  r.code_window.find_case = find_case;
  r.code_window.find_whole_words = find_whole_words;
  r.code_window.find_no_comments = find_no_comments;
  r.code_window.find_no_strings = find_no_strings;
  r.code_window.find_auto_wrap = find_auto_wrap;
  for (int k = 1; k <= module_slot_count; k++) r.modules[k - 1].on_top = module_on_top[k];
  for (int n = 0; n < settings_pin_count; n++) r.pin_colours[n] = pin_led_colour[static_cast<size_t>(n)];
  gather_wifi_sim_settings(r.wifi_sim);
  r.wifi_sim.lcd_panel = panel_name;
  r.wifi_sim.lcd_orientation = panel_orientation;
}

// Empty when there is no shared configuration folder. settings_path then stays empty too, unless a
// folder was set beforehand: loading uses the defaults and saving returns false.
QString default_settings_folder() {
  QString base = shared_configuration_folder();
  return base.isEmpty() ? QString() : base + QStringLiteral("/Tarvelo");
}

void set_default_wifi_network_settings() {
  // Emptied first, so that a second call does not add the built-in networks twice.
  settings_record.wifi_sim.networks.clear();
  for (const WifiNetwork& n : built_in_wifi_networks())
    settings_record.wifi_sim.networks.push_back({n.name, n.password, n.channel, n.security, n.signal});
}

// Fills the record alone; the globals follow only when apply_settings_to_globals is called. The
// defaults come first because absent groups and keys change nothing, so values from an earlier
// read would otherwise remain.
void read_settings_text(const QString& text) {
  set_default_settings();
  ParsedFile file = parse_settings_text(text);
  read_keys(main_keys(), group_of(file, QStringLiteral("Main")));
  read_keys(options_keys(), group_of(file, QStringLiteral("Options")));
  read_keys(console_keys(), group_of(file, QStringLiteral("Console")));
  read_keys(code_window_keys(), group_of(file, QStringLiteral("CodeWindow")));
  // The entries are copied, as file and its groups end with this function. Without the group the
  // list stays empty.
  if (const ParsedGroup* devices = group_of(file, QStringLiteral("I2CDevices")))
    settings_record.i2c_devices = devices->entries;
  // This group goes its own way because Count decides which further keys exist.
  read_wifi_sim(group_of(file, QStringLiteral("WiFiSim")));
  read_keys(modules_keys(), group_of(file, QStringLiteral("Modules")));
  read_keys(pin_colours_keys(), group_of(file, QStringLiteral("PinColours")));
}

QString settings_file_text() {
  QString out;
  // Room for the whole file as it usually is, so the text is not moved as it grows.
  out.reserve(8192);
  // Encoded as UTF-8 in save_settings, this character becomes the three-byte mark at the start of
  // the file.
  out += QChar(0xFEFF);
  out += u"\r\n";
  write_group_header(out, QStringLiteral("Main"));
  write_keys(out, main_keys());
  write_group_header(out, QStringLiteral("Options"));
  write_keys(out, options_keys());
  write_group_header(out, QStringLiteral("Console"));
  write_keys(out, console_keys());
  write_group_header(out, QStringLiteral("CodeWindow"));
  write_keys(out, code_window_keys());
  write_group_header(out, QStringLiteral("I2CDevices"));
  write_raw_group(out, settings_record.i2c_devices);
  write_group_header(out, QStringLiteral("WiFiSim"));
  // Taken from the same vector the network keys are made from, so the number fits the lines that
  // follow. Reading needs it to know how many networks to make.
  write_line(out, QStringLiteral("Count"), QString::number(settings_record.wifi_sim.networks.size()));
  write_keys(out, wifi_network_keys());
  write_keys(out, wifi_sim_keys());
  write_group_header(out, QStringLiteral("Modules"));
  write_keys(out, modules_keys());
  write_group_header(out, QStringLiteral("PinColours"));
  write_keys(out, pin_colours_keys());
  return out;
}

// A file that cannot be read is treated like one that is not there: the defaults stand and
// settings_found stays 0. The globals are filled in both cases.
void load_settings() {
  set_default_settings();
  settings_found = 0;
  use_settings_folder();
  int loaded = 0;
  QString text = settings_path.isEmpty() ? QString() : read_text_file(settings_path, loaded);
  if (loaded) {
    read_settings_text(text);
    settings_found = 1;
    // Comes after the text has been read, because the I2C group reaches the record there.
    load_i2c_devices();
  } else {
    default_i2c_devices();
  }
  apply_settings_to_globals();
}

bool save_settings() {
  // These calls and the gathering must come before settings_file_text, which sees nothing but the
  // record. What is stored later waits for the next save.
  remember_window_positions();
  store_find_window_options();
  save_i2c_devices();
  gather_settings_from_globals();
  use_settings_folder();
  // With no folder to write to, the record has still been brought up to date, but no file is
  // touched.
  if (settings_path.isEmpty()) return false;
  return save_private_file(settings_path, settings_file_text().toUtf8());
}


// Resets the record and the paths but not the globals filled from them. With the folder cleared,
// the next load or save looks up the default folder again.
void reset_settings() {
  set_default_settings();
  settings_folder.clear();
  settings_path.clear();
  settings_found = 0;
}

}  // namespace tarvelo
