// The pin panel's tip texts, its LED colours and which label a point
// meets, without a window.
#include "hardware/pin_panel_drawing.h"
#include "hardware/pin_tips.h"
#include "hardware/ir.h"
#include "interpreter/interrupts.h"
#include "pins_fixture.h"

using namespace tarvelo;
using tarvelo_test::PinsFixture;

namespace {

using PinTipsTest = PinsFixture;

// The arrays are filled directly instead of through SETPIN, so the tips are checked against the
// pin state alone. GP9 is left unset to show that an unconfigured pin has an empty tip.
TEST_F(PinTipsTest, EveryKindOfLabelHasItsTip) {
  pin_mode[0] = pin_digital_out;
  pin_level[0] = 1;
  pin_mode[1] = pin_digital_out;
  pin_name[1] = QStringLiteral("Lamp");
  pin_mode[2] = pin_digital_in;
  pin_mode[3] = pin_digital_in;
  pin_level[3] = 1;
  // Kind 3 is an interrupt on both edges, which the tip shows as INTB; a plain input has kind 0
  // and shows as DIN.
  pin_interrupt_kind[3] = 3;
  pin_interrupt_routine[3] = QStringLiteral("Pressed");
  pin_mode[26] = pin_analogue_in;
  analog_voltage[26] = 1.25;
  pin_mode[5] = pin_pwm;
  pwm_duty[5] = 12.5;
  // Frequency is held per PWM slice, not per pin. GP5 is on slice 5 / 2 = 2, and being odd it is
  // channel B, so its tip reads "PWM 2B" and takes the 500 Hz from index 2.
  pwm_frequency[2] = 500;
  pin_mode[6] = pin_pwm;
  servo_flag[6] = 1;
  servo_position[6] = 100;
  pin_mode[7] = pin_reserved;
  pin_device_label[7] = QStringLiteral("IR");
  pin_mode[8] = pin_reserved;
  pin_device_label[8] = QStringLiteral("COM1 TX");
  pin_mode[25] = pin_digital_out;
  const struct {
    int id;
    const char* tip;
  } rows[] = {
      {0, "GP0  (pin 1)\nSETPIN DOUT (digital output)\nLevel: HIGH (3.3 V)\nRight-click to change the LED colour"},
      {1, "GP1  (pin 2)\nName in the program: Lamp\nSETPIN DOUT (digital output)\nLevel: LOW (0 V)\n"
          "Right-click to change the LED colour"},
      {2, "GP2  (pin 4)\nSETPIN DIN (digital input)\nLevel: LOW (PIN() reads 0)\nClick to change it\n"
          "Right-click to change the LED colour"},
      {3, "GP3  (pin 5)\nSETPIN INTB (input with an interrupt)\nInterrupt calls: Pressed\n"
          "Level: HIGH (PIN() reads 1)\nClick to change it\nRight-click to change the LED colour"},
      {26, "GP26  (pin 31)\nSETPIN AIN (analogue input)\nVoltage: 1.25 V  (PIN() reads this)\n"
           "Drag the slider to change it"},
      {5, "GP5  (pin 7)\nPWM 2B\nDuty: 12.5%\nFrequency: 500 Hz\nRight-click to change the LED colour"},
      {6, "GP6  (pin 9)\nSERVO on PWM 3A\nAngle: 180°  (position 100)\nRight-click to change the LED colour"},
      {7, "GP7  (pin 10)\nSETPIN IR (infrared receiver)\nNot listening yet (no IR dev, key, int)"},
      {8, "GP8  (pin 11)\nCOM1 TX pin"},
      {25, "GP25  (the on-board LED)\nSETPIN DOUT (digital output)\nLevel: LOW (0 V)\n"
           "Right-click to change the LED colour"},
      {9, ""},
      {103, "GND  (pin 3)\nGround (0 V)"},
      {130, "RUN  (pin 30)\nRUN: pull it low to reset the Pico"},
      {135, "ADC_VREF  (pin 35)\nADC_VREF: the reference for the analogue inputs (3.3 V)"},
      {136, "3V3 (OUT)  (pin 36)\n3.3 V out from the Pico's regulator (up to 300 mA)"},
      {137, "3V3_EN  (pin 37)\n3V3_EN: pull it low to switch the 3.3 V regulator off"},
      {139, "VSYS  (pin 39)\nVSYS: power in, 1.8 V to 5.5 V"},
      {140, "VBUS  (pin 40)\nVBUS: 5 V from the USB socket"},
      {101, ""},
  };
  // Ids below 100 are GP numbers; from 101 up they are 100 plus the header pin, so 103 is pin 3, a
  // ground. 101 is empty because header pin 1 is GP0, which has its tip under id 0.
  for (const auto& row : rows) EXPECT_EQ(pin_tip_text(row.id).toStdString(), row.tip) << row.id;
  ir_interrupt = QStringLiteral("GotKey");
  ir_listening = 1;
  EXPECT_EQ(pin_tip_text(7), QStringLiteral("GP7  (pin 10)\nSETPIN IR (infrared receiver)\nListening: IR interrupt is GotKey"));
  // Closed (IR CLOSE, the run's end): the routine's name stays, unheard.
  ir_listening = 0;
  EXPECT_EQ(pin_tip_text(7),
            QStringLiteral("GP7  (pin 10)\nSETPIN IR (infrared receiver)\nNot listening yet (no IR dev, key, int)"));
  // The name is a global that outlives the listening flag, so it is emptied here to keep it out of
  // later tests.
  ir_interrupt.clear();
}

TEST_F(PinTipsTest, ALabelCutShortGivesItsWholeTextInTheTip) {
  pin_mode[8] = pin_reserved;
  pin_device_label[8] = QStringLiteral("COM1 TX");
  pin_name[8] = QStringLiteral("ModemTransmitLine");
  // A label record holds the pin, then left, top, right and bottom, then the text as drawn and the
  // whole text. The tip finds the record by its pin and puts the whole text under the heading
  // because the drawn one was cut.
  pin_label_hits[0] = {8, 0, 0, 10, 10, QStringLiteral("ModemTr…"), QStringLiteral("ModemTransmitLine  (COM1 TX)")};
  pin_label_count = 1;
  EXPECT_EQ(pin_tip_text(8),
            QStringLiteral("GP8  (pin 11)\nModemTransmitLine  (COM1 TX)\nName in the program: ModemTransmitLine\nCOM1 TX pin"));
}

TEST_F(PinTipsTest, LedColoursDimWithTheLevelAndFollowTheChosenColour) {
  EXPECT_EQ(scale_colour(0xFF1E1E, 1), 0xFF1E1E);
  // Each channel is scaled by itself and rounded: 255 * 0.5 = 127.5 becomes 128 (0x80), and 30 *
  // 0.5 = 15 (0x0F). Factors outside 0 to 1 are clamped, as the next two checks show.
  EXPECT_EQ(scale_colour(0xFF1E1E, 0.5), 0x800F0F);
  EXPECT_EQ(scale_colour(0xFF1E1E, 2), 0xFF1E1E);
  EXPECT_EQ(scale_colour(0xFF1E1E, -1), 0);
  // With no colour chosen the passed default is used. A low level dims it to 0.28 and does not
  // turn it black, so the LED's colour can still be seen.
  EXPECT_EQ(shown_pin_colour(4, 0x00FF3C, 0), scale_colour(0x00FF3C, 0.28));
  pin_led_colour[4] = 0x0000FF;
  EXPECT_EQ(shown_pin_colour(4, 0x00FF3C, 1), 0x0000FF);
  EXPECT_EQ(shown_pin_colour(4, 0x00FF3C, 0), scale_colour(0x0000FF, 0.28));
  // -1 means no chosen colour. It is put back by hand because reset_pins() keeps LED colours.
  pin_led_colour[4] = -1;
}

TEST_F(PinTipsTest, APointOnTwoLabelsMeetsTheOneDrawnLast) {
  pin_label_hits[0] = {3, 0, 0, 20, 10, {}, {}};
  pin_label_hits[1] = {25, 10, 5, 30, 15, {}, {}};
  pin_label_count = 2;
  // (15, 8) lies inside both rectangles, 0..20 by 0..10 and 10..30 by 5..15. The later entry wins,
  // and the result is its index in the array, not its pin number.
  EXPECT_EQ(pin_label_at(15, 8), 1);
  EXPECT_EQ(pin_label_at(5, 2), 0);
  EXPECT_EQ(pin_label_at(30, 15), 1);  // edges count
  EXPECT_EQ(pin_label_at(31, 15), -1);
  pin_control_hits[0] = {3, pin_control_led, 0, 10, 0, 0, 20, 10};
  pin_control_hits[1] = {25, pin_control_led, 10, 20, 10, 5, 30, 15};
  pin_control_count = 2;
  EXPECT_EQ(pin_control_at(15, 8), 1);
  pin_label_count = pin_control_count = 0;
}

}  // namespace
