#pragma once
#include <cstdint>
#include <QString>

namespace tarvelo {

struct ValueRecord;

// The byte size of a binary type named in upper case: 8 for INT64, UINT64
// and DOUBLE, 4 for INT32, UINT32 and SINGLE, 2 for INT16 and UINT16, 1 for
// INT8 and UINT8; 0 for any other name.
int64_t binary_type_size(const QString& type);

// BIN2STR$(type, number [, BIG]) packs a number into one character per
// byte; STR2BIN(type, string$ [, BIG]) reads it back. Little-endian unless
// BIG is given. The evaluator calls it with the upper-case name, the scan
// position right after it.
void evaluate_bin2str(const QString& name, ValueRecord& out);

}  // namespace tarvelo
