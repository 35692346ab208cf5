// The whole Check and Deploy job against the pretend board on a
// pseudo-terminal, in the running application: identify, check, confirm,
// write, read back, RUN, and the end with its port, log and monitor.
#include <gtest/gtest.h>
#include <QFile>
#include <QRegularExpression>
#include "device_link/check_and_deploy.h"
#include "device_link/deploy_window.h"
#include "device_link/monitor.h"
#include "device_link/fake_board.h"
#include "environment/app_fixture.h"
#include "environment/boards.h"
#include "environment/program_check.h"
#include "interpreter/console.h"
#include "platform/dialogs.h"
#include "platform/files.h"

// Failures show the texts, not their code units.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace tarvelo {
namespace {

// Holds a blank line inside and one too many at the end, so the tests see both handled. The check
// counts 4 lines and 33 bytes: 7 + 0 + 5 + 15 characters of text, with three CR LF pairs between
// the lines and none after the last.
const QString sample = QStringLiteral("' blink\r\nx = 1\r\n\r\nPRINT \"x is\"; x\r\n\r\n");
// The sample as the board keeps it: LF line ends made CR LF, one more at the end.
const QByteArray sample_kept = "' blink\r\nx = 1\r\n\r\nPRINT \"x is\"; x\r\n";

class CheckAndDeployTest : public AppTest {
 protected:
  // The options are set to known values after the base set-up, so a test changes just what it is
  // about: XMODEM, read-back on, no RUN, no saved port. Under the virtual clock wait_serial_port
  // moves the clock instead of waiting, so long timeouts cost no real time.
  void SetUp() override {
    AppTest::SetUp();
    reset_deploy_log();
    use_virtual_clock(0);
    OptionsSettings& o = settings_record.options;
    o.deploy_line_delay = 15;
    o.deploy_method = 0;
    o.deploy_verify = 1;
    o.deploy_run = 0;
    o.deploy_port.clear();
    board.open_pair();
  }
  // The monitor may hold the deploy port, so it stops first, then the link's port closes, then
  // whatever handle is left. The board's end goes after them, and the real clock returns before
  // the base fixture is taken down.
  void TearDown() override {
    if (monitoring_real_pico) stop_monitoring_real_pico(QString());
    close_pico_port();
    reset_serial_ports();
    board.close_pair();
    use_real_clock();
    AppTest::TearDown();
  }
  // The window shown with the settings' choices, the port typed, and
  // Check and Deploy pressed.
  void deploy(const QString& program, const QString& port = QString()) {
    // The text goes into the editor before the button event is posted, since the job takes the
    // program from there. The event is handled inside dispatch_waiting, so the results can be read
    // as soon as this returns.
    set_editor_text(program);
    show_deploy_window(1);
    // Tested with isNull, not isEmpty: a port of blanks is typed as given, which the preconditions
    // test needs, and leaving the argument out gives the board's own path.
    set_deploy_port_box_text(port.isNull() ? board.path : port);
    post_control_event(window_deploy, control_deploy_check_and_deploy, control_change);
    dispatch_waiting();
    board.drain();
  }
  QStringList log_texts() const { return deploy_log_texts(); }
  bool logged(const QString& text) const { return log_texts().contains(text); }
  // The lines appear in this order, others between them.
  ::testing::AssertionResult logged_in_order(const QStringList& lines) const {
    // The search goes forward through the log and never back, so a line found too early does not
    // count for a later place in the list.
    const QStringList texts = log_texts();
    qsizetype at = 0;
    for (const QString& line : lines) {
      while (at < texts.size() && texts[at] != line) ++at;
      if (at == texts.size())
        return ::testing::AssertionFailure() << "missing or out of order: " << line.toStdString() << "\n"
                                             << deploy_log_text.toStdString();
      // Steps past the line just matched, so a text listed twice, such as the two "TX: <03>",
      // needs two entries in the log.
      ++at;
    }
    return ::testing::AssertionSuccess();
  }
  // The rows in order are identify, check, the question, write, read-back and RUN, so row 3 is the
  // write and row 4 the read-back throughout these tests.
  QStringList results() const {
    QStringList rows;
    for (int row = 0; row < deploy_step_count; ++row) rows.append(deploy_step_result(row));
    return rows;
  }
  std::string log() const { return deploy_log_text.toStdString(); }
  // Looks anywhere in the received bytes, so callers add the CR where a command must be told from
  // the same word in other text.
  bool heard(const QByteArray& bytes) const { return board.heard.contains(bytes); }
  // Gives the first box whose text starts this way, or null. The pointer goes into shown_boxes, so
  // it must not be used after that list is cleared.
  const ShownBox* box_with(const QString& start) const {
    for (const ShownBox& box : shown_boxes)
      if (box.text.startsWith(start)) return &box;
    return nullptr;
  }
  // One board serves a whole test, so loops over several rows must clear what it heard or holds
  // where a check depends on it.
  FakeBoard board;
};

TEST_F(CheckAndDeployTest, AMatchingBoardTakesTheProgramByEitherMethodByteForByte) {
  struct Row {
    int method;
    const char* method_name;
    const char* write_line;
  };
  // The write line tells which method really ran, as the kept program is the same for both. The 35
  // kept bytes fit into one XMODEM block of 128.
  const Row rows[] = {{0, "XMODEM", "TX: 1 block(s), all ACKed"},
                      {1, "AUTOSAVE", "TX: <1A> (Ctrl+Z: end of AUTOSAVE)"}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.method_name);
    settings_record.options.deploy_method = row.method;
    // Without this the second method would pass on the program the first one left behind.
    board.program.clear();
    deploy(sample);
    EXPECT_EQ(board.program, sample_kept);
    // The check counts 4 lines but the read-back compares 3, because the blank line in the middle
    // is left out of the comparison.
    EXPECT_EQ(results(), QStringList({QStringLiteral("OK: PicoMite, MMBasic 6.00.02"),
                                      QStringLiteral("OK: no problems (4 lines, 33 bytes)"), QStringLiteral("OK"),
                                      QStringLiteral("OK"), QStringLiteral("OK: all 3 lines match"),
                                      QStringLiteral("not asked for")}));
    // The time in the first line changes from run to run, so its shape is matched and not its
    // value.
    static const QRegularExpression opening(
        QStringLiteral("^Tarvelo Ver 1\\.1a Check and Deploy, \\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d$"));
    ASSERT_FALSE(log_texts().isEmpty());
    EXPECT_TRUE(opening.match(log_texts().first()).hasMatch()) << log();
    // Other lines may stand between these, so the test fixes the order of the steps without
    // listing the entire log.
    EXPECT_TRUE(logged_in_order({
        QStringLiteral("Port ") + board.path + QStringLiteral(", method ") + row.method_name +
            QStringLiteral(", Tarvelo hardware ") + board_name,
        QStringLiteral("Opened ") + board.path + QStringLiteral(" (115200 8N1, DTR and RTS on)"),
        QStringLiteral("TX: <03>"), QStringLiteral("TX: <03>"), QStringLiteral("TX: <CR>"),
        QStringLiteral("TX: PRINT MM.DEVICE$<CR>"), QStringLiteral("TX: PRINT MM.VER<CR>"),
        QStringLiteral("The Pico says: MM.DEVICE$ = PicoMite, MM.VER = 6.00.02"),
        QStringLiteral("Check: no problems, 4 lines"), QString::fromLatin1(row.write_line),
        QStringLiteral("TX: LIST ALL<CR>"), QStringLiteral("Compare: Tarvelo has 3 line(s), the Pico listed 3"),
        QStringLiteral("Deployed"), QStringLiteral("Closed ") + board.path}));
    EXPECT_FALSE(logged(QStringLiteral("(Cancel was pressed)")));
    // RUN was not asked for, so the step's row says so and the command must not have reached the
    // board.
    EXPECT_FALSE(heard("RUN\r"));
    EXPECT_EQ(status_text, QStringLiteral("Deployed to PicoMite on ") + board.path);
    const ShownBox* question = box_with(QStringLiteral("Code good, deploy now?"));
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->title, QStringLiteral("Tarvelo - Deploy"));
    EXPECT_EQ(question->text, QStringLiteral("Code good, deploy now?\n\n4 lines to PicoMite (MMBasic 6.00.02) on ") +
                                  board.path + QStringLiteral(".\nThis replaces the program in the Pico's memory."));
    // Zero is the handle of no port: the job has given its port back by the time it ends.
    EXPECT_EQ(pico_port, 0);
    // The window can be used again, and the log is where it is saved.
    EXPECT_TRUE(control_enabled(control_deploy_check_and_deploy));
    EXPECT_FALSE(control_enabled(control_deploy_cancel));
    // Compared byte for byte with the log in memory, so the file must also have the lines written
    // last, after the port was closed.
    QFile saved(deploy_log_path());
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), deploy_log_text.toUtf8());
    // box_with returns the first match, so the next method would otherwise be judged by this one's
    // question.
    shown_boxes.clear();
  }
}

