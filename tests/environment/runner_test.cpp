// The headless runner as a separate process: what it leaves behind in the
// caller's folders and which screen it uses.
#include <gtest/gtest.h>
#include <cstdlib>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimeZone>
#include "platform/desktop_fixture.h"

using namespace tarvelo;

namespace {

// The runner of the same build tree as this test binary.
QString runner_path() {
  // The path below comes from the running application object, so the desktop is started first; the
  // plain TEST cases here have no fixture that would do it. run_runner comes through here for
  // every run, so this call is made many times in one test process.
  start_test_desktop();
  // Relative to the test binary's folder, not to the working directory. With the binary in
  // /build/tests the result is /build/tests/../tools/tarvelo-run.
  return QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QStringLiteral("../tools/tarvelo-run"));
}

// Hidden names are included, so a .config folder left in a home would show, while . and .. are
// left out so that an empty folder gives an empty list. A folder that does not exist gives an
// empty list too, so the caller must be sure that it is there.
QStringList entries_of(const QString& folder) {
  return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
}

// An exit_code of -1 means there was no normal exit: the program file could not be written, the
// runner did not finish in time, or it crashed. The tests expect 0, 2, 3 or 64, so -1 fails
// whichever of them meets it.
struct RunnerResult {
  int exit_code = -1;
  QString out;
  QString err;
};

// Runs the runner on a program with HOME, the XDG folders and the
// temporary folder all pointing into caller_home, and a screen that does
// not exist.
RunnerResult run_runner(const QString& caller_home, const QString& program, const QStringList& options) {
  RunnerResult result;
  // The program lies beside home and tmp, not inside them, so it does not turn up when a test
  // lists those two folders. A second run in the same caller folder overwrites it.
  QString program_path = QDir(caller_home).filePath(QStringLiteral("prog.bas"));
  QFile file(program_path);
  if (!file.open(QIODevice::WriteOnly)) return result;
  file.write(program.toUtf8());
  // Closed before the runner starts, since another process reads the file and text still in this
  // object's buffer would be missing from it.
  file.close();
  // mkpath also succeeds when the folder exists already, which matters because several tests call
  // the runner more than once with the same caller folder.
  QDir(caller_home).mkpath(QStringLiteral("home"));
  QDir(caller_home).mkpath(QStringLiteral("tmp"));
  QString home = QDir(caller_home).filePath(QStringLiteral("home"));
  // Starts from the real environment, so whatever else the runner needs from it, such as library
  // paths, still reaches it; the lines below replace or remove just the entries that lead to the
  // caller's folders and screen.
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("HOME"), home);
  environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
  environment.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/.local/share"));
  environment.insert(QStringLiteral("TMPDIR"), QDir(caller_home).filePath(QStringLiteral("tmp")));
  // Asks Qt for the X11 platform while both display names are taken away. A runner that followed
  // the caller's environment could not open a screen and would fail, so a normal finish shows that
  // it chose its own platform.
  environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
  environment.remove(QStringLiteral("DISPLAY"));
  environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
  QProcess process;
  process.setProcessEnvironment(environment);
  // The program path goes last, after the options, whose values are the arguments that follow
  // them, as in --events FILE.
  process.start(runner_path(), options + QStringList{program_path});
  // Covers a runner that could not be started as well as one still busy after 60 seconds. Both
  // leave the result at -1 with empty texts, and QProcess's destructor kills a process that is
  // still running.
  if (!process.waitForFinished(60000)) return result;
  // exitCode means something only after a normal exit, so a crash is turned into -1 here and
  // cannot pass for a real code.
  result.exit_code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
  result.out = QString::fromUtf8(process.readAllStandardOutput());
  result.err = QString::fromUtf8(process.readAllStandardError());
  return result;
}

TEST(RunnerTest, RunsOffscreenAndLeavesTheCallersFoldersAsTheyWere) {
  // Checked first, so that a runner that has not been built fails here with its path and not later
  // as a bare -1.
  ASSERT_TRUE(QFileInfo(runner_path()).isExecutable()) << runner_path().toStdString();
  QTemporaryDir caller;
  ASSERT_TRUE(caller.isValid());
  RunnerResult result = run_runner(caller.path(), QStringLiteral("PRINT 1 + 1\n"), {});
  EXPECT_EQ(result.exit_code, 0) << result.err.toStdString();
  // A number that is not negative is printed with a blank in the place of its sign, hence the
  // space before the 2.
  EXPECT_EQ(result.out, QStringLiteral(" 2\n"));
  // Compares just the end of stderr, so lines printed before the final status do not matter; they
  // are shown if the check fails.
  EXPECT_TRUE(result.err.endsWith(QStringLiteral("Status: Program finished\n"))) << result.err.toStdString();
  // No settings in the caller's home; the private folder is gone again.
  EXPECT_EQ(entries_of(caller.filePath(QStringLiteral("home"))), QStringList());
  // run_runner made this folder empty and pointed TMPDIR at it, so an entry found here was left
  // behind by the run.
  EXPECT_EQ(entries_of(caller.filePath(QStringLiteral("tmp"))), QStringList());
}

