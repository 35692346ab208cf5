#pragma once
#include <QString>

namespace tarvelo {

struct ValueRecord;

// The functions whose first argument is a whole array: BOUND, and over a
// long string LLEN, LGETBYTE, LGETSTR$, LINSTR, LCOMPARE, LINPUT and JSON$.
// The evaluator calls it with the upper-case name, the scan position right
// after it; it reads its own brackets and arguments.
void evaluate_array_function(const QString& name, ValueRecord& out);

}  // namespace tarvelo
