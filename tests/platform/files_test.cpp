/*
 * Checks file saving, copying, reading and folder making against real temporary folders. Failures
 * are brought about in two ways: through the global hooks file_write_limit and file_commit_fault,
 * and on a tiny disk that is really full. After each failed write the tests look for the same two
 * things, the old content intact and no extra file beside it. The hooks stay set until changed, so
 * they must be put back to -1 and 0 before the next write that is meant to succeed.
 */
#include <functional>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include "platform/desktop_fixture.h"
#include "platform/files.h"
#include "small_disk.h"

namespace tarvelo {
namespace {

// An unreadable file gives a marker instead of nothing, so a comparison can tell a lost file from
// an empty one.
QByteArray bytes_of(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return QByteArray("<missing>");
  return file.readAll();
}

// Each right of the group and of others. A file's permissions masked with this must come out empty
// for the file to be its owner's alone.
constexpr QFileDevice::Permissions others_rights = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                                   QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                                   QFileDevice::WriteOther | QFileDevice::ExeOther;

TEST(FilesTest, SaveIsUtf8AndReplacesTheOldFileWhole) {
  start_test_desktop();
  QTemporaryDir dir;
  QString path = dir.path() + QStringLiteral("/prog.bas");
  ASSERT_TRUE(save_text_file(path, QStringLiteral("PRINT \"é\"\r\n")));
  // The second text is shorter, 5 bytes after 12, so overwriting in place without cutting the file
  // would leave a tail of the old one.
  ASSERT_TRUE(save_text_file(path, QStringLiteral("A=1\r\n")));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), QByteArray("A=1\r\n"));
  EXPECT_TRUE(is_regular_file(path));
  EXPECT_FALSE(is_regular_file(dir.path()));
  EXPECT_TRUE(is_folder(dir.path()));
  EXPECT_EQ(file_size_bytes(path), 5);
  EXPECT_EQ(file_name_of(path), QStringLiteral("prog.bas"));
  // A save does not make the missing folder above the file.
  EXPECT_FALSE(save_text_file(dir.path() + QStringLiteral("/missing/x.bas"), QStringLiteral("x")));
}

// Programs, the settings and the key file all go through the one writer, so
// the one hook makes each of them fail as a full disk would.
TEST(FilesTest, EveryAtomicWriteStopsAtTheLimitAndKeepsTheOldFileWhole) {
  start_test_desktop();
  // The wrappers give the three writers one signature, so each goes through the same faults.
  // private_to_user marks the one whose file must be closed to other users.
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
    // The writes themselves go through, as a full disk's buffered writes
    // do: the fault shows at the flush before the commit, or at the commit.
    for (int64_t limit : {int64_t(0), int64_t(3), int64_t(15), int64_t(-1)}) {
      // The new text is 16 bytes: 0 stops it at once, 3 partway and 15 one byte short. With -1
      // there is no limit, and the commit is made to fail instead.
      file_write_limit = limit;
      file_commit_fault = limit < 0;
      EXPECT_FALSE(row.save(path, "new text, longer")) << row.name << " " << limit;
      // The hooks are cleared at once because they are global: left set, they would also break the
      // first save of the next row.
      file_write_limit = -1;
      file_commit_fault = 0;
      EXPECT_EQ(bytes_of(path), QByteArray("old text")) << row.name;
      // No temporary file is left beside it.
      EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({QLatin1String(row.name)})) << row.name;
    }
    // A limit the text fits in lets it through.
    file_write_limit = 16;
    // The limit of 16 equals the length of the text, so a write may reach the limit but not pass
    // it.
    EXPECT_TRUE(row.save(path, "new text, longer")) << row.name;
    file_write_limit = -1;
    EXPECT_EQ(bytes_of(path), QByteArray("new text, longer")) << row.name;
    QFileDevice::Permissions mode = QFile::permissions(path);
    if (row.private_to_user) {
      EXPECT_EQ(mode & others_rights, QFileDevice::Permissions()) << row.name;
    }
  }
  file_commit_fault = 1;
  reset_files();
  EXPECT_EQ(file_write_limit, -1);
  EXPECT_EQ(file_commit_fault, 0);
}

