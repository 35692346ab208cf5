#pragma once
#include <QByteArray>
#include <QString>

namespace tarvelo {

// The simulated Pico as a whole board: its firmware banner, BOOTSEL mode
// and its reset, which prints the banner and starts the OPTION AUTORUN
// program. The reset cause is hardware/watchdog's, the window that shows
// all of it hardware/pico_device_window's.

// The Pico waits in BOOTSEL mode (UPDATE FIRMWARE) until a reset; MMBasic
// does not run meanwhile.
extern int bootsel_mode;
// The firmware text the reset prints and the window shows (settings key
// Firmware).
extern QString firmware_banner;
// Set while a reset loads the OPTION AUTORUN slot into the code window, so
// a caller answering boxes knows whose save-changes question it is.
extern int autorun_loading;

constexpr const char* default_firmware_banner = "PicoMite MMBasic V7.00.00";

// UPDATE FIRMWARE's change of state: BOOTSEL mode, the window told.
void enter_bootsel_mode();

// The simulated power cycle: ends a run with "Reset", leaves BOOTSEL mode,
// takes the pending reset cause, empties the console and the machine
// state, prints the banner and starts what OPTION AUTORUN names.
void reset_pico();

// A UF2 file starts with 512 bytes whose first word (little-endian) is the
// format's magic number; bytes holds at most the file's first 512 bytes.
bool is_uf2_block(const QByteArray& bytes);
// Copy UF2 File... in BOOTSEL mode: the file asked for and checked, the
// flash erased on Yes, the new banner, then the reset.
void copy_uf2_file();

void reset_pico_device();

}  // namespace tarvelo
