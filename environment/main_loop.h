#pragma once

namespace tarvelo {

// Dispatches the window events already waiting, without waiting for more:
// long work inside one statement calls it so Stop, Break and closing the
// window still act.
void pump_events_without_waiting();

}  // namespace tarvelo
