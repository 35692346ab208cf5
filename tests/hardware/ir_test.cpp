// The infrared receiver, IR SEND's loop back and what the IR Remote's
// buttons do, without the window.
#include "hardware/ir.h"
#include <QRegularExpression>
#include "hardware/peripherals.h"
#include "pins_fixture.h"

using namespace tarvelo;
using tarvelo_test::PinsFixture;

namespace {

// The receiver, its log and the remote's settings are globals that outlast a test, so both ends of
// a test reset the receiver and empty the log. Loop back on and device code "0" are the starting
// point the tests below count on.
struct IrTest : PinsFixture {
  void SetUp() override {
    PinsFixture::SetUp();
    ir_log_lines.clear();
    ir_loop_back = 1;
    ir_device_code_text = QStringLiteral("0");
    reset_ir_receiver();
  }
  void TearDown() override {
    reset_ir_receiver();
    ir_log_lines.clear();
    PinsFixture::TearDown();
  }
  // A receiver on GP5 listening into D and K for OnIR, as a running
  // program leaves it.
  void listen() {
    // The run leaves the pin and the variable names D and K behind; the lines after it set by hand
    // what a button press needs: a running program, a listening receiver and the routine's name in
    // capitals, as the status line shows it.
    run_program({"SETPIN GP5, IR", "IR D, K, OnIR", "SUB OnIR", "END SUB"});
    run_state = 1;
    ir_listening = 1;
    ir_interrupt = QStringLiteral("ONIR");
  }
};

TEST_F(IrTest, ButtonsAreLabelledWithTheirCodes) {
  EXPECT_EQ(ir_key_caption(0), QStringLiteral("CH-  (69)"));
  EXPECT_EQ(ir_key_caption(7), QStringLiteral("VOL+  (21)"));
  EXPECT_EQ(ir_key_caption(20), QStringLiteral("9  (74)"));
  // Going from index to code and back gives the same button only if no two buttons share a code.
  for (int k = 0; k < ir_key_count; ++k) EXPECT_EQ(ir_key_of_code(ir_key_codes[static_cast<size_t>(k)]), k);
  // 20 is a button's index, that of 9, but no button's code, so a lookup that mixed up the two
  // would show here.
  EXPECT_EQ(ir_key_of_code(20), -1);
}

TEST_F(IrTest, LogKeepsExactlyItsLast200LinesStamped) {
  for (int n = 0; n < 250; ++n) ir_remote_log(QStringLiteral("line ") + QString::number(n));
  ASSERT_EQ(ir_log_lines.size(), 200u);
  EXPECT_EQ(ir_log_lines.front().text, QStringLiteral("line 50"));
  EXPECT_EQ(ir_log_lines.back().text, QStringLiteral("line 249"));
  const QStringList text = ir_log_text();
  // The time is put in front when the text is asked for and isn't part of the stored line. Only
  // its form can be checked, as the clock differs from run to run.
  EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d  line 249$")).match(text.back()).hasMatch())
      << text.back().toStdString();
}

TEST_F(IrTest, ListeningStatusNamesPinVariablesAndRoutine) {
  EXPECT_EQ(ir_status_text, QStringLiteral("Waiting for SETPIN pin, IR and an IR dev, key, int command"));
  listen();
  // listen() sets the globals directly, so the status text has to be brought up to date by a call;
  // reset_peripherals() below does that itself.
  refresh_ir_status();
  EXPECT_EQ(ir_status_text, QStringLiteral("Receiver on GP5: codes go in D and K, then ONIR runs"));
  reset_peripherals();
  EXPECT_EQ(ir_listening, 0);
  EXPECT_EQ(ir_status_text, QStringLiteral("Waiting for SETPIN pin, IR and an IR dev, key, int command"));
}

TEST_F(IrTest, RefusedDeviceCodesReceiveNothing) {
  listen();
  // Both sides of the range are here, 65536 being one past the largest code, along with fractions,
  // non-numbers and hexadecimal notation.
  const char* refused[] = {"70000", "65536", "-1", "1.5", "", "abc", "nan", "inf", "-inf", "1E30", "0x10"};
  for (const char* text : refused) {
    // Emptied for each row, so that the message of the row before can't pass for this one's.
    ir_status_text.clear();
    type_ir_device_code(QString::fromLatin1(text));
    press_ir_remote_key(7);
    EXPECT_EQ(ir_status_text, QStringLiteral("The device code must be 0 to 65535")) << text;
    EXPECT_EQ(ir_pending, 0) << text;
  }
  // A refused press leaves no trace in the log either.
  EXPECT_TRUE(ir_log_lines.empty());
  // The largest code and a blank-padded one pass.
  type_ir_device_code(QStringLiteral(" 65535 "));
  press_ir_remote_key(7);
  EXPECT_EQ(ir_received_device, 65535);
}

TEST_F(IrTest, ButtonWithoutAListeningReceiverIsRefused) {
  press_ir_remote_key(7);
  EXPECT_EQ(ir_status_text, QStringLiteral("Run a program that uses SETPIN pin, IR and IR dev, key, int first"));
  listen();
  // The receiver still counts as listening here, so it is the stopped program alone that has the
  // press refused.
  run_state = 0;
  press_ir_remote_key(7);
  EXPECT_EQ(ir_pending, 0);
  EXPECT_TRUE(ir_log_lines.empty());
}

// There is room for one received code, not a queue: the second press replaces device 0, key 21
// with device 300, key 12, and the pending flag stays 1 instead of counting up.
TEST_F(IrTest, SecondCodeOverwritesOneNotServedYet) {
  listen();
  press_ir_remote_key(7);
  EXPECT_EQ(ir_pending, 1);
  EXPECT_EQ(ir_received_device, 0);
  // The press names the button by index 7, and what arrives is that button's code, 21. For button
  // 12 further down, index and code happen to be equal.
  EXPECT_EQ(ir_received_key, 21);
  EXPECT_EQ(ir_log_lines.back().text, QStringLiteral("Received: dev 0, key 21  (VOL+)"));
  type_ir_device_code(QStringLiteral("300"));
  press_ir_remote_key(12);
  EXPECT_EQ(ir_pending, 1);
  EXPECT_EQ(ir_received_device, 300);
  EXPECT_EQ(ir_received_key, 12);
  EXPECT_EQ(ir_log_lines.back().text, QStringLiteral("Received: dev 300, key 12  (1)"));
  // A refusal shown before gives way to the receiver's line.
  EXPECT_EQ(ir_status_text, QStringLiteral("Receiver on GP5: codes go in D and K, then ONIR runs"));
}

TEST_F(IrTest, LoopBackHandsTheSentCodeToTheRoutine) {
  run_program({"SETPIN GP5, IR", "IR D, K, OnIR", "IR SEND GP3, 1, 21", "PRINT \"after\"", "END", "SUB OnIR",
               "PRINT \"OnIR\"; D; K", "END SUB"});
  // "OnIR" comes before "after" because the routine runs between the IR SEND statement and the one
  // that follows it, with D and K already filled in.
  EXPECT_EQ(lines(), QStringList({QStringLiteral("OnIR 1 21"), QStringLiteral("after")}));
  // IR SEND labels its pin itself; the program has no SETPIN for GP3.
  EXPECT_EQ(pin_device_label[3], QStringLiteral("IR SEND"));
  // A looped back code adds no "Received" line of its own, unlike a button press.
  ASSERT_EQ(ir_log_lines.size(), 1u);
  EXPECT_EQ(ir_log_lines.back().text, QStringLiteral("IR SEND on GP3: dev 1, key 21"));
}

TEST_F(IrTest, LoopBackOffOnlyLogs) {
  ir_loop_back = 0;
  run_program({"SETPIN GP5, IR", "IR D, K, OnIR", "IR SEND GP3, 1, 21", "PRINT D; K", "END", "SUB OnIR",
               "PRINT \"OnIR\"", "END SUB"});
  // D and K were created as 0 by the IR statement and stay so, and the routine's line is absent:
  // nothing was received.
  EXPECT_EQ(lines(), QStringList({QStringLiteral(" 0 0")}));
  EXPECT_EQ(ir_log_lines.size(), 1u);
}

TEST_F(IrTest, ListeningCreatesMissingVariablesAndTakesTheLowestReceiver) {
  // GP9 is set up first and GP4 still wins, so the pin number decides and not the order of the
  // SETPIN statements. D2 exists and keeps its 7, while Kx is made with 0 and stored in capitals.
  run_program({"SETPIN GP9, IR", "SETPIN GP4, IR", "D2 = 7", "IR D2, Kx, OnIR", "PAUSE 1", "END", "SUB OnIR",
               "END SUB"});
  EXPECT_EQ(ir_receiver_pin, 4);
  EXPECT_EQ(global_number(QStringLiteral("D2")), 7);
  EXPECT_EQ(global_number(QStringLiteral("KX")), 0);
  EXPECT_EQ(ir_dev_variable, QStringLiteral("D2"));
  EXPECT_EQ(ir_key_variable, QStringLiteral("KX"));
}

TEST_F(IrTest, CloseStopsListeningAndDropsAPendingCode) {
  listen();
  press_ir_remote_key(0);
  // Without a code waiting, the check for 0 after IR CLOSE would prove nothing.
  ASSERT_EQ(ir_pending, 1);
  EXPECT_EQ(statement_error(QStringLiteral("IR CLOSE")), "");
  EXPECT_EQ(ir_listening, 0);
  EXPECT_EQ(ir_pending, 0);
  // Closing ends the listening only; GP5 keeps its label as a receiver pin.
  EXPECT_EQ(pin_device_label[5], QStringLiteral("IR"));
}

}  // namespace
