#include <QFile>
#include "environment/app_fixture.h"
#include "environment/boards.h"
#include "environment/console_window.h"
#include "environment/settings.h"
#include "environment/start_up.h"
#include "hardware/display.h"
#include "hardware/ds18b20.h"
#include "hardware/hardware_seams.h"
#include "hardware/i2c.h"
#include "hardware/ir.h"
#include "hardware/pulse.h"
#include "hardware/watchdog.h"
#include "interpreter/executor.h"
#include "network/wifi.h"
#include "platform/files.h"

namespace tarvelo {
namespace {

class StartUpTest : public AppTest {};

TEST_F(StartUpTest, MainWindowAppearsWithItsTitleAndNotice) {
  EXPECT_EQ(start_up_complete, 1);
  EXPECT_TRUE(window_shown(window_main));
  EXPECT_EQ(window_title(window_main), QStringLiteral("Tarvelo (Ver 1.1a) - untitled  [") + board_name + u']');
  EXPECT_EQ(status_field(window_main, 0),
            QStringLiteral("Type a program or open a .bas file (File > Open, drag and drop, or command line)."));
  // No board saved yet: the first board of the list is chosen.
  EXPECT_EQ(control_text(control_hardware_button), QStringLiteral("PicoMiteRP2040  ▾"));
  DesktopRect inner = window_inner_rect(window_main);
  EXPECT_GE(inner.width, 760);
  EXPECT_GE(inner.height, 480);
}

// Window 0's 1000 x 660 and its least 760 x 480 hold the toolbar, the
// panes and the status bar; the panes get what the two bars leave.
TEST_F(StartUpTest, WindowZerosSizesHoldItsToolbarPanesAndStatusBar) {
  DesktopRect place = window_place(window_main);
  EXPECT_EQ(place.width, 1000);
  EXPECT_EQ(place.height, 660);
  DesktopRect status = status_field_rect(window_main, 0);
  ASSERT_GT(status.height, 0);
  DesktopRect panes = window_inner_rect(window_main);
  EXPECT_EQ(panes.width, 1000);
  EXPECT_LE(panes.height, 660 - status.height - 20);  // a toolbar at least 20 high
  EXPECT_GE(panes.height, 660 - 120);
  // The least size counts the bars too.
  set_window_inner_size(window_main, 100, 100);
  dispatch_waiting();
  place = window_place(window_main);
  EXPECT_EQ(place.width, 760);
  EXPECT_EQ(place.height, 480);
  EXPECT_LT(window_inner_rect(window_main).height, 480 - status.height);
}

TEST_F(StartUpTest, ToolWindowsAreMadeHiddenWithTheirTitles) {
  struct Row {
    int window;
    const char* title;
  } rows[] = {
      {1, "Tarvelo - Console"},        {2, "Tarvelo - Code"},         {4, "Tarvelo - Serial Terminal"},
      {5, "Tarvelo - I2C Devices"},    {10, "Tarvelo - Pico Device"}, {11, "Tarvelo - AUTOSAVE"},
      {15, "Tarvelo - Display"},       {18, "Tarvelo - Check and Deploy to Pico"},
  };
  for (const Row& row : rows) {
    EXPECT_TRUE(window_exists(row.window)) << row.window;
    EXPECT_FALSE(window_shown(row.window)) << row.window;
    EXPECT_EQ(window_title(row.window), QString::fromUtf8(row.title));
  }
  // Find/Replace and What works are made when first opened.
  EXPECT_FALSE(window_exists(window_find));
  EXPECT_FALSE(window_exists(window_what_works));
}

TEST_F(StartUpTest, BothTimersRunOnTheMainWindow) {
  EXPECT_TRUE(window_timer_running(window_main, 1));
  EXPECT_TRUE(window_timer_running(window_main, 2));
}

// The values the start-up sets before the settings are read, for every one
// of them that has its state already (drive A:'s folder,
// the IR receiver pin and the display's zoom, colours, font and scale do
// not yet); the WiFi's gateway, signal and connection, the firmware banner
// and the deploy values live in the settings record alone.
struct InitialValues {
  QString board, autorun, ip, ssid, password, orientation, reset;
  int distance, pulsin, loop_back, bus_log, history_index;
  double temperature;
  int64_t row;
};

InitialValues current_values() {
  return {board_name,        autorun_setting, wifi_ip_address, wifi_ssid,    wifi_password,
          panel_orientation, reset_cause,      distance_reading, pulsin_reading, ir_loop_back,
          i2c_log_on,        command_history_index, ds18b20_temperature, console_row};
}

void expect_values(const InitialValues& got, const InitialValues& want) {
  EXPECT_EQ(got.board.toStdString(), want.board.toStdString());
  EXPECT_EQ(got.autorun.toStdString(), want.autorun.toStdString());
  EXPECT_EQ(got.ip.toStdString(), want.ip.toStdString());
  EXPECT_EQ(got.ssid.toStdString(), want.ssid.toStdString());
  EXPECT_EQ(got.password.toStdString(), want.password.toStdString());
  EXPECT_EQ(got.orientation.toStdString(), want.orientation.toStdString());
  EXPECT_EQ(got.reset.toStdString(), want.reset.toStdString());
  EXPECT_EQ(got.distance, want.distance);
  EXPECT_EQ(got.pulsin, want.pulsin);
  EXPECT_EQ(got.loop_back, want.loop_back);
  EXPECT_EQ(got.bus_log, want.bus_log);
  EXPECT_EQ(got.history_index, want.history_index);
  EXPECT_DOUBLE_EQ(got.temperature, want.temperature);
  EXPECT_EQ(got.row, want.row);
}

const InitialValues table_values = {QStringLiteral("PicoMite"), QStringLiteral("Off"), QStringLiteral("192.168.1.50"),
                                    QStringLiteral("Tarvelo"), QStringLiteral("quenbly"), QStringLiteral("LANDSCAPE"),
                                    QStringLiteral("Power On"), 100, 1500, 1, 1, -1, 21.5, -1};

void expect_settings_record_defaults() {
  const SettingsRecord& r = settings_record;
  EXPECT_EQ(r.options.firmware, QStringLiteral("PicoMite MMBasic V7.00.00"));
  EXPECT_EQ(r.wifi_sim.gateway, QStringLiteral("192.168.1.1"));
  EXPECT_EQ(r.wifi_sim.connected_signal, -42);
  EXPECT_EQ(r.wifi_sim.connected, 1);
  EXPECT_EQ(r.options.deploy_verify, 1);
  EXPECT_EQ(r.options.deploy_line_delay, 15);
}

TEST_F(StartUpTest, InitialValuesAreSetBeforeTheSettings) {
  EXPECT_EQ(distance_reading, 100);
  EXPECT_EQ(pulsin_reading, 1500);
  EXPECT_DOUBLE_EQ(ds18b20_temperature, 21.5);
  EXPECT_EQ(ir_loop_back, 1);
  EXPECT_EQ(i2c_log_on, 1);
  EXPECT_EQ(console_row, -1);
  // Without a settings file the whole table stands after the start-up, but
  // for the board, which the board list chose.
  InitialValues after_start_up = table_values;
  after_start_up.board = board_name;
  expect_values(current_values(), after_start_up);
  expect_settings_record_defaults();
  // Step 1 by itself sets every value, whatever was there.
  board_name = autorun_setting = wifi_ip_address = wifi_ssid = wifi_password = panel_orientation = reset_cause =
      QStringLiteral("stale");
  distance_reading = pulsin_reading = ir_loop_back = i2c_log_on = command_history_index = 7;
  ds18b20_temperature = 7;
  console_row = 7;
  set_initial_values();
  expect_values(current_values(), table_values);
}

TEST_F(StartUpTest, TheCodeEditorAndTheConsoleAreInTheirWindows) {
  EXPECT_EQ(control_window(control_code_editor_control), window_main);
  EXPECT_EQ(control_window(control_console_output), window_console);
  EXPECT_EQ(control_text(control_console_input_label), QStringLiteral("Input:"));
  EXPECT_FALSE(control_enabled(control_console_input));
  EXPECT_TRUE(popup_menu_exists(2));
  EXPECT_TRUE(popup_menu_exists(3));
}

class StartUpWithFolderTest : public AppTest {
 protected:
  QStringList arguments() override { return {test_home_folder()}; }
};

TEST_F(StartUpWithFolderTest, CommandLineFolderIsRefused) {
  ASSERT_EQ(shown_boxes.size(), 1u);
  EXPECT_EQ(shown_boxes[0].title, QStringLiteral("Tarvelo"));
  EXPECT_EQ(shown_boxes[0].text, QStringLiteral("Cannot open ") + test_home_folder());
  EXPECT_TRUE(window_shown(window_main));
}

// A settings file of the test's own in the settings folder, there only
// while the test runs.
class StartUpWithSettingsTest : public AppTest {
 protected:
  virtual QString settings_text() = 0;
  static QString ini_path() { return test_home_folder() + QStringLiteral("/.config/Tarvelo/Tarvelo.ini"); }
  void SetUp() override {
    ASSERT_TRUE(make_folder(test_home_folder() + QStringLiteral("/.config/Tarvelo"), 1));
    ASSERT_TRUE(save_text_file(ini_path(), settings_text()));
    reset_settings();
    AppTest::SetUp();
  }
  void TearDown() override {
    AppTest::TearDown();
    QFile::remove(ini_path());
    reset_settings();
  }
};

class StartUpWithTheConsoleShownTest : public StartUpWithSettingsTest {
 protected:
  QString settings_text() override { return QStringLiteral("[Console]\r\nVisible = 1\r\n"); }
  std::vector<int> activated;
  void after_start_up() override {
    QCoreApplication::processEvents();
    for (const EventRecord& event : event_queue)
      if (event.kind == event_activate) activated.push_back(event.window);
  }
};

// The offscreen desktop activates a shown window at once, in order; X does
// it only once the window is on the screen, after the main window was
// activated again (run this test under xvfb-run with QT_QPA_PLATFORM=xcb to
// see it), so the console is shown behind the main window instead.
TEST_F(StartUpWithTheConsoleShownTest, TheMainWindowIsActiveAndTheConsoleShownBehindIt) {
  EXPECT_EQ(settings_found, 1);
  EXPECT_TRUE(window_shown(window_console));
  EXPECT_EQ(console_visible, 1);
  EXPECT_TRUE(menu_item_checked(106));
  EXPECT_EQ(active_window(), window_main);
  ASSERT_FALSE(activated.empty());
  EXPECT_EQ(activated.back(), window_main);
  // Shown behind once, the console still comes forward when asked.
  post_menu_event(window_main, 151);
  dispatch_waiting();
  EXPECT_EQ(active_window(), window_console);
}

// The settings are read after the initial values: what the file holds wins,
// and what it leaves out keeps the table's value.
class StartUpWithOverridingSettingsTest : public StartUpWithSettingsTest {
 protected:
  QString settings_text() override {
    return QStringLiteral(
        "[Options]\r\nAutorun = On\r\nFirmware = PicoMite MMBasic V6.00.02\r\nDeployLineDelay = 40\r\n"
        "[WiFiSim]\r\nSSID = Workshop\r\nIP = 10.0.0.7\r\nGateway = 10.0.0.1\r\nConnected = 0\r\n"
        "LcdOrientation = PORTRAIT\r\n");
  }
};

TEST_F(StartUpWithOverridingSettingsTest, TheSettingsFileOverridesSomeInitialValues) {
  ASSERT_EQ(settings_found, 1);
  InitialValues want = table_values;
  want.board = board_name;
  want.autorun = QStringLiteral("On");
  want.ssid = QStringLiteral("Workshop");
  want.ip = QStringLiteral("10.0.0.7");
  want.orientation = QStringLiteral("PORTRAIT");
  expect_values(current_values(), want);
  const SettingsRecord& r = settings_record;
  EXPECT_EQ(r.options.firmware, QStringLiteral("PicoMite MMBasic V6.00.02"));
  EXPECT_EQ(r.options.deploy_line_delay, 40);
  EXPECT_EQ(r.wifi_sim.gateway, QStringLiteral("10.0.0.1"));
  EXPECT_EQ(r.wifi_sim.connected, 0);
  // Left out of the file: the table's values.
  EXPECT_EQ(r.options.deploy_verify, 1);
  EXPECT_EQ(r.wifi_sim.connected_signal, -42);
}

}  // namespace
}  // namespace tarvelo
