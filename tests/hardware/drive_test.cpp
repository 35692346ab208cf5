// Drive A:'s mapping and the file commands on a folder of the test's own,
// beside a folder that stands for the rest of the user's disk: nothing a
// program names may reach it.

#include <chrono>
#include <filesystem>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include "environment/program_files.h"
#include "hardware/drive.h"
#include "interpreter/evaluator_fixture.h"
#include "interpreter/files.h"
#include "interpreter/statement_message.h"
#include "environment/code_window.h"
#include "hardware/flash.h"
#include "platform/files.h"
#include "small_disk.h"

using namespace tarvelo;
using tarvelo_test::statement_message;

namespace {

struct DriveTest : tarvelo_test::EvaluatorFixture {
  QTemporaryDir disk;
  QString drive;    // the drive folder, ending in "/"
  QString outside;  // a folder of the user's beside it

  void SetUp() override {
    EvaluatorFixture::SetUp();
    ASSERT_TRUE(disk.isValid());
    drive = disk.filePath(QStringLiteral("drive")) + u'/';
    outside = disk.filePath(QStringLiteral("outside"));
    ASSERT_TRUE(QDir().mkpath(drive));
    ASSERT_TRUE(QDir().mkpath(outside));
    drive_folder = drive;
    reset_drive_state();
  }
  void TearDown() override {
    for (int n = 1; n <= 10; ++n) close_file_number(n);
    reset_drive_state();
    drive_folder.clear();
    file_write_limit = -1;
  }

  void write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
  }
  static QByteArray read(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
  }
  QStringList outside_entries() const { return QDir(outside).entryList(QDir::AllEntries | QDir::NoDotAndDotDot); }
};

TEST_F(DriveTest, PathsMapInsideTheFolderFromTheCurrentDirectory) {
  ASSERT_TRUE(QDir().mkpath(drive + "data/a"));
  drive_cwd = QStringLiteral("/data/");
  struct Row {
    const char* path;
    const char* normalised;
    const char* pc;  // after the drive folder
  } rows[] = {
      {"x.txt", "/data/x.txt", "data/x.txt"},
      {"A:\\x.txt", "/x.txt", "x.txt"},
      {"/x.txt", "/x.txt", "x.txt"},
      {"../../x.txt", "/x.txt", "x.txt"},
      {"a/./b/../c", "/data/a/c", "data/a/c"},
      {"  A:  ", "/data", "data"},
      {"a:", "/data", "data"},
      {"\\..\\..\\", "/", ""},
      {"/DATA/A", "/DATA/A", "data/a"},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(normalise_drive_path(row.path), row.normalised) << row.path;
    EXPECT_EQ(drive_path_to_pc_path(row.path), drive + row.pc) << row.path;
    EXPECT_EQ(error_flag, 0) << row.path << ": " << error_message.toStdString();
  }
}

