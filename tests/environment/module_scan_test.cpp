#include <QFile>
#include <QTemporaryDir>
#include "environment/app_fixture.h"
#include "environment/boards.h"
#include "environment/boards_fixture.h"
#include "environment/menus.h"
#include "environment/tool_windows.h"
#include "environment/console_window.h"
#include "environment/module_scan.h"
#include "environment/program_files.h"
#include "interpreter/console.h"
#include "interpreter/run.h"

namespace tarvelo {
namespace {

// The used flags in table order: serial, I2C, servos, WS2812, keypad,
// pulse, DS18B20, IR, network, graphics.
QString used_flags() {
  QString flags;
  for (int position = 1; position <= module_count; ++position) flags += module_used[position] ? u'1' : u'0';
  return flags;
}

// The tool windows the scan opens and closes, and the Display window.
const int module_windows[] = {window_serial_terminal, window_i2c_devices, window_servos, window_ws2812,
                              window_keypad,          window_pulse_distance, window_ds18b20, window_ir_remote,
                              window_wifi_sim,        window_display};

QList<int> shown_windows() {
  QList<int> shown;
  for (int window : module_windows)
    if (window_shown(window)) shown << window;
  if (window_shown(window_console)) shown << window_console;
  return shown;
}

class ModuleScanTest : public AppTest {
 protected:
  QTemporaryDir folder;
  void SetUp() override {
    AppTest::SetUp();
    ASSERT_TRUE(folder.isValid());
    commands_folder_override = tarvelo_test::shipped_commands_folder();
    load_board_list();
  }
  void TearDown() override {
    commands_folder_override.clear();
    AppTest::TearDown();
  }
  void choose_board(const char* name) {
    int index = static_cast<int>(board_names.indexOf(QString::fromLatin1(name)));
    ASSERT_GE(index, 0) << name;
    post_menu_event(window_main, menu_first_board + index);
    dispatch_waiting();
    ASSERT_EQ(board_name, QString::fromLatin1(name));
  }
  QString used_by(const char* program) {
    set_editor_text(QString::fromUtf8(program));
    scan_used_modules();
    return used_flags();
  }
  // File > Open with the requester answering a file holding the text.
  void open_program(const char* name, const char* text) {
    QString path = folder.filePath(QString::fromLatin1(name));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
    file.close();
    scripted_requester_answers.push_back(path);
    post_menu_event(window_main, menu_open);
    dispatch_waiting();
    ASSERT_EQ(program_file, path);
  }
};

TEST(WholeWordTest, NameCharactersOnEitherSideDisqualifyAnOccurrence) {
  struct Row {
    const char* text;
    const char* word;
    int expected;
  } rows[] = {
      {"IR", "IR", 1},
      {"IRQ = 1", "IR", 0},
      {"IR.CODE = 1", "IR", 0},
      {"X.IR = 1", "IR", 0},
      {"_IR = 1", "IR", 0},
      {"IR2 = 1", "IR", 0},
      // A later occurrence still counts after disqualified ones.
      {"IRQ = MYIR: IR D, K, I", "IR", 1},
      {"X=INKEY$:", "INKEY$", 1},
      {"(SERVO)", "SERVO", 1},
      {"", "IR", 0},
  };
  for (const Row& row : rows)
    EXPECT_EQ(contains_whole_word(QString::fromLatin1(row.text), QString::fromLatin1(row.word)), row.expected)
        << row.text;
}

TEST_F(ModuleScanTest, EachRuleMarksItsModuleFromCodeNotFromCommentsOrStrings) {
  struct Row {
    const char* program;
    const char* used;
  } rows[] = {
      {"x = 1\n", "0000000000"},
      {"OPEN \"COM1:9600\" AS #5\n", "1000000000"},
      {"OPEN \"com2:\" AS #1\n", "1000000000"},
      {"' talk to COM1 later\n", "0000000000"},
      {"REM COM2\n", "0000000000"},
      {"p = COM1\n", "1000000000"},
      {"I2C2 OPEN 100, 1000\n", "0100000000"},
      {"i2c write &H68, 0, 1, 0\n", "0100000000"},
      {"SERVO 1, 50\n", "0010000000"},
      {"a$ = \"SERVO\"\n", "0000000000"},
      {"PRINT \"set the SERVO\" ' SERVO\n", "0000000000"},
      {"WS2812 B, 1, 2, c%()\n", "0001000000"},
      {"KEYPAD k, int, 1, 2, 3, 4, 5, 6, 7\n", "0000100000"},
      {"x = PULSIN(GP1, 1)\n", "0000010000"},
      {"d = DISTANCE(GP2, GP3)\n", "0000010000"},
      {"t = TEMPR(GP4)\n", "0000001000"},
      {"IR dev, key, int\n", "0000000100"},
      {"IRQ = 1: IR.X = 2\n", "0000000000"},
      {"X.IR = 1: _IR = 2: IR2 = 3: 2IR = 4\n", "0000000000"},
      {"MYI2C = 1: I2C.X = 2: I2CX = 3\n", "0000000000"},
      {"x = 1: SERVO", "0010000000"},
      // Unicode's upper case: a dotless i is an I.
      {"\xc4\xb1r dev, key, int\n", "0000000100"},
      {"TEXT 0, 0, \"hi\"\n", "0000000001"},
      {"BOXES = 3: CIRCLES = 2\n", "0000000000"},
      {"OPTION LCDPANEL ILI9341, L\n", "0000000001"},
      {"WEB NTP\n", "0000000000"},
      {"SERVO 1, 50: KEYPAD k, i, 1, 2, 3, 4, 5, 6, 7\nBOX 1, 1, 5, 5\n", "0010100001"},
  };
  for (const Row& row : rows) EXPECT_EQ(used_by(row.program), QString::fromLatin1(row.used)) << row.program;
}

// Opening a program shows the console when it prints or reads keys, by
// the same whole words as the modules.
TEST_F(ModuleScanTest, TheConsoleOpensForPrintingAndKeyWordsOnly) {
  struct Row {
    const char* program;
    bool shown;
  } rows[] = {
      {"k$ = INKEY$\n", true},     {"k$ = INKEY$X\n", false}, {"INKEY = 1: MYPRINT = 2\n", false},
      {"a$ = \"PRINT\" ' PRINT\n", false}, {"x = WAITKEY\n", true}, {"? 1\n", true},
      {"a$ = \"?\"\n", false},    {"INPUT a\n", true},
  };
  int n = 0;
  for (const Row& row : rows) {
    show_console(0);
    dispatch_waiting();
    open_program(QByteArray("p").append(QByteArray::number(++n)).append(".bas").constData(), row.program);
    EXPECT_EQ(window_shown(window_console), row.shown) << row.program;
  }
}

TEST_F(ModuleScanTest, NetworkCountsOnlyOnAWebMite) {
  EXPECT_EQ(used_by("WEB NTP\nOPTION WIFI \"net\", \"pw\"\n"), QStringLiteral("0000000000"));
  choose_board("WebMiteRP2040");
  for (const char* program : {"WEB NTP\n", "OPTION WIFI \"net\", \"pw\"\n", "a$ = MM.INFO$(IP ADDRESS)\n"})
    EXPECT_EQ(used_by(program), QStringLiteral("0000000010")) << program;
  EXPECT_EQ(used_by("a$ = \"WEB\" ' WEB\n"), QStringLiteral("0000000000"));
  // The board decides: back on a PicoMite the same program uses nothing.
  set_editor_text(QStringLiteral("WEB NTP\n"));
  choose_board("PicoMiteRP2040");
  EXPECT_EQ(used_flags(), QStringLiteral("0000000000"));
}

// The windows the rules name open when the program is opened, and only
// those; a window whose own file is not built yet (Keypad) stays hidden
// though its menu items come; the option off, opening changes no window
// but the menus follow.
TEST_F(ModuleScanTest, OpeningAProgramOpensExactlyTheWindowsItUses) {
  ASSERT_EQ(open_used_modules_on_load, 1);
  ASSERT_TRUE(shown_windows().isEmpty());
  open_program("uses.bas",
               "OPEN \"COM1:9600\" AS #1\nSERVO 1, 50\nKEYPAD k, int, 1, 2, 3, 4, 5, 6, 7, 8\nTEXT 0, 0, \"hi\"\n");
  EXPECT_EQ(used_flags(), QStringLiteral("1010100001"));
  EXPECT_EQ(shown_windows(), QList<int>({window_serial_terminal, window_servos, window_keypad, window_display}));
  EXPECT_TRUE(menu_item_checked(menu_view_serial_terminal));
  EXPECT_TRUE(menu_item_checked(menu_view_display));
  EXPECT_TRUE(menu_item_checked(menu_view_servos));
  EXPECT_TRUE(menu_item_checked(menu_window_keypad));

  // A program that prints with "?" and uses only the keypad: the console
  // opens, the windows it does not use close.
  open_program("keys.bas", "? \"press\": KEYPAD k, int, 1, 2, 3, 4, 5, 6, 7, 8\n");
  EXPECT_EQ(shown_windows(), QList<int>({window_keypad, window_console}));
  EXPECT_FALSE(menu_item_exists(menu_view_servos));
  EXPECT_FALSE(menu_item_exists(menu_view_serial_terminal));

  // The console is never hidden by a program that does not print.
  open_program("plain.bas", "x = 1\n");
  EXPECT_EQ(shown_windows(), QList<int>({window_console}));
}

TEST_F(ModuleScanTest, WithTheOptionOffOpeningChangesNoWindowButTheMenus) {
  post_menu_event(window_main, menu_open_used_modules);
  dispatch_waiting();
  ASSERT_EQ(open_used_modules_on_load, 0);
  EXPECT_FALSE(menu_item_checked(menu_open_used_modules));
  open_program("uses.bas", "PRINT 1\nSERVO 1, 50\nKEYPAD k, int, 1, 2, 3, 4, 5, 6, 7, 8\nTEXT 0, 0, \"hi\"\n");
  EXPECT_TRUE(shown_windows().isEmpty());
  EXPECT_EQ(used_flags(), QStringLiteral("0010100001"));
  EXPECT_TRUE(menu_item_exists(menu_view_servos));
  EXPECT_TRUE(menu_item_exists(menu_window_keypad));
  EXPECT_TRUE(menu_item_exists(menu_window_display));
  EXPECT_FALSE(menu_item_checked(menu_view_servos));
}

// A program typed into an untitled window was never loaded: Run shows the
// console and opens the windows of the modules it uses, and closes none.
TEST_F(ModuleScanTest, RunOpensTheWindowsOfATypedProgramAndClosesNone) {
  show_console(0);
  show_tool_window(window_serial_terminal, 1);
  dispatch_waiting();
  ASSERT_FALSE(window_shown(window_console));
  ASSERT_FALSE(window_shown(window_display));
  set_editor_text(QStringLiteral("PRINT \"typed\"\nIF 0 THEN TEXT 0, 0, \"hi\"\n"));
  post_menu_event(window_main, menu_run);
  dispatch_waiting();
  EXPECT_TRUE(window_shown(window_console));
  EXPECT_TRUE(window_shown(window_display));
  EXPECT_TRUE(window_shown(window_serial_terminal));
  ASSERT_TRUE(run_passes_until([] { return run_state == 0; }));

  // With the option off, Run opens nothing.
  show_console(0);
  show_tool_window(window_display, 0);
  open_used_modules_on_load = 0;
  post_menu_event(window_main, menu_run);
  dispatch_waiting();
  EXPECT_FALSE(window_shown(window_console));
  EXPECT_FALSE(window_shown(window_display));
  EXPECT_TRUE(run_passes_until([] { return run_state == 0; }));
  EXPECT_TRUE(console_text_with_pending().contains(QStringLiteral("typed")));
  open_used_modules_on_load = 1;
}

}  // namespace
}  // namespace tarvelo
