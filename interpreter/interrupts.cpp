// Interrupts: the pending sources in their fixed priority order, entering
// an interrupt SUB or label before a statement, IRETURN, the SETTICK timers
// and the per-slice timer service. The hardware and the network only raise
// the flags declared here; the call frame of an interrupt SUB is calls.cpp's.

#include "interpreter/interrupts.h"
#include <cstring>
#include "hardware/adc.h"
#include "hardware/hardware_seams.h"
#include "hardware/keypad.h"
#include "hardware/pulse.h"
#include "interpreter/block_match.h"
#include "interpreter/calls.h"
#include "interpreter/control_flow.h"
#include "interpreter/errors.h"
#include "interpreter/evaluator.h"
#include "interpreter/numeric.h"
#include "interpreter/program.h"
#include "interpreter/run.h"
#include "interpreter/scanner.h"
#include "interpreter/variables.h"
#include "platform/clock.h"

namespace tarvelo {

// Set from begin_interrupt to end_interrupt. dispatch_interrupt enters nothing while it is 1, so
// routines do not nest and later flags wait their turn.
int in_interrupt = 0;
int interrupt_by_label = 0;
// Used for label routines, which have no call frame to keep the statement to go back to.
int64_t interrupt_return_statement = 0;
RunPosition interrupted_position;

// A flag, not a count: two edges on one pin before it is dispatched give one interrupt.
std::array<int, interrupt_pin_count> pin_interrupt_pending{};
std::array<QString, interrupt_pin_count> pin_interrupt_routine;
// 0 none, 1 rising edge, 2 falling edge, 3 both, as detect_pin_interrupt tests them.
std::array<int, interrupt_pin_count> pin_interrupt_kind{};
int keypad_pending = 0;
QString keypad_interrupt;
int ir_pending = 0;
QString ir_interrupt;
QString ir_dev_variable;
QString ir_key_variable;
double ir_received_device = 0;
double ir_received_key = 0;
int adc_interrupt_pending = 0;
QString adc_interrupt;
// Clock time in milliseconds at which service_timers raises the ADC flag; 0 means nothing is
// awaited.
int64_t adc_done_time = 0;
int tcp_request_pending = 0;
int64_t tcp_request_due_ms = 0;
QString tcp_interrupt_handler;
// Messages are queued rather than flagged, so several that arrive together get an interrupt
// apiece, oldest first.
std::deque<MessageQueueEntry> message_queue;
QString mqtt_interrupt_handler;
QString udp_interrupt_handler;
QString mm_topic;
QString mm_address;
QString mm_message;

// The timer arrays are indexed by the SETTICK number, so entry 0 is unused. A period of 0 means
// the timer is off.
std::array<int64_t, settick_timer_count + 1> settick_period{};
std::array<int64_t, settick_timer_count + 1> settick_next_due{};
std::array<QString, settick_timer_count + 1> settick_routine;
std::array<int, settick_timer_count + 1> settick_pending{};

// ---- the sources in priority order ----

// Sources are numbered in their order: pins 0-29, then these, then the
// four timers.
enum InterruptSource {
  // Numbering goes on from the pins: with pins 0-29 the keypad is 30, messages are 34 and the
  // timers 35 to 38. The timers must stay last, because consume_source takes any number from
  // source_first_timer up as a timer.
  source_keypad = interrupt_pin_count,
  source_ir,
  source_adc,
  source_tcp,
  source_message,
  source_first_timer,
  source_none = -1,
};

static const QString& message_handler(const MessageQueueEntry& entry) {
  return entry.kind == 1 ? mqtt_interrupt_handler : udp_interrupt_handler;
}

// The first pending source and the routine it names; source_none when none.
static int first_pending_source(QString& routine) {
  // Looks without clearing anything; the caller passes the result to consume_source. Among pins
  // the lowest number wins.
  for (int pin = 0; pin < interrupt_pin_count; ++pin) {
    if (pin_interrupt_pending[static_cast<size_t>(pin)]) {
      routine = pin_interrupt_routine[static_cast<size_t>(pin)];
      return pin;
    }
  }
  // The whole table is built before any entry is tested, so the message entry must not call
  // front() on an empty queue; the MQTT handler merely gives the reference something to bind to
  // then. A TCP request that is not due yet counts as not pending and does not hold back the
  // sources after it.
  const struct {
    bool pending;
    const QString& routine;
    int source;
  } others[] = {
      {keypad_pending != 0, keypad_interrupt, source_keypad},
      {ir_pending != 0, ir_interrupt, source_ir},
      {adc_interrupt_pending != 0, adc_interrupt, source_adc},
      {tcp_request_pending != 0 && milliseconds_now() >= tcp_request_due_ms, tcp_interrupt_handler, source_tcp},
      {!message_queue.empty(), message_queue.empty() ? mqtt_interrupt_handler : message_handler(message_queue.front()),
       source_message},
  };
  for (const auto& other : others) {
    if (other.pending) {
      routine = other.routine;
      return other.source;
    }
  }
  for (int n = 1; n <= settick_timer_count; ++n) {
    if (settick_pending[static_cast<size_t>(n)]) {
      routine = settick_routine[static_cast<size_t>(n)];
      return source_first_timer + n - 1;
    }
  }
  return source_none;
}

// Clears the source's flag and hands the program what came with it.
static void consume_source(int source) {
  // source_none (-1) matches no branch, so passing it changes nothing.
  if (source >= 0 && source < interrupt_pin_count) {
    pin_interrupt_pending[static_cast<size_t>(source)] = 0;
  } else if (source == source_keypad) {
    keypad_pending = 0;
    store_keypad_key();
  } else if (source == source_ir) {
    ir_pending = 0;
    // Either variable name may be empty; that value is then not stored.
    if (!ir_dev_variable.isEmpty()) set_global_number_by_name(ir_dev_variable, ir_received_device);
    if (!ir_key_variable.isEmpty()) set_global_number_by_name(ir_key_variable, ir_received_key);
  } else if (source == source_adc) {
    adc_interrupt_pending = 0;
  } else if (source == source_tcp) {
    tcp_request_pending = 0;
  } else if (source == source_message) {
    // Copied out first, since pop_front destroys the queue's entry. An MQTT message leaves
    // mm_address as it was, and any other kind leaves mm_topic.
    MessageQueueEntry entry = message_queue.front();
    message_queue.pop_front();
    if (entry.kind == 1)
      mm_topic = entry.topic;
    else
      mm_address = entry.address;
    mm_message = entry.message;
  } else if (source >= source_first_timer) {
    // Undoes the numbering of first_pending_source: source 36 is timer 2.
    settick_pending[static_cast<size_t>(source - source_first_timer + 1)] = 0;
  }
}

// A routine may be a SUB or a label; an empty name is no routine.
bool routine_exists(const QString& routine) {
  return !routine.isEmpty() && (procedure_map.contains(routine) || label_map.contains(routine));
}

// Asked before every statement: most of the time no flag is up at all.
static bool no_source_flagged() {
  static const std::array<int, interrupt_pin_count> no_pins{};
  static const std::array<int, settick_timer_count + 1> no_ticks{};
  if ((keypad_pending | ir_pending | adc_interrupt_pending | tcp_request_pending) != 0) return false;
  // Compared as memory, not in a loop over the flags (bench/RESULTS.md,
  // "Where the time goes": loop 1,400 to 1,085 instructions a statement with
  // NEXT's kept lookup).
  return std::memcmp(pin_interrupt_pending.data(), no_pins.data(), sizeof no_pins) == 0 &&
         std::memcmp(settick_pending.data(), no_ticks.data(), sizeof no_ticks) == 0 && message_queue.empty();
}

// A cheap first test that may say yes too often: it also counts a TCP request not yet due and
// sources whose routine does not exist.
bool interrupt_flag_up() { return !no_source_flagged(); }

// Not a pure question: outside a routine it consumes sources whose routine is missing, with their
// side effects, so a message without a handler still sets mm_message. Each pass removes one
// source, so the loop ends.
bool interrupt_pending() {
  if (no_source_flagged()) return false;
  QString routine;
  int source = first_pending_source(routine);
  // While a routine runs (or the debugger holds the run) flags only wait.
  if (in_interrupt || paused) return source != source_none;
  while (source != source_none && !routine_exists(routine)) {
    consume_source(source);
    source = first_pending_source(routine);
  }
  return source != source_none;
}

// ---- entering and leaving ----

static void begin_interrupt(int by_label) {
  in_interrupt = 1;
  interrupt_by_label = by_label;
  // Copied before block_jump is cleared, because end_interrupt puts the old value back from this
  // copy.
  interrupted_position = run_position;
  block_jump = 0;
}

// Looks for a SUB first, so a SUB wins over a label of the same name. True means current_statement
// now points into the routine.
static bool enter_routine(const QString& routine) {
  auto header = procedure_map.constFind(routine);
  if (header != procedure_map.constEnd()) {
    ArgumentArray none;
    // begin_interrupt comes after this succeeds, so a failed entry leaves in_interrupt at 0. The
    // error is put on the statement that was about to run.
    if (!enter_procedure(header.value(), none, 0, 3, current_statement)) {
      error_line = current_statement;
      return false;
    }
    begin_interrupt(0);
    // The body starts after the SUB's header statement, while a label routine starts at the
    // label's own statement.
    current_statement = header.value() + 1;
    return true;
  }
  auto label = label_map.constFind(routine);
  if (label == label_map.constEnd()) return false;
  begin_interrupt(1);
  interrupt_return_statement = current_statement;
  current_statement = label.value();
  return true;
}

// True when a routine was entered and the caller must go on from the new current_statement.
bool dispatch_interrupt() {
  if (in_interrupt || paused) return false;
  QString routine;
  int source = first_pending_source(routine);
  if (source == source_none) return false;
  // Consumed before entry, so the routine finds its values in place, and the same event arriving
  // again while it runs raises a fresh flag that is served afterwards.
  consume_source(source);
  if (routine.isEmpty()) return false;
  return enter_routine(routine);
}

void end_interrupt() {
  in_interrupt = 0;
  interrupt_by_label = 0;
  // Where to go on is the routine's return; the flag the interrupted
  // statement was entered with is the interrupted run's.
  block_jump = interrupted_position.block_jump;
  interrupted_position = RunPosition();
  // The interrupt broke into a PAUSE, so the run goes back to waiting until pause_resume_until
  // instead of on to the next statement.
  if (pause_cut_short) {
    run_state = 2;
    pause_until = pause_resume_until;
    pause_cut_short = 0;
  }
}

// A label routine jumps back first and ends the interrupt second, so the block_jump that
// end_interrupt restores is the one that stays. For a SUB the top frame must be the interrupt's
// own (kind 3): IRETURN in a SUB called from it is an error.
void ireturn_command() {
  if (in_interrupt && interrupt_by_label) {
    jump_to_statement(interrupt_return_statement);
    end_interrupt();
  } else if (in_interrupt && call_depth >= 1 && call_frames[static_cast<size_t>(call_depth)].frame_kind == 3) {
    leave_procedure();
  } else {
    raise_error(QStringLiteral("IRETURN without an interrupt"));
  }
}

// Changes seen while no program runs are ignored, as are calls where the level stays the same. The
// flag is raised even during a routine and waits there.
void detect_pin_interrupt(int pin, int old_level, int new_level) {
  if (run_state == 0 || pin < 0 || pin >= interrupt_pin_count || old_level == new_level) return;
  const size_t p = static_cast<size_t>(pin);
  const int kind = pin_interrupt_kind[p];
  if ((kind == 1 && new_level == 1) || (kind == 2 && new_level == 0) || kind == 3) pin_interrupt_pending[p] = 1;
}

// ---- timers ----

static void advance_settick(int n, int64_t now) {
  const size_t t = static_cast<size_t>(n);
  const int64_t period = settick_period[t];
  if (period < 1 || now < settick_next_due[t]) return;
  settick_pending[t] = 1;
  // Steps from the due time, not from now, to keep the rhythm. With period 100 and due 1000, a
  // call at 1030 sets 1100. A call at 1250 would leave 1100, 150 behind, so it sets 1350.
  settick_next_due[t] += period;
  // Missed ticks collapse into one; after a long stall start from now.
  if (now - settick_next_due[t] > period) settick_next_due[t] = now + period;
}

void service_timers() {
  const int64_t now = milliseconds_now();
  // Pulses end even while the debugger holds the run; the ADC and the SETTICK timers below wait
  // for it to go on.
  end_due_pulses(now);
  if (paused) return;
  if (adc_done_time != 0 && now >= adc_done_time) {
    adc_done_time = 0;
    adc_interrupt_pending = 1;
  }
  fill_adc_run_when_due(now);
  for (int n = 1; n <= settick_timer_count; ++n) advance_settick(n, now);
}

// Period, routine (a name, or 0 for none) and an optional timer number.
static bool read_settick_arguments(int64_t& period, QString& routine, int64_t& number) {
  period = rounded_integer(evaluate_number());
  if (error_flag) return false;
  if (!accept_token(',')) {
    raise_error(QStringLiteral("Expected ,"));
    return false;
  }
  // A 0 leaves the routine empty, which settick_command takes only with a period of 0 or less.
  if (!accept_token('0')) routine = read_name();
  number = 1;
  if (accept_token(',')) {
    number = rounded_integer(evaluate_number());
    if (error_flag) return false;
  }
  raise_syntax_error();
  return !error_flag;
}

void settick_command(const QString& rest) {
  set_scan_text(rest);
  int64_t period = 0, number = 1;
  QString routine;
  if (!read_settick_arguments(period, routine, number)) return;
  if (number < 1 || number > settick_timer_count) {
    raise_error(QStringLiteral("SETTICK number must be 1 to 4"));
    return;
  }
  const size_t t = static_cast<size_t>(number);
  // A tick already waiting from the old setting is dropped, even if the new routine is then
  // refused.
  settick_pending[t] = 0;
  if (period <= 0) {
    // Period 0 is enough to stop the timer, since advance_settick returns on it; the old routine
    // name stays behind unused.
    settick_period[t] = 0;
    return;
  }
  if (!routine_exists(routine)) {
    raise_error(QStringLiteral("SETTICK routine ") + routine + QStringLiteral(" not found"));
    return;
  }
  settick_period[t] = period;
  settick_routine[t] = routine;
  // The first tick comes one full period from now: set at 5000 with period 250, it is due at 5250.
  settick_next_due[t] = milliseconds_now() + period;
}

// Leaves the keypad, IR, ADC, TCP and message sources alone, as well as a routine that is running.
void clear_pin_interrupts_and_timers() {
  pin_interrupt_pending.fill(0);
  pin_interrupt_kind.fill(0);
  for (QString& routine : pin_interrupt_routine) routine.clear();
  settick_period.fill(0);
  settick_next_due.fill(0);
  settick_pending.fill(0);
  for (QString& routine : settick_routine) routine.clear();
}

// Drops what is pending without running any routine; queued messages are lost.
void reset_interrupts() {
  in_interrupt = 0;
  interrupt_by_label = 0;
  interrupt_return_statement = 0;
  interrupted_position = RunPosition();
  clear_pin_interrupts_and_timers();
  keypad_pending = ir_pending = adc_interrupt_pending = tcp_request_pending = 0;
  keypad_interrupt.clear();
  ir_interrupt.clear();
  ir_dev_variable.clear();
  ir_key_variable.clear();
  ir_received_device = ir_received_key = 0;
  adc_interrupt.clear();
  adc_done_time = 0;
  tcp_request_due_ms = 0;
  tcp_interrupt_handler.clear();
  message_queue.clear();
  mqtt_interrupt_handler.clear();
  udp_interrupt_handler.clear();
  mm_topic.clear();
  mm_address.clear();
  mm_message.clear();
}

}  // namespace tarvelo
