// The WiFi Sim window's controls as procedures over the network's state
// (network/wifi): adding, updating and removing networks, Connect and
// Drop, the sliders and fields, and the labels' texts. The window itself
// only reads its controls and calls these.

#include "network/wifi_sim_actions.h"
#include <algorithm>
#include "environment/status_bar.h"
#include "network/network_log.h"
#include "network/wifi_sim_window.h"
#include "network/wifi.h"

namespace tarvelo {

// Turns the values read from the window's controls into bounded changes of the shared network
// state, and builds the label texts from that same state. Row numbers are tested against
// wifi_network_count each time they are used, since the list can shrink after a row was chosen.
// Changes to the list, the sliders and the IP address end in refresh_wifi_sim_window, which reads
// the state back through the label functions here, so the state has to be written first.
static bool valid_row(int row) { return row >= 0 && row < wifi_network_count; }

void choose_wifi_network_row(int row) { wifi_selected_network = valid_row(row) ? row : -1; }

// Text that does not parse as a whole number (empty, "6.5", too large for an int) leaves ok false
// and gives 6 directly; " 11 " gives 11, while "14" parses and is turned into 6 by the bounds
// check.
int wifi_channel_from_text(const QString& text) {
  bool ok = false;
  int channel = text.trimmed().toInt(&ok, 10);
  return ok ? wifi_channel_within_bounds(channel) : 6;
}

// The name is the key: saving under a changed name appends a second network and leaves the old one
// as it was.
void save_wifi_network(const QString& name, const QString& password, const QString& channel_text, int wpa2) {
  if (name.isEmpty()) {
    set_status_text(QStringLiteral("WiFi Sim: type a network name first"));
    return;
  }
  int index = find_wifi_network(name);
  if (index < 0) {
    // The limit stops new names only; a network already in a full list can still be updated.
    if (wifi_network_count >= max_wifi_networks) {
      set_status_text(QStringLiteral("WiFi Sim: ") + QString::number(max_wifi_networks) +
                      QStringLiteral(" networks at most"));
      return;
    }
    // The old count is the new index: with 3 networks the new one takes index 3 and the count
    // becomes 4.
    index = wifi_network_count++;
    wifi_networks[static_cast<size_t>(index)] = WifiNetwork();
    wifi_networks[static_cast<size_t>(index)].signal = -60;
  }
  WifiNetwork& network = wifi_networks[static_cast<size_t>(index)];
  network.name = name;
  network.password = password;
  network.channel = wifi_channel_from_text(channel_text);
  network.security = wpa2 ? 1 : 0;
  wifi_selected_network = index;
  network_log_add(QStringLiteral("Network ") + name + QStringLiteral(" saved"));
  refresh_wifi_sim_window();
}

void remove_chosen_wifi_network() {
  if (!valid_row(wifi_selected_network)) return;
  // Copied, not referenced, because the shift below overwrites this slot while the name is still
  // needed for the log and the drop.
  const QString name = wifi_networks[static_cast<size_t>(wifi_selected_network)].name;
  auto first = wifi_networks.begin() + wifi_selected_network;
  // Closes the gap and keeps the order: removing row 1 of 4 moves rows 2 and 3 to 1 and 2, then
  // the freed slot 3 is cleared. For the last row the range is empty and nothing moves.
  std::move(first + 1, wifi_networks.begin() + wifi_network_count, first);
  --wifi_network_count;
  wifi_networks[static_cast<size_t>(wifi_network_count)] = WifiNetwork();
  // The old index would now point at the following network, or past the end.
  wifi_selected_network = -1;
  network_log_add(QStringLiteral("Network ") + name + QStringLiteral(" removed"));
  if (wifi_connected && wifi_ssid == name) wifi_drop(name + QStringLiteral(" was removed"));
  refresh_wifi_sim_window();
}

void connect_chosen_wifi_network() {
  const QString name =
      valid_row(wifi_selected_network) ? wifi_networks[static_cast<size_t>(wifi_selected_network)].name : wifi_ssid;
  if (!wifi_connect(name, QString(), 0).isEmpty())
    set_status_text(QStringLiteral("WiFi Sim: could not connect to ") + name);
}

void drop_wifi_from_window() { wifi_drop(QStringLiteral("dropped in the WiFi Sim window")); }

void set_wifi_ip_address(const QString& address) {
  wifi_ip_address = address;
  refresh_wifi_sim_window();
}

void set_wifi_gateway(const QString& gateway) { wifi_gateway = gateway; }

void set_ntp_time_text(const QString& text) { ntp_time_text = text; }

void set_wifi_signal_position(int position) {
  // Position 0 is -95 dBm, 35 is -60 and 65 is -30; the clamp comes before the offset, so 90 also
  // gives -30.
  wifi_signal_dbm = std::clamp(position, 0, strongest_wifi_signal - weakest_wifi_signal) + weakest_wifi_signal;
  // Position 5 (-90 dBm) keeps the connection, position 4 (-91 dBm) drops it.
  if (wifi_connected && wifi_signal_dbm < too_weak_below) wifi_drop(QStringLiteral("the signal is too weak"));
  refresh_wifi_sim_window();
}

void set_network_latency(int ms) {
  network_latency_ms = std::clamp(ms, 0, longest_network_latency_ms);
  refresh_wifi_sim_window();
}

void set_packet_loss(int percent) {
  packet_loss_percent = std::clamp(percent, 0, 100);
  refresh_wifi_sim_window();
}

QString wifi_connection_label_text() {
  if (!wifi_connected) return QStringLiteral("Not connected (WEB commands that need the network give an error)");
  return QStringLiteral("Connected to ") + wifi_ssid + QStringLiteral("   IP ") + wifi_ip_address +
         QStringLiteral("   gateway ") + wifi_gateway;
}

QString wifi_signal_label_text() { return QString::number(wifi_signal_dbm) + QStringLiteral(" dBm"); }
QString network_latency_label_text() { return QString::number(network_latency_ms) + QStringLiteral(" ms"); }
QString packet_loss_label_text() { return QString::number(packet_loss_percent) + QStringLiteral(" %"); }

}  // namespace tarvelo
