// The transfers against the whole application, where the program cases
// cannot reach: what stays as it was when a transfer is cancelled or a
// write fails, the save-changes question of a RECEIVE into program memory,
// where the several-file receive lands, and a running program that keeps
// opening requesters.

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include "app_fixture.h"
#include "environment/console_window.h"
#include "environment/program_files.h"
#include "environment/settings.h"
#include "hardware/drive.h"
#include "hardware/file_transfers.h"
#include "interpreter/immediate.h"
#include "platform/dialogs.h"
#include "platform/files.h"

namespace tarvelo {
namespace {

// Each test gets a drive folder and a PC folder side by side in one temporary folder. The two
// paths differ in form: drive ends in a slash, so a name is appended directly, while pc has none
// and pc_path() puts it in.
class FileTransfersTest : public AppTest {
 protected:
  QTemporaryDir disk;
  QString drive, pc;
  void SetUp() override {
    // The base set-up runs first so that it cannot overwrite the globals that get their test
    // values below.
    AppTest::SetUp();
    ASSERT_TRUE(disk.isValid());
    drive = disk.filePath(QStringLiteral("drive")) + u'/';
    pc = disk.filePath(QStringLiteral("pc"));
    ASSERT_TRUE(QDir().mkpath(drive));
    ASSERT_TRUE(QDir().mkpath(pc));
    drive_folder = drive;
    ensure_drive_folder();
    // This path is only a marker: a test compares pc_folder with it to tell whether a transfer
    // moved the folder or left it.
    pc_folder = QStringLiteral("/somewhere/before");
    reset_file_transfers();
    show_console(1);
  }
  void TearDown() override {
    // The limit and both folders are globals. Resetting them here rather than in the tests also
    // covers a test that a failed ASSERT ended early.
    file_write_limit = -1;
    drive_folder.clear();
    pc_folder.clear();
    AppTest::TearDown();
  }
  static void write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    // A failed ASSERT returns from this helper only; the calling test is marked as failed but runs
    // on.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
  }
  static QByteArray read(const QString& path) {
    QFile file(path);
    // The marker text keeps a file that cannot be opened apart from an empty one, which gives an
    // empty array.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
  }
  QString pc_path(const QString& name) const { return pc + u'/' + name; }
  // One console line must equal the text in full; a line that merely contains it does not count.
  bool console_has(const QString& line) { return console_text_with_pending().split(u'\n').contains(line); }
  // The whole drive folder, every file with its bytes.
  QStringList drive_listing() {
    QStringList entries;
    // A subfolder is listed by its name but not entered, so files inside it do not show in the
    // listing.
    for (const QString& name : QDir(drive).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot))
      entries << name + u'=' + QString::fromLatin1(read(drive + name).toHex());
    return entries;
  }
};

// No answers are scripted, so each requester ends as cancelled, and the state after each command
// is compared with the state before the first.
TEST_F(FileTransfersTest, ACancelledTransferLeavesProgramDriveAndPcFolderAlone) {
  write(drive + QStringLiteral("keep.txt"), "kept");
  set_editor_text(QStringLiteral("PRINT \"mine\"\n"));
  const QStringList drive_before = drive_listing();
  // Keep the order: entries 0, 1 and 6 are looked up by index after the loop. Without a name a
  // command works on the program, with one on a drive file, and with a pattern on several files.
  const char* commands[] = {"XMODEM SEND",         "YMODEM RECEIVE",         "ZMODEM CRUNCH",
                            "XMODEM SEND \"keep.txt\"", "YMODEM R \"keep.txt\"", "XMODEM C \"keep.txt\"",
                            "ZMODEM RECEIVE \"*\""};
  for (const char* command : commands) {
    const size_t shown = shown_requesters.size();
    run_typed_command(QString::fromLatin1(command));
    EXPECT_EQ(shown_requesters.size(), shown + 1) << command;
    EXPECT_EQ(get_program_text(), QStringLiteral("PRINT \"mine\"\n")) << command;
    EXPECT_EQ(drive_listing(), drive_before) << command;
    EXPECT_EQ(pc_folder, QStringLiteral("/somewhere/before")) << command;
  }
  EXPECT_TRUE(shown_boxes.empty());
  // The requesters opened at pc_folder, a SEND's with the offered name.
  EXPECT_EQ(shown_requesters[0].start, QStringLiteral("/somewhere/before/program.bas"));
  EXPECT_EQ(shown_requesters[0].pattern, QStringLiteral("All files (*.*)|*.*"));
  EXPECT_EQ(shown_requesters[1].start, QStringLiteral("/somewhere/before"));
  EXPECT_EQ(shown_requesters[1].pattern, QStringLiteral("MMBasic programs (*.bas)|*.bas|All files (*.*)|*.*"));
  EXPECT_EQ(shown_requesters[6].kind, requester_open_files);
}