TEST(RunnerTest, TypesEachInputAnswerIntoTheConsoleAndStopsWhenTheyRunOut) {
  QTemporaryDir caller;
  ASSERT_TRUE(caller.isValid());
  QString answers = caller.filePath(QStringLiteral("answers.txt"));
  QFile file(answers);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  // Two lines for three input statements: INPUT n takes 7, LINE INPUT takes the whole of the
  // second line with its comma, and INPUT m finds none left.
  file.write("7\nPico, 3\n");
  file.close();
  RunnerResult result = run_runner(caller.path(),
                                   QStringLiteral("INPUT \"n\"; n\nLINE INPUT s$\nPRINT n * 2; s$\nINPUT m\n"),
                                   {QStringLiteral("--input"), answers});
  // Running out of answers has a code of its own, different from the 2 of the deadline and the 64
  // of bad arguments or files.
  EXPECT_EQ(result.exit_code, 3) << result.err.toStdString();
  // The typed answers are echoed like keys at a console: the prompt n? with 7, then Pico, 3. The
  // PRINT gives 7 * 2 as 14 behind its sign blank, with s$ directly after it because a semicolon
  // adds no space. The last line is the prompt of INPUT m, closed by a newline when the run stops.
  EXPECT_EQ(result.out, QStringLiteral("n? 7\nPico, 3\n 14Pico, 3\n? \n"));
  EXPECT_TRUE(result.err.endsWith(QStringLiteral("Status: Stopped\n"))) << result.err.toStdString();
}

