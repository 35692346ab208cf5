// COPY of a large file against the whole application: it moves at most
// 1 MiB a step and handles the window's events between steps, so Stop
// ends it where it stands, leaving no part of the copy behind.

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include "app_fixture.h"
#include "environment/console_window.h"
#include "hardware/drive.h"
#include "interpreter/calls.h"
#include "interpreter/files.h"
#include "interpreter/immediate.h"
#include "platform/events.h"
#include "platform/files.h"

namespace tarvelo {
namespace {

int steps_seen = 0;
int stop_at_step = 0;  // 0: never

// Stands for the events between two steps: counts them, and presses Stop
// at the chosen one.
void between_steps() {
  ++steps_seen;
  if (steps_seen == stop_at_step) post_menu_event(window_main, menu_stop);
}

class CopyStepsTest : public AppTest {
 protected:
  QTemporaryDir disk;
  QString drive;
  QByteArray big;

  void SetUp() override {
    AppTest::SetUp();
    ASSERT_TRUE(disk.isValid());
    drive = disk.path() + u'/';
    drive_folder = drive;
    ensure_drive_folder();
    // Five whole steps and three bytes more.
    big.resize(5 * copy_step_bytes + 3);
    for (qsizetype k = 0; k < big.size(); ++k) big[k] = static_cast<char>(k * 7 + k / 4099);
    write_drive_file("big.bin", big);
    write_drive_file("old.bin", "old");
    steps_seen = 0;
    stop_at_step = 0;
    statement_wait_hook = between_steps;
  }
  void TearDown() override {
    statement_wait_hook = nullptr;
    drive_folder.clear();
    AppTest::TearDown();
  }
  void write_drive_file(const QString& name, const QByteArray& bytes) {
    QFile file(drive + name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
  }
  QByteArray read_drive_file(const QString& name) {
    QFile file(drive + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
  }
  QStringList drive_files() { return QDir(drive).entryList(QDir::Files | QDir::Hidden); }
  void run_to_the_end(const QString& program) {
    start_program(program);
    ASSERT_TRUE(run_passes_until([] { return run_state == 0; }));
  }
};

const char* const copy_in_a_program = "COPY \"big.bin\" TO \"old.bin\"\nPRINT \"done\"\n";
const char* const copy_in_a_function =
    "PRINT f$()\nFUNCTION f$()\n  COPY \"big.bin\" TO \"old.bin\"\n  f$ = \"done\"\nEND FUNCTION\n";

TEST_F(CopyStepsTest, ALargeCopyMovesOneMebibyteAStepAndEndsWhole) {
  struct Row {
    const char* where;
    const char* program;  // nullptr: typed at the prompt
  } rows[] = {{"a program", copy_in_a_program}, {"a FUNCTION", copy_in_a_function}, {"the prompt", nullptr}};
  for (const Row& row : rows) {
    write_drive_file("old.bin", "old");
    steps_seen = 0;
    if (row.program) {
      run_to_the_end(QString::fromLatin1(row.program));
      EXPECT_EQ(status_text, QStringLiteral("Program finished")) << row.where;
    } else {
      run_typed_command(QStringLiteral("COPY \"big.bin\" TO \"old.bin\""));
      EXPECT_EQ(error_flag, 0) << row.where;
    }
    // The events were handled after each of the five whole steps; the last
    // three bytes end the copy.
    EXPECT_EQ(steps_seen, 5) << row.where;
    EXPECT_TRUE(read_drive_file("old.bin") == big) << row.where;
    EXPECT_EQ(drive_files(), (QStringList{"big.bin", "old.bin"})) << row.where;
  }
}

TEST_F(CopyStepsTest, StopBetweenStepsEndsTheCopyAndLeavesNoPartOfIt) {
  struct Row {
    const char* where;
    const char* program;
    const char* destination;
  } rows[] = {
      {"a program, onto an older file", copy_in_a_program, "old.bin"},
      {"a FUNCTION, onto an older file", copy_in_a_function, "old.bin"},
      {"a program, a new file", "COPY \"big.bin\" TO \"new.bin\"\nPRINT \"done\"\n", "new.bin"},
  };
  for (const Row& row : rows) {
    write_drive_file("old.bin", "old");
    steps_seen = 0;
    stop_at_step = 2;
    run_to_the_end(QString::fromLatin1(row.program));
    EXPECT_EQ(status_text, QStringLiteral("Stopped")) << row.where;
    // Stop acted as soon as the events after its step were handled.
    EXPECT_EQ(steps_seen, 2) << row.where;
    EXPECT_FALSE(console_text_with_pending().contains(QStringLiteral("done"))) << row.where;
    EXPECT_EQ(read_drive_file("old.bin"), "old") << row.where;
    EXPECT_EQ(drive_files(), (QStringList{"big.bin", "old.bin"})) << row.where << " " << row.destination;
  }
}

}  // namespace
}  // namespace tarvelo