TEST_F(CheckAndDeployTest, TheHardwareComparisonGivesEachReason) {
  struct Row {
    const char* board;
    const char* device;
    const char* reasons;
  };
  // A device that names no chip counts as an RP2040: PicoMite against PicoMiteRP2350 is a
  // mismatch, against PicoMiteRP2040 it is none. When several reasons apply they are joined by
  // semicolons in a fixed order, board kind, chip, then keyboard, as the last row shows. An empty
  // text means the two match.
  const Row rows[] = {
      {"PicoMiteRP2040", "PicoMite", ""},
      {"PicoMiteRP2040", "", "the Pico didn't say what it is (PRINT MM.DEVICE$ gave nothing)"},
      {"WebMiteRP2040", "PicoMite RP2040", "Tarvelo is set to a WebMite"},
      {"PicoMiteHDMI", "PicoMite", "Tarvelo is set to an HDMI board"},
      {"PicoMiteHDMI RP2350", "PicoMite HDMI RP2350", ""},
      {"PicoMiteVGA", "PicoMite", "Tarvelo is set to a VGA board"},
      {"PicoMiteRP2040", "WebMite", "the Pico runs a different firmware (WebMite)"},
      {"PicoMiteRP2040", "PicoMite RP2350", "the Pico is an RP2350 but Tarvelo is set to RP2040"},
      {"PicoMiteRP2350", "PicoMite", "the Pico is an RP2040 but Tarvelo is set to RP2350"},
      {"PicoMiteRP2350", "PicoMite RP2350", ""},
      {"PicoMite", "PicoMite USB", "the Pico has the USB keyboard firmware"},
      {"WebMiteRP2350", "PicoMite USB", "Tarvelo is set to a WebMite; the Pico is an RP2040 but Tarvelo is set to "
                                        "RP2350; the Pico has the USB keyboard firmware"},
  };
  // The loop overwrites the program's own board name directly, so it is put back afterwards.
  const QString kept = board_name;
  for (const Row& row : rows) {
    board_name = QString::fromLatin1(row.board);
    EXPECT_EQ(compare_pico_hardware(QString::fromLatin1(row.device)), QString::fromLatin1(row.reasons))
        << row.board << " / " << row.device;
  }
  board_name = kept;
}

