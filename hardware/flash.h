#pragma once
#include <QString>

namespace tarvelo {

// The simulated Pico's flash: a folder of the PC apart from drive A:, with
// the three program slots slot1.bas to slot3.bas, the library library.bas
// and the saved variables savedvars.txt. Slot 3 belongs to the library
// while library_text (interpreter/program.h) is not empty.

// The per-user data folder + "Flash/", ending in "/" once set.
extern QString flash_folder;

// Sets flash_folder when empty and makes the folder when missing (a
// failure shows later, as the write that needed it).
void ensure_flash_folder();
QString flash_slot_path(int64_t slot);
QString library_file_path();
bool flash_slot_used(int64_t slot);
// A number rounded half away from zero, 1 to 3; 0 with the error raised.
int64_t read_flash_slot_number();

// Writes library_text to library.bas (deletes it when the text is empty);
// false with the error raised.
bool save_library();
// At start-up, right after the settings: library.bas into library_text.
void read_library_text();

// FLASH and LIBRARY with the rest of the statement.
void flash_command(const QString& rest);
void library_command(const QString& rest);

void reset_flash();

}  // namespace tarvelo
