// Runs one MMBasic program the way the Run command does, without windows,
// and prints what the console shows: the tool behind the program tests and
// a benchmark.
//
//   tarvelo-run [--board NAME] [--input FILE] [--timeout-ms N]
//               [--check-answer yes|no] PROGRAM.bas
//
// Without --board no board's command lists apply; with it, the board list
// is read and that board chosen as the Hardware menu would.
// stdout: every console line as the console shows it, then the pending
// (unfinished) PRINT line when there is one, each followed by "\n".
// stderr, in this order: one line "Problem: " + line label + ": " + message
// for each problem of the whole-program check; then every message box in
// the order shown, as its title on one line and its text (line breaks kept
// as they are) on the lines after it; last, one line "Status: " and the
// final text of the status bar.
// INPUT and LINE INPUT take the lines of --input one by one; INKEY$ sees no
// keys. The check's "Run anyway?" is answered by --check-answer (yes).
// Exit code: 0 when the run ended normally (end of program, END) or found
// nothing to run; 1 when it ended with an error or was not started; 2 when
// it ran past the timeout (default 10000 ms) and was stopped as Stop does;
// 3 when an INPUT found no answer left; 64 for a bad command line or an
// unreadable program.

#include <algorithm>
#include <cstdio>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QStringList>
#include <QTemporaryDir>
#include "environment/boards.h"
#include "environment/code_window.h"
#include "environment/program_check.h"
#include "environment/status_bar.h"
#include "interpreter/console.h"
#include "interpreter/errors.h"
#include "interpreter/print_input.h"
#include "interpreter/program.h"
#include "interpreter/run.h"
#include "platform/clock.h"
#include "platform/dialogs.h"

using namespace tarvelo;

namespace {

struct RunnerOptions {
  QString board;
  QString input_file;
  QString program_file;
  int64_t timeout_ms = 10000;
  bool answer_yes = true;
};

enum RunnerExit { exit_normal = 0, exit_error = 1, exit_timeout = 2, exit_no_input = 3, exit_usage = 64 };

void write_out(std::FILE* stream, const QString& text) {
  QByteArray bytes = text.toUtf8();
  std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stream);
}

int usage(const char* problem) {
  std::fprintf(stderr, "tarvelo-run: %s\n", problem);
  std::fprintf(stderr,
               "usage: tarvelo-run [--board NAME] [--input FILE] [--timeout-ms N] "
               "[--check-answer yes|no] PROGRAM.bas\n");
  return exit_usage;
}

// Gives the exit code of a bad command line, or 0.
int parse_options(int argc, char** argv, RunnerOptions& options) {
  for (int i = 1; i < argc; ++i) {
    QString arg = QString::fromLocal8Bit(argv[i]);
    bool has_value = i + 1 < argc;
    if (arg == QStringLiteral("--board") && has_value) {
      options.board = QString::fromLocal8Bit(argv[++i]);
    } else if (arg == QStringLiteral("--input") && has_value) {
      options.input_file = QString::fromLocal8Bit(argv[++i]);
    } else if (arg == QStringLiteral("--timeout-ms") && has_value) {
      bool ok = false;
      options.timeout_ms = QString::fromLocal8Bit(argv[++i]).toLongLong(&ok);
      // A day at most keeps the deadline far from overflowing.
      if (!ok || options.timeout_ms < 1 || options.timeout_ms > 86400000)
        return usage("--timeout-ms needs a whole number of milliseconds, 1 to 86400000");
    } else if (arg == QStringLiteral("--check-answer") && has_value) {
      QString answer = QString::fromLocal8Bit(argv[++i]).toLower();
      if (answer != QStringLiteral("yes") && answer != QStringLiteral("no"))
        return usage("--check-answer takes yes or no");
      options.answer_yes = answer == QStringLiteral("yes");
    } else if (arg.startsWith(QStringLiteral("--"))) {
      return usage("unknown option or missing value");
    } else if (options.program_file.isEmpty()) {
      options.program_file = arg;
    } else {
      return usage("only one program file");
    }
  }
  if (options.program_file.isEmpty()) return usage("no program file");
  return 0;
}

