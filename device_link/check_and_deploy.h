#pragma once
#include <QString>

namespace tarvelo {

// The Check and Deploy job: identify the real Pico, check the program,
// confirm, write it, read it back, start it, and hand the port on.

// The whole job, inside this one call; it pumps only Cancel meanwhile.
void check_and_deploy();
// The code window's text with LF line ends and no trailing LF.
QString program_text_for_deploy();
// Empty when the Pico fits the chosen board, else the reasons.
QString compare_pico_hardware(const QString& device);

}  // namespace tarvelo
