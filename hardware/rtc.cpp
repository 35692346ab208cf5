// The RTC command: the Pico's own clock (clock_offset) set from the first
// DS3231 of the device table, the DS3231's clock set, and its registers
// read and written. It needs no I2C OPEN and stays out of the bus log;
// when the bus has no DS3231 the command adds one, so a program written for
// a board with an RTC runs as it is. Every form reads and checks its whole
// statement before it changes a device or a clock.

#include "hardware/rtc.h"
#include <array>
#include <cmath>
#include <QStringList>
#include "hardware/hardware_arguments.h"
#include "hardware/hardware_seams.h"
#include "hardware/i2c_devices.h"
#include "hardware/i2c_devices_window.h"
#include "interpreter/console.h"
#include "interpreter/date_functions.h"
#include "interpreter/errors.h"
#include "interpreter/evaluator.h"
#include "interpreter/numeric.h"
#include "interpreter/scanner.h"
#include "interpreter/simulated_clock.h"
#include "interpreter/variables.h"
#include "platform/clock.h"

namespace tarvelo {

int find_or_add_ds3231() {
  for (int i = 0; i < i2c_device_count; ++i)
    if (i2c_devices[static_cast<size_t>(i)].type == i2c_ds3231) return i;
  if (i2c_device_count >= i2c_max_devices || find_i2c_device(0x68) >= 0) {
    raise_error(QStringLiteral("RTC: no DS3231 on the I2C bus (add one in the I2C Devices window)"));
    return -1;
  }
  const int index = append_i2c_device(i2c_ds3231, 0x68, 19);
  i2c_devices[static_cast<size_t>(index)].clock_offset = clock_offset;
  refresh_i2c_device_list();
  print_console_line(QStringLiteral("(Tarvelo added a DS3231 clock at &H68 - see View > I2C Devices)"));
  return index;
}

static void get_time() {
  raise_syntax_error();
  if (error_flag) return;
  const int index = find_or_add_ds3231();
  if (index >= 0) clock_offset = i2c_devices[static_cast<size_t>(index)].clock_offset;
}

// Year, month, day, hour, minute and second; missing ones are 0.
using TimeParts = std::array<double, 6>;

// "day/month/year hour:minute", each part a whole number.
static TimeParts parts_of_text(const QString& text) {
  const QString whole = text.trimmed();
  const qsizetype space = whole.indexOf(u' ');
  const QStringList date = (space < 0 ? whole : whole.left(space)).split(u'/');
  const QStringList time = (space < 0 ? QString() : whole.mid(space + 1).trimmed()).split(u':');
  auto part = [](const QStringList& fields, qsizetype k) {
    return static_cast<double>(date_field_value(fields.value(k)));
  };
  return {part(date, 2), part(date, 1), part(date, 0), part(time, 0), part(time, 1), 0};
}

static TimeParts parts_of_numbers() {
  TimeParts parts{};
  for (size_t k = 0; k < parts.size() && !error_flag; ++k) {
    if (k == 0 && at_end_of_statement()) break;
    parts[k] = round_half_away(evaluate_number());
    if (!accept_token(',')) break;
  }
  return parts;
}

static bool within(double value, double low, double high) { return value >= low && value <= high; }

// The date and time in seconds, or -1 when it is none of 2000 to 2099.
static int64_t seconds_of_parts(TimeParts p) {
  if (p[0] < 100) p[0] += 2000;
  if (!within(p[0], 2000, 2099) || !within(p[1], 1, 12) || !within(p[2], 1, 31) || !within(p[3], 0, 23) ||
      !within(p[4], 0, 59) || !within(p[5], 0, 59))
    return -1;
  const auto whole = [&p](size_t k) { return static_cast<int64_t>(p[k]); };
  if (!valid_calendar_day(whole(0), whole(1), whole(2))) return -1;
  return date_to_seconds(whole(0), whole(1), whole(2), whole(3), whole(4), whole(5));
}

static void set_time() {
  const TimeParts parts = peek_char() == u'"' ? parts_of_text(evaluate_string_expression()) : parts_of_numbers();
  raise_syntax_error();
  if (error_flag) return;
  const int64_t seconds = seconds_of_parts(parts);
  if (seconds < 0) {
    raise_error(QStringLiteral("RTC SETTIME: invalid date or time"));
    return;
  }
  const int index = find_or_add_ds3231();
  if (index < 0) return;
  i2c_devices[static_cast<size_t>(index)].clock_offset = seconds - local_seconds_now();
  i2c_devices_changed = 1;
}

// The register number and the comma after it.
static bool read_register_number(int64_t& reg) {
  const double value = evaluate_number();
  if (error_flag) return false;
  if (!accept_token(',')) {
    raise_error(QStringLiteral("Expected , after the register number"));
    return false;
  }
  return hardware_integer_within(value, 0, 18, QStringLiteral("RTC: the DS3231 has registers 0 to 18"), reg);
}

static void set_register() {
  int64_t reg = 0;
  if (!read_register_number(reg)) return;
  const double value = round_half_away(evaluate_number());
  raise_syntax_error();
  if (error_flag) return;
  const int index = find_or_add_ds3231();
  if (index < 0) return;
  i2c_device_write(index, {static_cast<uint8_t>(reg), static_cast<uint8_t>(hardware_byte(value))});
}

static void get_register() {
  int64_t reg = 0;
  if (!read_register_number(reg)) return;
  VariablePlace place = read_variable_reference();
  raise_syntax_error();
  if (error_flag || !place) return;
  if (place.record->is_constant || place.record->kind != 0) {
    // The store's own message, before the device is asked.
    assign_place_number(place, 0);
    return;
  }
  const int index = find_or_add_ds3231();
  if (index < 0) return;
  std::vector<uint8_t> bytes;
  i2c_device_write(index, {static_cast<uint8_t>(reg)});
  i2c_device_read(index, 1, bytes);
  assign_place_number(place, bytes.empty() ? 0 : bytes.front());
}

void rtc_command(const QString& rest) {
  set_scan_text(rest);
  const QString head = rest.trimmed().left(6).toUpper();
  if (head == QStringLiteral("SETREG") || head == QStringLiteral("GETREG")) {
    skip_blanks();
    scan_pos += 6;
    return head == QStringLiteral("SETREG") ? set_register() : get_register();
  }
  const QString word = read_name();
  if (word == QStringLiteral("GETTIME")) return get_time();
  if (word == QStringLiteral("SETTIME")) return set_time();
  raise_error(QStringLiteral("Expected RTC GETTIME, SETTIME, GETREG or SETREG"));
}

}  // namespace tarvelo
