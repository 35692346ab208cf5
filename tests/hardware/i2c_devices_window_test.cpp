// The I2C Devices window in the running application: the device list with
// Add and Remove and their refusals, the register list and its edit by
// double-click, the type controls, the header and cells after a program's
// transfer, and the bus log's pane.

#include <gtest/gtest.h>
#include "environment/app_fixture.h"
#include "environment/menus.h"
#include "hardware/i2c.h"
#include "hardware/i2c_device_edits.h"
#include "hardware/i2c_devices.h"
#include "hardware/i2c_devices_window.h"
#include "platform/dialogs.h"

namespace tarvelo {
namespace {

// Drives the window as a user would, by posting menu and control events, and checks the control
// texts, the device globals and the recorded message boxes and requesters. Posted events take
// effect when dispatch_waiting runs, so the helpers post first and then dispatch. Tests start with
// two devices on the bus, the DS3231 at index 0 and the LM75 at index 1, and row numbers in the
// list match indexes in i2c_devices. Changes made behind the window's back, by a program or by
// direct log calls, are followed by a refresh call before the controls are read.
class I2cDevicesWindowTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    post_menu_event(window_main, menu_view_i2c_devices);
    dispatch_waiting();
  }
  // The device table is global, so it is emptied and refilled with the two default devices;
  // otherwise a device added or removed here would shift the indexes the next test relies on.
  void TearDown() override {
    reset_i2c_devices();
    default_i2c_devices_for_test();
    AppTest::TearDown();
  }
  static void default_i2c_devices_for_test() {
    append_i2c_device(i2c_ds3231, 0x68, 19);
    append_i2c_device(i2c_lm75, 0x48, 4);
  }
  static QStringList device_rows() {
    QStringList rows;
    for (int k = 0; k < control_item_count(control_i2c_device_list); ++k)
      rows << control_item_text(control_i2c_device_list, k);
    return rows;
  }
  // What a user does: clicks a row, a button, an item of Add's menu.
  void click_row(int row) {
    // Setting the selection and posting the change are separate steps: the selection has to be in
    // place before the window handles the event.
    set_control_selection(control_i2c_device_list, row);
    post_control_event(window_i2c_devices, control_i2c_device_list, control_change);
    dispatch_waiting();
  }
  void click(int control) {
    post_control_event(window_i2c_devices, control, control_change);
    dispatch_waiting();
  }
  // Answers are queued before the menu event because the requesters take them during dispatch, in
  // order. shown_boxes is cleared, so its size afterwards counts this call's boxes alone;
  // shown_requesters keeps growing, which is why tests look at its back or compare sizes.
  void add(int menu_id, std::initializer_list<QString> answers) {
    for (const QString& answer : answers) scripted_requester_answers.push_back(answer);
    shown_boxes.clear();
    post_menu_event(window_i2c_devices, menu_id);
    dispatch_waiting();
  }
  static QString header() { return control_text(control_i2c_header); }
  static QString register_row(int row) { return control_item_text(control_i2c_register_list, row); }
};

TEST_F(I2cDevicesWindowTest, AFirstStartShowsTheTwoDefaultDevicesAndTheClocksControls) {
  EXPECT_TRUE(window_shown(window_i2c_devices));
  EXPECT_TRUE(menu_item_checked(menu_view_i2c_devices));
  EXPECT_EQ(device_rows(), (QStringList{"&H68\tDS3231 clock", "&H48\tLM75 temperature"}));
  EXPECT_EQ(control_selection(control_i2c_device_list), 0);
  EXPECT_EQ(header(), "DS3231 clock at &H68   -   pointer &H00");
  EXPECT_EQ(control_item_count(control_i2c_register_list), 19);
  EXPECT_TRUE(register_row(15).startsWith(QStringLiteral("&H0F  Status\t&H")));
  EXPECT_TRUE(control_text(control_i2c_clock_line).startsWith(QStringLiteral("Clock: ")));
  for (int control : {control_i2c_temperature_label, control_i2c_temperature, control_i2c_set_temperature,
                      control_i2c_clock_line, control_i2c_set_pc_time})
    EXPECT_TRUE(control_visible(control)) << control;
  for (int control : {control_first_pcf8574_input, control_i2c_outputs_line, control_i2c_erase})
    EXPECT_FALSE(control_visible(control)) << control;
  EXPECT_EQ(control_text(control_i2c_temperature), "22.50");
  EXPECT_EQ(control_state(control_i2c_log_traffic), 1);
  // The eight input ticks have consecutive ids, so the first id plus 3 is the tick of pin P3.
  EXPECT_EQ(control_tooltip(control_first_pcf8574_input + 3),
            "Ticked = pin P3 is high from outside (untick = pulled low, e.g. a pressed button)");
}

