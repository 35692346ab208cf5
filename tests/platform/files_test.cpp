#include <functional>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include "platform/desktop_fixture.h"
#include "platform/files.h"

namespace tarvelo {
namespace {

QByteArray bytes_of(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return QByteArray("<missing>");
  return file.readAll();
}

constexpr QFileDevice::Permissions others_rights = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                                   QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                                   QFileDevice::WriteOther | QFileDevice::ExeOther;

TEST(FilesTest, SaveIsUtf8AndReplacesTheOldFileWhole) {
  start_test_desktop();
  QTemporaryDir dir;
  QString path = dir.path() + QStringLiteral("/prog.bas");
  ASSERT_TRUE(save_text_file(path, QStringLiteral("PRINT \"é\"\r\n")));
  ASSERT_TRUE(save_text_file(path, QStringLiteral("A=1\r\n")));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), QByteArray("A=1\r\n"));
  EXPECT_TRUE(is_regular_file(path));
  EXPECT_FALSE(is_regular_file(dir.path()));
  EXPECT_TRUE(is_folder(dir.path()));
  EXPECT_EQ(file_size_bytes(path), 5);
  EXPECT_EQ(file_name_of(path), QStringLiteral("prog.bas"));
  EXPECT_FALSE(save_text_file(dir.path() + QStringLiteral("/missing/x.bas"), QStringLiteral("x")));
}

// Programs, the settings and the key file all go through the one writer, so
// the one hook makes each of them fail as a full disk would.
TEST(FilesTest, EveryAtomicWriteStopsAtTheLimitAndKeepsTheOldFileWhole) {
  start_test_desktop();
  struct Row {
    const char* name;
    int private_to_user;
    std::function<bool(const QString&, const QByteArray&)> save;
  } rows[] = {
      {"text.bas", 0, [](const QString& p, const QByteArray& b) { return save_text_file(p, QString::fromUtf8(b)); }},
      {"private.ini", 1, [](const QString& p, const QByteArray& b) { return save_private_file(p, b); }},
      {"plain.bin", 0, [](const QString& p, const QByteArray& b) { return save_file_atomically(p, b, 0); }},
  };
  for (const Row& row : rows) {
    QTemporaryDir dir;
    QString path = dir.path() + u'/' + QLatin1String(row.name);
    ASSERT_TRUE(row.save(path, "old text")) << row.name;
    for (int64_t limit : {int64_t(0), int64_t(3)}) {
      file_write_limit = limit;
      EXPECT_FALSE(row.save(path, "new text, longer")) << row.name << " " << limit;
      file_write_limit = -1;
      EXPECT_EQ(bytes_of(path), QByteArray("old text")) << row.name;
      // No temporary file is left beside it.
      EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({QLatin1String(row.name)})) << row.name;
    }
    // A limit the text fits in lets it through.
    file_write_limit = 16;
    EXPECT_TRUE(row.save(path, "new text, longer")) << row.name;
    file_write_limit = -1;
    EXPECT_EQ(bytes_of(path), QByteArray("new text, longer")) << row.name;
    QFileDevice::Permissions mode = QFile::permissions(path);
    if (row.private_to_user) EXPECT_EQ(mode & others_rights, QFileDevice::Permissions()) << row.name;
  }
  reset_files();
  EXPECT_EQ(file_write_limit, -1);
}

TEST(FilesTest, WholeFilesAreReadUpToTheirLimitOnly) {
  start_test_desktop();
  QTemporaryDir dir;
  QString ten = dir.path() + QStringLiteral("/ten.txt");
  ASSERT_TRUE(save_file_atomically(ten, "0123456789", 0));
  struct Row {
    QString path;
    int64_t limit;
    bool read;
  } rows[] = {
      {ten, 10, true}, {ten, 100, true}, {ten, 9, false}, {dir.path(), 100, false},
      {dir.path() + QStringLiteral("/none.txt"), 100, false}, {QString(), 100, false},
  };
  for (const Row& row : rows) {
    QByteArray bytes("stale");
    EXPECT_EQ(read_whole_file(row.path, row.limit, bytes), row.read) << row.path.toStdString() << " " << row.limit;
    EXPECT_EQ(bytes, row.read ? QByteArray("0123456789") : QByteArray()) << row.path.toStdString();
  }
}

TEST(FilesTest, TimeAndSizeAreThoseOfARegularFile) {
  start_test_desktop();
  QTemporaryDir dir;
  QString path = dir.path() + QStringLiteral("/a.bas");
  ASSERT_TRUE(save_text_file(path, QStringLiteral("PRINT 1\r\n")));
  int64_t modified = 0, size = 0;
  ASSERT_TRUE(file_time_and_size(path, modified, size));
  EXPECT_EQ(size, 9);
  EXPECT_EQ(modified / 1000000000, QFileInfo(path).lastModified().toSecsSinceEpoch());
  EXPECT_FALSE(file_time_and_size(dir.path(), modified, size));
  EXPECT_FALSE(file_time_and_size(dir.path() + QStringLiteral("/gone.bas"), modified, size));
  EXPECT_EQ(size, 0);
}

TEST(FilesTest, FoldersAreMadeWithTheFoldersAboveThem) {
  start_test_desktop();
  QTemporaryDir dir;
  QString shared = dir.path() + QStringLiteral("/a/b");
  QString own = dir.path() + QStringLiteral("/c/d");
  ASSERT_TRUE(make_folder(shared, 0));
  ASSERT_TRUE(make_folder(own, 1));
  EXPECT_TRUE(is_folder(shared));
  EXPECT_EQ(QFile::permissions(own) & others_rights, QFileDevice::Permissions());
  // A folder that is there already is left as it is.
  QFileDevice::Permissions before = QFile::permissions(shared);
  EXPECT_TRUE(make_folder(shared, 1));
  EXPECT_EQ(QFile::permissions(shared), before);
  EXPECT_FALSE(make_folder(QString(), 0));
  ASSERT_TRUE(save_text_file(dir.path() + QStringLiteral("/file"), QStringLiteral("x")));
  EXPECT_FALSE(make_folder(dir.path() + QStringLiteral("/file/e"), 0));
}

TEST(FilesTest, PathPartsAndTheProgramFolder) {
  start_test_desktop();
  QTemporaryDir dir;
  QString inner = dir.path() + QStringLiteral("/x");
  ASSERT_TRUE(make_folder(inner, 0));
  EXPECT_EQ(parent_folder(inner), QDir(dir.path()).absolutePath());
  EXPECT_EQ(parent_folder(QStringLiteral("/")), QString());
  EXPECT_TRUE(is_absolute_path(inner));
  EXPECT_FALSE(is_absolute_path(QStringLiteral("common.txt")));
  EXPECT_EQ(absolute_file_path(QString()), QString());
  EXPECT_TRUE(is_absolute_path(absolute_file_path(QStringLiteral("common.txt"))));
  EXPECT_EQ(from_native_separators(QStringLiteral("a/b")), QStringLiteral("a/b"));
  EXPECT_TRUE(is_folder(program_folder()));
}

TEST(FilesTest, UserFoldersLieInTheTestHome) {
  start_test_desktop();
  EXPECT_TRUE(configuration_folder().startsWith(test_home_folder()));
  EXPECT_TRUE(data_folder().startsWith(test_home_folder()));
  EXPECT_TRUE(shared_configuration_folder().startsWith(test_home_folder()));
  set_clipboard_text(QStringLiteral("copied"));
  EXPECT_EQ(clipboard_text(), QStringLiteral("copied"));
}

}  // namespace
}  // namespace tarvelo
