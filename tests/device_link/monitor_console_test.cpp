// The console monitoring a fake board on a pseudo-terminal, in the whole
// application offscreen: starting and stopping, the terminal's handling of
// what the board prints, the keys that reach it, and the ways a start is
// refused or a monitor ends.
#include "device_link/fake_board.h"
#include "device_link/monitor.h"
#include "environment/app_fixture.h"
#include "platform/dialogs.h"

namespace tarvelo {
namespace {

// The two tips that the console's input box switches between. typing_tip is expected while a
// monitor is open, answer_tip once it has stopped. Both are compared whole, so a change of wording
// in the application has to be made here too.
const QString typing_tip =
    QStringLiteral("Keys typed here go straight to the real Pico (Enter, Backspace, arrows, Esc, Ctrl+C)");
const QString answer_tip = QStringLiteral("Answers to INPUT / LINE INPUT: type here and press Enter");

// Each test starts with the fake board's pseudo-terminal as the saved deploy port, so ticking the
// box opens it without asking for a name. Tests that need another start, such as no saved port,
// change the setting themselves.
class MonitorConsoleTest : public AppTest {
 protected:
  // The order matters: the monitor is reset once the application is up, and board.path is read
  // only after open_pair, so that the saved port names the pair just opened.
  void SetUp() override {
    AppTest::SetUp();
    reset_monitor();
    board.open_pair();
    settings_record.options.deploy_port = board.path;
  }
  // Undone from the application's side first: the monitor and the serial ports are reset while the
  // board's end is still open, so the next test inherits neither a running monitor nor an open
  // handle.
  void TearDown() override {
    reset_monitor();
    reset_serial_ports();
    board.close_pair();
    AppTest::TearDown();
  }
  // What a click on the console's check box does.
  void click_monitor_box(int ticked) {
    // The tick is set before the event is posted because the event names only the window, the
    // control and the kind of change. The queue is then drained, so callers can check the outcome
    // as soon as this returns.
    set_control_state(control_console_monitor, ticked);
    post_control_event(window_console, control_console_monitor, control_change);
    dispatch_waiting();
  }
  // The console line that a successful start leaves, built from the board's path because a
  // pseudo-terminal's name differs from run to run.
  QString started_line() const {
    return QStringLiteral("--- Monitoring the real Pico on ") + board.path +
           QStringLiteral(". Type in the box below; Ctrl+C breaks. ---");
  }
  // The line that closes a monitor. The reason in brackets is the only part that tells one ending
  // from another, so the tests use it to check why a monitor stopped.
  QString stopped_line(const QString& reason) const {
    return QStringLiteral("--- Stopped monitoring ") + board.path + QStringLiteral(" (") + reason + QStringLiteral(") ---");
  }
  // Console lines after the monitor's opening line.
  QStringList lines_after_start() const {
    const qsizetype at = console_lines.lastIndexOf(started_line());
    return at < 0 ? console_lines : console_lines.mid(at + 1);
  }
  std::string console() const { return console_lines.join(QLatin1Char('\n')).toStdString(); }
  // Waits until at least as many bytes have arrived as are expected, then compares them all. Bytes
  // that are wrong or in another order fail the comparison, and too few fail once the wait's limit
  // of 20000 runs out. board.heard is never cleared here, so the caller gives everything sent
  // since the board was opened.
  bool board_heard(const QByteArray& bytes) {
    return run_passes_until([&] { return board.heard.size() >= bytes.size(); }, 20000) && board.heard == bytes;
  }
  FakeBoard board;
};

// Goes through one full round, checking each part of the console that changes with the mode:
// label, input box, tip, toolbar button, title and shortcuts. The second half expects each of them
// back in its other state, so a new mode-dependent part belongs in both halves.
TEST_F(MonitorConsoleTest, TickingTheBoxMonitorsTheSavedPortAndClearingItReleasesIt) {
  click_monitor_box(1);
  ASSERT_TRUE(monitoring_real_pico) << console();
  EXPECT_EQ(control_state(control_console_monitor), 1);
  EXPECT_EQ(console_lines.back(), started_line());
  EXPECT_EQ(control_text(control_console_input_label), QStringLiteral("Send:"));
  EXPECT_TRUE(control_enabled(control_console_input));
  EXPECT_EQ(control_tooltip(control_console_input), typing_tip);
  EXPECT_TRUE(toolbar_button_enabled(console_toolbar, menu_monitor_ctrl_c));
  EXPECT_EQ(window_title(window_console),
            QStringLiteral("Tarvelo - Console  (monitoring the real Pico on ") + board.path + QLatin1Char(')'));
  EXPECT_TRUE(window_shown(window_console));
  // Backspace and Esc are menu shortcuts while monitoring, which is how they can reach the board
  // instead of editing the input box.
  EXPECT_EQ(shortcut_menu_id(window_console, QStringLiteral("Backspace")), menu_monitor_backspace);
  EXPECT_EQ(shortcut_menu_id(window_console, QStringLiteral("Esc")), menu_monitor_escape);

  click_monitor_box(0);
  EXPECT_FALSE(monitoring_real_pico);
  EXPECT_EQ(monitor_port, 0);
  EXPECT_EQ(console_lines.back(), stopped_line(QStringLiteral("port released")));
  EXPECT_EQ(control_text(control_console_input_label), QStringLiteral("Input:"));
  EXPECT_FALSE(control_enabled(control_console_input));
  EXPECT_EQ(control_tooltip(control_console_input), answer_tip);
  EXPECT_FALSE(toolbar_button_enabled(console_toolbar, menu_monitor_ctrl_c));
  EXPECT_EQ(window_title(window_console), QStringLiteral("Tarvelo - Console"));
  // -1 means that no menu entry holds the shortcut, so Backspace edits the box again. Esc is not
  // freed in the same way: it goes back to the console's own command.
  EXPECT_EQ(shortcut_menu_id(window_console, QStringLiteral("Backspace")), -1);
  EXPECT_EQ(shortcut_menu_id(window_console, QStringLiteral("Esc")), menu_console_escape);
  EXPECT_EQ(shortcut_menu_id(window_console, QStringLiteral("Ctrl+C")), menu_console_ctrl_c);
}

// Feeds the terminal directly, with no port open, so only the handling of characters is tested.
// Two rows worth tracing: "abc", CR, "xy" gives "xy" and not "xyc", because text after a bare CR
// starts the line afresh. In "abc", TAB, "d", TAB, "|" the d lands in column 8 and the bar in
// column 16, counting from 0, while a TAB after exactly eight characters still moves on, to 16.
TEST_F(MonitorConsoleTest, TheTerminalMakesConsoleLinesOfWhatTheBoardPrints) {
  struct Row {
    const char* what;
    // Each piece is a feed of its own, as reads from a port can cut the text anywhere. A CR, an
    // ESC or half a sequence at the end of one piece must therefore be remembered for the next:
    // ESC at the end, then "7y", drops the 7 and keeps the y.
    std::vector<QString> pieces;
    // The finished lines expected. The row with BS and DEL goes ab, a, ac, a, empty, d, empty; the
    // two further BS find nothing to remove and the LF still adds one empty line. For J sequences
    // only the exact parameter 2 clears the console, so 22 does not count as a 2.
    QStringList lines;
  } rows[] = {
      {"a bare CR overwrites", {QStringLiteral("abc\rxy\n")}, {QStringLiteral("xy")}},
      {"CR LF ends one line", {QStringLiteral("one\r\ntwo\r\n")}, {QStringLiteral("one"), QStringLiteral("two")}},
      {"overwriting across pieces", {QStringLiteral("12"), QStringLiteral("34\r"), QStringLiteral("5\n")},
       {QStringLiteral("5")}},
      {"TAB to the next multiple of 8", {QStringLiteral("abc\td\t|\n"), QStringLiteral("12345678\tx\n")},
       {QStringLiteral("abc     d       |"), QStringLiteral("12345678        x")}},
      {"colour codes dropped", {QStringLiteral("\x1b[1;32mgreen\x1b[0m \x1b[Kok\n")}, {QStringLiteral("green ok")}},
      {"ESC and the next character dropped", {QStringLiteral("\x1b(Bx\x1b"), QStringLiteral("7y\n")},
       {QStringLiteral("Bxy")}},
      {"BS and DEL remove, BEL is ignored", {QStringLiteral("ab\x08" "c\x7f\x7f" "d\x07\x08\x08\x08\n")}, {QString()}},
      {"other controls dropped", {QStringLiteral("a\x01\x1a" "b") + QChar(0x81) + QChar(0x9d) + QStringLiteral("c\n")},
       {QStringLiteral("abc")}},
      {"a sequence split across pieces", {QStringLiteral("a\x1b["), QStringLiteral("3"), QStringLiteral("1mb\n")},
       {QStringLiteral("ab")}},
      {"a long sequence is dropped whole", {QStringLiteral("a\x1b[") + QString(100, QLatin1Char('1')) + QStringLiteral("mb\n")},
       {QStringLiteral("ab")}},
      {"ESC[2J clears every line",
       {QStringLiteral("one\ntwo\n"), QStringLiteral("par"), QStringLiteral("tial\x1b[2Jthree\n")},
       {QStringLiteral("three")}},
      {"other J sequences do not", {QStringLiteral("one\n\x1b[J\x1b[1J\x1b[22Jtwo\n")},
       {QStringLiteral("one"), QStringLiteral("two")}},
  };
  for (const Row& row : rows) {
    // Without this reset, a line or sequence left open by one row would run into the next one's
    // text.
    reset_monitor();
    clear_console_output();
    for (const QString& piece : row.pieces) monitor_terminal_feed(piece);
    EXPECT_EQ(console_lines, row.lines) << row.what << "\n" << console();
    // The rows all end in LF, so no unfinished line may remain on show.
    EXPECT_FALSE(monitor_line_shown) << row.what;
  }
}

// Follows one prompt through typing, output and an interruption. The unfinished line takes up one
// console line, which is replaced as more arrives, so "> ", "PRI" and "NT 1" leave a single line
// and not three.
TEST_F(MonitorConsoleTest, AnUnfinishedLineIsShownAndRewrittenInPlace) {
  clear_console_output();
  console_add_line(QStringLiteral("before"));
  monitor_terminal_feed(QStringLiteral("> "));
  EXPECT_EQ(console_lines, QStringList({QStringLiteral("before"), QStringLiteral("> ")}));
  EXPECT_TRUE(monitor_line_shown);
  monitor_terminal_feed(QStringLiteral("PRI"));
  monitor_terminal_feed(QStringLiteral("NT 1"));
  EXPECT_EQ(console_lines, QStringList({QStringLiteral("before"), QStringLiteral("> PRINT 1")}));
  // The CR LF finishes the line on show, " 1" becomes a line of its own, and the new "> " is shown
  // unfinished below it.
  monitor_terminal_feed(QStringLiteral("\r\n 1\r\n> "));
  EXPECT_EQ(console_lines, QStringList({QStringLiteral("before"), QStringLiteral("> PRINT 1"), QStringLiteral(" 1"),
                                        QStringLiteral("> ")}));
  // The status shows the last finished line, not the prompt after it. The second space belongs to
  // the board's " 1".
  EXPECT_EQ(status_last_output, QStringLiteral("Real Pico:  1"));
  // A line another part of Tarvelo added is never overwritten.
  console_add_line(QStringLiteral("typed command output"));
  // The unfinished line is no longer the console's last, so it can't be rewritten in place. The
  // old "> " stays where it was and the whole pending text, "> x", is shown again at the end.
  monitor_terminal_feed(QStringLiteral("x"));
  EXPECT_EQ(console_lines.mid(3), QStringList({QStringLiteral("> "), QStringLiteral("typed command output"),
                                               QStringLiteral("> x")}));
}

// 10000 characters without a line end become lines of 4096, 4096 and 1808. The limit keeps
// monitor_line from growing without bound when a board never sends a line end.
TEST_F(MonitorConsoleTest, ALineWithoutAnEndGoesOnInLinesOfAtMost4096) {
  clear_console_output();
  QString long_line;
  // The repeating alphabet makes a character lost or doubled at a cut show up when the lines are
  // joined.
  for (int i = 0; i < 10000; ++i) long_line += QChar(u'a' + i % 26);
  monitor_terminal_feed(long_line);
  ASSERT_EQ(console_lines.size(), 3);
  EXPECT_EQ(console_lines[0].size(), 4096);
  EXPECT_EQ(console_lines[1].size(), 4096);
  EXPECT_EQ(console_lines.join(QString()), long_line);
  EXPECT_LE(monitor_line.size(), monitor_line_limit);
  // The third line is still unfinished, so the mark joins it rather than starting a fourth.
  monitor_terminal_feed(QStringLiteral("!\n"));
  EXPECT_EQ(console_lines.join(QString()), long_line + QLatin1Char('!'));
}

TEST_F(MonitorConsoleTest, WhatTheBoardSendsReachesTheConsoleDecodedAsTheCodePage) {
  click_monitor_box(1);
  ASSERT_TRUE(monitoring_real_pico);
  // The leading ESC[2J also wipes the monitor's opening line, so the whole console can be compared
  // afterwards. Byte E9 becomes é, 80 the euro sign and BD one half, while 81 is dropped.
  board.send(QByteArray("\x1b[2J\x1b[32mcaf\xe9 \x80\x81 \xbd\r\nabc\rxy\t|\r\n> "));
  // The check for an empty list has to come first: the clear can leave the console without lines
  // between two passes, and back() needs at least one.
  ASSERT_TRUE(run_passes_until([&] { return !console_lines.isEmpty() && console_lines.back() == QStringLiteral("> "); },
                               20000))
      << console();
  EXPECT_EQ(console_lines,
            QStringList({QString::fromUtf8("caf\u00e9 \u20ac \u00bd"), QStringLiteral("xy      |"), QStringLiteral("> ")}));
  EXPECT_EQ(status_last_output, QStringLiteral("Real Pico: xy      |"));
}

TEST_F(MonitorConsoleTest, TypedTextAndKeysReachTheBoardAsBytes) {
  click_monitor_box(1);
  ASSERT_TRUE(monitoring_real_pico);
  focus_control(control_console_input);
  type_text(window_console, QStringLiteral("ab"));
  dispatch_waiting();
  // The box stays empty because typed characters are passed on at once instead of being collected
  // for Enter.
  EXPECT_TRUE(control_text(control_console_input).isEmpty());
  for (const char* key : {"Backspace", "Up", "Down", "Left", "Right", "Esc", "Ctrl+C", "Return"}) {
    press_key(window_console, QLatin1String(key));
    dispatch_waiting();
  }
  // Enter sends what the box holds first.
  set_control_text(control_console_input, QString::fromUtf8("?\u00e9"));
  post_menu_event(window_console, menu_console_enter);
  dispatch_waiting();
  // The toolbar's button sends Ctrl+C too.
  post_menu_event(window_console, menu_monitor_ctrl_c);
  dispatch_waiting();
  // In order: the two letters, 08 for Backspace, ESC [ with A, B, D and C for up, down, left and
  // right, 1B for Esc, 03 for Ctrl+C and 0D for Return. Then come the box's text with é as the
  // single byte E9, its CR, and the toolbar's 03.
  EXPECT_TRUE(board_heard(QByteArray("ab\x08\x1b[A\x1b[B\x1b[D\x1b[C\x1b\x03\r?\xe9\r\x03")))
      << board.heard.toHex(' ').toStdString();
}

// The refusal must leave nothing behind: no monitor, no tick although the click had set one, and
// no byte sent to the board.
TEST_F(MonitorConsoleTest, TickingTheBoxWhileAProgramRunsWarnsAndLeavesItClear) {
  start_program(endless_loop);
  ASSERT_NE(run_state, 0);
  // Boxes shown while the program was starting would otherwise be counted with the warning.
  shown_boxes.clear();
  click_monitor_box(1);
  EXPECT_FALSE(monitoring_real_pico);
  EXPECT_EQ(control_state(control_console_monitor), 0);
  ASSERT_EQ(shown_boxes.size(), 1u);
  EXPECT_EQ(shown_boxes[0].kind, box_warning);
  EXPECT_EQ(shown_boxes[0].title, QStringLiteral("Tarvelo - Monitor"));
  EXPECT_EQ(shown_boxes[0].text, QStringLiteral("Stop the simulated program first: the console can show the simulation or "
                                                "the real Pico, not both."));
  EXPECT_TRUE(board.heard.isEmpty());
}

// Covers every way out of the requester. A blank answer counts as no answer and, like Cancel, ends
// without a box and saves nothing. A name that was given is saved even if the port then fails to
// open, as the last two rows expect.
TEST_F(MonitorConsoleTest, WithNoSavedPortTheRequesterNamesIt) {
  struct Row {
    const char* what;
    QString answer;
    bool cancelled;
    bool monitors;
    QString saved;
    QString error_box;
  } rows[] = {
      {"an empty answer", QStringLiteral("   "), false, false, QString(), QString()},
      {"Cancel", QString(), true, false, QString(), QString()},
      {"a name kept in its case, trimmed", QStringLiteral("  ") + board.path + QStringLiteral(" "), false, true,
       board.path, QString()},
      {"a port that is not there", QStringLiteral("/dev/Tarvelo-no-such-port"), false, false,
       QStringLiteral("/dev/Tarvelo-no-such-port"),
       QStringLiteral("Could not open /dev/Tarvelo-no-such-port.\n\nIs the Pico plugged in? Is another program (Tera "
                      "Term, MMCC, PuTTY) using it?\nChoose a different port in Check and Deploy (F2).")},
      {"a file that is no terminal", QStringLiteral("/dev/null"), false, false, QStringLiteral("/dev/null"),
       QStringLiteral("Could not open /dev/null.\n\nIs the Pico plugged in? Is another program (Tera Term, MMCC, "
                      "PuTTY) using it?\nChoose a different port in Check and Deploy (F2).")},
  };
  for (const Row& row : rows) {
    reset_monitor();
    // An empty saved port is what brings the requester up; a row before may have saved a name.
    settings_record.options.deploy_port.clear();
    shown_boxes.clear();
    shown_requesters.clear();
    // The scripted requester captures nothing, so it reaches the current row through this static
    // pointer, which is set anew on each round.
    static const Row* current = nullptr;
    current = &row;
    scripted_requester_source = [](const ShownRequester&, QString& answer) {
      answer = current->answer;
      return current->cancelled ? 0 : 1;
    };
    click_monitor_box(1);
    // Removed right after the click, so that no later requester is answered from this row, which
    // is gone once the test returns.
    scripted_requester_source = nullptr;
    ASSERT_EQ(shown_requesters.size(), 1u) << row.what;
    EXPECT_EQ(shown_requesters[0].title, QStringLiteral("Tarvelo - Monitor"));
    EXPECT_EQ(shown_requesters[0].pattern,
              QStringLiteral("COM port of the real Pico (e.g. COM5).\nCheck and Deploy (F2) remembers the port too."));
    EXPECT_EQ(bool(monitoring_real_pico), row.monitors) << row.what;
    EXPECT_EQ(control_state(control_console_monitor), row.monitors ? 1 : 0) << row.what;
    EXPECT_EQ(settings_record.options.deploy_port, row.saved) << row.what;
    if (row.error_box.isEmpty()) {
      EXPECT_TRUE(shown_boxes.empty()) << row.what;
    } else {
      ASSERT_EQ(shown_boxes.size(), 1u) << row.what;
      EXPECT_EQ(shown_boxes[0].kind, box_error);
      EXPECT_EQ(shown_boxes[0].text, row.error_box);
    }
  }
}

TEST_F(MonitorConsoleTest, AnUnpluggedBoardStopsTheMonitor) {
  click_monitor_box(1);
  ASSERT_TRUE(monitoring_real_pico);
  // Sent without a line end to show that text the board never finished survives the stop. The
  // closing line must go below it, not over it.
  board.send("half a li");
  ASSERT_TRUE(run_passes_until([&] { return console_lines.back() == QStringLiteral("half a li"); }, 20000)) << console();
  board.hang_up();
  ASSERT_TRUE(run_passes_until([] { return !monitoring_real_pico; }, 20000));
  EXPECT_EQ(monitor_port, 0);
  EXPECT_EQ(control_state(control_console_monitor), 0);
  EXPECT_EQ(console_lines.mid(console_lines.size() - 2),
            QStringList({QStringLiteral("half a li"), stopped_line(QStringLiteral("the port went away"))}));
  // Keys typed now go nowhere and nothing fails.
  send_to_monitored_pico(QStringLiteral("x"));
  EXPECT_EQ(control_text(control_console_input_label), QStringLiteral("Input:"));
}

TEST_F(MonitorConsoleTest, AWriteToAPortThatWentAwayStopsTheMonitor) {
  click_monitor_box(1);
  ASSERT_TRUE(monitoring_real_pico);
  // No pass runs between the hang-up and the send, so the monitor still takes the port for open
  // when it is asked to write.
  board.hang_up();
  send_to_monitored_pico(QStringLiteral("PRINT 1\r"));
  // Either the write or the next read finds the line gone.
  ASSERT_TRUE(run_passes_until([] { return !monitoring_real_pico; }, 20000));
  EXPECT_EQ(console_lines.back(), stopped_line(QStringLiteral("the port went away")));
}

TEST_F(MonitorConsoleTest, RunningTheSimulationStopsTheMonitor) {
  click_monitor_box(1);
  ASSERT_TRUE(monitoring_real_pico);
  // Kept because stopping sets monitor_port to 0, and the test still has to ask whether this very
  // handle was closed.
  const int port = monitor_port;
  start_program(QStringLiteral("PRINT \"sim\"\n"));
  EXPECT_FALSE(monitoring_real_pico);
  EXPECT_FALSE(serial_port_open(port));
  EXPECT_EQ(control_state(control_console_monitor), 0);
  EXPECT_EQ(window_title(window_console), QStringLiteral("Tarvelo - Console"));
  // The run's console starts empty and takes what it prints.
  EXPECT_TRUE(run_passes_until([] { return console_lines.contains(QStringLiteral("sim")); }, 20000)) << console();
}

TEST_F(MonitorConsoleTest, AHandedOverPortIsTheMonitorsFromThenOn) {
  SerialError error = serial_failed;
  ASSERT_TRUE(open_pico_port(board.path, error));
  // Copied before the hand-over, which sets pico_port to 0. From then on only monitor_port holds
  // the handle, so only the monitor closes it.
  const int handed = pico_port;
  ASSERT_TRUE(start_monitoring_real_pico(handed));
  EXPECT_EQ(pico_port, 0);
  EXPECT_EQ(monitor_port, handed);
  EXPECT_EQ(control_state(control_console_monitor), 1);
  board.send("running\r\n");
  ASSERT_TRUE(run_passes_until([&] { return console_lines.back() == QStringLiteral("running"); }, 20000)) << console();
  // Already monitoring: a second start changes nothing.
  EXPECT_TRUE(start_monitoring_real_pico(0));
  EXPECT_EQ(monitor_port, handed);
  // The caller's reason goes word for word into the closing line, and the port that was handed
  // over is closed like one the monitor opened itself.
  stop_monitoring_real_pico(QStringLiteral("lent to Check and Deploy"));
  EXPECT_FALSE(serial_port_open(handed));
  EXPECT_EQ(console_lines.back(), stopped_line(QStringLiteral("lent to Check and Deploy")));
  // A handle that is no open port starts nothing.
  EXPECT_FALSE(start_monitoring_real_pico(handed));
  EXPECT_EQ(control_state(control_console_monitor), 0);
}

}  // namespace
}  // namespace tarvelo
