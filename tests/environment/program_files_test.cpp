/*
 * Drives the application through opening, saving, closing and replacing the program in the code
 * window, and checks the text, the file on disk, the status line, the title and the boxes shown.
 * Answers to boxes and file requesters are queued first; then a menu event, a window activation or
 * a direct call sets off the action that uses them up. Text passes through three forms on the way:
 * bytes in some encoding on disk, CR LF in the editor control, and LF alone in get_program_text.
 * Outside changes to a file are noticed when the main window is activated, so those tests write to
 * the disk first and activate afterwards.
 */
#include <unistd.h>
#include <functional>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringEncoder>
#include <QTemporaryDir>
#include "environment/app_fixture.h"
#include "environment/boards.h"
#include "environment/program_files.h"
#include "interpreter/program_commands.h"
#include "environment/recent_files.h"
#include "interpreter/saved_variables.h"
#include "interpreter/text_files.h"
#include "platform/files.h"
#include "small_disk.h"

namespace tarvelo {
namespace {

// A file that cannot be opened gives a marker text instead of nothing, so a failed comparison
// tells a missing file from an empty one.
QByteArray file_bytes(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return QByteArray("<missing>");
  return file.readAll();
}

// Writes the bytes exactly as given, with no translation of line ends, so CR, LF and encoding on
// disk are what the test spells out.
void write_bytes(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  ASSERT_EQ(file.write(bytes), bytes.size());
}

// Puts the low byte of each 16-bit unit first: ü, U+00FC, becomes FC 00. A character outside the
// basic plane is two units in a QString and comes out as its surrogate pair.
QByteArray utf16le_with_mark(const QString& text) {
  QByteArray bytes("\xFF\xFE", 2);
  for (QChar c : text) {
    bytes.append(static_cast<char>(c.unicode() & 0xFF));
    bytes.append(static_cast<char>(c.unicode() >> 8));
  }
  return bytes;
}

// Keeps its files in a temporary folder per test and wraps the usual user actions, each of which
// posts its event and handles it before returning, so results can be checked straight away.
class ProgramFilesTest : public AppTest {
 protected:
  QTemporaryDir folder;
  QString path(const QString& name) const { return folder.path() + u'/' + name; }

