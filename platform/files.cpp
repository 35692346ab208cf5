// Files, folders, the user's folders and the clipboard: the one place where
// the environment and the interpreter touch the disk. Decoding what is read
// is the interpreter's text readers' business; writing is always atomic, so
// a failed save never leaves half a program or half a settings file.

#include "platform/files.h"
#include <QDesktopServices>
#include <QUrl>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <system_error>
#include <QClipboard>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QDateTime>
#include <QFileInfo>
#include <QHash>
#include <QGuiApplication>
#include <QSaveFile>
#include <QStandardPaths>

namespace tarvelo {

int64_t file_write_limit = -1;
int file_commit_fault = 0;

static constexpr QFileDevice::Permissions owner_only = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// ---- names ignoring case, kept per folder -----------------------------

int64_t folder_listings = 0;

namespace {
struct FolderNames {
  int64_t stamp = 0;                      // the folder's modification time when they were right
  QHash<QString, QStringList> by_folded;  // the names of each folded name, in exact order
};
QHash<QString, FolderNames> folder_names;
// More folders than a program works in; past it all are listed afresh.
constexpr qsizetype kept_folder_limit = 64;

QString folded(const QString& name) {
  QString out = name;
  for (QChar& c : out) c = c.toCaseFolded();
  return out;
}

QString clean_absolute(const QString& path) { return QDir::cleanPath(QFileInfo(path).absoluteFilePath()); }

bool folder_stamp(const QString& folder, int64_t& stamp) {
  std::error_code error;
  auto written = std::filesystem::last_write_time(std::filesystem::path(folder.toStdU16String()), error);
  if (error) return false;
  stamp = std::chrono::duration_cast<std::chrono::nanoseconds>(written.time_since_epoch()).count();
  return true;
}

void add_name(FolderNames& names, const QString& name) {
  QStringList& same = names.by_folded[folded(name)];
  auto at = std::lower_bound(same.begin(), same.end(), name);
  if (at == same.end() || *at != name) same.insert(at, name);
}

void drop_name(FolderNames& names, const QString& name) {
  auto found = names.by_folded.find(folded(name));
  if (found == names.by_folded.end()) return;
  found->removeOne(name);
  if (found->isEmpty()) names.by_folded.erase(found);
}

bool list_names(const QString& folder, FolderNames& names) {
  ++folder_listings;
  names.by_folded.clear();
  std::error_code error;
  std::filesystem::directory_iterator it(std::filesystem::path(folder.toStdU16String()), error);
  for (const std::filesystem::directory_iterator end; !error && it != end; it.increment(error))
    add_name(names, QString::fromStdU16String(it->path().filename().u16string()));
  return !error;
}

// A change this program makes to the entry at a path. When the folder's
// names were right just before it, they take the change and the folder's
// new time once it is made, so a run of new files never lists the folder
// again; otherwise they are dropped and the next look-up lists it.
class NameChange {
 public:
  explicit NameChange(const QString& path) {
    const QString full = clean_absolute(path);
    const qsizetype slash = full.lastIndexOf(u'/');
    folder_ = slash <= 0 ? QStringLiteral("/") : full.left(slash);
    path_ = full;
    name_ = full.mid(slash + 1);
    auto found = folder_names.constFind(folder_);
    int64_t now = 0;
    tracked_ = found != folder_names.constEnd() && folder_stamp(folder_, now) && now == found->stamp;
  }
  ~NameChange() {
    auto found = folder_names.find(folder_);
    if (found == folder_names.end()) return;
    int64_t after = 0;
    if (!tracked_ || name_.isEmpty() || !folder_stamp(folder_, after)) {
      folder_names.erase(found);
      return;
    }
    if (path_kind(path_) != 0) add_name(*found, name_);
    else drop_name(*found, name_);
    found->stamp = after;
  }
  NameChange(const NameChange&) = delete;
  NameChange& operator=(const NameChange&) = delete;

