#pragma once
#include <cstdint>
#include <QString>

namespace tarvelo {

struct ValueRecord;

// SPI (bus 1) and SPI2 (bus 2), each with one simulated MCP3008 8-channel
// 10-bit converter answering the usual three-byte exchange.
extern int spi_bus_open[3];
// 0 waiting for the start bit, 1 for the channel byte, 2 for the last byte.
extern int mcp3008_state[3];
// The reading the channel byte latched.
extern int64_t mcp3008_value[3];

// SPI / SPI2 OPEN, CLOSE, WRITE and READ.
void spi_command(int bus, const QString& rest);
// SPI(byte) and SPI2(byte): one full-duplex byte, reading its own brackets.
void spi_function(int bus, ValueRecord& out);

// The byte the converter of bus sends back for the byte it receives.
int mcp3008_transfer(int bus, int byte);
// Channel 0 a slow sine on the program's clock, 1 the middle, 2 to 7
// channel x 128 - 1.
int64_t mcp3008_reading(int64_t channel);

// The run's reset: both buses closed, both converters waiting for a start.
void reset_spi_buses();

}  // namespace tarvelo
