// The network's windows until they are built: nothing to redraw yet.

#include "network/network_seams.h"

namespace tarvelo {

void refresh_wifi_sim_window() {}
void refresh_mqtt_broker_pane() {}

}  // namespace tarvelo
