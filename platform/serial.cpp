// Serial ports by handle over QSerialPort: listing, opening at 8N1 with no
// handshake and DTR and RTS raised, reads that never wait, writes, flushes
// and the errors in the system's own kinds. Owns the open ports.

#include "platform/serial.h"
#include <algorithm>
#include <map>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSerialPort>
#include <QTimer>
#include <QSerialPortInfo>
#include "platform/clock.h"

namespace tarvelo {

namespace {

std::map<int, std::unique_ptr<QSerialPort>> open_ports;
int last_handle = 0;

SerialError error_of(QSerialPort::SerialPortError error) {
  switch (error) {
    case QSerialPort::NoError: return serial_ok;
    case QSerialPort::DeviceNotFoundError: return serial_no_such_port;
    case QSerialPort::PermissionError:
    case QSerialPort::OpenError: return serial_port_busy;
    case QSerialPort::UnsupportedOperationError: return serial_bad_setting;
    case QSerialPort::NotOpenError: return serial_not_open;
    case QSerialPort::WriteError: return serial_write_failed;
    case QSerialPort::ReadError: return serial_read_failed;
    case QSerialPort::ResourceError: return serial_port_lost;
    case QSerialPort::TimeoutError: return serial_timed_out;
    default: return serial_failed;
  }
}

QSerialPort* port_of(int handle) {
  auto it = open_ports.find(handle);
  return it == open_ports.end() ? nullptr : it->second.get();
}

// A failure the port reports after it was opened. Read, write and resource
// errors mean the line is gone: the port is closed, since Qt keeps polling
// a dead descriptor otherwise.
bool port_failed(int handle, QSerialPort* port, SerialError& error, SerialError otherwise) {
  SerialError reported = error_of(port->error());
  error = reported == serial_ok || reported == serial_timed_out ? otherwise : reported;
  port->clearError();
  if (error == serial_port_lost || error == serial_read_failed || error == serial_write_failed)
    close_serial_port(handle);
  return false;
}

// Errors a wait or a poll may leave behind without anything being wrong.
bool harmless(QSerialPort::SerialPortError error) {
  return error == QSerialPort::NoError || error == QSerialPort::TimeoutError ||
         error == QSerialPort::UnsupportedOperationError;
}

QString device_path_of(const QString& name) {
  return name.contains(QLatin1Char('/')) ? name : QStringLiteral("/dev/") + name;
}

}  // namespace

std::vector<SerialPortEntry> list_serial_ports() {
  std::vector<SerialPortEntry> ports;
  for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
    ports.push_back({info.portName(), info.description()});
  std::sort(ports.begin(), ports.end(), [](const SerialPortEntry& a, const SerialPortEntry& b) { return a.name < b.name; });
  return ports;
}

int open_serial_port(const QString& name, int baud, SerialError& error) {
  if (baud < serial_lowest_baud || baud > serial_highest_baud) {
    error = serial_bad_setting;
    return 0;
  }
  if (name.isEmpty()) {
    error = serial_no_such_port;
    return 0;
  }
  const QString path = device_path_of(name);
  struct stat status {};
  if (stat(path.toLocal8Bit().constData(), &status) != 0) {
    error = serial_no_such_port;
    return 0;
  }
  // A FIFO or a file would open (or block) as if it were a line.
  if (!S_ISCHR(status.st_mode)) {
    error = serial_not_a_terminal;
    return 0;
  }
  auto port = std::make_unique<QSerialPort>();
  port->setPortName(path);
  if (!port->open(QIODevice::ReadWrite)) {
    // Qt cannot read a line's settings from a device that is no terminal.
    error = port->error() == QSerialPort::UnsupportedOperationError ? serial_not_a_terminal : error_of(port->error());
    if (error == serial_ok) error = serial_failed;
    return 0;
  }
  if (!isatty(static_cast<int>(port->handle()))) {
    error = serial_not_a_terminal;
    return 0;
  }
  port->setReadBufferSize(serial_read_buffer_bytes);
  bool set = port->setBaudRate(baud) && port->setDataBits(QSerialPort::Data8) &&
             port->setParity(QSerialPort::NoParity) && port->setStopBits(QSerialPort::OneStop) &&
             port->setFlowControl(QSerialPort::NoFlowControl);
  if (!set) {
    error = serial_bad_setting;
    return 0;
  }
  // A port without modem lines (a pseudo-terminal) cannot raise them; it
  // carries bytes all the same.
  port->setDataTerminalReady(true);
  port->setRequestToSend(true);
  port->clearError();
  error = serial_ok;
  open_ports[++last_handle] = std::move(port);
  return last_handle;
}

bool serial_port_open(int handle) { return port_of(handle) != nullptr; }

bool read_serial_port(int handle, QByteArray& out, SerialError& error) {
  out.clear();
  QSerialPort* port = port_of(handle);
  if (!port) {
    error = serial_not_open;
    return false;
  }
  // Takes what the system has without waiting for more.
  port->waitForReadyRead(0);
  if (!harmless(port->error())) return port_failed(handle, port, error, serial_read_failed);
  port->clearError();
  out = port->readAll();
  error = serial_ok;
  return true;
}

bool wait_serial_port(int handle, int timeout_ms, SerialError& error) {
  QSerialPort* port = port_of(handle);
  if (!port) {
    error = serial_not_open;
    return false;
  }
  const int limit = std::clamp(timeout_ms, 0, 10000);
  error = serial_ok;
  if (port->bytesAvailable() > 0) return true;
  // The virtual clock's tests step the other end themselves.
  if (virtual_clock_in_use()) {
    sleep_milliseconds(limit);
    return true;
  }
  // Qt's own loop waits, so a window event (Cancel) or another descriptor
  // Qt watches ends the wait as well as the port's bytes do.
  if (QCoreApplication::instance()) {
    static QTimer* wake = [] {
      auto* timer = new QTimer(QCoreApplication::instance());
      timer->setSingleShot(true);
      return timer;
    }();
    wake->start(limit);
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    wake->stop();
  } else {
    port->waitForReadyRead(limit);
  }
  port = port_of(handle);
  if (!port) {
    error = serial_not_open;
    return false;
  }
  if (!harmless(port->error())) return port_failed(handle, port, error, serial_read_failed);
  port->clearError();
  return true;
}

bool write_serial_port(int handle, const QByteArray& bytes, SerialError& error) {
  QSerialPort* port = port_of(handle);
  if (!port) {
    error = serial_not_open;
    return false;
  }
  if (port->write(bytes) != bytes.size()) return port_failed(handle, port, error, serial_write_failed);
  error = serial_ok;
  return true;
}

bool flush_serial_port(int handle, int timeout_ms, SerialError& error) {
  QSerialPort* port = port_of(handle);
  if (!port) {
    error = serial_not_open;
    return false;
  }
  const int limit = std::clamp(timeout_ms, 0, 10000);
  QElapsedTimer clock;
  clock.start();
  while (port->bytesToWrite() > 0) {
    const int left = limit - static_cast<int>(clock.elapsed());
    if (left <= 0) {
      error = serial_timed_out;
      return false;
    }
    if (!port->waitForBytesWritten(left) && port->bytesToWrite() > 0 && port->error() != QSerialPort::TimeoutError)
      return port_failed(handle, port, error, serial_write_failed);
  }
  port->clearError();
  error = serial_ok;
  return true;
}

void close_serial_port(int handle) {
  auto it = open_ports.find(handle);
  if (it == open_ports.end()) return;
  std::unique_ptr<QSerialPort> port = std::move(it->second);
  open_ports.erase(it);
  port->close();
}

QString serial_error_text(SerialError error) {
  switch (error) {
    case serial_ok: return QString();
    case serial_no_such_port: return QStringLiteral("there is no such port");
    case serial_port_busy: return QStringLiteral("the port is in use by another program or may not be opened");
    case serial_bad_setting: return QStringLiteral("the port does not take that baud rate");
    case serial_not_open: return QStringLiteral("the port is not open");
    case serial_write_failed: return QStringLiteral("writing to the port failed");
    case serial_read_failed: return QStringLiteral("reading from the port failed");
    case serial_port_lost: return QStringLiteral("the port was unplugged");
    case serial_timed_out: return QStringLiteral("the port did not send everything in time");
    case serial_not_a_terminal: return QStringLiteral("that is not a serial port");
    default: return QStringLiteral("the port failed");
  }
}

void reset_serial_ports() {
  while (!open_ports.empty()) close_serial_port(open_ports.begin()->first);
  last_handle = 0;
}

}  // namespace tarvelo
