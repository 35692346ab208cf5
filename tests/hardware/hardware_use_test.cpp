// The prescan of the hardware a program uses reads its text and runs none
// of it.
#include "pins_fixture.h"

using namespace tarvelo;
using tarvelo_test::PinsFixture;

namespace {

// Adds no state of its own; the tests read the lists that the scan leaves in the interpreter's
// globals.
struct HardwareUseTest : PinsFixture {
  // Prepares the program as re-preparation does, then scans it.
  void prescan(const QString& program) {
    load_program(program);
    match_blocks();
    run_declarations_pass();
    // Drops whatever error the preparation left, so that error_flag afterwards speaks for the scan
    // alone.
    clear_error();
    prescan_hardware_use(true);
  }
};

// RTC is found through its CONST value, and 80 is &H50 again, so it adds nothing. 200 is no
// seven-bit address, the 100 after I2C OPEN is not taken for one, and the statement behind THEN is
// not listed. 32.4 is rounded to 32.
TEST_F(HardwareUseTest, ListsLiteralAndConstantAddressesOnceInFirstUseOrder) {
  prescan(QStringLiteral("CONST RTC = &H68\n"
                         "I2C WRITE &H50, 0, 1, 2\n"
                         "I2C2 READ RTC, 0, 7, t%()\n"
                         "I2C CHECK 80\n"
                         "I2C WRITE 200, 0, 1, 2\n"
                         "I2C OPEN 100, 1000\n"
                         "IF x THEN I2C WRITE 33, 0, 1, 2\n"
                         "I2C CHECK 32.4\n"));
  EXPECT_EQ(program_i2c_addresses, (std::vector<int>{0x50, 0x68, 32}));
}

// Three unknown addresses share one unknown_i2c_address entry, and two unknown ports share one
// empty string. A variable counts as unknown even when its DIM gives it a literal, and a literal
// "COM" in front of a call does not make the port known.
TEST_F(HardwareUseTest, AnyOtherExpressionIsListedAsNotKnownAndNeverEvaluated) {
  // Each of these would run the FUNCTION, which prints, if the prescan
  // evaluated its argument.
  prescan(QStringLiteral("DIM a = &H20\n"
                         "I2C WRITE Addr(), 0, 1, 2\n"
                         "I2C WRITE a, 0, 1, 2\n"
                         "I2C READ &H20 + Addr(), 0, 1, b\n"
                         "OPEN Port$() AS #1\n"
                         "OPEN \"COM\" + Port$() AS #2\n"
                         "FUNCTION Addr()\n"
                         "  PRINT \"ran\"\n"
                         "  Addr = &H20\n"
                         "END FUNCTION\n"
                         "FUNCTION Port$()\n"
                         "  PRINT \"ran\"\n"
                         "  Port$ = \"COM1\"\n"
                         "END FUNCTION\n"));
  EXPECT_EQ(console_text_with_pending(), QString());
  EXPECT_EQ(program_i2c_addresses, (std::vector<int>{unknown_i2c_address}));
  EXPECT_EQ(program_com_ports, QStringList{QString()});
  EXPECT_EQ(error_flag, 0);
}

// A port name is trimmed, put in capitals and cut at the colon, so " com1" repeats COM1 and "com2:
// 9600" gives COM2. The order is that of the OPEN statements: COM2 comes second although its CONST
// stands first. A file name is left out.
TEST_F(HardwareUseTest, ListsTheComPortsOpenNames) {
  prescan(QStringLiteral("CONST P$ = \"com2: 9600\"\n"
                         "OPEN \"COM1:115200\" AS #1\n"
                         "OPEN \"data.txt\" FOR OUTPUT AS #2\n"
                         "OPEN P$ AS #3\n"
                         "OPEN \" com1\" AS #4\n"));
  EXPECT_EQ(program_com_ports, (QStringList{"COM1", "COM2"}));
  EXPECT_TRUE(program_i2c_addresses.empty());
}

}  // namespace