// A bad events file stops the runner before anything runs, naming the line.
TEST(RunnerTest, ABadEventsLineStopsTheRunnerNamingIt) {
  QTemporaryDir caller;
  ASSERT_TRUE(caller.isValid());
  const struct {
    // Where a row has two lines, the first one is good and the second is blamed: guest does not
    // match Guest, so names are compared with their case, and 20 after 50 breaks the time order.
    const char* events;
    // The text between the runner's name and the newline. stderr is compared as a whole below, so
    // a row also shows that nothing else is reported, not even a status line.
    const char* message;
  } rows[] = {
      {"10 wave GP2\n", "events line 1: unknown action wave"},
      {"# first\n\n10 temp 20.1\n", "events line 3: temp: expected temp C, C a multiple of 0.25 from -55 to 125"},
      {"10 temp\n", "events line 1: temp: expected temp C, C a multiple of 0.25 from -55 to 125"},
      {"10 temp -55.25\n", "events line 1: temp: expected temp C, C a multiple of 0.25 from -55 to 125"},
      {"10 temp 125.25\n", "events line 1: temp: expected temp C, C a multiple of 0.25 from -55 to 125"},
      {"10 temp nan\n", "events line 1: temp: expected temp C, C a multiple of 0.25 from -55 to 125"},
      {"10 temp inf\n", "events line 1: temp: expected temp C, C a multiple of 0.25 from -55 to 125"},
      {"10 temp 20 21\n", "events line 1: temp: expected temp C, C a multiple of 0.25 from -55 to 125"},
      {"10 temp warm\n", "events line 1: temp: expected temp C, C a multiple of 0.25 from -55 to 125"},
      {"10 temp 1e400\n", "events line 1: temp: expected temp C, C a multiple of 0.25 from -55 to 125"},
      {"10 nosensor\n", "events line 1: nosensor: expected nosensor 0 or nosensor 1"},
      {"10 nosensor 2\n", "events line 1: nosensor: expected nosensor 0 or nosensor 1"},
      {"10 nosensor yes\n", "events line 1: nosensor: expected nosensor 0 or nosensor 1"},
      {"10 nosensor 1 1\n", "events line 1: nosensor: expected nosensor 0 or nosensor 1"},
      {"10 key\n", "events line 1: key: expected key K, K one of 1 2 3 A 4 5 6 B 7 8 9 C * 0 # D"},
      {"10 key 5 6\n", "events line 1: key: expected key K, K one of 1 2 3 A 4 5 6 B 7 8 9 C * 0 # D"},
      {"10 key E\n", "events line 1: key: expected key K, K one of 1 2 3 A 4 5 6 B 7 8 9 C * 0 # D"},
      {"10 key 10\n", "events line 1: key: expected key K, K one of 1 2 3 A 4 5 6 B 7 8 9 C * 0 # D"},
      {"10 key AB\n", "events line 1: key: expected key K, K one of 1 2 3 A 4 5 6 B 7 8 9 C * 0 # D"},
      {"10 key +\n", "events line 1: key: expected key K, K one of 1 2 3 A 4 5 6 B 7 8 9 C * 0 # D"},
      {"10 ir 1, 2, 3\n", "events line 1: ir: expected ir DEVICE KEY"},
      {"10 ir 0\n", "events line 1: ir: expected ir DEVICE KEY"},
      {"10 ir 0 21 5\n", "events line 1: ir: expected ir DEVICE KEY"},
      {"10 ir 0 20\n",
       "events line 1: ir: expected a key code of the remote (69 70 71 68 64 67 7 21 9 22 25 13 12 24 94 8 28 90 66 "
       "82 74), not 20"},
      {"10 ir 0 +21\n",
       "events line 1: ir: expected a key code of the remote (69 70 71 68 64 67 7 21 9 22 25 13 12 24 94 8 28 90 66 "
       "82 74), not +21"},
      {"10 ircode\n", "events line 1: ircode: expected ircode KEY"},
      {"10 ircode 21 21\n", "events line 1: ircode: expected ircode KEY"},
      {"10 ircode VOL+\n",
       "events line 1: ircode: expected a key code of the remote (69 70 71 68 64 67 7 21 9 22 25 13 12 24 94 8 28 90 "
       "66 82 74), not VOL+"},
      {"10 irloop\n", "events line 1: irloop: expected irloop 0 or irloop 1"},
      {"10 irloop on\n", "events line 1: irloop: expected irloop 0 or irloop 1"},
      {"10 irloop 2\n", "events line 1: irloop: expected irloop 0 or irloop 1"},
      {"10 irloop 1 0\n", "events line 1: irloop: expected irloop 0 or irloop 1"},
      {"10 wifi connect\n", "events line 1: wifi: expected wifi connect NAME or wifi drop"},
      {"10 wifi drop now\n", "events line 1: wifi: expected wifi connect NAME or wifi drop"},
      {"10 wifi\n", "events line 1: wifi: expected wifi connect NAME or wifi drop"},
      {"10 wifi connect Guest\n20 wifi connect guest\n",
       "events line 2: wifi connect: no row of the WiFi Sim list is called guest"},
      {"10 signal -96\n", "events line 1: signal: expected signal DBM, a whole number -95 to -30"},
      {"10 signal -29\n", "events line 1: signal: expected signal DBM, a whole number -95 to -30"},
      {"10 signal -50.5\n", "events line 1: signal: expected signal DBM, a whole number -95 to -30"},
      {"10 signal\n", "events line 1: signal: expected signal DBM, a whole number -95 to -30"},
      {"10 loss 101\n", "events line 1: loss: expected loss PERCENT, a whole number 0 to 100"},
      {"10 loss -1\n", "events line 1: loss: expected loss PERCENT, a whole number 0 to 100"},
      {"10 loss 5 %\n", "events line 1: loss: expected loss PERCENT, a whole number 0 to 100"},
      {"10 latency 2001\n", "events line 1: latency: expected latency MS, a whole number 0 to 2000"},
      {"10 latency 1e3\n", "events line 1: latency: expected latency MS, a whole number 0 to 2000"},
      {"10 mqtt\n", "events line 1: mqtt: expected a topic or sender, then the message"},
      {"10 udp\n", "events line 1: udp: expected a topic or sender, then the message"},
      {"10 replay\n", "events line 1: replay: expected replay FILE"},
      {"10 stopreplay now\n", "events line 1: stopreplay: takes no arguments"},
      {"10 tcpreply\n", "events line 1: tcpreply: expected tcpreply FILE"},
      {"10 tcpreply /nowhere/reply.txt\n", "events line 1: tcpreply: cannot read /nowhere/reply.txt"},
      {"10 tcpreply /\n", "events line 1: tcpreply: cannot read /"},
      {"10 distance\n", "events line 1: distance: expected distance CM, a whole number 2 to 400"},
      {"10 distance 1\n", "events line 1: distance: expected distance CM, a whole number 2 to 400"},
      {"10 distance 401\n", "events line 1: distance: expected distance CM, a whole number 2 to 400"},
      {"10 distance 25.5\n", "events line 1: distance: expected distance CM, a whole number 2 to 400"},
      {"10 distance -5\n", "events line 1: distance: expected distance CM, a whole number 2 to 400"},
      {"10 distance 25 30\n", "events line 1: distance: expected distance CM, a whole number 2 to 400"},
      {"10 pulse 0\n", "events line 1: pulse: expected pulse US, a whole number 1 to 20000"},
      {"10 pulse 20001\n", "events line 1: pulse: expected pulse US, a whole number 1 to 20000"},
      {"10 pulse 1e3\n", "events line 1: pulse: expected pulse US, a whole number 1 to 20000"},
      {"10 pulse\n", "events line 1: pulse: expected pulse US, a whole number 1 to 20000"},
      {"10 noecho 2\n", "events line 1: noecho: expected noecho 0 or noecho 1"},
      {"10 noecho\n", "events line 1: noecho: expected noecho 0 or noecho 1"},
      {"10 nopulse yes\n", "events line 1: nopulse: expected nopulse 0 or nopulse 1"},
      {"10 nopulse 1 1\n", "events line 1: nopulse: expected nopulse 0 or nopulse 1"},
      {"10 i2ctemp &H48\n", "events line 1: i2ctemp: expected i2ctemp ADDRESS TEXT"},
      {"10 i2ctemp\n", "events line 1: i2ctemp: expected i2ctemp ADDRESS TEXT"},
      {"10 i2ctemp 48 25\n", "events line 1: i2ctemp: expected the address as &H and two hexadecimal digits (&H48), not 48"},
      {"10 i2ctemp &h48 25\n", "events line 1: i2ctemp: expected the address as &H and two hexadecimal digits (&H48), not &h48"},
      {"10 i2ctemp &H048 25\n", "events line 1: i2ctemp: expected the address as &H and two hexadecimal digits (&H48), not &H048"},
      {"10 i2ctemp 0x48 25\n", "events line 1: i2ctemp: expected the address as &H and two hexadecimal digits (&H48), not 0x48"},
      {"10 pcf8574 &H20 3\n", "events line 1: pcf8574: expected pcf8574 ADDRESS BIT 0|1"},
      {"10 pcf8574 &H20 3 1 0\n", "events line 1: pcf8574: expected pcf8574 ADDRESS BIT 0|1"},
      {"10 pcf8574 &H2G 3 1\n", "events line 1: pcf8574: expected the address as &H and two hexadecimal digits (&H48), not &H2G"},
      {"10 pcf8574 &H20 8 1\n", "events line 1: pcf8574: expected a BIT 0 to 7, not 8"},
      {"10 pcf8574 &H20 -1 1\n", "events line 1: pcf8574: expected a BIT 0 to 7, not -1"},
      {"10 pcf8574 &H20 P3 1\n", "events line 1: pcf8574: expected a BIT 0 to 7, not P3"},
      {"10 pcf8574 &H20 3 2\n", "events line 1: pcf8574: expected the level 0 or 1, not 2"},
      {"10 pcf8574 &H20 3 high\n", "events line 1: pcf8574: expected the level 0 or 1, not high"},
      {"10 click GP23\n", "events line 1: click: GP23 has no label on the pin panel"},
      {"10 click GP29\n", "events line 1: click: GP29 has no label on the pin panel"},
      {"10 click GP30\n", "events line 1: click: expected a pin GP0 to GP29, not GP30"},
      {"10 click\n", "events line 1: click: expected click GPn"},
      {"10 volts GP26 high\n", "events line 1: volts: expected a number of volts, not high"},
      {"10 volts GP26\n", "events line 1: volts: expected volts GPn V"},
      {"10 stop now\n", "events line 1: stop: takes no arguments"},
      {"50 click GP2\n20 click GP2\n",
       "events line 2: its time is before the line above's (the lines go in time order)"},
      {"soon click GP2\n", "events line 1: expected the time in milliseconds (0 to 86400000) first, not soon"},
      {"-5 click GP2\n", "events line 1: expected the time in milliseconds (0 to 86400000) first, not -5"},
      {"10\n", "events line 1: no action after the time"},
      {"10 pico\n", "events line 1: pico: expected pico slot N, pico file NAME, pico open NAME or pico press CAPTION"},
      {"10 pico wave x\n",
       "events line 1: pico: expected pico slot N, pico file NAME, pico open NAME or pico press CAPTION"},
      {"10 pico file\n", "events line 1: pico: expected pico slot N, pico file NAME, pico open NAME or pico press CAPTION"},
      {"10 pico slot 4\n", "events line 1: pico: expected pico slot N, N 1 to 3"},
      {"10 pico slot 0\n", "events line 1: pico: expected pico slot N, N 1 to 3"},
      {"10 pico slot 1 2\n", "events line 1: pico: expected pico slot N, N 1 to 3"},
      {"10 pico slot\n", "events line 1: pico: expected pico slot N, N 1 to 3"},
      {"10 pico press Shut Down\n", "events line 1: pico: no button of the Pico Device window is captioned Shut Down"},
      {"10 pico press reset (power cycle)\n",
       "events line 1: pico: no button of the Pico Device window is captioned reset (power cycle)"},
  };
  QString events = caller.filePath(QStringLiteral("events.txt"));
  for (const auto& row : rows) {
    QFile file(events);
    // All rows share one file name, so the file is emptied each time; otherwise a short row would
    // keep the tail of a longer one before it.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(row.events);
    file.close();
    RunnerResult result = run_runner(caller.path(), QStringLiteral("PRINT \"ran\"\n"),
                                     {QStringLiteral("--events"), events});
    // EXPECT with the row's text attached, so a failing row is named and the rows after it are
    // still tried.
    EXPECT_EQ(result.exit_code, 64) << row.events;
    // The program's first statement prints, so empty output shows that the events are checked
    // before the program starts.
    EXPECT_EQ(result.out, QString()) << row.events;
    EXPECT_EQ(result.err, QStringLiteral("tarvelo-run: ") + QString::fromUtf8(row.message) + u'\n') << row.events;
  }
}

