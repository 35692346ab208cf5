// Development-environment entry points until their own files exist.

#include "environment/environment_seams.h"
#include "interpreter/not_simulated.h"

namespace tarvelo {

void refresh_variables_view() {}

int watches_active = 0;
int check_watches(QString&) { return -1; }
void set_watch_lamp(int) {}
void arm_watches() {}

void forget_variables_view() {}
int monitoring_real_pico = 0;
void stop_monitoring_real_pico(const QString&) {}

void store_find_window_options() {}



void put_out_watch_lamps() {}

}  // namespace tarvelo