 private:
  QString folder_, path_, name_;
  bool tracked_ = false;
};
}  // namespace

QString entry_name_ignoring_case(const QString& folder, const QString& name) {
  const QString key = clean_absolute(folder);
  int64_t stamp = 0;
  if (folder.isEmpty() || !folder_stamp(key, stamp)) {
    folder_names.remove(key);
    return QString();
  }
  auto found = folder_names.find(key);
  if (found == folder_names.end() || found->stamp != stamp) {
    if (found == folder_names.end()) {
      if (folder_names.size() >= kept_folder_limit) folder_names.clear();
      found = folder_names.insert(key, FolderNames());
    }
    // Timed before the listing: a change made while it runs lists again.
    found->stamp = stamp;
    if (!list_names(key, *found)) {
      folder_names.erase(found);
      return QString();
    }
  }
  auto same = found->by_folded.constFind(folded(name));
  return same == found->by_folded.constEnd() ? QString() : same->first();
}

// ---- reading ----------------------------------------------------------

bool read_whole_file(const QString& path, int64_t limit, QByteArray& bytes) {
  bytes.clear();
  if (path.isEmpty()) return false;
  QFileInfo info(path);
  if (!info.exists() || !info.isFile() || info.size() > limit) return false;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return false;
  // read(n) allocates all n bytes first: size it by the file, and take what
  // the file grew by since through a small buffer, up to the limit.
  bytes = file.read(std::min<qint64>(info.size(), limit) + 1);
  char chunk[4096];
  while (bytes.size() <= limit) {
    qint64 got = file.read(chunk, std::min<qint64>(sizeof chunk, limit + 1 - bytes.size()));
    if (got <= 0) break;
    bytes.append(chunk, static_cast<qsizetype>(got));
  }
  if (bytes.size() > limit) {
    bytes.clear();
    return false;
  }
  return true;
}

FolderOpener folder_opener = nullptr;

void open_folder_in_file_manager(const QString& folder) {
  if (folder_opener) return folder_opener(folder);
  QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
}

bool read_file_head(const QString& path, int64_t count, QByteArray& bytes) {
  bytes.clear();
  if (path.isEmpty() || count < 0 || !QFileInfo(path).isFile()) return false;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return false;
  bytes = file.read(count);
  return file.error() == QFileDevice::NoError;
}

// ---- writing ----------------------------------------------------------

// QSaveFile writes a temporary file beside the old one and renames it over
// the old one on commit; cancelling removes the temporary file. Its writes
// are buffered, so a full disk shows only when the buffer is flushed, and
// the flush inside commit() does not stop the rename: the bytes are flushed
// and counted on the disk first, and only a whole temporary file is
// committed.

// What of count bytes, offered after written of them, the test hook lets
// reach the disk: the rest is lost as a full disk loses it, silently until
// the flush.
static qint64 bytes_let_through(int64_t written, qint64 count) {
  if (file_write_limit < 0) return count;
  return static_cast<qint64>(std::clamp<int64_t>(file_write_limit - written, 0, count));
}

// One buffered write into the temporary file; false when the write itself
// failed (the disk was full before the buffer filled).
static bool write_into(QSaveFile& file, const char* data, qint64 count, int64_t& written) {
  const qint64 through = bytes_let_through(written, count);
  written += count;
  return through == 0 || file.write(data, through) == through;
}

// The buffer flushed and every byte counted on the disk, then the rename:
// false, the temporary file gone and the old file whole, otherwise.
static bool commit_whole(QSaveFile& file, int64_t expected) {
  if (!file.flush() || file.size() != expected || file_commit_fault) {
    file.cancelWriting();
    return false;
  }
  return file.commit();
}

bool save_file_atomically(const QString& path, const QByteArray& bytes, int private_to_user) {
  const NameChange change(path);
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return false;
  // Narrowed before the first byte, so the text is never readable by others.
  if (private_to_user && !file.setPermissions(owner_only)) {
    file.cancelWriting();
    return false;
  }
  int64_t written = 0;
  if (!write_into(file, bytes.constData(), bytes.size(), written)) {
    file.cancelWriting();
    return false;
  }
  if (!commit_whole(file, bytes.size())) return false;
  if (private_to_user) QFile::setPermissions(path, owner_only);
  return true;
}

bool save_text_file(const QString& path, const QString& text) { return save_file_atomically(path, text.toUtf8(), 0); }

bool save_private_file(const QString& path, const QByteArray& bytes) { return save_file_atomically(path, bytes, 1); }

// ---- files and folders ------------------------------------------------

bool is_regular_file(const QString& path) {
  if (path.isEmpty()) return false;
  QFileInfo info(path);
  return info.exists() && info.isFile();
}

bool is_folder(const QString& path) { return !path.isEmpty() && QFileInfo(path).isDir(); }

bool file_is_readable(const QString& path) {
  if (!is_regular_file(path)) return false;
  QFile file(path);
  return file.open(QIODevice::ReadOnly);
}

int64_t file_size_bytes(const QString& path) {
  QFileInfo info(path);
  return info.exists() ? info.size() : -1;
}

bool path_modified_ms(const QString& path, int64_t& modified_ms) {
  const QFileInfo info(path);
  modified_ms = info.exists() ? info.lastModified().toMSecsSinceEpoch() : 0;
  return info.exists();
}

bool file_time_and_size(const QString& path, int64_t& modified_ns, int64_t& size) {
  modified_ns = 0;
  size = 0;
  if (!is_regular_file(path)) return false;
  std::error_code error;
  std::filesystem::path native(path.toStdU16String());
  auto bytes = std::filesystem::file_size(native, error);
  if (error) return false;
  auto written = std::filesystem::last_write_time(native, error);
  if (error) return false;
  // Nanoseconds: two saves within one second of the same size still differ.
  modified_ns = std::chrono::duration_cast<std::chrono::nanoseconds>(
                    std::chrono::file_clock::to_sys(written).time_since_epoch())
                    .count();
  size = static_cast<int64_t>(bytes);
  return true;
}

bool make_folder(const QString& path, int private_to_user) {
  if (path.isEmpty()) return false;
  if (QFileInfo(path).isDir()) return true;
  if (!QDir().mkpath(path)) return false;
  if (private_to_user)
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  return true;
}

QString absolute_file_path(const QString& path) {
  if (path.isEmpty()) return path;
  return QFileInfo(path).absoluteFilePath();
}

QString file_name_of(const QString& path) { return QFileInfo(path).fileName(); }

bool is_absolute_path(const QString& path) { return QDir::isAbsolutePath(path); }

QString from_native_separators(const QString& path) { return QDir::fromNativeSeparators(path); }

QString program_folder() {
  if (!QCoreApplication::instance()) return QString();
  return QCoreApplication::applicationDirPath();
}

QString parent_folder(const QString& folder) {
  QDir dir(folder);
  if (!dir.cdUp()) return QString();
  return dir.absolutePath();
}

// ---- the user's folders -----------------------------------------------

static QString user_folder(QStandardPaths::StandardLocation location) {
  QString folder = QStandardPaths::writableLocation(location);
  if (!folder.isEmpty()) QDir().mkpath(folder);
  return folder;
}

QString configuration_folder() { return user_folder(QStandardPaths::AppConfigLocation); }
QString data_folder() { return user_folder(QStandardPaths::AppDataLocation); }
QString documents_folder() { return user_folder(QStandardPaths::DocumentsLocation); }

QString shared_configuration_folder() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
}