// The settings and data folders the program would otherwise read live in
// a folder of this run only; set before anything asks QStandardPaths.
bool use_private_home(QTemporaryDir& home) {
  if (!home.isValid()) return false;
  QDir root(home.path());
  const char* folders[][2] = {{"XDG_CONFIG_HOME", "config"},
                              {"XDG_DATA_HOME", "data"},
                              {"XDG_CACHE_HOME", "cache"},
                              {"XDG_STATE_HOME", "state"},
                              {"XDG_RUNTIME_DIR", "runtime"}};
  qputenv("HOME", home.path().toLocal8Bit());
  for (auto& folder : folders) {
    root.mkpath(QString::fromLatin1(folder[1]));
    QString path = root.filePath(QString::fromLatin1(folder[1]));
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv(folder[0], path.toLocal8Bit());
  }
  return true;
}

QStringList read_input_lines(const QString& path, bool& ok) {
  ok = true;
  if (path.isEmpty()) return {};
  int loaded = 0;
  QString text = read_text_file(path, loaded);
  if (!loaded) {
    ok = false;
    return {};
  }
  QStringList lines = text.split(u'\n');
  if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
  return lines;
}

// Drives the run as the main loop would, until it ends; gives the exit code.
int drive_run(const RunnerOptions& options, QStringList answers) {
  int64_t deadline = milliseconds_now() + options.timeout_ms;
  qsizetype next_answer = 0;
  while (run_state != 0) {
    if (milliseconds_now() >= deadline) {
      stop_program();
      return exit_timeout;
    }
    if (run_state == 3 && !paused) {
      if (next_answer >= answers.size()) {
        stop_program();
        std::fprintf(stderr, "tarvelo-run: INPUT found no answer left\n");
        return exit_no_input;
      }
      console_input_text = answers[next_answer++];
      submit_console_input();
      continue;
    }
    if (run_state == 2) {
      int64_t wait = std::clamp<int64_t>(pause_until - milliseconds_now(), 0, 5);
      if (wait > 0) sleep_milliseconds(wait);
    }
    // The debugger never pauses here, but a pause must not spin the CPU.
    if (paused) sleep_milliseconds(5);
    run_slice();
  }
  return exit_normal;
}

bool ended_with_error() {
  for (const ShownBox& box : shown_boxes)
    if (box.kind == box_error) return true;
  return status_text.startsWith(QStringLiteral("Error in "));
}

void write_report() {
  write_out(stdout, console_text_with_pending());
  for (const CheckProblem& problem : problem_list)
    write_out(stderr, QStringLiteral("Problem: ") + line_label_text(problem.source_line) + QStringLiteral(": ") +
                          problem.message + u'\n');
  for (const ShownBox& box : shown_boxes) write_out(stderr, box.title + u'\n' + box.text + u'\n');
  write_out(stderr, QStringLiteral("Status: ") + status_text + u'\n');
}

}  // namespace

int main(int argc, char** argv) {
  RunnerOptions options;
  if (int code = parse_options(argc, argv, options)) return code;
  QTemporaryDir home;
  if (!use_private_home(home)) return usage("cannot make a private home folder");
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);

  int loaded = 0;
  QString program = read_text_file(options.program_file, loaded);
  if (!loaded) return usage("cannot read the program file");
  bool input_ok = true;
  QStringList answers = read_input_lines(options.input_file, input_ok);
  if (!input_ok) return usage("cannot read the input file");

  if (!options.board.isEmpty()) {
    load_board_list();
    select_saved_board_name(options.board);
    if (!board_lists_loaded || board_name.compare(options.board, Qt::CaseInsensitive) != 0)
      return usage("no such board with command lists");
  }
  scripted_boxes = 1;
  set_editor_text(program);
  // The same check runs again inside Run; its answer waits in the queue.
  if (check_program() > 0) scripted_answers.push_back(options.answer_yes ? answer_yes : answer_no);

  run_or_continue();
  bool started = run_state != 0;
  int code = drive_run(options, answers);
  if (code == exit_normal && (ended_with_error() || (!started && !problem_list.empty())))
    code = exit_error;
  write_report();
  std::fflush(stdout);
  return code;
}
