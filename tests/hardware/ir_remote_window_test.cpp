// The IR Remote window in the running application: its buttons send the
// device code typed into its field to the listening program, its status
// line and log say what happened, and the log keeps its last 200 lines.

#include <gtest/gtest.h>
#include <QRegularExpression>
#include "environment/app_fixture.h"
#include "environment/numbers.h"
#include "hardware/control_places.h"
#include "hardware/ir.h"
#include "hardware/ir_remote_window.h"
#include "platform/desktop.h"

namespace tarvelo {
namespace {

// Clicks the remote's buttons and types its device code through posted events, then reads the
// result from the status line, the log and the console of a running program. Key codes are turned
// into button ids by ir_key_of_code, so tests name a key by the code it sends. A code reaches a
// program once that program is listening, which start_listening brings about and waits for. Events
// and program steps are handled in dispatch_waiting or run_passes_until, so checks come after one
// of these.
class IrRemoteWindowTest : public AppTest {
 protected:
  static QString status() { return control_text(control_ir_status); }
  static QStringList log_lines() {
    const QString text = control_text(control_ir_log);
    // Splitting an empty text would give one empty string, so an empty log is returned as an empty
    // list to make its size 0.
    return text.isEmpty() ? QStringList() : text.split(u'\n');
  }
  // What a user does: types the device code, then clicks the button.
  static void type_device_code(const QString& text) {
    set_control_text(control_ir_device_code, text);
    // The change is only posted here; it is handled, ahead of the click posted after it, when the
    // test next dispatches or runs passes.
    post_control_event(window_ir_remote, control_ir_device_code, control_change);
  }
  static void click_key(int code) { click_control(control_first_ir_key + ir_key_of_code(code)); }
  bool start_listening() {
    // The endless loop keeps the program alive so that its interrupt SUB can print what arrives.
    // The result is false if the receiver never starts listening, which the caller asserts on.
    start_program(QStringLiteral("SETPIN GP5, IR\nIR D, K, OnIr\nDO : LOOP\n"
                                 "SUB OnIr\n  PRINT \"got\"; D; K\nEND SUB\n"));
    return run_passes_until([] { return ir_listening != 0; });
  }
};

TEST_F(IrRemoteWindowTest, ButtonsFieldAndLoopBackStartAsTheRemoteDoes) {
  // The captions are in the order of the button ids, with the code each button sends in brackets,
  // so VOL+ at index 7 sends 21.
  const char* captions[] = {"CH-  (69)", "CH  (70)",  "CH+  (71)",  "|<<  (68)", ">>|  (64)", ">||  (67)",
                            "VOL-  (7)", "VOL+  (21)", "EQ  (9)",    "0  (22)",   "100+  (25)", "200+  (13)",
                            "1  (12)",   "2  (24)",   "3  (94)",    "4  (8)",    "5  (28)",   "6  (90)",
                            "7  (66)",   "8  (82)",   "9  (74)"};
  for (int k = 0; k < ir_key_count; ++k) EXPECT_EQ(control_text(control_first_ir_key + k), QString::fromLatin1(captions[k]));
  EXPECT_EQ(control_text(control_ir_device_label), QStringLiteral("Device code sent:"));
  EXPECT_EQ(control_text(control_ir_device_code), QStringLiteral("0"));
  EXPECT_EQ(control_text(control_ir_loop_back), QStringLiteral("IR SEND is heard by the receiver (loop back)"));
  EXPECT_EQ(control_state(control_ir_loop_back), 1);
  show_ir_remote(1);
  EXPECT_TRUE(window_shown(window_ir_remote));
  EXPECT_TRUE(menu_item_checked(menu_view_ir_remote));
  EXPECT_EQ(status(), QStringLiteral("Waiting for SETPIN pin, IR and an IR dev, key, int command"));
  // Unticked by the user, loop back is off.
  click_control(control_ir_loop_back);
  dispatch_waiting();
  EXPECT_EQ(ir_loop_back, 0);
}

TEST_F(IrRemoteWindowTest, AButtonSendsTheTypedDeviceCodeToTheProgram) {
  // With no program listening the click changes the status line to an instruction instead of
  // sending.
  click_key(21);
  dispatch_waiting();
  EXPECT_EQ(status(), QStringLiteral("Run a program that uses SETPIN pin, IR and IR dev, key, int first"));
  ASSERT_TRUE(start_listening());
  EXPECT_EQ(status(), QStringLiteral("Receiver on GP5: codes go in D and K, then ONIR runs"));
  // 300 does not fit in a byte, so its arrival unchanged in D shows that the device code is
  // carried wider than 8 bits.
  type_device_code(QStringLiteral("300"));
  click_key(21);
  ASSERT_TRUE(run_passes_until([] { return console_text_with_pending().contains(QStringLiteral("got 300 21")); }, 10000));
  static const QRegularExpression stamped(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d  Received: dev 300, key 21  \\(VOL\\+\\)$"));
  ASSERT_FALSE(log_lines().isEmpty());
  EXPECT_TRUE(stamped.match(log_lines().last()).hasMatch()) << log_lines().last().toStdString();

  // Out of range, as typed: refused on the status line, nothing sent.
  for (const char* code : {"70000", "-1", "1E30", "NaN"}) {
    type_device_code(QString::fromLatin1(code));
    click_key(70);
    dispatch_waiting();
    EXPECT_EQ(status(), QStringLiteral("The device code must be 0 to 65535")) << code;
  }
  // The one line is the reception of key 21, so none of the refused clicks was logged.
  EXPECT_EQ(log_lines().size(), 1);
}

TEST_F(IrRemoteWindowTest, TheLogKeepsItsLast200Lines) {
  // Of 250 sends the last 200 remain, i = 51 to 250. The keys are i MOD 128, so the first line
  // kept has key 51 and the last has 250 - 128 = 122.
  start_program(QStringLiteral("FOR i = 1 TO 250\n  IR SEND GP3, 1, i MOD 128\nNEXT i\n"));
  ASSERT_TRUE(run_passes_until([] { return run_state == 0; }));
  const QStringList lines = log_lines();
  ASSERT_EQ(lines.size(), 200);
  EXPECT_TRUE(lines.first().endsWith(QStringLiteral("  IR SEND on GP3: dev 1, key 51"))) << lines.first().toStdString();
  EXPECT_TRUE(lines.last().endsWith(QStringLiteral("  IR SEND on GP3: dev 1, key 122"))) << lines.last().toStdString();
}

TEST_F(IrRemoteWindowTest, ControlsLieInsideTheWindowWithoutOverlapping) {
  const DesktopRect inner = window_inner_rect(window_ir_remote);
  EXPECT_EQ(inner.width, 300);
  EXPECT_EQ(inner.height, 520);
  // The list has to name the window's controls by hand, with the key buttons added from their
  // consecutive ids; a control left out would not be checked.
  std::vector<int> controls = {control_ir_remote_on_top, control_ir_device_label, control_ir_device_code,
                               control_ir_loop_back,     control_ir_status,       control_ir_log};
  for (int k = 0; k < ir_key_count; ++k) controls.push_back(control_first_ir_key + k);
  expect_inside_without_overlap(window_ir_remote, controls);
}

}  // namespace
}  // namespace tarvelo
