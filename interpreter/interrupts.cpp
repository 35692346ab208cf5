// Interrupt sources, their fixed priority, SETTICK and IRETURN.

#include "interpreter/interrupts.h"
#include "interpreter/errors.h"

namespace tarvelo {

int in_interrupt = 0;

void settick_command(const QString& rest) { raise_error(QStringLiteral("SETTICK is not simulated yet")); }
void ireturn_command() { raise_error(QStringLiteral("IRETURN is not simulated yet")); }
void service_timers() {}
bool interrupt_pending() { return false; }
void dispatch_interrupt() {}
void reset_interrupts() { in_interrupt = 0; }

}  // namespace tarvelo
