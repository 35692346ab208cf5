// The MM. values and MM.INFO items that read the interpreter's own state,
// and the rows and seams of those that read subsystems not built yet.

#include "run_fixture.h"
#include "environment/program_files.h"
#include "interpreter/mm_values.h"

using namespace tarvelo;
using tarvelo_test::RunFixture;

namespace {

struct MmValuesTest : RunFixture {
  void TearDown() override {
    program_file.clear();
    pending_cmdline.clear();
    RunFixture::TearDown();
  }
};

TEST_F(MmValuesTest, UptimeCountsFromThePicosStartNotFromTimerOrTheRun) {
  start_pico_uptime();
  advance_virtual_clock(4000);
  run_program({"PRINT MM.INFO(UPTIME)", "TIMER = 100000", "PAUSE 500", "PRINT MM.INFO(UPTIME); TIMER"});
  EXPECT_EQ(lines(), QStringList({" 4", " 4.5 100500"}));
  // The next run starts TIMER again, not the uptime; a restart of the Pico does.
  advance_virtual_clock(250);
  run_program({"PRINT MM.INFO(UPTIME); TIMER"});
  EXPECT_EQ(lines(), QStringList({" 4.75 0"}));
  start_pico_uptime();
  run_program({"PRINT MM.INFO(UPTIME)"});
  EXPECT_EQ(lines(), QStringList({" 0"}));
}

// Each MM. name of the list is one read_mm_value knows, and it refuses
// through its subsystem's seam exactly while its row says not yet, so the
// row can be made simulated when the seam answers.
TEST_F(MmValuesTest, EveryMmValueIsKnownAndRefusedExactlyWhileItsRowIsNotYet) {
  for (const QString& name : builtin_function_list.split(u'|', Qt::SkipEmptyParts)) {
    if (!name.startsWith(QStringLiteral("MM.")) || name.startsWith(QStringLiteral("MM.INFO")) ||
        name == QStringLiteral("MM.I2C"))
      continue;
    clear_error();
    ValueRecord out;
    EXPECT_TRUE(read_mm_value(name, out)) << name.toStdString();
    if (is_simulated_function(name)) {
      EXPECT_EQ(error_flag, 0) << name.toStdString() << ": " << error_message.toStdString();
    } else {
      EXPECT_EQ(error_message, not_simulated_text(name, true)) << name.toStdString();
    }
  }
  clear_error();
  ValueRecord out;
  EXPECT_FALSE(read_mm_value(QStringLiteral("MM.NOTHING"), out));
  EXPECT_FALSE(read_mm_value(QStringLiteral("MM.I2C"), out));
}

TEST_F(MmValuesTest, DeviceNameDropsOnlyRp2040) {
  struct Row {
    const char* board;
    const char* device;
  } rows[] = {{"PicoMiteRP2040", "PicoMite"}, {"WebMiteRP2040", "WebMite"},
              {"PicoMiteRP2350", "PicoMiteRP2350"}, {"WebMiteRP2350", "WebMiteRP2350"}};
  for (const Row& row : rows) {
    board_name = QString::fromLatin1(row.board);
    EXPECT_EQ(device_name(), QString::fromLatin1(row.device)) << row.board;
  }
}

TEST_F(MmValuesTest, CurrentIsTheProgramFilesNameWithoutItsFolders) {
  struct Row {
    const char* file;
    const char* current;
  } rows[] = {{"", "NONE"},
              {"C:\\Users\\me\\blink.bas", "blink.bas"},
              {"/home/me/progs/two.dots.bas", "two.dots.bas"},
              {"D:/mixed\\folders/last.bas", "last.bas"},
              {"plain.bas", "plain.bas"}};
  for (const Row& row : rows) {
    program_file = QString::fromLatin1(row.file);
    EXPECT_EQ(evaluate(QStringLiteral("MM.INFO(CURRENT)")).text, QString::fromLatin1(row.current)) << row.file;
  }
}

TEST_F(MmValuesTest, VarcntCountsTheMainProgramsVariablesAndWholeArraysOnly) {
  run_program({"A = 1", "DIM B(3), C$(2, 2)", "B(1) = 2", "C$(1, 1) = \"x\"", "S$ = \"x\"", "Inner 5",
               "PRINT MM.INFO(VARCNT)", "SUB Inner(n)", "  LOCAL L", "  PRINT MM.INFO(VARCNT)", "END SUB"});
  EXPECT_EQ(lines(), QStringList({" 4", " 4"}));
}

TEST_F(MmValuesTest, CmdlineAndErrlineAreTheRunsOwn) {
  pending_cmdline = QStringLiteral("fast 3");
  run_program({"ON ERROR SKIP", "ERROR \"x\"", "PRINT MM.CMDLINE$; MM.ERRLINE"});
  EXPECT_EQ(lines(), QStringList({"fast 3 2"}));
  run_program({"PRINT \"[\"; MM.CMDLINE$; \"]\"; MM.ERRLINE"});
  EXPECT_EQ(lines(), QStringList({"[] 0"}));
}

TEST_F(MmValuesTest, LineIsTheStatementsSourceLineOnlyWhileARunIsAtIt) {
  run_program({"' a comment line", "", "PRINT MM.INFO(LINE): PRINT MM.INFO$(LINE)"});
  EXPECT_EQ(lines(), QStringList({"3", "3"}));
  EXPECT_EQ(evaluate(QStringLiteral("MM.INFO(LINE)")).text, QStringLiteral("UNKNOWN"));
}

}  // namespace
