// BIN2STR$ and STR2BIN: a number packed into the bytes of one of ten
// binary types (one character per byte, code 0 to 255) and read back,
// little-endian or, with BIG, big-endian. Every conversion goes through a
// 64-bit pattern after a range check, so no value converts out of range.
//
// Caches: none.

#include "interpreter/binary_functions.h"
#include <bit>
#include <cfloat>
#include <cmath>
#include "interpreter/errors.h"
#include "interpreter/evaluator.h"
#include "interpreter/number_format.h"
#include "interpreter/numeric.h"
#include "interpreter/scanner.h"

namespace tarvelo {

// One binary type: its size and, for the integer types, the range a value
// must lie in (INT64 and UINT64 as doubles can hold them).
struct BinaryType {
  const char* name;
  int64_t size;
  bool is_float;
  bool is_signed;
  double low;
  double high;  // inclusive, except for the 64-bit types: below it
};

constexpr double two_63 = 9223372036854775808.0;
constexpr double two_64 = 18446744073709551616.0;

// UINT64 takes the negative values STR2BIN gives for its patterns of 2^63
// and above too, so whatever STR2BIN reads packs back.
static const BinaryType binary_types[] = {
    {"INT64", 8, false, true, -two_63, two_63},   {"UINT64", 8, false, false, -two_63, two_64},
    {"INT32", 4, false, true, -2147483648.0, 2147483647.0}, {"UINT32", 4, false, false, 0, 4294967295.0},
    {"INT16", 2, false, true, -32768, 32767},     {"UINT16", 2, false, false, 0, 65535},
    {"INT8", 1, false, true, -128, 127},          {"UINT8", 1, false, false, 0, 255},
    {"SINGLE", 4, true, true, 0, 0},              {"DOUBLE", 8, true, true, 0, 0},
};

static const BinaryType* find_binary_type(const QString& type) {
  for (const BinaryType& row : binary_types)
    if (type == QLatin1String(row.name)) return &row;
  return nullptr;
}

int64_t binary_type_size(const QString& type) {
  const BinaryType* row = find_binary_type(type);
  return row ? row->size : 0;
}

static bool in_range(const BinaryType& type, double rounded) {
  if (type.size == 8) return rounded >= type.low && rounded < type.high;
  return rounded >= type.low && rounded <= type.high;
}

// The double rounded to the nearest float: a finite value past the
// float's range rounds to the largest float or to infinity, as IEEE
// rounding does, instead of converting out of range.
static float nearest_float(double value) {
  if (!std::isfinite(value) || std::fabs(value) <= FLT_MAX) return static_cast<float>(value);
  // Halfway between FLT_MAX and the next power of two rounds to infinity.
  const double halfway = static_cast<double>(FLT_MAX) + std::ldexp(1.0, 103);
  const float limit = std::fabs(value) >= halfway ? INFINITY : FLT_MAX;
  return value < 0 ? -limit : limit;
}

// The value's bit pattern for the type; false after raising its error.
static bool pack_value(const BinaryType& type, double value, uint64_t& bits) {
  if (type.is_float) {
    bits = type.size == 4 ? std::bit_cast<uint32_t>(nearest_float(value)) : std::bit_cast<uint64_t>(value);
    return true;
  }
  if (!std::isfinite(value)) {
    raise_error(QStringLiteral("Number out of bounds"));
    return false;
  }
  const double rounded = round_ties_even(value);
  if (!in_range(type, rounded)) {
    raise_error(number_to_text(value) + QStringLiteral(" does not fit in ") + QLatin1String(type.name));
    return false;
  }
  bits = rounded >= two_63 ? static_cast<uint64_t>(rounded) : static_cast<uint64_t>(static_cast<int64_t>(rounded));
  return true;
}

// The pattern read back as the type's number.
static double unpack_value(const BinaryType& type, uint64_t bits) {
  if (type.is_float)
    return type.size == 4 ? static_cast<double>(std::bit_cast<float>(static_cast<uint32_t>(bits)))
                          : std::bit_cast<double>(bits);
  if (type.size == 8) return static_cast<double>(static_cast<int64_t>(bits));
  const int shift = static_cast<int>(64 - 8 * type.size);
  if (!type.is_signed) return static_cast<double>(bits);
  // Sign-extends the low bytes.
  return static_cast<double>(static_cast<int64_t>(bits << shift) >> shift);
}

static QString bytes_text(uint64_t bits, int64_t size, bool big_endian) {
  QString text(size, QChar(0));
  for (int64_t k = 0; k < size; ++k) {
    const char16_t byte = static_cast<char16_t>((bits >> (8 * k)) & 0xFF);
    text[big_endian ? size - 1 - k : k] = QChar(byte);
  }
  return text;
}

static uint64_t text_bits(const QString& text, bool big_endian) {
  const qsizetype size = text.size();
  uint64_t bits = 0;
  for (qsizetype k = 0; k < size; ++k) {
    const uint64_t byte = text[big_endian ? size - 1 - k : k].unicode() & 0xFF;
    bits |= byte << (8 * k);
  }
  return bits;
}

void evaluate_bin2str(const QString& name, ValueRecord& out) {
  if (error_flag) return;
  if (!accept_token('(')) {
    raise_error(QStringLiteral("Expected ("));
    return;
  }
  skip_blanks();
  const QString type_name = read_name();
  const BinaryType* type = find_binary_type(type_name);
  if (!type) {
    raise_error(name +
                QStringLiteral(": the type must be INT64, UINT64, INT32, UINT32, INT16, UINT16, INT8, UINT8, SINGLE "
                               "or DOUBLE"));
    return;
  }
  if (!accept_token(',')) {
    raise_error(QStringLiteral("Expected , after the type"));
    return;
  }
  ValueRecord value;
  evaluate_expression(value);
  if (error_flag) return;
  bool big_endian = false;
  if (accept_token(',')) {
    if (!accept_keyword(QStringLiteral("BIG"))) {
      raise_error(QStringLiteral("Expected BIG"));
      return;
    }
    big_endian = true;
  }
  if (!accept_token(')')) {
    raise_error(QStringLiteral("Expected )"));
    return;
  }
  if (name == QStringLiteral("BIN2STR$")) {
    uint64_t bits = 0;
    if (!require_number(value) || !pack_value(*type, value.number, bits)) return;
    set_string_value(out, bytes_text(bits, type->size, big_endian));
    return;
  }
  if (!require_string(value)) return;
  if (value.text.size() != type->size) {
    raise_error(QStringLiteral("STR2BIN: ") + type_name + QStringLiteral(" needs a string of ") +
                QString::number(type->size) + QStringLiteral(" bytes"));
    return;
  }
  set_number_value(out, unpack_value(*type, text_bits(value.text, big_endian)));
}

}  // namespace tarvelo
