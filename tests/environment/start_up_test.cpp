#include "environment/app_fixture.h"
#include "environment/boards.h"

namespace tarvelo {
namespace {

class StartUpTest : public AppTest {};

TEST_F(StartUpTest, MainWindowAppearsWithItsTitleAndNotice) {
  EXPECT_EQ(start_up_complete, 1);
  EXPECT_TRUE(window_shown(window_main));
  EXPECT_EQ(window_title(window_main), QStringLiteral("Tarvelo (Ver 1.1a) - untitled  [") + board_name + u']');
  EXPECT_EQ(status_field(window_main, 0),
            QStringLiteral("Type a program or open a .bas file (File > Open, drag and drop, or command line)."));
  // No board saved yet: the first board of the list is chosen.
  EXPECT_EQ(control_text(control_hardware_button), QStringLiteral("PicoMiteRP2040  ▾"));
  DesktopRect inner = window_inner_rect(window_main);
  EXPECT_GE(inner.width, 760);
  EXPECT_GE(inner.height, 480);
}

TEST_F(StartUpTest, ToolWindowsAreMadeHiddenWithTheirTitles) {
  struct Row {
    int window;
    const char* title;
  } rows[] = {
      {1, "Tarvelo - Console"},        {2, "Tarvelo - Code"},         {4, "Tarvelo - Serial Terminal"},
      {5, "Tarvelo - I2C Devices"},    {10, "Tarvelo - Pico Device"}, {11, "Tarvelo - AUTOSAVE"},
      {15, "Tarvelo - Display"},       {18, "Tarvelo - Check and Deploy to Pico"},
  };
  for (const Row& row : rows) {
    EXPECT_TRUE(window_exists(row.window)) << row.window;
    EXPECT_FALSE(window_shown(row.window)) << row.window;
    EXPECT_EQ(window_title(row.window), QString::fromUtf8(row.title));
  }
  // Find/Replace and What works are made when first opened.
  EXPECT_FALSE(window_exists(window_find));
  EXPECT_FALSE(window_exists(window_what_works));
}

TEST_F(StartUpTest, BothTimersRunOnTheMainWindow) {
  EXPECT_TRUE(window_timer_running(window_main, 1));
  EXPECT_TRUE(window_timer_running(window_main, 2));
}

TEST_F(StartUpTest, InitialValuesAreSetBeforeTheSettings) {
  EXPECT_EQ(distance_reading, 100);
  EXPECT_EQ(pulsin_reading, 1500);
  EXPECT_DOUBLE_EQ(ds18b20_temperature, 21.5);
  EXPECT_EQ(ir_loop_back, 1);
  EXPECT_EQ(i2c_log_on, 1);
  EXPECT_EQ(console_row, -1);
}

TEST_F(StartUpTest, TheCodeEditorAndTheConsoleAreInTheirWindows) {
  EXPECT_EQ(control_window(control_code_editor_control), window_main);
  EXPECT_EQ(control_window(control_console_output), window_console);
  EXPECT_EQ(control_text(control_console_input_label), QStringLiteral("Input:"));
  EXPECT_FALSE(control_enabled(control_console_input));
  EXPECT_TRUE(popup_menu_exists(2));
  EXPECT_TRUE(popup_menu_exists(3));
}

class StartUpWithFolderTest : public AppTest {
 protected:
  QStringList arguments() override { return {test_home_folder()}; }
};

TEST_F(StartUpWithFolderTest, CommandLineFolderIsRefused) {
  ASSERT_EQ(shown_boxes.size(), 1u);
  EXPECT_EQ(shown_boxes[0].title, QStringLiteral("Tarvelo"));
  EXPECT_EQ(shown_boxes[0].text, QStringLiteral("Cannot open ") + test_home_folder());
  EXPECT_TRUE(window_shown(window_main));
}

}  // namespace
}  // namespace tarvelo
