// The network's windows until they are built: nothing to redraw yet.

#include "network/network_seams.h"

namespace tarvelo {

void refresh_wifi_sim_window() {}
void refresh_mqtt_broker_pane() {}

void wifi_sim_event(int) {}
void show_web_browser_window(int) {}
void show_network_messages_window(int) {}
void browser_get(const QString&) {}

}  // namespace tarvelo
