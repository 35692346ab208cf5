// PIN( ) = and PORT( ) =, the PORT( ) and PIN( ) functions and the value the
// debugger's views show for a pin.
#include "pins_fixture.h"

using namespace tarvelo;
using tarvelo_test::PinsFixture;

namespace {

using PinIoTest = PinsFixture;

// Sets the mode directly instead of running SETPIN, so that these tests depend only on the
// statement they are about.
void make_outputs(std::initializer_list<int> pins) {
  for (int gp : pins) pin_mode[static_cast<size_t>(gp)] = pin_digital_out;
}

TEST_F(PinIoTest, PinAssignmentSetsAnOutputsLevel) {
  make_outputs({2});
  const struct {
    const char* statement;
    // Any value but zero means high, so 0.5 isn't rounded down and -3 counts as 1. Header pin 4 is
    // GP2. The expected levels alternate, so a statement that did nothing would fail its row.
    int level;
  } rows[] = {{"PIN(GP2) = 0.5", 1}, {"PIN(GP2) = 0", 0}, {"PIN(4) = -3", 1}, {"PIN(GP2)=0", 0}};
  for (const auto& row : rows) {
    ASSERT_EQ(statement_error(QString::fromUtf8(row.statement)), "") << row.statement;
    EXPECT_EQ(pin_level[2], row.level) << row.statement;
  }
}

TEST_F(PinIoTest, PinAssignmentRefusals) {
  make_outputs({2});
  const struct {
    const char* statement;
    const char* message;
  } rows[] = {
      {"PIN(GP25) = 1", "Pin GP25 is not set as an output (use SETPIN GP25, DOUT)"},
      {"PIN GP2 = 1", "Expected ("},
      {"PIN(GP2 = 1", "Expected )"},
      {"PIN(GP2) 1", "Expected ="},
      {"PIN(GP2) = 1 2", "Syntax error near '2'"},
      {"PIN(GP2) = VAL(\"NaN\")", "Number out of bounds"},
      {"PIN(GP2) = VAL(\"-Infinity\")", "Number out of bounds"},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(statement_error(QString::fromUtf8(row.statement)), row.message) << row.statement;
    // The whole statement is checked before the pin changes: in "PIN(GP2) = 1 2" the value 1 is
    // valid, yet the stray 2 keeps the level at 0.
    EXPECT_EQ(pin_level[2], 0) << row.statement;
  }
}

TEST_F(PinIoTest, PortWritesEachListedOutputFromItsBit) {
  make_outputs({2, 3, 4, 5, 10, 11});
  // Bit 0 belongs to the first pin: binary 1010 read from the right gives GP2 0, GP3 1, GP4 0 and
  // GP5 1.
  ASSERT_EQ(statement_error(QStringLiteral("PORT(GP2, 4) = &B1010")), "");
  EXPECT_EQ((std::vector<int>{pin_level[2], pin_level[3], pin_level[4], pin_level[5]}), (std::vector<int>{0, 1, 0, 1}));
  // The second pair goes on with the next bit instead of starting again at bit 0. 6 is binary
  // 0110, so GP2 and GP3 take 0 and 1, GP10 and GP11 take 1 and 0.
  ASSERT_EQ(statement_error(QStringLiteral("PORT(GP2, 2, GP10, 2) = 6")), "");
  EXPECT_EQ((std::vector<int>{pin_level[2], pin_level[3], pin_level[10], pin_level[11]}),
            (std::vector<int>{0, 1, 1, 0}));
  // A repeated pin takes its last bit.
  ASSERT_EQ(statement_error(QStringLiteral("PORT(GP2, 1, GP2, 1) = 1")), "");
  // Bit 0 of the value sets GP2 high, then bit 1, which is 0, sets it low again.
  EXPECT_EQ(pin_level[2], 0);
  // Every bit of a negative value counts too.
  ASSERT_EQ(statement_error(QStringLiteral("PORT(GP2, 4) = -1")), "");
  EXPECT_EQ((std::vector<int>{pin_level[2], pin_level[3], pin_level[4], pin_level[5]}), (std::vector<int>{1, 1, 1, 1}));
}

TEST_F(PinIoTest, PortRefusesWithoutChangingAnyPin) {
  make_outputs({2, 3, 5});
  // GP2 starts high and GP3 low, so a write of 0 that got as far as GP2 before the refusal would
  // show. In the first row GP2 and GP3 are outputs and only GP4 is not, which means all pins have
  // to be checked before one is written.
  pin_level[2] = 1;
  const struct {
    const char* statement;
    const char* message;
  } rows[] = {
      {"PORT(GP2, 4) = 0", "PORT: GP4 is not set as an output"},
      {"PORT(GP28, 3) = 0", "PORT runs past GP29"},
      {"PORT(GP2, 1E18) = 0", "PORT runs past GP29"},
      {"PORT(GP2) = 0", "PORT needs start pin and count pairs"},
      {"PORT(GP2, 2 = 0", "Expected )"},
      {"PORT GP2, 2 = 0", "Expected ("},
      {"PORT(GP2, 2) 0", "Expected ="},
      {"PORT(GP2, 2) = 0 0", "Syntax error near '0'"},
      {"PORT(GP2, VAL(\"NaN\")) = 0", "Number out of bounds"},
      {"PORT(GP2, 2) = VAL(\"NaN\")", "Number out of bounds"},
      {"PORT(GP2, 2) = 1E300", "Number out of bounds"},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(statement_error(QString::fromUtf8(row.statement)), row.message) << row.statement;
    EXPECT_EQ((std::vector<int>{pin_level[2], pin_level[3]}), (std::vector<int>{1, 0})) << row.statement;
  }
}

TEST_F(PinIoTest, PortReadsTheLevelsOfAnyPinsInOrder) {
  pin_level[2] = 1;
  pin_level[10] = 1;
  pin_level[11] = 1;
  // Reading asks for no particular mode, so a reserved pin gives its level like the others.
  pin_mode[11] = pin_reserved;
  pin_level[29] = 1;
  const struct {
    const char* expression;
    double value;
  } rows[] = {
      {"PORT(GP2, 2, GP10, 2)", 13},
      {"PORT(GP10, 2)", 3},
      {"PORT(GP2, 0)", 0},
      {"PORT(GP2, -4, GP10, 1)", 1},
      {"PORT(GP28, 2)", 2},
      {"PORT(1, 3)", 4},
  };
  // In the first row GP2 gives bit 0, GP3 nothing, GP10 bit 2 and GP11 bit 3: 1 + 4 + 8 = 13. A
  // negative count takes no pins and uses up no bits, so GP10 lands on bit 0. Header pin 1 is GP0,
  // and counting goes on by GP number to GP2, which gives 4.
  for (const auto& row : rows) EXPECT_EQ(number_of(QString::fromUtf8(row.expression)), row.value) << row.expression;
  EXPECT_EQ(expression_error(QStringLiteral("PORT(GP28, 3)")), "PORT runs past GP29");
}

TEST_F(PinIoTest, PinReadsAnAnalogueInputsVoltageAndAnyOtherPinsLevel) {
  pin_mode[26] = pin_analogue_in;
  analog_voltage[26] = 1.65;
  // The level differs from the voltage on purpose: if PIN( ) took the level of an analogue input,
  // it would give 1 and not 1.65.
  pin_level[26] = 1;
  pin_mode[4] = pin_pwm;
  pwm_duty[4] = 25;
  pin_mode[7] = pin_digital_in;
  pin_level[7] = 1;
  EXPECT_EQ(number_of(QStringLiteral("PIN(GP26)")), 1.65);
  // A PWM pin reads as its level, 0 here, while pin_value() further down gives its duty of 25.
  EXPECT_EQ(number_of(QStringLiteral("PIN(GP4)")), 0);
  // Header pin 10 is GP7.
  EXPECT_EQ(number_of(QStringLiteral("PIN(10)")), 1);
  EXPECT_EQ(expression_error(QStringLiteral("PIN(GP31)")), "Invalid pin GP31");
  EXPECT_EQ(expression_error(QStringLiteral("PIN(GP7")), "Expected )");
  // What the watches show: the voltage, the duty, else the level.
  EXPECT_EQ(pin_value(26), 1.65);
  EXPECT_EQ(pin_value(4), 25);
  EXPECT_EQ(pin_value(7), 1);
  EXPECT_EQ(pin_value(8), 0);
}

}  // namespace
