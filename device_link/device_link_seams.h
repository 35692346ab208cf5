#pragma once
#include <QString>

namespace tarvelo {

// The real Pico link's entry points until its own files exist. What a
// user asks of it says in the status bar that it is not built yet.

// The console monitoring a real Pico on a COM port.
extern int monitoring_real_pico;
// The console's "Monitor real-world device" box was ticked.
void start_monitoring_real_pico();
void stop_monitoring_real_pico(const QString& reason);
void send_to_monitored_pico(const QString& text);
// What the real Pico sent, read once per main-loop pass while monitoring.
void poll_monitor_port();

}  // namespace tarvelo
