// The main loop: one pass waits for an event, dispatches it, and runs the
// program's time slice and the deferred action.

#include "environment/main_loop.h"

namespace tarvelo {

void pump_events_without_waiting() {}

}  // namespace tarvelo
