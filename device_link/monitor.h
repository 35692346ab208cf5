#pragma once
#include <QString>

namespace tarvelo {

// The console window watching a real Pico: what the board prints becomes
// console lines through a small terminal, and what the user types goes
// straight to the board. The main loop reads the port; no thread is used.

constexpr int monitor_read_limit = 4096;   // bytes one poll feeds
constexpr int monitor_line_limit = 4096;   // characters of an unfinished line
constexpr int monitor_escape_limit = 32;   // characters of a control sequence's parameters

// The console monitors the real Pico.
extern int monitoring_real_pico;
extern int monitor_port;             // the monitored port's handle, 0 for none
extern QString monitor_port_name;
extern QString monitor_line;         // received, not ended yet
extern int monitor_line_shown;       // monitor_line is the console's last line
extern int monitor_cr_pending;       // a CR came and no LF yet
extern int monitor_escape_state;     // 0 text, 1 after ESC, 2 inside ESC [
extern QString monitor_escape_params;

// Starts the monitor on an open port handle (the monitor owns it from
// then on; the link's own pico_port is let go of), or with 0 opens the
// saved deploy port, asking for one when none is saved. True when it
// monitors.
bool start_monitoring_real_pico(int port);
// Closes the port and says why in the console; an empty reason is "port
// released". Nothing when not monitoring.
void stop_monitoring_real_pico(const QString& reason);
// Written in the Windows-1252 code page while monitoring; not logged. A
// port that fails stops the monitor.
void send_to_monitored_pico(const QString& text);
// What the real Pico sent, read once per main-loop pass while monitoring.
void poll_monitor_port();

// The terminal: received text to console lines. An unfinished line is
// shown as the console's last line and rewritten in place as more comes.
void monitor_terminal_feed(const QString& text);
void monitor_flush_line();
void show_monitor_last_line();
// The console's Esc, Backspace, arrows and Ctrl+C go to the board (on),
// or back to the console's own keys (off).
void set_monitor_shortcuts(int on);
void update_console_title();

void reset_monitor();

}  // namespace tarvelo
