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

}  // namespace tarvelo
