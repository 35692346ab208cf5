// Development-environment entry points until their own files exist.

#include "environment/environment_seams.h"
#include "environment/numbers.h"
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



void put_out_watch_lamps() {}

void layout_command_pane() {
  if (!control_exists(control_command_area)) return;
  int w = control_rect(control_command_area).width;
  set_control_rect(control_command_label, 0, 6, 70, 18);
  set_control_rect(control_command_box, 72, 2, w - 142, 24);
  set_control_rect(control_command_run, w - 66, 2, 66, 24);
  set_control_rect(control_watch_title, 2, 32, w - 4, 18);
}

}  // namespace tarvelo
