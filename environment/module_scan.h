#pragma once
#include <QString>

namespace tarvelo {

// Options > Open Used Modules On Load (setting AutoOpenModules).
extern int open_used_modules_on_load;

// 1 when word occurs in text with no name character right before or right
// after it; every occurrence is tried.
int contains_whole_word(const QString& text, const QString& word);
// Sets module_used from the program's text (a keyword search, not a
// parse) and rebuilds the menu when the needed modules changed.
void scan_used_modules();
// With the option on: shows the console when the program prints or reads
// keys, and opens and closes the module windows to match module_used.
void auto_open_modules();
// At Run, with the option on: the scan again, the console shown as above,
// and the windows of the modules the program uses opened (none closed).
void open_used_modules_at_run();

}  // namespace tarvelo
