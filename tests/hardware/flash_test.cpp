// The flash folder's files as the commands leave them: the saved-variables
// layout byte for byte, a damaged savedvars.txt that restores nothing, and
// writes and deletes that fail without losing what was there.

#include <cmath>
#include <functional>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include "environment/code_window.h"
#include "hardware/flash.h"
#include "interpreter/evaluator_fixture.h"
#include "interpreter/immediate.h"
#include "interpreter/saved_variables.h"
#include "interpreter/statement_message.h"
#include "platform/files.h"
#include "small_disk.h"

using namespace tarvelo;
using tarvelo_test::statement_message;

namespace {

struct FlashTest : tarvelo_test::EvaluatorFixture {
  QTemporaryDir disk;

  void SetUp() override {
    EvaluatorFixture::SetUp();
    ASSERT_TRUE(disk.isValid());
    flash_folder = disk.path() + u'/';
  }
  void TearDown() override {
    file_write_limit = -1;
    reset_flash();
    library_text.clear();
  }

  void write(const QString& name, const QByteArray& bytes) {
    QFile file(flash_folder + name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
  }
  QByteArray read(const QString& name) const {
    QFile file(flash_folder + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
  }
  static void run(const QString& statement) {
    EXPECT_EQ(statement_message(statement), "") << statement.toStdString();
  }
};

TEST_F(FlashTest, SavedVariablesFileHoldsEightTabFieldsPerKeyInUtf8WithCrLf) {
  run("x = 1.5");
  run("t$ = \"\u00e9\u6771A\"");
  run("DIM k%(3)");
  run("k%(2) = -1");
  run("VAR SAVE x, t$, k%()");
  EXPECT_EQ(read("savedvars.txt"),
            "K%()\t0\t1\t1\t3\t0\t0\t\r\n"
            "K%(2)\t0\t1\t0\t0\t0\tBFF0000000000000\t\r\n"
            "T$\t1\t0\t0\t0\t0\t0\t00E96771" "0041\r\n"
            "X\t0\t0\t0\t0\t0\t3FF8000000000000\t\r\n");
}

TEST_F(FlashTest, RestoreGivesBackEveryBitOfTheDoubles) {
  run("a = -0");
  run("b = 0.1");
  run("c = 1 / 3");
  run("VAR SAVE a, b, c");
  run("a = 5");
  run("b = 5");
  run("c = 5");
  run("VAR RESTORE");
  EXPECT_TRUE(std::signbit(find_variable("A")->number));
  EXPECT_EQ(find_variable("A")->number, 0.0);
  EXPECT_EQ(find_variable("B")->number, 0.1);
  EXPECT_EQ(find_variable("C")->number, 1.0 / 3.0);
}

// Each line is one fault; a good array beside it must come through whole
// or not at all, so the program's own array is what is checked.
TEST_F(FlashTest, DamagedFileRestoresNothing) {
  const char* good = "G()\t0\t0\t1\t2\t0\t0\t\r\nG(1)\t0\t0\t0\t0\t0\t4000000000000000\t\r\n";
  const char* damaged[] = {
      "X\t0\t0\t0\t0\t0\r\n",                                // too few fields
      "X\t0\t0\t0\t0\t0\t0\t\t\r\n",                         // too many
      "X\t2\t0\t0\t0\t0\t0\t\r\n",                           // no such kind
      "X\t0\t0\t3\t0\t0\t0\t\r\n",                           // three dimensions
      "H()\t0\t0\t0\t0\t0\t0\t\r\n",                         // a header of no dimension
      "H()\t0\t0\t1\t-1\t0\t0\t\r\n",                        // a bound below 0
      "H()\t0\t0\t2\t100000\t100000\t0\t\r\n",               // past the element limit
      "X\t0\t0\t0\t0\t0\t10000000000000000\t\r\n",           // 17 hex digits
      "X\t0\t0\t0\t0\t0\t3FG\t\r\n",                         // not hex
      "X$\t1\t0\t0\t0\t0\t0\t004\r\n",                       // text hex not in fours
      "X$\t1\t0\t0\t0\t0\t0\t0x41\r\n",                      // a prefix, not four digits
      "X$\t0\t0\t0\t0\t0\t0\t\r\n",                          // a number under a string's name
      "X%\t0\t1\t0\t0\t0\t3FF8000000000000\t\r\n",           // 1.5 in an INTEGER
      "X%\t0\t1\t0\t0\t0\t7FF8000000000000\t\r\n",           // NaN in an INTEGER
      "G(5)\t0\t0\t0\t0\t0\t0\t\r\n",                        // outside its array's bounds
      "Q(1)\t0\t0\t0\t0\t0\t0\t\r\n",                        // an element without its array
      "G(1,1)\t0\t0\t0\t0\t0\t0\t\r\n",                      // two indexes on one dimension
      "G( 1)\t0\t0\t0\t0\t0\t0\t\r\n",                       // a key not as the store writes it
      "a b\t0\t0\t0\t0\t0\t0\t\r\n",                         // not a name
  };
  for (const char* line : damaged) {
    statement_message("ERASE g");
    run("DIM g(2)");
    run("g(1) = 9");
    write("savedvars.txt", QByteArray(good) + line);
    EXPECT_EQ(statement_message("VAR RESTORE").rfind("VAR RESTORE: savedvars.txt is damaged (", 0), 0u) << line;
    EXPECT_EQ(number("g(1)"), 9) << line;
    EXPECT_EQ(find_variable("X"), nullptr) << line;
  }
  // The same file without the damaged line restores.
  write("savedvars.txt", good);
  run("VAR RESTORE");
  EXPECT_EQ(number("g(1)"), 2);
}

// VAR RESTORE of a saved array: the array takes the saved shape, the
// elements the file holds are set, and every other element inside both the
// old and the saved shape keeps its value by its indexes.
TEST_F(FlashTest, RestoreKeepsTheElementsTheFileDoesNotSetByTheirIndexes) {
  struct Row {
    const char* saved;     // declared and set, then VAR SAVE
    const char* now;       // the array as the run has it at VAR RESTORE
    const char* expected;  // element = value, after the restore
    const char* bound;     // what now lies outside the saved shape
  } rows[] = {
      {"DIM a(3): a(1) = 11: a(2) = 22", "ERASE a: DIM a(5): a(1) = 99: a(3) = 33: a(0) = 7: a(5) = 55",
       "a(0)=7 a(1)=11 a(2)=22 a(3)=33", "a(5)"},
      {"DIM a(6): a(6) = 66", "ERASE a: DIM a(2): a(1) = 1: a(2) = 2", "a(1)=1 a(2)=2 a(6)=66 a(4)=0", "a(7)"},
      {"DIM s$(3): s$(2) = \"two\"", "ERASE s$: DIM s$(4): s$(1) = \"one\": s$(2) = \"x\": s$(4) = \"four\"",
       "s$(1)=one s$(2)=two s$(3)=", "s$(4)"},
      {"DIM m(2, 3): m(1, 1) = 5", "ERASE m: DIM m(4, 1): m(1, 1) = 7: m(2, 1) = 8: m(0, 0) = 1: m(4, 0) = 9",
       "m(1,1)=5 m(2,1)=8 m(0,0)=1 m(2,3)=0 m(0,3)=0", "m(4,0)"},
      // Another kind of array under the same name keeps nothing.
      {"DIM k%(3): k%(1) = 4", "ERASE k%: DIM k%(3, 3): k%(2, 0) = 6", "k%(1)=4 k%(2)=0", "k%(1,1)"},
  };
  for (const Row& row : rows) {
    run("VAR CLEAR");
    for (const QString& statement : QString::fromUtf8(row.saved).split(QStringLiteral(": "))) run(statement);
    const QString name = QString::fromUtf8(row.saved).section(u' ', 1, 1).section(u'(', 0, 0);
    run(QStringLiteral("VAR SAVE ") + name + QStringLiteral("()"));
    for (const QString& statement : QString::fromUtf8(row.now).split(QStringLiteral(": "))) run(statement);
    run("VAR RESTORE");
    for (const QString& pair : QString::fromUtf8(row.expected).split(u' ')) {
      const QString element = pair.section(u'=', 0, 0), value = pair.section(u'=', 1);
      if (element.contains(u'$'))
        EXPECT_EQ(evaluate(element).text, value) << row.saved << " / " << row.now << ": " << element.toStdString();
      else
        EXPECT_EQ(number(element), value.toDouble()) << row.saved << " / " << row.now << ": " << element.toStdString();
    }
    EXPECT_FALSE(error_of(QString::fromUtf8(row.bound)).empty()) << row.saved << " / " << row.bound;
    statement_message(QStringLiteral("ERASE ") + name);
  }
}

TEST_F(FlashTest, RestoreLeavesConstantsAloneAndMakesDimReportTheName) {
  run("CONST k = 5");
  run("DIM w");
  predeclared_names.insert("W", 1);
  write("savedvars.txt", "K\t0\t0\t0\t0\t0\t4008000000000000\t\r\nW\t0\t0\t0\t0\t0\t4008000000000000\t\r\n");
  run("VAR RESTORE");
  EXPECT_EQ(number("k"), 5);
  EXPECT_EQ(number("w"), 3);
  EXPECT_EQ(statement_message("DIM w"), "W is already declared");
}

TEST_F(FlashTest, LinesWithoutAKeyAreSkipped) {
  write("savedvars.txt", "no tab here\r\n\t0\t0\t0\t0\t0\t0\t\r\nY\t0\t0\t0\t0\t0\t4008000000000000\t\r\n");
  run("VAR RESTORE");
  EXPECT_EQ(number("y"), 3);
}

// Each command that writes the flash shows its own failure and keeps what
// was there, whether the fault is the hook's or a real full disk's.
void expect_failed_writes_keep_old_files(FlashTest& t, const std::function<void()>& fail_writes) {
  t.run("a = 1");
  t.run("VAR SAVE a");
  set_editor_text("PRINT 1\r\n");
  t.run("FLASH SAVE 1");
  const QByteArray saved_vars = t.read("savedvars.txt");
  const QByteArray slot = t.read("slot1.bas");
  EXPECT_EQ(slot, "PRINT 1\r\n");
  fail_writes();
  set_editor_text("PRINT 2\r\n");
  EXPECT_EQ(statement_message("FLASH OVERWRITE 1"), "Cannot write flash slot 1");
  EXPECT_EQ(statement_message("FLASH SAVE 2"), "Cannot write flash slot 2");
  t.run("b = 2");
  EXPECT_EQ(statement_message("VAR SAVE b"), ("VAR SAVE: can't write " + flash_folder + "savedvars.txt").toStdString());
  at_prompt = 1;
  EXPECT_EQ(statement_message("LIBRARY SAVE"), "Cannot write the library");
  at_prompt = 0;
  EXPECT_EQ(get_program_text(), QStringLiteral("PRINT 2\n"));
  EXPECT_EQ(library_text, QString());
  EXPECT_EQ(t.read("slot1.bas"), slot);
  EXPECT_EQ(t.read("savedvars.txt"), saved_vars);
  EXPECT_EQ(t.read("slot2.bas"), "(missing)");
  EXPECT_EQ(t.read("library.bas"), "(missing)");
}

TEST_F(FlashTest, FailedWritesKeepTheOldFiles) {
  expect_failed_writes_keep_old_files(*this, [] { file_write_limit = 3; });
}

TEST_F(FlashTest, AFullDiskKeepsTheOldFilesAndSaysWhatFailed) {
  tarvelo_test::SmallDisk small(64);
  REQUIRE_SMALL_DISK(small);
  flash_folder = small.dir.path() + u'/';
  expect_failed_writes_keep_old_files(*this, [&] { ASSERT_TRUE(small.fill(QStringLiteral("filler"))); });
  QFile::remove(small.path(QStringLiteral("filler")));
  flash_folder = disk.path() + u'/';
}

// Something that is not a file stands where the command would delete one.
TEST_F(FlashTest, EraseAndLibraryDeleteReportADeleteThatFailed) {
  ASSERT_TRUE(QDir().mkpath(flash_folder + "slot2.bas/inside"));
  EXPECT_EQ(statement_message("FLASH ERASE 2"), "Cannot erase flash slot 2");
  EXPECT_EQ(statement_message("FLASH ERASE ALL"), "Cannot erase flash slot 2");
  ASSERT_TRUE(QDir().mkpath(flash_folder + "library.bas/inside"));
  library_text = "SUB x\nEND SUB\n";
  EXPECT_EQ(statement_message("LIBRARY DELETE"), "Cannot delete the library");
  EXPECT_EQ(library_text, "SUB x\nEND SUB\n");
}

TEST_F(FlashTest, LibraryIsReadAtStartUpAndDeletedWithItsFile) {
  write("library.bas", "SUB x\r\n  PRINT 1\r\nEND SUB\r\n");
  read_library_text();
  EXPECT_EQ(library_text, "SUB x\n  PRINT 1\nEND SUB\n");
  EXPECT_TRUE(flash_slot_used(3));
  run("LIBRARY DELETE");
  EXPECT_EQ(library_text, "");
  EXPECT_EQ(read("library.bas"), "(missing)");
  EXPECT_FALSE(flash_slot_used(3));
}

}  // namespace
