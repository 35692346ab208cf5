// The WiFi Sim window: its controls as rows, showing it, redrawing the
// network list and the labels from network/wifi's state, following the
// WiFi log, and reading each control into the wifi_sim_actions procedure
// it stands for.

#include "network/wifi_sim_window.h"
#include <algorithm>
#include "environment/layout.h"
#include "environment/menus.h"
#include "environment/numbers.h"
#include "network/log_view.h"
#include "network/network_log.h"
#include "network/wifi.h"
#include "network/wifi_sim_actions.h"
#include "platform/control_rows.h"
#include "platform/desktop.h"

namespace tarvelo {

// Builds the window's controls from a table and keeps them in step with the shared network state.
// State flows out through refresh_wifi_sim_window, and user actions flow in through
// wifi_sim_event, which reads the control and hands its value to a wifi_sim_actions procedure;
// many of those call the refresh again. The controls must be created before they can show
// anything, and the entry points check that they exist, so state can change without a window. The
// flag below decides whether the tick follows the log.
int wifi_sim_visible = 0;

namespace {

// Handed to each follow_network_log call for this window's log; it belongs to the log control's
// current contents, so it is replaced when the controls are made anew.
LogView wifi_log_view;

// The module slot whose Always On Top box this window has.
constexpr int wifi_sim_slot = 10;

// Each frame stands before the controls placed on it, as rows are made in order. All rows are
// unanchored, so positions are fixed: the list runs from x 14 to 456 inside a frame that runs from
// 6 to 464. Controls with an empty text carry an accessible name instead, after the nullptr that
// skips the tooltip.
const ControlRow wifi_sim_control_rows[] = {
    {control_wifi_sim_on_top, control_check_box, "Always On Top", 8, 4, 140, 22},
    {control_wifi_networks_frame, control_frame, "Networks (what WEB SCAN finds)", 6, 28, 458, 218},
    {control_wifi_network_list, control_list, "", 14, 50, 442, 120, anchor_none, nullptr, "Networks"},
    {control_wifi_name_label, control_label, "Name", 14, 180, 40, 20},
    {control_wifi_name, control_field, "", 56, 178, 132, 24, anchor_none, nullptr, "Network name"},
    {control_wifi_password_label, control_label, "Password", 196, 180, 62, 20},
    {control_wifi_password, control_field, "", 260, 178, 110, 24, anchor_none, nullptr, "Network password"},
    {control_wifi_channel_label, control_label, "Ch", 378, 180, 22, 20},
    {control_wifi_channel, control_field, "6", 402, 178, 54, 24, anchor_none, nullptr, "Channel"},
    {control_wifi_security, control_list_combo, "", 14, 210, 90, 26, anchor_none, nullptr, "Security"},
    {control_wifi_add_update, control_button, "Add / Update", 246, 210, 110, 26},
    {control_wifi_remove, control_button, "Remove", 362, 210, 94, 26},
    {control_wifi_connection_frame, control_frame, "Connection", 6, 252, 458, 150},
    {control_wifi_connection_label, control_label, "", 14, 274, 442, 20},
    {control_wifi_connect, control_button, "Connect", 14, 298, 86, 26, anchor_none,
     "Connect to the chosen network, as if OPTION WIFI had been set for it"},
    {control_wifi_drop, control_button, "Drop WiFi", 106, 298, 86, 26},
    {control_open_web_browser, control_button, "Web Browser...", 198, 298, 130, 26, anchor_none,
     "Send requests to the program's web server (WEB TCP INTERRUPT)"},
    {control_open_network_messages, control_button, "Messages...", 334, 298, 122, 26, anchor_none,
     "MQTT messages, UDP packets, replies for TCP CLIENT REQUEST, save and replay"},
    {control_wifi_ip_label, control_label, "IP address", 14, 334, 70, 20},
    {control_wifi_ip_address, control_field, "", 86, 332, 130, 24, anchor_none, nullptr, "IP address"},
    {control_wifi_gateway_label, control_label, "Gateway", 246, 334, 60, 20},
    {control_wifi_gateway, control_field, "", 308, 332, 148, 24, anchor_none, nullptr, "Gateway"},
    {control_wifi_signal_label, control_label, "Signal", 14, 368, 70, 20},
    {control_wifi_signal, control_track_bar, "", 86, 366, 290, 26, anchor_none, nullptr, "Signal"},
    {control_wifi_signal_value, control_label, "", 384, 368, 72, 20},
    {control_wifi_conditions_frame, control_frame, "Conditions", 6, 408, 458, 142},
    {control_wifi_latency_label, control_label, "Latency", 14, 430, 70, 20},
    {control_wifi_latency, control_track_bar, "", 86, 428, 290, 26, anchor_none, nullptr, "Latency"},
    {control_wifi_latency_value, control_label, "", 384, 430, 72, 20},
    {control_wifi_loss_label, control_label, "Packet loss", 14, 462, 70, 20},
    {control_wifi_loss, control_track_bar, "", 86, 460, 290, 26, anchor_none, nullptr, "Packet loss"},
    {control_wifi_loss_value, control_label, "", 384, 462, 72, 20},
    {control_wifi_ntp_label, control_label, "NTP time", 14, 496, 70, 20},
    {control_wifi_ntp_time, control_field, "", 86, 494, 180, 24, anchor_none, nullptr, "NTP time"},
    {control_wifi_ntp_hint, control_label, "dd/mm/yyyy hh:mm:ss  (blank: PC clock)", 88, 522, 368, 20},
    {control_wifi_log, control_editor, "", 6, 556, 458, 80, anchor_none, nullptr, "WiFi log"},
};

// The order must match the tab-separated parts built by network_row_text, and each heading pairs
// with the width at the same index.
const char* const network_columns[] = {"Network", "Password", "Signal", "Channel", "Security"};
const int network_column_widths[] = {130, 100, 70, 60, 60};

// A password is never shown: the list marks that one is set, in as many
// dots whatever its length, and the field shows dots too.
const QString hidden_password = QString(8, QChar(0x2022));

// Gives one tab-separated part per column, for example Home, eight dots, "-60 dBm", 6, WPA2. An
// empty password still keeps its tab, so the later columns do not slide left. The joined network's
// row shows the live signal and therefore changes with the slider.
QString network_row_text(int index) {
  const WifiNetwork& network = wifi_networks[static_cast<size_t>(index)];
  return network.name + u'\t' + (network.password.isEmpty() ? QString() : hidden_password) + u'\t' + QString::number(wifi_network_signal(index)) +
         QStringLiteral(" dBm\t") + QString::number(network.channel) + u'\t' +
         (network.security ? QStringLiteral("WPA2") : QStringLiteral("Open"));
}

void set_text_if_changed(int control, const QString& text) {
  if (control_text(control) != text) set_control_text(control, text);
}

// A slider the user has just moved already holds the new position, so the refresh that follows
// does not write to it again.
void set_state_if_changed(int control, int state) {
  if (control_state(control) != state) set_control_state(control, state);
}

// A field the user is typing in keeps what is typed.
void show_in_field(int control, const QString& text) {
  // Editing the IP address itself leads to a refresh through set_wifi_ip_address; without the
  // focus test that refresh could write into the field being edited.
  if (focused_control() != control) set_text_if_changed(control, text);
}

// Builds the wanted rows from the state and compares them with what the list holds; a single
// difference replaces all the rows.
void refresh_network_list() {
  QStringList rows;
  for (int i = 0; i < wifi_network_count; ++i) rows << network_row_text(i);
  // The counts are compared first, so the loop only asks for items the list really has; with 3
  // items against 4 rows it never runs.
  bool same = control_item_count(control_wifi_network_list) == rows.size();
  for (qsizetype i = 0; same && i < rows.size(); ++i)
    same = control_item_text(control_wifi_network_list, static_cast<int>(i)) == rows[i];
  if (!same) set_control_items(control_wifi_network_list, rows);
  const int row = wifi_selected_network >= 0 && wifi_selected_network < wifi_network_count ? wifi_selected_network : -1;
  // Done after the rows are in place, so that a network just appended can be selected.
  if (control_selection(control_wifi_network_list) != row) set_control_selection(control_wifi_network_list, row);
}

}  // namespace

void create_wifi_sim_window() {
  // The window's frame has to be there already; without it nothing is made.
  if (!window_exists(window_wifi_sim)) return;
  make_control_rows(window_wifi_sim, wifi_sim_control_rows);
  for (size_t i = 0; i < std::size(network_columns); ++i)
    add_list_column(control_wifi_network_list, QString::fromLatin1(network_columns[i]), network_column_widths[i]);
  // The order matters: item 0 is Open and item 1 WPA2, the same numbers as WifiNetwork::security,
  // and wifi_sim_event compares the selection with 1.
  add_control_item(control_wifi_security, QStringLiteral("Open"));
  add_control_item(control_wifi_security, QStringLiteral("WPA2"));
  set_control_selection(control_wifi_security, 1);
  // The ranges are set before the first refresh puts the sliders at their positions. Signal runs 0
  // to 65, standing for -95 to -30 dBm.
  set_track_bar_range(control_wifi_signal, 0, strongest_wifi_signal - weakest_wifi_signal);
  set_track_bar_range(control_wifi_latency, 0, longest_network_latency_ms);
  set_track_bar_range(control_wifi_loss, 0, 100);
  set_editor_read_only(control_wifi_log, 1);
  set_field_hides_text(control_wifi_password, 1);
  // These three fields are filled here because the refresh writes only the IP address among them.
  set_control_text(control_wifi_ip_address, wifi_ip_address);
  set_control_text(control_wifi_gateway, wifi_gateway);
  set_control_text(control_wifi_ntp_time, ntp_time_text);
  wifi_log_view = LogView();
  wifi_sim_visible = 0;
  refresh_wifi_sim_window();
  follow_network_log(control_wifi_log, wifi_log, wifi_log_view);
  apply_module_on_top(wifi_sim_slot);
}

void show_wifi_sim_window(int shown) {
  // Recorded even when there is no window, so the menu checks updated at the end follow the
  // request.
  wifi_sim_visible = shown ? 1 : 0;
  if (window_exists(window_wifi_sim)) {
    show_window(window_wifi_sim, wifi_sim_visible);
    if (shown) {
      if (window_minimised(window_wifi_sim)) restore_window(window_wifi_sim);
      refresh_wifi_sim_window();
      // The tick skips a hidden window, so the lines logged meanwhile are caught up here.
      follow_network_log(control_wifi_log, wifi_log, wifi_log_view);
    }
  }
  update_menu_checks();
}

void refresh_wifi_sim_window() {
  // The list stands for the whole set of controls: the actions call this after changing state,
  // whether or not the window was made.
  if (!control_exists(control_wifi_network_list)) return;
  refresh_network_list();
  set_text_if_changed(control_wifi_connection_label, wifi_connection_label_text());
  set_control_enabled(control_wifi_drop, wifi_connected);
  set_text_if_changed(control_wifi_signal_value, wifi_signal_label_text());
  set_text_if_changed(control_wifi_latency_value, network_latency_label_text());
  set_text_if_changed(control_wifi_loss_value, packet_loss_label_text());
  // The reverse of set_wifi_signal_position: -60 dBm becomes position 35, which that procedure
  // turns back into -60.
  set_state_if_changed(control_wifi_signal, wifi_signal_dbm - weakest_wifi_signal);
  set_state_if_changed(control_wifi_latency, network_latency_ms);
  set_state_if_changed(control_wifi_loss, packet_loss_percent);
  // WEB CONNECT may give the WebMite another address.
  show_in_field(control_wifi_ip_address, wifi_ip_address);
}

void wifi_sim_every_60_ms() {
  if (wifi_sim_visible) follow_network_log(control_wifi_log, wifi_log, wifi_log_view);
}

// Called when a row is picked and not from the refresh, so a redraw does not overwrite a network
// being typed in.
void show_wifi_network_fields(int index) {
  if (index < 0 || index >= wifi_network_count || !control_exists(control_wifi_name)) return;
  const WifiNetwork& network = wifi_networks[static_cast<size_t>(index)];
  set_control_text(control_wifi_name, network.name);
  // The real password goes into the field, which hides it on screen, so Add / Update on an
  // untouched field saves the same password again.
  set_control_text(control_wifi_password, network.password);
  set_control_text(control_wifi_channel, QString::number(network.channel));
  set_control_selection(control_wifi_security, network.security ? 1 : 0);
}

// Takes only the control's number and reads its value at this moment, so a caller acting for the
// user must set the control first. Controls without a case are ignored.
void wifi_sim_event(int control) {
  if (!control_exists(control)) return;
  switch (control) {
    case control_wifi_network_list:
      choose_wifi_network_row(control_selection(control_wifi_network_list));
      // Uses the row as choose_wifi_network_row stored it, so a cleared selection is -1 and leaves
      // the fields as they are.
      show_wifi_network_fields(wifi_selected_network);
      break;
    case control_wifi_add_update:
      save_wifi_network(control_text(control_wifi_name), control_text(control_wifi_password),
                        control_text(control_wifi_channel), control_selection(control_wifi_security) == 1);
      break;
    case control_wifi_remove: remove_chosen_wifi_network(); break;
    case control_wifi_connect: connect_chosen_wifi_network(); break;
    case control_wifi_drop: drop_wifi_from_window(); break;
    case control_wifi_ip_address: set_wifi_ip_address(control_text(control_wifi_ip_address)); break;
    case control_wifi_gateway: set_wifi_gateway(control_text(control_wifi_gateway)); break;
    case control_wifi_signal: set_wifi_signal_position(control_state(control_wifi_signal)); break;
    case control_wifi_latency: set_network_latency(control_state(control_wifi_latency)); break;
    case control_wifi_loss: set_packet_loss(control_state(control_wifi_loss)); break;
    case control_wifi_ntp_time: set_ntp_time_text(control_text(control_wifi_ntp_time)); break;
    default: break;
  }
}

// Takes the same path as a click, so the fields are filled too. True means that the row was found
// and Connect was carried out, not that the join succeeded.
bool connect_wifi_row_named(const QString& name) {
  const int row = find_wifi_network(name);
  if (row < 0 || !control_exists(control_wifi_network_list)) return false;
  set_control_selection(control_wifi_network_list, row);
  // Must come before Connect, which joins the row this event stores in wifi_selected_network.
  wifi_sim_event(control_wifi_network_list);
  wifi_sim_event(control_wifi_connect);
  return true;
}

// The event reads the position back from the control, so the value acted on is the one the slider
// holds after being set.
void move_wifi_slider(int control, int position) {
  if (!control_exists(control)) return;
  set_control_state(control, position);
  wifi_sim_event(control);
}

// Resets only the variables kept here; the controls and the network state are not touched.
void reset_wifi_sim_window() {
  wifi_sim_visible = 0;
  wifi_log_view = LogView();
}

}  // namespace tarvelo
