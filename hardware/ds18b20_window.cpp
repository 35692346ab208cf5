// The DS18B20 Temperature window: its controls as rows, showing it, and
// drawing the sensor's state into it. What the track bar and the box set,
// and what TEMPR( ) reads, is hardware/ds18b20's.

#include "hardware/ds18b20_window.h"
#include "environment/layout.h"
#include "environment/menus.h"
#include "environment/numbers.h"
#include "hardware/ds18b20.h"
#include "platform/control_rows.h"
#include "platform/desktop.h"

namespace tarvelo {

int ds18b20_shown = 0;

namespace {

const ControlRow ds18b20_control_rows[] = {
    {control_ds18b20_on_top, control_check_box, "Always On Top", 6, 4, 124, 22},
    {control_ds18b20_label, control_label, "Temperature read by TEMPR() (all pins)", 10, 34, 400, 18},
    {control_ds18b20_track_bar, control_track_bar, "", 10, 56, 300, 30, anchor_none, nullptr,
     "Temperature"},
    {control_ds18b20_temperature_text, control_label, "", 318, 62, 94, 18},
    {control_no_ds18b20_sensor, control_check_box, "No sensor (TEMPR returns 1000)", 10, 96, 300, 22},
    {control_ds18b20_status, control_label, "", 10, 132, 400, 18},
};

void set_text_when_changed(int control, const QString& text) {
  if (control_text(control) != text) set_control_text(control, text);
}

}  // namespace

void create_ds18b20_window() {
  if (!window_exists(window_ds18b20)) return;
  make_control_rows(window_ds18b20, ds18b20_control_rows);
  set_track_bar_range(control_ds18b20_track_bar, ds18b20_lowest_position, ds18b20_highest_position);
  refresh_ds18b20_window();
  apply_module_on_top(8);
}

void show_ds18b20(int shown) {
  ds18b20_shown = shown ? 1 : 0;
  if (window_exists(window_ds18b20)) {
    show_window(window_ds18b20, ds18b20_shown);
    if (shown && window_minimised(window_ds18b20)) restore_window(window_ds18b20);
    if (shown) refresh_ds18b20_window();
  }
  update_menu_checks();
}

void refresh_ds18b20_window() {
  if (!control_exists(control_ds18b20_track_bar)) return;
  set_text_when_changed(control_ds18b20_temperature_text, ds18b20_temperature_text());
  set_text_when_changed(control_ds18b20_status, ds18b20_status_text());
  // A temperature set elsewhere (a start-up, a test) moves the bar too.
  if (control_state(control_ds18b20_track_bar) != ds18b20_track_position())
    set_control_state(control_ds18b20_track_bar, ds18b20_track_position());
  if (control_state(control_no_ds18b20_sensor) != no_ds18b20_sensor)
    set_control_state(control_no_ds18b20_sensor, no_ds18b20_sensor);
}

void reset_ds18b20_window() { ds18b20_shown = 0; }

}  // namespace tarvelo
