// Development-environment entry points until their own files exist.

#include "environment/environment_seams.h"
#include "environment/numbers.h"
#include "interpreter/not_simulated.h"
#include "platform/desktop.h"

namespace tarvelo {

int monitoring_real_pico = 0;
void stop_monitoring_real_pico(const QString&) {}

}  // namespace tarvelo
