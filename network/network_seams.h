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

// The network's windows until they are built: the WiFi Sim window's
// controls, the Network Messages window (its sends, the log and the
// replay, stepped on the 60 ms tick) and the Web Browser window.
void wifi_sim_event(int control);
void show_web_browser_window(int shown);
void show_network_messages_window(int shown);
void deliver_network_message(int kind, const QString& address, const QString& message);
void save_network_log();
void load_network_replay();
void stop_network_replay();
void replay_network_step();
void browser_get(const QString& address);

}  // namespace tarvelo
