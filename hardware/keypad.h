#pragma once
#include <array>
#include <cstdint>
#include <QString>

namespace tarvelo {

// The 4 x 3 or 4 x 4 matrix keypad of KEYPAD and the Keypad window's
// sixteen buttons. Its interrupt's routine and pending flag are the
// interrupt dispatcher's (interpreter/interrupts.h: keypad_interrupt,
// keypad_pending).
extern int keypad_active;
// The numeric global that receives the key codes, upper case as read.
extern QString keypad_variable;
// The code of the last key pressed.
extern int keypad_key;
extern int keypad_columns;  // 3 or 4 while active
// GP numbers of rows 1 to 4, then columns 1 to 4; -1 none.
constexpr int keypad_pin_count = 8;
extern std::array<int, keypad_pin_count> keypad_pins;
// The Keypad window's line of text.
extern QString keypad_window_text;

// The buttons in the window's order, four rows of four, the fourth column
// A to D.
constexpr int keypad_button_count = 16;
// The button's caption ("1", ..., "*", "#", "A") and the code it delivers;
// "" and -1 for an index outside 0 to 15.
QString keypad_button_label(int index);
int keypad_button_code(int index);
// A to D are disabled while a 4 x 3 keypad is active.
bool keypad_button_enabled(int index);

// KEYPAD var, int, r1, r2, r3, r4, c1, c2, c3 [, c4] and KEYPAD CLOSE.
void keypad_command(const QString& rest);
// The pressed key into the program's key variable (made when missing),
// before the keypad routine runs or, without one, at once.
void store_keypad_key();
// What the window's button index (0 to 15) does when it is clicked; a
// disabled button does nothing.
void keypad_button(int index);
// The window's text for the keypad as it is now. The button's own text
// ("Pressed ...") stays until the next change of the keypad.
void refresh_keypad_window();

// The keypad's pins back to OFF and the keypad gone; the pin view is its
// callers' to refresh. The reset.
void keypad_close();

}  // namespace tarvelo
