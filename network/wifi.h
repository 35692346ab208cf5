#pragma once
#include <array>
#include <cstdint>
#include <QString>
#include "environment/settings.h"

namespace tarvelo {

// One simulated network: what WEB SCAN finds and what can be joined.
struct WifiNetwork {
  QString name;      // the SSID, matched exactly
  QString password;  // empty for an open network
  int channel = 6;   // 1 to 13
  int security = 1;  // 0 open, 1 WPA2
  int signal = -60;  // stored signal in dBm
};

// The networks, index 0 to wifi_network_count - 1 (max_wifi_networks at most).
extern std::array<WifiNetwork, max_wifi_networks> wifi_networks;
extern int wifi_network_count;
// The row chosen in the WiFi Sim list, -1 for none.
extern int wifi_selected_network;

// The connection the simulated WebMite holds.
extern int wifi_connected;
extern QString wifi_ssid;
extern QString wifi_password;
extern QString wifi_ip_address;
extern QString wifi_gateway;
// The live signal of the connection.
extern int wifi_signal_dbm;

// The network's conditions; neither is saved, each start begins at 0.
extern int network_latency_ms;
extern int packet_loss_percent;
// The fixed UTC time the simulated time server answers; empty: the PC clock.
extern QString ntp_time_text;

// Signals are -95 to -30 dBm; below -90 a connection cannot hold.
constexpr int weakest_wifi_signal = -95;
constexpr int strongest_wifi_signal = -30;
constexpr int too_weak_below = -90;
constexpr int longest_network_latency_ms = 2000;

// The three networks a fresh simulation starts with.
const std::array<WifiNetwork, 3>& built_in_wifi_networks();
void set_default_wifi_networks();
// A channel 1 to 13 as it is; any other becomes 6.
int wifi_channel_within_bounds(int channel);
// The first network whose name equals ssid exactly, or -1.
int find_wifi_network(const QString& ssid);
// The live signal for the network joined, else the network's stored one.
int wifi_network_signal(int index);
// Joins the network; the empty text on success, otherwise the reason. A
// failed join ends the current connection too.
QString wifi_connect(const QString& ssid, const QString& password, int check_password);
// Disconnects (logging the reason) when connected.
void wifi_drop(const QString& reason);
// Whether this packet is lost: a draw from the network's own generator, so
// RND's sequence never depends on the loss; no draw at 0 %.
bool packet_lost();
void seed_packet_loss(uint64_t seed);
// A running program's statement waits the latency (never one typed in the
// command box).
void apply_network_latency();
// The WEB SCAN lines joined by LF.
QString web_scan_text();

// The WiFiSim group is the network's state at start-up and at exit:
// applied with every value brought within its bounds, gathered back.
void apply_wifi_sim_settings(const WifiSimSettings& settings);
void gather_wifi_sim_settings(WifiSimSettings& settings);

void reset_wifi();

}  // namespace tarvelo