  void SetUp() override {
    AppTest::SetUp();
    ASSERT_TRUE(folder.isValid());
  }
  void TearDown() override {
    // Lifts the write limit even when a test stopped early at a failed ASSERT; otherwise the
    // writes of later tests could fail too.
    file_write_limit = -1;
    AppTest::TearDown();
  }
  // File > Open with the requester answering the path.
  void open_by_menu(const QString& file) {
    // The answer has to be queued before the event is handled, because the requester opens and is
    // answered inside dispatch_waiting.
    scripted_requester_answers.push_back(file);
    post_menu_event(window_main, menu_open);
    dispatch_waiting();
  }
  void menu(int id) {
    post_menu_event(window_main, id);
    dispatch_waiting();
  }
  // Activation is the moment at which the application compares the open file with what it last saw
  // on disk.
  void activate_main() {
    EventRecord event;
    event.kind = event_activate;
    event.window = window_main;
    post_event(event);
    dispatch_waiting();
  }
  // The user's edit in the editor, as typing reports it.
  void edit_to(const QString& lf_text) {
    QString crlf = lf_text;
    crlf.replace(u'\n', QStringLiteral("\r\n"));
    set_code_editor_text(control_code_editor_control, crlf);
    note_code_edit();
  }
  // Matches the complete text, so a question with a warning added to its end is not counted as the
  // plain question.
  int boxes_with(const QString& text) const {
    int n = 0;
    for (const ShownBox& box : shown_boxes)
      if (box.text == text) ++n;
    return n;
  }
};

TEST_F(ProgramFilesTest, Utf16LeFileWithCrLinesOpensAsCrLfAndSavesAsUtf8CrLf) {
  QString file = path(QStringLiteral("wide.bas"));
  // The lines end in CR alone. Opening must turn them into CR LF for the editor and LF for the
  // program text, and saving keeps neither the old line ends nor the UTF-16 encoding.
  write_bytes(file, utf16le_with_mark(QStringLiteral("PRINT \"Grüße\"\rx = 1\r")));
  open_by_menu(file);
  EXPECT_EQ(code_editor_text(control_code_editor_control), QStringLiteral("PRINT \"Grüße\"\r\nx = 1\r\n"));
  EXPECT_EQ(get_program_text(), QStringLiteral("PRINT \"Grüße\"\nx = 1\n"));
  EXPECT_EQ(program_file, file);
  EXPECT_EQ(program_modified, 0);
  EXPECT_EQ(status_text, QStringLiteral("Loaded wide.bas - press Run (F5)"));
  menu(menu_save);
  EXPECT_EQ(file_bytes(file), QStringLiteral("PRINT \"Grüße\"\r\nx = 1\r\n").toUtf8());
  EXPECT_EQ(status_text, QStringLiteral("Saved wide.bas"));
}

TEST_F(ProgramFilesTest, EveryByteOrderMarkAndTheUnmarkedFormsDecode) {
  const QString text = QStringLiteral("A = 1 ' €é\n");
  // The mark's length is passed separately because the UTF-32 marks contain zero bytes, which
  // would end a C string early. The encoder is not told to write a mark, so the one given here is
  // the only one.
  auto encoded = [&](QStringConverter::Encoding encoding, const char* mark, int mark_size) {
    QStringEncoder encoder(encoding, QStringConverter::Flag::Stateless);
    return QByteArray(mark, mark_size) + QByteArray(encoder.encode(text));
  };
  // The UTF-32 LE mark starts with FF FE, which is the whole UTF-16 LE mark, so the longer one has
  // to be recognised first. The last row is not valid UTF-8, as 80 cannot start a character, and
  // must be read as Windows-1252, where 80 is € and E9 is é. Its CR LF must also come out as LF.
  struct Row {
    const char* name;
    QByteArray bytes;
  } rows[] = {
      {"utf8 mark", encoded(QStringConverter::Utf8, "\xEF\xBB\xBF", 3)},
      {"no mark, valid utf8", encoded(QStringConverter::Utf8, "", 0)},
      {"utf16 le", encoded(QStringConverter::Utf16LE, "\xFF\xFE", 2)},
      {"utf16 be", encoded(QStringConverter::Utf16BE, "\xFE\xFF", 2)},
      {"utf32 le", encoded(QStringConverter::Utf32LE, "\xFF\xFE\x00\x00", 4)},
      {"utf32 be", encoded(QStringConverter::Utf32BE, "\x00\x00\xFE\xFF", 4)},
      {"windows-1252", QByteArray("A = 1 ' \x80\xE9\r\n")},
  };
  for (const Row& row : rows) {
    QString file = path(QStringLiteral("enc.bas"));
    write_bytes(file, row.bytes);
    ASSERT_EQ(read_program_file(file), 1) << row.name;
    EXPECT_EQ(get_program_text(), text) << row.name;
  }
}

TEST_F(ProgramFilesTest, NonAsciiProgramsRoundTripThroughSaveAndOpen) {
  const QString programs[] = {
      QStringLiteral("PRINT \"Grüße, €5\"\n"),
      QStringLiteral("' 日本語 and 😀\nPRINT \"ü\"\n"),
      QStringLiteral("PRINT \"Ä\"\r\n"),  // the editor's own CR LF form
  };
  for (const QString& program : programs) {
    // Drops the name left by the previous round, so save_program has to ask for one again. The
    // program was saved by then, so no save question comes up that would need an answer.
    new_untitled_program();
    set_editor_text(program);
    scripted_requester_answers.push_back(path(QStringLiteral("round")));
    ASSERT_EQ(save_program(), 1);
    EXPECT_EQ(program_file, path(QStringLiteral("round.bas")));
    QByteArray bytes = file_bytes(program_file);
    // Files are written as UTF-8 without a byte order mark, whatever characters they hold.
    EXPECT_FALSE(bytes.startsWith("\xEF\xBB\xBF"));
    EXPECT_FALSE(bytes.contains("\n\n"));
    // The two counts agree only if each LF has a CR before it.
    EXPECT_EQ(bytes.count('\n'), bytes.count("\r\n"));
    QString expected = normalise_line_ends(program);
    new_untitled_program();
    open_program_file(path(QStringLiteral("round.bas")));
    EXPECT_EQ(get_program_text(), expected);
    EXPECT_EQ(program_modified, 0);
  }
}

// Any extension counts, not just .bas: "prog" becomes prog.bas, while prog.txt stays as chosen.
// The name is asked for in each round although the program already has one from the round before.
TEST_F(ProgramFilesTest, SaveAsAddsBasOnlyWhenTheNameHasNoExtension) {
  struct Row {
    const char* chosen;
    const char* written;
  } rows[] = {{"prog", "prog.bas"}, {"prog.txt", "prog.txt"}, {"two.parts.bas", "two.parts.bas"}};
  for (const Row& row : rows) {
    set_editor_text(QStringLiteral("PRINT 1\n"));
    scripted_requester_answers.push_back(path(QString::fromUtf8(row.chosen)));
    ASSERT_EQ(save_program_as(), 1) << row.chosen;
    EXPECT_EQ(program_file, path(QString::fromUtf8(row.written)));
    EXPECT_TRUE(QFileInfo::exists(program_file));
    EXPECT_EQ(recent_files.value(0), program_file);
    ASSERT_FALSE(shown_requesters.empty());
    EXPECT_EQ(shown_requesters.back().title, QStringLiteral("Save MMBasic program"));
    EXPECT_EQ(shown_requesters.back().pattern, QStringLiteral("MMBasic programs (*.bas)|*.bas|All files (*.*)|*.*"));
  }
}

TEST_F(ProgramFilesTest, SavingUntitledAsksForANameAndCancelKeepsTheProgramModified) {
  edit_to(QStringLiteral("PRINT 1\n"));
  ASSERT_EQ(program_modified, 1);
  menu(menu_save);  // the requester answers Cancel
  EXPECT_EQ(shown_requesters.size(), 1u);
  EXPECT_EQ(program_modified, 1);
  EXPECT_TRUE(program_file.isEmpty());
}

// File > Save onto a disk that is full: the box and the status say so, the
// file keeps its old text and the program stays marked modified.
TEST_F(ProgramFilesTest, SavingOntoAFullDiskKeepsTheOldFileAndTheModifiedMark) {
  tarvelo_test::SmallDisk disk(64);
  REQUIRE_SMALL_DISK(disk);
  QString file = disk.path(QStringLiteral("keep.bas"));
  write_bytes(file, "PRINT \"old\"\r\n");
  open_program_file(file);
  edit_to(QStringLiteral("PRINT \"new\"\n"));
  // The disk is filled only after the old file has been written and opened, so the save is the
  // step that runs out of room.
  ASSERT_TRUE(disk.fill(QStringLiteral("filler")));
  menu(menu_save);
  EXPECT_EQ(file_bytes(file), QByteArray("PRINT \"old\"\r\n"));
  EXPECT_EQ(program_modified, 1);
  EXPECT_EQ(status_text, QStringLiteral("Cannot write ") + file);
  EXPECT_EQ(boxes_with(QStringLiteral("Cannot write ") + file), 1);
  EXPECT_TRUE(window_title(window_main).contains(QStringLiteral("keep.bas *")));
  // Nothing but the two known files may be left, so a partly written temporary file would show up
  // here.
  EXPECT_EQ(QDir(disk.dir.path()).entryList(QDir::Files), QStringList({"filler", "keep.bas"}));
}

TEST_F(ProgramFilesTest, AFailedWriteKeepsTheOldFileAndTheModifiedMark) {
  QString file = path(QStringLiteral("keep.bas"));
  write_bytes(file, "PRINT \"old\"\r\n");
  open_program_file(file);
  edit_to(QStringLiteral("PRINT \"new\"\n"));
  // Makes writes fail without needing a full disk; -1 further down takes the limit away again.
  file_write_limit = 0;
  menu(menu_save);
  EXPECT_EQ(file_bytes(file), QByteArray("PRINT \"old\"\r\n"));
  EXPECT_EQ(program_modified, 1);
  EXPECT_EQ(status_text, QStringLiteral("Cannot write ") + file);
  EXPECT_EQ(boxes_with(QStringLiteral("Cannot write ") + file), 1);
  EXPECT_TRUE(window_title(window_main).contains(QStringLiteral("keep.bas *")));
  // No temporary file is left beside it.
  EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList({QStringLiteral("keep.bas")}));
  // Save As to a new name keeps the old name when the write fails.
  scripted_requester_answers.push_back(path(QStringLiteral("other.bas")));
  EXPECT_EQ(save_program_as(), 0);
  EXPECT_EQ(program_file, file);
  EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("other.bas"))));
  file_write_limit = -1;
  // No requester answer is queued here: the save must go to keep.bas by itself, which shows that
  // the failed Save As did not change the program's name.
  EXPECT_EQ(save_program(), 1);
  EXPECT_EQ(file_bytes(file), QByteArray("PRINT \"new\"\r\n"));
  EXPECT_EQ(program_modified, 0);
}