TEST_F(CheckAndDeployTest, AMismatchAsksToCarryOnAndNoStopsBeforeTheCheck) {
  board.device = "WebMite";
  // The same mismatch is met twice, once for each answer, so boxes and program are cleared at the
  // top of the loop.
  for (int answer : {answer_no, answer_yes}) {
    SCOPED_TRACE(answer == answer_yes ? "yes" : "no");
    shown_boxes.clear();
    board.program.clear();
    scripted_answers = {answer};
    deploy(sample);
    const QString reason = QStringLiteral("the Pico runs a different firmware (WebMite)");
    EXPECT_EQ(deploy_step_result(0), QStringLiteral("MISMATCH: WebMite 6.00.02"));
    EXPECT_TRUE(logged(QStringLiteral("Hardware mismatch: ") + reason)) << log();
    // Asserted, not just expected, because front() on an empty list would be undefined.
    ASSERT_FALSE(shown_boxes.empty());
    // The mismatch question has to be the first box, ahead of the one that asks whether to deploy.
    EXPECT_EQ(shown_boxes.front().kind, box_yes_no);
    EXPECT_EQ(shown_boxes.front().text, QStringLiteral("The Pico doesn't match Tarvelo's hardware:\n\nPico: WebMite "
                                                       "(MMBasic 6.00.02)\nTarvelo: ") +
                                            board_name + QStringLiteral("\n\n") + reason +
                                            QStringLiteral(".\n\nCarry on anyway?"));
    if (answer == answer_no) {
      EXPECT_TRUE(logged(QStringLiteral("Stopped: hardware mismatch")));
      // The check's row stays empty: after No the program is not even checked, though the port
      // still has to be closed.
      EXPECT_EQ(deploy_step_result(1), QString());
      EXPECT_FALSE(heard("XMODEM RECEIVE"));
      EXPECT_TRUE(logged(QStringLiteral("Closed ") + board.path));
    } else {
      // After Yes the job goes its full way, check and question included, and the mismatch does
      // not change what is written.
      EXPECT_EQ(board.program, sample_kept);
      EXPECT_TRUE(logged(QStringLiteral("Deployed")));
    }
  }
}

