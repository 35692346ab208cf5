#pragma once
#include <QString>

namespace tarvelo {

// The network's windows until they are built: the WiFi Sim window and the
// Network Messages window's broker label redraw from the state here, and
// until the windows exist there is nothing to redraw.
void refresh_wifi_sim_window();
void refresh_mqtt_broker_pane();

// The network's windows until they are built: the WiFi Sim window's
// controls, the Network Messages window and the Web Browser window.
void wifi_sim_event(int control);
void show_web_browser_window(int shown);
void show_network_messages_window(int shown);
void browser_get(const QString& address);

}  // namespace tarvelo
