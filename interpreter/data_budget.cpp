// The one budget of a program's data: the bytes every variable record and
// array block holds, charged and released by the holders themselves
// (DataCharge), and the one refusal of a store that would pass it. The
// stores that ask are the variable store's and the arrays'.

#include "interpreter/data_budget.h"
#include "interpreter/errors.h"

namespace tarvelo {

int64_t data_bytes_held = 0;

void raise_data_memory_error(const QString& name) {
  raise_error(QStringLiteral("Not enough memory for ") + name +
              QStringLiteral(": all variables together may hold at most 1 GiB"));
}

}  // namespace tarvelo
