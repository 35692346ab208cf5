#pragma once
#include <cstdint>
#include <deque>
#include <vector>
#include <QString>
#include <QStringList>
#include "hardware/i2c_devices.h"

namespace tarvelo {

// The I2C and I2C2 statements (bus 1 and 2) over the device table, MM.I2C
// and the bus log.

extern int i2c_bus_open[3];  // by bus 1 and 2
// MM.I2C: 0 after an acknowledged transfer, 1 after a NACK.
extern int mm_i2c;

// "Log bus traffic": transfers are logged while it is set (on at start).
extern int i2c_log_on;
// The window's "Log bus traffic" box.
void set_i2c_log_on(int on);
constexpr int i2c_log_limit = 2000;
// The bus log, oldest first, at most i2c_log_limit lines; the deque lets
// the oldest go a block at a time.
extern std::deque<QString> i2c_log_lines;
// Lines appended since the log was last emptied, those trimmed included, so
// a view can tell which lines it has not shown yet.
extern int64_t i2c_log_appended;

void i2c_command(int bus, const QString& rest);
double read_mm_i2c();

// One transfer's line: "I2C:  START  &H48 W  ACK  00  STOP" and the like;
// nothing while the log is off.
void i2c_bus_log(int bus, int64_t address, bool is_read, bool acknowledged, const std::vector<uint8_t>& bytes);
// Any line into the log, whether logging is on or not.
void append_i2c_log_line(const QString& line);
QStringList i2c_bus_log_text();
void clear_i2c_bus_log();

// What the prescan found the program talking to: "Program uses: " and each
// address with its device (or that none is there) into the log, and the
// status text when an address has no device.
void report_program_i2c_use(const std::vector<int>& addresses);

// The run's reset: both buses closed, MM.I2C 0. The devices stay.
void reset_i2c_buses();

}  // namespace tarvelo
