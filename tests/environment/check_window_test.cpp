// Check Program and the Hardware menu through the running application:
// the key reaches the check, the report lists the problems by line, the
// editor marks those lines, and the board chosen in the menu decides what
// counts as a problem.

#include <gtest/gtest.h>
#include "environment/app_fixture.h"
#include "environment/boards.h"
#include "environment/boards_fixture.h"
#include "environment/code_window.h"
#include "environment/program_check.h"
#include "platform/desktop.h"
#include "platform/dialogs.h"
#include "platform/events.h"

namespace tarvelo {
namespace {

class CheckWindowTest : public AppTest {
 protected:
  void SetUp() override {
    commands_folder_override = tarvelo_test::shipped_commands_folder();
    AppTest::SetUp();
  }
  void TearDown() override {
    AppTest::TearDown();
    commands_folder_override.clear();
  }

  // Presses Ctrl+F7 in the editor and gives the box it showed.
  ShownBox press_check() {
    shown_boxes.clear();
    focus_control(control_code_editor_control);
    press_key(window_main, QStringLiteral("Ctrl+F7"));
    dispatch_waiting();
    EXPECT_EQ(shown_boxes.size(), 1u);
    return shown_boxes.empty() ? ShownBox() : shown_boxes.back();
  }

  // Editor lines (0-based) carrying the problem marker.
  std::vector<int64_t> marked_lines() {
    std::vector<int64_t> lines;
    for (int64_t line = 0; line < editor_line_count(); ++line)
      if (line_markers(line) & (1 << marker_problem)) lines.push_back(line);
    return lines;
  }

  void choose_board(const QString& name) {
    int index = static_cast<int>(board_names.indexOf(name));
    ASSERT_GE(index, 0) << name.toStdString();
    post_menu_event(window_main, menu_first_board + index);
    dispatch_waiting();
    ASSERT_EQ(board_name, name);
  }
};

TEST_F(CheckWindowTest, CtrlF7ListsProblemsByLineAndMarksThem) {
  set_editor_text(QStringLiteral("x = 1\nFROB 2\nPRINT x\nIF x THEN\n  PRUNT 3\nENDIF\n"));
  ShownBox box = press_check();
  EXPECT_EQ(box.kind, box_warning);
  EXPECT_EQ(box.icon, icon_warning);
  EXPECT_EQ(box.title, box_title(QStringLiteral("Check")));
  EXPECT_TRUE(box.text.startsWith(QStringLiteral("2 problem(s) found:\n\n"))) << box.text.toStdString();
  EXPECT_TRUE(box.text.contains(QStringLiteral("Line 2:  Unknown command FROB"))) << box.text.toStdString();
  EXPECT_TRUE(box.text.contains(QStringLiteral("Line 5:  Unknown command PRUNT"))) << box.text.toStdString();
  EXPECT_EQ(marked_lines(), (std::vector<int64_t>{1, 4}));
  EXPECT_EQ(status_text, QStringLiteral("2 problem(s) found - marked with a red ! in the code"));
  EXPECT_EQ(run_state, 0);

  // Mended, the next check clears the marks and says so.
  set_editor_text(QStringLiteral("x = 1\nPRINT x\n"));
  box = press_check();
  EXPECT_EQ(box.text, QStringLiteral("No problems found."));
  EXPECT_TRUE(marked_lines().empty());
}

TEST_F(CheckWindowTest, ProblemMarksGoWhenTheProgramIsReplaced) {
  set_editor_text(QStringLiteral("FROB\nFROB\n"));
  press_check();
  ASSERT_EQ(marked_lines().size(), 2u);
  set_editor_text(QStringLiteral("PRINT 1\nPRINT 2\n"));
  EXPECT_TRUE(marked_lines().empty());
}

TEST_F(CheckWindowTest, HardwareMenuDecidesWhetherWebIsAProblem) {
  ASSERT_EQ(board_lists_loaded, 1);
  set_editor_text(QStringLiteral("PRINT 1\nWEB NTP\n"));
  choose_board(QStringLiteral("PicoMiteRP2040"));
  ShownBox box = press_check();
  EXPECT_TRUE(box.text.contains(QStringLiteral("Line 2:  Unknown command WEB (not a PicoMiteRP2040 command)")))
      << box.text.toStdString();
  EXPECT_EQ(marked_lines(), (std::vector<int64_t>{1}));

  // The WebMite has WEB, and carries out its time service.
  choose_board(QStringLiteral("WebMiteRP2040"));
  box = press_check();
  EXPECT_TRUE(box.text.contains(QStringLiteral("No problems found."))) << box.text.toStdString();
  EXPECT_TRUE(marked_lines().empty());
}

}  // namespace
}  // namespace tarvelo
