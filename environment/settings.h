#pragma once
#include <vector>
#include <QString>
#include <QStringList>

namespace tarvelo {

// Tarvelo.ini: every setting lives in settings_record between load_settings
// at start-up and save_settings at exit; each part reads its values there.

struct MainSettings {
  int x, y, width, height, maximised;
  int split1, split2, right_split;
  int show_pins, show_vars, trace;
  QString hardware, last_file;
};

struct OptionsSettings {
  QString font_name;
  int font_size, font_style;
  int word_wrap, auto_caps, pin_hover_tips, auto_open_modules;
  QString console_font_name;
  int console_font_size, console_font_style;
  QString drive_a, autorun, pc_folder, firmware, deploy_port;
  int deploy_method, deploy_verify, deploy_run, deploy_line_delay;
};

struct ConsoleSettings {
  int visible, always_on_top, word_wrap;
  int x, y, width, height;
};

struct CodeWindowSettings {
  // TAB-joined texts of the Find / Replace boxes, newest first.
  QString find_history, replace_history;
  QStringList command_history;  // newest first, at most 20
  QStringList recent_files;     // newest first, at most 10
  int find_case, find_whole_words, find_no_comments, find_no_strings, find_auto_wrap;
  int detached;
  int x, y, width, height;
};

struct WifiNetworkSetting {
  QString name, password;
  int channel, security, signal;
};

struct WifiSimSettings {
  std::vector<WifiNetworkSetting> networks;  // at most max_wifi_networks
  int connected;
  QString ssid, wifi_password, ip, gateway;
  int connected_signal;
  QString ntp_time, lcd_panel, lcd_orientation;
};

struct ModuleSlotSettings {
  int on_top;
  QString font_name;
  int font_size, font_style;
};

// A group kept as read, for the part that owns its meaning.
struct SettingsEntry {
  QString key, value;
};
using SettingsGroup = std::vector<SettingsEntry>;

constexpr int module_slot_count = 10;
constexpr int settings_pin_count = 30;
constexpr int max_wifi_networks = 8;
constexpr int max_command_history = 20;
constexpr int max_recent_files = 10;

struct SettingsRecord {
  MainSettings main;
  OptionsSettings options;
  ConsoleSettings console;
  CodeWindowSettings code_window;
  SettingsGroup i2c_devices;  // read and written by hardware/i2c_settings
  WifiSimSettings wifi_sim;
  ModuleSlotSettings modules[module_slot_count];  // slot k is modules[k - 1]
  int pin_colours[settings_pin_count];            // &HRRGGBB, -1 = the mode's colour
};

extern SettingsRecord settings_record;
extern QString settings_folder;
extern QString settings_path;
// A settings file was read at the last load_settings.
extern int settings_found;

// Folder "Tarvelo" in the user's configuration folder.
QString default_settings_folder();

// Fills settings_record (defaults where the file is silent) and hands the
// values that live in other parts' globals to them; nothing is reported.
void load_settings();
// Gathers those globals back and writes the whole file. False when it could
// not be written; the old file is then unchanged. Nothing is reported.
bool save_settings();

// Values other parts keep in globals of their own: handed to them after a
// load, gathered back from them before a save.
void apply_settings_to_globals();
void gather_settings_from_globals();

// The exact text save_settings writes (byte-order mark, CR LF lines).
QString settings_file_text();
// Reads one file's text into settings_record over its defaults.
void read_settings_text(const QString& text);

// The three networks a fresh WiFi simulation starts with.
void set_default_wifi_network_settings();

void reset_settings();

}  // namespace tarvelo