// ---- a folder's entries and changes to the disk ----------------------

bool list_folder(const QString& folder, std::vector<FolderEntry>& entries) {
  ++folder_listings;
  entries.clear();
  QDir dir(folder);
  if (folder.isEmpty() || !dir.exists() || !dir.isReadable()) return false;
  const QFileInfoList infos =
      dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::NoSort);
  for (const QFileInfo& info : infos)
    entries.push_back({info.fileName(), info.isDir() ? 1 : 0, info.isFile() ? info.size() : 0, info.isSymLink() ? 1 : 0});
  std::sort(entries.begin(), entries.end(), [](const FolderEntry& a, const FolderEntry& b) {
    int order = a.name.compare(b.name, Qt::CaseInsensitive);
    return order != 0 ? order < 0 : a.name < b.name;
  });
  return true;
}

int path_kind(const QString& path) {
  if (path.isEmpty()) return 0;
  QFileInfo info(path);
  if (info.isFile()) return 1;
  if (info.isDir()) return 2;
  return info.exists() || info.isSymLink() ? 3 : 0;
}

bool delete_file(const QString& path) {
  if (path_kind(path) != 1) return false;
  const NameChange change(path);
  return QFile::remove(path);
}

bool rename_path(const QString& from, const QString& to) {
  if (path_kind(from) == 0 || path_kind(to) != 0) return false;
  const NameChange gone(from), made(to);
  std::error_code error;
  std::filesystem::rename(std::filesystem::path(from.toStdU16String()), std::filesystem::path(to.toStdU16String()),
                          error);
  return !error;
}

bool make_one_folder(const QString& path) {
  if (path.isEmpty() || path_kind(path) != 0) return false;
  const NameChange change(path);
  return QDir().mkdir(path);
}

bool remove_empty_folder(const QString& path) {
  if (path_kind(path) != 2) return false;
  const NameChange change(path);
  return QDir().rmdir(path);
}

// ---- copies made step by step ------------------------------------------

namespace {
struct FileCopy {
  NameChange change;  // the last to go, once the target has committed or dropped its temporary file
  QFile source;
  QSaveFile target;
  int64_t written = 0;
  FileCopy(const QString& from, const QString& to) : change(to), source(from), target(to) {}
};
std::map<int64_t, std::unique_ptr<FileCopy>> file_copies;
int64_t last_copy_handle = 0;
}  // namespace

int64_t begin_file_copy(const QString& from, const QString& to) {
  if (path_kind(from) != 1 || path_kind(to) == 2) return 0;
  auto copy = std::make_unique<FileCopy>(from, to);
  if (!copy->source.open(QIODevice::ReadOnly) || !copy->target.open(QIODevice::WriteOnly)) return 0;
  file_copies[++last_copy_handle] = std::move(copy);
  return last_copy_handle;
}

