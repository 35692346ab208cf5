// The byte-level link against a fake board on a pseudo-terminal: the log's
// RX and TX forms, cleaning, break-in, the two questions, silence, Cancel,
// a hang-up, files that are no port, and the deploy log file.
#include <sys/stat.h>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include "device_link/com_ports.h"
#include "device_link/pico_text.h"
#include "fake_board.h"
#include "platform/files.h"

namespace tarvelo {
namespace {

// The time is given in milliseconds and shown as seconds with three decimals: 1500 becomes 1.500,
// five characters, with three spaces before it to fill eight.
TEST(PicoTextTest, DeployLogLinesCarrySecondsRightAlignedInEight) {
  EXPECT_EQ(deploy_log_line(1500, QStringLiteral("x")), QStringLiteral("[   1.500] x"));
  EXPECT_EQ(deploy_log_line(0, QStringLiteral("Opened")), QStringLiteral("[   0.000] Opened"));
  EXPECT_EQ(deploy_log_line(123456, QStringLiteral("y")), QStringLiteral("[ 123.456] y"));
}

// CR is written by name because it ends each command; other controls and codes from 127 up become
// two hexadecimal digits.
TEST(PicoTextTest, TxTextEscapesControlsAndHighCodes) {
  EXPECT_EQ(tx_log_text(QStringLiteral("PRINT 1\r")), QStringLiteral("PRINT 1<CR>"));
  EXPECT_EQ(tx_log_text(QString(QChar(3))), QStringLiteral("<03>"));
  EXPECT_EQ(tx_log_text(QString::fromUtf8("caf\u00e9\x7f\n")), QStringLiteral("caf<E9><7F><0A>"));
}

// The log's own lines end in CR LF, so counting those pairs counts the lines written. Received
// text without an end waits in rx_log_line until more arrives or it is flushed.
TEST(PicoTextTest, RxLinesEndAtCrOrLoneLfAndKeepTheRestPending) {
  reset_deploy_log();
  rx_log_add(QByteArray("ok\r\n>"));
  EXPECT_EQ(deploy_log_text.count(QStringLiteral("\r\n")), 1);
  EXPECT_TRUE(deploy_log_text.endsWith(QStringLiteral("] RX: ok\r\n")));
  EXPECT_EQ(rx_log_line, QStringLiteral(">"));
  // A lone LF ends a line; LF after CR does not end another.
  rx_log_add(QByteArray("\n\x1b[2J\xe9\r\nnext\r\r", 14));
  EXPECT_EQ(deploy_log_text.count(QStringLiteral("\r\n")), 5);
  EXPECT_TRUE(deploy_log_text.contains(QStringLiteral("] RX: >\r\n")));
  EXPECT_TRUE(deploy_log_text.contains(QStringLiteral("] RX: <1B>[2J<E9>\r\n")));
  EXPECT_TRUE(deploy_log_text.contains(QStringLiteral("] RX: next\r\n")));
  EXPECT_TRUE(deploy_log_text.endsWith(QStringLiteral("] RX: \r\n")));
  rx_log_add(QByteArray("\x01\x7f~"));
  // The flush writes out what is pending although no line end came. The second flush finds nothing
  // and adds no line, so the count stops at six.
  rx_log_flush();
  EXPECT_TRUE(deploy_log_text.endsWith(QStringLiteral("] RX: <01><7F>~\r\n")));
  rx_log_flush();
  EXPECT_EQ(deploy_log_text.count(QStringLiteral("RX: ")), 6);
}

// Cleaning works on text already decoded from the board's bytes. Unlike the console's terminal, it
// turns a bare CR into a line end instead of starting the line again, and it keeps TABs. ESC (
// loses two characters, so the B after it stays, and an ESC with nothing after it just goes.
TEST(PicoTextTest, CleaningDropsTerminalCodesAndKeepsTheCodePage) {
  struct Row {
    QByteArray received;
    QString cleaned;
  } rows[] = {
      {QByteArray("\x1b[2Jx"), QStringLiteral("x")},
      {QByteArray("\x1b(B"), QStringLiteral("B")},
      {QByteArray("a\x1b"), QStringLiteral("a")},
      {QByteArray("\x1b[1;32mgreen\x1b[0m\r\n> "), QStringLiteral("green\n> ")},
      {QByteArray("a\rb\r\nc\n"), QStringLiteral("a\nb\nc\n")},
      {QByteArray("t\tx\x07\x7f"), QStringLiteral("t\tx")},
      {QByteArray("caf\xe9 \x80 \x81!"), QString::fromUtf8("caf\u00e9 \u20ac !")},
      {QByteArray("a\0b", 3), QStringLiteral("ab")},
  };
  for (const Row& row : rows)
    EXPECT_EQ(clean_pico_text(pico_bytes_to_text(row.received)), row.cleaned) << row.received.toStdString();
}

// Ordered by number and not as text, so ttyACM9 comes before ttyACM10. ttyS0 and the name without
// a number are left out, and ttyUSB1 is listed once although it was given both with and without
// its folder.
TEST(PicoTextTest, PortsGoUsbAdaptersFirstEachByNumber) {
  const QStringList listed = {QStringLiteral("ttyACM10"), QStringLiteral("ttyS0"), QStringLiteral("ttyACM9"),
                              QStringLiteral("ttyUSB1"), QStringLiteral("ttyACM0"), QStringLiteral("ttyUSB0"),
                              QStringLiteral("ttyACMX"), QStringLiteral("/dev/ttyUSB1")};
  EXPECT_EQ(order_com_ports(listed),
            QStringList({QStringLiteral("/dev/ttyUSB0"), QStringLiteral("/dev/ttyUSB1"), QStringLiteral("/dev/ttyACM0"),
                         QStringLiteral("/dev/ttyACM9"), QStringLiteral("/dev/ttyACM10")}));
  EXPECT_EQ(com_ports_info_line(0), QStringLiteral("No COM ports found. Plug the Pico in, then click Refresh."));
  // Only the start and the end are compared, as the middle depends on the port that is set.
  EXPECT_TRUE(com_ports_info_line(2).startsWith(QStringLiteral("2 COM port(s) found. Tarvelo is set to ")));
  EXPECT_TRUE(com_ports_info_line(2).endsWith(QStringLiteral(".")));
}

TEST(PicoTextTest, RefreshKeepsATypedPathAndAnEmptyBoxTakesTheLast) {
  // This test has no fixture, so it brings up the desktop and the deploy window itself and
  // destroys the window at its end.
  start_test_desktop();
  make_deploy_window();
  fill_deploy_port_box({}, QStringLiteral("/dev/pts/7"));
  refresh_com_ports();
  EXPECT_EQ(deploy_port_box_text(), QStringLiteral("/dev/pts/7"));
  // Both the box and the saved port must be empty here, so that neither offers a name to keep.
  fill_deploy_port_box({}, QString());
  settings_record.options.deploy_port.clear();
  refresh_com_ports();
  // This machine's ports, whatever they are: the box takes the last listed.
  const QStringList ports = deploy_port_box_ports();
  EXPECT_EQ(deploy_port_box_text(), ports.isEmpty() ? QString() : ports.back());
  EXPECT_EQ(control_text(control_deploy_info_line), com_ports_info_line(ports.size()));
  destroy_window(window_deploy);
}

// Adds nothing to LinkFixture; it gives the tests of the open link a suite name of their own.
class PicoLinkTest : public LinkFixture {};

TEST_F(PicoLinkTest, BreakInStopsABusyBoardAndBothQuestionsAreAnswered) {
  // In this mode the board is busy with a program, so the questions further down can be answered
  // only if the break-in worked.
  board.mode = FakeBoard::running;
  EXPECT_TRUE(break_into_pico());
  EXPECT_GE(board.ctrl_c, 1);
  EXPECT_TRUE(logged(QStringLiteral("TX: <03>"))) << log();
  EXPECT_EQ(ask_pico(QStringLiteral("PRINT MM.DEVICE$"), 3000), QStringLiteral("PicoMite"));
  // Tells a real answer from silence, as a question that times out returns an empty text.
  EXPECT_FALSE(pico_answer_timed_out);
  EXPECT_EQ(ask_pico(QStringLiteral("PRINT MM.VER"), 3000), QStringLiteral("6.00.02"));
  EXPECT_TRUE(logged(QStringLiteral("TX: PRINT MM.VER<CR>"))) << log();
  EXPECT_TRUE(logged(QStringLiteral("RX: 6.00.02"))) << log();
  EXPECT_EQ(board.heard.right(13), QByteArray("PRINT MM.VER\r"));
}

TEST_F(PicoLinkTest, ASilentBoardGivesNoPromptInTheBreakInsTime) {
  board.mode = FakeBoard::dead;
  const int64_t start = milliseconds_now();
  EXPECT_FALSE(break_into_pico());
  // A full failed break-in takes the sum of its three times, 3000 ms. The next check allows 100 ms
  // on top, so an added wait or a retry would fail it.
  EXPECT_GE(milliseconds_now() - start, 250 + 250 + 2500);
  EXPECT_LT(milliseconds_now() - start, 250 + 250 + 2500 + 100);
  EXPECT_EQ(ask_pico(QStringLiteral("PRINT MM.VER"), 3000), QString());
  EXPECT_TRUE(pico_answer_timed_out);
}

// A "> " in the middle of output must not pass for a prompt, so it counts only after 300 ms
// without another byte. A wait of 250 ms is too short for that even though the prompt is there.
TEST_F(PicoLinkTest, APromptNeedsThreeHundredQuietMilliseconds) {
  board.send("\r\n> ");
  int64_t start = milliseconds_now();
  EXPECT_FALSE(wait_for_pico_prompt(250));
  EXPECT_GE(milliseconds_now() - start, 250);
  start = milliseconds_now();
  // The quiet time is counted afresh on each call. If the 250 ms before were carried over, this
  // would return after about 50.
  EXPECT_TRUE(wait_for_pico_prompt(1000));
  EXPECT_GE(milliseconds_now() - start, 300);
  EXPECT_LT(milliseconds_now() - start, 400);
}

// The click is already queued when the first wait begins. That wait finds it and sets
// deploy_cancel, which stays set, so the waits after it end as well: together they ask for 20
// seconds and must take less than 100 ms.
TEST_F(PicoLinkTest, CancelEndsEveryWaitAtItsNextPoll) {
  board.mode = FakeBoard::dead;
  post_control_event(window_deploy, control_deploy_cancel, control_change);
  const int64_t start = milliseconds_now();
  pico_wait(10000);
  EXPECT_TRUE(deploy_cancel);
  EXPECT_EQ(pico_read_byte(5000), -1);
  EXPECT_FALSE(wait_for_pico_prompt(5000));
  EXPECT_LT(milliseconds_now() - start, 100);
}

// The first two events are taken off the queue without being carried out, so neither a second
// deploy nor a refresh can begin in the middle of one.
TEST_F(PicoLinkTest, OtherEventsAreDroppedAndClosingTheWindowCancels) {
  post_menu_event(0, menu_deploy);
  post_control_event(window_deploy, control_deploy_refresh, control_change);
  pump_deploy_events();
  EXPECT_FALSE(deploy_cancel);
  EXPECT_TRUE(event_queue.empty());
  EventRecord close_window;
  close_window.kind = event_close;
  close_window.window = window_deploy;
  post_event(close_window);
  pump_deploy_events();
  EXPECT_TRUE(deploy_cancel);
}

// The board hangs up when it receives the question's line. The answer is empty as with silence,
// but it comes before the 3000 ms are over, and pico_port_lost rather than deploy_cancel is set,
// so the cause can be told apart.
TEST_F(PicoLinkTest, AHangUpEndsTheWaitAndClosesThePort) {
  board.hang_up_on_line = true;
  const int64_t start = milliseconds_now();
  EXPECT_EQ(ask_pico(QStringLiteral("PRINT MM.VER"), 3000), QString());
  EXPECT_LT(milliseconds_now() - start, 3000);
  EXPECT_EQ(pico_port, 0);
  EXPECT_TRUE(pico_port_lost);
  EXPECT_FALSE(deploy_cancel);
  bool went_away = false;
  for (const QString& text : log_texts()) went_away = went_away || text.startsWith(QStringLiteral("The port went away: "));
  EXPECT_TRUE(went_away) << log();
  EXPECT_FALSE(deploy_log_text.contains(QStringLiteral("(Cancel was pressed)")));
  // Later sends and waits do nothing.
  pico_send(QStringLiteral("RUN\r"));
  EXPECT_EQ(pico_read_byte(1000), -1);
}

TEST_F(PicoLinkTest, AnAnswerHoldsAtMostFourMegabytes) {
  // Two characters short of the limit, while the board sends 13. The wait must give up at once
  // instead of running its 5000 ms, and the text must not pass the limit, although a prompt is
  // among what was sent.
  pico_received_text = QString(pico_answer_limit - 2, QLatin1Char('x'));
  board.send("more text\r\n> ");
  const int64_t start = milliseconds_now();
  EXPECT_FALSE(wait_for_pico_prompt(5000));
  EXPECT_LT(milliseconds_now() - start, 100);
  EXPECT_LE(pico_received_text.size(), pico_answer_limit);
}

TEST_F(PicoLinkTest, ReceivedTextIsDecodedAsTheCodePage) {
  board.send(QByteArray("caf\xe9 \x80\r\n> "));
  EXPECT_TRUE(wait_for_pico_prompt(2000));
  EXPECT_EQ(clean_pico_text(pico_received_text), QString::fromUtf8("caf\u00e9 \u20ac\n> "));
  // The same bytes appear in the log by their codes, as it records what was received before any
  // decoding.
  EXPECT_TRUE(logged(QStringLiteral("RX: caf<E9> <80>"))) << log();
}

TEST_F(PicoLinkTest, OnlyATerminalIsOpened) {
  QTemporaryDir dir;
  // Named like a real port, to show that the name alone does not get a plain file opened.
  const QString file = dir.path() + QStringLiteral("/ttyACM0");
  ASSERT_TRUE(save_text_file(file, QStringLiteral("not a port")));
  struct Row {
    QString name;
    SerialError expected;
  } rows[] = {
      {file, serial_not_a_terminal},
      {dir.path(), serial_not_a_terminal},
      {QStringLiteral("/dev/null"), serial_not_a_terminal},
      {QStringLiteral("null"), serial_not_a_terminal},  // a bare name lies under /dev/
      {QStringLiteral("tarvelo-no-such-tty"), serial_no_such_port},
  };
  for (const Row& row : rows) {
    // Starts as success, so the failed call has to set the reason itself.
    SerialError error = serial_ok;
    EXPECT_FALSE(open_pico_port(row.name, error)) << row.name.toStdString();
    EXPECT_EQ(error, row.expected) << row.name.toStdString();
    EXPECT_EQ(pico_port, 0);
  }
}

TEST_F(PicoLinkTest, TheDeployLogFileIsTheUsersAlone) {
  // Fills the log with lines sent and received before it is saved.
  EXPECT_TRUE(ask_pico(QStringLiteral("PRINT MM.DEVICE$"), 3000) == QStringLiteral("PicoMite"));
  ASSERT_TRUE(save_deploy_log());
  QByteArray saved;
  ASSERT_TRUE(read_whole_file(deploy_log_path(), 1 << 20, saved));
  EXPECT_EQ(saved, deploy_log_text.toUtf8());
  struct stat status {};
  ASSERT_EQ(stat(deploy_log_path().toLocal8Bit().constData(), &status), 0);
  // Read and write for the owner and nothing for anyone else; the mask leaves out the bits for the
  // kind of file.
  EXPECT_EQ(status.st_mode & 0777, 0600u);
  // Four places before the point, the last always a digit, and three after it make up the eight of
  // the time field.
  static const QRegularExpression form(QStringLiteral("^\\[[ 0-9]{3}[0-9]\\.[0-9]{3}\\] (TX|RX): "));
  for (const QString& line : deploy_log_text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
    EXPECT_TRUE(form.match(line).hasMatch()) << line.toStdString();
}

}  // namespace
}  // namespace tarvelo
