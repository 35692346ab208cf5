// The real Pico link's entry points until their own files exist:
// monitoring says it is not built yet.

#include "device_link/device_link_seams.h"
#include "environment/numbers.h"
#include "environment/tool_windows.h"
#include "platform/desktop.h"

namespace tarvelo {

int monitoring_real_pico = 0;

void start_monitoring_real_pico() {
  // The box stays unticked: nothing is monitored.
  set_control_state(control_console_monitor, 0);
  show_not_built_yet(QStringLiteral("Monitoring a real Pico"));
}

void stop_monitoring_real_pico(const QString&) {}
void send_to_monitored_pico(const QString&) {}
void poll_monitor_port() {}

}  // namespace tarvelo