int copy_file_step(int64_t handle) {
  auto found = file_copies.find(handle);
  if (found == file_copies.end()) return -1;
  FileCopy& copy = *found->second;
  static char chunk[65536];
  for (int64_t moved = 0; moved < copy_step_bytes;) {
    const qint64 got = copy.source.read(chunk, std::min<int64_t>(sizeof chunk, copy_step_bytes - moved));
    if (got == 0) {
      const bool whole = commit_whole(copy.target, copy.written);
      file_copies.erase(found);
      return whole ? 0 : -1;
    }
    if (got < 0 || !write_into(copy.target, chunk, got, copy.written)) {
      cancel_file_copy(handle);
      return -1;
    }
    moved += got;
  }
  return 1;
}

void cancel_file_copy(int64_t handle) {
  auto found = file_copies.find(handle);
  if (found == file_copies.end()) return;
  found->second->target.cancelWriting();
  file_copies.erase(found);
}

bool copy_file_atomically(const QString& from, const QString& to) {
  const int64_t copy = begin_file_copy(from, to);
  if (!copy) return false;
  int step = 1;
  while (step == 1) step = copy_file_step(copy);
  return step == 0;
}

QString resolved_path(const QString& path) {
  if (path.isEmpty()) return QString();
  const QStringList parts = QDir::cleanPath(QFileInfo(path).absoluteFilePath()).split(u'/', Qt::SkipEmptyParts);
  QString current = QStringLiteral("/");
  bool missing = false;
  for (const QString& part : parts) {
    QString next = current.endsWith(u'/') ? current + part : current + u'/' + part;
    if (!missing) {
      QFileInfo info(next);
      if (info.isSymLink()) {
        next = info.canonicalFilePath();
        if (next.isEmpty()) return QString();
      } else if (!info.exists()) {
        missing = true;
      }
    }
    current = next;
  }
  return current;
}

// ---- open data files --------------------------------------------------

namespace {
std::map<int64_t, std::unique_ptr<QFile>> data_files;
int64_t last_data_handle = 0;

QFile* data_file(int64_t handle) {
  auto found = data_files.find(handle);
  return found == data_files.end() ? nullptr : found->second.get();
}
}  // namespace

int64_t open_data_file(const QString& path, int mode) {
  if (path.isEmpty() || path_kind(path) == 2 || path_kind(path) == 3) return 0;
  std::optional<NameChange> change;
  if (mode != data_file_read_only) change.emplace(path);
  auto file = std::make_unique<QFile>(path);
  QIODevice::OpenMode how = mode == data_file_read_only ? QIODevice::ReadOnly
                            : mode == data_file_truncate ? QIODevice::ReadWrite | QIODevice::Truncate
                                                         : QIODevice::ReadWrite;
  if (!file->open(how)) return 0;
  data_files[++last_data_handle] = std::move(file);
  return last_data_handle;
}

bool read_data_file(int64_t handle, int64_t at, int64_t count, QByteArray& bytes) {
  bytes.clear();
  QFile* file = data_file(handle);
  if (!file || at < 0 || count < 0 || !file->seek(at)) return false;
  int64_t left = std::max<int64_t>(0, file->size() - at);
  bytes.resize(static_cast<qsizetype>(std::min(count, left)));
  qint64 got = file->read(bytes.data(), bytes.size());
  if (got < 0) {
    bytes.clear();
    return false;
  }
  bytes.resize(static_cast<qsizetype>(got));
  return true;
}

bool write_data_file(int64_t handle, int64_t at, const QByteArray& bytes) {
  QFile* file = data_file(handle);
  if (!file || at < 0 || !file->seek(at)) return false;
  if (file_write_limit >= 0 && file_write_limit < bytes.size()) {
    file->write(bytes.left(static_cast<qsizetype>(file_write_limit)));
    file->flush();
    return false;
  }
  return file->write(bytes) == bytes.size() && file->flush();
}

int64_t data_file_size(int64_t handle) {
  QFile* file = data_file(handle);
  return file ? file->size() : -1;
}

void close_data_file(int64_t handle) { data_files.erase(handle); }

// ---- the clipboard ----------------------------------------------------

QString clipboard_text() {
  if (!QGuiApplication::instance()) return QString();
  return QGuiApplication::clipboard()->text();
}

void set_clipboard_text(const QString& text) {
  if (!QGuiApplication::instance()) return;
  QGuiApplication::clipboard()->setText(text);
}

void reset_files() {
  file_write_limit = -1;
  file_commit_fault = 0;
  data_files.clear();
  while (!file_copies.empty()) cancel_file_copy(file_copies.begin()->first);
  folder_names.clear();
}

}  // namespace tarvelo
