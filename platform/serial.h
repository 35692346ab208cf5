#pragma once
#include <vector>
#include <QByteArray>
#include <QString>

namespace tarvelo {

// Serial ports of this PC by handle: the real Pico link's way to a board on
// a COM port. A port is opened at a baud rate with 8 data bits, no parity,
// one stop bit and no handshake, and DTR and RTS raised (a Pico's USB
// serial sends nothing until DTR is up). Reads never wait.

enum SerialError {
  serial_ok = 0,
  serial_no_such_port,    // no port of that name
  serial_port_busy,       // in use by another program, or not ours to open
  serial_bad_setting,     // a baud rate outside 50 to 4,000,000, or one the port refuses
  serial_not_open,        // no open port has the handle
  serial_write_failed,
  serial_read_failed,
  serial_port_lost,       // unplugged while open
  serial_timed_out,       // a flush whose bytes did not all leave in time
  serial_not_a_terminal,  // the name is a file or device that is not a serial line
  serial_failed,          // anything else the port reports
};

struct SerialPortEntry {
  QString name;         // as open_serial_port takes it ("ttyACM0", "COM3")
  QString description;  // what the system says the port is, may be empty
};

constexpr int serial_lowest_baud = 50;
constexpr int serial_highest_baud = 4000000;
constexpr int serial_read_buffer_bytes = 8192;

// The ports there are now, by name.
std::vector<SerialPortEntry> list_serial_ports();
// Opens the port by name (or full path) and gives its handle (> 0), or 0
// with the reason in error. Only a character device that is a terminal is
// opened; the port's receive buffer holds serial_read_buffer_bytes.
int open_serial_port(const QString& name, int baud, SerialError& error);
bool serial_port_open(int handle);
// What has arrived since the last read, perhaps nothing; false with the
// reason in error when the port failed. A port that failed in a read, a
// write or a hang-up is closed at once (left open, Qt would spin on it).
bool read_serial_port(int handle, QByteArray& out, SerialError& error);
// Waits up to timeout_ms (at most 10 s) for a byte to arrive, ending as
// soon as one does or Qt has anything else to deliver (the caller looks
// again and pumps its events); under the virtual clock the wait only moves
// the clock. False with error when the port failed (then it is closed).
bool wait_serial_port(int handle, int timeout_ms, SerialError& error);
// Queues every byte for sending; false with error when the port took fewer.
bool write_serial_port(int handle, const QByteArray& bytes, SerialError& error);
// Waits up to timeout_ms (at most 10 s) for the queued bytes to leave.
bool flush_serial_port(int handle, int timeout_ms, SerialError& error);
void close_serial_port(int handle);
// One line for the user: "the port is in use by another program", ...
QString serial_error_text(SerialError error);

// Closes every port (shut-down and tests).
void reset_serial_ports();

}  // namespace tarvelo
