// Runs one MMBasic program the way a user runs it: the whole application
// starts offscreen in this process, the program goes into the code window,
// the Run command is posted to the event queue and the main loop runs until
// the program ends; then it prints what the console shows. The tool behind
// the program tests and the benchmarks.
//
//   tarvelo-run [--board NAME] [--input FILE] [--type FILE] [--timeout-ms N]
//               [--check-answer yes|no] [--events FILE] [--pins] [--drive DIR]
//               [--flash DIR] [--screen FILE] [--settings FILE]
//               [--netlog FILE] [--pages FILE] [--answers FILE] [--no-compiler]
//               [PROGRAM.bas]
//   tarvelo-run --deploy PORT [--board NAME] [--settings FILE] [--answers FILE]
//               [--timeout-ms N] PROGRAM.bas
//   tarvelo-run --measure
//   tarvelo-run --help
//
// A program file is needed unless --type gives one. --help prints the
// usage and the events file's actions on stdout.
// --board NAME: that board is chosen from the Hardware menu first, so its
// command lists apply (the commands folder beside the tool, else
// ../share/tarvelo/commands); without it no board's lists refuse anything.
// --input FILE: INPUT and LINE INPUT take the lines of FILE one by one,
// typed into the console's input field and entered; INKEY$ sees no keys.
// --type FILE: after the program's run has ended (or, with no program, at
// the prompt) each line of FILE is typed into the command box and entered
// with its Run button, one after the other; a line that starts a run (RUN)
// is driven to its end like the program's, answers from --input included.
// --timeout-ms N: the deadline from Run on (default 10000 ms), over the run
// and the typed lines alike; when it passes, Stop is chosen as Shift+F5
// chooses it, as an event, so a loop inside a FUNCTION stops too.
// --check-answer yes|no: the answer to the check's "Run anyway?" (yes).
// --drive DIR: drive A: is the existing folder DIR for this run (as if
// chosen with Options > Drive A: Folder...); what the program writes there
// stays. Without it drive A: is a folder of the run's private home.
// --flash DIR: the simulated Pico's flash starts with a copy of the files
// of the existing folder DIR (slot1.bas to slot3.bas, library.bas,
// savedvars.txt), as if the board had kept them; DIR itself is not changed.
// Without it the flash is empty.
// --screen FILE: once the run (and the typed lines) have ended, the display's
// screen as it was left is written to FILE as a PNG picture of the screen's
// own size; nothing is written while no panel is chosen. A file that cannot
// be written is reported on stderr and gives exit code 64.
// --settings FILE: before the start-up FILE is copied into the run's
// private home as its settings file (Tarvelo.ini), so the run starts with
// the groups and keys it holds, the others at their defaults; FILE itself
// is never written. An unreadable FILE gives exit code 64.
// --netlog FILE: once the run (and the typed lines) have ended, the Network
// Messages log is written to FILE as its Save Log... writes it
// (network_log.txt: the header line, then one line a message). A file that
// cannot be written is reported on stderr and gives exit code 64.
// --pages FILE: once the run (and the typed lines) have ended, FILE holds
// what the Web Browser showed, in order: for each page shown a line
// "=== http://" + the WebMite's address + the path asked for, the page's
// text as the Page tab shows it, a line "--- request and reply ---" and
// that tab's text (line ends LF); for each text of its status line a line
// "status: " + the text (the refusals show only there). A file that cannot
// be written is reported on stderr and gives exit code 64.
// --answers FILE: the answers to the message boxes and requesters the run
// (and the typed lines) open, one a line, each line taken as its box or
// requester opens: yes, no or cancel for a question, ok for a notice (case
// ignored); a path for a file or folder requester (relative paths from the
// runner's working folder; the file of an open requester and a folder
// must exist), several paths separated by TAB for the several-file
// requester; an empty line cancels a requester. The check's "Run anyway?"
// takes --check-answer, not a line. When the lines run out, boxes answer
// OK / Yes and requesters cancel. A line that does not fit what it answers
// ("maybe" for a question, a file to open that is not there) stops the run
// as Stop does and types no further line; stderr names the line and the
// exit code is 64, as for an unreadable FILE.
// --deploy PORT: nothing runs in the simulation. After the start-up the
// program file becomes the code window's text, the Check and Deploy window
// is shown (its method box and check boxes as the settings' DeployMethod,
// DeployVerify and DeployRun give them), PORT is typed into its port box
// as given (a device path, /dev/ttyACM0 for a Pico) and Check and Deploy is
// pressed. The job's Yes/No questions take the --answers lines in the
// order asked (yes or no, case ignored); a question with no line left is
// answered No. --timeout-ms counts from the job's start: at the deadline
// Cancel is pressed and, once the job has ended, the exit code is 2.
// stdout is the deploy log as deploy_log.txt holds it, stamps included,
// each line ended by LF; stderr one line "Step N: " + the Result of step N
// for N = 1 to 6, then the boxes and the "Status: " line as below. Exit
// code 0 when the log holds the line "Deployed", else 1; 64 for no PORT, no
// program file, or --events, --type or --input beside it. A monitor that
// took the port is stopped and every port closed before the tool exits.
// --measure runs no program file: it prints the application figures the
// benchmarks record, one "name value" line each (see measure_application).
// --no-compiler turns the statement compiler off, so
// every statement and expression is read from its text each time it runs;
// the differential program tests and bench comparisons use it.
//
// stdout: every console line as the console shows it, then the pending
// (unfinished) PRINT line when there is one, each followed by "\n".
// stderr, in this order: one line "Problem: " + line label + ": " + message
// for each problem of the whole-program check; then every message box in
// the order shown, as its title on one line and its text (line breaks kept
// as they are) on the lines after it; one line "Requester: " + its title
// for each requester shown, in order; one line "Serial Terminal: " + the
// line for each line of the Serial Terminal's log; one line "I2C bus: " +
// the line for each line of the I2C bus log; one line "IR Remote: " + the
// line without its time stamp for each line of the IR Remote's log; one
// line "WS2812: " + the strip's heading + " = " + its colours in upper-case
// hexadecimal separated by blanks for each pin with WS2812 LEDs, in GP
// order; one line "WiFi Sim: " + the line without its time stamp for each
// line of the WiFi Sim window's log; with --pins, one line "Pins In Use: "
// + the row's GP, Pin, Mode and Value joined by " | " for each row of the
// main window's Pins In Use list as the run left it; last, one line
// "Status: " and the final text of the status bar.
// --events FILE gives what the user does in the windows while it runs,
// one event a line:
//   MILLISECONDS ACTION ARGUMENTS...
// MILLISECONDS counts on the run's own clock from the moment the first Run
// starts (what TIMER reads in that run); the lines go in time order, blank
// lines and lines starting with "#" are skipped. An event is carried out
// once its time has come, one per pass of the main loop (as a user's
// actions arrive one window event at a time), through the same handler the
// window's control calls; events after the run has ended still happen,
// and the runner waits for them (the wait counts towards the timeout). The
// actions:
//   click GPn    a click on input pin GPn's label on the pin panel: its
//                level toggles, raising its interrupt while a program runs;
//                on a pin that is not an input it does nothing. GP23, GP24
//                and GP29 have no label.
//   volts GPn V  the analogue slider of GPn moved to V volts (0.01 V steps,
//                0 to 3.30 V as the slider gives them); a pin that is not
//                an analogue input has no slider and nothing happens.
//   run          Run (F5): a stopped program starts again from the top.
//   stop         Stop (Shift+F5).
//   break        Break (Esc): a running program pauses, a paused one goes on.
//   terminal COMn TEXT  the rest of the line after the one space that
//                follows COM1 or COM2 (possibly nothing) typed into the
//                Serial Terminal's input box with that port chosen, then
//                Send, with Add CR as the window has it (ticked at start).
//                Also while a COM read waits inside a FUNCTION, a
//                single-line IF, EXECUTE or a SUB run from the command box.
//   key K        the Keypad button labelled K clicked, K one of 1 2 3 A 4 5
//                6 B 7 8 9 C * 0 # D (letters in either case): its code
//                goes to the program's KEYPAD variable, or its interrupt
//                becomes pending. A to D are disabled while a 4 x 3 keypad
//                is active: such a line, when it comes due, stops the run
//                as Stop does and the runner with a message naming the
//                line and exit code 64.
//   ir DEVICE KEY  DEVICE (any one word, as it stands) typed into the IR
//                Remote's "Device code sent:" field, then the button whose
//                code is KEY clicked: one of 69 70 71 68 64 67 7 21 9 22 25
//                13 12 24 94 8 28 90 66 82 74. A device code that is not 0
//                to 65535 is refused on the window's status line.
//   ircode KEY   that button alone, with the field as it is ("0" at start).
//   irloop 0|1   the loop-back box ("IR SEND is heard by the receiver")
//                unticked (0) or ticked (1).
//   mqtt TOPIC MESSAGE  the Network Messages window's MQTT Topic field set to
//                TOPIC and its Message field to the rest of the line after
//                the one space that follows TOPIC (possibly nothing), then
//                the frame's "Send to the program".
//   udp FROM PACKET  the same for the UDP frame's From and Packet fields.
//   replay FILE  Replay File... with its requester answered FILE (the rest
//                of the line, relative to the runner's working folder).
//   stopreplay   Stop Replay.
//   wifi connect NAME  the WiFi Sim list's row named exactly NAME (the rest
//                of the line) chosen, then Connect; a NAME no row holds once
//                the settings are read is a malformed line.
//   wifi drop    Drop WiFi; nothing while the button is disabled.
//   signal DBM   the WiFi Sim's Signal slider moved to DBM + 95 (DBM -95 to
//                -30); a join drops below -90 dBm.
//   loss PERCENT  its Packet loss slider moved to PERCENT (0 to 100).
//   latency MS   its Latency slider moved to MS (0 to 2000).
//   ntptime TEXT  its NTP time field set to the rest of the line (possibly
//                nothing: the PC clock), as if typed.
//   tcpreply FILE  the Network Messages window's "Reply to WEB TCP CLIENT
//                REQUEST" box set to FILE's UTF-8 text (FILE relative to
//                the runner's working folder, read before anything runs).
//   distance CM  the Pulse / Distance window's distance track bar moved to
//                CM, a whole number 2 to 400: what DISTANCE( ) returns.
//   noecho 0|1   its "No echo" box unticked (0) or ticked (1): DISTANCE( )
//                returns -1 while it is ticked.
//   pulse US     its pulse width track bar moved to US, a whole number 1 to
//                20000: what PULSIN( ) measures.
//   nopulse 0|1  its "No pulse" box unticked (0) or ticked (1): PULSIN( )
//                times out (-1) while it is ticked.
//                The window keeps these from run to run, as the user's
//                controls do.
//   temp C       the DS18B20 window's track bar moved to C degrees (to
//                position C x 4): C a multiple of 0.25 from -55 to 125.
//   nosensor 0|1 its box "No sensor (TEMPR returns 1000)" unticked (0) or
//                ticked (1).
//   i2ctemp ADDRESS TEXT  the device at ADDRESS chosen in the I2C Devices
//                window's list as a click chooses it, the rest of the line
//                (a comma allowed) typed into its temperature field as it
//                stands, then Set (which clamps to -55 to 125).
//   pcf8574 ADDRESS BIT 0|1  the device at ADDRESS chosen, then its input
//                box P0 to P7 (BIT) unticked (0, pulled low) or ticked (1).
//                ADDRESS is written as the list shows it, "&H" and two
//                hexadecimal digits (&H48). When no device of a fitting type
//                (DS3231 or LM75; PCF8574) is at ADDRESS as the line comes
//                due, the run stops as Stop does, stderr names the line and
//                the exit code is 64.
//   browse TEXT  the rest of the line after the one space that follows
//                browse (possibly nothing) typed into the Web Browser's
//                path box, then Go.
//   link HREF    the link whose href is exactly HREF (the rest of the
//                line) in the page the Web Browser shows, clicked; the
//                browser's filter decides where it goes. When the page has
//                no such link as the line comes due, the run stops as Stop
//                does, stderr names the line and the exit code is 64.
//   pico slot N  row N (1 to 3) of the Pico Device window's slot list
//                chosen; pico file NAME: the drive list's row NAME (or
//                "..") chosen, NAME the rest of the line; pico open NAME:
//                that row double-clicked; pico press CAPTION: the button
//                of that caption pressed, CAPTION the rest of the line as
//                the window writes it ("Reset (power cycle)", "Copy UF2
//                File..."). The window is shown first when it is hidden;
//                its questions and requesters take --answers lines. A NAME
//                not in the list, or a caption the window does not show
//                then, stops the run as Stop does when it comes due, with
//                a message naming the line and exit code 64. Open Folder
//                writes "Open Folder: " + the path on stderr instead of
//                starting a file manager.
// The events also happen while a TEMPR( ) waits for its conversion; of
// the menu commands only stop and break act then, run waits for the
// statement's end as the user's Run does.
// An unknown action, a malformed line (for ir, ircode, irloop, temp,
// nosensor, i2ctemp and pcf8574: another key, value or address form, a
// missing or extra argument; for distance, pulse, signal, loss and latency
// a number out of range or not whole; a missing argument; for tcpreply a
// FILE that cannot be read; for pico another
// word, N outside 1 to 3 or a caption no button has), or an action of a
// window that does not exist yet stops the runner before it runs anything,
// with a message naming the line and exit code 64.
// A CPU RESTART or a watchdog that runs out restarts the simulated Pico;
// with OPTION AUTORUN the program then runs again in the same invocation,
// driven as the first run (the events' clock and --input go on), the
// passes going on while a restart is asked for or the watchdog is armed,
// until the timeout. An AUTORUN slot's save-changes question is answered
// No unless --answers gives it. stdout is the final console; the exit code
// and the status are those of the last run.
// Exit code: 0 when the run ended normally (end of program, END) or found
// nothing to run; 1 when it ended with an error or was not started; 2 when
// the deadline passed (the run was stopped as Stop does, and no further
// line was typed); 3 when an INPUT found no answer left; 64 for a bad
// command line, an unreadable program, input, type or answers file, a bad
// events file, an event refused when it came due, or an answers line that
// did not fit what it answered.
//
// HOME and the XDG folders point into a temporary folder of this run, so
// the settings it reads and writes never touch the user's own.

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <random>
#include <thread>
#include <vector>
#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>
#include <QtGlobal>
#include "device_link/deploy_log.h"
#include "device_link/deploy_window.h"
#include "device_link/monitor.h"
#include "device_link/serial_link.h"
#include "environment/boards.h"
#include "environment/code_window.h"
#include "environment/console_window.h"
#include "environment/main_loop.h"
#include "environment/program_check.h"
#include "environment/settings.h"
#include "interpreter/statement_compiler.h"
#include "environment/start_up.h"
#include "environment/status_bar.h"
#include "environment/tool_windows.h"
#include "environment/windows.h"
#include "hardware/com_ports.h"
#include "hardware/ds18b20.h"
#include "hardware/i2c_devices.h"
#include "hardware/i2c_devices_window.h"
#include "hardware/serial_terminal_window.h"
#include "hardware/drive.h"
#include "hardware/flash.h"
#include "hardware/i2c.h"
#include "hardware/keypad.h"
#include "hardware/ir.h"
#include "hardware/ws2812.h"
#include "hardware/display.h"
#include "hardware/pin_panel.h"
#include "hardware/pulse.h"
#include "hardware/pulse_window.h"
#include "hardware/pico_device.h"
#include "hardware/pico_device_window.h"
#include "hardware/watchdog.h"
#include "interpreter/calls.h"
#include "interpreter/console.h"
#include "interpreter/errors.h"
#include "interpreter/executor.h"
#include "interpreter/program.h"
#include "interpreter/run.h"
#include "interpreter/text_files.h"
#include "network/log_replay.h"
#include "network/network_log.h"
#include "network/network_messages_window.h"
#include "network/web_browser.h"
#include "network/web_browser_window.h"
#include "network/wifi.h"
#include "network/wifi_sim_window.h"
#include "platform/clock.h"
#include "platform/desktop.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/events.h"
#include "platform/page_view.h"