TEST(FilesTest, ACopyThatFailsAtAnyByteOrAtItsCommitLeavesTheDestinationWhole) {
  start_test_desktop();
  QTemporaryDir dir;
  const QString from = dir.path() + QStringLiteral("/big.bin"), to = dir.path() + QStringLiteral("/old.bin");
  // Past one read chunk, so the copy writes more than once.
  const QByteArray big(200000, 'b');
  ASSERT_TRUE(save_file_atomically(from, big, 0));
  ASSERT_TRUE(save_file_atomically(to, "old", 0));
  // The source has 200000 bytes, so the copy fails at its first byte, partway, one byte before the
  // end, and last, with -1, at the commit.
  for (int64_t limit : {int64_t(0), int64_t(70000), int64_t(199999), int64_t(-1)}) {
    file_write_limit = limit;
    file_commit_fault = limit < 0;
    EXPECT_FALSE(copy_file_atomically(from, to)) << limit;
    reset_files();
    EXPECT_EQ(bytes_of(to), QByteArray("old")) << limit;
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({"big.bin", "old.bin"})) << limit;
  }
  file_write_limit = 200000;
  EXPECT_TRUE(copy_file_atomically(from, to));
  reset_files();
  EXPECT_EQ(bytes_of(to), big);
}

// A real full disk: a text smaller than the file's buffer is taken by the
// write without a word, and the disk says it is full only when the buffer
// is flushed inside the commit.
TEST(FilesTest, AFullDiskFailsTheSaveAndTheCopyAndKeepsTheOldFilesWhole) {
  start_test_desktop();
  tarvelo_test::SmallDisk disk(64);
  // This must come before the disk is used. Without the mount the path is an ordinary folder, and
  // fill would go on writing until the machine's own disk was full.
  REQUIRE_SMALL_DISK(disk);
  const QString kept = disk.path(QStringLiteral("keep.bas")), filler = disk.path(QStringLiteral("filler"));
  const QByteArray old_text("PRINT \"old\"\r\n");
  ASSERT_TRUE(save_file_atomically(kept, old_text, 0));
  // The filler is made after the old file is stored, so there is something to keep and no room for
  // a new copy beside it.
  ASSERT_TRUE(disk.fill(QStringLiteral("filler")));
  const QByteArray text(8000, 'x');
  EXPECT_FALSE(save_file_atomically(kept, text, 0));
  EXPECT_FALSE(save_private_file(kept, text));
  EXPECT_FALSE(save_text_file(kept, QString::fromLatin1(text)));
  // The source lies on another disk, as the full one could not hold it. The copy can then fail
  // only on the destination's side.
  QTemporaryDir outside;
  const QString source = outside.path() + QStringLiteral("/small.bin");
  ASSERT_TRUE(save_file_atomically(source, text, 0));
  EXPECT_FALSE(copy_file_atomically(source, kept));
  EXPECT_EQ(bytes_of(kept), old_text);
  EXPECT_EQ(QDir(disk.dir.path()).entryList(QDir::Files), QStringList({"filler", "keep.bas"}));
  // With room again, the same save goes through.
  ASSERT_TRUE(QFile::remove(filler));
  EXPECT_TRUE(save_file_atomically(kept, text, 0));
  EXPECT_EQ(bytes_of(kept), text);
}