TEST_F(ProgramFilesTest, SavingIntoAReadOnlyFolderFailsWithoutTouchingTheFile) {
  if (geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
  QString locked = path(QStringLiteral("locked"));
  ASSERT_TRUE(QDir().mkpath(locked));
  QString file = locked + QStringLiteral("/prog.bas");
  write_bytes(file, "old\r\n");
  open_program_file(file);
  edit_to(QStringLiteral("new\n"));
  // The folder can still be entered and read, and the file's own permissions are untouched, so the
  // save fails because it needs to create an entry in the folder.
  QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
  EXPECT_EQ(save_program(), 0);
  // Write permission is given back before the checks, as the temporary folder could not be emptied
  // without it. The check above is an EXPECT, not an ASSERT, so this line is reached even when it
  // fails.
  QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  EXPECT_EQ(file_bytes(file), QByteArray("old\r\n"));
  EXPECT_EQ(program_modified, 1);
  EXPECT_EQ(status_text, QStringLiteral("Cannot write ") + file);
}

TEST_F(ProgramFilesTest, AChangedFileAsksOnceAndDecliningKeepsTheProgramUnsaved) {
  QString file = path(QStringLiteral("change.bas"));
  write_bytes(file, "PRINT 1\r\n");
  open_program_file(file);
  // One byte longer than before, so the change shows in the size even if both writes get the same
  // time stamp.
  write_bytes(file, "PRINT 22\r\n");
  scripted_answers.push_back(answer_no);
  activate_main();
  QString question = QStringLiteral("change.bas has been changed outside Tarvelo.\n\nReload it?");
  ASSERT_EQ(boxes_with(question), 1);
  EXPECT_EQ(shown_boxes.back().title, QStringLiteral("Tarvelo - File changed"));
  EXPECT_EQ(get_program_text(), QStringLiteral("PRINT 1\n"));
  // After No the editor and the disk differ, so the program counts as unsaved although the user
  // typed nothing.
  EXPECT_EQ(program_modified, 1);
  EXPECT_TRUE(window_title(window_main).contains(QStringLiteral("change.bas *")));
  EXPECT_EQ(status_text, QStringLiteral("change.bas was changed outside Tarvelo - not reloaded"));
  // The refused change is remembered: activating again with the file as it was must not repeat the
  // question.
  activate_main();
  EXPECT_EQ(boxes_with(question), 1);
  // An edit and its undo bring back the old text, but not the disk's.
  edit_to(QStringLiteral("PRINT 1 \n"));
  edit_to(QStringLiteral("PRINT 1\n"));
  EXPECT_TRUE(window_title(window_main).endsWith(QStringLiteral("change.bas *  [") + board_name + u']'));
  // Exit has to ask because the program is still unsaved after the undone edit, and Cancel has to
  // stop the exit.
  scripted_answers.push_back(answer_cancel);
  menu(menu_exit);
  EXPECT_EQ(boxes_with(QStringLiteral("Save changes to the program first?")), 1);
  EXPECT_EQ(quit_requested, 0);
  // A second change asks again, now with the warning about unsaved changes.
  write_bytes(file, "PRINT 333\r\n");
  scripted_answers.push_back(answer_yes);
  activate_main();
  // The warning appears because the earlier No left the program unsaved. Answering Yes gives up
  // that state, takes the text from the disk and leaves nothing unsaved.
  EXPECT_EQ(shown_boxes.back().text,
            question + QStringLiteral("\n\nWarning: your unsaved changes in Tarvelo will be lost."));
  EXPECT_EQ(get_program_text(), QStringLiteral("PRINT 333\n"));
  EXPECT_EQ(program_unsaved(), false);
}

// The boxes of the file life, by their buttons and by their icons: the two
// about a file changed or gone outside are warnings.
TEST_F(ProgramFilesTest, EachBoxOfTheFileLifeShowsItsButtonsAndIcon) {
  QString file = path(QStringLiteral("boxes.bas"));
  QString missing = path(QStringLiteral("none.bas"));
  // The rows depend on their order. Opening the missing file leaves boxes.bas open for the next
  // two, and the No of the second row makes the program unsaved, which the exit in the last row
  // needs in order to ask.
  struct Row {
    const char* what;
    std::function<void()> act;
    int answer;
    QString title;
    QString text_start;
    int kind;
    int icon;
  } rows[] = {
      {"cannot open", [&] { open_program_file(missing); }, answer_ok, QStringLiteral("Tarvelo"),
       QStringLiteral("Cannot open ") + missing, box_error, icon_error},
      {"changed outside", [&] { write_bytes(file, "PRINT 22\r\n"); activate_main(); }, answer_no,
       QStringLiteral("Tarvelo - File changed"), QStringLiteral("boxes.bas has been changed outside Tarvelo."),
       box_yes_no, icon_warning},
      {"gone outside", [&] { QFile::remove(file); activate_main(); }, answer_ok, QStringLiteral("Tarvelo"),
       QStringLiteral("boxes.bas has been deleted or moved outside Tarvelo."), box_warning, icon_warning},
      {"unsaved changes", [&] { menu(menu_exit); }, answer_cancel, QStringLiteral("Tarvelo"),
       QStringLiteral("Save changes to the program first?"), box_yes_no_cancel, icon_question},
  };
  write_bytes(file, "PRINT 1\r\n");
  open_program_file(file);
  for (const Row& row : rows) {
    shown_boxes.clear();
    // Replaces the whole queue, so an answer that one row did not use cannot reach the next.
    scripted_answers = {row.answer};
    row.act();
    ASSERT_EQ(shown_boxes.size(), 1u) << row.what;
    const ShownBox& box = shown_boxes[0];
    EXPECT_EQ(box.title, row.title) << row.what;
    // Only the start is compared, since some of these texts go on with advice or a further
    // question.
    EXPECT_TRUE(box.text.startsWith(row.text_start)) << row.what << ": " << box.text.toStdString();
    EXPECT_EQ(box.kind, row.kind) << row.what;
    EXPECT_EQ(box.icon, row.icon) << row.what;
  }
  EXPECT_EQ(quit_requested, 0);
  scripted_answers.clear();
}

TEST_F(ProgramFilesTest, TheSignatureSeesAChangeOfTheSameSizeWithinASecond) {
  QString file = path(QStringLiteral("sig.bas"));
  write_bytes(file, "AAAA");
  QString before = file_signature(file);
  QFile handle(file);
  ASSERT_TRUE(handle.open(QIODevice::ReadWrite));
  // Read before the second write, so the new time can be set to exactly one millisecond later,
  // however fast or slow the test runs. With the size equal as well, a signature holding only
  // whole seconds would usually miss the change.
  QDateTime when = QFileInfo(file).lastModified();
  write_bytes(file, "BBBB");
  ASSERT_TRUE(handle.setFileTime(when.addMSecs(1), QFileDevice::FileModificationTime));
  handle.close();
  EXPECT_NE(file_signature(file), before);
  // The signature ends in the file's size in bytes, here 4.
  EXPECT_TRUE(file_signature(file).endsWith(QStringLiteral("/4")));
  QString wide = path(QStringLiteral("grüße 日本.bas"));
  write_bytes(wide, "12345");
  EXPECT_TRUE(file_signature(wide).endsWith(QStringLiteral("/5")));
  // Whatever is not a regular file, be it an empty path, a folder or a missing file, has an empty
  // signature rather than an error.
  EXPECT_EQ(file_signature(QString()), QString());
  EXPECT_EQ(file_signature(folder.path()), QString());
  EXPECT_EQ(file_signature(path(QStringLiteral("none.bas"))), QString());
}

TEST_F(ProgramFilesTest, ReloadKeepsTheBreakpointsThatStillExistAndTheCaretOnTheLastLine) {
  QString file = path(QStringLiteral("bp.bas"));
  write_bytes(file, "a = 1\r\nb = 2\r\nc = 3\r\nd = 4\r\ne = 5");
  open_program_file(file);
  set_breakpoint_marker(2, 1);
  set_breakpoint_marker(5, 1);
  show_problem_line(4);
  write_bytes(file, "a = 1\r\nb = 2\r\nc = 3");
  scripted_answers.push_back(answer_yes);
  activate_main();
  EXPECT_EQ(get_program_text(), QStringLiteral("a = 1\nb = 2\nc = 3"));
  EXPECT_TRUE(has_breakpoint(2));
  EXPECT_FALSE(has_breakpoint(1));
  EXPECT_FALSE(has_breakpoint(3));
  intptr_t caret = code_editor_message(control_code_editor_control, 2008);
  // This line number counts from 0, unlike those of the breakpoints, so 2 is the third and now
  // last line.
  EXPECT_EQ(code_editor_message(control_code_editor_control, 2166, static_cast<uintptr_t>(caret)), 2);
  EXPECT_EQ(status_text, QStringLiteral("Reloaded bp.bas"));
  EXPECT_EQ(program_modified, 0);
}

TEST_F(ProgramFilesTest, ADeletedFileWarnsOnceAndSaveWritesItBack) {
  QString file = path(QStringLiteral("gone.bas"));
  write_bytes(file, "PRINT 1\r\n");
  open_program_file(file);
  ASSERT_TRUE(QFile::remove(file));
  activate_main();
  // The second activation finds the file still missing and must stay silent.
  activate_main();
  EXPECT_EQ(boxes_with(QStringLiteral("gone.bas has been deleted or moved outside Tarvelo.\n"
                                      "The code is still here: use Save to write it back.")),
            1);
  EXPECT_EQ(status_text, QStringLiteral("gone.bas is no longer on the disk - Save will create it again"));
  // Save has to write the file although nothing was edited since it was opened.
  menu(menu_save);
  EXPECT_EQ(file_bytes(file), QByteArray("PRINT 1\r\n"));
}

TEST_F(ProgramFilesTest, TheSaveQuestionDecidesWhetherNewGoesOn) {
  // new_untitled_program returns 1 when it was stopped and 0 when it went through, the reverse of
  // save_program, where 1 is success.
  struct Row {
    int answer;
    int new_result;
    bool text_kept;
  } rows[] = {{answer_cancel, 1, true}, {answer_no, 0, false}};
  for (const Row& row : rows) {
    edit_to(QStringLiteral("PRINT 9\n"));
    scripted_answers.push_back(row.answer);
    EXPECT_EQ(new_untitled_program(), row.new_result);
    EXPECT_EQ(get_program_text() == QStringLiteral("PRINT 9\n"), row.text_kept);
  }
  EXPECT_EQ(status_text, QStringLiteral("New program"));
  // Yes saves first; a cancelled Save As then stops the New as well.
  edit_to(QStringLiteral("PRINT 9\n"));
  // No requester answer is queued, so the Save As that follows the Yes for this untitled program
  // ends in Cancel.
  scripted_answers.push_back(answer_yes);
  EXPECT_EQ(new_untitled_program(), 1);
  EXPECT_EQ(get_program_text(), QStringLiteral("PRINT 9\n"));
}

TEST_F(ProgramFilesTest, NewOpenAndCloseAreRefusedWhileAProgramRuns) {
  QString file = path(QStringLiteral("other.bas"));
  write_bytes(file, "PRINT 2\r\n");
  start_program(endless_loop);
  ASSERT_NE(run_state, 0);
  // New and Close both report the refusal with 1, and no answers are queued because a running
  // program is not to be replaced at all, saved or not.
  EXPECT_EQ(new_untitled_program(), 1);
  open_program_file(file);
  EXPECT_EQ(close_program_file(), 1);
  EXPECT_EQ(status_text, QStringLiteral("Stop the program before closing the file"));
  EXPECT_EQ(get_program_text(), endless_loop);
}

TEST_F(ProgramFilesTest, CloseEmptiesTheProgramAndNamesTheOldFile) {
  QString file = path(QStringLiteral("shut.bas"));
  write_bytes(file, "PRINT 1\r\n");
  open_program_file(file);
  console_add_line(QStringLiteral("left over"));
  menu(menu_close_file);
  EXPECT_EQ(get_program_text(), QString());
  EXPECT_TRUE(program_file.isEmpty());
  EXPECT_TRUE(console_lines.isEmpty());
  EXPECT_EQ(status_text, QStringLiteral("Closed shut.bas"));
  // Closing with no file open is not a failure; the status then has no name to show.
  EXPECT_EQ(close_program_file(), 0);
  EXPECT_EQ(status_text, QStringLiteral("Closed"));
  EXPECT_EQ(window_title(window_main), QStringLiteral("Tarvelo (Ver 1.1a) - untitled  [") + board_name + u']');
}

TEST_F(ProgramFilesTest, OpeningRunsOnlyTheDeclarationsNeverTheProgram) {
  QString file = path(QStringLiteral("decl.bas"));
  // The value tells how far execution got: 5 means that only the DIM ran, 99 would mean that the
  // program did, and the PRINT would have left a line on the console.
  write_bytes(file, "DIM total = 5\r\nPRINT \"ran\"\r\ntotal = 99\r\n");
  console_add_line(QStringLiteral("old output"));
  open_program_file(file);
  EXPECT_TRUE(console_lines.isEmpty());
  EXPECT_TRUE(pending_console_line.isEmpty());
  EXPECT_EQ(run_state, 0);
  // The declaration ran; the assignment after the PRINT did not.
  VariableRecord* total = find_variable_in_level(0, QStringLiteral("TOTAL"));
  // An ASSERT, because the next check reads through the pointer.
  ASSERT_NE(total, nullptr);
  EXPECT_EQ(total->number, 5);
}

TEST_F(ProgramFilesTest, AnUnreadableFileLeavesTheProgramAlone) {
  set_editor_text(QStringLiteral("PRINT 7\n"));
  QString missing = path(QStringLiteral("missing.bas"));
  // The file is found unreadable before the current program is given up, so the old text survives
  // and the failed path does not become the program's name.
  open_program_file(missing);
  EXPECT_EQ(boxes_with(QStringLiteral("Cannot open ") + missing), 1);
  EXPECT_EQ(get_program_text(), QStringLiteral("PRINT 7\n"));
  EXPECT_TRUE(program_file.isEmpty());
}

TEST_F(ProgramFilesTest, LoadProgramTextTiesTheTextToItsPath) {
  QString file = path(QStringLiteral("loaded.bas"));
  // The file holds something other than the text passed in, which shows that the editor gets its
  // text from the argument while the signature comes from the file on disk.
  write_bytes(file, "x\r\n");
  ASSERT_EQ(load_program_text(QStringLiteral("PRINT 5\nPRINT 6\n"), file), 1);
  EXPECT_EQ(code_editor_text(control_code_editor_control), QStringLiteral("PRINT 5\r\nPRINT 6\r\n"));
  EXPECT_EQ(program_file, file);
  EXPECT_EQ(program_file_signature, file_signature(file));
  EXPECT_EQ(program_modified, 0);
  EXPECT_EQ(window_title(window_main), QStringLiteral("Tarvelo (Ver 1.1a) - loaded.bas  [") + board_name + u']');
  edit_to(QStringLiteral("PRINT 5\n"));
  scripted_answers.push_back(answer_cancel);
  // Here 0 means refused, by Cancel at the save question, and the program keeps its path.
  EXPECT_EQ(load_program_text(QStringLiteral("other\n"), QString()), 0);
  EXPECT_EQ(program_file, file);
}

TEST_F(ProgramFilesTest, SavedVariablesGoWithTheProgramThatReplacedTheirsButNotWithAChain) {
  const QString saved = savedvars_path();
  QString file = path(QStringLiteral("other.bas"));
  write_bytes(file, "PRINT 1\r\n");
  // The chain row and the last one make the same call but for the program text and the fourth
  // argument, 1 for a chain and 0 for a plain load, and that argument decides whether the saved
  // variables stay.
  struct Row {
    const char* how;
    std::function<void()> load;
    bool kept;
  } rows[] = {
      {"open", [&] { open_program_file(file); }, false},
      {"load", [&] { load_program_text(QStringLiteral("PRINT 2\n"), QString()); }, false},
      {"chain", [&] { load_program_from_command(QStringLiteral("PRINT 3\n"), QString(), 0, 1, QString()); }, true},
      {"load from a command", [&] { load_program_from_command(QStringLiteral("PRINT 4\n"), QString(), 0, 0, QString()); },
       false},
  };
  for (const Row& row : rows) {
    // Written anew in each round, since the load before may have deleted it.
    write_bytes(saved, "A\t0\t0\t0\t0\t0\t0\t\r\n");
    row.load();
    EXPECT_EQ(is_regular_file(saved), row.kept) << row.how;
  }
}

// Uses the fixture above but starts the application with a file name as its argument, so the
// opening under test is over before the test body begins.
class CommandLineTest : public ProgramFilesTest {
 protected:
  // A static inside a function, so that arguments() can store the path for the test body to read
  // later without depending on the order in which globals are set up.
  static QString& argument_file() {
    static QString file;
    return file;
  }
  QStringList arguments() override {
    // Static so that the folder and its file last as long as the process, not just until this call
    // returns.
    static QTemporaryDir dir;
    argument_file() = dir.path() + QStringLiteral("/start.bas");
    QFile out(argument_file());
    // A plain if, because ASSERT macros cannot be used in a function that returns a value. If the
    // file cannot be written, the test body fails instead.
    if (out.open(QIODevice::WriteOnly)) out.write("PRINT \"start\"\r\n");
    return {argument_file()};
  }
};

TEST_F(CommandLineTest, TheFileNamedOnTheCommandLineOpensAtStartUp) {
  EXPECT_EQ(program_file, argument_file());
  EXPECT_EQ(get_program_text(), QStringLiteral("PRINT \"start\"\n"));
  // A file opened from the command line goes to the front of the recent files, as one saved under
  // a new name does.
  EXPECT_EQ(recent_files.value(0), argument_file());
}

}  // namespace
}  // namespace tarvelo
