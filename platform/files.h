#pragma once
#include <cstdint>
#include <QByteArray>
#include <QString>

namespace tarvelo {

// Files and folders of the PC: the environment and the interpreter reach
// the disk only through these.

// Reads a whole regular file of at most limit bytes; false for anything
// else (no file, a folder, too large, unreadable), and bytes is empty then.
bool read_whole_file(const QString& path, int64_t limit, QByteArray& bytes);

// Writes the whole file through a temporary one in the same folder that
// replaces the old file only when every byte is written, so a failed save
// never leaves half a file. A private file is readable by the user alone
// from its first byte on.
bool save_file_atomically(const QString& path, const QByteArray& bytes, int private_to_user);
// The text as UTF-8, atomically.
bool save_text_file(const QString& path, const QString& text);
// Atomically, readable by the user alone.
bool save_private_file(const QString& path, const QByteArray& bytes);

// Test hook: when 0 or more, every atomic write stops after that many bytes
// and fails, as a full disk would.
extern int64_t file_write_limit;

bool is_regular_file(const QString& path);
bool is_folder(const QString& path);
int64_t file_size_bytes(const QString& path);
// Modification time (UTC, nanoseconds since 1970) and size of a regular
// file; false when there is none.
bool file_time_and_size(const QString& path, int64_t& modified_ns, int64_t& size);
// Makes the folder and the folders above it when missing; a private folder
// made here is the user's alone. True when the folder is there afterwards.
bool make_folder(const QString& path, int private_to_user);

QString absolute_file_path(const QString& path);
// The name part of a path.
QString file_name_of(const QString& path);
bool is_absolute_path(const QString& path);
// "/" for the system's own separators.
QString from_native_separators(const QString& path);
// The folder that holds the running program.
QString program_folder();
// The folder above, or empty at the top.
QString parent_folder(const QString& folder);

// The user's folders; created when missing.
QString configuration_folder();
QString data_folder();
QString documents_folder();
// The folder shared by every program's settings, as it is (not created).
QString shared_configuration_folder();

QString clipboard_text();
void set_clipboard_text(const QString& text);

void reset_files();

}  // namespace tarvelo
