// The ADC statement: OPEN claims the analogue pins, START fills floating
// point arrays with the channels' voltages at once and lets the conversion
// time pass (a wait, or the interrupt afterwards), RUN fills two integer
// arrays in turn with packed byte samples from the slice's timer service,
// FREQUENCY and CLOSE. The voltages are the pin panel's sliders.

#include "hardware/adc.h"
#include <algorithm>
#include <cmath>
#include <vector>
#include "hardware/hardware_arguments.h"
#include "hardware/pin_panel.h"
#include "hardware/pins.h"
#include "interpreter/arrays.h"
#include "interpreter/block_match.h"
#include "interpreter/errors.h"
#include "interpreter/evaluator.h"
#include "interpreter/immediate.h"
#include "interpreter/interrupts.h"
#include "interpreter/program.h"
#include "interpreter/run.h"
#include "interpreter/scanner.h"
#include "platform/clock.h"

namespace tarvelo {

int adc_open = 0;
double adc_frequency = 0;
int adc_channels = 0;
QString adc_run_array1;
QString adc_run_array2;
int64_t adc_run_elements = 0;
int64_t adc_run_period = 0;
int64_t adc_run_next = 0;
int adc_last_filled = 0;
std::array<int, 3> adc_pin_taken{};

constexpr int adc_first_pin = 26;

double adc_channel_voltage(int channel) {
  if (channel == 3) return adc_vsys_volts;
  if (channel < 0 || channel > 3) return 0;
  return analog_voltage[static_cast<size_t>(adc_first_pin + channel)];
}

static bool adc_rate_allowed(double frequency, int64_t channels) {
  // Written so that NaN fails too.
  return frequency > 0 && frequency * static_cast<double>(channels) <= adc_sample_limit;
}

// The time that many samples take at the ADC's rate, in whole ms rounded
// up, clamped as every hardware deadline is (a tiny rate would overflow).
static int64_t sampling_ms(double samples) {
  int64_t duration = 0;
  hardware_deadline(0, std::ceil(samples * 1000 / adc_frequency), duration);
  return duration;
}

static int64_t run_period_ms() {
  return std::max<int64_t>(1, sampling_ms(static_cast<double>(adc_run_elements) * 8));
}

static bool raise_if_closed() {
  if (adc_open) return false;
  raise_error(QStringLiteral("ADC is not open (ADC OPEN first)"));
  return true;
}

// ---- ADC OPEN ----

static bool routine_is_defined(const QString& name) {
  return !name.isEmpty() && (procedure_map.contains(name) || label_map.contains(name));
}

// The ADC's pins: an OFF pin becomes AIN and the ADC's own, an AIN pin is
// used as it is. False, the message raised, at a pin in other use; the
// pins claimed before it stay claimed.
static bool claim_adc_pins(int64_t channels) {
  for (int64_t k = 0; k < std::min<int64_t>(channels, 3); ++k) {
    const int gp = adc_first_pin + static_cast<int>(k);
    const size_t p = static_cast<size_t>(gp);
    if (pin_mode[p] == pin_analogue_in) continue;
    if (pin_mode[p] != pin_off) {
      raise_error(QStringLiteral("ADC OPEN: GP") + QString::number(gp) + QStringLiteral(" is already in use"));
      return false;
    }
    pin_mode[p] = pin_analogue_in;
    pin_level[p] = 0;
    adc_pin_taken[static_cast<size_t>(k)] = 1;
  }
  return true;
}

static void open_adc() {
  const double frequency = evaluate_number();
  if (error_flag) return;
  if (!accept_token(',')) {
    raise_error(QStringLiteral("Use ADC OPEN freq, channels [, interrupt]"));
    return;
  }
  const double channels_value = evaluate_number();
  if (error_flag) return;
  QString routine;
  if (accept_token(',')) {
    routine = read_name();
    if (!routine_is_defined(routine)) {
      raise_error(QStringLiteral("ADC OPEN: no SUB or label called ") + routine);
      return;
    }
  }
  raise_syntax_error();
  if (error_flag) return;
  int64_t channels = 0;
  if (!hardware_integer_within(channels_value, 1, 4, QStringLiteral("ADC OPEN: 1 to 4 channels"), channels)) return;
  if (!adc_rate_allowed(frequency, channels)) {
    raise_error(QStringLiteral("ADC OPEN: frequency out of range"));
    return;
  }
  adc_close();
  const bool claimed = claim_adc_pins(channels);
  if (claimed) {
    adc_open = 1;
    adc_frequency = frequency;
    adc_channels = static_cast<int>(channels);
    adc_interrupt = routine;
  }
  refresh_pins_view();
}

// ---- ADC FREQUENCY and CLOSE ----

static void set_adc_frequency() {
  const double frequency = evaluate_number();
  if (error_flag) return;
  raise_syntax_error();
  if (error_flag || raise_if_closed()) return;
  if (!adc_rate_allowed(frequency, adc_channels)) {
    raise_error(QStringLiteral("ADC FREQUENCY: out of range"));
    return;
  }
  adc_frequency = frequency;
  // A running ADC RUN goes on at the new rate.
  if (adc_run_next != 0) {
    adc_run_period = run_period_ms();
    hardware_deadline(milliseconds_now(), static_cast<double>(adc_run_period), adc_run_next);
  }
}

static void close_command() {
  raise_syntax_error();
  if (error_flag) return;
  adc_close();
  refresh_pins_view();
}

// ---- ADC START ----

// An array of ADC START by its level and name: found again after the
// numbers are read, as they may call a FUNCTION that changes it.
struct StartArray {
  int64_t level = 0;
  QString name;
};

// Whether the next item is NAME followed by "(" and ")"; nothing consumed.
static bool next_item_is_array() {
  const int64_t mark = scan_pos;
  const bool array = !read_name().isEmpty() && accept_token('(') && accept_token(')');
  scan_pos = mark;
  return array;
}

// A floating point array of the same size as the first; false with the
// message raised.
static bool start_array_fits(const VariableRecord& header, int64_t first_count) {
  if (header.kind != 0 || header.is_integer) {
    raise_error(QStringLiteral("ADC START: the arrays must be floating point"));
    return false;
  }
  if (first_count >= 0 && array_element_count(header) != first_count) {
    raise_error(QStringLiteral("ADC START: the arrays must be the same size"));
    return false;
  }
  return true;
}

// The comma-separated arrays (up to four, first) and numbers (up to eight).
static bool read_start_items(std::vector<StartArray>& arrays, std::vector<double>& numbers) {
  if (at_end_of_statement()) return true;
  int64_t first_count = -1;
  do {
    if (arrays.size() < 4 && numbers.empty() && next_item_is_array()) {
      int64_t level = 0;
      VariableRecord* header = read_array_argument(&level);
      if (!header || !start_array_fits(*header, first_count)) return false;
      if (first_count < 0) first_count = array_element_count(*header);
      arrays.push_back({level, last_array_name});
    } else {
      const double value = evaluate_number();
      if (error_flag) return false;
      if (numbers.size() == 8) {
        raise_error(QStringLiteral("ADC START: too many arguments"));
        return false;
      }
      numbers.push_back(value);
    }
  } while (accept_token(','));
  raise_syntax_error();
  return !error_flag;
}

static void fill_start_array(VariableRecord& header, int channel, const std::vector<double>& numbers) {
  double value = adc_channel_voltage(channel);
  const size_t lo = static_cast<size_t>(channel) * 2;
  if (numbers.size() >= lo + 2) value = numbers[lo] + (numbers[lo + 1] - numbers[lo]) * value / 3.3;
  const int64_t count = array_element_count(header);
  for (int64_t k = 0; k < count; ++k) assign_place_number(flat_element(header, k), value);
}

static void start_adc() {
  if (raise_if_closed()) return;
  std::vector<StartArray> arrays;
  std::vector<double> numbers;
  if (!read_start_items(arrays, numbers)) return;
  if (static_cast<int>(arrays.size()) != adc_channels) {
    raise_error(QStringLiteral("ADC START needs one array for each of the ") + QString::number(adc_channels) +
                QStringLiteral(" channel(s)"));
    return;
  }
  // Every array as it is now, checked again, before the first is filled.
  std::vector<VariableRecord*> headers;
  int64_t count = -1;
  for (const StartArray& array : arrays) {
    VariableRecord* header = header_in_level(array.level, array.name);
    if (!header) {
      raise_error(array_not_declared_text(array.name));
      return;
    }
    if (!start_array_fits(*header, count)) return;
    count = array_element_count(*header);
    headers.push_back(header);
  }
  for (size_t k = 0; k < headers.size(); ++k) fill_start_array(*headers[k], static_cast<int>(k), numbers);
  const double samples = static_cast<double>(count) * adc_channels;
  const int64_t now = milliseconds_now();
  if (!adc_interrupt.isEmpty()) {
    hardware_deadline(now, static_cast<double>(sampling_ms(samples)), adc_done_time);
    // 0 would mean no conversion at all.
    adc_done_time = std::max<int64_t>(adc_done_time, 1);
    return;
  }
  const int64_t wait = sampling_ms(samples);
  // A command typed in the box never waits; a SUB it calls does, as PAUSE.
  const bool typed = at_prompt && current_statement == 0;
  if (wait < 1 || typed) return;
  hardware_deadline(now, static_cast<double>(wait), pause_until);
  run_state = 2;
}

// ---- ADC RUN ----

static bool read_run_array(QString& name, int64_t& elements) {
  VariableRecord* header = read_array_argument();
  if (!header) return false;
  if (header->kind != 0 || !header->is_integer) {
    raise_error(QStringLiteral("ADC RUN: the arrays must be integer arrays"));
    return false;
  }
  name = last_array_name;
  elements = array_element_count(*header);
  return true;
}

static void run_adc() {
  if (raise_if_closed()) return;
  QString first, second;
  int64_t elements = 0, second_elements = 0;
  if (!read_run_array(first, elements)) return;
  if (!accept_token(',')) {
    raise_error(QStringLiteral("Use ADC RUN array1%(), array2%()"));
    return;
  }
  if (!read_run_array(second, second_elements)) return;
  raise_syntax_error();
  if (error_flag) return;
  adc_run_array1 = first;
  adc_run_array2 = second;
  adc_run_elements = elements;
  adc_last_filled = 0;
  adc_run_period = run_period_ms();
  hardware_deadline(milliseconds_now(), static_cast<double>(adc_run_period), adc_run_next);
}

// ---- the fills of ADC RUN ----

// Eight samples of the channels in turn, the first in the lowest byte.
static uint64_t packed_samples(int& channel) {
  uint64_t packed = 0;
  for (int j = 0; j < 8; ++j) {
    const double sample = std::min(255.0, std::round(adc_channel_voltage(channel) / 3.3 * 255));
    packed |= static_cast<uint64_t>(sample) << (8 * j);
    channel = (channel + 1) % adc_channels;
  }
  return packed;
}

void adc_run_fill() {
  if (!adc_open || adc_channels < 1) return;
  const QString& name = adc_last_filled == 1 ? adc_run_array2 : adc_run_array1;
  int64_t level = 0;
  VariableRecord* header = find_array_header(name, level);
  if (!header || header->kind != 0) return;
  int channel = 0;
  const int64_t count = array_element_count(*header);
  // The 64 bits as a signed integer, as the board's integers hold them.
  for (int64_t k = 0; k < count; ++k)
    assign_place_number(flat_element(*header, k), static_cast<double>(static_cast<int64_t>(packed_samples(channel))));
  adc_last_filled = adc_last_filled == 1 ? 2 : 1;
}

void fill_adc_run_when_due(int64_t now) {
  if (adc_run_next == 0 || now < adc_run_next) return;
  adc_run_fill();
  hardware_deadline(now, static_cast<double>(adc_run_period), adc_run_next);
}

// ---- the statement ----

void adc_command(const QString& rest) {
  set_scan_text(rest);
  const QString word = read_name();
  if (word == QStringLiteral("OPEN")) return open_adc();
  if (word == QStringLiteral("START")) return start_adc();
  if (word == QStringLiteral("RUN")) return run_adc();
  if (word == QStringLiteral("FREQUENCY")) return set_adc_frequency();
  if (word == QStringLiteral("CLOSE")) return close_command();
  raise_error(QStringLiteral("Expected ADC OPEN, START, RUN, FREQUENCY or CLOSE"));
}

void adc_pin_reconfigured(int gp) {
  if (gp >= adc_first_pin && gp < adc_first_pin + 3) adc_pin_taken[static_cast<size_t>(gp - adc_first_pin)] = 0;
}

double adc_sampling_frequency() { return adc_open ? adc_frequency : 0; }

bool adc_last_filled_buffer(const QString&, int64_t& buffer) {
  buffer = adc_last_filled;
  return true;
}

void adc_close() {
  for (size_t k = 0; k < adc_pin_taken.size(); ++k) {
    const size_t p = static_cast<size_t>(adc_first_pin) + k;
    // A pin the program has set up again since is its own.
    if (adc_pin_taken[k] && pin_mode[p] == pin_analogue_in) pin_mode[p] = pin_off;
    adc_pin_taken[k] = 0;
  }
  adc_open = 0;
  adc_frequency = 0;
  adc_channels = 0;
  adc_interrupt.clear();
  adc_interrupt_pending = 0;
  adc_done_time = 0;
  adc_run_array1.clear();
  adc_run_array2.clear();
  adc_run_elements = 0;
  adc_run_period = 0;
  adc_run_next = 0;
  adc_last_filled = 0;
}

}  // namespace tarvelo
