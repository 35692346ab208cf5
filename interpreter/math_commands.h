#pragma once
#include <cstdint>
#include <vector>
#include <QString>

namespace tarvelo {

struct ValueRecord;

// MATH sub-command: RANDOMIZE, SET, SCALE, ADD, CLAMP, V_PRINT, M_PRINT.
void math_command(const QString& rest);
// MATH( ... ) from the scan position after the name, its brackets included.
void evaluate_math_function(ValueRecord& out);

// Reads an array argument at the scan position and copies its numbers in
// flat order into numbers: their count, or -1 after an error (a string
// array among them).
int64_t read_numeric_array(std::vector<double>& numbers);

}  // namespace tarvelo