TEST_F(CheckAndDeployTest, WhatStopsTheJobBeforeAnythingIsWritten) {
  struct Row {
    const char* name;
    QString program;
    QString port;  // null: the board's
    FakeBoard::Mode mode;
    // The step at which the job must stop; the rows after it are expected to be empty.
    int row;
    QString result;
    QString box_start;  // an error box shown, or empty
    const char* log_line;
  };
  // Has a slash, so it is used as a full path, and open_serial_port fails on it at stat, before Qt
  // is asked to open anything.
  const QString missing = QStringLiteral("/dev/tarvelo-no-such-port");
  // Two rows stop at the check and two at identifying the board, one without a port and one with a
  // port but a silent board. A program of blank lines and blanks counts as empty and shows no box
  // of its own.
  const Row rows[] = {
      {"problems", QStringLiteral("FOR i = 1 TO 3\nPRINT i\n"), QString(), FakeBoard::at_prompt, 1,
       QStringLiteral("FAILED: 1 problem(s), marked in the code"), QStringLiteral("1 problem(s) found:"),
       "Check found 1 problem(s): nothing was sent"},
      {"empty", QStringLiteral("\n\n  \n"), QString(), FakeBoard::at_prompt, 1,
       QStringLiteral("FAILED: the code window is empty"), QString(), nullptr},
      {"no port", sample, missing, FakeBoard::at_prompt, 0, QStringLiteral("FAILED: could not open ") + missing,
       QStringLiteral("Could not open ") + missing +
           QStringLiteral(".\n\nIs another program (Tera Term, MMCC, PuTTY, a Serial Monitor) using it?"),
       nullptr},
      {"no prompt", sample, QString(), FakeBoard::dead, 0, QStringLiteral("FAILED: no > prompt from the Pico"),
       QStringLiteral("The Pico on "), nullptr},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    shown_boxes.clear();
    // The board is shared by the rows, so bytes heard in one must not be counted against the next.
    board.heard.clear();
    board.mode = row.mode;
    deploy(row.program, row.port);
    EXPECT_EQ(deploy_step_result(row.row), row.result) << log();
    // This also shows that a new job wipes old results: "no port" stops at row 0, right after
    // "empty" had filled row 1.
    for (int later = row.row + 1; later < deploy_step_count; ++later) EXPECT_EQ(deploy_step_result(later), QString());
    EXPECT_FALSE(heard("XMODEM RECEIVE"));
    // The program is never cleared in this loop, so a write by an earlier row would show here too.
    EXPECT_EQ(board.program, QByteArray());
    if (!row.box_start.isEmpty()) EXPECT_NE(box_with(row.box_start), nullptr) << row.box_start.toStdString();
    if (row.log_line) EXPECT_TRUE(logged(QString::fromLatin1(row.log_line))) << log();
    // The question comes after the check, so a job stopped this early must not have asked it.
    EXPECT_EQ(box_with(QStringLiteral("Code good")), nullptr);
    EXPECT_EQ(pico_port, 0);
    EXPECT_TRUE(control_enabled(control_deploy_check_and_deploy));
    board.mode = FakeBoard::at_prompt;
  }
}

