// Block statements and jumps.

#include "interpreter/control_flow.h"
#include "interpreter/errors.h"

namespace tarvelo {

void control_flow_statement(const QString& keyword, const QString& rest) {
  raise_error(keyword + QStringLiteral(" is not simulated yet"));
}
void on_goto_command(const QString& rest) { raise_error(QStringLiteral("ON is not simulated yet")); }
void reset_control_flow() {}

}  // namespace tarvelo
