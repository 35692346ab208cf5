#pragma once
// A clean simulated board with an empty I2C bus (tests add what they need),
// the bus log empty and on, both buses of I2C and SPI closed.
#include <vector>
#include "hardware/i2c.h"
#include "hardware/i2c_device_edits.h"
#include "hardware/i2c_devices.h"
#include "hardware/i2c_settings.h"
#include "hardware/spi.h"
#include "pins_fixture.h"

namespace tarvelo_test {

struct I2cFixture : PinsFixture {
  void SetUp() override {
    PinsFixture::SetUp();
    clean();
  }
  void TearDown() override {
    clean();
    tarvelo::default_i2c_devices();
    PinsFixture::TearDown();
  }
  static void clean() {
    tarvelo::reset_i2c_devices();
    tarvelo::reset_i2c_buses();
    tarvelo::reset_i2c_device_edits();
    tarvelo::reset_spi_buses();
    tarvelo::clear_i2c_bus_log();
    tarvelo::i2c_log_on = 1;
  }
  static tarvelo::I2cDevice& device(int index) { return tarvelo::i2c_devices[static_cast<size_t>(index)]; }
  // Writes bytes to the device at index and reads n back.
  static std::vector<uint8_t> write_read(int index, const std::vector<uint8_t>& bytes, int64_t n) {
    std::vector<uint8_t> back;
    tarvelo::i2c_device_write(index, bytes);
    tarvelo::i2c_device_read(index, n, back);
    return back;
  }
};

}  // namespace tarvelo_test
