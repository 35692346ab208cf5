#pragma once
#include <cstdint>
#include <QString>

namespace tarvelo {

// One budget for everything a program's variables hold: each entry of a
// level's map (scalars, headers, structures, members) a fixed cost, each
// array slot its own, and each text kept in a variable or an element its
// bytes. DIM, REDIM, structures and every string store ask before they take
// more, so no statement can make the program's data pass the budget.

constexpr int64_t data_byte_limit = int64_t{1} << 30;
// A map entry: its key, its record and the hash's node.
constexpr int64_t entry_bytes = 128;
// A text kept: two bytes a UTF-16 code unit.
inline int64_t text_bytes(const QString& text) { return 2 * static_cast<int64_t>(text.size()); }

// What every record and array block charges now, copies included.
extern int64_t data_bytes_held;

// Whether more bytes may be taken once freed have gone.
inline bool data_fits(int64_t more, int64_t freed) {
  return more <= data_byte_limit && data_bytes_held - freed <= data_byte_limit - more;
}
// "Not enough memory for NAME: all variables together may hold at most 1 GiB".
void raise_data_memory_error(const QString& name);

// The bytes one holder (a record, an array block) has charged: they are
// released with it and charged again for every copy of it, so the total
// stays true whatever copies the maps make.
struct DataCharge {
  int64_t bytes = 0;
  explicit DataCharge(int64_t charged = 0) : bytes(charged) { data_bytes_held += bytes; }
  DataCharge(const DataCharge& other) : bytes(other.bytes) { data_bytes_held += bytes; }
  DataCharge& operator=(const DataCharge& other) {
    set(other.bytes);
    return *this;
  }
  ~DataCharge() { data_bytes_held -= bytes; }
  void set(int64_t charged) {
    data_bytes_held += charged - bytes;
    bytes = charged;
  }
};

}  // namespace tarvelo
