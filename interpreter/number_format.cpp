// The texts of numbers, independent of the C locale.

#include "interpreter/number_format.h"

namespace tarvelo {

QString number_to_text(double value) { return QString::number(value, 'g', 15); }
QString number_to_print_text(double value) {
  QString text = number_to_text(value);
  return value >= 0 ? QStringLiteral(" ") + text : text;
}

}  // namespace tarvelo
