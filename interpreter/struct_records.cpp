// The binary record layout of structures: sizes and offsets for SIZEOF and
// OFFSET, and one record encoded to bytes or decoded from them. STRUCT SAVE
// and LOAD move these bytes through the file layer; nothing here touches a
// file or the variable store.
//
// Caches: none.

#include "interpreter/struct_records.h"
#include <cmath>
#include <cstring>
#include "interpreter/arrays.h"
#include "interpreter/executor.h"
#include "interpreter/numeric.h"
#include "interpreter/structures.h"

namespace tarvelo {

namespace {

// Rounds an offset up to the next multiple of 8: 9 gives 16, and 16 stays 16. The guard stops the
// + 7 from overflowing, so a saturated size stays at INT64_MAX.
int64_t align_to_8(int64_t offset) { return offset > INT64_MAX - 7 ? INT64_MAX : (offset + 7) / 8 * 8; }

int64_t add_bytes(int64_t a, int64_t b) { return a > INT64_MAX - b ? INT64_MAX : a + b; }

// The zero test comes first because the overflow test divides by b. Both arguments are taken as
// not negative.
int64_t times_saturating(int64_t a, int64_t b) {
  if (a == 0 || b == 0) return 0;
  return a > INT64_MAX / b ? INT64_MAX : a * b;
}

int64_t member_element_count(const TypeMember& member) {
  return member.dimensions > 0 ? array_element_count(member.dimensions, member.upper_bound_1, member.upper_bound_2) : 1;
}

// is_nested is tested first, then is_string. A member with none of the three flags set is a FLOAT.
int64_t member_code(const TypeMember& member) {
  if (member.is_nested) return record_code_nested;
  if (member.is_string) return record_code_string;
  return member.is_integer ? record_code_integer : record_code_float;
}

// Appends the fields of one record of type_name starting at start; false
// once the record passes the byte limit.
bool append_fields(const QString& type_name, int64_t start, RecordLayout& layout) {
  auto type = type_map.constFind(type_name);
  if (type == type_map.constEnd()) return false;
  // offset counts from the start of this record, not of the outermost one. start is 0 or a
  // multiple of 8, so aligning offset also aligns start + offset.
  int64_t offset = 0;
  for (const TypeMember& member : type->members) {
    const int64_t count = member_element_count(member);
    for (int64_t k = 0; k < count; ++k) {
      if (member.is_nested) {
        offset = align_to_8(offset);
        // type_layout pads the nested size to a multiple of 8, so the elements of a nested array
        // follow each other without gaps. The sum below can't overflow, because record_layout has
        // already refused a type whose whole size passes the limit.
        const int64_t size = type_layout(member.nested_type, QString(), nullptr, nullptr);
        if (size < 0 || start + offset + size > max_record_bytes) return false;
        // A nested member adds no field of its own. The recursion lists its values with offsets
        // counted from the outermost record.
        if (!append_fields(member.nested_type, start + offset, layout)) return false;
        offset += size;
      } else if (member.is_string) {
        if (start + offset + 1 + member.string_length > max_record_bytes) return false;
        // The field's offset is that of the length byte; the characters start one byte later.
        layout.fields.push_back({record_code_string, start + offset, member.string_length});
        offset += 1 + member.string_length;
      } else {
        offset = align_to_8(offset);
        if (start + offset + 8 > max_record_bytes) return false;
        layout.fields.push_back({member_code(member), start + offset, 0});
        offset += 8;
      }
    }
  }
  return true;
}

// A byte's index as QByteArray takes it.
qsizetype byte_index(int64_t offset) { return static_cast<qsizetype>(offset); }

// Written byte by byte, lowest first, so the record is the same whatever the byte order of the
// machine.
void put_le64(QByteArray& bytes, int64_t at, uint64_t value) {
  for (int i = 0; i < 8; ++i) bytes[byte_index(at + i)] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

// The inverse of put_le64. Each byte goes through uint8_t because a signed char of 0x80 or more
// would extend its sign over the higher bytes.
uint64_t get_le64(const QByteArray& bytes, int64_t at) {
  uint64_t value = 0;
  for (int i = 0; i < 8; ++i)
    value |= static_cast<uint64_t>(static_cast<uint8_t>(bytes[byte_index(at + i)])) << (8 * i);
  return value;
}

}  // namespace

// Walks the members by the same alignment rules as append_fields, so the two must be changed
// together. With a STRING of LENGTH 3 followed by an INTEGER, the string takes bytes 0 to 3, the
// number starts at 8 and the size is 16. The recursion ends because a TYPE can nest only TYPEs
// defined before it.
int64_t type_layout(const QString& type_name, const QString& member_name, int64_t* offset, int64_t* code) {
  auto type = type_map.constFind(type_name);
  if (type == type_map.constEnd()) return -1;
  int64_t at = 0;
  for (const TypeMember& member : type->members) {
    int64_t size = 0;
    if (member.is_nested) {
      at = align_to_8(at);
      size = type_layout(member.nested_type, QString(), nullptr, nullptr);
      if (size < 0) return -1;
    } else if (member.is_string) {
      size = 1 + member.string_length;
    } else {
      at = align_to_8(at);
      size = 8;
    }
    // at is already aligned for this member here, so it is the place of its first element. The
    // walk goes on afterwards because the return value is the size of the whole record.
    if (!member_name.isEmpty() && member.name == member_name) {
      if (offset) *offset = at;
      if (code) *code = member_code(member);
    }
    // Elements after the first realign as the first did: every aligned
    // size is a multiple of 8 already.
    at = add_bytes(at, times_saturating(size, member_element_count(member)));
  }
  return align_to_8(at);
}

bool record_layout(const QString& type_name, RecordLayout& layout) {
  layout = RecordLayout();
  layout.size = type_layout(type_name, QString(), nullptr, nullptr);
  // The size is checked before any field is listed, so a huge member array is refused without
  // building its field list.
  if (layout.size < 0 || layout.size > max_record_bytes) return false;
  return append_fields(type_name, 0, layout);
}

int64_t record_integer(double value) {
  if (std::isnan(value)) return 0;
  const double rounded = round_half_away(value);
  // INT64_MAX has no exact double, so the test is against 2 to the 63rd, the first value that
  // doesn't fit. The lower end is exact, hence the strict comparison below.
  if (rounded >= 9223372036854775808.0) return INT64_MAX;
  if (rounded < -9223372036854775808.0) return INT64_MIN;
  return static_cast<int64_t>(rounded);
}

QByteArray encode_record(const RecordLayout& layout, const std::vector<ValueRecord>& values) {
  // Starting from zero bytes provides the gaps before aligned numbers, the unused end of each
  // string and the padding of the record.
  QByteArray bytes(static_cast<qsizetype>(layout.size), '\0');
  for (size_t i = 0; i < layout.fields.size(); ++i) {
    const RecordField& field = layout.fields[i];
    const ValueRecord empty;
    const ValueRecord& value = i < values.size() ? values[i] : empty;
    if (field.code == record_code_string) {
      const int64_t length = std::min<int64_t>(value.text.size(), field.string_length);
      // Longer texts are cut to LENGTH. LENGTH is at most 255, so the count fits in the one length
      // byte.
      bytes[byte_index(field.offset)] = static_cast<char>(length);
      for (int64_t c = 0; c < length; ++c)
        bytes[byte_index(field.offset + 1 + c)] = static_cast<char>(value.text.at(c).unicode() & 0xFF);
    } else if (field.code == record_code_integer) {
      put_le64(bytes, field.offset, static_cast<uint64_t>(record_integer(value.number)));
    } else {
      uint64_t bits = 0;
      std::memcpy(&bits, &value.number, sizeof bits);
      put_le64(bytes, field.offset, bits);
    }
  }
  return bytes;
}

void decode_record(const RecordLayout& layout, const QByteArray& bytes, std::vector<ValueRecord>& values) {
  values.assign(layout.fields.size(), ValueRecord());
  // Bytes that are too short leave every value at its default, texts included, because kind is not
  // set until a field is decoded.
  if (bytes.size() < layout.size) return;
  for (size_t i = 0; i < layout.fields.size(); ++i) {
    const RecordField& field = layout.fields[i];
    ValueRecord& value = values[i];
    if (field.code == record_code_string) {
      const int64_t claimed = static_cast<uint8_t>(bytes[byte_index(field.offset)]);
      const int64_t length = std::min(claimed, field.string_length);
      value.kind = 1;
      value.text = QString::fromLatin1(bytes.constData() + field.offset + 1, static_cast<qsizetype>(length));
    } else if (field.code == record_code_integer) {
      value.number = static_cast<double>(static_cast<int64_t>(get_le64(bytes, field.offset)));
    } else {
      const uint64_t bits = get_le64(bytes, field.offset);
      std::memcpy(&value.number, &bits, sizeof bits);
    }
  }
}

}  // namespace tarvelo