TEST_F(DriveTest, UnsafeNamesAndLinksOutAreRefusedWithTheirName) {
  ASSERT_TRUE(QFile::link(outside, drive + "out"));
  write(outside + "/secret.txt", "mine");
  ASSERT_TRUE(QFile::link(outside + "/secret.txt", drive + "secret.txt"));
  ASSERT_TRUE(QFile::link(outside + "/not-yet.txt", drive + "dangling.txt"));
  ASSERT_TRUE(QDir().mkpath(drive + "in"));
  ASSERT_TRUE(QFile::link(drive + "in", drive + "inner"));
  struct Row {
    QString path;
    std::string message;
  } rows[] = {
      {"out/new.txt", "out/new.txt leads outside drive A:"},
      {"OUT/secret.txt", "OUT/secret.txt leads outside drive A:"},
      {"secret.txt", "secret.txt leads outside drive A:"},
      {"dangling.txt", "dangling.txt leads outside drive A:"},
      {"c:\\x", "Invalid file name c:\\x (\":\" after A: or a control character)"},
      {"A:x:y", "Invalid file name A:x:y (\":\" after A: or a control character)"},
      {QStringLiteral("a") + QChar(0) + "b", "Invalid file name a?b (\":\" after A: or a control character)"},
      {"b:x", "Drive B: is not simulated (only A:)"},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(drive_path_to_pc_path(row.path), QString()) << row.path.toStdString();
    EXPECT_EQ(error_message.toStdString(), row.message);
    clear_error();
  }
  // A link that stays inside is an ordinary folder.
  EXPECT_EQ(drive_path_to_pc_path("inner/x.txt"), drive + "inner/x.txt");
  EXPECT_EQ(error_flag, 0);

  // Every statement that writes is refused through the links, and nothing
  // of the user's own changes.
  const char* statements[] = {
      "OPEN \"out/new.txt\" FOR OUTPUT AS #1", "OPEN \"secret.txt\" FOR APPEND AS #1",
      "OPEN \"dangling.txt\" FOR RANDOM AS #1", "COPY \"/in/../inner/../secret.txt\" TO \"copy.txt\"",
      "MKDIR \"out/made\"",                    "KILL \"out/secret.txt\"",
      "RENAME \"out/secret.txt\" AS \"here.txt\"", "CHDIR \"out\"",
  };
  write(drive + "in/x.txt", "x");
  for (const char* statement : statements)
    EXPECT_NE(statement_message(QString::fromUtf8(statement)).find("leads outside drive A:"), std::string::npos)
        << statement;
  EXPECT_EQ(outside_entries(), QStringList{"secret.txt"});
  EXPECT_EQ(read(outside + "/secret.txt"), "mine");
  EXPECT_EQ(drive_cwd, "/");
  EXPECT_EQ(statement_message("FILES \"out/*\""), "out/ leads outside drive A:");
}

// MM.INFO(EXISTS ...) asks what is on the drive: an entry a link leads
// off it to is not on the drive, so it is not there (no error, nothing of
// the user's read); FILESIZE of it and a name refused as such are errors.
TEST_F(DriveTest, ExistsOfALinkOffTheDriveIsNothing) {
  write(outside + "/secret.txt", "mine");
  ASSERT_TRUE(QFile::link(outside + "/secret.txt", drive + "secret.txt"));
  ASSERT_TRUE(QFile::link(outside, drive + "out"));
  write(drive + "here.txt", "abc");
  ASSERT_TRUE(QDir().mkpath(drive + "in"));
  ASSERT_TRUE(QFile::link(drive + "here.txt", drive + "in/alias.txt"));
  struct Row {
    const char* expression;
    double value;
  } rows[] = {
      {"MM.INFO(EXISTS FILE \"secret.txt\")", 0},  {"MM.INFO(EXISTS FILE \"out/secret.txt\")", 0},
      {"MM.INFO(EXISTS DIR \"out\")", 0},
      {"MM.INFO(EXISTS FILE \"here.txt\")", 1},    {"MM.INFO(EXISTS FILE \"in/alias.txt\")", 1},
      {"MM.INFO(FILESIZE \"in/alias.txt\")", 3},
  };
  for (const Row& row : rows) EXPECT_EQ(number(QString::fromUtf8(row.expression)), row.value) << row.expression;
  EXPECT_EQ(error_of(QStringLiteral("MM.INFO(FILESIZE \"secret.txt\")")), "secret.txt leads outside drive A:");
  EXPECT_EQ(error_of(QStringLiteral("MM.INFO(EXISTS FILE \"c:x\")")),
            "Invalid file name c:x (\":\" after A: or a control character)");
}

