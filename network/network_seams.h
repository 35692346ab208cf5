#pragma once
#include <QString>

namespace tarvelo {

// The network's windows until they are built: the WiFi Sim window and the
// Network Messages window's broker label redraw from the state here, and
// until the windows exist there is nothing to redraw.
void refresh_wifi_sim_window();
void refresh_mqtt_broker_pane();

}  // namespace tarvelo