// ntptime sets the time server's answer as the WiFi Sim field does: a
// fixed time, then an empty field, which is the PC's UTC clock again.
TEST(RunnerTest, NtpTimeEventsSetTheTimeServersAnswerAndAnEmptyOneIsThePcClock) {
  QTemporaryDir caller;
  ASSERT_TRUE(caller.isValid());
  const QString events = caller.filePath(QStringLiteral("events.txt"));
  QFile file(events);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  // The first event fixes the answer at 0 ms and the second empties it at 200 ms. The program asks
  // after about 100 ms and again after about 300 ms (100 + 200), so the two WEB NTP commands fall
  // on either side of the second event. Changing a PAUSE or an event time must keep that order.
  file.write("0 ntptime 01/02/2025 10:00:30\n200 ntptime\n");
  file.close();
  RunnerResult result = run_runner(caller.path(), QStringLiteral("PAUSE 100\nWEB NTP\nPAUSE 200\nWEB NTP\n"),
                                   {QStringLiteral("--board"), QStringLiteral("WebMiteRP2040"),
                                    QStringLiteral("--events"), events});
  ASSERT_EQ(result.exit_code, 0) << result.err.toStdString();
  const QStringList lines = result.out.split(u'\n', Qt::SkipEmptyParts);
  // Each WEB NTP prints two lines, the second of them the answer, so the answers are at indexes 1
  // and 3. The size is asserted because those indexes are read below.
  ASSERT_EQ(lines.size(), 4) << result.out.toStdString();
  EXPECT_EQ(lines[1], QStringLiteral("got ntp response: 01/02/2025 10:00:30"));
  const QString prefix = QStringLiteral("got ntp response: ");
  ASSERT_TRUE(lines[3].startsWith(prefix)) << lines[3].toStdString();
  QDateTime answered = QDateTime::fromString(lines[3].mid(prefix.size()), QStringLiteral("dd/MM/yyyy HH:mm:ss"));
  // fromString takes the text as local time. setTimeZone keeps the clock reading and changes just
  // the zone, so the same digits now count as UTC. Without it, a PC two hours from UTC would show
  // a difference of about 7200 seconds and fail the check below.
  answered.setTimeZone(QTimeZone::utc());
  ASSERT_TRUE(answered.isValid()) << lines[3].toStdString();
  // A generous margin: the run may start late on a loaded machine.
  EXPECT_LT(std::llabs(answered.secsTo(QDateTime::currentDateTimeUtc())), 300) << lines[3].toStdString();
}

