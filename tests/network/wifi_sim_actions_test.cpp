// What the WiFi Sim window's controls do: adding, updating and removing
// networks, Connect and Drop WiFi, the sliders and the labels.

#include "network_fixture.h"
#include "environment/status_bar.h"
#include "network/wifi_sim_actions.h"

using namespace tarvelo;
using tarvelo_test::NetworkFixture;

namespace {

using WifiSimActionsTest = NetworkFixture;

// Calls the functions behind the window's controls without a window and checks the network table,
// the live connection, and the log and status texts. The tests start with three networks and a
// connection to the first. The chosen row is shared state: choosing or saving a network sets
// wifi_selected_network, which Remove and Connect read afterwards. Only the first
// wifi_network_count entries of the table are in use, so the names are gathered up to that count.
QStringList network_names() {
  QStringList names;
  for (int i = 0; i < wifi_network_count; ++i) names << wifi_networks[static_cast<size_t>(i)].name;
  return names;
}

TEST_F(WifiSimActionsTest, AddUpdatesByExactNameOrAppendsAndRemoveMovesTheRestUp) {
  save_wifi_network(QStringLiteral("Cafe"), QStringLiteral("latte"), QStringLiteral("3"), 1);
  ASSERT_EQ(network_names(), QStringList({"Tarvelo", "Neighbours WiFi", "Guest", "Cafe"}));
  // This refers to the fourth slot and not to a network by name: after a removal further up, the
  // slot holds something else.
  const WifiNetwork& cafe = wifi_networks[3];
  EXPECT_EQ(cafe.password, QStringLiteral("latte"));
  EXPECT_EQ(cafe.channel, 3);
  EXPECT_EQ(cafe.security, 1);
  // Saving takes no signal value, so a new network gets -60.
  EXPECT_EQ(cafe.signal, -60);
  EXPECT_EQ(wifi_selected_network, 3);
  // The same name updates in place; another case is another network.
  save_wifi_network(QStringLiteral("Cafe"), QString(), QStringLiteral("11"), 0);
  save_wifi_network(QStringLiteral("cafe"), QString(), QStringLiteral("1"), 0);
  ASSERT_EQ(network_names(), QStringList({"Tarvelo", "Neighbours WiFi", "Guest", "Cafe", "cafe"}));
  EXPECT_EQ(wifi_networks[3].channel, 11);
  EXPECT_EQ(wifi_networks[3].security, 0);
  // An empty password is stored as it is; it does not mean that the old one is kept.
  EXPECT_EQ(wifi_networks[3].password, QString());
  EXPECT_EQ(wifi_networks[3].signal, -60);

  choose_wifi_network_row(1);
  remove_chosen_wifi_network();
  EXPECT_EQ(network_names(), QStringList({"Tarvelo", "Guest", "Cafe", "cafe"}));
  // The channel is checked besides the name because the whole entry has to move up.
  EXPECT_EQ(wifi_networks[1].channel, 1);
  // The choice is cleared because row 1 now holds Guest, and a second Remove would take that too.
  EXPECT_EQ(wifi_selected_network, -1);
  // Another network's removal leaves the connection as it was.
  EXPECT_EQ(wifi_connected, 1);
  // Nothing chosen: Remove does nothing.
  remove_chosen_wifi_network();
  EXPECT_EQ(wifi_network_count, 4);
  EXPECT_EQ(wifi_lines(), QStringList({"Network Cafe saved", "Network Cafe saved", "Network cafe saved",
                                       "Network Neighbours WiFi removed"}));
}

TEST_F(WifiSimActionsTest, ANinthNetworkIsRefusedYetOneOfTheEightStillUpdates) {
  // Three networks exist already, so Net 4 to Net 8 fill the table, and Net 8 sits at index 7.
  for (int i = 4; i <= 8; ++i) save_wifi_network(QStringLiteral("Net %1").arg(i), QString(), QStringLiteral("6"), 0);
  ASSERT_EQ(wifi_network_count, 8);
  // The last save chose index 7. Another value here shows whether the refused save touches the
  // choice.
  wifi_selected_network = 2;
  const qsizetype logged = wifi_lines().size();
  save_wifi_network(QStringLiteral("Ninth"), QString(), QStringLiteral("6"), 0);
  EXPECT_EQ(status_text, QStringLiteral("WiFi Sim: 8 networks at most"));
  EXPECT_EQ(wifi_network_count, 8);
  EXPECT_EQ(find_wifi_network(QStringLiteral("Ninth")), -1);
  EXPECT_EQ(wifi_selected_network, 2);
  EXPECT_EQ(wifi_lines().size(), logged);
  // The name is looked up before the table is tested for being full; the other way round, a full
  // table could no longer be edited.
  save_wifi_network(QStringLiteral("Net 8"), QStringLiteral("now secret"), QStringLiteral("9"), 1);
  EXPECT_EQ(wifi_network_count, 8);
  EXPECT_EQ(wifi_networks[7].password, QStringLiteral("now secret"));
  EXPECT_EQ(wifi_networks[7].channel, 9);
  EXPECT_EQ(wifi_selected_network, 7);
}

TEST_F(WifiSimActionsTest, AnEmptyNameIsRefusedAndChangesNothing) {
  // The name is tested before anything is stored or logged, whatever the other fields hold.
  save_wifi_network(QString(), QStringLiteral("pw"), QStringLiteral("3"), 1);
  EXPECT_EQ(status_text, QStringLiteral("WiFi Sim: type a network name first"));
  EXPECT_EQ(wifi_network_count, 3);
  EXPECT_TRUE(wifi_lines().isEmpty());
}

// A channel out of range is not moved to the nearest end: 14 becomes 6 and not 13. The whole text
// must be an integer, so 3.5 is 6, not 3. Spaces around it are allowed, 012 is decimal 12, and a
// number too large for an int counts as no number.
TEST_F(WifiSimActionsTest, AChannelOutsideOneToThirteenOrNotANumberIsSix) {
  struct Row {
    const char* text;
    int channel;
  } rows[] = {{"0", 6},  {"14", 6}, {"abc", 6}, {"", 6},  {"-3", 6}, {"3.5", 6},
              {"1", 1},  {"13", 13}, {" 7 ", 7}, {"012", 12}, {"99999999999", 6}};
  for (const Row& row : rows) {
    EXPECT_EQ(wifi_channel_from_text(QString::fromUtf8(row.text)), row.channel) << row.text;
    // The first row adds Cafe at index 3 and the others update it, so eleven rows do not overfill
    // the table.
    save_wifi_network(QStringLiteral("Cafe"), QString(), QString::fromUtf8(row.text), 1);
    EXPECT_EQ(wifi_networks[3].channel, row.channel) << row.text;
  }
}

TEST_F(WifiSimActionsTest, RemovingTheJoinedNetworkDropsTheWifi) {
  choose_wifi_network_row(0);
  remove_chosen_wifi_network();
  EXPECT_EQ(wifi_connected, 0);
  // The removal is logged before the drop that follows from it, and the drop names the removal as
  // its reason.
  EXPECT_EQ(wifi_lines(), QStringList({"Network Tarvelo removed", "WiFi dropped: Tarvelo was removed"}));
  // Connect with no row chosen tries the network last joined, which has gone.
  connect_chosen_wifi_network();
  // wifi_ssid still holds the removed name, so there is something to try and the lookup fails. The
  // status text stays short and the log has the full reason.
  EXPECT_EQ(status_text, QStringLiteral("WiFi Sim: could not connect to Tarvelo"));
  EXPECT_EQ(wifi_lines().last(),
            QStringLiteral("Connect to Tarvelo failed: there is no network called Tarvelo (add it in the WiFi Sim window)"));
}

TEST_F(WifiSimActionsTest, ConnectJoinsTheChosenRowWithoutAPasswordAndKeepsItsOwn) {
  // A wrong live password shows that joining a chosen row does not test it, and that the network's
  // own replaces it.
  wifi_password = QStringLiteral("a typo");
  choose_wifi_network_row(1);
  connect_chosen_wifi_network();
  EXPECT_EQ(wifi_connected, 1);
  EXPECT_EQ(wifi_ssid, QStringLiteral("Neighbours WiFi"));
  EXPECT_EQ(wifi_password, QStringLiteral("plomby"));
  // A row past the list chooses none: Connect joins wifi_ssid again.
  choose_wifi_network_row(7);
  // Row 7 of three networks means no choice; it is not moved to the last row.
  EXPECT_EQ(wifi_selected_network, -1);
  // Dropping leaves wifi_ssid alone, which is what lets the next Connect find the same network.
  drop_wifi_from_window();
  connect_chosen_wifi_network();
  EXPECT_EQ(wifi_connected, 1);
  EXPECT_EQ(wifi_ssid, QStringLiteral("Neighbours WiFi"));
  EXPECT_EQ(wifi_lines(), QStringList({"Connected to Neighbours WiFi, IP 192.168.1.50",
                                       "WiFi dropped: dropped in the WiFi Sim window",
                                       "Connected to Neighbours WiFi, IP 192.168.1.50"}));
}

TEST_F(WifiSimActionsTest, TheSignalBelowMinusNinetyDropsTheWifiAndKeepsItFromJoining) {
  // The position counts up from -95 dBm, so 5 is -90, which still holds the connection, and 4 is
  // -91, which does not.
  set_wifi_signal_position(5);
  EXPECT_EQ(wifi_signal_dbm, -90);
  EXPECT_EQ(wifi_connected, 1);
  set_wifi_signal_position(4);
  EXPECT_EQ(wifi_signal_dbm, -91);
  EXPECT_EQ(wifi_connected, 0);
  EXPECT_EQ(wifi_lines(), QStringList({"WiFi dropped: the signal is too weak"}));
  // Name and password are right here, so the signal is the only reason left to refuse.
  EXPECT_EQ(wifi_connect(QStringLiteral("Tarvelo"), QStringLiteral("quenbly"), 1),
            QStringLiteral("the signal is too weak (-91 dBm)"));
  connect_chosen_wifi_network();
  EXPECT_EQ(status_text, QStringLiteral("WiFi Sim: could not connect to Tarvelo"));
  // Past the slider's ends: its ends.
  set_wifi_signal_position(80);
  // 80 would be -95 + 80 = -15, which is held at -30; below, -5 would be -100 and is held at -95.
  EXPECT_EQ(wifi_signal_dbm, -30);
  set_wifi_signal_position(-5);
  EXPECT_EQ(wifi_signal_dbm, -95);
}

TEST_F(WifiSimActionsTest, TheConditionsAndFieldsSetTheStateTheLabelsShow) {
  EXPECT_EQ(wifi_connection_label_text(),
            QStringLiteral("Connected to Tarvelo   IP 192.168.1.50   gateway 192.168.1.1"));
  set_wifi_ip_address(QStringLiteral("10.0.0.9"));
  set_wifi_gateway(QStringLiteral("10.0.0.1"));
  set_ntp_time_text(QStringLiteral("01/02/2025 10:00"));
  // The label is built from the current values, so new addresses show without joining again.
  EXPECT_EQ(wifi_connection_label_text(), QStringLiteral("Connected to Tarvelo   IP 10.0.0.9   gateway 10.0.0.1"));
  EXPECT_EQ(ntp_time_text, QStringLiteral("01/02/2025 10:00"));
  set_network_latency(2500);
  set_packet_loss(-1);
  set_wifi_signal_position(12);
  // 2500 ms was cut to 2000 and a loss of -1 raised to 0, so the labels show the values stored,
  // not those asked for. Position 12 is -95 + 12 = -83 dBm.
  EXPECT_EQ(network_latency_label_text(), QStringLiteral("2000 ms"));
  EXPECT_EQ(packet_loss_label_text(), QStringLiteral("0 %"));
  EXPECT_EQ(wifi_signal_label_text(), QStringLiteral("-83 dBm"));
  set_packet_loss(35);
  EXPECT_EQ(packet_loss_percent, 35);
  drop_wifi_from_window();
  EXPECT_EQ(wifi_connection_label_text(),
            QStringLiteral("Not connected (WEB commands that need the network give an error)"));
}

}  // namespace
