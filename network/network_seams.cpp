// The WebMite network's entry points until their own files exist.

#include "network/network_seams.h"
#include "interpreter/not_simulated.h"

namespace tarvelo {

QString wifi_ssid;
QString wifi_password;
QString wifi_ip_address;

void execute_web_command(const QString&) { raise_not_simulated(QStringLiteral("WEB")); }
QString wifi_connect(const QString&, const QString&, int) {
  return QStringLiteral("the simulated WiFi network is not built yet");
}

void reset_network_state() {}

static bool refuse_item(const QString& what) {
  raise_function_not_simulated(what);
  return false;
}
bool wifi_joined(const QString& what, bool&) { return refuse_item(what); }
bool last_message_value(const QString& what, QString&) { return refuse_item(what); }

void wifi_sim_event(int) {}
void show_web_browser_window(int) {}
void show_network_messages_window(int) {}
void deliver_network_message(int, const QString&, const QString&) {}
void save_network_log() {}
void load_network_replay() {}
void stop_network_replay() {}
void replay_network_step() {}
void browser_get(const QString&) {}

}  // namespace tarvelo
