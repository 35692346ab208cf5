// The program commands typed at the prompt against the whole application:
// the AUTOSAVE window, the save-changes question before a running program
// is touched, and which SAVE names the untitled program's file.

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include "app_fixture.h"
#include "environment/code_window.h"
#include "environment/console_window.h"
#include "environment/program_files.h"
#include "hardware/drive.h"
#include "interpreter/immediate.h"
#include "interpreter/text_files.h"
#include "platform/dialogs.h"

namespace tarvelo {
namespace {

// Each test gets a temporary directory of its own as the drive, so SAVE, LOAD and RUN typed at the
// prompt work on real files there. The directory is a member and is removed with the fixture,
// which is after TearDown has run.
class ProgramCommandsTest : public AppTest {
 protected:
  QTemporaryDir disk;
  void SetUp() override {
    AppTest::SetUp();
    ASSERT_TRUE(disk.isValid());
    drive_folder = disk.path() + u'/';
    ensure_drive_folder();
    show_console(1);
  }
  void TearDown() override {
    // Cleared while the directory still exists, so drive_folder does not go on naming a folder
    // that is about to be removed.
    drive_folder.clear();
    AppTest::TearDown();
  }
  void write_drive_file(const QString& name, const QByteArray& bytes) {
    QFile file(QDir(disk.path()).filePath(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
  }
  // Compares whole lines, not parts of them, and counts the line still being built. A number
  // therefore has to be looked for with its leading space: " 42" matches where "42" would not.
  bool console_has(const QString& line) { return console_text_with_pending().split(u'\n').contains(line); }
  // A failed ASSERT here leaves only this helper; the calling test carries on.
  void paste_into_autosave(const QString& text) {
    // As pasted: the keys of typing carry no line breaks here.
    ASSERT_TRUE(window_shown(window_autosave));
    set_control_text(control_autosave_editor, text);
  }
  // Both conditions are needed: a run can have stopped while an action it put off is still waiting
  // to be carried out.
  void wait_for_the_run_to_end() {
    ASSERT_TRUE(run_passes_until([] { return run_state == 0 && deferred_action == deferred_none; }));
  }
};

TEST_F(ProgramCommandsTest, AutosaveF1SavesTheCrunchedTextAndF2RunsIt) {
  set_editor_text(QStringLiteral("PRINT \"old\"\n"));
  // Marks the old program as unsaved, so that F1 has to ask before replacing it; that is the one
  // box counted below.
  program_modified = 1;
  run_typed_command(QStringLiteral("AUTOSAVE CRUNCH"));
  EXPECT_TRUE(control_text(control_autosave_help).contains(QStringLiteral("CRUNCH: comments")));
  // Covers what CRUNCH takes out: the comment line, the blank line, the indent, the extra spaces
  // after PRINT and the trailing comment. The two spaces inside the quotes must survive.
  paste_into_autosave(QStringLiteral("' a comment\n\n  PRINT   \"a  b\"  ' said\n"));
  scripted_answers.push_back(answer_no);  // the old program is not kept
  press_key(window_autosave, QStringLiteral("F1"));
  dispatch_waiting();
  EXPECT_FALSE(window_shown(window_autosave));
  EXPECT_EQ(get_program_text(), QStringLiteral("PRINT \"a  b\"\n"));
  EXPECT_TRUE(program_file.isEmpty());
  EXPECT_EQ(shown_boxes.size(), 1u);
  // 12 characters and CR LF.
  EXPECT_TRUE(console_has(QStringLiteral("Saved 14 bytes")));
  EXPECT_EQ(run_state, 0);

  run_typed_command(QStringLiteral("AUTOSAVE"));
  paste_into_autosave(QStringLiteral("PRINT 6 * 7\n"));
  // F2 saves as F1 does and then starts the program, so the test has to let the run finish before
  // it looks for output.
  press_key(window_autosave, QStringLiteral("F2"));
  dispatch_waiting();
  wait_for_the_run_to_end();
  EXPECT_EQ(get_program_text(), QStringLiteral("PRINT 6 * 7\n"));
  EXPECT_TRUE(console_has(QStringLiteral(" 42")));
}

TEST_F(ProgramCommandsTest, AutosaveCancelByEscOrTheCloseBoxKeepsTheProgram) {
  const QString program = QStringLiteral("PRINT 1\n");
  set_editor_text(program);
  for (int by_close_box = 0; by_close_box <= 1; ++by_close_box) {
    run_typed_command(QStringLiteral("AUTOSAVE"));
    paste_into_autosave(QStringLiteral("PRINT 2\n"));
    if (by_close_box) {
      EventRecord close_box;
      close_box.kind = event_close;
      close_box.window = window_autosave;
      post_event(close_box);
    } else {
      press_key(window_autosave, QStringLiteral("Esc"));
    }
    dispatch_waiting();
    EXPECT_FALSE(window_shown(window_autosave)) << by_close_box;
    EXPECT_EQ(get_program_text(), program) << by_close_box;
    EXPECT_TRUE(console_has(QStringLiteral("AUTOSAVE cancelled: program memory unchanged"))) << by_close_box;
    // Without this the message of the Esc pass would still be on the console and satisfy the check
    // of the close box pass.
    clear_console();
  }
}

TEST_F(ProgramCommandsTest, AutosaveAppendPutsTheTextOnALineOfItsOwn) {
  // The text ends without a line break on purpose: plain joining would give "a = 1PRINT a", so
  // APPEND has to supply the break itself.
  set_editor_text(QStringLiteral("a = 1"));
  run_typed_command(QStringLiteral("AUTOSAVE APPEND"));
  paste_into_autosave(QStringLiteral("PRINT a\n"));
  click_control(control_autosave_save);
  dispatch_waiting();
  EXPECT_EQ(get_program_text(), QStringLiteral("a = 1\nPRINT a\n"));
  EXPECT_EQ(program_modified, 1);
}

TEST_F(ProgramCommandsTest, CancelAtTheSaveQuestionLeavesTheRunningProgramRunning) {
  write_drive_file(QStringLiteral("other.bas"), "PRINT \"other\"\n");
  start_program(endless_loop);
  ASSERT_NE(run_state, 0);
  // Set after the start, so that each command below finds an unsaved program and has to ask.
  program_modified = 1;
  const struct {
    const char* command;
    const char* answer;  // console line, or "Error: " + the error
  } rows[] = {
      {"RUN \"other\"", "Error: Cancelled: the program in the code window was kept"},
      {"LOAD \"other\", R", "Error: Cancelled: the program in the code window was kept"},
      {"EDIT \"other\"", "EDIT cancelled: the program was kept"},
      {"NEW", "NEW cancelled: the program was kept"},
  };
  for (const auto& row : rows) {
    scripted_answers.push_back(answer_cancel);
    run_typed_command(QString::fromLatin1(row.command));
    EXPECT_TRUE(console_has(QString::fromLatin1(row.answer))) << row.command;
    EXPECT_NE(run_state, 0) << row.command;
    EXPECT_EQ(get_program_text(), endless_loop) << row.command;
    // The command must not be left waiting either, or it could still be carried out after the user
    // had cancelled it.
    EXPECT_EQ(deferred_action, deferred_none) << row.command;
  }
}

TEST_F(ProgramCommandsTest, OnlySaveAtThePromptNamesTheUntitledProgramsFile) {
  const QString program = QStringLiteral("SAVE \"copy\"\n");
  // The running program saves itself as copy.bas, yet program_file stays empty: a SAVE statement
  // writes a copy without tying the window to it. Only the SAVE typed afterwards sets program_file
  // and clears the modified mark.
  start_program(program);
  wait_for_the_run_to_end();
  EXPECT_TRUE(QFile::exists(QDir(disk.path()).filePath(QStringLiteral("copy.bas"))));
  EXPECT_TRUE(program_file.isEmpty());

  run_typed_command(QStringLiteral("SAVE \"mine\""));
  EXPECT_TRUE(program_file.endsWith(QStringLiteral("/mine.bas"))) << program_file.toStdString();
  EXPECT_EQ(program_modified, 0);
  QFile saved(program_file);
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
  EXPECT_EQ(saved.readAll(), QByteArray("SAVE \"copy\"\r\n"));
}

// A drive file past what a program may be is refused as too large, not as
// missing, whether RUN or LOAD names it; the program in the window stays.
TEST_F(ProgramCommandsTest, RunOrLoadOfAFileTooLargeSaysSo) {
  write_drive_file(QStringLiteral("big.bas"), QByteArray());
  // Stretches the empty file to one byte past the limit, the smallest size that must be refused,
  // without having to build that much content in memory.
  ASSERT_TRUE(QFile::resize(QDir(disk.path()).filePath(QStringLiteral("big.bas")), max_text_file_bytes + 1));
  set_editor_text(QStringLiteral("PRINT \"kept\"\n"));
  // RUN gives the name without its extension, but the error still says big.bas, so the name is
  // completed before the size is judged.
  for (const char* command : {"RUN \"big\"", "LOAD \"big.bas\""}) {
    run_typed_command(QString::fromLatin1(command));
    EXPECT_TRUE(console_has(QStringLiteral("Error: File too large to load: big.bas (at most 64 MiB)"))) << command;
  }
  EXPECT_EQ(get_program_text(), QStringLiteral("PRINT \"kept\"\n"));
}

}  // namespace
}  // namespace tarvelo
