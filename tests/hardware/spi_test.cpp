// The MCP3008 converter behind SPI and SPI2.
#include <cmath>
#include "hardware/peripherals.h"
#include "i2c_fixture.h"

using namespace tarvelo;
using tarvelo_test::I2cFixture;

namespace {

using SpiTest = I2cFixture;

TEST_F(SpiTest, ReadingsOfTheEightChannels) {
  timer_base = milliseconds_now();
  const int64_t fixed[] = {512, 512, 255, 383, 511, 639, 767, 895};
  for (int64_t channel = 1; channel < 8; ++channel) EXPECT_EQ(mcp3008_reading(channel), fixed[channel]) << channel;
  // Channel 0 follows sin(t / 2000) on the program's clock.
  const struct {
    int64_t ms, reading;
  } rows[] = {{0, 512}, {3142, 1012}, {6283, 512}, {9425, 12}, {1000, 752}};
  for (const auto& row : rows) {
    timer_base = milliseconds_now() - row.ms;
    EXPECT_EQ(mcp3008_reading(0), row.reading) << row.ms;
  }
}

TEST_F(SpiTest, ExchangeWaitsForTheStartBitThenLatchesTheChannel) {
  // Each row: bytes sent on bus 2, answers expected.
  const struct {
    std::vector<int> sent, answers;
  } rows[] = {
      {{1, 0x90, 0}, {0, 2, 0}},
      {{1, 0xB0, 0}, {0, 1, 127}},
      {{0, 0x90, 2, 0xF0}, {0, 0, 0, 0}},  // no start bit in any of them
      {{0x11, 0x70, 0x33}, {0, 3, 127}},   // bit 7 is not looked at; the rest is
      {{0xFF, 0x20, 0x00, 1}, {0, 0, 255, 0}},
  };
  for (const auto& row : rows) {
    reset_spi_buses();
    std::vector<int> answers;
    for (int byte : row.sent) answers.push_back(mcp3008_transfer(2, byte));
    EXPECT_EQ(answers, row.answers) << row.sent[0];
  }
  // The other bus keeps its own state.
  mcp3008_transfer(1, 1);
  EXPECT_EQ(mcp3008_state[1], 1);
  EXPECT_EQ(mcp3008_state[2], 1);
  reset_peripherals();
  EXPECT_EQ(mcp3008_state[1], 0);
  EXPECT_EQ(mcp3008_state[2], 0);
}

TEST_F(SpiTest, TheRunsResetClosesBothBusesAndTheI2cBuses) {
  spi_bus_open[1] = spi_bus_open[2] = 1;
  i2c_bus_open[1] = i2c_bus_open[2] = 1;
  mm_i2c = 1;
  append_i2c_device(i2c_24c32, 0x50, 4096);
  reset_peripherals();
  EXPECT_EQ(spi_bus_open[1] + spi_bus_open[2] + i2c_bus_open[1] + i2c_bus_open[2] + mm_i2c, 0);
  // The devices stay.
  EXPECT_EQ(i2c_device_count, 1);
}

}  // namespace
