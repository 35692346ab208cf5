#pragma once
#include <QStringList>

namespace tarvelo {

// Start-up, the main loop until the main window closes, and the settings
// written back at exit.
int ide_main(int argc, char** argv);

// Every start-up step before the main loop: the tables and their initial
// values, the windows, timers and shortcuts, and the first program (the
// first argument, else the last file). Tests run it and then run passes.
void start_application(const QStringList& arguments);
// Set once start_application has finished.
extern int start_up_complete;

// The values every table starts with, before the settings are read.
void set_initial_values();

// Hides and destroys every window so a new start_application begins afresh.
void shut_down_application();

}  // namespace tarvelo