TEST_F(CheckAndDeployTest, NoAtTheQuestionSendsNothing) {
  // The board matches here, so no mismatch question comes first and this answer goes to the deploy
  // question.
  scripted_answers = {answer_no};
  deploy(sample);
  EXPECT_EQ(deploy_step_result(2), QStringLiteral("cancelled"));
  EXPECT_TRUE(logged(QStringLiteral("Not deployed: cancelled at the question")));
  EXPECT_FALSE(heard("XMODEM RECEIVE"));
  // Saying No is still an orderly end: the port opened for identifying the board is closed again.
  EXPECT_TRUE(logged(QStringLiteral("Closed ") + board.path));
}

TEST_F(CheckAndDeployTest, CancelEndsTheStepItWaitsInAndTheJobGoesToItsEnd) {
  struct Row {
    const char* line;
    int row;
    QString result;
    bool written;
  };
  // Each line is the command during which Cancel comes, one for each of four steps. From LIST ALL
  // on the program is already in the board, so cancelling does not undo it. At RUN the command has
  // gone out, so the step still reads as started.
  const Row rows[] = {
      {"PRINT MM.DEVICE$", 0, QStringLiteral("cancelled"), false},
      {"XMODEM RECEIVE", 3, QStringLiteral("FAILED (see the log)"), false},
      {"LIST ALL", 4, QStringLiteral("FAILED: no listing came back"), true},
      {"RUN", 5, QStringLiteral("started: watch it in the console (Monitor real-world device)"), true},
  };
  // Without RUN asked for, the last row would never reach its command and row 5 would not have a
  // reason to report.
  settings_record.options.deploy_run = 1;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.line);
    shown_boxes.clear();
    board.program.clear();
    // A job cut short can leave the board in the middle of a transfer or a run, so it is put back
    // to its prompt for the next row.
    board.mode = FakeBoard::at_prompt;
    board.cancel_on_line = row.line;
    deploy(sample);
    EXPECT_EQ(deploy_step_result(row.row), row.result) << log();
    // Both sides are booleans, so this also fails when a program was written that should not have
    // been.
    EXPECT_EQ(board.program == sample_kept, row.written);
    EXPECT_TRUE(logged(QStringLiteral("(Cancel was pressed)"))) << log();
    // A cancelled job never hands the port on.
    EXPECT_TRUE(logged(QStringLiteral("Closed ") + board.path)) << log();
    // RUN normally hands the port to the monitor; after Cancel it must not, even though the
    // program was started.
    EXPECT_EQ(monitoring_real_pico, 0);
    if (row.row == 3) {
      EXPECT_NE(box_with(QStringLiteral("Writing the program failed. The log shows what happened.\n\nYou could try "
                                        "the AUTOSAVE method instead.")),
                nullptr);
      EXPECT_TRUE(logged(QStringLiteral("Write failed")));
    }
    // A missing listing counts as a failed read-back, so the program is written but not run.
    if (row.row == 4) EXPECT_EQ(deploy_step_result(5), QStringLiteral("not started: the read-back didn't match"));
  }
}

TEST_F(CheckAndDeployTest, RunFollowsOnlyAMatchOrAWriteWithoutReadBack) {
  struct Row {
    const char* name;
    int verify;
    QByteArray listing;
    bool run_sent;
    QString read_back;
    QString run_result;
  };
  const Row rows[] = {
      {"match", 1, QByteArray(), true, QStringLiteral("OK: all 3 lines match"),
       QStringLiteral("started: watch it in the console (Monitor real-world device)")},
      {"no read-back", 0, QByteArray(), true, QStringLiteral("skipped"),
       QStringLiteral("started: watch it in the console (Monitor real-world device)")},
      {"one line differs", 1, "' blink\r\nx = 2\r\nPRINT \"x is\"; x\r\n", false,
       QStringLiteral("1 line(s) differ, 2 match (see the log)"), QStringLiteral("not started: the read-back didn't match")},
      {"no listing", 1, "Error : Not at the prompt\r\n", false, QStringLiteral("FAILED: no listing came back"),
       QStringLiteral("not started: the read-back didn't match")},
  };
  settings_record.options.deploy_run = 1;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // A row that sent RUN left the monitor on the board's port; it is stopped so the next deploy
    // starts without one.
    if (monitoring_real_pico) stop_monitoring_real_pico(QString());
    // RUN heard in an earlier row would otherwise pass for this row's.
    board.heard.clear();
    board.mode = FakeBoard::at_prompt;
    board.listing_override = row.listing;
    settings_record.options.deploy_verify = row.verify;
    deploy(sample);
    EXPECT_EQ(heard("RUN\r"), row.run_sent) << log();
    EXPECT_EQ(deploy_step_result(4), row.read_back) << log();
    EXPECT_EQ(deploy_step_result(5), row.run_result);
    if (row.run_sent) {
      EXPECT_TRUE(logged(QStringLiteral("Deployed")));
    } else {
      // The write itself succeeded, so the job still says Deployed, and both the log and the
      // status line add the doubt.
      EXPECT_TRUE(logged(QStringLiteral("Deployed, but the read-back differs")));
      EXPECT_EQ(status_text, QStringLiteral("Deployed to ") + board.path +
                                 QStringLiteral(", but the read-back differs: see the Deploy log"));
    }
  }
}