// The runner's deadline reaches a COPY between its steps as Stop does: the
// copy of a large file (sparse, so only the copied part takes room) ends
// there, the older destination whole and nothing of the copy left.
TEST(RunnerTest, TheDeadlineStopsALongCopyLeavingTheOlderFile) {
  QTemporaryDir caller;
  ASSERT_TRUE(caller.isValid());
  // The drive gets a folder of its own, apart from prog.bas, home and tmp, so the listing at the
  // end holds nothing but what this test and the COPY put there.
  const QString drive = caller.filePath(QStringLiteral("drive"));
  ASSERT_TRUE(QDir().mkpath(drive));
  QFile huge(drive + QStringLiteral("/huge.bin"));
  ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
  // 3 << 30 is 3221225472 bytes, more than a 32-bit int can hold, hence the int64_t. The size has
  // to keep COPY busy beyond the 300 ms deadline; with a small file the copy would finish and the
  // test would fail.
  ASSERT_TRUE(huge.resize(int64_t{3} << 30));
  huge.close();
  QFile old(drive + QStringLiteral("/old.bin"));
  ASSERT_TRUE(old.open(QIODevice::WriteOnly));
  old.write("old");
  old.close();
  RunnerResult result =
      run_runner(caller.path(), QStringLiteral("PRINT \"copying\"\nCOPY \"huge.bin\" TO \"old.bin\"\nPRINT \"done\"\n"),
                 {QStringLiteral("--drive"), drive, QStringLiteral("--timeout-ms"), QStringLiteral("300")});
  // The deadline gives 2, while input that runs out gives 3, although the status line reads
  // Stopped in both cases.
  EXPECT_EQ(result.exit_code, 2) << result.err.toStdString();
  // The PRINT before COPY ran and the one after it did not, so the run ended at the copy.
  EXPECT_EQ(result.out, QStringLiteral("copying\n"));
  EXPECT_TRUE(result.err.endsWith(QStringLiteral("Status: Stopped\n"))) << result.err.toStdString();
  // The same object can be opened again since it was closed after writing. It opens by name, so it
  // sees whatever file now stands at that path, even if the old one had been replaced.
  ASSERT_TRUE(old.open(QIODevice::ReadOnly));
  EXPECT_EQ(old.readAll(), QByteArray("old"));
  // entryList sorts by name, so the expected order is fixed. A third name here would be a partly
  // written copy.
  EXPECT_EQ(entries_of(drive), (QStringList{"huge.bin", "old.bin"}));
}