TEST_F(FileTransfersTest, ACompletedTransferKeepsTheChosenFolderForTheNextRequester) {
  write(drive + QStringLiteral("data.txt"), "abc");
  scripted_requester_answers.push_back(pc_path(QStringLiteral("out.txt")));
  run_typed_command(QStringLiteral("XMODEM SEND \"data.txt\""));
  EXPECT_TRUE(console_has(QStringLiteral("XMODEM: sent 3 bytes")));
  EXPECT_EQ(read(pc_path(QStringLiteral("out.txt"))), QByteArray("abc"));
  EXPECT_EQ(pc_folder, pc);
  // No answer is left for this requester, so it is cancelled; it is opened only to see where it
  // starts.
  run_typed_command(QStringLiteral("YMODEM RECEIVE \"x.txt\""));
  EXPECT_EQ(shown_requesters.back().start, pc);
  // The settings carry it from one start to the next.
  gather_settings_from_globals();
  EXPECT_EQ(settings_record.options.pc_folder, pc);
  // Emptied first, so the value checked below can only have come back from the settings record.
  pc_folder.clear();
  apply_settings_to_globals();
  EXPECT_EQ(pc_folder, pc);
}

TEST_F(FileTransfersTest, AFailedWriteKeepsTheOldFileAndTheFolder) {
  write(drive + QStringLiteral("data.txt"), "new bytes for the pc");
  write(pc_path(QStringLiteral("old.txt")), "the pc's old file");
  write(drive + QStringLiteral("old.txt"), "the drive's old file");
  write(pc_path(QStringLiteral("from.txt")), "twenty-one bytes long");
  // Set once the files are in place. The sources hold 20 bytes (data.txt) and 21 (from.txt), so
  // the first three rows run into the limit. The last two fail earlier, on reading: one answer is
  // a folder, the other a file that does not exist.
  file_write_limit = 4;
  struct Row {
    const char* command;
    QString answer;
    QString message;
  } rows[] = {
      {"XMODEM SEND \"data.txt\"", pc_path(QStringLiteral("old.txt")),
       QStringLiteral("The PC could not write ") + pc_path(QStringLiteral("old.txt"))},
      {"YMODEM RECEIVE \"old.txt\"", pc_path(QStringLiteral("from.txt")), QStringLiteral("Cannot write old.txt")},
      {"ZMODEM CRUNCH \"old.txt\"", pc_path(QStringLiteral("from.txt")), QStringLiteral("Cannot write old.txt")},
      {"XMODEM RECEIVE \"old.txt\"", pc, QStringLiteral("The PC could not read ") + pc},
      {"XMODEM RECEIVE", pc_path(QStringLiteral("none.bas")),
       QStringLiteral("The PC could not read ") + pc_path(QStringLiteral("none.bas"))},
  };
  for (const Row& row : rows) {
    // The answer has to be queued before the command, because the requester opens while the
    // command runs. Both old.txt files are checked after every row, whichever side the row was
    // writing to.
    scripted_requester_answers.push_back(row.answer);
    run_typed_command(QString::fromLatin1(row.command));
    EXPECT_TRUE(console_has(QStringLiteral("Error: ") + row.message)) << row.command;
    EXPECT_EQ(read(pc_path(QStringLiteral("old.txt"))), QByteArray("the pc's old file")) << row.command;
    EXPECT_EQ(read(drive + QStringLiteral("old.txt")), QByteArray("the drive's old file")) << row.command;
    EXPECT_EQ(pc_folder, QStringLiteral("/somewhere/before")) << row.command;
  }
}

TEST_F(FileTransfersTest, AReceiveIntoProgramMemoryAsksAboutTheUnsavedProgramFirst) {
  write(pc_path(QStringLiteral("prog.bas")), "PRINT \"from the pc\"\r\n");
  set_editor_text(QStringLiteral("PRINT \"unsaved\"\n"));
  // Marks the text as unsaved, which is what brings up the question. The requester and the
  // question take their answers from separate queues, so one of each is needed.
  program_modified = 1;
  scripted_requester_answers.push_back(pc_path(QStringLiteral("prog.bas")));
  scripted_answers.push_back(answer_cancel);
  run_typed_command(QStringLiteral("XMODEM RECEIVE"));
  ASSERT_EQ(shown_boxes.size(), 1u);
  EXPECT_EQ(shown_boxes[0].text, QStringLiteral("Save changes to the program first?"));
  EXPECT_TRUE(console_has(QStringLiteral("Error: Cancelled: the program in the code window was kept")));
  EXPECT_EQ(get_program_text(), QStringLiteral("PRINT \"unsaved\"\n"));
  EXPECT_EQ(pc_folder, QStringLiteral("/somewhere/before"));

  scripted_requester_answers.push_back(pc_path(QStringLiteral("prog.bas")));
  scripted_answers.push_back(answer_no);
  run_typed_command(QStringLiteral("XMODEM RECEIVE"));
  // The count includes the box of the cancelled attempt, so this means one new question.
  EXPECT_EQ(shown_boxes.size(), 2u);
  // The file's CR LF ends up as a single LF in the editor, while the 21 bytes reported below count
  // the file as it was: 19 characters and the two line-end bytes.
  EXPECT_EQ(get_program_text(), QStringLiteral("PRINT \"from the pc\"\n"));
  EXPECT_TRUE(program_file.isEmpty());
  EXPECT_TRUE(console_has(QStringLiteral("XMODEM: received 21 bytes into program memory")));
  EXPECT_EQ(pc_folder, pc);
  EXPECT_EQ(run_state, 0);
}

