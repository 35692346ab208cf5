#pragma once
#include <QString>

namespace tarvelo {

extern int in_interrupt;

void settick_command(const QString& rest);
void ireturn_command();
void service_timers();
bool interrupt_pending();
void dispatch_interrupt();

void reset_interrupts();

}  // namespace tarvelo
