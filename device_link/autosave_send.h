#pragma once
#include <QString>

namespace tarvelo {

// Sending the program to a real Pico by typing it into AUTOSAVE, paced by
// the DeployLineDelay setting, and ending it with Ctrl+Z.

constexpr int autosave_max_line_delay_ms = 10000;

// True when the Pico took every line and reported no error.
bool autosave_send_program(const QString& text);

}  // namespace tarvelo
