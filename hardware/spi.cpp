// The SPI and SPI2 statements and functions over one simulated MCP3008 per
// bus. The bus pins are SETPIN's (hardware/pins); the bus works without
// them. A READ or WRITE reads and checks its count, data and destination
// before the first byte moves, so a refused statement leaves the converter
// where it was.

#include "hardware/spi.h"
#include <cmath>
#include <vector>
#include "hardware/bus_data.h"
#include "hardware/hardware_arguments.h"
#include "interpreter/arrays.h"
#include "interpreter/errors.h"
#include "interpreter/evaluator.h"
#include "interpreter/numeric.h"
#include "interpreter/run.h"
#include "interpreter/scanner.h"
#include "platform/clock.h"

namespace tarvelo {

int spi_bus_open[3] = {0, 0, 0};
int mcp3008_state[3] = {0, 0, 0};
int64_t mcp3008_value[3] = {0, 0, 0};

int64_t mcp3008_reading(int64_t channel) {
  if (channel == 0) {
    const double t = static_cast<double>(milliseconds_now() - timer_base);
    return static_cast<int64_t>(round_half_away(std::sin(t / 2000) * 500 + 512));
  }
  if (channel == 1) return 512;
  return channel * 128 - 1;
}

int mcp3008_transfer(int bus, int byte) {
  switch (mcp3008_state[bus]) {
    case 0:
      if (byte & 1) mcp3008_state[bus] = 1;
      return 0;
    case 1:
      // The single-ended bit 7 is not looked at.
      mcp3008_value[bus] = mcp3008_reading((byte >> 4) & 7);
      mcp3008_state[bus] = 2;
      return static_cast<int>((mcp3008_value[bus] >> 8) & 3);
    default:
      mcp3008_state[bus] = 0;
      return static_cast<int>(mcp3008_value[bus] & 255);
  }
}

static QString bus_name(int bus) { return bus == 2 ? QStringLiteral("SPI2") : QStringLiteral("SPI"); }

static void open_bus(int bus) {
  evaluate_number();
  while (!error_flag && accept_token(',')) evaluate_number();
  raise_syntax_error();
  if (error_flag) return;
  spi_bus_open[bus] = 1;
  mcp3008_state[bus] = 0;
}

static void close_bus(int bus) {
  raise_syntax_error();
  if (!error_flag) spi_bus_open[bus] = 0;
}

// The count of READ and WRITE and the comma after it; at most what one
// array may hold, checked before anything is made that size.
static bool read_count(int64_t& n) {
  const double value = round_half_away(evaluate_number());
  if (error_flag) return false;
  if (!(value >= 1)) {
    raise_error(QStringLiteral("Count must be 1 or more"));
    return false;
  }
  if (value > static_cast<double>(array_slot_limit)) {
    raise_error(QStringLiteral("Number out of bounds"));
    return false;
  }
  n = static_cast<int64_t>(value);
  if (accept_token(',')) return true;
  raise_error(QStringLiteral("Expected ,"));
  return false;
}

static void write_bytes(int bus) {
  int64_t n = 0;
  if (!read_count(n)) return;
  std::vector<uint8_t> bytes;
  if (!collect_bus_bytes(n, bytes)) return;
  raise_syntax_error();
  if (error_flag) return;
  for (uint8_t byte : bytes) mcp3008_transfer(bus, byte);
}

static void read_bytes(int bus) {
  int64_t n = 0;
  if (!read_count(n)) return;
  ReceiveTarget target;
  if (!read_receive_target(n, target)) return;
  raise_syntax_error();
  if (error_flag) return;
  std::vector<uint8_t> bytes(static_cast<size_t>(n));
  for (uint8_t& byte : bytes) byte = static_cast<uint8_t>(mcp3008_transfer(bus, 0));
  store_received_bytes(target, bytes);
}

void spi_command(int bus, const QString& rest) {
  set_scan_text(rest);
  const QString name = bus_name(bus);
  const QString action = read_name();
  if (action == QStringLiteral("OPEN")) return open_bus(bus);
  if (action == QStringLiteral("CLOSE")) return close_bus(bus);
  if (action == QStringLiteral("WRITE") || action == QStringLiteral("READ")) {
    if (!spi_bus_open[bus]) {
      raise_error(name + QStringLiteral(" is not open (use ") + name + QStringLiteral(" OPEN speed, mode, bits)"));
      return;
    }
    return action == QStringLiteral("WRITE") ? write_bytes(bus) : read_bytes(bus);
  }
  raise_error(QStringLiteral("Expected OPEN, WRITE, READ or CLOSE after ") + name);
}

void spi_function(int bus, ValueRecord& out) {
  if (!accept_token('(')) {
    raise_error(QStringLiteral("Expected ("));
    return;
  }
  const double value = evaluate_number();
  if (error_flag) return;
  if (!accept_token(')')) {
    raise_error(QStringLiteral("Expected )"));
    return;
  }
  // The same text for SPI2 as for SPI.
  if (!spi_bus_open[bus]) {
    raise_error(QStringLiteral("SPI is not open (use SPI OPEN speed, mode, bits)"));
    return;
  }
  set_number_value(out, mcp3008_transfer(bus, hardware_byte(value)));
}

void reset_spi_buses() {
  for (int bus = 1; bus <= 2; ++bus) {
    spi_bus_open[bus] = 0;
    mcp3008_state[bus] = 0;
  }
}

}  // namespace tarvelo
