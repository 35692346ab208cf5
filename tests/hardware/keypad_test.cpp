// The keypad: its buttons, the key variable, the interrupt, the pins it
// reserves and gives back, and what the Keypad window shows.
#include "hardware/keypad.h"
#include "hardware/peripherals.h"
#include "pins_fixture.h"

using namespace tarvelo;
using tarvelo_test::PinsFixture;

namespace {

struct KeypadTest : PinsFixture {
  void SetUp() override {
    PinsFixture::SetUp();
    keypad_close();
  }
  void TearDown() override {
    keypad_close();
    PinsFixture::TearDown();
  }
  static int index_of(const char* label) {
    for (int k = 0; k < keypad_button_count; ++k)
      if (keypad_button_label(k) == QString::fromLatin1(label)) return k;
    return -1;
  }
  static void press(const char* label) { keypad_button(index_of(label)); }
};

constexpr const char* four_by_three = "KEYPAD K, 0, GP0, GP1, GP2, GP3, GP4, GP5, GP6";

TEST_F(KeypadTest, ButtonsHaveTheirLabelsAndCodesInTheWindowsOrder) {
  const char* labels[] = {"1", "2", "3", "A", "4", "5", "6", "B", "7", "8", "9", "C", "*", "0", "#", "D"};
  const int codes[] = {1, 2, 3, 20, 4, 5, 6, 21, 7, 8, 9, 22, 10, 0, 11, 23};
  for (int k = 0; k < keypad_button_count; ++k) {
    EXPECT_EQ(keypad_button_label(k), QString::fromLatin1(labels[k])) << k;
    EXPECT_EQ(keypad_button_code(k), codes[k]) << k;
  }
  for (int k : {-1, 16, 1000}) {
    EXPECT_EQ(keypad_button_label(k), QString()) << k;
    EXPECT_EQ(keypad_button_code(k), -1) << k;
    EXPECT_FALSE(keypad_button_enabled(k)) << k;
  }
}

// What the window's line says as the keypad comes and goes and keys are
// pressed.
TEST_F(KeypadTest, TheWindowsTextFollowsTheKeypad) {
  EXPECT_EQ(keypad_window_text, "Waiting for a KEYPAD command");
  press("5");
  EXPECT_EQ(keypad_window_text, "Run a program that uses KEYPAD first");
  run_state = 1;
  press("5");
  EXPECT_EQ(keypad_window_text, "Run a program that uses KEYPAD first");
  EXPECT_EQ(statement_error(QString::fromLatin1(four_by_three)), "");
  EXPECT_EQ(keypad_window_text, "4 x 3 keypad: key code goes in K");
  press("*");
  EXPECT_EQ(keypad_window_text, "Pressed *  (code 10)");
  label_map.insert(QStringLiteral("GOT"), 1);
  EXPECT_EQ(statement_error(QStringLiteral("KEYPAD Key%, Got, GP0, GP1, GP2, GP3, GP4, GP5, GP6, GP7")), "");
  label_map.remove(QStringLiteral("GOT"));
  EXPECT_EQ(keypad_window_text, "4 x 4 keypad: key code goes in KEY%, then GOT runs");
  press("D");
  EXPECT_EQ(keypad_window_text, "Pressed D  (code 23)");
  EXPECT_EQ(statement_error(QStringLiteral("KEYPAD CLOSE")), "");
  EXPECT_EQ(keypad_window_text, "Waiting for a KEYPAD command");
  // The run's end closes it as well.
  EXPECT_EQ(statement_error(QString::fromLatin1(four_by_three)), "");
  reset_peripherals();
  EXPECT_EQ(keypad_active, 0);
  EXPECT_EQ(keypad_window_text, "Waiting for a KEYPAD command");
}

TEST_F(KeypadTest, TheFourthColumnIsDisabledOnlyWhileA4x3KeypadIsActive) {
  run_state = 1;
  auto fourth_column = [] {
    std::vector<bool> enabled;
    for (int k : {3, 7, 11, 15}) enabled.push_back(keypad_button_enabled(k));
    return enabled;
  };
  const std::vector<bool> all(4, true), none(4, false);
  EXPECT_EQ(fourth_column(), all);
  EXPECT_EQ(statement_error(QString::fromLatin1(four_by_three)), "");
  EXPECT_EQ(fourth_column(), none);
  for (int k = 0; k < keypad_button_count; ++k)
    if (k % 4 != 3) {
      EXPECT_TRUE(keypad_button_enabled(k)) << k;
    }
  // A click that reaches it anyway does nothing.
  press("5");
  press("A");
  EXPECT_EQ(global_number(QStringLiteral("K")), 5);
  EXPECT_EQ(keypad_window_text, "Pressed 5  (code 5)");
  EXPECT_EQ(statement_error(QStringLiteral("KEYPAD K, 0, GP0, GP1, GP2, GP3, GP4, GP5, GP6, GP7")), "");
  EXPECT_EQ(fourth_column(), all);
  press("A");
  EXPECT_EQ(global_number(QStringLiteral("K")), 20);
  EXPECT_EQ(statement_error(QStringLiteral("KEYPAD CLOSE")), "");
  EXPECT_EQ(fourth_column(), all);
}

// The key variable is made with 0 when missing, an integer by its suffix
// or OPTION DEFAULT; an existing one keeps its value until a key comes,
// and a constant or string of that name is left alone.
TEST_F(KeypadTest, TheKeyVariableIsMadeAsItsNameSaysAndOnlyNumbersReceiveKeys) {
  const struct {
    const char* before;
    const char* variable;
    double after_keypad;
    int64_t is_integer;
    double after_key;
  } rows[] = {
      {"x = 0", "K", 0, 0, 5},
      {"x = 0", "K%", 0, 1, 5},
      {"x = 0", "K!", 0, 0, 5},
      {"OPTION DEFAULT INTEGER", "K", 0, 1, 5},
      {"K = 7.25", "K", 7.25, 0, 5},
      {"CONST K = 9", "K", 9, 0, 9},
  };
  for (const auto& row : rows) {
    run_state = 0;
    reset_interpreter_state();
    run_state = 1;
    EXPECT_EQ(statement_error(QString::fromLatin1(row.before)), "") << row.before;
    const QString key = QString::fromLatin1(row.variable);
    EXPECT_EQ(statement_error(QStringLiteral("KEYPAD ") + key + QStringLiteral(", 0, GP0, GP1, GP2, GP3, GP4, GP5, GP6")),
              "")
        << row.before;
    const VariableRecord* record = find_variable_in_level(0, key);
    ASSERT_TRUE(record) << row.before;
    EXPECT_EQ(record->number, row.after_keypad) << row.before;
    EXPECT_EQ(record->is_integer, row.is_integer) << row.before;
    press("5");
    EXPECT_EQ(global_number(key), row.after_key) << row.before;
    option_default = 0;
  }
  keypad_variable = QStringLiteral("S$");
  EXPECT_EQ(statement_error(QStringLiteral("S$ = \"text\"")), "");
  press("7");
  EXPECT_EQ(global_text(QStringLiteral("S$")), "text");
}

TEST_F(KeypadTest, UnderOptionExplicitTheKeyVariableMustBeDeclared) {
  run_state = 1;
  option_explicit = 1;
  EXPECT_EQ(statement_error(QString::fromLatin1(four_by_three)), "K is not declared");
  EXPECT_EQ(keypad_active, 0);
  EXPECT_EQ(pin_mode_name(0), "OFF");
  EXPECT_EQ(statement_error(QStringLiteral("DIM K")), "");
  EXPECT_EQ(statement_error(QString::fromLatin1(four_by_three)), "");
  EXPECT_EQ(keypad_active, 1);
  option_explicit = 0;
}

// With a routine a key only makes the interrupt pending; the code is
// stored when it is taken, so the newest of several keys is what it sees.
TEST_F(KeypadTest, WithARoutineTheCodeIsStoredWhenTheInterruptIsTaken) {
  start(QStringLiteral("DO : LOOP\nSUB Got\n  PRINT K\n  END\nEND SUB\n"));
  EXPECT_EQ(statement_error(QStringLiteral("KEYPAD K, Got, GP0, GP1, GP2, GP3, GP4, GP5, GP6")), "");
  press("1");
  EXPECT_EQ(keypad_pending, 1);
  EXPECT_EQ(global_number(QStringLiteral("K")), 0);
  press("#");
  EXPECT_EQ(keypad_window_text, "Pressed #  (code 11)");
  finish();
  EXPECT_EQ(lines(), QStringList({" 11"}));
  EXPECT_EQ(keypad_pending, 0);
}

// Setting the keypad up again may reuse its own pins; any other reserved
// pin, and a pin given twice, is in use.
TEST_F(KeypadTest, PinsAreReservedReusedAndGivenBack) {
  run_state = 1;
  EXPECT_EQ(statement_error(QString::fromLatin1(four_by_three)), "");
  EXPECT_EQ(keypad_pins, (std::array<int, keypad_pin_count>{0, 1, 2, 3, 4, 5, 6, -1}));
  EXPECT_EQ(statement_error(QStringLiteral("KEYPAD K, 0, GP6, GP5, GP4, GP3, GP2, GP1, GP0, 34")), "");
  EXPECT_EQ(keypad_pins, (std::array<int, keypad_pin_count>{6, 5, 4, 3, 2, 1, 0, 28}));
  EXPECT_EQ(pin_mode_name(6), "KEYPAD R1");
  EXPECT_EQ(pin_mode_name(28), "KEYPAD C4");
  EXPECT_EQ(keypad_columns, 4);
  EXPECT_EQ(statement_error(QStringLiteral("SETPIN GP10, GP11, COM2")), "");
  EXPECT_EQ(statement_error(QStringLiteral("KEYPAD K, 0, GP7, GP8, GP9, GP10, GP12, GP13, GP14")),
            "Pin 14 is already in use");
  EXPECT_EQ(keypad_active, 0);
  EXPECT_EQ(pin_mode_name(6), "OFF");
  EXPECT_EQ(pin_mode_name(9), "KEYPAD R3");
  EXPECT_EQ(statement_error(QStringLiteral("KEYPAD K, 0, GP7, GP8, GP9, GP9, GP12, GP13, GP14")),
            "Pin 12 is already in use");
  EXPECT_EQ(statement_error(QStringLiteral("SETPIN GP29, DIN")), "");
  EXPECT_EQ(statement_error(QStringLiteral("KEYPAD K, 0, GP0, GP1, GP2, GP3, GP4, GP5, GP29")),
            "GP29 is already in use");
  // Closing gives back the keypad's pins, and only those.
  keypad_close();
  for (int gp = 0; gp <= 9; ++gp) EXPECT_EQ(pin_mode_name(gp), "OFF") << gp;
  EXPECT_EQ(pin_mode_name(10), "COM2 RX");
  EXPECT_EQ(pin_mode_name(29), "DIN");
  EXPECT_EQ(keypad_pins, (std::array<int, keypad_pin_count>{-1, -1, -1, -1, -1, -1, -1, -1}));
}

}  // namespace
