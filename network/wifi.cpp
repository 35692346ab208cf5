// The simulated WiFi world: the networks WEB SCAN finds, the connection the
// WebMite holds, the latency and packet loss, and the rules for joining and
// dropping a network. It lives for the whole process, untouched by runs;
// the WiFi Sim window's actions are wifi_sim_actions', the log network_log's.

#include "network/wifi.h"
#include <algorithm>
#include <random>
#include "interpreter/immediate.h"
#include "interpreter/run.h"
#include "network/network_log.h"
#include "network/wifi_sim_window.h"
#include "platform/clock.h"

namespace tarvelo {

// Holds the simulated networks and the one live connection in globals that the statements and the
// WiFi windows share. Joining looks the name up, tests it for a reason to refuse, and sets the
// connection or drops it. Latency and loss are separate steps that the network statements call for
// themselves, latency first. The settings functions copy this state in and out, and only the first
// wifi_network_count entries of the array count.
std::array<WifiNetwork, max_wifi_networks> wifi_networks;
int wifi_network_count = 0;
int wifi_selected_network = -1;
int wifi_connected = 1;
QString wifi_ssid;
QString wifi_password;
QString wifi_ip_address;
QString wifi_gateway;
int wifi_signal_dbm = -42;
int network_latency_ms = 0;
int packet_loss_percent = 0;
QString ntp_time_text;

// Starts from a random seed, so losses differ from one process to the next; seed_packet_loss makes
// the sequence repeatable.
static std::mt19937_64 loss_generator{std::random_device{}()};

const std::array<WifiNetwork, 3>& built_in_wifi_networks() {
  static const std::array<WifiNetwork, 3> networks = {{
      {QStringLiteral("Tarvelo"), QStringLiteral("quenbly"), 6, 1, -42},
      {QStringLiteral("Neighbours WiFi"), QStringLiteral("plomby"), 11, 1, -71},
      {QStringLiteral("Guest"), QString(), 1, 0, -80},
  }};
  return networks;
}

void set_default_wifi_networks() {
  const auto& built_in = built_in_wifi_networks();
  // Only the first three places are written. Later ones may keep old entries, which the count
  // below puts out of reach.
  std::copy(built_in.begin(), built_in.end(), wifi_networks.begin());
  wifi_network_count = static_cast<int>(built_in.size());
}

int find_wifi_network(const QString& ssid) {
  // Names are compared exactly, upper and lower case apart, and of two networks with the same name
  // the first is found.
  for (int i = 0; i < wifi_network_count; ++i)
    if (wifi_networks[static_cast<size_t>(i)].name == ssid) return i;
  return -1;
}

int wifi_network_signal(int index) {
  if (index < 0 || index >= wifi_network_count) return weakest_wifi_signal;
  const WifiNetwork& network = wifi_networks[static_cast<size_t>(index)];
  // The connected network shows the live signal, not its stored one: if the live signal is moved
  // to -60, the scan shows -60 for it although -42 stays in the list.
  return wifi_connected && network.name == wifi_ssid ? wifi_signal_dbm : network.signal;
}

static QString connect_refusal(const QString& ssid, const QString& password, int check_password, int index) {
  if (ssid.isEmpty()) return QStringLiteral("no network name (use OPTION WIFI or WEB CONNECT ssid$, password$)");
  // This test must come before the array is used, since a name that was not found has index -1.
  if (index < 0) return QStringLiteral("there is no network called ") + ssid + QStringLiteral(" (add it in the WiFi Sim window)");
  // Security 1 is the only kind that asks for a password; on an open network whatever the program
  // gives is accepted.
  const WifiNetwork& network = wifi_networks[static_cast<size_t>(index)];
  if (check_password && network.security == 1 && password != network.password)
    return QStringLiteral("wrong password for ") + ssid;
  // The live signal belongs to the connection: joining another network
  // while connected does not test that network's stored signal.
  if (wifi_signal_dbm < too_weak_below && (ssid == wifi_ssid || !wifi_connected))
    return QStringLiteral("the signal is too weak (") + QString::number(wifi_signal_dbm) + QStringLiteral(" dBm)");
  return QString();
}

QString wifi_connect(const QString& ssid, const QString& password, int check_password) {
  const int index = find_wifi_network(ssid);
  QString reason = connect_refusal(ssid, password, check_password, index);
  if (reason.isEmpty()) {
    wifi_ssid = ssid;
    // An empty reason means the index was valid. When the password was not checked, the network's
    // own is kept, so that a later WEB CONNECT without arguments, which does check it, is
    // accepted.
    wifi_password = check_password ? password : wifi_networks[static_cast<size_t>(index)].password;
    wifi_connected = 1;
    network_log_add(QStringLiteral("Connected to ") + ssid + QStringLiteral(", IP ") + wifi_ip_address);
  } else {
    network_log_add(QStringLiteral("Connect to ") + ssid + QStringLiteral(" failed: ") + reason);
    // A refused attempt also ends a connection to another network. The name and password of the
    // last one joined are kept.
    wifi_connected = 0;
  }
  refresh_wifi_sim_window();
  return reason;
}

void wifi_drop(const QString& reason) {
  // Dropping when already disconnected writes no second log line, but the window is still
  // refreshed.
  if (wifi_connected) {
    wifi_connected = 0;
    network_log_add(QStringLiteral("WiFi dropped: ") + reason);
  }
  refresh_wifi_sim_window();
}

bool packet_lost() {
  if (packet_loss_percent <= 0) return false;
  std::uniform_int_distribution<int> draw(0, 99);
  // The draw is one of 0 to 99: at 25 percent the 25 values 0 to 24 are lost, and at 100 every
  // packet is. At 0 the generator is not used, so a seeded sequence does not advance.
  return draw(loss_generator) < packet_loss_percent;
}

void seed_packet_loss(uint64_t seed) { loss_generator.seed(seed); }

void apply_network_latency() {
  // Latency applies only to a running program, not at the prompt. After the first call run_state
  // is 2, so a second one in the same statement does not lengthen the pause.
  if (network_latency_ms <= 0 || run_state != 1 || at_prompt) return;
  pause_until = milliseconds_now() + network_latency_ms;
  run_state = 2;
}

// A number right-aligned in width characters; a longer one keeps only its
// first characters.
static QString right_aligned(int number, qsizetype width) {
  QString text = QString::number(number);
  return text.size() >= width ? text.left(width) : text.rightJustified(width, u' ');
}

QString web_scan_text() {
  QStringList lines;
  for (int i = 0; i < wifi_network_count; ++i) {
    const WifiNetwork& network = wifi_networks[static_cast<size_t>(i)];
    // Names are cut or padded to 20 characters to keep the columns in line. Channel 6 is written
    // as " 6", and security 1 as 5 and 0 as 0.
    lines << QStringLiteral("ssid: ") + network.name.left(20).leftJustified(20, u' ') + QStringLiteral(" rssi: ") +
                 right_aligned(wifi_network_signal(i), 3) + QStringLiteral(" chan: ") +
                 right_aligned(network.channel, 2) + QStringLiteral(" sec: ") +
                 QString::number(network.security * 5);
  }
  return lines.join(u'\n');
}

// ---- the settings ----

static int clamped_signal(int dbm) { return std::clamp(dbm, weakest_wifi_signal, strongest_wifi_signal); }

// A channel outside 1 to 13 is replaced, not moved to the nearest bound: both 0 and 14 give 6.
int wifi_channel_within_bounds(int channel) { return channel >= 1 && channel <= 13 ? channel : 6; }

void apply_wifi_sim_settings(const WifiSimSettings& settings) {
  // Networks beyond the array's size are left out, which keeps the loop below within bounds.
  wifi_network_count = static_cast<int>(std::min<size_t>(settings.networks.size(), max_wifi_networks));
  for (int i = 0; i < wifi_network_count; ++i) {
    const WifiNetworkSetting& from = settings.networks[static_cast<size_t>(i)];
    WifiNetwork& network = wifi_networks[static_cast<size_t>(i)];
    network.name = from.name;
    network.password = from.password;
    network.channel = wifi_channel_within_bounds(from.channel);
    network.security = from.security == 0 ? 0 : 1;
    network.signal = clamped_signal(from.signal);
  }
  // The list was replaced, so an old index could point at a different network or past the end.
  wifi_selected_network = -1;
  wifi_connected = settings.connected != 0 ? 1 : 0;
  wifi_ssid = settings.ssid;
  wifi_password = settings.wifi_password;
  wifi_ip_address = settings.ip;
  wifi_gateway = settings.gateway;
  wifi_signal_dbm = clamped_signal(settings.connected_signal);
  ntp_time_text = settings.ntp_time;
  // Latency and loss are not part of the settings: gather_wifi_sim_settings leaves them out, and
  // applying settings switches both off.
  network_latency_ms = 0;
  packet_loss_percent = 0;
}

void gather_wifi_sim_settings(WifiSimSettings& settings) {
  // Emptied first, since the loop appends and would otherwise add to a list the caller already
  // filled.
  settings.networks.clear();
  for (int i = 0; i < wifi_network_count; ++i) {
    const WifiNetwork& n = wifi_networks[static_cast<size_t>(i)];
    settings.networks.push_back({n.name, n.password, n.channel, n.security, n.signal});
  }
  settings.connected = wifi_connected;
  settings.ssid = wifi_ssid;
  settings.wifi_password = wifi_password;
  settings.ip = wifi_ip_address;
  settings.gateway = wifi_gateway;
  settings.connected_signal = wifi_signal_dbm;
  settings.ntp_time = ntp_time_text;
}

void reset_wifi() {
  set_default_wifi_networks();
  wifi_selected_network = -1;
  wifi_connected = 1;
  // The name, password and signal have to agree with the first built-in network, otherwise the
  // reset state would be a connection that WEB CONNECT could not make again.
  wifi_ssid = QStringLiteral("Tarvelo");
  wifi_password = QStringLiteral("quenbly");
  wifi_ip_address = QStringLiteral("192.168.1.50");
  wifi_gateway = QStringLiteral("192.168.1.1");
  wifi_signal_dbm = -42;
  network_latency_ms = 0;
  packet_loss_percent = 0;
  ntp_time_text.clear();
}

}  // namespace tarvelo