using namespace tarvelo;

namespace {

struct RunnerOptions {
  QString board;
  QString input_file;
  QString type_file;
  QString program_file;
  QString events_file;
  int64_t timeout_ms = 10000;
  bool answer_yes = true;
  bool measure = false;
  bool help = false;
  bool pins = false;
  QString drive;
  QString flash;
  QString screen_file;
  QString settings_file;
  QString netlog_file;
  QString pages_file;
  QString answers_file;
  bool deploy = false;
  QString deploy_port;
};

enum RunnerExit { exit_normal = 0, exit_error = 1, exit_timeout = 2, exit_no_input = 3, exit_usage = 64 };

void write_out(std::FILE* stream, const QString& text) {
  QByteArray bytes = text.toUtf8();
  std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stream);
}

const char usage_text[] =
    "usage: tarvelo-run [--board NAME] [--input FILE] [--type FILE] [--timeout-ms N] "
    "[--check-answer yes|no] [--events FILE] [--pins] [--drive DIR] [--flash DIR] [--screen FILE]\n"
    "                   [--settings FILE] [--netlog FILE] [--pages FILE] [--answers FILE] [--no-compiler]\n"
    "                   [PROGRAM.bas]\n"
    "       tarvelo-run --deploy PORT [--board NAME] [--settings FILE] [--answers FILE] [--timeout-ms N]\n"
    "                   PROGRAM.bas   (Check and Deploy to the real Pico on PORT, e.g. /dev/ttyACM0)\n"
    "       tarvelo-run --measure\n"
    "       tarvelo-run --help\n";

// What --help adds: the lines of an --events file.
const char events_help_text[] =
    "--events FILE: one event a line, MILLISECONDS ACTION ARGUMENTS..., on the run's clock:\n"
    "  click GPn          a click on input GPn's label on the pin panel\n"
    "  volts GPn V        GPn's analogue slider moved to V volts\n"
    "  run | stop | break Run (F5), Stop (Shift+F5), Break (Esc)\n"
    "  terminal COMn TEXT TEXT typed into the Serial Terminal for COM1 or COM2, then Send\n"
    "  key K              the Keypad button K (1 2 3 A 4 5 6 B 7 8 9 C * 0 # D) clicked\n"
    "  ir DEVICE KEY      DEVICE typed as the IR Remote's device code, then the button of code KEY\n"
    "  ircode KEY         the IR Remote's button of code KEY (69 70 71 68 64 67 7 21 9 22 25 13 12 24\n"
    "                     94 8 28 90 66 82 74) clicked\n"
    "  irloop 0|1         the IR Remote's loop-back box unticked or ticked\n"
    "  mqtt TOPIC MESSAGE the Network Messages window's MQTT Topic and Message typed (MESSAGE: the rest\n"
    "                     of the line, maybe empty), then its Send to the program\n"
    "  udp FROM PACKET    its UDP From and Packet typed (PACKET: the rest of the line), then its Send\n"
    "  replay FILE        Replay File... answered FILE (relative to the working folder)\n"
    "  stopreplay         Stop Replay\n"
    "  wifi connect NAME  the WiFi Sim row named exactly NAME (the rest of the line) chosen, then Connect\n"
    "  wifi drop          Drop WiFi (nothing while it is disabled)\n"
    "  signal DBM         the WiFi Sim's Signal slider moved to DBM (-95 to -30)\n"
    "  loss PERCENT       its Packet loss slider moved to PERCENT (0 to 100)\n"
    "  latency MS         its Latency slider moved to MS (0 to 2000)\n"
    "  ntptime TEXT       its NTP time field set to TEXT (the rest of the line; empty: the PC clock)\n"
    "  tcpreply FILE      the Network Messages window's TCP reply box set to FILE's UTF-8 text\n"
    "  distance CM        the Pulse / Distance window's distance track bar moved to CM (2 to 400)\n"
    "  noecho 0|1         its \"No echo\" box unticked or ticked\n"
    "  pulse US           its pulse width track bar moved to US (1 to 20000)\n"
    "  nopulse 0|1        its \"No pulse\" box unticked or ticked\n"
    "  temp C             the DS18B20 track bar moved to C degrees (a multiple of 0.25, -55 to 125)\n"
    "  nosensor 0|1       the DS18B20 window's \"No sensor\" box unticked or ticked\n"
    "  i2ctemp ADDRESS TEXT  the I2C device at ADDRESS (&H48) chosen, TEXT typed as its temperature, Set\n"
    "  pcf8574 ADDRESS BIT 0|1  the PCF8574 at ADDRESS chosen, its input box P0 to P7 unticked or ticked\n"
    "  browse TEXT        TEXT (the rest of the line) typed into the Web Browser's path box, then Go\n"
    "  link HREF          the link of href HREF (the rest of the line) in the page shown, clicked\n"
    "  pico slot N        the Pico Device window's slot list row N (1 to 3) chosen\n"
    "  pico file NAME     its drive A: list's row NAME (or ..) chosen\n"
    "  pico open NAME     that row double-clicked\n"
    "  pico press CAPTION its button CAPTION pressed (\"Reset (power cycle)\", \"Copy UF2 File...\")\n";

