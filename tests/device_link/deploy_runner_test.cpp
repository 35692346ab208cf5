// tarvelo-run --deploy as a separate process against the pretend board,
// which this test serves from its own event loop; and the command lines
// the runner refuses.
#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include "device_link/fake_board.h"

namespace tarvelo {
namespace {

QString runner_path() {
  start_test_desktop();
  return QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QStringLiteral("../tools/tarvelo-run"));
}

struct RunnerResult {
  int exit_code = -1;
  QString out;
  QString err;
};

// Runs the runner to its end while this process's loop steps the board;
// a hang is cut off after two minutes.
RunnerResult run_runner(const QStringList& arguments) {
  RunnerResult result;
  QProcess process;
  QEventLoop loop;
  QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
  // A timer of this scope: a pending single shot would outlive the loop.
  QTimer guard;
  guard.setSingleShot(true);
  QObject::connect(&guard, &QTimer::timeout, &loop, &QEventLoop::quit);
  guard.start(120000);
  process.start(runner_path(), arguments);
  if (!process.waitForStarted(30000)) return result;
  loop.exec();
  if (process.state() != QProcess::NotRunning) {
    process.kill();
    process.waitForFinished(5000);
    return result;
  }
  result.exit_code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
  result.out = QString::fromUtf8(process.readAllStandardOutput());
  result.err = QString::fromUtf8(process.readAllStandardError());
  return result;
}

QString write_file(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
  const QString path = dir.filePath(name);
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) return QString();
  return path;
}

TEST(DeployRunnerTest, RefusesABadCommandLine) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString program = write_file(dir, QStringLiteral("p.bas"), "PRINT 1\n");
  const QString lines = write_file(dir, QStringLiteral("lines.txt"), "1\n");
  const QString events = write_file(dir, QStringLiteral("events.txt"), "100 stop\n");
  const QString port = QStringLiteral("/dev/ttyACM0");
  const QStringList rows[] = {
      {QStringLiteral("--deploy")},
      {QStringLiteral("--deploy"), QStringLiteral("  "), program},
      {QStringLiteral("--deploy"), port},
      {QStringLiteral("--deploy"), port, QStringLiteral("--events"), events, program},
      {QStringLiteral("--deploy"), port, QStringLiteral("--type"), lines, program},
      {QStringLiteral("--deploy"), port, QStringLiteral("--input"), lines, program},
  };
  for (const QStringList& arguments : rows) {
    const RunnerResult result = run_runner(arguments);
    EXPECT_EQ(result.exit_code, 64) << arguments.join(u' ').toStdString();
    EXPECT_TRUE(result.err.startsWith(QStringLiteral("tarvelo-run: "))) << result.err.toStdString();
    EXPECT_EQ(result.out, QString());
  }
}

TEST(DeployRunnerTest, PutsTheProgramOnTheBoardAsTheAnswersSay) {
  struct Row {
    const char* name;
    QByteArray answers;
    QByteArray xmodem_start;
    QStringList extra;
    int exit_code;
    QString step3;
    bool written;
  };
  const Row rows[] = {
      {"yes", "YES\n", "C", {}, 0, QStringLiteral("OK"), true},
      {"no", "no\n", "C", {}, 1, QStringLiteral("cancelled"), false},
      {"no line left", "", "C", {}, 1, QStringLiteral("cancelled"), false},
      {"the deadline", "yes\n", "", {QStringLiteral("--timeout-ms"), QStringLiteral("10000")}, 2, QStringLiteral("OK"),
       false},
  };
  // The deadline falls inside XMODEM's 15 s wait for a board that never
  // asks for the first block, well after the steps before it on a slow
  // machine.
  const QByteArray program = "x = 1\nPRINT x\n";
  // The board's notifier needs the application before the first run.
  start_test_desktop();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    FakeBoard board;
    board.open_pair();
    board.other_process = true;
    board.xmodem_start = row.xmodem_start;
    const QString program_path = write_file(dir, QStringLiteral("p.bas"), program);
    const QString answers = write_file(dir, QStringLiteral("answers.txt"), row.answers);
    const RunnerResult result =
        run_runner(QStringList{QStringLiteral("--deploy"), board.path, QStringLiteral("--answers"), answers} +
                   row.extra + QStringList{program_path});
    board.drain();
    EXPECT_EQ(result.exit_code, row.exit_code) << result.err.toStdString();
    EXPECT_EQ(board.program == QByteArray("x = 1\r\nPRINT x\r\n"), row.written);
    EXPECT_TRUE(result.err.startsWith(QStringLiteral("Step 1: OK: PicoMite, MMBasic 6.00.02\n"
                                                     "Step 2: OK: no problems (2 lines, 14 bytes)\n"
                                                     "Step 3: ") +
                                      row.step3 + u'\n'))
        << result.err.toStdString();
    EXPECT_TRUE(result.err.contains(QStringLiteral("\nStatus: "))) << result.err.toStdString();
    // The log as the file holds it, with LF line ends.
    static const QRegularExpression opening(QStringLiteral("^\\[ +[0-9]+\\.[0-9]{3}\\] Tarvelo Ver 1\\.1a Check and Deploy, "));
    EXPECT_TRUE(opening.match(result.out).hasMatch()) << result.out.toStdString();
    EXPECT_FALSE(result.out.contains(u'\r'));
    EXPECT_EQ(result.out.contains(QStringLiteral("] Deployed\n")), row.exit_code == 0) << result.out.toStdString();
    if (row.exit_code == 2) EXPECT_TRUE(result.out.contains(QStringLiteral("] (Cancel was pressed)\n")));
    board.close_pair();
  }
}

}  // namespace
}  // namespace tarvelo
