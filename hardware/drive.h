#pragma once
#include <cstdint>
#include <QString>
#include <QStringList>

namespace tarvelo {

// Drive A:, a folder of the PC. Every path a program names reaches the disk
// through drive_path_to_pc_path, which keeps it inside that folder.

// The PC folder that stands for drive A:, ending in "/" once
// ensure_drive_folder ran (settings key DriveA; empty means the default).
extern QString drive_folder;
// The program's current folder on the drive: "/" or "/a/b/".
extern QString drive_cwd;
// The names the last DIR$ search found, each followed by LF, and how many
// of them DIR$ has handed out.
extern QString dir_list;
extern int64_t dir_index;

// Gives drive_folder its default when empty, its trailing "/", and makes
// its last level when missing.
void ensure_drive_folder();
// Options > Drive A: Folder...
void choose_drive_folder();

// "/" or "/a/b": no ".", "..", empty parts or trailing "/"; relative
// paths start at drive_cwd, ".." stops at the root.
QString normalise_drive_path(const QString& path);
// The PC path of a drive path, or the empty text with the error raised
// (drive B:, a part with ":" or a control character, a path that leads out
// of the folder through a symbolic link). A part matches an existing name
// ignoring case.
QString drive_path_to_pc_path(const QString& path);
// "A:/" at the root, else "A:/a/b".
QString drive_cwd_text();

// A drive file is at most this big, as the card's file system allows:
// a write or a COPY that would pass it writes nothing.
constexpr int64_t drive_file_byte_limit = 4294967295;

// RENAME, COPY, KILL, MKDIR, RMDIR, CHDIR and DRIVE with the rest of the
// statement; FILES [pattern$].
void file_command(const QString& keyword, const QString& rest);
void files_command(const QString& rest);
struct ValueRecord;
// DIR$, with the scan just after the name.
void dir_function(ValueRecord& out);

// The whole drive A: file as UTF-8 text (to the first zero byte); false
// with the error raised when it is missing or unreadable.
bool read_drive_file(const QString& name, QString& text);
// The whole drive A: file's bytes as they are; false with the same errors.
bool read_drive_bytes(const QString& name, QByteArray& bytes);
// Writes the text with CR LF line ends as UTF-8, atomically: a failure
// leaves an old file whole and gives false.
bool write_text_file(const QString& pc_path, const QString& text);
// ".bas" added when the last part of the name has no extension.
QString add_bas_extension(const QString& name);
// The loaded program's file name when it lies in drive_folder, else "".
QString loaded_file_on_drive();
// "2026-03-01 09:05", the file's last change in local time; "" for no file.
QString file_date_text(const QString& pc_path);

// Back to the root with no DIR$ search, at every run's start and end.
void reset_drive_state();

// The MM.INFO items of the drive: the current folder, and what is at a
// path (0 nothing, 1 a file with its size, 2 a folder). False with the
// error raised when the path is refused; with off_drive_is_none a path a
// link leads off the drive is nothing there (MM.INFO(EXISTS ...)).
bool drive_current_directory(const QString& what, QString& directory);
bool drive_entry_at(const QString& what, const QString& path, int& kind, int64_t& size, int off_drive_is_none = 0);

}  // namespace tarvelo