// SAVE, COPY and LIBRARY DISK SAVE onto a drive whose disk is full: each
// says it failed, and the files that were there stay whole.
TEST_F(DriveTest, AFullDiskKeepsTheOldFilesAndSaysWhatFailed) {
  tarvelo_test::SmallDisk small(64);
  REQUIRE_SMALL_DISK(small);
  drive_folder = small.dir.path() + u'/';
  write(drive_folder + "old.bas", "PRINT \"old\"\r\n");
  write(drive_folder + "old.txt", "old contents");
  ASSERT_TRUE(small.fill(QStringLiteral("filler")));
  set_editor_text(QStringLiteral("PRINT \"new\"\r\n"));
  EXPECT_EQ(statement_message("SAVE \"old.bas\""), "Cannot write old.bas");
  EXPECT_EQ(statement_message("SAVE \"more\""), "Cannot write more.bas");
  library_text = QStringLiteral("SUB x\nEND SUB\n");
  EXPECT_EQ(statement_message("LIBRARY DISK SAVE \"old.txt\""), "Cannot write old.txt");
  library_text.clear();
  EXPECT_EQ(statement_message("COPY \"old.txt\" TO \"old.bas\""), "Cannot copy old.txt");
  EXPECT_EQ(read(drive_folder + "old.bas"), "PRINT \"old\"\r\n");
  EXPECT_EQ(read(drive_folder + "old.txt"), "old contents");
  EXPECT_EQ(QDir(drive_folder).entryList(QDir::Files), (QStringList{"filler", "old.bas", "old.txt"}));
  drive_folder = drive;
}

TEST_F(DriveTest, CopyAndTextWritesLeaveTheOldFileWholeWhenTheyFail) {
  write(drive + "old.txt", "old contents");
  write(drive + "big.txt", QByteArray(5000, 'b'));
  file_write_limit = 100;
  EXPECT_EQ(statement_message("COPY \"big.txt\" TO \"old.txt\""), "Cannot copy big.txt");
  EXPECT_FALSE(write_text_file(drive + "old.txt", QString(300, u'n')));
  file_write_limit = -1;
  EXPECT_EQ(read(drive + "old.txt"), "old contents");
  EXPECT_EQ(QDir(drive).entryList(QDir::Files), (QStringList{"big.txt", "old.txt"}));

  EXPECT_TRUE(write_text_file(drive + "old.txt", "a\nb"));
  EXPECT_EQ(read(drive + "old.txt"), "a\r\nb");
  EXPECT_EQ(statement_message("COPY \"big.txt\" TO \"OLD.TXT\""), "");
  EXPECT_EQ(read(drive + "old.txt").size(), 5000);
}

TEST_F(DriveTest, RmdirKeepsTheRootAndTheCurrentFolder) {
  EXPECT_EQ(statement_message("RMDIR \"A:/\""), "Cannot remove directory A:/ (the drive's root)");
  EXPECT_EQ(statement_message("MKDIR \"work\""), "");
  EXPECT_EQ(statement_message("CHDIR \"WORK\""), "");
  EXPECT_EQ(drive_cwd, "/work/");
  EXPECT_EQ(statement_message("RMDIR \"/Work\""), "Cannot remove directory /Work (the current directory)");
  EXPECT_EQ(statement_message("CHDIR \"..\""), "");
  EXPECT_EQ(statement_message("RMDIR \"/Work\""), "");
  EXPECT_FALSE(QFileInfo::exists(drive + "work"));
  EXPECT_TRUE(QFileInfo(drive).isDir());
}

TEST_F(DriveTest, ReadDriveFileEndsAtAZeroByte) {
  write(drive + "prog.bas", QByteArray("PRINT \"é\"\r\n\0tail", 16));
  QString text;
  EXPECT_TRUE(read_drive_file("PROG.BAS", text));
  EXPECT_EQ(text, QString::fromUtf8("PRINT \"é\"\r\n"));
  EXPECT_FALSE(read_drive_file("none.bas", text));
  EXPECT_EQ(error_message, "Cannot find none.bas on drive A:");
  clear_error();
  EXPECT_EQ(add_bas_extension("a/b.c/name"), "a/b.c/name.bas");
  EXPECT_EQ(add_bas_extension("x.txt"), "x.txt");
  EXPECT_TRUE(file_date_text(drive + "prog.bas").contains(QRegularExpression("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d$")));
  EXPECT_EQ(file_date_text(drive), "");
  program_file = drive.toUpper() + "Prog.bas";
  EXPECT_EQ(loaded_file_on_drive(), "Prog.bas");  // the folder compared ignoring case
  program_file = drive + "Prog.bas";
  EXPECT_EQ(loaded_file_on_drive(), "Prog.bas");
  program_file = outside + "/Prog.bas";
  EXPECT_EQ(loaded_file_on_drive(), "");
  program_file.clear();
  EXPECT_EQ(utf8_crlf_byte_count(QString::fromUtf8("é\nx\n")), 7);
}

