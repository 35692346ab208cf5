// The Serial Terminal window in the running application: what a program
// sends shows in its log, and what the user sends with its input box and
// Send reaches the program's LINE INPUT #.

#include <gtest/gtest.h>
#include <QTimer>
#include "environment/app_fixture.h"
#include "environment/menus.h"
#include "hardware/serial_terminal_window.h"
#include "hardware/com_ports.h"
#include "hardware/hardware_use.h"
#include "interpreter/program.h"

namespace tarvelo {
namespace {

class SerialTerminalTest : public AppTest {
 protected:
  static QStringList log_lines() { return control_text(control_serial_log).split(u'\n'); }
  static bool log_has(const QString& line) { return log_lines().contains(line); }
  // What a user does: types the text and clicks Send.
  static void type_and_send(const QString& text) {
    set_control_text(control_serial_input, text);
    post_control_event(window_serial_terminal, control_serial_send, control_change);
  }
};

TEST_F(SerialTerminalTest, SendReachesLineInputAndTheLogShowsTheProgramsLines) {
  start_program(QStringLiteral("OPEN \"COM1:115200\" AS #1\nPRINT #1, \"ready\"\nLINE INPUT #1, a$\n"
                               "PRINT #1, \"got \" + a$\nCLOSE #1\n"));
  ASSERT_TRUE(run_passes_until([] { return log_has(QStringLiteral("COM1 > ready")); }));
  EXPECT_TRUE(serial_terminal_shown);
  EXPECT_TRUE(window_shown(window_serial_terminal));
  EXPECT_TRUE(menu_item_checked(menu_view_serial_terminal));
  run_passes(5);
  EXPECT_NE(run_state, 0) << "the program waits for its line";
  type_and_send(QStringLiteral("hello there"));
  ASSERT_TRUE(run_passes_until([] { return run_state == 0; }));
  EXPECT_EQ(log_lines(), (QStringList{"COM1 * opened as #1   (COM1:115200)", "COM1 > ready", "COM1 < hello there",
                                      "COM1 > got hello there", "COM1 * closed"}));
  EXPECT_EQ(control_text(control_serial_input), QString());

  // With no program reading, nothing is kept.
  set_control_selection(control_serial_port_box, 1);
  type_and_send(QStringLiteral("lost"));
  dispatch_waiting();
  EXPECT_EQ(log_lines().last(), "COM2 * not open in the program - nothing received");
  EXPECT_TRUE(com_receive_buffer[2].isEmpty());
}

// A FUNCTION called from an expression waits for its line where it stands,
// with the window's events still handled.
TEST_F(SerialTerminalTest, AWaitInsideAFunctionKeepsTheWindowAlive) {
  // The wait may begin inside the first pass, so the port is chosen first.
  set_control_selection(control_serial_port_box, 1);
  // Sent once the program has the port open, however slowly it starts.
  QTimer sender;
  bool sent = false;
  QObject::connect(&sender, &QTimer::timeout, [&sent] {
    if (sent || com_file_number[2] == 0) return;
    sent = true;
    type_and_send(QStringLiteral("from the window"));
  });
  sender.start(20);
  start_program(QStringLiteral("OPEN \"COM2\" AS #3\nPRINT \"[\" + f$() + \"]\"\nEND\n"
                               "FUNCTION f$()\n  LINE INPUT #3, t$\n  f$ = t$\nEND FUNCTION\n"));
  ASSERT_TRUE(run_passes_until([] { return run_state == 0; }));
  EXPECT_EQ(console_text_with_pending(), QStringLiteral("[from the window]\n"));
  EXPECT_TRUE(log_has(QStringLiteral("COM2 < from the window")));
}

TEST_F(SerialTerminalTest, ControlsKeepTheirPlacesAndTheLogItsLastLines) {
  for (auto [width, height] : {std::pair{560, 360}, std::pair{800, 500}}) {
    set_window_inner_size(window_serial_terminal, width, height);
    layout_serial_terminal_window();
    const DesktopRect inner = window_inner_rect(window_serial_terminal);
    const int w = inner.width, h = inner.height;
    struct Place {
      int control, x, y, width, height;
    } places[] = {
        {control_serial_on_top, 6, 4, 120, 22},         {control_serial_font, 132, 3, 70, 24},
        {control_serial_log, 0, 30, w, h - 64},         {control_serial_port_box, 4, h - 29, 70, 24},
        {control_serial_input, 78, h - 29, w - 288, 24}, {control_serial_add_cr, w - 206, h - 29, 70, 24},
        {control_serial_send, w - 132, h - 29, 62, 24}, {control_serial_clear, w - 66, h - 29, 62, 24},
    };
    for (const Place& place : places) {
      const DesktopRect r = control_rect(place.control);
      EXPECT_EQ((std::vector<int>{r.x, r.y, r.width, r.height}),
                (std::vector<int>{place.x, place.y, place.width, place.height}))
          << place.control << " at " << width << "x" << height;
    }
  }
  EXPECT_EQ(control_item_text(control_serial_port_box, 0), "COM1");
  EXPECT_EQ(control_state(control_serial_add_cr), 1);

  for (int n = 1; n <= serial_log_limit + 5; ++n) serial_terminal_log(1, QStringLiteral(">"), QString::number(n));
  QStringList lines = log_lines();
  ASSERT_EQ(lines.size(), serial_log_limit);
  EXPECT_EQ(lines.first(), "COM1 > 6");
  EXPECT_EQ(lines.last(), "COM1 > 2005");
  post_control_event(window_serial_terminal, control_serial_clear, control_change);
  dispatch_waiting();
  EXPECT_EQ(control_text(control_serial_log), QString());
  serial_terminal_log(2, QStringLiteral("*"), QStringLiteral("after"));
  EXPECT_EQ(log_lines(), QStringList{"COM2 * after"});
}

// At load, the ports the program opens are logged in the log's own form,
// in first-use order.
TEST_F(SerialTerminalTest, ThePortsALoadedProgramOpensAreLoggedAsItsOtherLines) {
  clear_serial_terminal_log();
  load_program(QStringLiteral("OPEN \"COM2:9600\" AS #2\nOPEN \"COM1\" AS #1\nOPEN \"COM2\" AS #3\n"));
  prescan_hardware_use(true);
  EXPECT_EQ(log_lines(), (QStringList{"COM2 * the program opens this port", "COM1 * the program opens this port"}));
}

}  // namespace
}  // namespace tarvelo