TEST_F(FileTransfersTest, SeveralFilesLandInTheDriveFolderUnderTheirOwnNamesOnly) {
  // This makes a folder named taken.txt, so a file of that name cannot be written there later. It
  // also creates logs itself.
  ASSERT_TRUE(QDir().mkpath(drive + QStringLiteral("logs/taken.txt")));
  ASSERT_TRUE(QDir().mkpath(pc + QStringLiteral("/deep")));
  write(pc_path(QStringLiteral("deep/a.txt")), "aa");
  write(pc_path(QStringLiteral("b.txt")), "bbb");
  write(pc_path(QStringLiteral("taken.txt")), "t");
  // A folder that climbs out of the drive stops at its root.
  scripted_requester_answers.push_back(pc_path(QStringLiteral("deep/../deep/a.txt")) + u'\n' +
                                       pc_path(QStringLiteral("b.txt")));
  run_typed_command(QStringLiteral("ZMODEM RECEIVE \"../../*\""));
  EXPECT_TRUE(console_has(QStringLiteral("ZMODEM: received 2 files, 5 bytes")));
  EXPECT_EQ(read(drive + QStringLiteral("a.txt")), QByteArray("aa"));
  EXPECT_EQ(read(drive + QStringLiteral("b.txt")), QByteArray("bbb"));
  // The folder above the drive, where the file would have landed had the pattern climbed even one
  // level.
  EXPECT_FALSE(QFile::exists(disk.filePath(QStringLiteral("a.txt"))));
  // The folder kept is that of the first file chosen, with the ".." resolved, and not that of
  // b.txt, which came last.
  EXPECT_EQ(pc_folder, pc + QStringLiteral("/deep"));

  // A file that cannot land stops the receive; those before it stay.
  scripted_requester_answers.push_back(pc_path(QStringLiteral("b.txt")) + u'\n' + pc_path(QStringLiteral("taken.txt")) +
                                       u'\n' + pc_path(QStringLiteral("deep/a.txt")));
  run_typed_command(QStringLiteral("ZMODEM CRUNCH \"logs/*\""));
  EXPECT_TRUE(console_has(QStringLiteral("Error: Cannot write logs/taken.txt (1 files received before it)")));
  EXPECT_EQ(read(drive + QStringLiteral("logs/b.txt")), QByteArray("bbb"));
  EXPECT_FALSE(QFile::exists(drive + QStringLiteral("logs/a.txt")));
  // Unlike a failed single transfer, a receive that stopped part of the way has still moved
  // pc_folder, here to the folder of b.txt.
  EXPECT_EQ(pc_folder, pc);
}

// A program that opens requesters in a loop, cancelled each time, still
// stops on Stop before its next statement: the slice ends at each one.
TEST_F(FileTransfersTest, AStopGivenInARequesterActsBeforeTheNextStatement) {
  write(drive + QStringLiteral("f.txt"), "f");
  // A lambda without captures can still reach a static. It outlives the test, so it is set back to
  // 0 for a repeated run in the same process.
  static int requesters = 0;
  requesters = 0;
  scripted_requester_source = [](const ShownRequester&, QString&) {
    // Stop is only posted here, while the third requester is open, and has to be handled once that
    // requester has returned. Returning 0 cancels it.
    if (++requesters == 3) post_menu_event(window_main, menu_stop);
    return 0;
  };
  start_program(QStringLiteral("DO\n  XMODEM SEND \"f.txt\"\n  n = n + 1\nLOOP\n"));
  ASSERT_TRUE(run_passes_until([] { return run_state == 0; }));
  // A fourth requester would mean that the loop went round again before the posted Stop was
  // handled.
  EXPECT_EQ(requesters, 3);
  EXPECT_EQ(status_text, QStringLiteral("Stopped"));
}

}  // namespace
}  // namespace tarvelo
