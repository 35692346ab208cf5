// Joining and dropping networks, the scan text, packet loss and latency,
// and the WiFiSim settings as the network's state.

#include <QFile>
#include <QTemporaryDir>
#include "network_fixture.h"
#include "environment/settings.h"
#include "interpreter/builtins.h"
#include "network/wifi_sim_actions.h"
#include "platform/protected_text.h"

using namespace tarvelo;
using tarvelo_test::NetworkFixture;

namespace {

using WifiTest = NetworkFixture;

// Exercises the simulated WiFi below the window: joining, dropping, the scan listing, packet loss,
// latency and the way through the settings. wifi_connect returns an empty text for success and a
// reason otherwise, testing for an empty name, an unknown name, a wrong password and a weak signal
// in that order. Joined name, password, signal and connection are globals that the tests also
// write directly, to build states the window's functions would not allow. Loss and latency are
// separate conditions that the settings do not bring back.
TEST_F(WifiTest, EachJoiningRuleGivesItsReasonInOrder) {
  struct Row {
    const char* ssid;
    const char* password;
    int check;
    int signal;     // the live signal before the join
    int connected;  // joined to "Tarvelo" before, or not joined
    const char* reason;
  } rows[] = {
      {"", "quenbly", 1, -42, 1, "no network name (use OPTION WIFI or WEB CONNECT ssid$, password$)"},
      {"Cafe", "x", 1, -42, 1, "there is no network called Cafe (add it in the WiFi Sim window)"},
      // Names match exactly, case and all.
      {"tarvelo", "quenbly", 1, -42, 1, "there is no network called tarvelo (add it in the WiFi Sim window)"},
      {"Tarvelo", "Quenbly", 1, -42, 1, "wrong password for Tarvelo"},
      {"Tarvelo", "Quenbly", 0, -42, 1, ""},
      {"Guest", "anything at all", 1, -42, 1, ""},
      // The name and the password are tested before the signal.
      {"Cafe", "x", 1, -91, 1, "there is no network called Cafe (add it in the WiFi Sim window)"},
      {"Tarvelo", "wrong", 1, -91, 1, "wrong password for Tarvelo"},
      {"Tarvelo", "quenbly", 1, -91, 1, "the signal is too weak (-91 dBm)"},
      {"Tarvelo", "quenbly", 1, -90, 1, ""},
      // The live signal is the connection's: another network joined while
      // connected is not tested by it, but any is while disconnected.
      {"Neighbours WiFi", "plomby", 1, -91, 1, ""},
      {"Guest", "", 1, -91, 0, "the signal is too weak (-91 dBm)"},
  };
  for (const Row& row : rows) {
    // A join changes the globals the next row would start from, so each row begins with the
    // defaults again.
    reset_wifi();
    // Written directly: the slider's function would drop the WiFi at -91 before the join is tried.
    wifi_signal_dbm = row.signal;
    wifi_connected = row.connected;
    const QString reason = wifi_connect(QString::fromUtf8(row.ssid), QString::fromUtf8(row.password), row.check);
    EXPECT_EQ(reason, QString::fromUtf8(row.reason)) << row.ssid << " / " << row.password;
    // A refused join ends even a good connection, also when the name asked for does not exist.
    EXPECT_EQ(wifi_connected, reason.isEmpty() ? 1 : 0) << row.ssid;
    if (reason.isEmpty()) {
      EXPECT_EQ(wifi_ssid, QString::fromUtf8(row.ssid));
    }
  }
}

TEST_F(WifiTest, AJoinKeepsThePasswordGivenOrTheNetworksOwnAndLogsItsOutcome) {
  // An address other than the default shows that the log takes the current one.
  wifi_ip_address = QStringLiteral("10.0.0.5");
  EXPECT_EQ(wifi_connect(QStringLiteral("Guest"), QStringLiteral("typed"), 1), QString());
  // Guest accepts any password, and the one given is kept, not the network's own.
  EXPECT_EQ(wifi_password, QStringLiteral("typed"));
  // Without the check the network's own password is the one used.
  EXPECT_EQ(wifi_connect(QStringLiteral("Neighbours WiFi"), QString(), 0), QString());
  EXPECT_EQ(wifi_ssid, QStringLiteral("Neighbours WiFi"));
  EXPECT_EQ(wifi_password, QStringLiteral("plomby"));
  // A failed join ends the connection, and leaves what was joined alone.
  EXPECT_FALSE(wifi_connect(QStringLiteral("Tarvelo"), QStringLiteral("nope"), 1).isEmpty());
  EXPECT_EQ(wifi_connected, 0);
  // The last joined name survives the failure, so a later Connect with no row chosen still has a
  // network to try.
  EXPECT_EQ(wifi_ssid, QStringLiteral("Neighbours WiFi"));
  EXPECT_EQ(wifi_lines(), QStringList({"Connected to Guest, IP 10.0.0.5", "Connected to Neighbours WiFi, IP 10.0.0.5",
                                       "Connect to Tarvelo failed: wrong password for Tarvelo"}));
}

TEST_F(WifiTest, DroppingLogsItsReasonOnlyWhileConnected) {
  wifi_drop(QStringLiteral("test"));
  // Nothing is connected any more, so the second reason is not logged.
  wifi_drop(QStringLiteral("again"));
  EXPECT_EQ(wifi_connected, 0);
  EXPECT_EQ(wifi_lines(), QStringList({"WiFi dropped: test"}));
}

TEST_F(WifiTest, ScanTextPadsCutsAndAlignsEachField) {
  wifi_network_count = 4;
  // The name column is 20 wide. This name is cut after "twenty-fiv", "Open" is padded, and the
  // third name fits exactly.
  wifi_networks[0] = {QStringLiteral("A name of twenty-five chars"), QString(), 13, 1, -30};
  wifi_networks[1] = {QStringLiteral("Open"), QString(), 1, 0, -95};
  wifi_networks[2] = {QStringLiteral("Exactly twenty chars"), QString(), 6, 1, -60};
  // Values beyond what the settings allow, set directly to overflow the columns: the signal has
  // three places and turns -100 into -10, the channel has two and turns 100 into 10.
  wifi_networks[3] = {QStringLiteral("Far"), QString(), 100, 1, -100};
  // Disconnected, so every entry lists its own signal and not the live one.
  wifi_connected = 0;
  // A secured network is listed as sec 5 and an open one as 0. Line breaks stand between the
  // entries, with none after the last.
  EXPECT_EQ(web_scan_text(),
            QStringLiteral("ssid: A name of twenty-fiv rssi: -30 chan: 13 sec: 5\n"
                           "ssid: Open                 rssi: -95 chan:  1 sec: 0\n"
                           "ssid: Exactly twenty chars rssi: -60 chan:  6 sec: 5\n"
                           // A number longer than its width keeps its first characters.
                           "ssid: Far                  rssi: -10 chan: 10 sec: 5"));
  wifi_network_count = 0;
  EXPECT_EQ(web_scan_text(), QString());
}

TEST_F(WifiTest, TheJoinedNetworkShowsTheLiveSignalTheOthersTheirOwn) {
  wifi_signal_dbm = -55;
  EXPECT_EQ(wifi_network_signal(0), -55);
  EXPECT_EQ(wifi_network_signal(1), -71);
  // The scan text follows the same rule as wifi_network_signal.
  EXPECT_TRUE(web_scan_text().startsWith(QStringLiteral("ssid: Tarvelo              rssi: -55")));
  wifi_connected = 0;
  // The stored -42 was never overwritten, so it shows again once the connection is gone.
  EXPECT_EQ(wifi_network_signal(0), -42);
}

TEST_F(WifiTest, PacketLossIsNeverAtZeroAlwaysAtAHundredAndDrawsFromItsOwnGenerator) {
  packet_loss_percent = 100;
  for (int i = 0; i < 200; ++i) ASSERT_TRUE(packet_lost());
  // At 0 % nothing is drawn: the sequence after is the one a fresh seed gives.
  packet_loss_percent = 50;
  // The 64 draws after this seed are the reference for the second series.
  seed_packet_loss(7);
  std::vector<bool> fresh;
  for (int i = 0; i < 64; ++i) fresh.push_back(packet_lost());
  seed_packet_loss(7);
  packet_loss_percent = 0;
  // One draw in these thousand calls would shift the generator, and the series below would no
  // longer match.
  for (int i = 0; i < 1000; ++i) ASSERT_FALSE(packet_lost());
  packet_loss_percent = 50;
  std::vector<bool> after_zero;
  for (int i = 0; i < 64; ++i) after_zero.push_back(packet_lost());
  EXPECT_EQ(after_zero, fresh);
  // Both outcomes must occur, or a generator that gives one answer for ever would pass the
  // comparison.
  EXPECT_NE(std::count(fresh.begin(), fresh.end(), true), 0);
  EXPECT_NE(std::count(fresh.begin(), fresh.end(), false), 0);
  // RND's sequence is the same whether packets are drawn between its draws or not.
  seed_random(11);
  // The two variables are initialized from left to right, so first really is the first draw after
  // the seed.
  double first = number(QStringLiteral("RND")), second = number(QStringLiteral("RND"));
  seed_random(11);
  double again_first = number(QStringLiteral("RND"));
  // The loss is still 50 here, and it has to be: at 0 these calls would draw nothing and prove
  // nothing about RND.
  for (int i = 0; i < 10; ++i) packet_lost();
  EXPECT_EQ(again_first, first);
  EXPECT_EQ(number(QStringLiteral("RND")), second);
}

TEST_F(WifiTest, LatencyMakesOnlyARunningProgramsStatementWait) {
  struct Row {
    int latency, state, prompt;
    bool waits;
  } rows[] = {{300, 1, 0, true}, {0, 1, 0, false}, {300, 1, 1, false}, {300, 0, 0, false}, {300, 2, 0, false},
              {300, 3, 0, false}};
  for (const Row& row : rows) {
    network_latency_ms = row.latency;
    run_state = row.state;
    at_prompt = row.prompt;
    // Cleared so that the wait of the first row is not seen in the rows that must not wait.
    pause_until = 0;
    apply_network_latency();
    // Waiting means going from state 1 to state 2 with an end time. Other states stay as they are,
    // and so does state 1 at the prompt.
    EXPECT_EQ(run_state, row.waits ? 2 : row.state) << row.latency << " " << row.state << " " << row.prompt;
    // The exact match needs a clock that stands still between the call and this line.
    EXPECT_EQ(pause_until, row.waits ? milliseconds_now() + 300 : 0);
  }
}

TEST_F(WifiTest, SettingsAreBroughtWithinTheirBoundsWhenApplied) {
  // A bad channel becomes 6, and a security other than 0 or 1 becomes 1. A signal is moved to the
  // nearest end instead, so -96 is -95 and -29 is -30.
  struct Row {
    int channel, security, signal;
    int want_channel, want_security, want_signal;
  } rows[] = {{1, 0, -30, 1, 0, -30},     {13, 1, -95, 13, 1, -95}, {0, 1, -96, 6, 1, -95},
              {14, 2, -29, 6, 1, -30},    {-5, -1, 0, 6, 1, -30},  {6, 1, -120, 6, 1, -95}};
  WifiSimSettings s;
  s.connected = 5;
  s.ssid = QStringLiteral("Here");
  s.wifi_password = QStringLiteral("pw");
  s.ip = QStringLiteral("10.0.0.2");
  s.gateway = QStringLiteral("10.0.0.1");
  s.ntp_time = QStringLiteral("01/02/2025 10:00");
  s.connected_signal = -200;
  // All six share one name, and applying does not merge them, so row i stays network i.
  for (const Row& row : rows) s.networks.push_back({QStringLiteral("N"), QString(), row.channel, row.security, row.signal});
  // Both are set above zero first, so that their return to zero can be seen.
  network_latency_ms = 500;
  packet_loss_percent = 20;
  apply_wifi_sim_settings(s);
  ASSERT_EQ(wifi_network_count, 6);
  for (size_t i = 0; i < std::size(rows); ++i) {
    EXPECT_EQ(wifi_networks[i].channel, rows[i].want_channel) << i;
    EXPECT_EQ(wifi_networks[i].security, rows[i].want_security) << i;
    EXPECT_EQ(wifi_networks[i].signal, rows[i].want_signal) << i;
  }
  // The 5 became 1, and the connection stands although its signal is -95: applying settings does
  // not drop the WiFi as the slider would.
  EXPECT_EQ(wifi_connected, 1);
  EXPECT_EQ(wifi_signal_dbm, -95);
  // Neither condition is kept: each start begins with none.
  EXPECT_EQ(network_latency_ms, 0);
  EXPECT_EQ(packet_loss_percent, 0);
  s.connected_signal = 10;
  apply_wifi_sim_settings(s);
  EXPECT_EQ(wifi_signal_dbm, -30);
  // What is applied is what is gathered back.
  WifiSimSettings back;
  gather_wifi_sim_settings(back);
  EXPECT_EQ(back.networks.size(), 6u);
  // Row 3 asked for channel 14. What comes back is the bounded value, not the one first given.
  EXPECT_EQ(back.networks[3].channel, 6);
  EXPECT_EQ(back.ssid, s.ssid);
  EXPECT_EQ(back.wifi_password, s.wifi_password);
  EXPECT_EQ(back.ip, s.ip);
  EXPECT_EQ(back.gateway, s.gateway);
  EXPECT_EQ(back.ntp_time, s.ntp_time);
  EXPECT_EQ(back.connected, 1);
  EXPECT_EQ(back.connected_signal, -30);
}

// The network's state goes to the settings file at exit and comes back from
// it at start, the passwords sealed in the file.
TEST_F(WifiTest, TheNetworksComeBackFromTheSettingsFileWithNoPasswordInTheClear) {
  // A folder of its own keeps the test away from any real settings and is deleted at the end of
  // the test.
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  reset_settings();
  reset_protected_text();
  // Both passes keep this order: reset, set the folder, then load, so that the load looks in this
  // folder.
  settings_folder = folder.path();
  load_settings();
  save_wifi_network(QStringLiteral("Attic"), QStringLiteral("Attic-Secret-9"), QStringLiteral("4"), 1);
  ASSERT_EQ(wifi_connect(QStringLiteral("Attic"), QStringLiteral("Attic-Secret-9"), 1), QString());
  set_wifi_signal_position(30);
  set_wifi_gateway(QStringLiteral("10.1.1.1"));
  set_network_latency(250);
  ASSERT_TRUE(save_settings());
  QFile file(settings_path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray bytes = file.readAll();
  // The raw bytes are searched for the passwords of the default networks too, not just for the new
  // one.
  for (const char* secret : {"Attic-Secret-9", "quenbly", "plomby"}) EXPECT_FALSE(bytes.contains(secret)) << secret;
  // Names stay readable in the file; only the passwords are sealed.
  EXPECT_TRUE(bytes.contains("SSID = Attic\r\n"));
  // Slider position 30 is -95 + 30 = -65 dBm.
  EXPECT_TRUE(bytes.contains("ConnectedSignal = -65\r\n"));

  // Without the resets the checks below would pass on values still in memory, even if nothing were
  // read from the file.
  reset_wifi();
  reset_settings();
  reset_protected_text();
  settings_folder = folder.path();
  load_settings();
  ASSERT_EQ(wifi_network_count, 4);
  EXPECT_EQ(wifi_networks[3].name, QStringLiteral("Attic"));
  EXPECT_EQ(wifi_networks[3].password, QStringLiteral("Attic-Secret-9"));
  EXPECT_EQ(wifi_networks[3].channel, 4);
  EXPECT_EQ(wifi_networks[0].password, QStringLiteral("quenbly"));
  // The live password is stored apart from the network's own and has to come back as well.
  EXPECT_EQ(wifi_password, QStringLiteral("Attic-Secret-9"));
  EXPECT_EQ(wifi_ssid, QStringLiteral("Attic"));
  EXPECT_EQ(wifi_signal_dbm, -65);
  EXPECT_EQ(wifi_gateway, QStringLiteral("10.1.1.1"));
  // 250 ms was set before the save, but a latency does not survive a restart.
  EXPECT_EQ(network_latency_ms, 0);
  // The folder is about to be deleted, so the settings must not go on pointing to it.
  reset_settings();
  reset_protected_text();
}

}  // namespace