TEST_F(I2cDevicesWindowTest, AddTakesAnAddressAndRefusesBadOnesWithTheirMessages) {
  // The typed text is read as hex without a prefix. 77 is the highest address accepted, so this
  // covers the upper edge of the range while 78 below is refused.
  add(menu_add_pcf8574, {QStringLiteral("77")});
  EXPECT_TRUE(shown_boxes.empty());
  ASSERT_FALSE(shown_requesters.empty());
  EXPECT_EQ(shown_requesters.back().title, "Add PCF8574 I/O expander");
  EXPECT_EQ(shown_requesters.back().pattern, "I2C address in hex (08 to 77):");
  EXPECT_EQ(shown_requesters.back().start, "20");
  EXPECT_EQ(device_rows().last(), "&H77\tPCF8574 I/O expander");
  EXPECT_EQ(control_selection(control_i2c_device_list), 2);
  EXPECT_EQ(header(), "PCF8574 I/O expander at &H77");
  EXPECT_TRUE(control_visible(control_first_pcf8574_input + 7));
  EXPECT_FALSE(control_visible(control_i2c_temperature));

  // Just outside both ends of the range, then two addresses in use, typed with the &H and 0x
  // prefixes, which are accepted as well as bare digits.
  const struct {
    QString typed;
    const char* message;
  } refused[] = {{QStringLiteral("78"), "The address must be between &H08 and &H77."},
                 {QStringLiteral("07"), "The address must be between &H08 and &H77."},
                 {QStringLiteral("&H48"), "There is already a device at &H48."},
                 {QStringLiteral("0x77"), "There is already a device at &H77."}};
  for (const auto& row : refused) {
    add(menu_add_lm75, {row.typed});
    ASSERT_EQ(shown_boxes.size(), 1u) << row.typed.toStdString();
    EXPECT_EQ(shown_boxes[0].title, "Tarvelo");
    EXPECT_EQ(shown_boxes[0].text, QString::fromUtf8(row.message));
    // The count stays at 3, the two defaults plus the PCF8574, so a refused address adds nothing.
    EXPECT_EQ(i2c_device_count, 3);
  }
  // A null string stands for a cancelled requester, and the table must stay as it was.
  add(menu_add_lm75, {QString()});  // Cancel
  EXPECT_EQ(i2c_device_count, 3);

  // A generic device asks twice, first for the address and then for the number of registers. The
  // 300 typed here is cut to 256, and the start value 16 seen below belongs to the second
  // question.
  add(menu_add_generic_i2c, {QStringLiteral("40"), QStringLiteral("300")});
  EXPECT_EQ(shown_requesters.back().title, "Generic I2C device");
  EXPECT_EQ(shown_requesters.back().start, "16");
  EXPECT_EQ(control_item_count(control_i2c_register_list), 256);
  EXPECT_EQ(header(), "Generic device at &H40   -   256 registers, pointer &H00");

  // Four devices are present, so twelve more fill the sixteen places, at &H10 to &H1B. None of
  // these collides with &H20 or higher addresses already used, and the number is written in base
  // 16 because the requester reads hex.
  for (int address = 0x10; i2c_device_count < i2c_max_devices; ++address)
    add(menu_add_24c32, {QString::number(address, 16)});
  EXPECT_TRUE(control_visible(control_i2c_erase));
  EXPECT_EQ(control_item_count(control_i2c_register_list), 4096);
  EXPECT_TRUE(header().endsWith(QStringLiteral("   -   address pointer &H000")));
  // The size is noted before the attempt, so an unchanged size afterwards proves that the refusal
  // came before any question.
  const size_t asked = shown_requesters.size();
  add(menu_add_ds3231, {QStringLiteral("30")});
  ASSERT_EQ(shown_boxes.size(), 1u);
  EXPECT_EQ(shown_boxes[0].text, "The I2C bus already has 16 devices.");
  EXPECT_EQ(shown_requesters.size(), asked) << "a full bus asks no address";
}