int usage(const char* problem) {
  std::fprintf(stderr, "tarvelo-run: %s\n", problem);
  std::fputs(usage_text, stderr);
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
    } else if (arg == QStringLiteral("--type") && has_value) {
      options.type_file = QString::fromLocal8Bit(argv[++i]);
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
    } else if (arg == QStringLiteral("--answers") && has_value) {
      options.answers_file = QString::fromLocal8Bit(argv[++i]);
    } else if (arg == QStringLiteral("--measure")) {
      options.measure = true;
    } else if (arg == QStringLiteral("--help")) {
      options.help = true;
    } else if (arg == QStringLiteral("--events") && has_value) {
      options.events_file = QString::fromLocal8Bit(argv[++i]);
    } else if (arg == QStringLiteral("--pins")) {
      options.pins = true;
    } else if (arg == QStringLiteral("--drive") && has_value) {
      options.drive = QDir(QString::fromLocal8Bit(argv[++i])).absolutePath();
      if (!QFileInfo(options.drive).isDir()) return usage("--drive needs an existing folder");
    } else if (arg == QStringLiteral("--flash") && has_value) {
      options.flash = QDir(QString::fromLocal8Bit(argv[++i])).absolutePath();
      if (!QFileInfo(options.flash).isDir()) return usage("--flash needs an existing folder");
    } else if (arg == QStringLiteral("--screen") && has_value) {
      options.screen_file = QString::fromLocal8Bit(argv[++i]);
    } else if (arg == QStringLiteral("--settings") && has_value) {
      options.settings_file = QString::fromLocal8Bit(argv[++i]);
    } else if (arg == QStringLiteral("--no-compiler")) {
      compiler_enabled = false;
    } else if (arg == QStringLiteral("--deploy") && has_value) {
      options.deploy = true;
      options.deploy_port = QString::fromLocal8Bit(argv[++i]);
    } else if (arg == QStringLiteral("--netlog") && has_value) {
      options.netlog_file = QString::fromLocal8Bit(argv[++i]);
    } else if (arg == QStringLiteral("--pages") && has_value) {
      options.pages_file = QString::fromLocal8Bit(argv[++i]);
    } else if (arg.startsWith(QStringLiteral("--"))) {
      return usage("unknown option or missing value");
    } else if (options.program_file.isEmpty()) {
      options.program_file = arg;
    } else {
      return usage("only one program file");
    }
  }
  if (options.help) return 0;
  if (options.deploy) {
    if (options.deploy_port.trimmed().isEmpty()) return usage("--deploy needs a PORT");
    if (!options.events_file.isEmpty() || !options.type_file.isEmpty() || !options.input_file.isEmpty())
      return usage("--deploy takes no --events, --type or --input");
    if (options.program_file.isEmpty()) return usage("no program file");
  }
  if (options.program_file.isEmpty() && options.type_file.isEmpty() && !options.measure)
    return usage("no program file");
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

// The files of folder into the flash folder of this run's private home.
bool copy_flash_files(const QString& folder) {
  ensure_flash_folder();
  const QStringList names = QDir(folder).entryList(QDir::Files);
  for (const QString& name : names) {
    QFile::remove(flash_folder + name);
    if (!QFile::copy(QDir(folder).filePath(name), flash_folder + name)) return false;
  }
  return true;
}

