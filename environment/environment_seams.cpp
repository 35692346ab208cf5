// Development-environment entry points until their own files exist.

#include "environment/environment_seams.h"
#include "interpreter/not_simulated.h"
#include "platform/desktop.h"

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

void layout_command_pane() {
  if (!control_exists(111)) return;
  int w = control_rect(111).width;
  set_control_rect(112, 0, 6, 70, 18);
  set_control_rect(113, 72, 2, w - 142, 24);
  set_control_rect(114, w - 66, 2, 66, 24);
  set_control_rect(115, 2, 32, w - 4, 18);
}

}  // namespace tarvelo
