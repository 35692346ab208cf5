#pragma once

namespace tarvelo {

// The whole simulated network back to how a fresh start-up finds it before
// the settings are read: the default networks and connection, empty logs,
// no replay and no run's state.
void reset_network();

}  // namespace tarvelo
