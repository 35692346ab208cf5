// The Check and Deploy job from its preconditions to its end: the six
// steps, their results and log lines, the questions and error boxes, and
// handing the port to the console's monitor. The bytes on the line are
// serial_link's, the write xmodem's or autosave_send's, the compare
// read_back's; the window's controls are deploy_window's.

#include "device_link/check_and_deploy.h"
#include <QDateTime>
#include "device_link/autosave_send.h"
#include "device_link/deploy_log.h"
#include "device_link/deploy_window.h"
#include "device_link/monitor.h"
#include "device_link/read_back.h"
#include "device_link/serial_link.h"
#include "device_link/xmodem.h"
#include "environment/boards.h"
#include "environment/code_window.h"
#include "environment/program_check.h"
#include "environment/settings.h"
#include "environment/status_bar.h"
#include "interpreter/files.h"
#include "interpreter/program.h"
#include "interpreter/run.h"
#include "platform/dialogs.h"

namespace tarvelo {

namespace {

QString deploy_title() { return box_title(QStringLiteral("Deploy")); }

// Rows count from 0, so the step the comments here call 4 is row 3. A later text for the same row
// replaces the earlier one, as "sending ..." gives way to "OK".
void step(int row, const QString& text) { set_deploy_step_result(row, text); }

// What the job found out, for the later steps and the end.
struct DeployJob {
  QString port;
  QString device;
  // Empty when the Pico gave no usable answer; compare_pico_hardware turns that into a reason of
  // its own.
  QString version;
  QString text;
  int64_t lines = 0;
  // Set only once RUN has been sent. end_job reads it to choose between handing the port to the
  // console and closing it.
  bool started = false;
  // True when check_and_deploy stopped a monitor on this same port, so that end_job knows to bring
  // it back.
  bool monitor_was_on = false;
  // What arrived in the short wait after RUN. The monitor wasn't listening yet, so end_job feeds
  // it this text to keep the start of the output from being lost.
  QString first_output;
};

// Step 1; false when the job goes to the end.
bool connect_and_identify(DeployJob& job) {
  step(0, QStringLiteral("opening ") + job.port + QStringLiteral(" ..."));
  SerialError error = serial_ok;
  if (!open_pico_port(job.port, error)) {
    deploy_log_add(QStringLiteral("Could not open ") + job.port);
    step(0, QStringLiteral("FAILED: could not open ") + job.port);
    show_message_box(box_error, deploy_title(),
                     QStringLiteral("Could not open ") + job.port +
                         QStringLiteral(".\n\nIs another program (Tera Term, MMCC, PuTTY, a Serial Monitor) using it?"));
    return false;
  }
  deploy_log_add(QStringLiteral("Opened ") + job.port + QStringLiteral(" (115200 8N1, DTR and RTS on)"));
  pico_wait(300);
  // The two questions below are typed as commands, so they need the Pico at its prompt and not
  // inside a running program.
  if (!break_into_pico()) {
    step(0, QStringLiteral("FAILED: no > prompt from the Pico"));
    show_message_box(box_error, deploy_title(),
                     QStringLiteral("The Pico on ") + job.port +
                         QStringLiteral(" didn't give its > prompt after Ctrl+C.\n\nIs it the right port? Is the Pico's "
                                        "editor open, or is it waiting at a pause?\nThe log shows what came back."));
    return false;
  }
  job.device = ask_pico(QStringLiteral("PRINT MM.DEVICE$"), 3000).trimmed();
  job.version = ask_pico(QStringLiteral("PRINT MM.VER"), 3000).trimmed();
  // One test after both questions covers a Cancel or a lost port during either of them;
  // deploy_cancel then tells the two causes apart for the step's text.
  if (!pico_link_usable()) {
    step(0, deploy_cancel ? QStringLiteral("cancelled") : QStringLiteral("FAILED: the port went away"));
    return false;
  }
  deploy_log_add(QStringLiteral("The Pico says: MM.DEVICE$ = ") + job.device + QStringLiteral(", MM.VER = ") +
                 job.version);
  const QString reasons = compare_pico_hardware(job.device);
  if (reasons.isEmpty()) {
    step(0, QStringLiteral("OK: ") + job.device + QStringLiteral(", MMBasic ") + job.version);
    return true;
  }
  // The row keeps saying MISMATCH even when the user carries on, since a Yes below returns without
  // writing step 1 again.
  step(0, QStringLiteral("MISMATCH: ") + job.device + u' ' + job.version);
  deploy_log_add(QStringLiteral("Hardware mismatch: ") + reasons);
  const int answer = show_message_box(
      box_yes_no, deploy_title(),
      QStringLiteral("The Pico doesn't match Tarvelo's hardware:\n\nPico: ") + job.device + QStringLiteral(" (MMBasic ") +
          job.version + QStringLiteral(")\nTarvelo: ") + board_name + QStringLiteral("\n\n") + reasons +
          QStringLiteral(".\n\nCarry on anyway?"),
      icon_warning);
  if (answer == answer_yes) return true;
  deploy_log_add(QStringLiteral("Stopped: hardware mismatch"));
  return false;
}

// Step 2.
bool check_for_deploy(DeployJob& job) {
  step(1, QStringLiteral("checking ..."));
  reset_interpreter_state();
  // The mode is on only around check_program and is cleared before the result is looked at, so the
  // failure return below can't leave it set for an ordinary check.
  deploy_check_mode = 1;
  const int problems = check_program();
  deploy_check_mode = 0;
  if (problems >= 1) {
    step(1, QStringLiteral("FAILED: ") + QString::number(problems) + QStringLiteral(" problem(s), marked in the code"));
    deploy_log_add(QStringLiteral("Check found ") + QString::number(problems) +
                   QStringLiteral(" problem(s): nothing was sent"));
    report_check_problems(0);
    return false;
  }
  job.text = program_text_for_deploy();
  // The text has no trailing LF, so the lines are the LFs plus one: "A\nB" has one LF and counts
  // 2. An empty text would count 1, which is why emptiness is tested on the text itself.
  job.lines = job.text.count(u'\n') + 1;
  if (job.text.trimmed().isEmpty()) {
    step(1, QStringLiteral("FAILED: the code window is empty"));
    return false;
  }
  step(1, QStringLiteral("OK: no problems (") + QString::number(job.lines) + QStringLiteral(" lines, ") +
              QString::number(utf8_crlf_byte_count(job.text)) + QStringLiteral(" bytes)"));
  deploy_log_add(QStringLiteral("Check: no problems, ") + QString::number(job.lines) + QStringLiteral(" lines"));
  return true;
}

// Step 3.
bool confirm_deploy(const DeployJob& job) {
  // Starting from No sends a skipped question down the same path as a refused one: the row says
  // cancelled and nothing is written.
  int answer = answer_no;
  // A Cancel pressed since the last wait is not a Yes.
  if (!deploy_cancel)
    answer = show_message_box(box_yes_no, deploy_title(),
                              QStringLiteral("Code good, deploy now?\n\n") + QString::number(job.lines) +
                                  QStringLiteral(" lines to ") + job.device + QStringLiteral(" (MMBasic ") +
                                  job.version + QStringLiteral(") on ") + job.port +
                                  QStringLiteral(".\nThis replaces the program in the Pico's memory."),
                              icon_information);
  if (answer == answer_yes) return true;
  step(2, QStringLiteral("cancelled"));
  deploy_log_add(QStringLiteral("Not deployed: cancelled at the question"));
  return false;
}

// Step 4.
bool write_program(const DeployJob& job) {
  // Step 3 gets its OK here, once confirm_deploy has returned true; that function writes the row
  // only when the answer wasn't Yes.
  step(2, QStringLiteral("OK"));
  step(3, QStringLiteral("sending ..."));
  // Method 1 is AUTOSAVE; any other value falls to XMODEM, and the log's opening line in
  // check_and_deploy uses the same test.
  const bool autosave = settings_record.options.deploy_method == 1;
  const bool ok = autosave ? autosave_send_program(job.text) : xmodem_send_program(job.text);
  if (ok) {
    step(3, QStringLiteral("OK"));
    return true;
  }
  step(3, QStringLiteral("FAILED (see the log)"));
  deploy_log_add(QStringLiteral("Write failed"));
  // The Pico is left at its prompt, not inside XMODEM or AUTOSAVE.
  break_into_pico();
  show_message_box(box_error, deploy_title(),
                   QStringLiteral("Writing the program failed. The log shows what happened.") +
                       (autosave ? QString() : QStringLiteral("\n\nYou could try the AUTOSAVE method instead.")));
  return false;
}

// Steps 5 and 6.
void read_back_and_run(DeployJob& job) {
  const OptionsSettings& o = settings_record.options;
  // Zero means a full match or that no compare was asked for, so skipping the read-back doesn't
  // block RUN. A positive value counts differing lines, and a negative one means no listing came
  // back.
  int64_t differences = 0;
  if (o.deploy_verify) {
    step(4, QStringLiteral("LIST ALL ..."));
    int64_t matched = 0;
    differences = compare_listing(job.text, matched);
    if (differences < 0)
      step(4, QStringLiteral("FAILED: no listing came back"));
    else if (differences > 0)
      step(4, QString::number(differences) + QStringLiteral(" line(s) differ, ") + QString::number(matched) +
                  QStringLiteral(" match (see the log)"));
    else
      step(4, QStringLiteral("OK: all ") + QString::number(matched) + QStringLiteral(" lines match"));
  } else {
    step(4, QStringLiteral("skipped"));
  }
  // The four branches run from the strictest case down: ready to run, link lost or cancelled,
  // read-back not matching, and RUN not asked for. With 2 differences and RUN asked for, the third
  // one reports.
  if (o.deploy_run && differences == 0 && pico_link_usable()) {
    // Cleared first so that first_output holds only what came after RUN, without leftovers of the
    // listing.
    pico_received_text.clear();
    pico_send(QStringLiteral("RUN\r"));
    pico_wait(1500);
    job.first_output = pico_received_text;
    job.started = true;
    step(5, QStringLiteral("started: watch it in the console (Monitor real-world device)"));
  } else if (o.deploy_run && differences == 0) {
    step(5, QStringLiteral("not started: the port went away or Cancel was pressed"));
  } else if (o.deploy_run) {
    step(5, QStringLiteral("not started: the read-back didn't match"));
  } else {
    step(5, QStringLiteral("not asked for"));
  }
  // A missing listing (negative) is reported here as a differing read-back too. The program has
  // been written by now, so both outcomes say Deployed.
  if (differences != 0) {
    set_status_text(QStringLiteral("Deployed to ") + job.port +
                    QStringLiteral(", but the read-back differs: see the Deploy log"));
    deploy_log_add(QStringLiteral("Deployed, but the read-back differs"));
  } else {
    set_status_text(QStringLiteral("Deployed to ") + job.device + QStringLiteral(" on ") + job.port);
    deploy_log_add(QStringLiteral("Deployed"));
  }
}

// Runs after success and after a failure at any step, so it relies only on what the job recorded
// and on whether the port is still open. Saving the log comes after the last line added to it, and
// the busy state ends last.
void end_job(const DeployJob& job) {
  // A received line that hasn't seen its CR or LF yet is still held back; without this it would be
  // missing from the saved log.
  rx_log_flush();
  if (pico_port && job.started && !deploy_cancel) {
    deploy_log_add(QStringLiteral("Handing ") + job.port + QStringLiteral(" to the console (Monitor real-world device)"));
    // A monitor left on another port would keep that port open and unread.
    if (monitoring_real_pico)
      stop_monitoring_real_pico(QStringLiteral("Check and Deploy started the program on ") + job.port);
    // From here the port is no longer pico_port's. It belongs to the monitor if that starts, and
    // otherwise must be closed here, or it would stay open with no owner.
    const int port = hand_over_pico_port();
    if (start_monitoring_real_pico(port))
      monitor_terminal_feed(job.first_output);
    else
      close_serial_port(port);
  } else if (pico_port) {
    close_pico_port();
    deploy_log_add(QStringLiteral("Closed ") + job.port);
  }
  // Brings back the monitor that was stopped for the job. After a successful handover one is
  // already running, so this does nothing then. The 0 stands where the handover passes an open
  // port, as there is none to give.
  if (job.monitor_was_on && !monitoring_real_pico && !job.port.isEmpty()) start_monitoring_real_pico(0);
  if (deploy_cancel) deploy_log_add(QStringLiteral("(Cancel was pressed)"));
  save_deploy_log();
  set_deploy_busy(0);
}

}  // namespace

QString program_text_for_deploy() {
  QString text = get_program_text();
  // CRLF must go before the lone CR, or each CRLF would turn into two LFs and add an empty line.
  // "A\r\nB\r" becomes "A\nB\n", and the chop below leaves "A\nB".
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(u'\r', u'\n');
  while (text.endsWith(u'\n')) text.chop(1);
  return text;
}

// Looks for marker words in both names instead of comparing them whole. Spaces and case in the
// device's answer don't matter: "PicoMite VGA" is searched as "PICOMITEVGA". Each reason ends in
// "; " so that several can be joined.
QString compare_pico_hardware(const QString& device) {
  QString d = device;
  d.remove(u' ');
  d = d.toUpper();
  const QString b = board_name.toUpper();
  // Has to come before the word tests, since an empty name lacks every marker and would be
  // reported as the wrong board.
  if (d.isEmpty()) return QStringLiteral("the Pico didn't say what it is (PRINT MM.DEVICE$ gave nothing)");
  const auto has = [](const QString& text, const char* word) { return text.contains(QLatin1String(word)); };
  QString reasons;
  // At most one firmware reason is given, for the first marker found in the board's name. The last
  // branch is for a board with none of the three markers, where any of them in the device's answer
  // is a mismatch.
  if (has(b, "WEBMITE") && !has(d, "WEBMITE"))
    reasons += QStringLiteral("Tarvelo is set to a WebMite; ");
  else if (has(b, "HDMI") && !has(d, "HDMI"))
    reasons += QStringLiteral("Tarvelo is set to an HDMI board; ");
  else if (has(b, "VGA") && !has(d, "VGA"))
    reasons += QStringLiteral("Tarvelo is set to a VGA board; ");
  else if (!has(b, "WEBMITE") && !has(b, "HDMI") && !has(b, "VGA") &&
           (has(d, "WEBMITE") || has(d, "VGA") || has(d, "HDMI")))
    reasons += QStringLiteral("the Pico runs a different firmware (") + device + QStringLiteral("); ");
  // A device that doesn't mention 2350 is taken for an RP2040. A board name with neither number
  // gives no chip reason.
  if (has(d, "2350") && has(b, "2040"))
    reasons += QStringLiteral("the Pico is an RP2350 but Tarvelo is set to RP2040; ");
  else if (!has(d, "2350") && has(b, "2350"))
    reasons += QStringLiteral("the Pico is an RP2040 but Tarvelo is set to RP2350; ");
  // This goes one way only: a board with USB in its name and a Pico without it adds no reason.
  if (has(d, "USB") && !has(b, "USB")) reasons += QStringLiteral("the Pico has the USB keyboard firmware; ");
  // The question box puts its own full stop after the reasons, so the last separator is dropped.
  if (reasons.endsWith(QStringLiteral("; "))) reasons.chop(2);
  return reasons;
}

void check_and_deploy() {
  // This refusal and the empty port's return before the log, the busy state or the port are
  // touched, so they need no end_job.
  if (run_state != 0) {
    set_status_text(QStringLiteral("Stop the program before deploying it"));
    show_message_box(box_warning, deploy_title(), QStringLiteral("Stop the program in Tarvelo first."));
    return;
  }
  DeployJob job;
  job.port = deploy_port_box_text();
  if (job.port.isEmpty()) {
    show_message_box(box_warning, deploy_title(), QStringLiteral("Choose the Pico's COM port first."));
    return;
  }
  // Kept even if the job fails later; refresh_com_ports falls back on it when the box is empty.
  settings_record.options.deploy_port = job.port;
  // Only a monitor on this very port is in the way; it comes back after.
  if (monitoring_real_pico && monitor_port_name == job.port) {
    job.monitor_was_on = true;
    stop_monitoring_real_pico(QStringLiteral("lent to Check and Deploy"));
  }
  read_deploy_choices();
  // A Cancel left from an earlier job would otherwise make confirm_deploy refuse without asking.
  deploy_cancel = 0;
  // Sets the time that each log line's seconds count from, so it must come before the first
  // deploy_log_add.
  start_deploy_log();
  // Lines are masked as they are added, not when the log is saved, so the secrets must be known
  // before anything is logged. start_deploy_log doesn't clear the last job's list; this assignment
  // replaces it.
  deploy_log_secrets = program_secrets(program_text_for_deploy());
  reset_deploy_steps();
  set_deploy_busy(1);
  deploy_log_add(QStringLiteral("Tarvelo Ver 1.1a Check and Deploy, ") +
                 QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
  deploy_log_add(QStringLiteral("Port ") + job.port + QStringLiteral(", method ") +
                 (settings_record.options.deploy_method == 1 ? QStringLiteral("AUTOSAVE") : QStringLiteral("XMODEM")) +
                 QStringLiteral(", Tarvelo hardware ") + board_name);
  // The chain stops at the first step that returns false, so nothing is written without a clean
  // check and a Yes, and nothing is read back or run after a failed write.
  if (connect_and_identify(job) && check_for_deploy(job) && confirm_deploy(job) && write_program(job))
    read_back_and_run(job);
  end_job(job);
}

}  // namespace tarvelo