// --help prints the usage and every action of an events file, the
// Keypad's and the IR Remote's among them, and runs nothing.
TEST(RunnerTest, HelpPrintsTheUsageAndTheEventActions) {
  QTemporaryDir caller;
  ASSERT_TRUE(caller.isValid());
  // A valid program is passed along with --help on purpose, so the last check can tell that it was
  // not started.
  RunnerResult result = run_runner(caller.path(), QStringLiteral("PRINT \"ran\"\n"), {QStringLiteral("--help")});
  EXPECT_EQ(result.exit_code, 0);
  // The help is the answer to a request and not an error, so it goes to stdout and leaves stderr
  // empty.
  EXPECT_EQ(result.err, QString());
  EXPECT_TRUE(result.out.startsWith(QStringLiteral("usage: tarvelo-run "))) << result.out.toStdString();
  for (const char* action : {"click GPn", "volts GPn V", "terminal COMn TEXT", "key K", "ir DEVICE KEY", "ircode KEY",
                             "irloop 0|1", "distance CM", "noecho 0|1", "pulse US", "nopulse 0|1"})
    EXPECT_TRUE(result.out.contains(QString::fromLatin1(action))) << action;
  // Looks for the three letters anywhere in the output. The help text must therefore not contain
  // them inside another word either, such as range or transfer, or this fails although no program
  // was started.
  EXPECT_FALSE(result.out.contains(QStringLiteral("ran")));
}

}  // namespace

// --settings starts the run with the file's groups and never writes the
// file back; a file that cannot be read stops the runner first.
TEST(RunnerTest, ASettingsFileIsReadAtStartUpAndLeftAsItWas) {
  QTemporaryDir caller;
  ASSERT_TRUE(caller.isValid());
  QString settings = caller.filePath(QStringLiteral("start.ini"));
  QFile file(settings);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  // Kept in a variable, so the bytes written here can be compared with the bytes in the file after
  // the run.
  const QByteArray contents = "[WiFiSim]\nLcdPanel=ILI9341\nLcdOrientation=PORTRAIT\n";
  file.write(contents);
  file.close();
  RunnerResult result = run_runner(caller.path(), QStringLiteral("PRINT MM.HRES; MM.VRES\n"),
                                   {QStringLiteral("--settings"), settings});
  EXPECT_EQ(result.exit_code, 0) << result.err.toStdString();
  // The ILI9341 is a panel of 240 by 320 pixels, so upright it is 240 across and 320 down. The
  // program prints these numbers only if both settings were in force before its first statement.
  EXPECT_EQ(result.out, QStringLiteral(" 240 320\n"));
  // Opened without text mode, so a change of nothing more than the line ends would be noticed too.
  QFile again(settings);
  ASSERT_TRUE(again.open(QIODevice::ReadOnly));
  EXPECT_EQ(again.readAll(), contents);

  // none.ini was not created, so the file cannot be read. The empty output below shows that the
  // program was not started without its settings.
  RunnerResult missing = run_runner(caller.path(), QStringLiteral("PRINT 1\n"),
                                    {QStringLiteral("--settings"), caller.filePath(QStringLiteral("none.ini"))});
  EXPECT_EQ(missing.exit_code, 64);
  EXPECT_TRUE(missing.err.contains(QStringLiteral("cannot read the settings file"))) << missing.err.toStdString();
  EXPECT_EQ(missing.out, QString());
}

