// The I2C bus log and what the prescan reports into it.
#include "environment/status_bar.h"
#include "i2c_fixture.h"

using namespace tarvelo;
using tarvelo_test::I2cFixture;

namespace {

struct I2cBusLogTest : I2cFixture {
  // Nothing on this path empties the log, so a second call in the same test adds its report after
  // the first.
  void prescan(const QString& program) {
    load_program(program);
    match_blocks();
    run_declarations_pass();
    clear_error();
    prescan_hardware_use(true);
  }
};

// The arguments are the bus, the address, whether it is a read, whether a device answered, and the
// bytes. Bus 1 is written I2C and bus 2 I2C2. A transfer without bytes still ends in STOP, with
// three spaces after ACK.
TEST_F(I2cBusLogTest, LinesTellTheBusAddressDirectionAndBytes) {
  i2c_bus_log(1, 0x48, false, true, {0x00});
  i2c_bus_log(2, 0x50, true, true, {0x0F, 0xA0});
  i2c_bus_log(1, 0x68, false, true, {});
  i2c_bus_log(2, 0x21, true, false, {});
  EXPECT_EQ(i2c_bus_log_text(), QStringList({"I2C:  START  &H48 W  ACK  00  STOP",
                                              "I2C2:  START  &H50 R  ACK  0F A0  STOP",
                                              "I2C:  START  &H68 W  ACK   STOP",
                                              "I2C2:  START  &H21 R  NACK (no device)  STOP"}));
  // Switching the log off stops new traffic lines but keeps those already there.
  i2c_log_on = 0;
  i2c_bus_log(1, 0x48, false, true, {1});
  EXPECT_EQ(i2c_bus_log_text().size(), 4);
}

// The mask keeps the address within seven bits while k runs to 1999. Line k = 0 shows &H00 and 00,
// so after one more line the front must be that of k = 1.
TEST_F(I2cBusLogTest, The2001stLineRemovesTheFirst) {
  for (int k = 0; k < i2c_log_limit; ++k) i2c_bus_log(1, k & 0x7F, false, true, {static_cast<uint8_t>(k)});
  ASSERT_EQ(i2c_log_lines.size(), 2000u);
  EXPECT_EQ(i2c_log_lines.front(), QStringLiteral("I2C:  START  &H00 W  ACK  00  STOP"));
  i2c_bus_log(2, 0x11, false, false, {});
  ASSERT_EQ(i2c_log_lines.size(), 2000u);
  EXPECT_EQ(i2c_log_lines.front(), QStringLiteral("I2C:  START  &H01 W  ACK  01  STOP"));
  EXPECT_EQ(i2c_log_lines.back(), QStringLiteral("I2C2:  START  &H11 W  NACK (no device)  STOP"));
  // This counts the lines ever added since the last clear, not those kept. Once the log is full
  // its size stays at 2000, and only this number still shows that a line came in.
  EXPECT_EQ(i2c_log_appended, 2001);
  clear_i2c_bus_log();
  EXPECT_TRUE(i2c_bus_log_text().isEmpty());
  EXPECT_EQ(i2c_log_appended, 0);
}

// &H68 is used twice and reported once. Both addresses have a device, so the status text stays as
// it was.
TEST_F(I2cBusLogTest, PrescanReportNamesEachAddressAndWarnsOfAnEmptyOne) {
  default_i2c_devices();
  set_status_text(QStringLiteral("before"));
  prescan(QStringLiteral("I2C WRITE &H68, 0, 1, 0\nI2C2 READ &H48, 0, 2, t%()\nI2C CHECK &H68\n"));
  EXPECT_EQ(i2c_bus_log_text(), QStringList({"Program uses: &H68 DS3231 clock,  &H48 LM75 temperature"}));
  EXPECT_EQ(status_text, QStringLiteral("before"));
  // Logged whether or not the traffic is.
  i2c_log_on = 0;
  // The default devices leave &H20 and &H50 (80) empty, which brings the warning. The variable a
  // is reported in words, as its address is not known before the program runs.
  prescan(QStringLiteral("I2C CHECK &H20\nI2C WRITE a, 0, 1, 0\nI2C WRITE 80, 0, 1, 0\n"));
  EXPECT_EQ(i2c_bus_log_text().value(1),
            QStringLiteral("Program uses: &H20 nothing there (use Add),  an address worked out as it runs,  &H50 "
                           "nothing there (use Add)"));
  EXPECT_EQ(status_text, QStringLiteral("I2C: the program talks to an address with no device - see View > I2C Devices"));
  // A program that names no address adds nothing.
  prescan(QStringLiteral("PRINT 1\n"));
  EXPECT_EQ(i2c_bus_log_text().size(), 2);
}

}  // namespace
