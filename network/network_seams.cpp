// The Web Browser window until it is built: nothing to show or ask yet.

#include "network/network_seams.h"

namespace tarvelo {

void show_web_browser_window(int) {}
void browser_get(const QString&) {}

}  // namespace tarvelo
