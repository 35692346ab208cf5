// Files, folders, the user's folders and the clipboard: the one place where
// the environment and the interpreter touch the disk. Decoding what is read
// is the interpreter's text readers' business; writing is always atomic, so
// a failed save never leaves half a program or half a settings file.

#include "platform/files.h"
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <system_error>
#include <QClipboard>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSaveFile>
#include <QStandardPaths>

namespace tarvelo {

int64_t file_write_limit = -1;

static constexpr QFileDevice::Permissions owner_only = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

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

// ---- writing ----------------------------------------------------------

// QSaveFile writes a temporary file beside the old one and renames it over
// the old one on commit; cancelling removes the temporary file.
bool save_file_atomically(const QString& path, const QByteArray& bytes, int private_to_user) {
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return false;
  // Narrowed before the first byte, so the text is never readable by others.
  if (private_to_user && !file.setPermissions(owner_only)) {
    file.cancelWriting();
    return false;
  }
  if (file_write_limit >= 0 && file_write_limit < bytes.size()) {
    file.write(bytes.left(static_cast<qsizetype>(file_write_limit)));
    file.cancelWriting();
    return false;
  }
  if (file.write(bytes) != bytes.size()) {
    file.cancelWriting();
    return false;
  }
  if (!file.commit()) return false;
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

bool delete_file(const QString& path) { return path_kind(path) == 1 && QFile::remove(path); }

bool rename_path(const QString& from, const QString& to) {
  if (path_kind(from) == 0 || path_kind(to) != 0) return false;
  std::error_code error;
  std::filesystem::rename(std::filesystem::path(from.toStdU16String()), std::filesystem::path(to.toStdU16String()),
                          error);
  return !error;
}

bool make_one_folder(const QString& path) { return !path.isEmpty() && path_kind(path) == 0 && QDir().mkdir(path); }

bool remove_empty_folder(const QString& path) { return path_kind(path) == 2 && QDir().rmdir(path); }

bool copy_file_atomically(const QString& from, const QString& to) {
  if (path_kind(from) != 1 || path_kind(to) == 2) return false;
  QFile source(from);
  if (!source.open(QIODevice::ReadOnly)) return false;
  QSaveFile target(to);
  if (!target.open(QIODevice::WriteOnly)) return false;
  int64_t written = 0;
  char chunk[65536];
  for (;;) {
    qint64 got = source.read(chunk, sizeof chunk);
    if (got < 0) {
      target.cancelWriting();
      return false;
    }
    if (got == 0) break;
    if (file_write_limit >= 0 && written + got > file_write_limit) {
      target.write(chunk, static_cast<qint64>(file_write_limit - written));
      target.cancelWriting();
      return false;
    }
    if (target.write(chunk, got) != got) {
      target.cancelWriting();
      return false;
    }
    written += got;
  }
  return target.commit();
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
  data_files.clear();
}

}  // namespace tarvelo
