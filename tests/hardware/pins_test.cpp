// Pin arguments, the header map and SETPIN's modes, refusals and devices.
#include "pins_fixture.h"

using namespace tarvelo;
using tarvelo_test::PinsFixture;

namespace {

using PinsTest = PinsFixture;

// A row expects either a GP number with an empty message, or -1 with the error text. Both are
// checked, so a refusal that raises no error fails too.
struct PinArgumentRow {
  const char* text;
  int gp;               // -1 when refused
  const char* message;  // the refusal
};

// parse_pin() reads from the current scan text, so that is set first. The old error is cleared
// beforehand, and a new one is left in error_flag and error_message for the caller to check.
int parse_pin_text(const QString& text) {
  clear_error();
  set_scan_text(text);
  return parse_pin();
}

TEST_F(PinsTest, PinArgumentsAreGpNamesOrHeaderPinNumbers) {
  // A bare number or expression is a header pin, not a GP number: 10 + 15 = 25 is header pin 25,
  // which is GP19. 2.5 rounds to 3, a ground pin, so it is refused under the rounded number. A GP
  // name may have leading zeros or lower case, but a quoted one is a string and not a number.
  const PinArgumentRow rows[] = {
      {"GP0", 0, ""},
      {"gp29", 29, ""},
      {"GP007", 7, ""},
      {"1", 0, ""},
      {"2", 1, ""},
      {"34", 28, ""},
      {"10 + 15", 19, ""},
      // A header pin number rounds half away from zero: 1.5 is pin 2 (GP1).
      {"1.5", 1, ""},
      {"2.5", -1, "Pin 3 is not a GPIO pin"},
      {"3", -1, "Pin 3 is not a GPIO pin"},
      {"40", -1, "Pin 40 is not a GPIO pin"},
      {"41", -1, "Invalid pin 41"},
      {"0", -1, "Invalid pin 0"},
      {"-7", -1, "Invalid pin -7"},
      {"GP30", -1, "Invalid pin GP30"},
      {"GP99999999999999999999", -1, "Invalid pin GP99999999999999999999"},
      {"VAL(\"NaN\")", -1, "Invalid pin NaN"},
      {"VAL(\"+Infinity\")", -1, "Invalid pin +Infinity"},
      {"\"GP1\"", -1, "Expected a number"},
  };
  for (const PinArgumentRow& row : rows) {
    int gp = parse_pin_text(QString::fromUtf8(row.text));
    EXPECT_EQ(gp, row.gp) << row.text;
    EXPECT_EQ(error_flag ? error_message.toStdString() : std::string(), row.message) << row.text;
  }
}

TEST_F(PinsTest, TheWebMiteRefusesThePinsOfItsWifiChip) {
  board_name = QStringLiteral("WebMiteRP2040");
  // These four GP numbers have no header pin, so they can only be written as GP names.
  for (int gp : {23, 24, 25, 29}) {
    EXPECT_EQ(parse_pin_text(QStringLiteral("GP") + QString::number(gp)), -1);
    EXPECT_EQ(error_message, QStringLiteral("GP") + QString::number(gp) +
                                 QStringLiteral(" is used by the WiFi chip on the WebMite"));
  }
  EXPECT_EQ(parse_pin_text(QStringLiteral("GP22")), 22);
  // The refusal depends on board_name alone: the same GP25 is accepted once the name is changed.
  board_name = QStringLiteral("PicoMiteRP2040");
  EXPECT_EQ(parse_pin_text(QStringLiteral("GP25")), 25);
  EXPECT_EQ(error_flag, 0);
}

TEST_F(PinsTest, ALoneVariableNameIsRememberedAsWritten) {
  statement_error(QStringLiteral("Led = 25"));
  const struct {
    const char* text;
    const char* name;
  } rows[] = {{"Led", "Led"}, {"LED", "LED"}, {"led )", "led"}, {"Led + 0", ""}, {"Other", ""}, {"GP5", ""}};
  // The name is kept in the argument's own spelling, not the one used in the assignment. It has to
  // be the whole argument: "led )" ends at the bracket and counts, while "Led + 0" is an
  // expression and gives no name.
  for (const auto& row : rows) {
    parse_pin_text(QString::fromUtf8(row.text));
    EXPECT_EQ(pin_argument_name.toStdString(), row.name) << row.text;
  }
}

TEST_F(PinsTest, EveryHeaderPinMapsBackToItsGpNumber) {
  int gpio_pins = 0;
  for (int pin = 1; pin <= header_pin_count; ++pin) {
    int gp = header_pin_map[static_cast<size_t>(pin)];
    // A negative entry marks a header pin without a GPIO, such as ground or power. Such a pin must
    // have a name, and a GPIO pin must have none, so exactly one of the two tables describes each
    // pin.
    if (gp < 0) {
      EXPECT_FALSE(header_pin_name(pin).isEmpty()) << pin;
      continue;
    }
    ++gpio_pins;
    EXPECT_EQ(header_pin_of_gp(gp), pin);
    EXPECT_TRUE(header_pin_name(pin).isEmpty()) << pin;
  }
  // GP0 to GP29 make 30, less the four that do not reach the header. For those header_pin_of_gp()
  // gives 0, which cannot be mistaken for a real pin because the header counts from 1.
  EXPECT_EQ(gpio_pins, 26);
  for (int gp : {23, 24, 25, 29}) EXPECT_EQ(header_pin_of_gp(gp), 0) << gp;
  EXPECT_EQ(header_pin_name(36), QStringLiteral("3V3 (OUT)"));
}

// Where there is a header pin the message uses its number, so GP22 becomes "Pin 29"; otherwise it
// falls back to the GP name.
TEST_F(PinsTest, MessagesNameAPinWithoutAHeaderPinByItsGpNumber) {
  const struct {
    int gp;
    const char* name;
  } rows[] = {{0, "Pin 1"}, {22, "Pin 29"}, {28, "Pin 34"}, {23, "GP23"}, {24, "GP24"}, {25, "GP25"}, {29, "GP29"}};
  for (const auto& row : rows) EXPECT_EQ(pin_message_name(row.gp).toStdString(), row.name) << row.gp;
}

// The state expected after one statement. interrupt_kind is 0 for none, 1 for INTH, 2 for INTL and
// 3 for INTB; label is the device label, empty unless the pin is reserved.
struct ModeRow {
  const char* statement;
  int gp;
  int mode;
  int level;
  int interrupt_kind;
  const char* routine;
  const char* label;
};

TEST_F(PinsTest, SetpinSetsEachModesState) {
  // SETPIN refuses a routine it cannot find, so one SUB and one label are entered by hand. The
  // keys are in upper case, and the routine is stored that way too: "here" becomes "HERE".
  procedure_map.insert(QStringLiteral("ONEDGE"), 1);
  label_map.insert(QStringLiteral("HERE"), 1);
  const ModeRow rows[] = {
      {"SETPIN 1, DOUT", 0, pin_digital_out, 0, 0, "", ""},
      {"SETPIN GP2, DIN", 2, pin_digital_in, 0, 0, "", ""},
      {"SETPIN GP2, DIN, PULLUP", 2, pin_digital_in, 1, 0, "", ""},
      {"SETPIN GP2, DIN, PULLDOWN", 2, pin_digital_in, 0, 0, "", ""},
      {"SETPIN GP3, INTH, OnEdge", 3, pin_digital_in, 0, 1, "ONEDGE", ""},
      {"SETPIN GP3, INTL, here", 3, pin_digital_in, 0, 2, "HERE", ""},
      {"SETPIN GP3, INTB, OnEdge, PULLUP", 3, pin_digital_in, 1, 3, "ONEDGE", ""},
      {"SETPIN GP27, AIN", 27, pin_analogue_in, 0, 0, "", ""},
      {"SETPIN GP4, PWM", 4, pin_pwm, 0, 0, "", ""},
      {"SETPIN GP5, PWM2B", 5, pin_pwm, 0, 0, "", ""},
      {"SETPIN GP5, 0", 5, pin_off, 0, 0, "", ""},
      {"SETPIN GP4, OFF", 4, pin_off, 0, 0, "", ""},
      {"SETPIN GP6, IR", 6, pin_reserved, 1, 0, "", "IR"},
      {"SETPIN GP3, DOUT", 3, pin_digital_out, 0, 0, "", ""},
  };
  // The rows share pins and there is no reset between them, so their order matters. GP3 goes
  // through INTH, INTL and INTB before DOUT, whose row then proves that the old interrupt and the
  // pull-up level are gone.
  for (const ModeRow& row : rows) {
    ASSERT_EQ(statement_error(QString::fromUtf8(row.statement)), "") << row.statement;
    const size_t p = static_cast<size_t>(row.gp);
    EXPECT_EQ(pin_mode[p], row.mode) << row.statement;
    EXPECT_EQ(pin_level[p], row.level) << row.statement;
    EXPECT_EQ(pin_interrupt_kind[p], row.interrupt_kind) << row.statement;
    EXPECT_EQ(pin_interrupt_routine[p].toStdString(), row.routine) << row.statement;
    EXPECT_EQ(pin_device_label[p].toStdString(), row.label) << row.statement;
  }
  // GP0 was the first pin set to DOUT, and the later DOUT on GP3 does not replace it.
  EXPECT_EQ(first_output_pin, 0);
}

TEST_F(PinsTest, AnAnalogueInputKeepsItsVoltage) {
  analog_voltage[26] = 1.65;
  ASSERT_EQ(statement_error(QStringLiteral("SETPIN GP26, AIN")), "");
  EXPECT_EQ(analog_voltage[26], 1.65);
  // Voltages belong to the simulated board's inputs, so neither SETPIN nor reset_pins() touches
  // them; clearing them takes its own call.
  reset_pins();
  EXPECT_EQ(analog_voltage[26], 1.65);
  clear_analogue_voltages();
  EXPECT_EQ(analog_voltage[26], 0);
}

TEST_F(PinsTest, AServoSetToPwmAgainKeepsItsPosition) {
  pin_mode[8] = pin_pwm;
  servo_flag[8] = 1;
  servo_position[8] = 60;
  ASSERT_EQ(statement_error(QStringLiteral("SETPIN GP8, PWM")), "");
  EXPECT_EQ(servo_flag[8], 1);
  // The test sets no duty before this, so SETPIN must have worked it out from the kept position:
  // 60 gives 9.25%.
  EXPECT_DOUBLE_EQ(pwm_duty[8], 9.25);
  // A plain PWM pin set to PWM again starts at duty 0.
  servo_flag[8] = 0;
  pwm_duty[8] = 40;
  ASSERT_EQ(statement_error(QStringLiteral("SETPIN GP8, PWM")), "");
  EXPECT_EQ(servo_flag[8], 0);
  EXPECT_EQ(pwm_duty[8], 0);
}

TEST_F(PinsTest, APinNamedByAVariableKeepsTheName) {
  statement_error(QStringLiteral("LED = 25"));
  ASSERT_EQ(statement_error(QStringLiteral("SETPIN LED, DOUT")), "");
  // LED holds 25, which is read as a header pin, so the pin set is GP19 and not GP25.
  EXPECT_EQ(pin_mode[19], pin_digital_out);
  EXPECT_EQ(pin_name[19], QStringLiteral("LED"));
  EXPECT_EQ(pin_variable_map.value(QStringLiteral("LED"), -1), 19);
  // Naming the pin directly supplies no variable name, and the one from the earlier SETPIN is kept
  // instead of being blanked.
  ASSERT_EQ(statement_error(QStringLiteral("SETPIN GP19, DIN")), "");
  EXPECT_EQ(pin_name[19], QStringLiteral("LED"));
}

struct RefusalRow {
  const char* statement;
  const char* message;
};

TEST_F(PinsTest, SetpinRefusalsNameTheFault) {
  // The messages are compared whole. An empty routine name leaves two spaces in "routine  not
  // found", and "i2c2" is reported in upper case. COM2 with a single pin is treated as an unknown
  // mode, not as a wrong number of pins.
  const RefusalRow rows[] = {
      {"SETPIN GP2 DOUT", "Expected ,"},
      {"SETPIN GP2, INTH", "Expected , and the interrupt SUB or label"},
      {"SETPIN GP2, INTL, nowhere", "Interrupt routine NOWHERE not found"},
      {"SETPIN GP2, INTB, ", "Interrupt routine  not found"},
      {"SETPIN GP2, DIN, SIDEWAYS", "Expected PULLUP or PULLDOWN"},
      {"SETPIN GP25, AIN", "GP25 cannot be an analogue input (use GP26, GP27 or GP28)"},
      {"SETPIN GP2, CIN", "SETPIN supports DOUT, DIN, AIN, PWM, INTH, INTL, INTB, IR and OFF for now"},
      {"SETPIN GP0, COM2", "SETPIN supports DOUT, DIN, AIN, PWM, INTH, INTL, INTB, IR and OFF for now"},
      {"SETPIN GP2, DOUT, 5", "Syntax error near ', 5'"},
      {"SETPIN GP0, GP1, GP2, COM1", "SETPIN rx, tx, COM1 needs 2 pins"},
      {"SETPIN GP0, GP1, GP2, i2c2", "SETPIN sda, scl, I2C2 needs 2 pins"},
      {"SETPIN GP0, GP1, SPI", "SETPIN rx, tx, clk, SPI needs 3 pins"},
  };
  for (const RefusalRow& row : rows)
    EXPECT_EQ(statement_error(QString::fromUtf8(row.statement)), row.message) << row.statement;
}

// The whole statement is read before a pin changes: a fault anywhere in it
// leaves the pin's mode, level, interrupt, servo, device label and PULSE
// as they were.
TEST_F(PinsTest, AMistypedSetpinChangesNothing) {
  // With ONEDGE known, the INTB statement is good up to the trailing "extra", so it fails only
  // after its mode, routine and pull have been read.
  procedure_map.insert(QStringLiteral("ONEDGE"), 1);
  const char* faulty[] = {
      "SETPIN GP2, FOO",          "SETPIN GP2, INTH",  "SETPIN GP2, INTH, NOPE", "SETPIN GP2, DIN, SIDEWAYS",
      "SETPIN GP2, DOUT junk",    "SETPIN GP2, AIN",   "SETPIN GP2, INTB, OnEdge, PULLUP extra",
      "SETPIN GP2, GP40, I2C",    "SETPIN GP2, PWM x",
  };
  for (const char* statement : faulty) {
    // The state is set up again for every statement, so damage done by one cannot affect the
    // checks of the next. The values differ from those of a reset pin, so that a cleared field
    // shows.
    pin_mode[2] = pin_pwm;
    pin_level[2] = 1;
    servo_flag[2] = 1;
    servo_position[2] = 30;
    pwm_duty[2] = 12;
    pin_device_label[2] = QStringLiteral("HOLDER");
    pulse_end_time[2] = 123;
    pin_interrupt_kind[2] = 1;
    pin_interrupt_routine[2] = QStringLiteral("ONEDGE");
    pin_interrupt_pending[2] = 1;
    EXPECT_NE(statement_error(QString::fromUtf8(statement)), "") << statement;
    EXPECT_EQ(pin_mode[2], pin_pwm) << statement;
    EXPECT_EQ(pin_level[2], 1) << statement;
    EXPECT_EQ(servo_flag[2], 1) << statement;
    EXPECT_EQ(pwm_duty[2], 12) << statement;
    EXPECT_EQ(pin_device_label[2], QStringLiteral("HOLDER")) << statement;
    EXPECT_EQ(pulse_end_time[2], 123) << statement;
    EXPECT_EQ(pin_interrupt_kind[2], 1) << statement;
    EXPECT_EQ(pin_interrupt_routine[2], QStringLiteral("ONEDGE")) << statement;
    EXPECT_EQ(pin_interrupt_pending[2], 1) << statement;
  }
}

// The counterpart of the test above: a pin still reserved for a device can be set again, and
// nothing of its former use may remain. A pending interrupt left behind could otherwise fire for a
// pin that no longer has a routine.
TEST_F(PinsTest, ASetpinThatSucceedsClearsTheOldInterruptServoLabelAndPulse) {
  pin_mode[2] = pin_reserved;
  pin_device_label[2] = QStringLiteral("COM1 RX");
  pulse_end_time[2] = 123;
  pin_interrupt_kind[2] = 3;
  pin_interrupt_routine[2] = QStringLiteral("ONEDGE");
  pin_interrupt_pending[2] = 1;
  ASSERT_EQ(statement_error(QStringLiteral("SETPIN GP2, DIN")), "");
  EXPECT_EQ(pin_mode[2], pin_digital_in);
  EXPECT_EQ(pin_device_label[2], QString());
  EXPECT_EQ(pulse_end_time[2], 0);
  EXPECT_EQ(pin_interrupt_kind[2], 0);
  EXPECT_EQ(pin_interrupt_routine[2], QString());
  EXPECT_EQ(pin_interrupt_pending[2], 0);
}

TEST_F(PinsTest, PeripheralPinSetsAreReservedWithTheirRoles) {
  ASSERT_EQ(statement_error(QStringLiteral("SETPIN GP0, GP1, COM2")), "");
  EXPECT_EQ(pin_mode[0], pin_reserved);
  EXPECT_EQ(pin_device_label[0], QStringLiteral("COM2 RX"));
  EXPECT_EQ(pin_device_label[1], QStringLiteral("COM2 TX"));
  // Plain numbers are header pins here too, so 4, 5 and 6 are GP2, GP3 and GP4. The roles follow
  // the order of the arguments: RX, TX, CLK.
  ASSERT_EQ(statement_error(QStringLiteral("SETPIN 4, 5, 6, spi2")), "");
  EXPECT_EQ(pin_device_label[2], QStringLiteral("SPI2 RX"));
  EXPECT_EQ(pin_device_label[3], QStringLiteral("SPI2 TX"));
  EXPECT_EQ(pin_device_label[4], QStringLiteral("SPI2 CLK"));
  EXPECT_EQ(pin_mode_name(4), QStringLiteral("SPI2 CLK"));
  // A bad pin anywhere reserves none of them.
  EXPECT_EQ(statement_error(QStringLiteral("SETPIN GP10, 3, I2C")), "Pin 3 is not a GPIO pin");
  // GP10 is valid and is read first, so it would be left reserved if pins were taken one by one as
  // they are read.
  EXPECT_EQ(pin_mode[10], pin_off);
}

TEST_F(PinsTest, ClaimingTakesOnlyAFreePinOrOneOfTheSameDevice) {
  // The second row shares the device word HC-SR04 with the old label and is allowed to replace it;
  // KEYPAD and DS18B20 differ, so the third keeps its label. A pin the program set as an input or
  // output is not taken either.
  const struct {
    int mode;
    const char* label;
    const char* claim;
    int mode_after;
    const char* label_after;
  } rows[] = {
      {pin_off, "", "DS18B20", pin_reserved, "DS18B20"},
      {pin_reserved, "HC-SR04 TRIG/ECHO", "HC-SR04 TRIG", pin_reserved, "HC-SR04 TRIG"},
      {pin_reserved, "KEYPAD R1", "DS18B20", pin_reserved, "KEYPAD R1"},
      {pin_digital_out, "", "DS18B20", pin_digital_out, ""},
      {pin_digital_in, "", "IR SEND", pin_digital_in, ""},
  };
  for (const auto& row : rows) {
    pin_mode[9] = row.mode;
    pin_device_label[9] = QString::fromUtf8(row.label);
    claim_pin(9, QString::fromUtf8(row.claim));
    EXPECT_EQ(pin_mode[9], row.mode_after) << row.claim;
    EXPECT_EQ(pin_device_label[9].toStdString(), row.label_after) << row.claim;
  }
}

TEST_F(PinsTest, TheResetTurnsEveryPinOffAndStopsTheTimers) {
  procedure_map.insert(QStringLiteral("T"), 1);
  // Header pin 25 again, so the checks below look at index 19.
  ASSERT_EQ(statement_error(QStringLiteral("LED = 25")), "");
  ASSERT_EQ(statement_error(QStringLiteral("SETPIN LED, INTB, T")), "");
  ASSERT_EQ(statement_error(QStringLiteral("SETTICK 100, T, 2")), "");
  pin_interrupt_pending[19] = 1;
  pin_led_colour[19] = 0x123456;
  pwm_frequency[3] = 50;
  slider_drag_pin = 26;
  reset_pins();
  EXPECT_EQ(pin_mode[19], pin_off);
  EXPECT_EQ(pin_name[19], QString());
  EXPECT_EQ(pin_interrupt_kind[19], 0);
  EXPECT_EQ(pin_interrupt_pending[19], 0);
  EXPECT_TRUE(pin_variable_map.isEmpty());
  EXPECT_EQ(settick_period[2], 0);
  EXPECT_EQ(pwm_frequency[3], 0);
  // -1 means that no slider is being dragged; first_output_pin uses it likewise for no output pin,
  // since 0 is a real GP number in both.
  EXPECT_EQ(slider_drag_pin, -1);
  EXPECT_EQ(first_output_pin, -1);
  // The LED colour is the user's choice, not the program's.
  EXPECT_EQ(pin_led_colour[19], 0x123456);
  // Since the reset keeps the colour, it has to be put back to "none chosen" by hand, or later
  // tests would inherit it.
  pin_led_colour[19] = -1;
}

}  // namespace
