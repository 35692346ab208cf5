#pragma once
#include <QString>

namespace tarvelo {

// What each control of the WiFi Sim window does, as plain procedures the
// window (and the runner) call with the control's value. Refusals are
// status texts; nothing here raises an MMBasic error.

// The list: the row chosen, -1 for none (any other invalid row is none).
void choose_wifi_network_row(int row);
// "Add / Update" with the Name, Password and Ch fields and whether the
// box shows WPA2: updates the network of that exact name, else appends
// one (signal -60), at most max_wifi_networks.
void save_wifi_network(const QString& name, const QString& password, const QString& channel_text, int wpa2);
// The Ch field's text as a channel: not a whole number 1 to 13 gives 6.
int wifi_channel_from_text(const QString& text);
// "Remove": the chosen row goes; removing the joined network drops the WiFi.
void remove_chosen_wifi_network();
// "Connect": the chosen row, or wifi_ssid when none is chosen, joined
// without a password check (the network's own password is kept).
void connect_chosen_wifi_network();
// "Drop WiFi".
void drop_wifi_from_window();
// The "IP address", "Gateway" and "NTP time" fields changed.
void set_wifi_ip_address(const QString& address);
void set_wifi_gateway(const QString& gateway);
void set_ntp_time_text(const QString& text);
// The sliders: Signal at position 0 to 65 (dBm + 95; below -90 while
// connected drops the WiFi), Latency 0 to 2000 ms, Packet loss 0 to 100 %.
// A position past its slider's ends is taken as the nearest end.
void set_wifi_signal_position(int position);
void set_network_latency(int ms);
void set_packet_loss(int percent);

// The texts of the window's labels, as it shows them.
QString wifi_connection_label_text();
QString wifi_signal_label_text();
QString network_latency_label_text();
QString packet_loss_label_text();

}  // namespace tarvelo
