// Files, the user's folders and the clipboard. Reading goes through the
// interpreter's text readers; writing is always atomic so a failed save
// never leaves half a program on disk.

#include "platform/files.h"
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSaveFile>
#include <QStandardPaths>

namespace tarvelo {

bool save_text_file(const QString& path, const QString& text) {
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return false;
  QByteArray bytes = text.toUtf8();
  if (file.write(bytes) != bytes.size()) {
    file.cancelWriting();
    return false;
  }
  return file.commit();
}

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

QString absolute_file_path(const QString& path) {
  if (path.isEmpty()) return path;
  return QFileInfo(path).absoluteFilePath();
}

QString file_name_of(const QString& path) { return QFileInfo(path).fileName(); }

static QString user_folder(QStandardPaths::StandardLocation location) {
  QString folder = QStandardPaths::writableLocation(location);
  if (!folder.isEmpty()) QDir().mkpath(folder);
  return folder;
}

QString configuration_folder() { return user_folder(QStandardPaths::AppConfigLocation); }
QString data_folder() { return user_folder(QStandardPaths::AppDataLocation); }
QString documents_folder() { return user_folder(QStandardPaths::DocumentsLocation); }

QString clipboard_text() {
  if (!QGuiApplication::instance()) return QString();
  return QGuiApplication::clipboard()->text();
}

void set_clipboard_text(const QString& text) {
  if (!QGuiApplication::instance()) return;
  QGuiApplication::clipboard()->setText(text);
}

}  // namespace tarvelo
