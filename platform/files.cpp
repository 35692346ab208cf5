// Files, folders, the user's folders and the clipboard: the one place where
// the environment and the interpreter touch the disk. Decoding what is read
// is the interpreter's text readers' business; writing is always atomic, so
// a failed save never leaves half a program or half a settings file.

#include "platform/files.h"
#include <algorithm>
#include <chrono>
#include <filesystem>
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

// ---- the clipboard ----------------------------------------------------

QString clipboard_text() {
  if (!QGuiApplication::instance()) return QString();
  return QGuiApplication::clipboard()->text();
}

void set_clipboard_text(const QString& text) {
  if (!QGuiApplication::instance()) return;
  QGuiApplication::clipboard()->setText(text);
}

void reset_files() { file_write_limit = -1; }

}  // namespace tarvelo