// The three procedures STRUCT SAVE / LOAD and LINPUT use.
TEST_F(DriveTest, BytesThroughTheAgreedProceduresKeepEveryCode) {
  EXPECT_EQ(statement_message("OPEN \"rec.bin\" FOR RANDOM AS #3"), "");
  EXPECT_EQ(file_kind_of(3), 1);
  EXPECT_EQ(file_kind_of(4), 0);
  QByteArray all;
  for (int code = 0; code < 256; ++code) all.append(static_cast<char>(code));
  EXPECT_TRUE(file_write_bytes(3, all));
  EXPECT_EQ(statement_message("SEEK #3, 1"), "");
  QByteArray back;
  EXPECT_TRUE(file_read_bytes(3, int64_t(1) << 50, &back));
  EXPECT_EQ(back, all);
  EXPECT_TRUE(file_read_bytes(3, 10, &back));
  EXPECT_TRUE(back.isEmpty());
  EXPECT_EQ(statement_message("OPEN \"rec.bin\" FOR INPUT AS #4"), "");
  EXPECT_FALSE(file_write_bytes(4, "x"));
  EXPECT_EQ(error_message, "File #4 is open for INPUT");
  clear_error();
  EXPECT_EQ(statement_message("OPEN \"w.bin\" FOR OUTPUT AS #5"), "");
  EXPECT_FALSE(file_read_bytes(5, 1, &back));
  EXPECT_EQ(error_message, "File #5 is open for OUTPUT");
  clear_error();
  file_write_limit = 3;
  EXPECT_FALSE(file_write_bytes(5, "abcdef"));
  EXPECT_EQ(error_message, "Cannot write to file #5");
}

// A drive file stays under 4 GiB: a write that would pass 4,294,967,295
// bytes writes nothing, wherever SEEK put the position, and a larger file
// put on the drive by the PC is not copied. The files are sparse, so the
// disk holds only the bytes written.
TEST_F(DriveTest, WritesAndCopiesStopShortOfFourGibibytes) {
  struct Row {
    const char* seek;     // SEEK's position, from 1
    const char* text;     // what PRINT # writes (";" ends it without a line end)
    const char* message;  // "" when it is written
    int64_t size;         // the file's size afterwards
  } rows[] = {
      {"1E12", "\"x\";", "Cannot write to file #1", 0},
      {"4294967296", "\"x\";", "Cannot write to file #1", 0},
      {"4294967295", "\"ab\";", "Cannot write to file #1", 0},
      {"4294967294", "\"a\"", "Cannot write to file #1", 0},  // its line end would pass
      {"4294967295", "\"a\";", "", 4294967295},
  };
  for (const Row& row : rows) {
    const QString what = QString::fromLatin1(row.seek) + " " + row.text;
    EXPECT_EQ(statement_message("OPEN \"big.bin\" FOR OUTPUT AS #1"), "") << what.toStdString();
    EXPECT_EQ(statement_message(QStringLiteral("SEEK #1, ") + row.seek), "") << what.toStdString();
    EXPECT_EQ(statement_message(QStringLiteral("PRINT #1, ") + row.text), row.message) << what.toStdString();
    close_file_number(1);
    EXPECT_EQ(file_size_bytes(drive + "big.bin"), row.size) << what.toStdString();
  }
  // APPEND writes at the end, which is the limit now.
  EXPECT_EQ(statement_message("OPEN \"big.bin\" FOR APPEND AS #2"), "");
  EXPECT_EQ(statement_message("PRINT #2, \"z\";"), "Cannot write to file #2");
  close_file_number(2);
  EXPECT_EQ(file_size_bytes(drive + "big.bin"), 4294967295);

  write(drive + "old.bin", "old");
  QFile huge(drive + "huge.bin");
  ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
  ASSERT_TRUE(huge.resize(drive_file_byte_limit + 1));
  huge.close();
  EXPECT_EQ(statement_message("COPY \"huge.bin\" TO \"old.bin\""), "Cannot copy huge.bin");
  EXPECT_EQ(statement_message("COPY \"huge.bin\" TO \"new.bin\""), "Cannot copy huge.bin");
  EXPECT_EQ(read(drive + "old.bin"), "old");
  EXPECT_EQ(QDir(drive).entryList(QDir::Files), (QStringList{"big.bin", "huge.bin", "old.bin"}));
}

