#pragma once
#include <cstdint>
#include <vector>
#include <QString>
#include "interpreter/variables.h"

namespace tarvelo {

// The data list of an I2C or SPI WRITE, read at the scan position: items
// separated by commas, each adding bytes in turn until bytes holds n (what
// is left over is dropped). An item NAME() adds the array's elements in flat
// order, only as many as are still missing; a number adds its value
// truncated, its low 8 bits; a string adds one byte per character. False
// after the error (fewer than n bytes among them).
bool collect_bus_bytes(int64_t n, std::vector<uint8_t>& bytes);

// Where READ's bytes go: a whole array NAME() (found again by its level and
// name when the bytes are stored), or one variable or element.
struct ReceiveTarget {
  bool is_array = false;
  int64_t level = 0;
  QString name;
  VariablePlace place;
};

// Reads the receiving variable at the scan position and checks that it can
// take count bytes (an array of enough elements, a string short enough, no
// constant), before anything is transferred. False after the error.
bool read_receive_target(int64_t count, ReceiveTarget& target);
// Byte k into element k of an array (a numeric element gets its value, a
// string element the character); a numeric variable gets the first byte (0
// when there is none), a string variable all bytes as characters.
void store_received_bytes(const ReceiveTarget& target, const std::vector<uint8_t>& bytes);

}  // namespace tarvelo