TEST_F(I2cDevicesWindowTest, RemovingKeepsTheSelectionInRangeAndTheLastOneLeavesTheHint) {
  // Row 1 is the last row, so after its removal the selection has to move up to 0 to stay valid.
  click_row(1);
  click(control_i2c_remove);
  EXPECT_EQ(device_rows(), QStringList{"&H68\tDS3231 clock"});
  EXPECT_EQ(control_selection(control_i2c_device_list), 0);
  EXPECT_TRUE(header().startsWith(QStringLiteral("DS3231 clock at &H68")));
  click(control_i2c_remove);
  EXPECT_EQ(i2c_device_count, 0);
  EXPECT_EQ(header(), "No device selected: use Add to put one on the bus");
  EXPECT_EQ(control_item_count(control_i2c_register_list), 0);
  EXPECT_FALSE(control_visible(control_i2c_set_temperature));
  // With an empty list there is no selected index, and the click must leave the count at 0 rather
  // than take it below.
  click(control_i2c_remove);  // nothing to remove
  EXPECT_EQ(i2c_device_count, 0);
}

TEST_F(I2cDevicesWindowTest, ADoubleClickEditsTheRegisterMaskedToItsWidth) {
  click_row(1);
  set_control_selection(control_i2c_register_list, 2);
  // The leading &B selects binary, so &B1 is 1 and replaces the default &H4B00 in the LM75's row
  // 2, its hysteresis.
  scripted_requester_answers.push_back(QStringLiteral("&B1"));
  post_control_event(window_i2c_devices, control_i2c_register_list, control_double_click);
  dispatch_waiting();
  ASSERT_FALSE(shown_requesters.empty());
  EXPECT_EQ(shown_requesters.back().title, "Set register");
  EXPECT_EQ(shown_requesters.back().start, "&H4B00");
  EXPECT_EQ(shown_requesters.back().pattern,
            "2  Hysteresis (Thyst) is &H4B00 (19200).\nNew value (&H.. for hex, &B.. for binary, or decimal):");
  EXPECT_EQ(i2c_devices[1].hysteresis, 1);
  EXPECT_EQ(register_row(2), "2  Hysteresis (Thyst)\t&H0001\t1\t0000000000000001");
  // The list is rewritten after the edit, yet the edited row stays selected.
  EXPECT_EQ(control_selection(control_i2c_register_list), 2);

  // A plain selection is no edit; a value past 16 bits keeps its low ones.
  const size_t asked = shown_requesters.size();
  post_control_event(window_i2c_devices, control_i2c_register_list, control_change);
  dispatch_waiting();
  EXPECT_EQ(shown_requesters.size(), asked);
  set_control_selection(control_i2c_register_list, 3);
  // &H12345 has 17 bits; masked with &HFFFF it leaves &H2345, which is 9029 in the decimal column.
  scripted_requester_answers.push_back(QStringLiteral("&H12345"));
  post_control_event(window_i2c_devices, control_i2c_register_list, control_double_click);
  dispatch_waiting();
  EXPECT_EQ(register_row(3), "3  Over-temperature (Tos)\t&H2345\t9029\t0010001101000101");
}

TEST_F(I2cDevicesWindowTest, SetReadsTheFieldWithADecimalCommaAndClamps) {
  click_row(1);
  // Rows run in order on the same device, and the last depends on the one before: NaN is refused,
  // so the stored value is still the -55 that -80 was clamped to, and the field keeps the typed
  // text.
  const struct {
    const char* typed;
    const char* field;
    double stored;
  } rows[] = {{"22,75", "22.75", 22.75}, {"200", "125.00", 125}, {"-80", "-55.00", -55}, {"NaN", "NaN", -55}};
  for (const auto& row : rows) {
    set_control_text(control_i2c_temperature, QString::fromUtf8(row.typed));
    click(control_i2c_set_temperature);
    EXPECT_EQ(control_text(control_i2c_temperature), QString::fromUtf8(row.field)) << row.typed;
    EXPECT_DOUBLE_EQ(i2c_devices[1].temperature, row.stored) << row.typed;
  }
  // The status text is that of the last row, the refused one.
  EXPECT_EQ(status_text, "Not a temperature: NaN");
  set_control_text(control_i2c_temperature, QStringLiteral("21.5"));
  // Enter in the window has the same effect as a click on Set, here with a decimal point instead
  // of a comma.
  press_key(window_i2c_devices, QStringLiteral("Enter"));
  dispatch_waiting();
  EXPECT_EQ(status_text, "LM75 temperature at &H48 now reads 21.50 C");
  refresh_i2c_device_view();
  EXPECT_EQ(header(), "LM75 temperature at &H48   -   reading 21.5 C");
  // The LM75 register holds the temperature in 1/256 degree steps: 21.5 * 256 = 5504 = &H1580.
  EXPECT_EQ(register_row(0), "0  Temperature\t&H1580\t5504\t0001010110000000");
}