// --netlog saves the Messages log as Save Log... does; the WiFi Sim log
// goes to stderr without its stamps, after the Serial Terminal's lines.
TEST(RunnerTest, TheNetworkLogIsSavedAndTheWifiLogReported) {
  QTemporaryDir caller;
  ASSERT_TRUE(caller.isValid());
  // The second command carries a password that must not reach the log, and the third a message
  // with a line feed in it, which must not split its log line in two.
  const QString program = QStringLiteral(
      "WEB CONNECT \"Guest\", \"\"\nWEB MQTT CONNECT \"b\", 1, \"user\", \"Broker-Secret\"\n"
      "WEB UDP SEND \"h\", 1, \"a\" + CHR$(10) + \"b\"\n");
  const QString saved = caller.filePath(QStringLiteral("net.txt"));
  RunnerResult result = run_runner(caller.path(), program, {QStringLiteral("--netlog"), saved});
  EXPECT_EQ(result.exit_code, 0) << result.err.toStdString();
  // stderr is compared as a whole: joining the network is reported there, while the MQTT and UDP
  // commands add no lines of their own.
  EXPECT_EQ(result.err, QStringLiteral("WiFi Sim: Connected to Guest, IP 192.168.1.50\nStatus: Program finished\n"));
  QFile file(saved);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QString text = QString::fromUtf8(file.readAll());
  const QStringList lines = text.split(u'\n');
  // The four parts are the header, the MQTT CONNECT line, the UDP SEND line and the empty piece
  // after the last newline. The WEB CONNECT has no line here, and a line feed logged as it is
  // would make five parts.
  ASSERT_EQ(lines.size(), 4) << text.toStdString();
  EXPECT_TRUE(lines[0].startsWith(QStringLiteral("# Tarvelo network log: ms KIND topic-or-address | message.")));
  // The text was split at the line feed alone, so a carriage return still at the end shows that
  // the saved lines end in CR LF.
  EXPECT_TRUE(lines[0].endsWith(u'\r'));
  // Just the end is compared, because the line begins with a time in milliseconds that differs
  // from run to run.
  EXPECT_TRUE(lines[1].endsWith(QStringLiteral(" # MQTT CONNECT b")));
  // The line feed from CHR$(10) is written as a backslash and the letter n, which is what the
  // doubled backslash in this literal stands for.
  EXPECT_TRUE(lines[2].endsWith(QStringLiteral(" # UDP SEND h:1 | a\\nb")));
  EXPECT_EQ(lines[3], QString());
  EXPECT_FALSE(text.contains(QStringLiteral("Broker-Secret")));

  // The folder no/such does not exist, so the log file cannot be created there. The program is the
  // same as above, so the exit code of 64 comes from the log alone.
  RunnerResult unwritable = run_runner(caller.path(), program,
                                       {QStringLiteral("--netlog"), caller.filePath(QStringLiteral("no/such/net.txt"))});
  EXPECT_EQ(unwritable.exit_code, 64);
  EXPECT_TRUE(unwritable.err.contains(QStringLiteral("tarvelo-run: cannot write the network log to ")))
      << unwritable.err.toStdString();
}

// --pages: a FILE that cannot be written ends the run with exit code 64.
TEST(RunnerTest, BrowserPagesThatCannotBeWrittenGiveTheUsageExit) {
  QTemporaryDir caller;
  ASSERT_TRUE(caller.isValid());
  RunnerResult unwritable = run_runner(caller.path(), QStringLiteral("PRINT 1\n"),
                                       {QStringLiteral("--pages"), caller.filePath(QStringLiteral("no/such/pages.txt"))});
  EXPECT_EQ(unwritable.exit_code, 64);
  EXPECT_TRUE(unwritable.err.contains(QStringLiteral("tarvelo-run: cannot write the pages to ")))
      << unwritable.err.toStdString();
  // Unlike a settings file that cannot be read, this does not keep the program from running: its
  // output is complete, and the failure shows in the exit code and on stderr.
  EXPECT_EQ(unwritable.out, QStringLiteral(" 1\n"));
}

