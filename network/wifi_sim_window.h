#pragma once
#include <QString>

namespace tarvelo {

// Window 14, "Tarvelo - WiFi Sim": the simulated networks, the connection
// and the conditions, with the WiFi log. What its controls do is
// wifi_sim_actions'; the world they change is network/wifi's.
extern int wifi_sim_visible;

// Its controls, in the frame made from its row (start-up).
void create_wifi_sim_window();
// Shows (1, restored when minimised, refreshed) or hides (0) the window.
void show_wifi_sim_window(int shown);
// The list, the labels, Drop WiFi's state and the sliders as the state
// is; only what differs is touched.
void refresh_wifi_sim_window();
// The 60 ms tick: the log shown brought up to the WiFi log.
void wifi_sim_every_60_ms();
// One of the controls wifi_sim_event_controls names, read and acted on.
void wifi_sim_event(int control);
// The valid row's name, password, channel and security in the fields; an
// invalid row changes nothing.
void show_wifi_network_fields(int index);

// What a user does: the row holding exactly name chosen, then Connect;
// false when no row holds it.
bool connect_wifi_row_named(const QString& name);
// A slider (control_wifi_signal, _latency or _loss) moved to position.
void move_wifi_slider(int control, int position);

void reset_wifi_sim_window();

}  // namespace tarvelo
