// Seams for the handlers the dispatcher and the start-up call that belong to
// features not built yet: each does nothing, or refuses, until the feature's
// own file takes its place here.

#include "environment/dispatcher_seams.h"
#include "environment/status_bar.h"
#include "hardware/watchdog.h"
#include "interpreter/run.h"
#include "platform/desktop.h"

namespace tarvelo {

void apply_settings_start_up() {}
void start_monitoring_real_pico() {}
void send_to_monitored_pico(const QString&) {}
void poll_monitor_port() {}
int capitalise_as_you_type = 0;
// The restart is not built yet; its step for the reset cause and the
// watchdog is.
void reset_pico() { restart_reset_cause(); }
void show_deploy_window(int) {}
void i2c_device_event(int) {}
void refresh_i2c_device_view() {}
void layout_i2c_devices_window() {}
void add_i2c_device(int) {}
void set_i2c_temperature() {}
void layout_servo_window() {}
void refresh_ds18b20_window() {}
void pico_device_action(int) {}
void wifi_sim_event(int) {}
void show_web_browser_window(int) {}
void show_network_messages_window(int) {}
void browser_get(const QString&) {}
void refresh_com_ports() {}
void check_and_deploy() {}
void copy_deploy_log() {}
void deploy_with_saved_port() {}

}  // namespace tarvelo

namespace tarvelo {

void set_other_initial_values() {}

}  // namespace tarvelo
