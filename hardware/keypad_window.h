#pragma once

namespace tarvelo {

// Window 8, "Tarvelo - Keypad": the keypad itself, sixteen buttons in four
// rows of four, and a line telling what a key does now. The keypad's state
// and what a button does are hardware/keypad's.
extern int keypad_shown;

// Its controls, in the frame made from its row (start-up).
void create_keypad_window();
// Shows (1) or hides (0) the window, refreshed when it is shown.
void show_keypad(int shown);
// The line of text and the buttons' enabled states, from the keypad.
void draw_keypad_window();

void reset_keypad_window();

}  // namespace tarvelo
