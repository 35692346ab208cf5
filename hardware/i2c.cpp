// The I2C and I2C2 statements: OPEN, CLOSE, WRITE, READ and CHECK over the
// one device table (hardware/i2c_devices), MM.I2C, and the bus log the I2C
// Devices window shows. A device that does not answer is a NACK, never an
// error: the program learns of it from MM.I2C.

#include "hardware/i2c.h"
#include <cmath>
#include "environment/status_bar.h"
#include "hardware/bus_data.h"
#include "hardware/hardware_arguments.h"
#include "hardware/hardware_use.h"
#include "interpreter/errors.h"
#include "interpreter/evaluator.h"
#include "interpreter/numeric.h"
#include "interpreter/scanner.h"

namespace tarvelo {

// Carries out the I2C statements by scanning the text after the keyword, looking the address up in
// the device table and recording the outcome in mm_i2c and the log. i2c_command sets the scan
// text, and each helper reads on from where the last one stopped, so they must run in the order
// the arguments are written. A fault in the arguments raises an error before any transfer, whereas
// an absent device only sets mm_i2c to 1. The two buses have separate open flags but share the
// devices, mm_i2c and the log.
int i2c_bus_open[3] = {0, 0, 0};
int mm_i2c = 0;
int i2c_log_on = 1;
std::deque<QString> i2c_log_lines;
int64_t i2c_log_appended = 0;

void set_i2c_log_on(int on) { i2c_log_on = on ? 1 : 0; }

// ---- the bus log ----

void append_i2c_log_line(const QString& line) {
  i2c_log_lines.push_back(line);
  // Trimming never lowers this count: after 2005 lines the deque holds 2000, and its front is the
  // sixth line appended.
  ++i2c_log_appended;
  while (i2c_log_lines.size() > static_cast<size_t>(i2c_log_limit)) i2c_log_lines.pop_front();
}

static QString bus_name(int bus) { return bus == 2 ? QStringLiteral("I2C2") : QStringLiteral("I2C"); }

// The bytes are written out only after an ACK, so a refused WRITE logs its address but not its
// data.
void i2c_bus_log(int bus, int64_t address, bool is_read, bool acknowledged, const std::vector<uint8_t>& bytes) {
  if (!i2c_log_on) return;
  QString line = bus_name(bus) + QStringLiteral(":  START  ") + hex_byte_text(address) +
                 (is_read ? QStringLiteral(" R") : QStringLiteral(" W"));
  if (acknowledged) {
    line += QStringLiteral("  ACK ");
    // hex_byte_text puts &H in front, and mid(2) drops it, so &H48 is logged as 48.
    for (uint8_t byte : bytes) line += u' ' + hex_byte_text(byte).mid(2);
  } else {
    line += QStringLiteral("  NACK (no device)");
  }
  line += QStringLiteral("  STOP");
  append_i2c_log_line(line);
}

QStringList i2c_bus_log_text() {
  QStringList lines;
  lines.reserve(static_cast<qsizetype>(i2c_log_lines.size()));
  for (const QString& line : i2c_log_lines) lines.append(line);
  return lines;
}

void clear_i2c_bus_log() {
  i2c_log_lines.clear();
  // The count restarts together with the lines, since it is defined as the lines appended since
  // the log was last emptied.
  i2c_log_appended = 0;
}

void report_program_i2c_use(const std::vector<int>& addresses) {
  QStringList entries;
  bool missing = false;
  for (int address : addresses) {
    // The marker for an unknown address is handled before the lookup, so it neither searches the
    // table nor counts as a missing device.
    if (address == unknown_i2c_address) {
      entries.append(QStringLiteral("an address worked out as it runs"));
      continue;
    }
    const int index = find_i2c_device(address);
    if (index < 0) missing = true;
    entries.append(hex_byte_text(address) +
                   (index < 0 ? QStringLiteral(" nothing there (use Add)")
                              : u' ' + i2c_device_type_name(i2c_devices[static_cast<size_t>(index)].type)));
  }
  if (entries.isEmpty()) return;
  append_i2c_log_line(QStringLiteral("Program uses: ") + entries.join(QStringLiteral(",  ")));
  if (missing) set_status_text(QStringLiteral("I2C: the program talks to an address with no device - see View > I2C Devices"));
}

// ---- the statements ----

static bool expect_comma() {
  if (accept_token(',')) return true;
  raise_error(QStringLiteral("Expected ,"));
  return false;
}

// An address outside 0 to 127, NaN and infinities included, is one no
// device answers at; the log still shows its low byte.
static int64_t read_bus_address(bool& valid) {
  // The comparisons below are false for NaN, so it comes out as not valid without a test of its
  // own. Rounding comes first: 127.4 is address 127, but 127.5 becomes 128 and is refused.
  const double value = evaluate_number();
  const double rounded = round_half_away(value);
  valid = rounded >= 0 && rounded <= 127;
  if (valid) return static_cast<int64_t>(rounded);
  // The 4e18 bound keeps the cast well inside int64_t. Anything larger, or not finite, becomes -1,
  // which is only good for the log because valid is already false.
  return std::isfinite(rounded) && std::fabs(rounded) < 4e18 ? static_cast<int64_t>(rounded) : -1;
}

static void open_bus(int bus) {
  // The arguments are evaluated so that their faults show and the scan moves past them; their
  // values are not used. The bus opens only if the whole statement was accepted.
  evaluate_number();
  if (!error_flag && accept_token(',')) evaluate_number();
  raise_syntax_error();
  if (!error_flag) i2c_bus_open[bus] = 1;
}

static void close_bus(int bus) {
  // Closing comes before the check of the rest, so the bus is closed even when that check raises
  // an error.
  i2c_bus_open[bus] = 0;
  raise_syntax_error();
}

static void check_address(int bus) {
  bool valid = false;
  const int64_t address = read_bus_address(valid);
  raise_syntax_error();
  if (error_flag) return;
  // A CHECK is logged as a write with no bytes, and no device's contents are touched.
  const bool found = valid && find_i2c_device(address) >= 0;
  mm_i2c = found ? 0 : 1;
  i2c_bus_log(bus, address, false, found, {});
}

// The address, option and byte count of WRITE and READ, each followed by
// its comma.
static bool read_transfer_head(int64_t& address, bool& valid, int64_t& n) {
  // True means the scan stands just after the third comma, ready for the data or the variable. An
  // address out of range does not fail here; it is passed on through valid and ends as a NACK.
  address = read_bus_address(valid);
  if (error_flag || !expect_comma()) return false;
  evaluate_number();
  if (error_flag || !expect_comma()) return false;
  const double count = evaluate_number();
  if (error_flag || !hardware_integer_within(count, 1, 255, QStringLiteral("Byte count must be 1 to 255"), n))
    return false;
  return expect_comma();
}

static void write_transfer(int bus) {
  int64_t address = 0, n = 0;
  bool valid = false;
  if (!read_transfer_head(address, valid, n)) return;
  std::vector<uint8_t> bytes;
  if (!collect_bus_bytes(n, bytes)) return;
  raise_syntax_error();
  if (error_flag) return;
  // The data and the end of the statement have been checked by now, so a faulty WRITE sends
  // nothing. An address that is not valid skips i2c_write altogether.
  const bool acknowledged = valid && i2c_write(address, bytes);
  i2c_bus_log(bus, address, false, acknowledged, bytes);
  mm_i2c = acknowledged ? 0 : 1;
}

static void read_transfer(int bus) {
  int64_t address = 0, n = 0;
  bool valid = false;
  if (!read_transfer_head(address, valid, n)) return;
  const int index = valid ? find_i2c_device(address) : -1;
  std::vector<uint8_t> bytes;
  // After a NACK the variable is left alone and the rest is not read; with
  // a device there, the rest is read and checked before the transfer.
  ReceiveTarget target;
  // The target is worked out before the device is read, so a bad variable stops the statement with
  // no transfer made, no log line and mm_i2c unchanged.
  if (index >= 0) {
    if (!read_receive_target(n, target)) return;
    raise_syntax_error();
    if (error_flag) return;
    i2c_device_read(index, n, bytes);
  }
  i2c_bus_log(bus, address, true, index >= 0, bytes);
  mm_i2c = index >= 0 ? 0 : 1;
  if (index >= 0) store_received_bytes(target, bytes);
}

void i2c_command(int bus, const QString& rest) {
  set_scan_text(rest);
  const QString name = bus_name(bus);
  const QString action = read_name();
  if (action == QStringLiteral("OPEN")) return open_bus(bus);
  if (action == QStringLiteral("CLOSE")) return close_bus(bus);
  if (action == QStringLiteral("WRITE") || action == QStringLiteral("READ") || action == QStringLiteral("CHECK")) {
    // This test precedes the arguments, so on a closed bus none of their expressions is evaluated.
    if (!i2c_bus_open[bus]) {
      raise_error(name + QStringLiteral(" is not open (use ") + name + QStringLiteral(" OPEN speed, timeout)"));
      return;
    }
    if (action == QStringLiteral("WRITE")) return write_transfer(bus);
    if (action == QStringLiteral("READ")) return read_transfer(bus);
    return check_address(bus);
  }
  if (action == QStringLiteral("SLAVE")) {
    raise_error(name + QStringLiteral(" SLAVE is not simulated yet"));
    return;
  }
  raise_error(QStringLiteral("Expected OPEN, WRITE, READ, CHECK or CLOSE after ") + name);
}

double read_mm_i2c() { return mm_i2c; }

void reset_i2c_buses() {
  // The log and its on/off setting are left as they are, so earlier traffic can still be read
  // after a reset.
  i2c_bus_open[1] = i2c_bus_open[2] = 0;
  mm_i2c = 0;
}

}  // namespace tarvelo
