#pragma once
#include <cstdint>
#include <QHash>
#include <QString>

namespace tarvelo {

// One entry of a call level's map: a scalar, an array header or element, a
// structure or a member, told apart by its key.
struct VariableRecord {
  int64_t kind = 0;  // 0 number, 1 string
  int64_t is_integer = 0;
  int64_t is_constant = 0;
  double number = 0;
  QString text;
  int64_t dimensions = 0;
  int64_t upper_bound_1 = 0;
  int64_t upper_bound_2 = 0;
};

using VariableMap = QHash<QString, VariableRecord>;

// Empties the maps of call levels first_level to 64.
void clear_variable_levels(int first_level);

}  // namespace tarvelo