TEST_F(CheckAndDeployTest, TheMonitorLendsOnlyItsOwnPortAndGetsTheStartedProgramsPort) {
  struct Row {
    const char* name;
    bool same_port;
    int run;
    bool handed_over;
    const char* other_stop;  // how the monitor on the other port ended, or null
  };
  // The port is handed over whenever RUN was sent, whichever port was watched before. A monitor on
  // another port is left alone without RUN and ended with it, since just one port can be
  // monitored.
  const Row rows[] = {
      {"same port, no RUN", true, 0, false, nullptr},
      {"same port, RUN", true, 1, true, nullptr},
      {"other port, no RUN", false, 0, false, nullptr},
      {"other port, RUN", false, 1, true, "Check and Deploy started the program on "},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // A second board with its own pair gives the monitor a port that is not the deploy port. It is
    // made anew for each row and closed at the end of the loop.
    FakeBoard other;
    other.open_pair();
    board.mode = FakeBoard::at_prompt;
    board.heard.clear();
    // The console is searched for whole lines below, so the stop messages of earlier rows must be
    // gone.
    console_lines.clear();
    // This setting is the port the monitor opens. The deploy call afterwards types the board's own
    // path, so the two can differ.
    settings_record.options.deploy_port = row.same_port ? board.path : other.path;
    ASSERT_TRUE(start_monitoring_real_pico(0));
    // Noted before the deploy, because handing over changes the name the monitor goes by.
    const QString watched = monitor_port_name;
    settings_record.options.deploy_run = row.run;
    deploy(sample);
    EXPECT_TRUE(logged(QStringLiteral("Deployed"))) << log();
    EXPECT_EQ(board.program, sample_kept);
    const QString lent = QStringLiteral("--- Stopped monitoring ") + board.path +
                         QStringLiteral(" (lent to Check and Deploy) ---");
    // The monitor gives way just when it holds the very port the job needs; on another port it has
    // nothing to lend.
    EXPECT_EQ(console_lines.contains(lent), row.same_port) << console_lines.join(u'\n').toStdString();
    EXPECT_EQ(logged(QStringLiteral("Handing ") + board.path +
                     QStringLiteral(" to the console (Monitor real-world device)")),
              row.handed_over);
    // The job ends in one of two ways, closing the port or handing it over, and the log must show
    // one and not the other.
    EXPECT_EQ(logged(QStringLiteral("Closed ") + board.path), !row.handed_over);
    // The monitor ends on the deploy port unless it watched another one
    // and nothing was handed over.
    ASSERT_EQ(monitoring_real_pico, 1);
    EXPECT_EQ(monitor_port_name, row.same_port || row.handed_over ? board.path : watched);
    if (row.other_stop)
      EXPECT_TRUE(console_lines.contains(QStringLiteral("--- Stopped monitoring ") + other.path + QStringLiteral(" (") +
                                         row.other_stop + board.path + QStringLiteral(") ---")))
          << console_lines.join(u'\n').toStdString();
    // The monitor may be on the other board's port, so it stops before that pair is closed.
    stop_monitoring_real_pico(QString());
    other.close_pair();
  }
}

