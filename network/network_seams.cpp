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

}  // namespace tarvelo
