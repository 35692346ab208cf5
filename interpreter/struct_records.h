#pragma once
#include <cstdint>
#include <vector>
#include <QByteArray>
#include <QString>
#include "interpreter/evaluator.h"

namespace tarvelo {

// The binary record of one structure, as STRUCT SAVE writes it and a board
// writes it: the members in declaration order (a member array's elements
// in flat order, a nested structure as its own record), numbers aligned to
// 8 bytes, the record padded with zero bytes to a multiple of 8.
//
//   INTEGER  code 4  8 bytes, signed 64-bit little-endian
//   FLOAT    code 1  8 bytes, IEEE 754 double little-endian
//   STRING   code 2  1 + LENGTH bytes: the length, then the low 8 bits of
//                    each character code, zero-filled; no alignment
//   nested   code 128, aligned to 8, the nested TYPE's record

constexpr int64_t record_code_float = 1;
constexpr int64_t record_code_string = 2;
constexpr int64_t record_code_integer = 4;
constexpr int64_t record_code_nested = 128;

// One value of a record, in the order list_structure_members gives the
// members of one structure.
struct RecordField {
  int64_t code = 0;  // 1, 2 or 4
  int64_t offset = 0;
  int64_t string_length = 0;
};

struct RecordLayout {
  std::vector<RecordField> fields;
  int64_t size = 0;
};

// The record size of a TYPE (saturating), -1 when there is no such TYPE.
// When member names one of its members, offset and code get where its
// first element starts and its type code.
int64_t type_layout(const QString& type_name, const QString& member, int64_t* offset, int64_t* code);

// Every value's place in a record of the TYPE; false when the TYPE is
// missing or its record would pass max_record_bytes.
constexpr int64_t max_record_bytes = 1 << 26;
bool record_layout(const QString& type_name, RecordLayout& layout);

// The value as a record's INTEGER holds it: rounded half away from zero,
// NaN as 0, out of range as the nearest end.
int64_t record_integer(double value);

// values holds one value per field (numbers for codes 1 and 4, texts for
// code 2); missing ones count as 0 or empty.
QByteArray encode_record(const RecordLayout& layout, const std::vector<ValueRecord>& values);
// bytes must hold layout.size bytes; values gets one value per field. A
// length byte above the member's LENGTH gives LENGTH characters.
void decode_record(const RecordLayout& layout, const QByteArray& bytes, std::vector<ValueRecord>& values);

}  // namespace tarvelo
