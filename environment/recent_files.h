#pragma once
#include <QString>
#include <QStringList>

namespace tarvelo {

// Full paths, newest first, at most 10, no two equal ignoring case; read
// from and saved to the settings as RecentFiles.
extern QStringList recent_files;

// Puts the path at the front, drops its older copies and what is beyond the
// ten newest, and rebuilds the menu.
void add_recent_file(const QString& path);
// File > Recent entry index (0 first).
void open_recent_file(int index);
// File > Recent > Clear List.
void clear_recent_files();

void reset_recent_files();

}  // namespace tarvelo
