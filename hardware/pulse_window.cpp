// The Pulse / Distance window: its controls as rows, showing it, and its
// texts. What the track bars and boxes set, and the texts themselves, are
// hardware/pulse's; the dispatcher hands the controls' events there.
//
// Kept: shown_texts, the distance, pulse and status texts as last set on
// their controls; emptied when the controls are made and by the reset.

#include "hardware/pulse_window.h"
#include <array>
#include <QString>
#include "environment/layout.h"
#include "environment/menus.h"
#include "environment/numbers.h"
#include "hardware/pulse.h"
#include "platform/control_rows.h"
#include "platform/desktop.h"
#include "platform/events.h"

namespace tarvelo {

int pulse_distance_shown = 0;

namespace {

constexpr int pulse_slot = 6;
std::array<QString, 3> shown_texts;

const ControlRow pulse_control_rows[] = {
    {control_pulse_on_top, control_check_box, "Always On Top", 6, 4, 120, 22},
    {control_distance_label, control_label, "HC-SR04 distance, read by DISTANCE()", 12, 36, 396, 18},
    {control_distance_track_bar, control_track_bar, "", 12, 58, 300, 26, anchor_none, nullptr, "Distance"},
    {control_distance_value, control_label, "", 320, 61, 88, 20, anchor_none, nullptr, "Distance value"},
    {control_no_echo, control_check_box, "No echo (DISTANCE returns -1)", 12, 88, 396, 22},
    {control_pulsin_label, control_label, "Pulse width, read by PULSIN()", 12, 124, 396, 18},
    {control_pulsin_track_bar, control_track_bar, "", 12, 146, 300, 26, anchor_none, nullptr, "Pulse width"},
    {control_pulsin_value, control_label, "", 320, 149, 88, 20, anchor_none, nullptr, "Pulse width value"},
    {control_no_pulse, control_check_box, "No pulse (PULSIN times out, returns -1)", 12, 176, 396, 22},
    {control_pulse_status, control_label, "", 12, 216, 396, 20},
};

}  // namespace

void create_pulse_window() {
  if (!window_exists(window_pulse_distance)) return;
  make_control_rows(window_pulse_distance, pulse_control_rows);
  set_track_bar_range(control_distance_track_bar, distance_low, distance_high);
  set_track_bar_range(control_pulsin_track_bar, pulsin_low, pulsin_high);
  set_control_state(control_distance_track_bar, distance_reading);
  set_control_state(control_pulsin_track_bar, pulsin_reading);
  set_control_state(control_no_echo, no_echo);
  set_control_state(control_no_pulse, no_pulse);
  pulse_distance_shown = 0;
  shown_texts = {};
  refresh_pulse_window();
  apply_module_on_top(pulse_slot);
}

// Every PULSIN and DISTANCE refreshes the window; a text that did not
// change is not set again: a loop of 100000 DISTANCE( ) calls took
// 1246 ms setting all three each time, 149 ms so (tarvelo-run, offscreen).
static void show_text(int control, QString& shown, const QString& text) {
  if (text == shown) return;
  shown = text;
  set_control_text(control, text);
}

void refresh_pulse_window() {
  if (!control_exists(control_pulse_status)) return;
  show_text(control_distance_value, shown_texts[0], distance_value_text());
  show_text(control_pulsin_value, shown_texts[1], pulsin_value_text());
  show_text(control_pulse_status, shown_texts[2], pulse_status_text());
}

void show_pulse_distance(int shown) {
  pulse_distance_shown = shown ? 1 : 0;
  if (window_exists(window_pulse_distance)) {
    show_window(window_pulse_distance, pulse_distance_shown);
    if (shown && window_minimised(window_pulse_distance)) restore_window(window_pulse_distance);
  }
  if (shown) refresh_pulse_window();
  update_menu_checks();
}

void operate_pulse_control(int control, int value) {
  if (!control_exists(control)) return;
  set_control_state(control, value);
  post_control_event(window_pulse_distance, control, control_change);
}

void reset_pulse_window() {
  pulse_distance_shown = 0;
  shown_texts = {};
}

}  // namespace tarvelo
