#pragma once

namespace tarvelo {

// Start-up, the main loop until the main window closes, and the settings
// written back at exit.
int ide_main(int argc, char** argv);

}  // namespace tarvelo
