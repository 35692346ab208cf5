#pragma once
#include <QString>

namespace tarvelo {

// The console window watching a real Pico: what the board prints becomes
// console lines through a small terminal, and what the user types goes
// straight to the board. The main loop reads the port; no thread is used.

// The console monitors the real Pico.
extern int monitoring_real_pico;

// Starts the monitor on an open port handle (the monitor owns it from
// then on; the link's own pico_port is let go of), or with 0 opens the
// saved deploy port, asking for one when none is saved. True when it
// monitors.
bool start_monitoring_real_pico(int port);
// Closes the port and says why in the console; an empty reason is "port
// released". Nothing when not monitoring.
void stop_monitoring_real_pico(const QString& reason);
// Written in the Windows-1252 code page while monitoring; not logged.
void send_to_monitored_pico(const QString& text);
// What the real Pico sent, read once per main-loop pass while monitoring.
void poll_monitor_port();

}  // namespace tarvelo
