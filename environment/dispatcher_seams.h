#pragma once
#include <cstdint>
#include <QString>
#include <QStringList>
#include "environment/code_window.h"
#include "environment/debugger.h"
// Built in their own files now; included so the callers keep compiling.
#include "environment/menus.h"
#include "environment/toolbar.h"
#include "environment/console_window.h"
#include "environment/find_replace.h"
#include "environment/layout.h"
#include "environment/module_scan.h"
#include "environment/module_windows.h"
#include "environment/program_files.h"
#include "environment/recent_files.h"
#include "environment/status_bar.h"
#include "environment/what_works.h"
#include "environment/variables_view.h"
#include "environment/watches.h"
#include "hardware/board_pictures.h"
#include "environment/serial_terminal_window.h"
#include "hardware/com_ports.h"
#include "hardware/drive.h"
#include "hardware/i2c.h"
#include "hardware/keypad.h"
#include "hardware/ir.h"
#include "hardware/ws2812.h"
#include "hardware/display_window.h"
#include "hardware/pin_panel_drawing.h"
#include "hardware/pin_panel_mouse.h"
#include "hardware/pin_tips.h"
#include "hardware/pulse.h"
#include "network/log_replay.h"
#include "network/messages.h"

namespace tarvelo {

// Handlers the dispatcher and the start-up reach that belong to features
// not built yet. Each does nothing (or gives "refused") until its own file
// replaces it; the flags here are the state those features will own.

// Layout, panes and fonts: environment/layout.h.
void apply_settings_start_up();

// Console window and command box.
void start_monitoring_real_pico();
void send_to_monitored_pico(const QString& text);
void poll_monitor_port();

// Code window and debugger.
extern int capitalise_as_you_type;

// The pin panel: hardware/pin_panel_drawing.h, pin_panel_mouse.h, pin_tips.h.
// The simulated hardware's windows.
void reset_pico();
void show_deploy_window(int shown);
void i2c_device_event(int control);
void refresh_i2c_device_view();
void layout_i2c_devices_window();
void add_i2c_device(int kind);
void set_i2c_temperature();
void layout_servo_window();
void refresh_ds18b20_window();
void pico_device_action(int control);

// Network and the real Pico.
void wifi_sim_event(int control);
void show_web_browser_window(int shown);
void show_network_messages_window(int shown);
void browser_get(const QString& address);
void refresh_com_ports();
void check_and_deploy();
void copy_deploy_log();
void deploy_with_saved_port();

}  // namespace tarvelo

namespace tarvelo {

// Start-up steps of features not built yet.
void set_other_initial_values();

}  // namespace tarvelo
