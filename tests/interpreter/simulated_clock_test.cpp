// The simulated Pico's clock on the virtual clock: what the program sets
// with DATE$ = and TIME$ = runs on with the PC's clock, over the ends of
// months and years, and stays set for the next run.

#include "run_fixture.h"
#include "interpreter/date_functions.h"

using namespace tarvelo;
using tarvelo_test::RunFixture;

namespace {

struct SimulatedClockTest : RunFixture {};

TEST_F(SimulatedClockTest, TheSetClockRunsOnOverMonthAndYearEnds) {
  struct Row {
    const char* date;
    const char* time;
    const char* pause_ms;
    const char* expected;  // DATE$, TIME$, DAY$(NOW) and EPOCH(NOW)
  } rows[] = {
      {"31-01-2024", "23:59:30", "45000", "01-02-2024 00:00:15 Thursday 1706745615"},
      {"28-02-2024", "23:59:50", "20000", "29-02-2024 00:00:10 Thursday 1709164810"},
      {"28-02-2023", "23:59:50", "20000", "01-03-2023 00:00:10 Wednesday 1677628810"},
      {"30-04-2030", "22:00", "7200000", "01-05-2030 00:00:00 Wednesday 1903824000"},
      {"31-12-2023", "23:59:59", "1000", "01-01-2024 00:00:00 Monday 1704067200"},
      {"2099-12-31", "12:00:00", "0", "31-12-2099 12:00:00 Thursday 4102401600"},
  };
  for (const Row& row : rows) {
    clock_offset = 0;
    reset_console();
    QString program = QStringLiteral("DATE$ = \"%1\"\nTIME$ = \"%2\"\nPAUSE %3\n"
                                     "PRINT DATE$; \" \"; TIME$; \" \"; DAY$(NOW); EPOCH(NOW)\n")
                          .arg(QString::fromLatin1(row.date), QString::fromLatin1(row.time),
                               QString::fromLatin1(row.pause_ms));
    start(program);
    finish();
    EXPECT_EQ(lines().value(0), QString::fromLatin1(row.expected)) << row.date << " " << row.time;
  }
}

TEST_F(SimulatedClockTest, TheOffsetStaysWhileThePcClockRunsOn) {
  int64_t pc = local_seconds_now();
  run_program({"TIME$ = TIME$", "DATE$ = DATE$"});
  EXPECT_EQ(clock_offset, 0);
  clock_offset = 3600;
  EXPECT_EQ(simulated_now(), pc + 3600);
  advance_virtual_clock(90 * 60 * 1000 + 999);
  EXPECT_EQ(simulated_now(), pc + 90 * 60 + 3600);
}

TEST_F(SimulatedClockTest, TheNextRunFindsTheClockAsTheLastOneSetIt) {
  run_program({"DATE$ = \"24-12-2031\"", "TIME$ = \"18:30\""});
  ASSERT_NE(clock_offset, 0);
  advance_virtual_clock(5000);
  run_program({"PRINT DATE$; \" \"; TIME$"});
  EXPECT_EQ(lines(), QStringList({"24-12-2031 18:30:05"}));
}

}  // namespace