TEST(FilesTest, WholeFilesAreReadUpToTheirLimitOnly) {
  start_test_desktop();
  QTemporaryDir dir;
  QString ten = dir.path() + QStringLiteral("/ten.txt");
  ASSERT_TRUE(save_file_atomically(ten, "0123456789", 0));
  // The file has 10 bytes: a limit of 10 reads it, while 9 refuses it outright instead of giving
  // the first 9. A folder, a missing file and an empty path are refused too.
  struct Row {
    QString path;
    int64_t limit;
    bool read;
  } rows[] = {
      {ten, 10, true}, {ten, 100, true}, {ten, 9, false}, {dir.path(), 100, false},
      {dir.path() + QStringLiteral("/none.txt"), 100, false}, {QString(), 100, false},
  };
  for (const Row& row : rows) {
    // Starting with old content shows that a failed read empties the output and does not leave it
    // as it was.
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
  // The time is in nanoseconds, so it is divided down to whole seconds to compare with Qt's value.
  EXPECT_EQ(modified / 1000000000, QFileInfo(path).lastModified().toSecsSinceEpoch());
  EXPECT_FALSE(file_time_and_size(dir.path(), modified, size));
  EXPECT_FALSE(file_time_and_size(dir.path() + QStringLiteral("/gone.bas"), modified, size));
  // A failed call sets the size to 0; the 9 from the earlier success must not remain.
  EXPECT_EQ(size, 0);
}

TEST(FilesTest, FoldersAreMadeWithTheFoldersAboveThem) {
  start_test_desktop();
  QTemporaryDir dir;
  QString shared = dir.path() + QStringLiteral("/a/b");
  QString own = dir.path() + QStringLiteral("/c/d");
  ASSERT_TRUE(make_folder(shared, 0));
  // The 1 asks for a folder closed to other users, and the folder above it is made on the way.
  ASSERT_TRUE(make_folder(own, 1));
  EXPECT_TRUE(is_folder(shared));
  EXPECT_EQ(QFile::permissions(own) & others_rights, QFileDevice::Permissions());
  // A folder that is there already is left as it is.
  QFileDevice::Permissions before = QFile::permissions(shared);
  // Asking for a private folder where a shared one exists succeeds but does not tighten its
  // rights.
  EXPECT_TRUE(make_folder(shared, 1));
  EXPECT_EQ(QFile::permissions(shared), before);
  EXPECT_FALSE(make_folder(QString(), 0));
  ASSERT_TRUE(save_text_file(dir.path() + QStringLiteral("/file"), QStringLiteral("x")));
  // A regular file stands where a parent folder is needed, so nothing can be made below it.
  EXPECT_FALSE(make_folder(dir.path() + QStringLiteral("/file/e"), 0));
}

TEST(FilesTest, PathPartsAndTheProgramFolder) {
  start_test_desktop();
  QTemporaryDir dir;
  QString inner = dir.path() + QStringLiteral("/x");
  ASSERT_TRUE(make_folder(inner, 0));
  EXPECT_EQ(parent_folder(inner), QDir(dir.path()).absolutePath());
  // The root has no parent and gives an empty string, not itself, so a loop climbing upwards can
  // end there.
  EXPECT_EQ(parent_folder(QStringLiteral("/")), QString());
  EXPECT_TRUE(is_absolute_path(inner));
  EXPECT_FALSE(is_absolute_path(QStringLiteral("common.txt")));
  // An empty path stays empty and does not turn into the current folder.
  EXPECT_EQ(absolute_file_path(QString()), QString());
  EXPECT_TRUE(is_absolute_path(absolute_file_path(QStringLiteral("common.txt"))));
  EXPECT_EQ(from_native_separators(QStringLiteral("a/b")), QStringLiteral("a/b"));
  EXPECT_TRUE(is_folder(program_folder()));
}

TEST(FilesTest, UserFoldersLieInTheTestHome) {
  start_test_desktop();
  // All three folders must lie under the test home, so that tests do not touch the settings of the
  // user who runs them.
  EXPECT_TRUE(configuration_folder().startsWith(test_home_folder()));
  EXPECT_TRUE(data_folder().startsWith(test_home_folder()));
  EXPECT_TRUE(shared_configuration_folder().startsWith(test_home_folder()));
  set_clipboard_text(QStringLiteral("copied"));
  EXPECT_EQ(clipboard_text(), QStringLiteral("copied"));
}

}  // namespace
}  // namespace tarvelo
