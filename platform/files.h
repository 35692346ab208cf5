#pragma once
#include <cstdint>
#include <vector>
#include <QByteArray>
#include <QString>

namespace tarvelo {

// Files and folders of the PC: the environment and the interpreter reach
// the disk only through these.

// Reads a whole regular file of at most limit bytes; false for anything
// else (no file, a folder, too large, unreadable), and bytes is empty then.
bool read_whole_file(const QString& path, int64_t limit, QByteArray& bytes);
// Reads at most count bytes from the start of a regular file (fewer when
// it is shorter); false when it is no file or cannot be read.
bool read_file_head(const QString& path, int64_t count, QByteArray& bytes);

// Writes the whole file through a temporary one in the same folder that
// replaces the old file only once every byte is flushed to the disk, so a
// failed save (a full disk among them) never leaves half a file. A private file is readable by the user alone
// from its first byte on.
bool save_file_atomically(const QString& path, const QByteArray& bytes, int private_to_user);
// The text as UTF-8, atomically.
bool save_text_file(const QString& path, const QString& text);
// Atomically, readable by the user alone.
bool save_private_file(const QString& path, const QByteArray& bytes);

// Test hooks, as a full disk fails a write: when 0 or more, at most that
// many bytes of an atomic write reach the disk and the rest is lost without
// a word until the flush before its commit, and a data file's write stops
// there; when set, every atomic write fails at its commit, all its bytes
// written.
extern int64_t file_write_limit;
extern int file_commit_fault;

bool is_regular_file(const QString& path);
bool is_folder(const QString& path);
// A regular file this process can open for reading.
bool file_is_readable(const QString& path);
int64_t file_size_bytes(const QString& path);
// Modification time (UTC, nanoseconds since 1970) and size of a regular
// file; false when there is none.
bool file_time_and_size(const QString& path, int64_t& modified_ns, int64_t& size);
// The last change of a file or folder in ms since 1970; false when
// nothing is there.
bool path_modified_ms(const QString& path, int64_t& modified_ms);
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

// Opens the folder in the desktop's file manager. A headless caller (the
// runner, a test) sets folder_opener, which is called instead.
using FolderOpener = void (*)(const QString& folder);
extern FolderOpener folder_opener;
void open_folder_in_file_manager(const QString& folder);

// ---- a folder's entries and changes to the disk ----------------------

struct FolderEntry {
  QString name;
  int is_folder = 0;
  int64_t size = 0;
  int is_link = 0;  // a symbolic link (kind and size are its target's)
};
// The entries of a folder but "." and "..", by name ignoring case (then
// exactly, so the order never depends on the disk); false when the folder
// cannot be listed.
bool list_folder(const QString& folder, std::vector<FolderEntry>& entries);
// The name of the folder's entry that matches name ignoring case (the
// first in exact order when several do), or the empty text when none
// does. A folder's names are listed once and kept, case-folded, until its
// modification time changes; this program's own creates, renames and
// deletes through these procedures keep them up to date without listing
// it again. (Another program's change within the same tick of the disk's
// clock as the folder's last change is seen at its next change.)
QString entry_name_ignoring_case(const QString& folder, const QString& name);
// How many times a folder has been listed, by list_folder or for a
// look-up ignoring case.
extern int64_t folder_listings;
// What is at the path without following a last symbolic link: 0 nothing,
// 1 a file, 2 a folder, 3 anything else (a dangling link, a device, ...).
// A link to a file or folder is what it points to.
int path_kind(const QString& path);
bool delete_file(const QString& path);
// Renames a file or folder; fails when something is at the new path.
bool rename_path(const QString& from, const QString& to);
// Makes one folder (its parent must exist).
bool make_one_folder(const QString& path);
bool remove_empty_folder(const QString& path);
// Copies a file through a temporary one beside the destination, flushed
// and counted before it replaces it, so a failed copy leaves an existing
// destination whole.
bool copy_file_atomically(const QString& from, const QString& to);
// The same copy made step by step, so the caller can handle the window's
// events between steps: begin_file_copy gives a handle above 0 (0 when
// either end cannot be opened); each copy_file_step moves at most
// copy_step_bytes and gives 1 while bytes are left, 0 once the whole copy
// has replaced the destination, -1 when it failed (the handle is gone
// then); cancel_file_copy drops the temporary file, the destination as it
// was.
constexpr int64_t copy_step_bytes = 1 << 20;
int64_t begin_file_copy(const QString& from, const QString& to);
int copy_file_step(int64_t copy);
void cancel_file_copy(int64_t copy);
// The absolute path with every symbolic link among its existing parts
// resolved and "." and ".." taken out; parts that do not exist yet stay as
// written. Empty when a part is a link that leads nowhere (it would be
// followed on the first write).
QString resolved_path(const QString& path);

// ---- open data files (a program's OPEN) --------------------------------

enum DataFileMode { data_file_read_only = 1, data_file_truncate, data_file_read_write };
// A handle above 0, or 0 when the file cannot be opened; data_file_read_write
// creates a missing file, data_file_truncate creates or empties it.
int64_t open_data_file(const QString& path, int mode);
// Up to count bytes from byte at (fewer at the end).
bool read_data_file(int64_t handle, int64_t at, int64_t count, QByteArray& bytes);
// Every byte at byte at, or false.
bool write_data_file(int64_t handle, int64_t at, const QByteArray& bytes);
// The file's size in bytes, or -1.
int64_t data_file_size(int64_t handle);
void close_data_file(int64_t handle);

QString clipboard_text();
void set_clipboard_text(const QString& text);

void reset_files();

}  // namespace tarvelo
