#pragma once
#include <QString>

namespace tarvelo {

// The WebMite network's entry points until their own files exist.
void execute_web_command(const QString& rest);
// Gives the reason a connection failed, or the empty text.
QString wifi_connect(const QString& ssid, const QString& password, int from_program);
extern QString wifi_ssid;
extern QString wifi_password;
extern QString wifi_ip_address;
// The network's run-time state back to its start at every run's start and
// end: the program's TCP, MQTT and UDP routines, open requests and
// connections, subscriptions, the message queue and the MM. message values.
void reset_network_state();

// What the MM. values and MM.INFO read of the network not built yet. Until
// it is built each raises the not-simulated error for the item that asks
// (what) and gives false; then it answers and gives true.
// WiFi: whether the simulated WebMite is joined to a network.
bool wifi_joined(const QString& what, bool& joined);
// Messages: MM.MESSAGE$, MM.TOPIC$ or MM.ADDRESS$ (the name given as
// what): the last MQTT message or UDP packet, its topic, its sender.
bool last_message_value(const QString& what, QString& value);

}  // namespace tarvelo
