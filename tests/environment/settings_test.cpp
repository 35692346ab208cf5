/*
 * Tests the path of the settings from the globals of other parts into a record, on to the text of
 * an ini file, and back. Some tests use read_settings_text and settings_file_text, which work on
 * the text alone; others go through the file with load_settings and save_settings, which carry the
 * globals too. The fixture points the configuration folder at a temporary one and restores the
 * shared state afterwards. Later tests cover sealed passwords, which depend on a key file beside
 * the settings, and saves that fail half way.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include <functional>
#include <iterator>
#include <tuple>
#include <type_traits>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <unistd.h>
#include "environment/boards.h"
#include "environment/code_window.h"
#include "environment/console_window.h"
#include "environment/debugger.h"
#include "environment/find_replace.h"
#include "environment/layout.h"
#include "environment/module_scan.h"
#include "environment/program_files.h"
#include "environment/recent_files.h"
#include "environment/settings.h"
#include "hardware/display.h"
#include "hardware/hardware_seams.h"
#include "hardware/pin_tips.h"
#include "interpreter/executor.h"
#include "network/wifi.h"
#include "platform/files.h"
#include "platform/protected_text.h"
#include "small_disk.h"

using namespace tarvelo;

namespace {

// The other parts' globals that loading and saving the settings touch; the
// fixture puts them back so the other tests of this binary see their own.
auto touched_globals() {
  // A tuple of references: reading it copies the globals out and assigning to it writes through to
  // them. A global added here is both saved and restored without further code. Arrays cannot be
  // assigned this way, so module_on_top is handled separately in GlobalsSnapshot.
  return std::tie(autorun_setting, board_name, program_file, wifi_ssid, wifi_password, wifi_ip_address,
                  panel_orientation, recent_files, code_word_wrap, capitalise_as_you_type, pin_hover_tips,
                  open_used_modules_on_load, console_always_on_top, console_word_wrap, console_visible, ide_trace,
                  find_history, replace_history, find_case, find_whole_words, find_no_comments, find_no_strings,
                  find_auto_wrap);
}
template <class... T>
std::tuple<std::decay_t<T>...> copy_of(const std::tuple<T&...>& globals) {
  // The conversion to the return type copies each referenced global into a value of its own, so
  // later changes to the globals do not reach the copy.
  return globals;
}

// Holds the globals as they were before a test. take must run before put_back, which would
// otherwise write default values over them.
struct GlobalsSnapshot {
  // The type is derived from touched_globals, so it follows that list by itself when the list
  // changes.
  decltype(copy_of(touched_globals())) values;
  // Must have as many elements as module_on_top: each of the two copies runs over the full length
  // of its source and does not check the room at the other end.
  int module_tops[11];

  void take() {
    values = copy_of(touched_globals());
    std::copy(std::begin(module_on_top), std::end(module_on_top), module_tops);
  }
  void put_back() const {
    // The tuple on the left is a temporary, but its elements are references, so the assignment
    // reaches the globals themselves.
    touched_globals() = values;
    std::copy(std::begin(module_tops), std::end(module_tops), module_on_top);
  }
};

// Every test gets an empty configuration folder of its own.
struct SettingsTest : ::testing::Test {
  // The folder and its contents are removed when the fixture is destroyed, which is after
  // TearDown.
  QTemporaryDir home;
  QByteArray old_home, old_config;
  GlobalsSnapshot globals;

  // The snapshot comes before the resets, so it holds what the other tests of this binary left.
  // Both variables are redirected before any test loads or saves, which keeps the user's own
  // settings out of reach.
  void SetUp() override {
    ASSERT_TRUE(home.isValid());
    globals.take();
    old_home = qgetenv("HOME");
    old_config = qgetenv("XDG_CONFIG_HOME");
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toUtf8());
    reset_settings();
    reset_protected_text();
    reset_files();
    board_name.clear();
    program_file.clear();
  }
  // The globals go back after the resets, so that nothing a reset does to them can outlast the
  // test.
  void TearDown() override {
    reset_settings();
    reset_protected_text();
    reset_files();
    globals.put_back();
    qputenv("HOME", old_home);
    qputenv("XDG_CONFIG_HOME", old_config);
  }

  // Must agree with the folder the settings code works out from XDG_CONFIG_HOME; the missing-file
  // test compares the two paths.
  QString folder() const { return home.path() + "/config/Tarvelo"; }
  QString ini_path() const { return folder() + "/Tarvelo.ini"; }

  // A file that cannot be opened gives the same empty result as an empty file. A test that
  // compares two results should first know that the file had content.
  static QByteArray file_bytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }
  // Makes the folder first, because a test may call this before any load has made it. The file is
  // closed on return, so the bytes are on hand for a load that follows.
  void write_ini(const QByteArray& bytes) {
    QDir().mkpath(folder());
    QFile file(ini_path());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
  }
  // Writes the file with these lines (after a byte-order mark) and loads it.
  void load_lines(const QString& lines) {
    write_ini("\xEF\xBB\xBF" + lines.toUtf8());
    load_settings();
  }
};

// A value for every key, none of them its default and all within bounds.
void fill_every_setting(SettingsRecord& r) {
  // The values are positional, in the order of the group's keys in the file: X, Y, Width, Height,
  // Maximised, the three splits, ShowPins, ShowVars, Trace, Hardware, LastFile. A field inserted
  // in the middle of the struct would shift all those after it.
  r.main = {11, 12, 1201, 801, 1, 301, 402, 503, 0, 0, 1, QStringLiteral("WebMite RP2350"),
            QStringLiteral("/home/u/prog.bas")};
  OptionsSettings& o = r.options;
  o.font_name = QStringLiteral("Mono A");
  o.font_size = 14;
  // Styles are made of the bits 256 and 512, so 768 below is both together. Other bits would not
  // survive reading, as 769 in the bounds test shows.
  o.font_style = 256;
  o.word_wrap = 1;
  o.auto_caps = 0;
  o.pin_hover_tips = 1;
  o.auto_open_modules = 0;
  o.console_font_name = QStringLiteral("Mono B");
  o.console_font_size = 16;
  o.console_font_style = 768;
  o.drive_a = QStringLiteral("/home/u/drive a");
  o.autorun = QStringLiteral("2");
  o.pc_folder = QStringLiteral("/home/u/pc");
  o.firmware = QStringLiteral("WebMite MMBasic V6.00.02");
  o.deploy_port = QStringLiteral("/dev/ttyACM0");
  o.deploy_method = 1;
  o.deploy_verify = 0;
  o.deploy_run = 1;
  o.deploy_line_delay = 40;
  r.console = {1, 1, 0, 21, 22, 701, 501};
  CodeWindowSettings& w = r.code_window;
  // A tab separates the entries within this one string, whereas the command history and recent
  // files are real lists in the record.
  w.find_history = QStringLiteral("alpha\tbeta");
  w.replace_history = QStringLiteral("gamma");
  w.command_history = {QStringLiteral("PRINT 1"), QStringLiteral("? X")};
  w.recent_files = {QStringLiteral("/a/one.bas"), QStringLiteral("/b/two.bas")};
  w.find_case = 1;
  w.find_whole_words = 1;
  w.find_no_comments = 1;
  w.find_no_strings = 1;
  w.find_auto_wrap = 0;
  w.detached = 1;
  w.x = 31;
  w.y = 32;
  w.width = 801;
  w.height = 901;
  r.i2c_devices = {{QStringLiteral("Count"), QStringLiteral("1")}, {QStringLiteral("Dev0"), QStringLiteral("1,104")}};
  WifiSimSettings& s = r.wifi_sim;
  // Name, password, channel, security and signal. The second network has an empty password, so the
  // round trip covers both a sealed value and an empty one.
  s.networks = {{QStringLiteral("Home"), QStringLiteral("pw-home"), 3, 1, -50},
                {QStringLiteral("Cafe"), QString(), 9, 0, -77}};
  s.connected = 0;
  s.ssid = QStringLiteral("Home");
  s.wifi_password = QStringLiteral("pw-joined");
  s.ip = QStringLiteral("10.0.0.9");
  s.gateway = QStringLiteral("10.0.0.1");
  s.connected_signal = -55;
  s.ntp_time = QStringLiteral("01/02/2025 03:04");
  s.lcd_panel = QStringLiteral("ILI9341");
  s.lcd_orientation = QStringLiteral("PORTRAIT");
  // Each slot differs from its neighbours, so values read into the wrong slot would show. Slot 6,
  // for example, gets "Slot font 7", size 14 and style (6 % 4) * 256 = 512.
  for (int k = 0; k < module_slot_count; k++)
    r.modules[k] = {k % 2, QStringLiteral("Slot font %1").arg(k + 1), 8 + k, (k % 4) * 256};
  // Every third pin keeps -1, its default, and so has no line in the file. The others get distinct
  // colours: pin 29 has 0x010203 * 29 = 0x1D3A57, still within 24 bits.
  for (int n = 0; n < settings_pin_count; n++) r.pin_colours[n] = n % 3 == 0 ? -1 : 0x010203 * n;
}

// The file text with the sealed passwords replaced by what they open to,
// so two writes of the same record compare equal.
QString opened_text(const QString& text) {
  QStringList lines = text.split(QStringLiteral("\r\n"));
  // Matches the numbered network passwords and the joined network's password, and keeps the key
  // name in the first capture so the line can be put together again. All other lines pass through
  // unchanged.
  static const QRegularExpression password(QStringLiteral("^(Password\\d+|WifiPassword) = (.*)$"));
  for (QString& line : lines) {
    auto match = password.match(line);
    if (match.hasMatch()) line = match.captured(1) + " = " + unprotect_text(match.captured(2));
  }
  return lines.join(QStringLiteral("\r\n"));
}

TEST_F(SettingsTest, MissingFileGivesEveryDefaultAndMakesTheFolder) {
  load_settings();
  // Zero tells that no file was read; the defaults below then come from the code alone.
  EXPECT_EQ(settings_found, 0);
  EXPECT_EQ(settings_path, ini_path());
  EXPECT_TRUE(QFileInfo(folder()).isDir());
  const SettingsRecord& r = settings_record;
  EXPECT_EQ(r.main.x, -1);
  EXPECT_EQ(r.main.width, 1000);
  EXPECT_EQ(r.main.height, 660);
  EXPECT_EQ(r.main.show_pins, 1);
  EXPECT_EQ(r.options.font_name, QStringLiteral("Consolas"));
  EXPECT_EQ(r.options.auto_caps, 1);
  EXPECT_EQ(r.options.firmware, QStringLiteral("PicoMite MMBasic V7.00.00"));
  EXPECT_EQ(r.options.deploy_verify, 1);
  EXPECT_EQ(r.options.deploy_line_delay, 15);
  EXPECT_EQ(r.console.word_wrap, 1);
  EXPECT_EQ(r.console.width, 560);
  EXPECT_EQ(r.code_window.find_auto_wrap, 1);
  EXPECT_EQ(r.code_window.height, 600);
  ASSERT_EQ(r.wifi_sim.networks.size(), 3u);
  EXPECT_EQ(r.wifi_sim.networks[1].name, QStringLiteral("Neighbours WiFi"));
  EXPECT_EQ(r.wifi_sim.networks[1].password, QStringLiteral("plomby"));
  EXPECT_EQ(r.wifi_sim.networks[2].security, 0);
  EXPECT_EQ(r.wifi_sim.lcd_orientation, QStringLiteral("LANDSCAPE"));
  EXPECT_EQ(r.modules[9].font_size, 10);
  // -1 stands for a pin without a colour of its own, since 0 is a real colour, black.
  for (int colour : r.pin_colours) EXPECT_EQ(colour, -1);
  // Loading also hands the defaults on to the globals of the other parts, not just to the record.
  EXPECT_EQ(autorun_setting, QStringLiteral("Off"));
  EXPECT_EQ(wifi_ssid, QStringLiteral("Tarvelo"));
  EXPECT_EQ(wifi_password, QStringLiteral("quenbly"));
  EXPECT_EQ(wifi_ip_address, QStringLiteral("192.168.1.50"));
  EXPECT_EQ(console_word_wrap, 1);
}

TEST_F(SettingsTest, FileStartsWithMarkAndEmptyLineThenGroupsInOrder) {
  load_settings();
  ASSERT_TRUE(save_settings());
  QByteArray bytes = file_bytes(ini_path());
  // The mark is followed at once by a line end, so the first group's heading stands on a line of
  // its own, without the mark in front of it.
  ASSERT_TRUE(bytes.startsWith("\xEF\xBB\xBF\r\n[Main]\r\nX = -1\r\nY = -1\r\nWidth = 1000\r\n"));
  EXPECT_TRUE(bytes.endsWith("\r\n"));
  // Equal counts mean that no line feed stands without its carriage return.
  EXPECT_EQ(bytes.count("\n"), bytes.count("\r\n"));
  // Skips the three bytes of the mark. The text ends with a line end, so the split leaves an empty
  // last piece, which the next line removes.
  QStringList lines = QString::fromUtf8(bytes.mid(3)).split(QStringLiteral("\r\n"));
  lines.removeLast();
  QStringList groups;
  static const QRegularExpression key_line(QStringLiteral("^[A-Za-z0-9]+ = .*$"));
  for (qsizetype i = 1; i < lines.size(); i++) {
    if (lines[i].startsWith('['))
      groups.append(lines[i]);
    else
      EXPECT_TRUE(key_line.match(lines[i]).hasMatch()) << lines[i].toStdString();
  }
  EXPECT_EQ(lines[0], QString());
  EXPECT_EQ(groups, QStringList({"[Main]", "[Options]", "[Console]", "[CodeWindow]", "[I2CDevices]", "[WiFiSim]",
                                 "[Modules]", "[PinColours]"}));
}

// The key names are the file's format: other versions and hand edits rely
// on them, in this order within each group.
TEST_F(SettingsTest, EachGroupWritesItsKeysInOrder) {
  load_settings();
  // One network is enough to show the numbered keys once each, from Name0 to Signal0.
  settings_record.wifi_sim.networks.resize(1);
  // Pins at their default have no line, so the first and the last pin are coloured to make the
  // group show both ends of its range.
  settings_record.pin_colours[0] = 1;
  settings_record.pin_colours[29] = 2;
  settings_record.i2c_devices = {{QStringLiteral("Count"), QStringLiteral("0")}};
  QHash<QString, QStringList> keys;
  QString group;
  for (const QString& line : settings_file_text().split(QStringLiteral("\r\n"))) {
    if (line.startsWith('['))
      group = line;
    else if (line.contains(QStringLiteral(" = ")))
      keys[group].append(line.section(QStringLiteral(" = "), 0, 0));
  }
  QStringList modules;
  for (int k = 1; k <= 10; k++)
    for (const char* key : {"OnTop", "FontName", "FontSize", "FontStyle"}) modules << key + QString::number(k);
  const std::pair<const char*, QStringList> expected[] = {
      {"[Main]", {"X", "Y", "Width", "Height", "Maximised", "Split1", "Split2", "RightSplit", "ShowPins", "ShowVars",
                  "Trace", "Hardware", "LastFile"}},
      {"[Options]", {"FontName", "FontSize", "FontStyle", "WordWrap", "AutoCaps", "PinHoverTips", "AutoOpenModules",
                     "ConsoleFontName", "ConsoleFontSize", "ConsoleFontStyle", "DriveA", "Autorun", "PcFolder",
                     "Firmware", "DeployPort", "DeployMethod", "DeployVerify", "DeployRun", "DeployLineDelay"}},
      {"[Console]", {"Visible", "AlwaysOnTop", "WordWrap", "X", "Y", "Width", "Height"}},
      {"[CodeWindow]", {"FindHistory", "ReplaceHistory", "CommandHistory", "RecentFiles", "FindCase",
                        "FindWholeWords", "FindNoComments", "FindNoStrings", "FindAutoWrap", "Detached", "X", "Y",
                        "Width", "Height"}},
      {"[I2CDevices]", {"Count"}},
      {"[WiFiSim]", {"Count", "Name0", "Password0", "Channel0", "Security0", "Signal0", "Connected", "SSID",
                     "WifiPassword", "IP", "Gateway", "ConnectedSignal", "NTPTime", "LcdPanel", "LcdOrientation"}},
      {"[Modules]", modules},
      {"[PinColours]", {"GP0", "GP29"}},
  };
  // A group that is absent gives an empty list here, so it is reported as a difference under its
  // name.
  for (const auto& [name, list] : expected) EXPECT_EQ(keys.value(QString::fromLatin1(name)), list) << name;
}

TEST_F(SettingsTest, EveryKeySurvivesAWriteAndARead) {
  load_settings();
  fill_every_setting(settings_record);
  QString first = settings_file_text();
  // Reading starts from the defaults and not from the record as it stands, so a key that is
  // written but not read back falls to its default and changes the second text.
  read_settings_text(first);
  QString second = settings_file_text();
  // The texts are compared with their passwords opened, because sealing the same password twice
  // need not give the same characters.
  EXPECT_EQ(opened_text(second), opened_text(first));
  EXPECT_EQ(settings_record.wifi_sim.wifi_password, QStringLiteral("pw-joined"));
  EXPECT_EQ(settings_record.wifi_sim.networks[0].password, QStringLiteral("pw-home"));
  EXPECT_EQ(settings_record.wifi_sim.networks[1].password, QString());
  EXPECT_EQ(settings_record.code_window.recent_files[1], QStringLiteral("/b/two.bas"));
  EXPECT_EQ(settings_record.modules[6].font_name, QStringLiteral("Slot font 7"));
  EXPECT_EQ(settings_record.pin_colours[29], 0x010203 * 29);
  // Nothing of the filled record is a default, so a key that was not read
  // back would show here as a changed line.
  reset_settings();
  EXPECT_NE(opened_text(settings_file_text()), opened_text(first));
}

TEST_F(SettingsTest, SaveAndLoadCarryTheOtherPartsGlobals) {
  load_settings();
  // From here on values are set in the globals, not in the record: save_settings has to collect
  // them before it writes.
  autorun_setting = QStringLiteral("On");
  board_name = QStringLiteral("PicoMite RP2350");
  program_file = QStringLiteral("/home/u/last.bas");
  recent_files = {QStringLiteral("/x/a.bas")};
  code_word_wrap = 1;
  console_visible = 1;
  module_on_top[10] = 1;
  wifi_ssid = QStringLiteral("Other");
  panel_orientation = QStringLiteral("RPORTRAIT");
  panel_name = QStringLiteral("N5110");
  find_history = QStringLiteral("new\told");
  replace_history = QStringLiteral("with");
  find_no_comments = 1;
  find_auto_wrap = 0;
  ASSERT_TRUE(save_settings());
  // The globals are now given other values and the record is reset, so what the checks below find
  // can only have come out of the file.
  reset_find_replace();
  autorun_setting = QStringLiteral("Off");
  code_word_wrap = 0;
  recent_files.clear();
  module_on_top[10] = 0;
  wifi_ssid.clear();
  panel_orientation = QStringLiteral("LANDSCAPE");
  panel_name.clear();
  reset_settings();
  load_settings();
  EXPECT_EQ(settings_found, 1);
  EXPECT_EQ(autorun_setting, QStringLiteral("On"));
  EXPECT_EQ(settings_record.main.hardware, QStringLiteral("PicoMite RP2350"));
  EXPECT_EQ(settings_record.main.last_file, QStringLiteral("/home/u/last.bas"));
  EXPECT_EQ(settings_record.console.visible, 1);
  EXPECT_EQ(recent_files, QStringList({QStringLiteral("/x/a.bas")}));
  EXPECT_EQ(code_word_wrap, 1);
  EXPECT_EQ(module_on_top[10], 1);
  EXPECT_EQ(wifi_ssid, QStringLiteral("Other"));
  EXPECT_EQ(panel_orientation, QStringLiteral("RPORTRAIT"));
  EXPECT_EQ(panel_name, QStringLiteral("N5110"));
  // panel_name is not in touched_globals, so the fixture would not restore it and the test clears
  // it itself.
  panel_name.clear();
  EXPECT_EQ(find_history, QStringLiteral("new\told"));
  EXPECT_EQ(replace_history, QStringLiteral("with"));
  EXPECT_EQ(find_no_comments, 1);
  EXPECT_EQ(find_auto_wrap, 0);
}

TEST_F(SettingsTest, BoundsApplyAfterReading) {
  // Refers to the one global record, so the lambdas below see whatever the latest read left in it.
  const SettingsRecord& r = settings_record;
  struct Row {
    const char* lines;
    std::function<QString()> value;
    const char* expected;
  };
  // Window sides are pulled to the nearest bound: 100 becomes 400 and 2000000000 becomes 16384,
  // while text that is no number gives the default 1000. Positions are not limited. Font sizes in
  // the options work differently: 5 and 80 both fall back to 10 instead of moving to the nearest
  // bound, and 72 is the largest kept here. Module font sizes do not have that limit, so 100
  // stays. An empty FontName gives the default, but an empty ConsoleFontName stays empty.
  const Row rows[] = {
      {"[Main]\nWidth = 100\n", [&] { return QString::number(r.main.width); }, "400"},
      {"[Main]\nHeight = 299\n", [&] { return QString::number(r.main.height); }, "300"},
      {"[Main]\nHeight = 301\n", [&] { return QString::number(r.main.height); }, "301"},
      // Far beyond any screen: cut to the largest side kept.
      {"[Main]\nWidth = 2000000000\n", [&] { return QString::number(r.main.width); }, "16384"},
      {"[Console]\nHeight = 99999\n", [&] { return QString::number(r.console.height); }, "16384"},
      {"[Main]\nWidth = wide\n", [&] { return QString::number(r.main.width); }, "1000"},
      {"[Main]\nX = -5000\n", [&] { return QString::number(r.main.x); }, "-5000"},
      {"[Console]\nWidth = 10\nHeight = 5\n",
       [&] { return QString::number(r.console.width) + "x" + QString::number(r.console.height); }, "200x120"},
      {"[CodeWindow]\nWidth = 249\nHeight = 1\n",
       [&] { return QString::number(r.code_window.width) + "x" + QString::number(r.code_window.height); }, "250x150"},
      {"[Options]\nFontSize = 80\n", [&] { return QString::number(r.options.font_size); }, "10"},
      {"[Options]\nFontSize = 5\n", [&] { return QString::number(r.options.font_size); }, "10"},
      {"[Options]\nFontSize = 72\n", [&] { return QString::number(r.options.font_size); }, "72"},
      {"[Options]\nConsoleFontSize = 5\n", [&] { return QString::number(r.options.console_font_size); }, "10"},
      {"[Options]\nFontStyle = 769\n", [&] { return QString::number(r.options.font_style); }, "768"},
      {"[Options]\nFontName = \n", [&] { return r.options.font_name; }, "Consolas"},
      {"[Options]\nConsoleFontName = \n", [&] { return r.options.console_font_name; }, ""},
      {"[Options]\nAutorun = \n", [&] { return r.options.autorun; }, ""},
      {"[Modules]\nFontSize3 = 100\n", [&] { return QString::number(r.modules[2].font_size); }, "100"},
      {"[PinColours]\nGP4 = 255\n", [&] { return QString::number(r.pin_colours[4]); }, "255"},
      {"[PinColours]\nGP4 = -7\n", [&] { return QString::number(r.pin_colours[4]); }, "-1"},
      {"[PinColours]\nGP4 = 16777216\n", [&] { return QString::number(r.pin_colours[4]); }, "-1"},
      {"[PinColours]\nGP30 = 255\n", [&] { return QString::number(r.pin_colours[29]); }, "-1"},
  };
  // Each read begins from the defaults, so the rows do not affect one another and their order is
  // free. Of the colours, 16777216 is 0xFFFFFF + 1 and so just too large; it falls back to -1, as
  // does -7. GP30 lies beyond the last pin and must not spill into pin 29.
  for (const Row& row : rows) {
    read_settings_text(QString::fromLatin1(row.lines));
    EXPECT_EQ(row.value(), QString::fromLatin1(row.expected)) << row.lines;
  }
}

TEST_F(SettingsTest, GroupsAndKeysMatchWithoutCaseAndCommentsAreIgnored) {
  // Blanks around a heading, and inside its brackets, are ignored, and a key needs no blanks
  // around its equals sign.
  read_settings_text(QStringLiteral("; a comment\r\n[main]\r\nwidth = 900\r\n;Height = 400\r\n"
                                    "[OPTIONS]\r\nFONTNAME = Fira\r\n  [ Console ]  \r\nvisible=1\r\n"
                                    "Width = 600\r\nWidth = 700\r\n"));
  EXPECT_EQ(settings_record.main.width, 900);
  // The only Height line starts with a semicolon, so the default stays.
  EXPECT_EQ(settings_record.main.height, 660);
  EXPECT_EQ(settings_record.options.font_name, QStringLiteral("Fira"));
  EXPECT_EQ(settings_record.console.visible, 1);
  // When a key occurs twice in a group, the first one counts: 600, not 700.
  EXPECT_EQ(settings_record.console.width, 600);
}

TEST_F(SettingsTest, FileWithoutMarkIsRead) {
  // The byte E9 followed by a line end is not valid UTF-8, so this path can only come out right if
  // the file is read as single-byte text, where E9 is the accented e.
  write_ini("[Main]\r\nWidth = 812\r\n[Options]\r\nPcFolder = C:\\Users\\Caf\xE9\r\n");
  load_settings();
  EXPECT_EQ(settings_found, 1);
  EXPECT_EQ(settings_record.main.width, 812);
  EXPECT_EQ(settings_record.options.pc_folder, QStringLiteral("C:\\Users\\Caf\u00E9"));
}

TEST_F(SettingsTest, ListsSkipEmptyEntriesAndKeepTheFirstOnes) {
  QStringList commands;
  // An empty entry follows each command, so the joined text has two tabs in a row. If empty
  // entries counted towards the limit of 20, the last one kept would be PRINT 10 or so and not
  // PRINT 20.
  for (int i = 1; i <= 25; i++) commands << QStringLiteral("PRINT %1").arg(i) << QString();
  QStringList files;
  for (int i = 1; i <= 12; i++) files << QStringLiteral("/f%1.bas").arg(i);
  load_lines("[CodeWindow]\r\nCommandHistory = \t" + commands.join('\t') + "\r\nRecentFiles = ||" + files.join('|') +
             "\r\n");
  const QStringList& history = settings_record.code_window.command_history;
  ASSERT_EQ(history.size(), 20);
  EXPECT_EQ(history.first(), QStringLiteral("PRINT 1"));
  EXPECT_EQ(history.last(), QStringLiteral("PRINT 20"));
  // Recent files are separated by bars and limited to 10, so the last two of the twelve are
  // dropped.
  ASSERT_EQ(settings_record.code_window.recent_files.size(), 10);
  EXPECT_EQ(settings_record.code_window.recent_files.last(), QStringLiteral("/f10.bas"));
}

TEST_F(SettingsTest, WifiCountOutOfRangeGivesTheBuiltInNetworks) {
  struct Row {
    const char* lines;
    size_t networks;
    const char* first_name;
  };
  // A count from 0 to 8 is accepted. One that is out of range, absent or no number brings back all
  // three built-in networks, and Name0 is then ignored. Zero is a valid count and gives an empty
  // list, which is not the same as no count at all.
  const Row rows[] = {
      {"[WiFiSim]\nCount = 9\nName0 = Mine\n", 3, "Tarvelo"},
      {"[WiFiSim]\nCount = -1\nName0 = Mine\n", 3, "Tarvelo"},
      {"[WiFiSim]\nName0 = Mine\n", 3, "Tarvelo"},
      {"[WiFiSim]\nCount = many\nName0 = Mine\n", 3, "Tarvelo"},
      {"[WiFiSim]\nCount = 0\nName0 = Mine\n", 0, nullptr},
      {"[WiFiSim]\nCount = 1\nName0 = Mine\n", 1, "Mine"},
      {"[WiFiSim]\nCount = 8\nName0 = Mine\n", 8, "Mine"},
  };
  for (const Row& row : rows) {
    read_settings_text(QString::fromLatin1(row.lines));
    // Stops the test on a wrong size, because the next line indexes the list.
    ASSERT_EQ(settings_record.wifi_sim.networks.size(), row.networks) << row.lines;
    if (row.first_name) EXPECT_EQ(settings_record.wifi_sim.networks[0].name, QString::fromLatin1(row.first_name));
  }
  // Count alone decides how many entries there are. Keys left out get defaults of their own: an
  // empty name or password, channel 6, security 1 and signal -60.
  read_settings_text(QStringLiteral("[WiFiSim]\nCount = 2\nName1 = Second\nChannel0 = 13\n"));
  const WifiNetworkSetting& missing = settings_record.wifi_sim.networks[1];
  EXPECT_EQ(settings_record.wifi_sim.networks[0].channel, 13);
  EXPECT_EQ(missing.name, QStringLiteral("Second"));
  EXPECT_EQ(missing.password, QString());
  EXPECT_EQ(missing.channel, 6);
  EXPECT_EQ(missing.security, 1);
  EXPECT_EQ(missing.signal, -60);
}

TEST_F(SettingsTest, PinAtItsDefaultColourHasNoLine) {
  // 0xFF8000 is written in decimal as 16744448. Pin 8 is black, 0, which differs from the default
  // -1 and so must get a line.
  settings_record.pin_colours[7] = 0xFF8000;
  settings_record.pin_colours[8] = 0;
  QString text = settings_file_text();
  // The pins are the last group, so the rest of the text is exactly its lines, and a line for any
  // other pin would show.
  QString pins = text.mid(text.indexOf(QStringLiteral("[PinColours]\r\n")));
  EXPECT_EQ(pins, QStringLiteral("[PinColours]\r\nGP7 = 16744448\r\nGP8 = 0\r\n"));
}

TEST_F(SettingsTest, NoValueCanBreakALineOrSplitAList) {
  // Written as it stands, this value would start a second [Main] group with a width of its own.
  // Control characters, 7F among them, are removed on writing, which leaves one long
  // harmless-looking line.
  settings_record.options.firmware = QStringLiteral("V1\r\n[Main]\r\nWidth = 123\x7F");
  // The tab stays, as it separates the entries of this history; only the line feed is removed.
  settings_record.code_window.find_history = QStringLiteral("one\ttwo\nthree");
  // Within a single command a tab would split the list, so it is removed and "A\tB" becomes "AB".
  // The second command is empty once cleaned and drops out.
  settings_record.code_window.command_history = {QStringLiteral("A\tB"), QStringLiteral("\r\n"), QStringLiteral("C")};
  // A bar is the separator of this list. Taking it out of a path would name a different file, so
  // the whole entry is left out, while the path with a line feed is cleaned and kept.
  settings_record.code_window.recent_files = {QStringLiteral("/a|b.bas"), QStringLiteral("/c.bas\n"),
                                              QStringLiteral("/d.bas")};
  // Keys of this group come from data as well, so they need the same cleaning as the values.
  settings_record.i2c_devices = {{QStringLiteral("Dev0\n[Main]"), QStringLiteral("1\r\nWidth = 5")}};
  read_settings_text(settings_file_text());
  EXPECT_EQ(settings_record.main.width, 1000);
  EXPECT_EQ(settings_record.options.firmware, QStringLiteral("V1[Main]Width = 123"));
  EXPECT_EQ(settings_record.code_window.find_history, QStringLiteral("one\ttwothree"));
  EXPECT_EQ(settings_record.code_window.command_history, QStringList({"AB", "C"}));
  EXPECT_EQ(settings_record.code_window.recent_files, QStringList({"/c.bas", "/d.bas"}));
  ASSERT_EQ(settings_record.i2c_devices.size(), 1u);
  EXPECT_EQ(settings_record.i2c_devices[0].key, QStringLiteral("Dev0[Main]"));
  EXPECT_EQ(settings_record.i2c_devices[0].value, QStringLiteral("1Width = 5"));
}

TEST_F(SettingsTest, ValuesKeepTheirOwnBlanks) {
  // The line has three blanks after the equals sign, of which only the first belongs to the
  // format. Trimming the value on reading would lose the other two and those at the end.
  settings_record.code_window.find_history = QStringLiteral("  two spaces before\tand after  ");
  read_settings_text(settings_file_text());
  EXPECT_EQ(settings_record.code_window.find_history, QStringLiteral("  two spaces before\tand after  "));
}

// The group is read into the devices and written back from them: the
// missing second entry (and the memory of it) is gone, the first stays.
TEST_F(SettingsTest, I2cDevicesGroupIsWrittenFromTheDevicesItRead) {
  load_lines("[I2CDevices]\r\nCount = 2\r\nDev0 = 1,104,19,0.00,0,0,75,80,0\r\nmem1 = 00FF\r\n[Main]\r\n");
  ASSERT_TRUE(save_settings());
  QString text = QString::fromUtf8(file_bytes(ini_path()));
  // The expected text runs on into the next heading, so a leftover Dev1 or mem1 line between the
  // two would break the match.
  EXPECT_TRUE(text.contains(QStringLiteral("[I2CDevices]\r\nCount = 1\r\nDev0 = 1,104,19,0.00,0,0,75,80,0\r\n"
                                           "[WiFiSim]\r\n")))
      << text.toStdString();
}

TEST_F(SettingsTest, WifiPasswordsAreNotInTheFileYetReadBack) {
  load_settings();
  // Both passwords are set in the globals of the network part, so this also shows that saving
  // takes them from there.
  wifi_password = QStringLiteral("Joined-Secret-1");
  wifi_networks[1].password = QStringLiteral("Neighbour-Secret-2");
  ASSERT_TRUE(save_settings());
  QByteArray bytes = file_bytes(ini_path());
  EXPECT_FALSE(bytes.contains("Joined-Secret-1"));
  EXPECT_FALSE(bytes.contains("Neighbour-Secret-2"));
  EXPECT_FALSE(bytes.contains("quenbly"));
  EXPECT_TRUE(bytes.contains(("WifiPassword = " + protected_text_marker).toUtf8()));
  // The third network has no password. An empty one is written as nothing at all, without the
  // marker.
  EXPECT_TRUE(bytes.contains("Password2 = \r\n"));
  wifi_password.clear();
  reset_settings();
  // Clears the sealing state held in memory too, so the passwords have to be opened again from
  // what the folder holds.
  reset_protected_text();
  load_settings();
  EXPECT_EQ(wifi_password, QStringLiteral("Joined-Secret-1"));
  EXPECT_EQ(settings_record.wifi_sim.wifi_password, QStringLiteral("Joined-Secret-1"));
  EXPECT_EQ(settings_record.wifi_sim.networks[0].password, QStringLiteral("quenbly"));
  EXPECT_EQ(settings_record.wifi_sim.networks[1].password, QStringLiteral("Neighbour-Secret-2"));
}

TEST_F(SettingsTest, StoredPasswordNotInSealedFormIsPlainText) {
  load_settings();
  QString sealed;
  ASSERT_TRUE(protect_text(QStringLiteral("abc"), sealed));
  struct Row {
    QString stored;
    QString expected;
  };
  // Text without the marker is taken as it stands, so a password typed into the file by hand
  // works. With the marker, anything that does not open gives an empty password. The last row
  // swaps the final four characters for another valid base64 group: the length stays the same and
  // the text still decodes, so it is the content that is refused.
  const Row rows[] = {
      {QStringLiteral("plain words"), QStringLiteral("plain words")},
      // Marked as sealed but malformed: never the password itself.
      {protected_text_marker + "short", QString()},
      {protected_text_marker + "!!not base64!!", QString()},
      {protected_text_marker + QStringLiteral("\u00e9t\u00e9"), QString()},
      {sealed, QStringLiteral("abc")},
      // Sealed, but damaged: it opens to nothing rather than to rubbish.
      {sealed.left(sealed.size() - 4) + "AAA=", QString()},
  };
  for (const Row& row : rows) {
    read_settings_text("[WiFiSim]\r\nWifiPassword = " + row.stored + "\r\n");
    EXPECT_EQ(settings_record.wifi_sim.wifi_password, row.expected) << row.stored.toStdString();
  }
}

TEST_F(SettingsTest, SealedPasswordDoesNotOpenWithAnotherKey) {
  load_settings();
  QString sealed;
  ASSERT_TRUE(protect_text(QStringLiteral("secret"), sealed));
  ASSERT_TRUE(QFile::remove(protection_key_path));
  // Without this the key in memory could still open the text after its file is gone. The path is
  // set by hand next, because this test does not load the settings again.
  reset_protected_text();
  protection_key_path = folder() + "/Tarvelo.key";
  // Two cases are told apart: here there is no key file at all, and below, once protect_text has
  // made a new key, there is one that does not fit. Both give an empty text.
  EXPECT_EQ(unprotect_text(sealed), QString());
  QString other;
  ASSERT_TRUE(protect_text(QStringLiteral("secret"), other));
  EXPECT_EQ(unprotect_text(sealed), QString());
  EXPECT_EQ(unprotect_text(other), QStringLiteral("secret"));
}

TEST_F(SettingsTest, SettingsAndKeyFilesAreTheUsersAlone) {
  load_settings();
  ASSERT_TRUE(save_settings());
  const QFileDevice::Permissions owner = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
  const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther |
                                          QFileDevice::WriteOther;
  // Both files exist by now, since saving seals the built-in passwords and needs a key for that.
  // The folder's permissions are not looked at, only those of the files.
  for (const QString& path : {ini_path(), folder() + "/Tarvelo.key"}) {
    QFileDevice::Permissions mode = QFile::permissions(path);
    EXPECT_EQ(mode & owner, owner) << path.toStdString();
    EXPECT_EQ(mode & others, QFileDevice::Permissions()) << path.toStdString();
  }
  EXPECT_EQ(QFile(folder() + "/Tarvelo.key").size(), 32);
}

TEST_F(SettingsTest, FailedWriteLeavesTheOldFileWhole) {
  load_settings();
  settings_record.main.split1 = 123;
  ASSERT_TRUE(save_settings());
  QByteArray before = file_bytes(ini_path());
  settings_record.main.split1 = 456;
  // Makes the write fail part of the way through. The check that follows is an EXPECT, so the test
  // goes on and takes the limit off again even if the save wrongly succeeds.
  file_write_limit = 40;
  EXPECT_FALSE(save_settings());
  file_write_limit = -1;
  EXPECT_EQ(file_bytes(ini_path()), before);
  // Nothing else may be left in the folder, such as a half-written temporary file.
  EXPECT_EQ(QDir(folder()).entryList(QDir::Files), QStringList({"Tarvelo.ini", "Tarvelo.key"}));
  // The record still holds 456 from before the failed save; loading must bring back 123 from the
  // old file.
  load_settings();
  EXPECT_EQ(settings_record.main.split1, 123);
}

// The settings folder on a disk that is full: neither the settings file nor
// a key file made for a password is left empty or cut short.
TEST_F(SettingsTest, AFullDiskLeavesTheOldFileWholeAndMakesNoEmptyKey) {
  tarvelo_test::SmallDisk disk(64);
  REQUIRE_SMALL_DISK(disk);
  // Moves the settings to the small disk for this test alone; TearDown sets the variable back.
  qputenv("XDG_CONFIG_HOME", disk.dir.path().toUtf8());
  reset_settings();
  load_settings();
  settings_record.main.split1 = 123;
  // This save has to succeed while there is still room, as it makes the file that the full disk
  // must later leave alone.
  ASSERT_TRUE(save_settings());
  const QString ini = disk.path(QStringLiteral("Tarvelo/Tarvelo.ini"));
  const QByteArray before = file_bytes(ini);
  // file_bytes gives an empty result for a missing file too, so without this the final comparison
  // could pass with no file on either side.
  ASSERT_FALSE(before.isEmpty());
  // The next save makes its key anew, on the full disk.
  ASSERT_TRUE(QFile::remove(disk.path(QStringLiteral("Tarvelo/Tarvelo.key"))));
  // The key must be forgotten in memory as well as removed from the disk, or the save would go on
  // using it and never try to write a new one.
  reset_protected_text();
  ASSERT_TRUE(disk.fill(QStringLiteral("filler")));
  settings_record.main.split1 = 456;
  wifi_password = QStringLiteral("Joined-Secret-1");
  EXPECT_FALSE(save_settings());
  EXPECT_EQ(file_bytes(ini), before);
  // The key file removed above must not reappear, not even empty: an empty file would be there in
  // place of a key at the next start.
  EXPECT_EQ(QDir(disk.path(QStringLiteral("Tarvelo"))).entryList(QDir::Files), QStringList({"Tarvelo.ini"}));
  wifi_password.clear();
  reset_settings();
}

TEST_F(SettingsTest, ReadOnlyFolderLeavesTheOldFileWhole) {
  if (geteuid() == 0) GTEST_SKIP() << "permissions do not bind the superuser";
  load_settings();
  ASSERT_TRUE(save_settings());
  QByteArray before = file_bytes(ini_path());
  // Takes away the right to create, rename or delete entries in the folder. The settings file
  // itself stays writable, so an attempt to overwrite it in place would succeed and be caught by
  // the last check.
  QFile::setPermissions(folder(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
  settings_record.main.split1 = 456;
  EXPECT_FALSE(save_settings());
  // The right to write is given back before the test ends, since the temporary folder could not be
  // cleared without it.
  QFile::setPermissions(folder(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  EXPECT_EQ(file_bytes(ini_path()), before);
}

}  // namespace
