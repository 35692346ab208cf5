#pragma once
#include <QString>

namespace tarvelo {

// Window 10, "Tarvelo - Pico Device": the firmware line, the three flash
// slots with the library, the current folder of drive A: and the Activity
// log, with buttons that act by typing MMBasic commands into the command
// box, so a button and the typed command behave alike.

extern int pico_device_shown;

// Its controls, in the frame made from its row (start-up).
void create_pico_device_window();
// Shows (1, restoring it when minimised, refreshed) or hides (0) it.
void show_pico_device_window(int shown);
// Draws what differs from the state: after every FLASH, LIBRARY, transfer,
// file command from the window, OPTION AUTORUN and reset. Only while shown.
void refresh_pico_device_window();
// The buttons and the drive list's double-click.
void pico_device_action(int control);

// The selected slot 1 to 3, or 0 after "Click a flash slot in the list
// first" in the status bar.
int selected_flash_slot();
// The selected drive row's name and kind (0 file, 1 folder, 2 ".."), or
// the empty text after "Click a file in the drive A: list first".
QString selected_drive_entry(int& kind);

// What a user clicks: slot row 1 to 3; the drive row of that name (false
// when there is none); the button with that caption (0 when the window
// has none by that caption, -1 when it is not shown now).
void select_flash_slot_row(int slot);
bool select_drive_row(const QString& name);
int pico_button_of_caption(const QString& caption);
// The caption names one of the window's buttons, whichever caption the
// firmware button shows now.
bool pico_button_caption_known(const QString& caption);

void reset_pico_device_window();

}  // namespace tarvelo
