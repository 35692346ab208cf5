#pragma once
#include <cstdint>
#include <QString>

namespace tarvelo {

// XMODEM, YMODEM and ZMODEM: the PC end of a transfer is a requester of
// the desktop, the Pico end program memory or a file of drive A:.

// The PC folder the requesters open at; a completed transfer keeps the
// chosen file's folder here (settings key PcFolder of Options).
extern QString pc_folder;
// The default names of YMODEM SEND: FILE1.DAT, FILE2.DAT, ... for the
// whole process.
extern int64_t ymodem_file_counter;

// keyword is XMODEM, YMODEM or ZMODEM, rest the statement after it.
void file_transfer_command(const QString& keyword, const QString& rest);

// The PC name a program-memory SEND offers: the loaded program's name when
// it lies on drive A:, else the keyword's default (YMODEM's counts on).
QString default_pc_name(const QString& keyword);

// Tests only: the counter back to 0 (pc_folder is the settings').
void reset_file_transfers();

}  // namespace tarvelo
