#pragma once

namespace tarvelo {

// Window 13, "Tarvelo - IR Remote": a remote control of 21 buttons that
// sends codes to the program's listening receiver, the device code they
// send, the loop-back box, the status line and the log. The state it
// shows and what its controls do are hardware/ir's.
extern int ir_remote_shown;

// Its controls, in the frame made from its row (start-up).
void create_ir_remote_window();
// Shows (1) or hides (0) the window; showing it refreshes the status.
void show_ir_remote(int shown);
// The status line, the device code field, the loop-back box and the log
// as hardware/ir holds them; only what differs is set.
void refresh_ir_remote_window();

void reset_ir_remote_window();

}  // namespace tarvelo
