#pragma once
#include <vector>
#include <QString>
#include <QStringList>

namespace tarvelo {

// What the prepared program's text says it uses, in first-use order: the
// 7-bit addresses of I2C WRITE, READ and CHECK, and the COM ports OPEN
// names. Only literals and CONSTs the declarations pass set are read; any
// other expression is listed once as not known (unknown_i2c_address, and
// an empty port name), for it is worked out only when the program runs.
constexpr int unknown_i2c_address = -1;
extern std::vector<int> program_i2c_addresses;
extern QStringList program_com_ports;

// Scans the prepared statement table; report is set when the program is
// prepared again (not at Run), and then the I2C Devices window and the
// Serial Terminal are told what was found.
void prescan_hardware_use(bool report);

void reset_hardware_use();

}  // namespace tarvelo