// A name matched ignoring case comes from names kept per folder: this
// program's own new files, renames and deletes keep them without listing
// the folder again, and a change of the folder's time (another program's
// change) has it listed afresh.
TEST_F(DriveTest, NamesIgnoringCaseFollowOwnChangesAndTheFoldersTime) {
  EXPECT_EQ(statement_message("OPEN \"Data.TXT\" FOR OUTPUT AS #1"), "");
  close_file_number(1);
  EXPECT_EQ(drive_path_to_pc_path("data.txt"), drive + "Data.TXT");
  const int64_t listed = folder_listings;
  for (int k = 0; k < 200; ++k) {
    const QString name = QStringLiteral("New%1.dat").arg(k);
    EXPECT_EQ(statement_message("OPEN \"" + name + "\" FOR OUTPUT AS #2"), "") << k;
    close_file_number(2);
    EXPECT_EQ(drive_path_to_pc_path(name.toLower()), drive + name) << k;
  }
  EXPECT_EQ(statement_message("RENAME \"DATA.txt\" AS \"Other.txt\""), "");
  EXPECT_EQ(statement_message("MKDIR \"Logs\""), "");
  EXPECT_EQ(statement_message("COPY \"OTHER.TXT\" TO \"Copy.Txt\""), "");
  set_editor_text(QStringLiteral("PRINT 1\r\n"));
  EXPECT_EQ(statement_message("SAVE \"Saved\""), "");
  EXPECT_EQ(statement_message("KILL \"new7.DAT\""), "");
  struct Row {
    const char* written;
    const char* found;  // after the drive folder
  } rows[] = {{"data.txt", "data.txt"}, {"other.TXT", "Other.txt"}, {"LOGS", "Logs"}, {"copy.txt", "Copy.Txt"},
              {"saved.BAS", "Saved.bas"}, {"NEW7.dat", "NEW7.dat"}, {"new8.DAT", "New8.dat"}};
  for (const Row& row : rows) EXPECT_EQ(drive_path_to_pc_path(row.written), drive + row.found) << row.written;
  EXPECT_EQ(folder_listings, listed);

  // Another program's files: seen once the folder's time has moved.
  write(drive + "b.txt", "lower");
  write(drive + "B.txt", "upper");
  std::filesystem::path folder(drive.toStdString());
  std::filesystem::last_write_time(folder, std::filesystem::last_write_time(folder) - std::chrono::hours(1));
  EXPECT_EQ(drive_path_to_pc_path("b.TXT"), drive + "B.txt");  // the first in exact order, as a listing gives
  EXPECT_EQ(folder_listings, listed + 1);
  EXPECT_EQ(drive_path_to_pc_path("OTHER.txt"), drive + "Other.txt");
  EXPECT_EQ(folder_listings, listed + 1);
}

}  // namespace
