/*
 * Checks the list of recently opened programs: how paths enter it, how the menu captions them, and
 * what choosing an entry does to the editor and to the list. Tests fill recent_files through
 * add_recent_file or open_program_file, or assign it directly and then call build_main_menu so
 * that the menu matches. An entry is chosen by posting its menu id to the main window and
 * dispatching, after which shared state such as program_file, shown_boxes and status_text shows
 * the outcome.
 */
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include "environment/app_fixture.h"
#include "environment/boards.h"
#include "environment/program_files.h"
#include "environment/recent_files.h"
#include "interpreter/text_files.h"

namespace tarvelo {
namespace {

class RecentFilesTest : public AppTest {
 protected:
  QTemporaryDir folder;
  // QFile's destructor closes the file on return, so its bytes are written out before the caller
  // opens the path.
  QString make_file(const QString& name, const QByteArray& bytes = "PRINT 1\r\n") {
    QString path = folder.path() + u'/' + name;
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) file.write(bytes);
    return path;
  }
  // Posts and then dispatches, so the effects can be checked as soon as this returns.
  void choose(int id) {
    post_menu_event(window_main, id);
    dispatch_waiting();
  }
};

TEST_F(RecentFilesTest, ThePathAgainInOtherLettersLeavesOneEntryAtTheFront) {
  add_recent_file(QStringLiteral("/p/One.bas"));
  add_recent_file(QStringLiteral("/p/two.bas"));
  add_recent_file(QStringLiteral("/P/ONE.BAS"));
  // An empty path adds nothing, and leaves the order as it was.
  add_recent_file(QString());
  EXPECT_EQ(recent_files, QStringList({QStringLiteral("/P/ONE.BAS"), QStringLiteral("/p/two.bas")}));
  EXPECT_EQ(menu_item_caption(menu_first_recent), QStringLiteral("&1  /P/ONE.BAS"));
}

TEST_F(RecentFilesTest, TheListHoldsTenAndTheMenuShowsThemInOrder) {
  // Eleven paths for ten places: prog11 ends up first, and prog1, the oldest, drops out, which
  // leaves prog2 last.
  for (int i = 1; i <= 11; ++i) add_recent_file(QStringLiteral("/p/prog%1.bas").arg(i));
  ASSERT_EQ(recent_files.size(), 10);
  EXPECT_EQ(recent_files.first(), QStringLiteral("/p/prog11.bas"));
  EXPECT_EQ(recent_files.last(), QStringLiteral("/p/prog2.bas"));
  EXPECT_EQ(menu_item_caption(menu_first_recent), QStringLiteral("&1  /p/prog11.bas"));
  EXPECT_EQ(menu_item_caption(menu_first_recent + 8), QStringLiteral("&9  /p/prog3.bas"));
  // The tenth item has its & before the 0 of 10, so its mnemonic differs from the &1 of the first.
  EXPECT_EQ(menu_item_caption(menu_last_recent), QStringLiteral("1&0  /p/prog2.bas"));
  choose(menu_clear_recent);
  EXPECT_TRUE(recent_files.isEmpty());
  EXPECT_EQ(menu_item_caption(menu_first_recent), QStringLiteral("(no recent files)"));
}

TEST_F(RecentFilesTest, OpeningAFilePutsItFirstAndChoosingItOpensIt) {
  QString a = make_file(QStringLiteral("a.bas"), "PRINT \"a\"\r\n");
  QString b = make_file(QStringLiteral("b.bas"), "PRINT \"b\"\r\n");
  open_program_file(a);
  open_program_file(b);
  EXPECT_EQ(recent_files, QStringList({b, a}));
  // b was opened last and stands first, so offset 1 is a.
  choose(menu_first_recent + 1);
  EXPECT_EQ(program_file, a);
  EXPECT_EQ(get_program_text(), QStringLiteral("PRINT \"a\"\n"));
  EXPECT_EQ(recent_files, QStringList({a, b}));
}

TEST_F(RecentFilesTest, ADeletedRecentFileIsTakenOffTheListWithOneWarning) {
  QString kept = make_file(QStringLiteral("kept.bas"));
  QString gone = make_file(QStringLiteral("gone.bas"));
  recent_files = {gone, kept};
  build_main_menu();
  // Removed after the menu was built, so the loss is found at the moment of choosing.
  ASSERT_TRUE(QFile::remove(gone));
  choose(menu_first_recent);
  ASSERT_EQ(shown_boxes.size(), 1u);
  EXPECT_EQ(shown_boxes[0].text, QStringLiteral("Cannot find ") + gone + QStringLiteral("\nIt has been taken off the Recent list."));
  EXPECT_EQ(shown_boxes[0].title, QStringLiteral("Tarvelo"));
  EXPECT_EQ(shown_boxes[0].icon, icon_warning);
  EXPECT_EQ(recent_files, QStringList({kept}));
  EXPECT_EQ(menu_item_caption(menu_first_recent), QStringLiteral("&1  ") + kept);
  EXPECT_TRUE(program_file.isEmpty());
}

TEST_F(RecentFilesTest, ARecentFolderOrATooLargeFileIsNotOpened) {
  QString big = make_file(QStringLiteral("big.bas"));
  // One byte over the limit is enough to be refused.
  ASSERT_TRUE(QFile::resize(big, max_text_file_bytes + 1));
  recent_files = {big, folder.path()};
  build_main_menu();
  set_editor_text(QStringLiteral("PRINT 3\n"));
  choose(menu_first_recent);
  // The refused file stays on the list, so the folder is still the second item.
  choose(menu_first_recent + 1);
  ASSERT_EQ(shown_boxes.size(), 2u);
  EXPECT_EQ(shown_boxes[0].text, QStringLiteral("Cannot open ") + big);
  EXPECT_EQ(shown_boxes[1].text,
            QStringLiteral("Cannot find ") + folder.path() + QStringLiteral("\nIt has been taken off the Recent list."));
  EXPECT_EQ(get_program_text(), QStringLiteral("PRINT 3\n"));
  EXPECT_TRUE(program_file.isEmpty());
}

TEST_F(RecentFilesTest, ChoosingARecentFileWhileRunningOnlyReportsIt) {
  QString file = make_file(QStringLiteral("wait.bas"));
  recent_files = {file};
  build_main_menu();
  start_program(endless_loop);
  ASSERT_NE(run_state, 0);
  // The endless program is still running, so the event is handled during a few main loop passes
  // instead of through choose.
  post_menu_event(window_main, menu_first_recent);
  run_passes(3);
  EXPECT_EQ(status_text, QStringLiteral("Stop the program first, then open wait.bas"));
  EXPECT_TRUE(program_file.isEmpty());
}

TEST_F(RecentFilesTest, TheTitleNamesTheFileTheMarkAndTheBoard) {
  QString board = QStringLiteral("  [") + board_name + u']';
  EXPECT_EQ(window_title(window_main), QStringLiteral("Tarvelo (Ver 1.1a) - untitled") + board);
  set_code_editor_text(control_code_editor_control, QStringLiteral("PRINT 1"));
  note_code_edit();
  EXPECT_EQ(window_title(window_main), QStringLiteral("Tarvelo (Ver 1.1a) - untitled *") + board);
  QString file = make_file(QStringLiteral("named.bas"));
  // Queued before the opening, because the edit above makes it ask a question first; No lets it go
  // on.
  scripted_answers.push_back(answer_no);
  open_program_file(file);
  EXPECT_EQ(window_title(window_main), QStringLiteral("Tarvelo (Ver 1.1a) - named.bas") + board);
}

}  // namespace
}  // namespace tarvelo
