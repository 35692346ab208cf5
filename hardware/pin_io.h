#pragma once
#include <vector>
#include <QString>

namespace tarvelo {

struct ValueRecord;

// Whether GP gp is a digital output; raises the not-an-output message when
// it is not.
bool require_output_pin(int gp);

// PIN(pin) = value and PORT(start, count [, start, count]...) = value;
// rest is the statement after PIN or PORT.
void pin_assign_command(const QString& rest);
void port_assign_command(const QString& rest);
// The PORT( ) function from its opening bracket: bit k is the level of the
// k-th listed pin.
void port_function(ValueRecord& out);
// The PIN( ) function's pin argument between the brackets the evaluator
// reads: an analogue input's voltage, any other pin's level.
void pin_function_value(ValueRecord& out);
// The bracketed pin list of PORT, GP numbers in order (repeats kept);
// false with the error raised.
bool parse_port_pins(std::vector<int>& pins);
// What the watches and the Variables view show for a pin: an analogue
// input's voltage, a PWM pin's duty, else its level.
double pin_value(int gp);

}  // namespace tarvelo