TEST_F(CheckAndDeployTest, SecretsNeverReachTheLogItsViewOrTheClipboard) {
  // Both sides are set to a WebMite, so the hardware comparison finds nothing and no mismatch
  // question gets in the way.
  select_board(static_cast<int>(board_names.indexOf(QStringLiteral("WebMiteRP2040"))));
  ASSERT_EQ(board_name, QStringLiteral("WebMiteRP2040"));
  board.device = "WebMite";
  // The third line is no network statement, but it has a secret inside a longer literal; that copy
  // must be masked as well.
  const QString program = QStringLiteral(
      "OPTION WIFI \"HomeNet\", \"hunter2pass\"\n"
      "WEB MQTT CONNECT \"broker.example\", 1883, \"mqttuser\", \"s3cret!\"\n"
      "PRINT \"HomeNet is a word\"\n");
  // A listing that differs in every line logs the lines as written.
  board.listing_override = "REM other\r\n";
  // AUTOSAVE logs the lines it types, so the secrets would show up in the TX lines as well as in
  // the comparison.
  settings_record.options.deploy_method = 1;
  deploy(program);
  // The searches for secrets below would pass on an empty log too. This proves the line was logged
  // and masked, and the test stops here if it was not.
  ASSERT_TRUE(logged(QStringLiteral("TX: OPTION WIFI \"***\", \"***\"<CR>"))) << log();
  // The read-back report quotes the program's lines by another way than the TX lines, so its
  // masking is checked on its own. The number 1883 is no literal and stays readable.
  EXPECT_TRUE(logged(QStringLiteral("  Tarvelo 2: WEB MQTT CONNECT \"***\", 1883, \"***\", \"***\""))) << log();
  copy_deploy_log();
  EXPECT_EQ(status_text, QStringLiteral("Deploy log copied to the clipboard"));
  QFile file(deploy_log_path());
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QString saved = QString::fromUtf8(file.readAll());
  const QString shown = control_text(control_deploy_log);
  // Each secret is looked for in four places: the log in memory, the saved file, the window's view
  // and the clipboard.
  for (const char* secret : {"HomeNet", "hunter2pass", "broker.example", "mqttuser", "s3cret!"}) {
    SCOPED_TRACE(secret);
    EXPECT_FALSE(deploy_log_text.contains(QLatin1String(secret)));
    EXPECT_FALSE(saved.contains(QLatin1String(secret)));
    EXPECT_FALSE(shown.contains(QLatin1String(secret)));
    EXPECT_FALSE(clipboard_text().contains(QLatin1String(secret)));
  }
  // The board got the real text.
  EXPECT_TRUE(heard("OPTION WIFI \"HomeNet\", \"hunter2pass\"\r"));
  // The mask keeps the read, write and run bits of owner, user, group and others. Read and write
  // for owner and user alone means nobody else on the system can open the log.
  EXPECT_EQ(QFile::permissions(deploy_log_path()) & 0x7777,
            QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
}

TEST_F(CheckAndDeployTest, TheSecretsAreTheLiteralsOfTheThreeStatements) {
  struct Row {
    const char* program;
    QStringList secrets;
  };
  // Keywords match in any case, and a colon ends the statement, so "shown" in the second row is no
  // secret. Statement words inside a string or a comment do not count, nor does a literal in a
  // comment after the statement. WEB TCP CLIENT is none of the three statements, so its host is
  // not taken.
  const Row rows[] = {
      {"OPTION WIFI \"net\", \"pw\"", {QStringLiteral("net"), QStringLiteral("pw")}},
      {"web connect \"a\",\"bb\" : PRINT \"shown\"", {QStringLiteral("bb"), QStringLiteral("a")}},
      {"PRINT \"OPTION WIFI \" ; \"x\"", {}},
      {"' OPTION WIFI \"x\"", {}},
      {"WEB MQTT CONNECT \"host\", 1883, \"user\", \"pass\" ' \"note\"",
       {QStringLiteral("host"), QStringLiteral("user"), QStringLiteral("pass")}},
      {"WEB TCP CLIENT \"host\", 80", {}},
  };
  for (const Row& row : rows) {
    QStringList got = program_secrets(QString::fromLatin1(row.program));
    QStringList want = row.secrets;
    // Both lists are sorted because the order is no part of what is tested; the second row even
    // names "bb" before "a".
    got.sort();
    want.sort();
    EXPECT_EQ(got, want) << row.program;
  }
}

TEST_F(CheckAndDeployTest, MaskingFollowsTheQuotesAsTheLinePairsThem) {
  struct Row {
    const char* text;
    const char* masked;
  };
  // "a" short, so masked only as a literal; "long" is masked anywhere.
  deploy_log_secrets = QStringList{QStringLiteral("long"), QStringLiteral("a")};
  // In "x = a + along" the long secret is found inside a word, giving a***, while the single a
  // outside quotes stays as it is. An empty literal has nothing to mask.
  const Row rows[] = {
      {"WEB CONNECT \"a\", \"long\"", "WEB CONNECT \"***\", \"***\""},
      // The closing quote of "b" and the opening one of "a" are no pair.
      {"PRINT \"b\"a\"a\"", "PRINT \"b\"***\"***\""},
      {"PRINT \"b\"a\"c\"", "PRINT \"b\"***\"c\""},
      {"x = a + along", "x = a + a***"},
      // An open quote pairs nothing; the next line starts outside.
      {"PRINT \"a\n\"a\"", "PRINT \"a\n\"***\""},
      {"PRINT \"\"", "PRINT \"\""},
  };
  for (const Row& row : rows) EXPECT_EQ(mask_deploy_secrets(QString::fromLatin1(row.text)), QString::fromLatin1(row.masked)) << row.text;
}

TEST_F(CheckAndDeployTest, ThePreconditionsAskForAPortAndAStoppedProgram) {
  // Three blanks are not a null string, so they are really typed into the box; trimmed they come
  // to nothing and the job is refused.
  deploy(sample, QStringLiteral("   "));
  ASSERT_FALSE(shown_boxes.empty());
  EXPECT_EQ(shown_boxes.back().text, QStringLiteral("Choose the Pico's COM port first."));
  EXPECT_EQ(shown_boxes.back().title, QStringLiteral("Tarvelo - Deploy"));
  // The refusal comes before the job writes its opening line, so the log stays empty.
  EXPECT_TRUE(deploy_log_text.isEmpty());
  // A running simulation is stopped first.
  start_program(endless_loop);
  // Deploying does not stop the running program, it refuses and tells the user to. The test has to
  // end the run itself before the last deploy.
  ASSERT_NE(run_state, 0);
  deploy(sample);
  EXPECT_EQ(shown_boxes.back().text, QStringLiteral("Stop the program in Tarvelo first."));
  EXPECT_EQ(status_text, QStringLiteral("Stop the program before deploying it"));
  EXPECT_TRUE(deploy_log_text.isEmpty());
  // Neither refusal may have opened the port and sent anything, so the board has heard nothing in
  // the whole test so far.
  EXPECT_EQ(board.heard, QByteArray());
  end_program_run(QStringLiteral("Stopped"));
  // The port as typed, trimmed, never upper-cased.
  deploy(sample, QStringLiteral("  ") + board.path + QStringLiteral(" "));
  // The setting keeps the trimmed path. Device paths are case-sensitive here, so an upper-cased
  // one would no longer open.
  EXPECT_EQ(settings_record.options.deploy_port, board.path);
  EXPECT_TRUE(logged(QStringLiteral("Deployed"))) << log();
}

TEST_F(CheckAndDeployTest, F2WithASavedPortThatIsNotListedOnlyShowsTheWindow) {
  // The path is a real port that would open, but a pseudo-terminal is not among the listed ports,
  // and that alone must keep the job from starting.
  settings_record.options.deploy_port = board.path;
  set_editor_text(sample);
  // Goes through the menu event and not the deploy helper, which would press the button itself.
  post_menu_event(window_main, menu_deploy);
  dispatch_waiting();
  EXPECT_TRUE(window_shown(window_deploy));
  // The window is up, but an empty log and a silent board show that no job ran.
  EXPECT_TRUE(deploy_log_text.isEmpty());
  EXPECT_EQ(board.heard, QByteArray());
  EXPECT_EQ(control_text(control_deploy_hardware_line),
            QStringLiteral("Tarvelo hardware: ") + board_name + QStringLiteral("   (change it with the Hardware button)"));
}

}  // namespace
}  // namespace tarvelo
