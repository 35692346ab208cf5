#pragma once
#include <QString>

namespace tarvelo {

// The texts of numbers: STR$'s plain form, and PRINT's form.
QString number_to_text(double value);
QString number_to_print_text(double value);

}  // namespace tarvelo
