// The one list of the network's resets, so the start-up, tests and the fuzz
// targets begin from the same network. Each file keeps its own reset.

#include "network/network_reset.h"
#include "network/log_replay.h"
#include "network/messages.h"
#include "network/network_log.h"
#include "network/web_browser.h"
#include "network/web_client.h"
#include "network/wifi.h"

namespace tarvelo {

void reset_network() {
  reset_wifi();
  reset_network_logs();
  reset_log_replay();
  reset_network_state();
  reset_web_browser();
  reset_web_client();
}

}  // namespace tarvelo
