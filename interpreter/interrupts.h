#pragma once
#include <array>
#include <cstdint>
#include <deque>
#include <QString>

#include "interpreter/run_position.h"

namespace tarvelo {

// A routine is running; interrupts never nest.
extern int in_interrupt;
// The running routine was entered at a label and returns with IRETURN to
// interrupt_return_statement.
extern int interrupt_by_label;
extern int64_t interrupt_return_statement;
// The run's position when the routine was entered; its block_jump is given
// back when the routine ends, so the statement the interrupt came before
// still sees how it was reached.
extern RunPosition interrupted_position;

// The sources, each a flag the hardware or the network raises and the
// routine it names. Served in this order.
constexpr int interrupt_pin_count = 30;
extern std::array<int, interrupt_pin_count> pin_interrupt_pending;
extern std::array<QString, interrupt_pin_count> pin_interrupt_routine;
// 0 none, 1 INTH (rising), 2 INTL (falling), 3 INTB (both).
extern std::array<int, interrupt_pin_count> pin_interrupt_kind;
extern int keypad_pending;
extern QString keypad_interrupt;
extern int ir_pending;
extern QString ir_interrupt;
// The numeric globals that receive the infrared device and key codes.
extern QString ir_dev_variable;
extern QString ir_key_variable;
extern double ir_received_device;
extern double ir_received_key;
extern int adc_interrupt_pending;
extern QString adc_interrupt;
// When the running ADC conversion is done; 0 = none.
extern int64_t adc_done_time;
extern int tcp_request_pending;
extern int64_t tcp_request_due_ms;
extern QString tcp_interrupt_handler;

// A received MQTT message (kind 1) or UDP packet (kind 2).
struct MessageQueueEntry {
  int64_t kind = 0;
  QString topic;
  QString address;
  QString message;
};
extern std::deque<MessageQueueEntry> message_queue;
extern QString mqtt_interrupt_handler;
extern QString udp_interrupt_handler;
// MM.TOPIC$, MM.ADDRESS$ and MM.MESSAGE$ of the last message taken.
extern QString mm_topic;
extern QString mm_address;
extern QString mm_message;

// SETTICK timers 1 to 4 (index 0 unused).
constexpr int settick_timer_count = 4;
extern std::array<int64_t, settick_timer_count + 1> settick_period;
extern std::array<int64_t, settick_timer_count + 1> settick_next_due;
extern std::array<QString, settick_timer_count + 1> settick_routine;
extern std::array<int, settick_timer_count + 1> settick_pending;

void settick_command(const QString& rest);
void ireturn_command();
// Once per slice: pulses, the ADC and the SETTICK timers.
void service_timers();
// Whether routine names a SUB, a FUNCTION or a label of the program.
bool routine_exists(const QString& routine);

// True when a routine is waiting to be entered. Pending sources whose
// routine is neither a SUB nor a label are dropped on the way, so a wait is
// cut short only for a routine that will really run.
bool interrupt_pending();
// Whether any source's flag is up (a routine or not): when none is,
// interrupt_pending is false until a flag is raised.
bool interrupt_flag_up();
// Enters the first pending routine; true when one was entered. A failed
// entry (too many nested calls) leaves its error pending at the current
// statement.
bool dispatch_interrupt();
// Leaves interrupt state: IRETURN and the end of an interrupt SUB.
void end_interrupt();
// The pin panel changed an input pin's level.
void detect_pin_interrupt(int pin, int old_level, int new_level);
// The pin reset: pin interrupts and SETTICK timers off.
void clear_pin_interrupts_and_timers();

void reset_interrupts();

}  // namespace tarvelo
