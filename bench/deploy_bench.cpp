// The whole Check and Deploy job of a 1,000-line program through
// tarvelo-run --deploy against the link tests' fake board, which paces
// itself as a 115200 8N1 line would (bench/xmodem_bench). Prints one row of
// bench/RESULTS.md's serial table: the job's length by its log's last stamp,
// the write step's (first packet to the last block's ACK), and the write's
// share of the line's 11,520 bytes a second (medians of the runs).
//   deploy-bench [RUNS]
#include <algorithm>
#include <cstdio>
#include <vector>
#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include "device_link/fake_board.h"
#include "device_link/xmodem.h"

int main(int argc, char** argv) {
  using namespace tarvelo;
  const int runs = argc > 1 ? std::clamp(atoi(argv[1]), 1, 20) : 3;
  start_test_desktop();
  use_real_clock();
  const QString runner =
      QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QStringLiteral("../tools/tarvelo-run"));
  QTemporaryDir dir;
  if (!dir.isValid()) return 1;
  QString program;
  for (int line = 1; line <= 1000; ++line)
    program += QStringLiteral("PRINT \"line %1 of the benchmark's program\"\n").arg(line, 5);
  const QByteArray data = xmodem_program_data(program.chopped(1));
  const QString program_path = dir.filePath(QStringLiteral("p.bas"));
  const QString answers_path = dir.filePath(QStringLiteral("answers.txt"));
  QFile program_file(program_path), answers_file(answers_path);
  if (!program_file.open(QIODevice::WriteOnly) || program_file.write(program.toUtf8()) != program.toUtf8().size() ||
      !answers_file.open(QIODevice::WriteOnly) || answers_file.write("yes\n") != 4)
    return 1;
  program_file.close();
  answers_file.close();
  std::vector<double> job_ms, write_ms, shares;
  for (int run = 0; run < runs; ++run) {
    FakeBoard board;
    board.open_pair();
    board.other_process = true;
    board.pace_ns_per_byte = 1e9 / 11520.0;
    board.real_clock.start();
    QProcess process;
    QEventLoop loop;
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    // A timer of this scope: a pending single shot would outlive the loop.
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, &loop, &QEventLoop::quit);
    guard.start(300000);
    process.start(runner, {QStringLiteral("--deploy"), board.path, QStringLiteral("--answers"), answers_path,
                           QStringLiteral("--timeout-ms"), QStringLiteral("240000"), program_path});
    loop.exec();
    const QString log = QString::fromUtf8(process.readAllStandardOutput());
    board.close_pair();
    if (process.exitCode() != 0 || board.first_packet_ns < 0) {
      std::fprintf(stderr, "deploy-bench: the job failed\n%s", log.right(2000).toLocal8Bit().constData());
      return 1;
    }
    const QStringList lines = log.split(u'\n', Qt::SkipEmptyParts);
    job_ms.push_back(lines.last().mid(1, 8).trimmed().toDouble() * 1000.0);
    const double seconds = static_cast<double>(board.last_ack_ns - board.first_packet_ns) / 1e9;
    write_ms.push_back(seconds * 1000.0);
    shares.push_back(100.0 * static_cast<double>(board.packets) * 133 / seconds / 11520.0);
  }
  for (auto* figures : {&job_ms, &write_ms, &shares}) std::sort(figures->begin(), figures->end());
  const size_t mid = job_ms.size() / 2;
  std::printf("| deploy (tarvelo-run --deploy) | 1000 lines, %lld bytes, %lld blocks (CRC) | %.0f | write %.0f | %.1f %% |\n",
              static_cast<long long>(data.size()), static_cast<long long>(xmodem_block_count(data)), job_ms[mid],
              write_ms[mid], shares[mid]);
  return 0;
}
