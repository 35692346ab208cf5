// The WiFi Sim window as a user meets it: the list and labels the state
// gives, adding, updating and removing networks through its fields, the
// limit of eight, the channel rule, Connect, the Signal slider, the
// settings file it survives an exit through, and the log it follows.

#include <gtest/gtest.h>
#include <QFile>
#include "app_fixture.h"
#include "environment/numbers.h"
#include "environment/settings.h"
#include "network/log_view.h"
#include "network/network_log.h"
#include "network/wifi.h"
#include "network/wifi_sim_window.h"
#include "platform/desktop.h"
#include "platform/events.h"

namespace tarvelo {
namespace {

// Fixture whose helpers act as the user does: they change a control and then post the event that
// tells the window about it. Setting a control's value is not enough, as the window's handlers run
// from the dispatched event.
struct WifiSimTest : AppTest {
  void TearDown() override {
    // A settings file left behind would bring its networks into a later start, as the exit test
    // shows.
    QFile::remove(settings_path);
    AppTest::TearDown();
  }
  // Serves lists and edit fields as well as buttons, since they report through the same change
  // event.
  void press(int control) {
    post_control_event(window_wifi_sim, control, control_change);
    dispatch_waiting();
  }
  void choose_row(int row) {
    // The selection comes first, because the handler run by press() fills the fields from the
    // chosen row.
    set_control_selection(control_wifi_network_list, row);
    press(control_wifi_network_list);
  }
  // The fields typed, the box set, then Add / Update.
  void add(const QString& name, const QString& password, const QString& channel, int wpa2) {
    set_control_text(control_wifi_name, name);
    set_control_text(control_wifi_password, password);
    set_control_text(control_wifi_channel, channel);
    // Item 0 of the security box is Open and item 1 is WPA2.
    set_control_selection(control_wifi_security, wpa2 ? 1 : 0);
    press(control_wifi_add_update);
  }
  // A row is one string with tabs between its five columns: name, password dots, signal, channel
  // and security.
  static QStringList rows() {
    QStringList texts;
    for (int i = 0; i < control_item_count(control_wifi_network_list); ++i)
      texts << control_item_text(control_wifi_network_list, i);
    return texts;
  }
  static QString log_text() { return control_text(control_wifi_log); }
};

TEST_F(WifiSimTest, TheWindowShowsTheBuiltInNetworksAndTheConnection) {
  // The dots say that a password is set, not how long it is: five letters and fifteen give the
  // same eight dots in the tests below. Guest has no password, so its column is empty.
  EXPECT_EQ(rows(), QStringList({"Tarvelo\t••••••••\t-42 dBm\t6\tWPA2", "Neighbours WiFi\t••••••••\t-71 dBm\t11\tWPA2",
                                 "Guest\t\t-80 dBm\t1\tOpen"}));
  EXPECT_EQ(control_text(control_wifi_connection_label),
            QStringLiteral("Connected to Tarvelo   IP 192.168.1.50   gateway 192.168.1.1"));
  EXPECT_TRUE(control_enabled(control_wifi_drop));
  EXPECT_EQ(control_text(control_wifi_channel), QStringLiteral("6"));
  EXPECT_EQ(control_selection(control_wifi_security), 1);
  EXPECT_EQ(control_text(control_wifi_ip_address), QStringLiteral("192.168.1.50"));
  EXPECT_EQ(control_text(control_wifi_gateway), QStringLiteral("192.168.1.1"));
  // In both pairs these tests check, the reading is the slider position minus 95: 53 gives -42
  // dBm, and 4 gives -91 dBm.
  EXPECT_EQ(control_state(control_wifi_signal), 53);
  EXPECT_EQ(control_text(control_wifi_signal_value), QStringLiteral("-42 dBm"));
  EXPECT_EQ(control_text(control_wifi_latency_value), QStringLiteral("0 ms"));
  EXPECT_EQ(control_text(control_wifi_loss_value), QStringLiteral("0 %"));
  EXPECT_EQ(control_text(control_wifi_ntp_hint), QStringLiteral("dd/mm/yyyy hh:mm:ss  (blank: PC clock)"));
  EXPECT_EQ(control_tooltip(control_wifi_connect),
            QStringLiteral("Connect to the chosen network, as if OPTION WIFI had been set for it"));
  EXPECT_EQ(control_tooltip(control_open_network_messages),
            QStringLiteral("MQTT messages, UDP packets, replies for TCP CLIENT REQUEST, save and replay"));

  // The contents above were read before the window was shown, so they must be filled in at the
  // start and not on opening.
  post_menu_event(window_main, menu_view_wifi_sim);
  dispatch_waiting();
  EXPECT_TRUE(window_shown(window_wifi_sim));
  EXPECT_TRUE(menu_item_checked(menu_view_wifi_sim));
  EXPECT_EQ(window_inner_rect(window_wifi_sim).width, 470);
  EXPECT_EQ(window_inner_rect(window_wifi_sim).height, 640);
  press(control_open_network_messages);
  EXPECT_TRUE(window_shown(window_network_messages));
}

TEST_F(WifiSimTest, AddUpdateAndRemoveGoThroughTheFieldsAndTheList) {
  // A new name is appended after the three built-in networks, starts at -60 dBm and becomes the
  // selected row.
  add(QStringLiteral("Workshop"), QStringLiteral("bench"), QStringLiteral("3"), 1);
  ASSERT_EQ(rows().size(), 4);
  EXPECT_EQ(rows()[3], QStringLiteral("Workshop\t••••••••\t-60 dBm\t3\tWPA2"));
  // The list shows just dots, so the stored password is read from wifi_networks.
  EXPECT_EQ(wifi_networks[3].password, QStringLiteral("bench"));
  EXPECT_EQ(control_selection(control_wifi_network_list), 3);

  // Choosing Guest fills the fields from it and moves the selection away from Workshop. The update
  // that follows must therefore find its entry by the typed name, not by the chosen row.
  choose_row(2);
  EXPECT_EQ(control_text(control_wifi_name), QStringLiteral("Guest"));
  EXPECT_EQ(control_text(control_wifi_password), QString());
  EXPECT_EQ(control_text(control_wifi_channel), QStringLiteral("1"));
  EXPECT_EQ(control_selection(control_wifi_security), 0);

  // The exact name updates that entry in place.
  add(QStringLiteral("Workshop"), QStringLiteral("lathe"), QStringLiteral("9"), 0);
  ASSERT_EQ(rows().size(), 4);
  // The dots remain although the network is now Open: they follow the stored password, not the
  // security setting.
  EXPECT_EQ(rows()[3], QStringLiteral("Workshop\t••••••••\t-60 dBm\t9\tOpen"));

  // With row 1 gone the later rows move up, and the selection is cleared so that it doesn't point
  // at a neighbour of the removed network.
  choose_row(1);
  press(control_wifi_remove);
  EXPECT_EQ(rows(), QStringList({"Tarvelo\t••••••••\t-42 dBm\t6\tWPA2", "Guest\t\t-80 dBm\t1\tOpen",
                                 "Workshop\t••••••••\t-60 dBm\t9\tOpen"}));
  EXPECT_EQ(control_selection(control_wifi_network_list), -1);
  // Removing the joined network drops the WiFi.
  choose_row(0);
  // Row 0 is Tarvelo, the network joined at the start, so its removal must also end the
  // connection, disable Drop and leave a log line.
  press(control_wifi_remove);
  EXPECT_FALSE(wifi_connected);
  EXPECT_EQ(control_text(control_wifi_connection_label),
            QStringLiteral("Not connected (WEB commands that need the network give an error)"));
  EXPECT_FALSE(control_enabled(control_wifi_drop));
  EXPECT_TRUE(wifi_log_lines_without_stamps().endsWith(QStringLiteral("WiFi dropped: Tarvelo was removed")));
}

TEST_F(WifiSimTest, ANinthNetworkIsRefusedYetOneOfTheEightStillUpdates) {
  // Three built-in networks and five more make eight. "Net 1" to "Net 5" take rows 3 to 7.
  for (int i = 1; i <= 5; ++i) add(QStringLiteral("Net %1").arg(i), QString(), QStringLiteral("1"), 0);
  ASSERT_EQ(rows().size(), 8);
  add(QStringLiteral("Ninth"), QString(), QStringLiteral("1"), 0);
  EXPECT_EQ(rows().size(), 8);
  EXPECT_EQ(status_text, QStringLiteral("WiFi Sim: 8 networks at most"));
  // The limit applies to new names. "Net 5" is already at row 7, so it can still be changed while
  // the list is full.
  add(QStringLiteral("Net 5"), QStringLiteral("pw"), QStringLiteral("13"), 1);
  EXPECT_EQ(rows()[7], QStringLiteral("Net 5\t••••••••\t-60 dBm\t13\tWPA2"));
  EXPECT_EQ(wifi_networks[7].password, QStringLiteral("pw"));
  // An empty name is refused too.
  add(QString(), QString(), QStringLiteral("1"), 0);
  EXPECT_EQ(status_text, QStringLiteral("WiFi Sim: type a network name first"));
}

TEST_F(WifiSimTest, AChannelOfZeroFourteenOrTextIsSix) {
  // Channels 1 to 13 are kept, and both ends are tried. What lies outside them, or is no number,
  // becomes 6.
  const char* typed[] = {"0", "14", "six", "", "-3", "1", "13"};
  const char* shown[] = {"6", "6", "6", "6", "6", "1", "13"};
  for (size_t i = 0; i < std::size(typed); ++i) {
    // The first pass adds Workshop and the later ones update it, so the result stays in row 3.
    // Section 3, counted from 0, is the channel column.
    add(QStringLiteral("Workshop"), QString(), QString::fromLatin1(typed[i]), 0);
    EXPECT_EQ(rows()[3].section(u'\t', 3, 3), QString::fromLatin1(shown[i])) << typed[i];
  }
}

TEST_F(WifiSimTest, ConnectJoinsTheChosenRowAndTheSignalSliderDropsBelowMinusNinety) {
  choose_row(1);
  // The list and the field never show a password; the field holds it whole.
  EXPECT_TRUE(field_hides_text(control_wifi_password));
  EXPECT_EQ(control_text(control_wifi_password), QStringLiteral("plomby"));
  // Joining changes the row's signal from its own -71 dBm to the live -42 dBm, which is the
  // slider's reading and not a property of the network.
  press(control_wifi_connect);
  EXPECT_EQ(wifi_ssid, QStringLiteral("Neighbours WiFi"));
  EXPECT_EQ(wifi_password, QStringLiteral("plomby"));
  // The joined network shows the live signal.
  EXPECT_EQ(rows()[1], QStringLiteral("Neighbours WiFi\t••••••••\t-42 dBm\t11\tWPA2"));

  // Position 4 reads -91 dBm, one step past the -90 at which the connection is still held.
  move_wifi_slider(control_wifi_signal, 4);
  dispatch_waiting();
  EXPECT_FALSE(wifi_connected);
  EXPECT_EQ(control_text(control_wifi_signal_value), QStringLiteral("-91 dBm"));
  EXPECT_TRUE(wifi_log_lines_without_stamps().endsWith(QStringLiteral("WiFi dropped: the signal is too weak")));
  // The slider hasn't moved since the drop, so joining again must fail for the same weak signal.
  press(control_wifi_connect);
  EXPECT_EQ(status_text, QStringLiteral("WiFi Sim: could not connect to Neighbours WiFi"));

  // Nothing is dispatched between these moves and the checks, so the values and their labels must
  // follow the slider at once.
  move_wifi_slider(control_wifi_latency, 750);
  move_wifi_slider(control_wifi_loss, 25);
  EXPECT_EQ(network_latency_ms, 750);
  EXPECT_EQ(packet_loss_percent, 25);
  EXPECT_EQ(control_text(control_wifi_latency_value), QStringLiteral("750 ms"));
  EXPECT_EQ(control_text(control_wifi_loss_value), QStringLiteral("25 %"));

  // The typed text reaches the setting through the field's change event, which press() posts.
  set_control_text(control_wifi_ip_address, QStringLiteral("10.1.1.7"));
  press(control_wifi_ip_address);
  set_control_text(control_wifi_ntp_time, QStringLiteral("01/02/2025 10:00"));
  press(control_wifi_ntp_time);
  EXPECT_EQ(wifi_ip_address, QStringLiteral("10.1.1.7"));
  EXPECT_EQ(ntp_time_text, QStringLiteral("01/02/2025 10:00"));
}

TEST_F(WifiSimTest, TheNetworksSurviveAnExitThroughTheFileWithNoPasswordInTheClear) {
  // The added network is also joined, so the file must bring back the connection as well as the
  // list.
  add(QStringLiteral("Workshop"), QStringLiteral("lathe-and-bench"), QStringLiteral("3"), 1);
  choose_row(3);
  press(control_wifi_connect);
  ASSERT_TRUE(save_settings());
  QFile file(settings_path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray text = file.readAll();
  file.close();
  EXPECT_TRUE(text.contains("Workshop"));
  // The raw bytes are searched, so a password in the clear would be found wherever in the file it
  // stood.
  for (const char* password : {"lathe-and-bench", "quenbly", "plomby"}) EXPECT_FALSE(text.contains(password)) << password;

  // reset_wifi() clears the state in memory after the exit. What the new start shows must then
  // come from the file, and a fourth row can't be a built-in network.
  shut_down_application();
  reset_wifi();
  start_application({});
  dispatch_waiting();
  ASSERT_EQ(rows().size(), 4);
  // Workshop returns with the live -42 dBm instead of its own -60, which shows that it is joined
  // again.
  EXPECT_EQ(rows()[3], QStringLiteral("Workshop\t••••••••\t-42 dBm\t3\tWPA2"));
  EXPECT_EQ(rows()[0], QStringLiteral("Tarvelo\t••••••••\t-42 dBm\t6\tWPA2"));
  EXPECT_EQ(control_text(control_wifi_connection_label),
            QStringLiteral("Connected to Workshop   IP 192.168.1.50   gateway 192.168.1.1"));
  // The password comes back whole, so the file holds it in a form that can be turned back into the
  // original.
  EXPECT_EQ(wifi_password, QStringLiteral("lathe-and-bench"));
}

TEST_F(WifiSimTest, TheLogShowsTheLastLinesAfterOneTellingHowManyWentBefore) {
  // The window is opened first; from then on tick() brings its log view up to date with the lines
  // added since the last one.
  post_menu_event(window_main, menu_view_wifi_sim);
  dispatch_waiting();
  for (int i = 0; i < 10; ++i) network_log_add(QStringLiteral("line %1").arg(i));
  tick();
  EXPECT_EQ(log_text(), log_lines(wifi_log).join(u'\n'));
  // Past the limit by lines, shown step by step and in one go.
  for (int i = 10; i < 2050; ++i) network_log_add(QStringLiteral("line %1").arg(i));
  tick();
  EXPECT_EQ(log_text(), log_lines(wifi_log).join(u'\n'));
  for (int i = 2050; i < 2105; ++i) {
    network_log_add(QStringLiteral("line %1").arg(i));
    if (i % 7 == 0) tick();
  }
  tick();
  const QStringList shown = log_text().split(u'\n');
  // The line that counts the dropped ones takes a place within the limit, so the view holds one
  // log line fewer than network_log_line_limit.
  ASSERT_EQ(shown.size(), network_log_line_limit);
  EXPECT_EQ(shown.front(), QStringLiteral("(%1 earlier lines dropped)").arg(wifi_log.dropped));
  // Only the end is compared, because a time stamp stands before the text.
  EXPECT_TRUE(shown.back().endsWith(QStringLiteral("  line 2104")));
  EXPECT_EQ(shown, log_lines(wifi_log));
  // Lines past the byte limit go too; a huge line is shown cut, the log
  // keeping it whole.
  for (int i = 0; i < 16; ++i) network_log_add(QString(300000, u'y'));
  tick();
  QStringList expected = log_lines(wifi_log);
  // Sixteen lines of 300000 letters were added, yet fewer than sixteen remain, counting the one
  // that tells how many were dropped. The byte limit must have removed them, as the line limit is
  // far higher.
  ASSERT_LT(expected.size(), 16);
  EXPECT_EQ(expected.front(), QStringLiteral("(%1 earlier lines dropped)").arg(wifi_log.dropped));
  // The ten characters beyond the 300000 are the stamp and the two spaces after it.
  EXPECT_EQ(expected.back().size(), 300010);
  // The expected lines are cut as the view cuts them. The stamp uses ten of the characters shown,
  // which leaves shown_line_limit - 10 letters before the ellipsis.
  for (QString& line : expected) line = shown_log_line(line);
  EXPECT_EQ(log_text(), expected.join(u'\n'));
  EXPECT_TRUE(log_text().endsWith(QString(shown_line_limit - 10, u'y') + QChar(0x2026)));
}

}  // namespace
}  // namespace tarvelo
