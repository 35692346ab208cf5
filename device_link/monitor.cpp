// The console's monitor of a real Pico on a COM port. Not built yet: the
// box stays unticked and the status bar says so.

#include "device_link/monitor.h"
#include "environment/numbers.h"
#include "environment/tool_windows.h"
#include "platform/desktop.h"

namespace tarvelo {

int monitoring_real_pico = 0;

bool start_monitoring_real_pico(int) {
  set_control_state(control_console_monitor, 0);
  show_not_built_yet(QStringLiteral("Monitoring a real Pico"));
  return false;
}

void stop_monitoring_real_pico(const QString&) {}
void send_to_monitored_pico(const QString&) {}
void poll_monitor_port() {}

}  // namespace tarvelo