// --answers: each box and requester takes the next line as it opens; a
// line that does not fit what it answers stops the run as Stop does, names
// the line and gives exit code 64, and so does a file that cannot be read.
TEST(RunnerTest, AnAnswerThatDoesNotFitStopsTheRunNamingItsLine) {
  QTemporaryDir caller;
  ASSERT_TRUE(caller.isValid());
  const QString pc_file = caller.filePath(QStringLiteral("sent.bas"));
  QFile sent(pc_file);
  ASSERT_TRUE(sent.open(QIODevice::WriteOnly));
  // Eight bytes with the newline, which is the count the receive messages in the rows below
  // report.
  sent.write("PRINT 7\n");
  sent.close();
  struct Row {
    const char* program;
    // A QString and not a literal like the other texts, because some answers contain paths in the
    // temporary folder that are known only at run time.
    QString answers;
    int code;
    const char* err_line;  // a line stderr must hold, or nullptr
    const char* out;
  } rows[] = {
      // The run stops before the statement after the refused requester.
      {"PRINT \"before\"\nXMODEM RECEIVE \"x.txt\"\nPRINT \"after\"\n", QStringLiteral("nothere.txt\n"), 64,
       "tarvelo-run: answers line 1: \"nothere.txt\" names no file to open for the requester \"XMODEM RECEIVE: "
       "choose the file the PC sends\"",
       "before\nXMODEM: the PC cancelled the transfer (nothing was changed)\n"},
      {"XMODEM RECEIVE \"x.txt\"\nPRINT 1 / 0\n", pc_file + QStringLiteral("\nMaybe\n"), 64,
       "tarvelo-run: answers line 2: \"Maybe\" does not answer the box \"Tarvelo - Error\" (it takes ok)",
       "XMODEM: received 8 bytes into x.txt\n"},
      {"ZMODEM RECEIVE \"*\"\nPRINT \"after\"\n", pc_file + u'\t' + caller.filePath(QStringLiteral("no")), 64,
       "Status: Stopped", "ZMODEM: the PC cancelled the transfer\n"},
      {"XMODEM SEND \"x.txt\"\n", caller.path() + u'\n', 64, "Status: Stopped",
       "XMODEM: the PC cancelled the transfer\n"},
      // The check's question takes --check-answer, not the first line.
      {"XMODEM RECEIVE \"x.txt\"\nPRINT \"done\"\nEND\nFROB 1\n", pc_file + u'\n', 0,
       "Requester: XMODEM RECEIVE: choose the file the PC sends", "XMODEM: received 8 bytes into x.txt\ndone\n"},
      // Lines left over answer nothing.
      {"PRINT 2\n", QStringLiteral("yes\nno\n"), 0, "Status: Program finished", " 2\n"},
  };
  for (const Row& row : rows) {
    const QString answers = caller.filePath(QStringLiteral("answers.txt"));
    QFile file(answers);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(row.answers.toUtf8());
    file.close();
    // The drive is the caller's folder and stays the same for all rows, so files pass from one row
    // to the next: the XMODEM SEND row sends the x.txt that the second row received. Moving or
    // removing rows can break later ones.
    RunnerResult result = run_runner(caller.path(), QString::fromUtf8(row.program),
                                     {QStringLiteral("--drive"), caller.path(), QStringLiteral("--answers"), answers});
    EXPECT_EQ(result.exit_code, row.code) << row.program << result.err.toStdString();
    // The newline is part of the search, so err_line must reach to the end of a line on stderr,
    // while other lines may stand before and after it.
    EXPECT_TRUE(result.err.contains(QString::fromUtf8(row.err_line) + u'\n')) << result.err.toStdString();
    EXPECT_EQ(result.out, QString::fromUtf8(row.out)) << row.program;
  }
  // none.txt was not created. As with the settings file, the runner gives up before the program
  // starts, so out stays empty.
  RunnerResult missing = run_runner(caller.path(), QStringLiteral("PRINT 1\n"),
                                    {QStringLiteral("--answers"), caller.filePath(QStringLiteral("none.txt"))});
  EXPECT_EQ(missing.exit_code, 64);
  EXPECT_TRUE(missing.err.contains(QStringLiteral("cannot read the answers file"))) << missing.err.toStdString();
  EXPECT_EQ(missing.out, QString());
}
