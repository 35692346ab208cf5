#pragma once
#include <QString>

namespace tarvelo {

void print_command(const QString& rest);
// line_mode 1 is LINE INPUT.
void input_command(const QString& rest, int line_mode);

}  // namespace tarvelo