// FILE as the settings file the start-up reads; the copy is the run's
// own, so the run's writes never reach FILE.
bool copy_settings_file(const QString& path) {
  QFile source(path);
  if (!source.open(QIODevice::ReadOnly)) return false;
  QByteArray bytes = source.readAll();
  if (source.error() != QFileDevice::NoError) return false;
  QString folder = default_settings_folder();
  if (folder.isEmpty() || !QDir().mkpath(folder)) return false;
  QFile target(folder + QStringLiteral("/Tarvelo.ini"));
  if (!target.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  bool written = target.write(bytes) == bytes.size() && target.flush();
  target.close();
  return written && target.error() == QFileDevice::NoError;
}

// The lines of an --input or --type file; none without a file.
QStringList read_lines_file(const QString& path, bool& ok) {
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

bool menu_event_waiting(int menu_id) {
  for (const EventRecord& event : event_queue)
    if (event.kind == event_menu && event.menu_id == menu_id) return true;
  return false;
}

// Set while a statement waits where it stands and the script's events are
// carried out from inside it: the wait's own pumping dispatches what is
// posted then, so no pass of the main loop may run inside the statement.
bool inside_statement_wait = false;

// Posts a menu command and runs passes until the loop has dispatched it.
void choose_menu(int window, int menu_id) {
  post_menu_event(window, menu_id);
  if (inside_statement_wait) return;
  do main_loop_pass();
  while (menu_event_waiting(menu_id) && !quit_requested);
}

// The answer goes into the console's input field, which reports the
// change, and Enter submits it, as when a user types it.
void type_console_answer(const QString& answer) {
  set_control_text(control_console_input, answer);
  post_control_event(window_console, control_console_input, control_change);
  post_menu_event(window_console, menu_console_enter);
}

// Chooses the board from the Hardware menu; false when there is no such
// board with command lists.
bool choose_board(const QString& name) {
  int index = -1;
  for (int i = 0; i < board_count && index < 0; ++i)
    if (board_names[static_cast<size_t>(i)].compare(name, Qt::CaseInsensitive) == 0) index = i;
  if (index < 0) return false;
  choose_menu(window_main, menu_first_board + index);
  return board_lists_loaded && board_name.compare(name, Qt::CaseInsensitive) == 0;
}

// What the start-up left to do (the first layout and paint of the
// windows, the events they raise) is done before Run, as it is before a
// user can reach the Run button; otherwise it would stall the program's
// first slices.
void settle_application() {
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents();
  while (!event_queue.empty() && !quit_requested) main_loop_pass();
}

// ---- --answers: the boxes' and requesters' answers, one a line ----

// Each box or requester takes the next line as it opens, so the lines
// follow the order the run asks in, boxes and requesters mixed. The
// check's "Run anyway?" keeps --check-answer and takes no line.
struct AnswerScript {
  QStringList lines;
  qsizetype next = 0;
  bool check_answer_yes = true;
  // A question with no line left is answered No (--deploy), not Yes.
  bool questions_default_no = false;
  // Set once a line did not fit what it answered: the run is stopped and
  // every later box and requester answers as if cancelled.
  bool refused = false;
};

AnswerScript answer_script;

bool is_check_question(const ShownBox& box) {
  return box.kind == box_yes_no && box.title == box_title(QStringLiteral("Check")) &&
         box.text.endsWith(QStringLiteral("Run anyway?"));
}

// What changes nothing: Cancel where the box has it, else No, else OK.
int safest_answer(int kind) {
  if (kind == box_yes_no_cancel) return answer_cancel;
  return kind == box_yes_no ? answer_no : answer_ok;
}

// The line is refused where it is used: the run stops as Stop stops it,
// and the tool ends with exit code 64 naming the line.
void refuse_answer_line(qsizetype index, const QString& problem) {
  answer_script.refused = true;
  write_out(stderr, QStringLiteral("tarvelo-run: answers line ") + QString::number(index + 1) + QStringLiteral(": \"") +
                        answer_script.lines[index] + QStringLiteral("\" ") + problem + u'\n');
  post_menu_event(window_main, menu_stop);
}

int answer_box(const ShownBox& box) {
  if (is_check_question(box)) return answer_script.check_answer_yes ? answer_yes : answer_no;
  if (answer_script.refused) return safest_answer(box.kind);
  // A reset's AUTORUN keeps the code window's program unless told to save.
  if (answer_script.next >= answer_script.lines.size() && autorun_loading &&
      (box.kind == box_yes_no || box.kind == box_yes_no_cancel))
    return answer_no;
  if (answer_script.next >= answer_script.lines.size())
    return answer_script.questions_default_no && box.kind == box_yes_no ? answer_no : 0;
  const qsizetype index = answer_script.next++;
  const QString word = answer_script.lines[index].trimmed().toLower();
  const bool question = box.kind == box_yes_no || box.kind == box_yes_no_cancel;
  if (question && word == QStringLiteral("yes")) return answer_yes;
  if (question && word == QStringLiteral("no")) return answer_no;
  if (box.kind == box_yes_no_cancel && word == QStringLiteral("cancel")) return answer_cancel;
  if (!question && word == QStringLiteral("ok")) return answer_ok;
  const QString takes = box.kind == box_yes_no_cancel ? QStringLiteral("yes, no or cancel")
                        : question                    ? QStringLiteral("yes or no")
                                                      : QStringLiteral("ok");
  refuse_answer_line(index, QStringLiteral("does not answer the box \"") + box.title + QStringLiteral("\" (it takes ") +
                                takes + u')');
  return safest_answer(box.kind);
}

// A path of the line, from the runner's working folder.
QString answer_path(const QString& text) { return QFileInfo(text).absoluteFilePath(); }

// The answer a requester takes from its line; the problem when it does
// not fit.
QString read_requester_line(const ShownRequester& request, const QString& text, QString& answer) {
  switch (request.kind) {
    case requester_open_file:
      answer = answer_path(text);
      return QFileInfo(answer).isFile() ? QString() : QStringLiteral("names no file to open");
    case requester_open_files: {
      QStringList paths;
      for (const QString& part : text.split(u'\t', Qt::SkipEmptyParts)) {
        paths << answer_path(part.trimmed());
        if (!QFileInfo(paths.last()).isFile()) return QStringLiteral("names no file to open: ") + part.trimmed();
      }
      answer = paths.join(u'\n');
      return QString();
    }
    case requester_save_file:
      answer = answer_path(text);
      return QFileInfo(answer).isDir() ? QStringLiteral("names a folder, not a file to save") : QString();
    case requester_folder:
      answer = answer_path(text);
      return QFileInfo(answer).isDir() ? QString() : QStringLiteral("names no folder");
    case requester_font: {
      FontSpec font;
      answer = text;
      return font_from_text(text, font) ? QString() : QStringLiteral("is no font (name,size,bold,italic)");
    }
    case requester_colour: {
      bool ok = false;
      int value = text.toInt(&ok);
      answer = text;
      return ok && value >= 0 && value <= 0xFFFFFF ? QString() : QStringLiteral("is no colour (0 to 16777215)");
    }
    default:
      answer = text;
      return QString();
  }
}

int answer_requester(const ShownRequester& request, QString& answer) {
  if (answer_script.refused) return 0;
  if (answer_script.next >= answer_script.lines.size()) return -1;
  const qsizetype index = answer_script.next++;
  const QString text = request.kind == requester_input ? answer_script.lines[index]
                                                       : answer_script.lines[index].trimmed();
  if (text.isEmpty()) return 0;
  const QString problem = read_requester_line(request, text, answer);
  if (problem.isEmpty()) return 1;
  refuse_answer_line(index, problem + QStringLiteral(" for the requester \"") + request.title + u'"');
  return 0;
}


// ---- --events: what the user does in the windows, at set times ----

struct ScriptedEvent {
  int64_t at_ms = 0;
  int line = 0;
  void (*apply)(const ScriptedEvent& event) = nullptr;
  int gp = -1;
  double volts = 0;
  int port = 0;
  int button = -1;  // a Keypad button's index
  int key = -1;  // a button of the IR remote
  int on = 0;    // a box ticked
  int position = 0;  // a slider's
  QString text;
  // The line after the action and the one space that follows it.
  QString rest;
};

struct EventScript {
  std::vector<ScriptedEvent> events;
  size_t next = 0;
  // The clock's reading when the first run started; -1 before.
  int64_t origin = -1;
};

// "GPn" of a pin that has a label on the pin panel.
bool read_labelled_pin(const QString& text, int& gp, QString& problem) {
  bool ok = false;
  const QString digits = text.mid(2);
  int n = digits.toInt(&ok);
  if (!text.startsWith(QStringLiteral("GP"), Qt::CaseInsensitive) || digits.isEmpty() || !digits.front().isDigit() ||
      !ok || n < 0 || n > 29) {
    problem = QStringLiteral("expected a pin GP0 to GP29, not ") + text;
    return false;
  }
  double x = 0, y = 0;
  if (!pin_label_position(n, x, y)) {
    problem = QStringLiteral("GP") + QString::number(n) + QStringLiteral(" has no label on the pin panel");
    return false;
  }
  gp = n;
  return true;
}

bool read_no_arguments(const QStringList& args, ScriptedEvent&, QString& problem) {
  if (args.isEmpty()) return true;
  problem = QStringLiteral("takes no arguments");
  return false;
}

bool read_click(const QStringList& args, ScriptedEvent& event, QString& problem) {
  if (args.size() != 1) {
    problem = QStringLiteral("expected click GPn");
    return false;
  }
  return read_labelled_pin(args[0], event.gp, problem);
}

bool read_volts(const QStringList& args, ScriptedEvent& event, QString& problem) {
  if (args.size() != 2) {
    problem = QStringLiteral("expected volts GPn V");
    return false;
  }
  if (!read_labelled_pin(args[0], event.gp, problem)) return false;
  bool ok = false;
  event.volts = args[1].toDouble(&ok);
  if (!ok || !std::isfinite(event.volts)) {
    problem = QStringLiteral("expected a number of volts, not ") + args[1];
    return false;
  }
  return true;
}

// COM1 or COM2, then the text as the line has it.
bool read_terminal(const QStringList& args, ScriptedEvent& event, QString& problem) {
  const QString port = args.isEmpty() ? QString() : args[0].toUpper();
  if (port != QStringLiteral("COM1") && port != QStringLiteral("COM2")) {
    problem = QStringLiteral("expected terminal COM1 TEXT or terminal COM2 TEXT");
    return false;
  }
  event.port = port == QStringLiteral("COM1") ? 1 : 2;
  return true;
}

// K of a Keypad button, as labelled (letters in either case).
bool read_key(const QStringList& args, ScriptedEvent& event, QString& problem) {
  for (int index = 0; args.size() == 1 && index < keypad_button_count; ++index) {
    if (args[0].compare(keypad_button_label(index), Qt::CaseInsensitive) != 0) continue;
    event.button = index;
    return true;
  }
  problem = QStringLiteral("expected key K, K one of 1 2 3 A 4 5 6 B 7 8 9 C * 0 # D");
  return false;
}

// Why the due event could not be done as the user would (its button is
// disabled); the runner then stops the run and exits with exit_usage.
QString event_refusal;

// As the Keypad window's button: a disabled one takes no click.
void press_keypad_button(const ScriptedEvent& event) {
  if (!control_enabled(control_first_keypad_key + event.button)) {
    event_refusal = QStringLiteral("key ") + keypad_button_label(event.button) +
                    QStringLiteral(": the button is disabled while a 4 x 3 keypad is active");
    return;
  }
  keypad_button(event.button);
}

// A button of the IR remote by its code.
bool read_ir_key(const QString& text, ScriptedEvent& event, QString& problem) {
  bool ok = false;
  const int code = text.toInt(&ok);
  event.key = ok && text.front().isDigit() ? ir_key_of_code(code) : -1;
  if (event.key >= 0) return true;
  problem = QStringLiteral("expected a key code of the remote (69 70 71 68 64 67 7 21 9 22 25 13 12 24 94 8 28 90 "
                           "66 82 74), not ") + text;
  return false;
}

// DEVICE as typed (any one word), then the key code.
bool read_ir(const QStringList& args, ScriptedEvent& event, QString& problem) {
  if (args.size() != 2) {
    problem = QStringLiteral("expected ir DEVICE KEY");
    return false;
  }
  event.text = args[0];
  return read_ir_key(args[1], event, problem);
}

bool read_ircode(const QStringList& args, ScriptedEvent& event, QString& problem) {
  if (args.size() != 1) {
    problem = QStringLiteral("expected ircode KEY");
    return false;
  }
  return read_ir_key(args[0], event, problem);
}

// A box's one argument, 0 (unticked) or 1 (ticked), for the action named.
bool read_box_state(const QStringList& args, ScriptedEvent& event, QString& problem, const char* action) {
  if (args.size() != 1 || (args[0] != QStringLiteral("0") && args[0] != QStringLiteral("1"))) {
    problem = QStringLiteral("expected %1 0 or %1 1").arg(QLatin1String(action));
    return false;
  }
  event.on = args[0].toInt();
  return true;
}

// A whole number from first to last, written as digits (a minus first).
bool read_whole_number(const QStringList& args, int first, int last, int& number) {
  static const QRegularExpression whole(QStringLiteral("^-?[0-9]{1,6}$"));
  if (args.size() != 1 || !whole.match(args[0]).hasMatch()) return false;
  number = args[0].toInt();
  return number >= first && number <= last;
}

bool read_signal(const QStringList& args, ScriptedEvent& event, QString& problem) {
  int dbm = 0;
  if (!read_whole_number(args, weakest_wifi_signal, strongest_wifi_signal, dbm)) {
    problem = QStringLiteral("expected signal DBM, a whole number -95 to -30");
    return false;
  }
  event.position = dbm - weakest_wifi_signal;
  return true;
}

bool read_loss(const QStringList& args, ScriptedEvent& event, QString& problem) {
  if (read_whole_number(args, 0, 100, event.position)) return true;
  problem = QStringLiteral("expected loss PERCENT, a whole number 0 to 100");
  return false;
}

bool read_latency(const QStringList& args, ScriptedEvent& event, QString& problem) {
  if (read_whole_number(args, 0, longest_network_latency_ms, event.position)) return true;
  problem = QStringLiteral("expected latency MS, a whole number 0 to 2000");
  return false;
}

// TOPIC (or FROM), then the message as the line has it, maybe empty.
bool read_message(const QStringList& args, ScriptedEvent&, QString& problem) {
  if (!args.isEmpty()) return true;
  problem = QStringLiteral("expected a topic or sender, then the message");
  return false;
}

// wifi connect NAME (the rest of the line) or wifi drop; whether a row
// holds NAME is known once the settings are read (check_wifi_names).
bool read_wifi(const QStringList& args, ScriptedEvent& event, QString& problem) {
  const QString what = args.isEmpty() ? QString() : args[0].toLower();
  if (what == QStringLiteral("connect") && args.size() > 1) {
    event.on = 1;
    return true;
  }
  if (what == QStringLiteral("drop") && args.size() == 1) {
    event.on = 0;
    return true;
  }
  problem = QStringLiteral("expected wifi connect NAME or wifi drop");
  return false;
}

void apply_wifi(const ScriptedEvent& event) {
  if (event.on) connect_wifi_row_named(event.text);
  else if (control_enabled(control_wifi_drop)) wifi_sim_event(control_wifi_drop);
}

bool read_replay(const QStringList& args, ScriptedEvent& event, QString& problem) {
  if (args.isEmpty()) {
    problem = QStringLiteral("expected replay FILE");
    return false;
  }
  event.text = QDir::current().absoluteFilePath(event.rest);
  return true;
}

// Replay File... with its requester answered by the event's file.
QString replay_answer;

int answer_replay_requester(const ShownRequester&, QString& answer) {
  answer = replay_answer;
  return 1;
}

void apply_replay(const ScriptedEvent& event) {
  const ScriptedRequesterSource before = scripted_requester_source;
  replay_answer = event.text;
  scripted_requester_source = answer_replay_requester;
  load_network_replay();
  scripted_requester_source = before;
}

// ntptime TEXT: the rest of the line, maybe empty (the PC clock).
void type_ntp_time(const ScriptedEvent& event) {
  set_control_text(control_wifi_ntp_time, event.rest);
  wifi_sim_event(control_wifi_ntp_time);
}

// tcpreply FILE: read now, so a file that cannot be read stops the runner
// before anything runs.
bool read_tcpreply(const QStringList& args, ScriptedEvent& event, QString& problem) {
  if (args.isEmpty()) {
    problem = QStringLiteral("expected tcpreply FILE");
    return false;
  }
  const QString path = QDir::current().absoluteFilePath(event.rest);
  QByteArray bytes;
  if (!read_whole_file(path, max_text_file_bytes, bytes)) {
    problem = QStringLiteral("cannot read ") + path;
    return false;
  }
  event.text = QString::fromUtf8(bytes);
  return true;
}

// A whole number from low to high, as a track bar takes it.
bool read_track_bar(const QStringList& args, const char* form, int low, int high, ScriptedEvent& event,
                    QString& problem) {
  int value = 0;
  if (!read_whole_number(args, low, high, value)) {
    problem = QStringLiteral("expected ") + QLatin1String(form) + QStringLiteral(", a whole number ") +
              QString::number(low) + QStringLiteral(" to ") + QString::number(high);
    return false;
  }
  event.on = value;
  return true;
}

bool read_distance(const QStringList& args, ScriptedEvent& event, QString& problem) {
  return read_track_bar(args, "distance CM", distance_low, distance_high, event, problem);
}

bool read_pulse(const QStringList& args, ScriptedEvent& event, QString& problem) {
  return read_track_bar(args, "pulse US", pulsin_low, pulsin_high, event, problem);
}

bool read_noecho(const QStringList& args, ScriptedEvent& event, QString& problem) {
  return read_box_state(args, event, problem, "noecho");
}

bool read_nopulse(const QStringList& args, ScriptedEvent& event, QString& problem) {
  return read_box_state(args, event, problem, "nopulse");
}

bool read_irloop(const QStringList& args, ScriptedEvent& event, QString& problem) {
  return read_box_state(args, event, problem, "irloop");
}

// C in degrees, a multiple of 0.25 from -55 to 125: the track bar's
// position C x 4.
bool read_temp(const QStringList& args, ScriptedEvent& event, QString& problem) {
  bool ok = args.size() == 1;
  const double c = ok ? args[0].toDouble(&ok) : 0;
  const double quarters = c * 4;
  if (!ok || !std::isfinite(c) || quarters != std::round(quarters) || quarters < ds18b20_lowest_position ||
      quarters > ds18b20_highest_position) {
    problem = QStringLiteral("expected temp C, C a multiple of 0.25 from -55 to 125");
    return false;
  }
  event.button = static_cast<int>(quarters);
  return true;
}

bool read_nosensor(const QStringList& args, ScriptedEvent& event, QString& problem) {
  return read_box_state(args, event, problem, "nosensor");
}

// The control set as the user leaves it, then its handler, as a user's
// change of the control reaches it.
void move_ds18b20_track_bar(const ScriptedEvent& event) {
  set_control_state(control_ds18b20_track_bar, event.button);
  set_ds18b20_track_position(control_state(control_ds18b20_track_bar));
}

void tick_no_ds18b20_sensor(const ScriptedEvent& event) {
  set_control_state(control_no_ds18b20_sensor, event.on);
  set_no_ds18b20_sensor(control_state(control_no_ds18b20_sensor));
}

// An I2C address as the device list writes it: "&H" and two hexadecimal
// digits.
bool read_i2c_address(const QString& text, ScriptedEvent& event, QString& problem) {
  static const QRegularExpression form(QStringLiteral("^&H[0-9A-Fa-f]{2}$"));
  if (!form.match(text).hasMatch()) {
    problem = QStringLiteral("expected the address as &H and two hexadecimal digits (&H48), not ") + text;
    return false;
  }
  event.gp = text.mid(2).toInt(nullptr, 16);
  return true;
}

bool read_i2ctemp(const QStringList& args, ScriptedEvent& event, QString& problem) {
  if (args.size() < 2) {
    problem = QStringLiteral("expected i2ctemp ADDRESS TEXT");
    return false;
  }
  return read_i2c_address(args[0], event, problem);
}

bool read_pcf8574(const QStringList& args, ScriptedEvent& event, QString& problem) {
  if (args.size() != 3) {
    problem = QStringLiteral("expected pcf8574 ADDRESS BIT 0|1");
    return false;
  }
  if (!read_i2c_address(args[0], event, problem)) return false;
  if (args[1].size() != 1 || args[1][0] < u'0' || args[1][0] > u'7') {
    problem = QStringLiteral("expected a BIT 0 to 7, not ") + args[1];
    return false;
  }
  if (args[2] != QStringLiteral("0") && args[2] != QStringLiteral("1")) {
    problem = QStringLiteral("expected the level 0 or 1, not ") + args[2];
    return false;
  }
  event.button = args[1].toInt();
  event.on = args[2].toInt();
  return true;
}

// The device at the event's address chosen in the device list as a click
// chooses it, when one of the types the action needs is there.
bool choose_i2c_device(const ScriptedEvent& event, const QString& action, std::initializer_list<int64_t> types,
                       const QString& type_names) {
  const int index = find_i2c_device(event.gp);
  bool fits = false;
  for (int64_t type : types) fits = fits || (index >= 0 && i2c_devices[static_cast<size_t>(index)].type == type);
  if (!fits) {
    event_refusal = action + QStringLiteral(": no ") + type_names + QStringLiteral(" at ") + hex_byte_text(event.gp);
    return false;
  }
  set_control_selection(control_i2c_device_list, index);
  choose_i2c_device_row(control_selection(control_i2c_device_list));
  return true;
}

void type_i2c_temperature(const ScriptedEvent& event) {
  if (!choose_i2c_device(event, QStringLiteral("i2ctemp"), {i2c_ds3231, i2c_lm75}, QStringLiteral("DS3231 or LM75")))
    return;
  set_control_text(control_i2c_temperature, event.text);
  i2c_device_event(control_i2c_set_temperature);
}

void tick_pcf8574_input(const ScriptedEvent& event) {
  if (!choose_i2c_device(event, QStringLiteral("pcf8574"), {i2c_pcf8574}, QStringLiteral("PCF8574"))) return;
  set_control_state(control_first_pcf8574_input + event.button, event.on);
  i2c_device_event(control_first_pcf8574_input + event.button);
}

void press_menu(int menu_id) { choose_menu(window_main, menu_id); }

// pico slot N, pico file NAME, pico open NAME, pico press CAPTION: the
// name and the caption are the rest of the line, as written.
enum PicoEvent { pico_slot = 1, pico_file, pico_open, pico_press };

bool read_pico(const QStringList& args, ScriptedEvent& event, QString& problem) {
  const QString word = args.isEmpty() ? QString() : args[0].toLower();
  if (word == QStringLiteral("slot")) {
    bool ok = false;
    event.button = args.size() == 2 ? args[1].toInt(&ok) : 0;
    event.key = pico_slot;
    if (ok && event.button >= 1 && event.button <= 3) return true;
    problem = QStringLiteral("expected pico slot N, N 1 to 3");
    return false;
  }
  if ((word == QStringLiteral("file") || word == QStringLiteral("open")) && args.size() >= 2) {
    event.key = word == QStringLiteral("file") ? pico_file : pico_open;
    return true;
  }
  if (word == QStringLiteral("press") && pico_button_caption_known(event.text)) {
    event.key = pico_press;
    return true;
  }
  if (word == QStringLiteral("press")) {
    problem = QStringLiteral("no button of the Pico Device window is captioned ") + event.text;
    return false;
  }
  problem = QStringLiteral("expected pico slot N, pico file NAME, pico open NAME or pico press CAPTION");
  return false;
}

void press_control(int window, int control, int type);

// What the user does in the Pico Device window, opened first from the View
// menu when it is hidden.
void apply_pico_event(const ScriptedEvent& event) {
  if (!pico_device_shown) show_pico_device_window(1);
  switch (event.key) {
    case pico_slot: select_flash_slot_row(event.button); break;
    case pico_file:
    case pico_open:
      if (!select_drive_row(event.text)) {
        event_refusal = QStringLiteral("pico: the drive A: list has no row ") + event.text;
        return;
      }
      if (event.key == pico_open) press_control(window_pico_device, control_drive_list, control_double_click);
      break;
    case pico_press: {
      const int control = pico_button_of_caption(event.text);
      if (control <= 0) {
        event_refusal = QStringLiteral("pico: the Pico Device window shows no button ") + event.text + QStringLiteral(" now");
        return;
      }
      press_control(window_pico_device, control, control_change);
      break;
    }
    default: break;
  }
}

// browse TEXT: any text, none too.
bool read_any_text(const QStringList&, ScriptedEvent&, QString&) { return true; }

bool read_link(const QStringList& args, ScriptedEvent&, QString& problem) {
  if (!args.isEmpty()) return true;
  problem = QStringLiteral("expected link HREF");
  return false;
}

void click_link(const ScriptedEvent& event) {
  if (!click_browser_link(event.rest))
    event_refusal = QStringLiteral("link: the page shown has no link ") + event.rest;
}

// What the Web Browser showed, for --pages.
QString browser_pages;

QString with_lf_line_ends(const QString& text) {
  QString out = text;
  out.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  if (!out.isEmpty() && !out.endsWith(u'\n')) out += u'\n';
  return out;
}

void note_browser_page() {
  browser_pages += QStringLiteral("=== http://") + wifi_ip_address + http_request_path + u'\n' +
                   with_lf_line_ends(page_view_plain_text(control_browser_page)) +
                   QStringLiteral("--- request and reply ---\n") + with_lf_line_ends(control_text(control_browser_reply));
}

void note_browser_status(const QString& text) { browser_pages += QStringLiteral("status: ") + text + u'\n'; }

// One action of a window: how its arguments are read (none yet for a
// window not built) and the handler the window's control calls.
struct EventAction {
  const char* name;
  const char* window;
  bool (*read)(const QStringList& args, ScriptedEvent& event, QString& problem);
  void (*apply)(const ScriptedEvent& event);
};

const EventAction event_actions[] = {
    {"click", "pin panel", read_click, [](const ScriptedEvent& e) { toggle_input_level(e.gp); }},
    {"volts", "pin panel", read_volts, [](const ScriptedEvent& e) { set_analog_voltage(e.gp, e.volts); }},
    {"run", "main", read_no_arguments, [](const ScriptedEvent&) { press_menu(menu_run); }},
    {"stop", "main", read_no_arguments, [](const ScriptedEvent&) { press_menu(menu_stop); }},
    {"break", "main", read_no_arguments, [](const ScriptedEvent&) { press_menu(menu_break); }},
    {"key", "Keypad", read_key, press_keypad_button},
    {"ir", "IR Remote", read_ir,
     [](const ScriptedEvent& e) {
       type_ir_device_code(e.text);
       press_ir_remote_key(e.key);
     }},
    {"ircode", "IR Remote", read_ircode, [](const ScriptedEvent& e) { press_ir_remote_key(e.key); }},
    {"irloop", "IR Remote", read_irloop, [](const ScriptedEvent& e) { set_ir_loop_back(e.on); }},
    {"temp", "DS18B20", read_temp, move_ds18b20_track_bar},
    {"nosensor", "DS18B20", read_nosensor, tick_no_ds18b20_sensor},
    {"i2ctemp", "I2C Devices", read_i2ctemp, type_i2c_temperature},
    {"pcf8574", "I2C Devices", read_pcf8574, tick_pcf8574_input},
    {"distance", "Pulse / Distance", read_distance,
     [](const ScriptedEvent& e) { operate_pulse_control(control_distance_track_bar, e.on); }},
    {"noecho", "Pulse / Distance", read_noecho,
     [](const ScriptedEvent& e) { operate_pulse_control(control_no_echo, e.on); }},
    {"pulse", "Pulse / Distance", read_pulse,
     [](const ScriptedEvent& e) { operate_pulse_control(control_pulsin_track_bar, e.on); }},
    {"nopulse", "Pulse / Distance", read_nopulse,
     [](const ScriptedEvent& e) { operate_pulse_control(control_no_pulse, e.on); }},
    {"terminal", "Serial Terminal", read_terminal,
     [](const ScriptedEvent& e) { type_into_serial_terminal(e.port, e.text); }},
    {"mqtt", "Network Messages", read_message, [](const ScriptedEvent& e) { type_mqtt_message(e.rest.section(u' ', 0, 0), e.text); }},
    {"udp", "Network Messages", read_message, [](const ScriptedEvent& e) { type_udp_packet(e.rest.section(u' ', 0, 0), e.text); }},
    {"replay", "Network Messages", read_replay, apply_replay},
    {"stopreplay", "Network Messages", read_no_arguments,
     [](const ScriptedEvent&) { stop_network_replay(); }},
    {"wifi", "WiFi Sim", read_wifi, apply_wifi},
    {"signal", "WiFi Sim", read_signal, [](const ScriptedEvent& e) { move_wifi_slider(control_wifi_signal, e.position); }},
    {"loss", "WiFi Sim", read_loss, [](const ScriptedEvent& e) { move_wifi_slider(control_wifi_loss, e.position); }},
    {"latency", "WiFi Sim", read_latency,
     [](const ScriptedEvent& e) { move_wifi_slider(control_wifi_latency, e.position); }},
    {"ntptime", "WiFi Sim", read_any_text, type_ntp_time},
    {"tcpreply", "Network Messages", read_tcpreply, [](const ScriptedEvent& e) { set_tcp_reply_box_text(e.text); }},
    {"browse", "Web Browser", read_any_text, [](const ScriptedEvent& e) { type_browser_path(e.rest); }},
    {"link", "Web Browser", read_link, click_link},
    {"pico", "Pico Device", read_pico, apply_pico_event},
};

// One line that is not blank or a comment; the problem otherwise.
bool read_event_line(const QString& text, int64_t earliest_ms, ScriptedEvent& event, QString& problem) {
  QStringList words = text.simplified().split(u' ');
  bool ok = false;
  event.at_ms = words[0].toLongLong(&ok);
  if (!ok || !words[0].front().isDigit() || event.at_ms > 86400000) {
    problem = QStringLiteral("expected the time in milliseconds (0 to 86400000) first, not ") + words[0];
    return false;
  }
  if (event.at_ms < earliest_ms) {
    problem = QStringLiteral("its time is before the line above's (the lines go in time order)");
    return false;
  }
  if (words.size() < 2) {
    problem = QStringLiteral("no action after the time");
    return false;
  }
  const QString name = words[1].toLower();
  for (const EventAction& action : event_actions) {
    if (name != QLatin1String(action.name)) continue;
    if (!action.read) {
      problem = name + QStringLiteral(": the ") + QLatin1String(action.window) +
                QStringLiteral(" window does not exist yet");
      return false;
    }
    event.apply = action.apply;
    // The text of a line's last argument as written, spaces and all.
    static const QRegularExpression three_words(QStringLiteral("^\\S+\\s+\\S+\\s+\\S+ ?"));
    QRegularExpressionMatch head = three_words.match(text.trimmed());
    if (head.hasMatch()) event.text = text.trimmed().mid(head.capturedLength());
    static const QRegularExpression two_words(QStringLiteral("^\\S+\\s+\\S+ ?"));
    QRegularExpressionMatch action_head = two_words.match(text.trimmed());
    if (action_head.hasMatch()) event.rest = text.trimmed().mid(action_head.capturedLength());
    if (!action.read(words.mid(2), event, problem)) {
      problem = name + QStringLiteral(": ") + problem;
      return false;
    }
    return true;
  }
  problem = QStringLiteral("unknown action ") + words[1];
  return false;
}

// Gives the problem of the first bad line ("line N: ..."), or the empty
// text when the whole file reads.
QString read_event_script(const QString& path, EventScript& script) {
  if (path.isEmpty()) return QString();
  int loaded = 0;
  QString text = read_text_file(path, loaded);
  if (!loaded) return QStringLiteral("cannot read the events file");
  const QStringList lines = text.split(u'\n');
  int64_t earliest = 0;
  for (qsizetype n = 0; n < lines.size(); ++n) {
    const QString line = lines[n].trimmed();
    if (line.isEmpty() || line.startsWith(u'#')) continue;
    ScriptedEvent event;
    event.line = static_cast<int>(n + 1);
    QString problem;
    if (!read_event_line(line, earliest, event, problem))
      return QStringLiteral("events line ") + QString::number(n + 1) + QStringLiteral(": ") + problem;
    earliest = event.at_ms;
    script.events.push_back(event);
  }
  return QString();
}

// A wifi connect line names a row of the WiFi Sim list as the settings
// left it; gives the problem of the first that does not, or the empty text.
QString check_wifi_names(const EventScript& script) {
  for (const ScriptedEvent& event : script.events) {
    if (event.apply != apply_wifi || !event.on || find_wifi_network(event.text) >= 0) continue;
    return QStringLiteral("events line ") + QString::number(event.line) +
           QStringLiteral(": wifi connect: no row of the WiFi Sim list is called ") + event.text;
  }
  return QString();
}

// The clock starts with the first run, which may have ended already:
// the run's start time tells that it started.
void start_event_clock(EventScript& script, int64_t timer_base_before) {
  if (script.origin < 0 && (run_state != 0 || timer_base != timer_base_before)) script.origin = timer_base;
}

bool events_waiting(const EventScript& script) {
  return script.origin >= 0 && script.next < script.events.size();
}

EventScript* active_script = nullptr;

// Set once a due event was refused: the run was stopped and nothing more
// of the script happens.
bool event_refused = false;

// The next event whose time has come, carried out; false when none is due.
bool apply_due_event(EventScript& script) {
  if (!events_waiting(script)) return false;
  const ScriptedEvent& event = script.events[script.next];
  if (milliseconds_now() - script.origin < event.at_ms) return false;
  ++script.next;
  event.apply(event);
  if (!event_refusal.isEmpty()) {
    write_out(stderr, QStringLiteral("tarvelo-run: events line ") + QString::number(event.line) +
                          QStringLiteral(": ") + event_refusal + u'\n');
    event_refusal.clear();
    event_refused = true;
    script.next = script.events.size();
    choose_menu(window_main, menu_stop);
  }
  return true;
}

// While nothing runs, or the run is paused, the main loop would wait for a
// window event that only the script brings: wait for its time instead,
// taking what Qt has (the deadline's Stop) in the meantime.
void wait_for_next_event(const EventScript& script) {
  int64_t until = milliseconds_now() + 5;
  if (events_waiting(script)) until = std::min(until, script.origin + script.events[script.next].at_ms);
  sleep_milliseconds(std::clamp<int64_t>(until - milliseconds_now(), 0, 5));
  QCoreApplication::processEvents();
  if (!event_queue.empty()) main_loop_pass();
}


// The deadline reaches the run as Shift+F5 does: as the Stop command in the
// event queue, which the loops nested inside a statement (a FUNCTION's body,
// a SUB run from the command box) pump as the main loop does, so an endless
// FUNCTION stops like an endless DO.
bool deadline_passed = false;

void arm_deadline(int64_t timeout_ms) {
  QTimer::singleShot(static_cast<int>(timeout_ms), Qt::PreciseTimer, QCoreApplication::instance(), [] {
    deadline_passed = true;
    post_menu_event(window_main, menu_stop);
  });
}

// A CPU RESTART or a watchdog expiry restarts the Pico, whose AUTORUN may
// run the program again: the passes go on while one is asked for or the
// watchdog is armed.
bool restart_may_come() { return deferred_action != deferred_none || watchdog_deadline != 0; }

// The boxes shown before the last run started, which say nothing of how
// that run ended.
size_t last_run_boxes = 0;

// Runs main-loop passes until no program runs and no scripted event is
// due any more, typing the INPUT answers as they are asked for; gives the
// exit code.
int drive_until_idle(const QStringList& answers, qsizetype& next_answer, EventScript& script) {
  while ((run_state != 0 || events_waiting(script) || restart_may_come()) && !quit_requested) {
    if (deadline_passed && run_state == 0) break;
    apply_due_event(script);
    if (run_state == 0 && restart_may_come()) {
      main_loop_pass();
      if (run_state != 0) last_run_boxes = shown_boxes.size();
      continue;
    }
    if (run_state == 0 || (paused && events_waiting(script))) {
      wait_for_next_event(script);
      continue;
    }
    if (run_state == 3 && !paused && !deadline_passed && !menu_event_waiting(menu_console_enter)) {
      if (next_answer >= answers.size()) {
        choose_menu(window_main, menu_stop);
        std::fprintf(stderr, "tarvelo-run: INPUT found no answer left\n");
        return exit_no_input;
      }
      type_console_answer(answers[next_answer++]);
    }
    main_loop_pass();
  }
  if (event_refused) return exit_usage;
  return deadline_passed ? exit_timeout : exit_normal;
}

bool control_event_waiting(int control) {
  for (const EventRecord& event : event_queue)
    if (event.kind == event_control && event.control == control) return true;
  return false;
}

// Posts a control's event and runs passes until the loop has dispatched it.
void press_control(int window, int control, int type) {
  post_control_event(window, control, type);
  if (inside_statement_wait) return;
  do main_loop_pass();
  while (control_event_waiting(control) && !quit_requested);
}

// The line goes into the command box, which reports the change as typing
// does, and the box's Run button enters it, as a user does.
void type_command(const QString& line) {
  set_control_text(control_command_box, line);
  post_control_event(window_main, control_command_box, control_change);
  post_control_event(window_main, control_command_run, control_change);
  do main_loop_pass();
  while (control_event_waiting(control_command_run) && !quit_requested);
}

// Types the lines one by one; a line that started a run (RUN) is driven to
// its end before the next. Gives the exit code.
int type_commands(const QStringList& lines, const QStringList& answers, qsizetype& next_answer,
                  EventScript& script) {
  for (const QString& line : lines) {
    if (deadline_passed || quit_requested || answer_script.refused) break;
    type_command(line);
    int code = drive_until_idle(answers, next_answer, script);
    if (code != exit_normal) return code;
  }
  return deadline_passed ? exit_timeout : exit_normal;
}

// Qt's own notes (an offscreen window cannot size itself, and the like)
// are not the program's output; only its serious complaints reach stderr.
void keep_qt_quiet(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type == QtCriticalMsg || type == QtFatalMsg) write_out(stderr, QStringLiteral("Qt: ") + message + u'\n');
}

bool ended_with_error() {
  for (size_t n = last_run_boxes; n < shown_boxes.size(); ++n)
    if (shown_boxes[n].kind == box_error) return true;
  return status_text.startsWith(QStringLiteral("Error in "));
}

// The Pins In Use list as the main window shows it.
void write_pins_in_use() {
  for (int row = 0; row < control_item_count(control_pins_list); ++row)
    write_out(stderr, QStringLiteral("Pins In Use: ") +
                          control_item_text(control_pins_list, row).split(u'\t').join(QStringLiteral(" | ")) + u'\n');
}

// Each strip as the run left it: its heading, then its colours in hex.
void write_ws2812_strips() {
  for (int gp = 0; gp < ws2812_pin_count; ++gp) {
    const size_t p = static_cast<size_t>(gp);
    if (ws2812_count[p] <= 0) continue;
    QStringList colours;
    for (int k = 0; k < ws2812_count[p]; ++k)
      colours.append(QString::number(ws2812_colours[p][static_cast<size_t>(k)], 16).toUpper());
    write_out(stderr, QStringLiteral("WS2812: ") + ws2812_heading_text(gp) + QStringLiteral(" = ") +
                          colours.join(u' ') + u'\n');
  }
}

void write_boxes() {
  for (const ShownBox& box : shown_boxes) write_out(stderr, box.title + u'\n' + box.text + u'\n');
}

void write_report(bool with_pins) {
  write_out(stdout, console_text_with_pending());
  for (const CheckProblem& problem : problem_list)
    write_out(stderr, QStringLiteral("Problem: ") + line_label_text(problem.source_line) + QStringLiteral(": ") +
                          problem.message + u'\n');
  write_boxes();
  for (const ShownRequester& requester : shown_requesters)
    write_out(stderr, QStringLiteral("Requester: ") + requester.title + u'\n');
  for (const QString& line : serial_terminal_log_lines())
    write_out(stderr, QStringLiteral("Serial Terminal: ") + line + u'\n');
  for (const QString& line : i2c_bus_log_text()) write_out(stderr, QStringLiteral("I2C bus: ") + line + u'\n');
  for (const IrLogLine& line : ir_log_lines) write_out(stderr, QStringLiteral("IR Remote: ") + line.text + u'\n');
  write_ws2812_strips();
  for (const QString& line : wifi_log_lines_without_stamps())
    write_out(stderr, QStringLiteral("WiFi Sim: ") + line + u'\n');
  if (with_pins) write_pins_in_use();
  write_out(stderr, QStringLiteral("Status: ") + status_text + u'\n');
}

// ---- --deploy: Check and Deploy to a real Pico ----

// The window as a user leaves it before pressing Check and Deploy; the job
// runs inside the pass that takes the press. Gives the exit code.
int run_deploy(const RunnerOptions& options, const QString& program) {
  answer_script.questions_default_no = true;
  set_editor_text(program);
  settle_application();
  show_deploy_window(1);
  set_deploy_port_box_text(options.deploy_port);
  bool timed_out = false;
  QTimer deadline;
  deadline.setSingleShot(true);
  QObject::connect(&deadline, &QTimer::timeout, [&timed_out] {
    timed_out = true;
    post_control_event(window_deploy, control_deploy_cancel, control_change);
  });
  deadline.start(static_cast<int>(options.timeout_ms));
  post_control_event(window_deploy, control_deploy_check_and_deploy, control_change);
  settle_application();
  deadline.stop();
  if (monitoring_real_pico) stop_monitoring_real_pico(QString());
  close_pico_port();
  QString log = deploy_log_text;
  log.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  write_out(stdout, log);
  for (int row = 0; row < deploy_step_count; ++row)
    write_out(stderr, QStringLiteral("Step ") + QString::number(row + 1) + QStringLiteral(": ") +
                          deploy_step_result(row) + u'\n');
  write_boxes();
  write_out(stderr, QStringLiteral("Status: ") + status_text + u'\n');
  if (timed_out) return exit_timeout;
  static const QRegularExpression deployed(QStringLiteral("^\\[[ 0-9.]{8}\\] Deployed$"),
                                           QRegularExpression::MultilineOption);
  return deployed.match(log).hasMatch() ? exit_normal : exit_error;
}

// ---- --measure: the application figures of the benchmark table ----

// Wall-clock milliseconds, apart from the platform clock a test may drive.
double wall_ms() {
  using namespace std::chrono;
  return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

void print_figure(const char* name, double value) { std::printf("%s %.1f\n", name, value); }

// A program of 10,000 lines whose first statement waits: the run has
// reached it once the run state says PAUSE.
QString long_program() {
  QString text = QStringLiteral("PAUSE 600000\n");
  const QString block = QStringLiteral(
      "x = x + 1\nIF x > 5 THEN\n  y = y + 1\nELSE\n  y = y - 1\nEND IF\n"
      "FOR i = 1 TO 3\n  s$ = s$ + \"a\"\nNEXT i\nPRINT x;\n");
  for (int n = 0; n < 999; ++n) text += block;
  for (int n = 0; n < 9; ++n) text += QStringLiteral("z = z + 1\n");
  return text;
}

// From the Run command to the first statement of the 10,000-line program.
double run_to_first_statement_ms() {
  set_editor_text(long_program());
  settle_application();
  if (check_program() > 0) scripted_answers.push_back(answer_yes);
  double start = wall_ms();
  post_menu_event(window_main, menu_run);
  while (run_state != 2 && wall_ms() - start < 60000 && !quit_requested) main_loop_pass();
  double elapsed = wall_ms() - start;
  if (run_state != 2) elapsed = -1;
  choose_menu(window_main, menu_stop);
  settle_application();
  return elapsed;
}

// Passes of the main loop during one idle second; an event posted at the
// end makes sure the last wait returns.
double idle_passes_in_one_second() {
  settle_application();
  int64_t before = main_loop_passes;
  bool over = false;
  QTimer::singleShot(1000, [&over] {
    over = true;
    post_event(EventRecord());
  });
  while (!over && !quit_requested) main_loop_pass();
  return static_cast<double>(main_loop_passes - before);
}

// A key posted to Qt from another thread, as the window system hands one
// over at any moment; the main thread takes it only while it waits for
// events, between slices, and types it into the key box there.
struct KeyProbe : QObject {
  std::atomic<double> posted_at{0};
  std::vector<double> delays;
  bool event(QEvent* e) override {
    if (e->type() != QEvent::User) return QObject::event(e);
    delays.push_back(wall_ms() - posted_at.load());
    set_control_text(control_console_input, QStringLiteral("k"));
    post_control_event(window_console, control_console_input, control_change);
    return true;
  }
};

// Worst and median delay from posting a key to its handler while a
// program runs.
void key_delays_while_running(const QString& program, double& worst, double& median) {
  worst = median = -1;
  set_editor_text(program);
  settle_application();
  choose_menu(window_main, menu_run);
  if (run_state == 0) return;
  KeyProbe probe;
  const size_t samples = 60;
  std::atomic<size_t> handled{0};
  std::thread poster([&] {
    std::mt19937 random(12345);
    std::uniform_int_distribution<int> gap(3, 40);
    for (size_t n = 0; n < samples; ++n) {
      std::this_thread::sleep_for(std::chrono::milliseconds(gap(random)));
      probe.posted_at.store(wall_ms());
      QCoreApplication::postEvent(&probe, new QEvent(QEvent::User));
      // One key at a time, so every delay belongs to its own post.
      while (handled.load() <= n) std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
  });
  double give_up = wall_ms() + 30000;
  while (probe.delays.size() < samples && run_state != 0 && wall_ms() < give_up) {
    main_loop_pass();
    handled.store(probe.delays.size());
  }
  handled.store(samples);
  poster.join();
  QCoreApplication::sendPostedEvents(&probe);
  choose_menu(window_main, menu_stop);
  if (probe.delays.empty()) return;
  std::vector<double> sorted = probe.delays;
  std::sort(sorted.begin(), sorted.end());
  worst = sorted.back();
  median = sorted[sorted.size() / 2];
}

// The drawing benchmark on a 320 x 240 panel with the Display window
// shown: a full-screen CLS, 10,000 lines, 1,000 filled circles and a
// screen of TEXT.
const QString drawing_program = QStringLiteral(
    "OPTION LCDPANEL ILI9341\n"
    "CLS &H102030\n"
    "FOR i = 1 TO 10000\n"
    "  LINE (i * 7) MOD 320, (i * 13) MOD 240, (i * 29) MOD 320, (i * 31) MOD 240, 1, i * 4099\n"
    "NEXT i\n"
    "FOR i = 1 TO 1000\n"
    "  CIRCLE (i * 17) MOD 320, (i * 23) MOD 240, 5 + i MOD 20, 1, 1, &HFFFFFF, i * 7919\n"
    "NEXT i\n"
    "FOR y = 0 TO 228 STEP 12\n"
    "  TEXT 0, y, STRING$(40, 65 + y / 12)\n"
    "NEXT y\n");

// From Run to the end of the drawing benchmark's run.
double drawing_ms() {
  set_editor_text(drawing_program);
  settle_application();
  double started = wall_ms();
  choose_menu(window_main, menu_run);
  while (run_state != 0 && !quit_requested) main_loop_pass();
  double elapsed = wall_ms() - started;
  settle_application();
  return elapsed;
}

// The WS2812 benchmark: 1,000 commands of 256 LEDs from an array, the
// array changing between them, with the WS2812 LEDs window shown.
const QString ws2812_program = QStringLiteral(
    "SETPIN GP2, DOUT\n"
    "DIM c%(255)\n"
    "FOR i = 0 TO 255 : c%(i) = i * &H10101 : NEXT i\n"
    "FOR n = 1 TO 1000\n"
    "  c%(n MOD 256) = n * 4099\n"
    "  WS2812 O, GP2, 256, c%()\n"
    "NEXT n\n");

// From Run to the end of the program's run; -1 when it did not end well.
double run_ms(const QString& program) {
  set_editor_text(program);
  settle_application();
  double start = wall_ms();
  choose_menu(window_main, menu_run);
  while (run_state != 0 && wall_ms() - start < 120000 && !quit_requested) main_loop_pass();
  double elapsed = wall_ms() - start;
  if (run_state != 0) {
    choose_menu(window_main, menu_stop);
    elapsed = -1;
  }
  if (status_text != QStringLiteral("Program finished")) elapsed = -1;
  settle_application();
  return elapsed;
}

// A loop of 100,000 PRINTs with the Console window shown, from Run to
// the end of the run.
double print_lines_ms() {
  if (!console_visible) choose_menu(window_main, menu_view_console);
  return run_ms(QStringLiteral("FOR i = 1 TO 100000\n  PRINT i\nNEXT i\n"));
}

// A program that makes count new files on drive A:, each named from its
// number and the prefix.
QString new_files_program(int count, const QString& prefix) {
  return QStringLiteral("FOR i = 1 TO %1\n  OPEN \"%2\" + HEX$(i) + \".txt\" FOR OUTPUT AS #1\n"
                        "  PRINT #1, i\n  CLOSE #1\nNEXT i\n")
      .arg(count)
      .arg(prefix);
}

// 4,000 new files in one drive folder, and new files in a folder that
// already holds 50,000: the first (which lists the folder) and the mean
// of the next 1,000.
void drive_folder_figures(double& new_files, double& first_open, double& next_open) {
  new_files = first_open = next_open = -1;
  QTemporaryDir disk;
  if (!disk.isValid()) return;
  const QString saved_folder = drive_folder;
  drive_folder = disk.filePath(QStringLiteral("few"));
  ensure_drive_folder();
  new_files = run_ms(new_files_program(4000, QStringLiteral("File")));
  drive_folder = disk.filePath(QStringLiteral("many"));
  ensure_drive_folder();
  for (int n = 0; n < 50000; ++n) {
    QFile file(drive_folder + QStringLiteral("Entry%1.dat").arg(n));
    if (!file.open(QIODevice::WriteOnly)) {
      drive_folder = saved_folder;
      return;
    }
  }
  first_open = run_ms(new_files_program(1, QStringLiteral("First")));
  const double next = run_ms(new_files_program(1000, QStringLiteral("Next")));
  if (next >= 0) next_open = next / 1000.0;
  drive_folder = saved_folder;
}

// The median time of one picture statement over 21 runs; -1 when it fails.
double picture_statement_ms(const QString& statement) {
  std::vector<double> times;
  for (int n = 0; n < 21; ++n) {
    clear_error();
    const double start = wall_ms();
    execute_statement(statement);
    times.push_back(wall_ms() - start);
    if (error_flag) return -1;
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

// LOAD IMAGE of a 320 x 240 BMP, PNG and JPEG onto an ILI9341 screen, and
// SAVE IMAGE of that screen, on the run's own drive A:. The picture has a
// different colour at nearly every pixel, so neither coder has it easy.
void picture_figures() {
  select_display_panel(QStringLiteral("ILI9341"), QString());
  QImage picture(320, 240, QImage::Format_RGB32);
  for (int y = 0; y < 240; ++y)
    for (int x = 0; x < 320; ++x) picture.setPixel(x, y, qRgb(x * 4 / 5, y, (x * y) & 0xFF));
  ensure_drive_folder();
  bool written = picture.save(drive_folder + QStringLiteral("bench.bmp"), "BMP") &&
                 picture.save(drive_folder + QStringLiteral("bench.png"), "PNG") &&
                 picture.save(drive_folder + QStringLiteral("bench.jpg"), "JPG", 90);
  print_figure("load_bmp_ms", written ? picture_statement_ms(QStringLiteral("LOAD BMP \"bench\"")) : -1);
  print_figure("load_png_ms", written ? picture_statement_ms(QStringLiteral("LOAD PNG \"bench\"")) : -1);
  print_figure("load_jpg_ms", written ? picture_statement_ms(QStringLiteral("LOAD JPG \"bench\"")) : -1);
  print_figure("save_image_ms", picture_statement_ms(QStringLiteral("SAVE IMAGE \"shot\"")));
  clear_error();
}

// 10,000 I2C WRITE / READ pairs with the I2C Devices window shown and its
// bus log on, from Run to the end of the run (the first start's LM75 at
// &H48 answers).
double i2c_pairs_ms() {
  if (!i2c_devices_shown) choose_menu(window_main, menu_view_i2c_devices);
  set_i2c_log_on(1);
  const double elapsed = run_ms(QStringLiteral(
      "DIM r%(1)\nI2C OPEN 100000, 1000\nFOR i = 1 TO 10000\n  I2C WRITE &H48, 0, 1, 0\n"
      "  I2C READ &H48, 0, 2, r%()\nNEXT i\nI2C CLOSE\n"));
  choose_menu(window_main, menu_view_i2c_devices);
  return elapsed;
}

int measure_application(double started_ms) {
  set_editor_text(QString());
  settle_application();
  print_figure("startup_ms", wall_ms() - started_ms);
  print_figure("run_to_first_statement_ms", run_to_first_statement_ms());
  print_figure("idle_passes_per_second", idle_passes_in_one_second());
  double worst = 0, median = 0;
  key_delays_while_running(QStringLiteral("s = 0\nFOR i = 1 TO 1000000000\n  s = s + 1\nNEXT i\n"), worst, median);
  print_figure("key_delay_worst_ms", worst);
  print_figure("key_delay_median_ms", median);
  print_figure("print_lines_ms", print_lines_ms());
  print_figure("drawing_ms", drawing_ms());
  // The drawing again and again: the Display window shows the screen on
  // every 60 ms tick while keys arrive.
  QString endless = drawing_program;
  endless.replace(QStringLiteral("CLS &H102030\n"), QStringLiteral("DO\nCLS &H102030\n"));
  key_delays_while_running(endless + QStringLiteral("LOOP\n"), worst, median);
  print_figure("drawing_key_delay_worst_ms", worst);
  print_figure("drawing_key_delay_median_ms", median);
  show_tool_window(window_ws2812, 1);
  print_figure("ws2812_ms", run_ms(ws2812_program));
  QString endless_leds = ws2812_program;
  endless_leds.replace(QStringLiteral("FOR n = 1 TO 1000\n"), QStringLiteral("DO : n = n + 1\n"));
  endless_leds.replace(QStringLiteral("NEXT n\n"), QStringLiteral("LOOP\n"));
  key_delays_while_running(endless_leds, worst, median);
  print_figure("ws2812_key_delay_worst_ms", worst);
  print_figure("ws2812_key_delay_median_ms", median);
  show_tool_window(window_ws2812, 0);
  double new_files = 0, first_open = 0, next_open = 0;
  drive_folder_figures(new_files, first_open, next_open);
  print_figure("new_files_ms", new_files);
  print_figure("open_first_in_big_folder_ms", first_open);
  print_figure("open_in_big_folder_ms", next_open);
  picture_figures();
  print_figure("i2c_pairs_ms", i2c_pairs_ms());
  std::fflush(stdout);
  shut_down_application();
  return exit_normal;
}

}  // namespace

int main(int argc, char** argv) {
  const double started_ms = wall_ms();
  RunnerOptions options;
  if (int code = parse_options(argc, argv, options)) return code;
  if (options.help) {
    std::fputs(usage_text, stdout);
    std::fputs(events_help_text, stdout);
    return exit_normal;
  }
  QTemporaryDir home;
  if (!use_private_home(home)) return usage("cannot make a private home folder");
  // Never a real screen, whatever the caller's environment says.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  qInstallMessageHandler(keep_qt_quiet);
  start_desktop(argc, argv);

  if (options.measure) {
    scripted_boxes = 1;
    commands_folder_override = QDir(home.path()).filePath(QStringLiteral("no-commands"));
    start_application({});
    reset_main_loop();
    return measure_application(started_ms);
  }

  QString program;
  if (!options.program_file.isEmpty()) {
    int loaded = 0;
    program = read_text_file(options.program_file, loaded);
    if (!loaded) return usage("cannot read the program file");
  }
  bool lines_ok = true;
  QStringList answers = read_lines_file(options.input_file, lines_ok);
  if (!lines_ok) return usage("cannot read the input file");
  QStringList typed_lines = read_lines_file(options.type_file, lines_ok);
  if (!lines_ok) return usage("cannot read the type file");
  answer_script.lines = read_lines_file(options.answers_file, lines_ok);
  if (!lines_ok) return usage("cannot read the answers file");
  answer_script.check_answer_yes = options.answer_yes;
  EventScript script;
  active_script = &script;
  statement_wait_hook = [] {
    inside_statement_wait = true;
    // The first slice may wait before Run's pass has even returned.
    start_event_clock(*active_script, timer_base);
    apply_due_event(*active_script);
    inside_statement_wait = false;
  };
  QString events_problem = read_event_script(options.events_file, script);
  if (!events_problem.isEmpty()) {
    write_out(stderr, QStringLiteral("tarvelo-run: ") + events_problem + u'\n');
    return exit_usage;
  }

  if (!options.settings_file.isEmpty() && !copy_settings_file(options.settings_file))
    return usage("cannot read the settings file");
  // Before the start-up, which reads the library from the flash.
  if (!options.flash.isEmpty() && !copy_flash_files(options.flash)) return usage("cannot copy the --flash folder");
  scripted_boxes = 1;
  folder_opener = [](const QString& folder) { write_out(stderr, QStringLiteral("Open Folder: ") + folder + u'\n'); };
  scripted_box_source = answer_box;
  scripted_requester_source = answer_requester;
  // Without --board the start-up finds no commands folder, so no board's
  // lists refuse anything.
  if (options.board.isEmpty()) commands_folder_override = QDir(home.path()).filePath(QStringLiteral("no-commands"));
  start_application({});
  reset_main_loop();
  events_problem = check_wifi_names(script);
  if (!events_problem.isEmpty()) {
    write_out(stderr, QStringLiteral("tarvelo-run: ") + events_problem + u'\n');
    shut_down_application();
    return exit_usage;
  }
  if (!options.drive.isEmpty()) {
    drive_folder = options.drive;
    ensure_drive_folder();
  }
  if (!options.board.isEmpty() && !choose_board(options.board)) return usage("no such board with command lists");
  if (options.deploy) {
    int code = run_deploy(options, program);
    if (answer_script.refused) code = exit_usage;
    std::fflush(stdout);
    std::fflush(stderr);
    save_settings();
    shut_down_application();
    return code;
  }

  if (!options.pages_file.isEmpty()) {
    browser_page_shown_hook = note_browser_page;
    browser_status_hook = note_browser_status;
  }
  set_editor_text(program);
  settle_application();
  arm_deadline(options.timeout_ms);
  qsizetype next_answer = 0;
  int code = exit_normal;
  bool not_started = false;
  if (!options.program_file.isEmpty()) {
    int64_t statements_before = statement_counter;
    const int64_t timer_base_before = timer_base;
    choose_menu(window_main, menu_run);
    start_event_clock(script, timer_base_before);
    code = drive_until_idle(answers, next_answer, script);
    not_started = statement_counter == statements_before && !problem_list.empty();
  }
  if (code == exit_normal) code = type_commands(typed_lines, answers, next_answer, script);
  if (code == exit_normal && (ended_with_error() || not_started)) code = exit_error;
  if (answer_script.refused) code = exit_usage;
  write_report(options.pins);
  if (!options.screen_file.isEmpty() && display_present() && !screen_image.save(options.screen_file, "PNG")) {
    write_out(stderr, QStringLiteral("tarvelo-run: cannot write the screen to ") + options.screen_file + u'\n');
    if (code == exit_normal) code = exit_usage;
  }
  if (!options.netlog_file.isEmpty() && !write_network_log_file(options.netlog_file)) {
    write_out(stderr, QStringLiteral("tarvelo-run: cannot write the network log to ") + options.netlog_file + u'\n');
    if (code == exit_normal) code = exit_usage;
  }
  if (!options.pages_file.isEmpty() && !save_file_atomically(options.pages_file, browser_pages.toUtf8(), 0)) {
    write_out(stderr, QStringLiteral("tarvelo-run: cannot write the pages to ") + options.pages_file + u'\n');
    if (code == exit_normal) code = exit_usage;
  }
  std::fflush(stdout);
  std::fflush(stderr);
  // The exit a user sees: the settings are written back (into the private
  // folder), then every window goes.
  save_settings();
  shut_down_application();
  return code;
}