TEST_F(I2cDevicesWindowTest, AProgramsTransferRewritesTheCellsTheHeaderAndThePcf8574Lines) {
  add(menu_add_pcf8574, {QStringLiteral("20")});
  click(control_first_pcf8574_input + 1);  // unticked by the click
  // The tick's state is set before the change is posted, because the event itself carries no
  // state. P1 low clears bit 1 and leaves the other inputs high: &HFD.
  set_control_state(control_first_pcf8574_input + 1, 0);
  click(control_first_pcf8574_input + 1);
  EXPECT_EQ(i2c_devices[2].inputs, 0xFD);
  // The read gives inputs AND outputs: &HFD AND &H0F = &H0D, printed as D. The three bytes sent to
  // &H48 are the register pointer 3 and then the value, high byte first, so &H50, 0 becomes
  // &H5000.
  start_program(QStringLiteral("I2C OPEN 100, 1000\nI2C WRITE &H20, 0, 1, &H0F\nI2C READ &H20, 0, 1, a\n"
                               "PRINT HEX$(a)\nI2C WRITE &H48, 0, 3, 3, &H50, 0\nI2C CLOSE\n"));
  // A run_state of 0 means the program has ended, so the transfers are complete before the window
  // is looked at.
  ASSERT_TRUE(run_passes_until([] { return run_state == 0; }));
  EXPECT_EQ(console_text_with_pending(), QStringLiteral("D\n"));
  refresh_i2c_device_view();
  EXPECT_EQ(register_row(1), "Outputs (written by the Pico)\t&H0F\t15\t00001111");
  EXPECT_EQ(register_row(2), "Read value (inputs AND outputs)\t&H0D\t13\t00001101");
  EXPECT_EQ(control_text(control_i2c_outputs_line),
            "Outputs written by the Pico: 00001111     Pico reads: 00001101   (P7 .. P0)");
  click_row(1);
  EXPECT_EQ(register_row(3), "3  Over-temperature (Tos)\t&H5000\t20480\t0101000000000000");
  EXPECT_EQ(header(), "LM75 temperature at &H48   -   reading 22.5 C");
}

TEST_F(I2cDevicesWindowTest, TheLogPaneKeepsTheLast2000LinesAndClearEmptiesIt) {
  clear_i2c_bus_log();
  // Five lines more than the limit are appended, so 1 to 5 fall out and 6 to 2005 remain.
  for (int n = 1; n <= i2c_log_limit + 5; ++n) append_i2c_log_line(QString::number(n));
  refresh_i2c_bus_log_view();
  QStringList lines = control_text(control_i2c_bus_log).split(u'\n');
  ASSERT_EQ(lines.size(), i2c_log_limit);
  EXPECT_EQ(lines.first(), "6");
  EXPECT_EQ(lines.last(), "2005");
  // At the limit one new line pushes out exactly one old line, so the first becomes 7.
  append_i2c_log_line(QStringLiteral("next"));
  refresh_i2c_bus_log_view();
  lines = control_text(control_i2c_bus_log).split(u'\n');
  ASSERT_EQ(lines.size(), i2c_log_limit);
  EXPECT_EQ(lines.first(), "7");
  EXPECT_EQ(lines.last(), "next");
  click(control_i2c_clear_log);
  // Both the pane and the stored lines must be empty; if the lines survived, the next refresh
  // would bring them back.
  EXPECT_EQ(control_text(control_i2c_bus_log), QString());
  EXPECT_TRUE(i2c_log_lines.empty());

  // With the tick off, traffic is not recorded at all. The log was just emptied, so the pane must
  // still be empty after the program has run and the view is refreshed.
  set_control_state(control_i2c_log_traffic, 0);
  click(control_i2c_log_traffic);
  EXPECT_EQ(i2c_log_on, 0);
  start_program(QStringLiteral("I2C OPEN 100, 1000\nI2C CHECK &H48\n"));
  ASSERT_TRUE(run_passes_until([] { return run_state == 0; }));
  refresh_i2c_bus_log_view();
  EXPECT_EQ(control_text(control_i2c_bus_log), QString());
  set_control_state(control_i2c_log_traffic, 1);
  click(control_i2c_log_traffic);
  // Nothing answers at &H49, so the address gets a NACK. Comparing the end of the pane checks the
  // newest line whatever lines precede it.
  start_program(QStringLiteral("I2C OPEN 100, 1000\nI2C CHECK &H49\n"));
  ASSERT_TRUE(run_passes_until([] { return run_state == 0; }));
  refresh_i2c_bus_log_view();
  EXPECT_TRUE(control_text(control_i2c_bus_log).endsWith(QStringLiteral("I2C:  START  &H49 W  NACK (no device)  STOP")));
}

}  // namespace
}  // namespace tarvelo
