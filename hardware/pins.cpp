// The simulated Pico's 30 GP pins: their state tables, the board's header
// and how a pin argument is read, SETPIN in all its modes, devices claiming
// pins, and the pin reset. The interrupt kind, routine and pending flag of
// each pin are the interrupt dispatcher's (interpreter/interrupts); reads
// and writes of levels are pin_io's, and the views of the pins pin_panel's.

#include "hardware/pins.h"
#include "environment/boards.h"
#include "hardware/adc.h"
#include "hardware/hardware_arguments.h"
#include "hardware/pin_panel.h"
#include "hardware/pwm.h"
#include "interpreter/block_match.h"
#include "interpreter/errors.h"
#include "interpreter/evaluator.h"
#include "interpreter/interrupts.h"
#include "interpreter/program.h"
#include "interpreter/scanner.h"
#include "interpreter/variables.h"

namespace tarvelo {

static_assert(gp_pin_count == interrupt_pin_count);

std::array<int, gp_pin_count> pin_mode{};
std::array<int, gp_pin_count> pin_level{};
std::array<QString, gp_pin_count> pin_name;
std::array<double, gp_pin_count> pwm_duty{};
std::array<double, gp_pin_count> analog_voltage{};
std::array<int64_t, gp_pin_count> pulse_end_time{};
std::array<double, gp_pin_count> servo_position{};
std::array<int, gp_pin_count> servo_flag{};
std::array<QString, gp_pin_count> pin_device_label;
std::array<int, gp_pin_count> pin_led_colour = [] {
  std::array<int, gp_pin_count> colours;
  colours.fill(-1);
  return colours;
}();
std::array<double, pwm_channel_count> pwm_frequency{};
QHash<QString, int> pin_variable_map;
QString pin_argument_name;
int first_output_pin = -1;

// (header pin, GP) for every header pin with a GPIO, ended by (-1, -1).
static const int header_pin_pairs[][2] = {
    {1, 0},   {2, 1},   {4, 2},   {5, 3},   {6, 4},   {7, 5},   {9, 6},   {10, 7},  {11, 8},
    {12, 9},  {14, 10}, {15, 11}, {16, 12}, {17, 13}, {19, 14}, {20, 15}, {21, 16}, {22, 17},
    {24, 18}, {25, 19}, {26, 20}, {27, 21}, {29, 22}, {31, 26}, {32, 27}, {34, 28}, {-1, -1},
};

static std::array<int, header_pin_count + 1> filled_header_pin_map() {
  std::array<int, header_pin_count + 1> map;
  map.fill(-1);
  for (const auto& pair : header_pin_pairs) {
    if (pair[0] < 0) break;
    map[static_cast<size_t>(pair[0])] = pair[1];
  }
  return map;
}

// Filled before anything runs, so a pin can be read by code that never
// went through the start-up (the fuzz targets, unit tests).
std::array<int, header_pin_count + 1> header_pin_map = filled_header_pin_map();

void build_header_pin_map() { header_pin_map = filled_header_pin_map(); }

static size_t at(int gp) { return static_cast<size_t>(gp); }

int header_pin_of_gp(int gp) {
  for (int pin = 1; pin <= header_pin_count; ++pin)
    if (header_pin_map[static_cast<size_t>(pin)] == gp) return pin;
  return 0;
}

QString header_pin_name(int pin) {
  switch (pin) {
    case 3: case 8: case 13: case 18: case 23: case 28: case 33: case 38: return QStringLiteral("GND");
    case 30: return QStringLiteral("RUN");
    case 35: return QStringLiteral("ADC_VREF");
    case 36: return QStringLiteral("3V3 (OUT)");
    case 37: return QStringLiteral("3V3_EN");
    case 39: return QStringLiteral("VSYS");
    case 40: return QStringLiteral("VBUS");
    default: return QString();
  }
}

static QString digital_in_name(int gp) {
  switch (pin_interrupt_kind[at(gp)]) {
    case 1: return QStringLiteral("INTH");
    case 2: return QStringLiteral("INTL");
    case 3: return QStringLiteral("INTB");
    default: return QStringLiteral("DIN");
  }
}

QString pin_mode_name(int gp) {
  if (gp < 0 || gp >= gp_pin_count) return QStringLiteral("OFF");
  switch (pin_mode[at(gp)]) {
    case pin_digital_out: return QStringLiteral("DOUT");
    case pin_digital_in: return digital_in_name(gp);
    case pin_analogue_in: return QStringLiteral("AIN");
    case pin_pwm: return QStringLiteral("PWM");
    case pin_reserved:
      return pin_device_label[at(gp)].isEmpty() ? QStringLiteral("RESERVED") : pin_device_label[at(gp)];
    default: return QStringLiteral("OFF");
  }
}

QString pin_message_name(int gp) {
  int header = header_pin_of_gp(gp);
  return header > 0 ? QStringLiteral("Pin ") + QString::number(header) : QStringLiteral("GP") + QString::number(gp);
}

int pwm_channel_of(int gp) { return (gp >> 1) & 7; }

// ---- reading a pin argument ----

static bool is_digit(QChar c) { return c >= u'0' && c <= u'9'; }

static QChar scan_char(int64_t pos) { return pos >= 1 && pos <= scan_len ? scan_text().at(pos - 1) : QChar(); }

// "GP" and its digits at the scan position, consumed; -1 when the text
// does not begin so (nothing consumed).
static int parse_gp_form() {
  if (scan_char(scan_pos).toUpper() != u'G' || scan_char(scan_pos + 1).toUpper() != u'P' ||
      !is_digit(scan_char(scan_pos + 2)))
    return -1;
  scan_pos += 2;
  QString digits;
  while (is_digit(scan_char(scan_pos))) digits += scan_char(scan_pos++);
  while (digits.size() > 1 && digits.startsWith(u'0')) digits.remove(0, 1);
  // More digits than any pin has cannot be a pin, whatever they say.
  int n = digits.size() > 4 ? 99999 : digits.toInt();
  if (n > 29) {
    raise_error(QStringLiteral("Invalid pin GP") + digits);
    return -2;
  }
  if (webmite_board() && (n == 23 || n == 24 || n == 25 || n == 29)) {
    raise_error(QStringLiteral("GP") + QString::number(n) + QStringLiteral(" is used by the WiFi chip on the WebMite"));
    return -2;
  }
  return n;
}

// A lone variable name as the pin argument: remembered as written, so the
// pin can carry the program's name for it.
static void note_argument_name() {
  int64_t start = scan_pos;
  QString name = read_name();
  if (name.isEmpty()) return;
  int64_t end = scan_pos;
  QChar next = peek_char();
  if ((next.isNull() || next == u',' || next == u')') && find_variable(name))
    pin_argument_name = scan_text().mid(start - 1, end - start);
}

int parse_pin() {
  pin_argument_name.clear();
  skip_blanks();
  int gp = parse_gp_form();
  if (gp >= 0) return gp;
  if (gp == -2) return -1;
  int64_t mark = scan_pos;
  note_argument_name();
  scan_pos = mark;
  double value = evaluate_number();
  if (error_flag) return -1;
  int64_t pin = 0;
  if (!hardware_integer(value, 1, header_pin_count, QStringLiteral("Invalid pin "), pin)) return -1;
  int mapped = header_pin_map[static_cast<size_t>(pin)];
  if (mapped < 0) {
    raise_error(QStringLiteral("Pin ") + QString::number(pin) + QStringLiteral(" is not a GPIO pin"));
    return -1;
  }
  return mapped;
}

// ---- claiming pins ----

void claim_pin(int gp, const QString& label) {
  if (gp < 0 || gp >= gp_pin_count) return;
  const size_t p = at(gp);
  bool same_device = pin_mode[p] == pin_reserved && pin_device_label[p] != label &&
                     pin_device_label[p].left(7) == label.left(7);
  if (pin_mode[p] != pin_off && !same_device) return;
  pin_mode[p] = pin_reserved;
  pin_device_label[p] = label;
  adc_pin_reconfigured(gp);
  refresh_pins_view();
}

static void record_pin_name(int gp, const QString& name) {
  if (name.isEmpty()) return;
  pin_name[at(gp)] = name;
  pin_variable_map.insert(name.toUpper(), gp);
}

// ---- SETPIN ----

// What a SETPIN statement asks for, read whole before any pin changes.
struct SetpinRequest {
  int gp = -1;
  QString argument_name;
  int mode = pin_off;
  int level = 0;
  int interrupt_kind = 0;
  QString routine;
  bool pwm = false;
  bool infrared = false;
};

static bool routine_is_defined(const QString& name) {
  return !name.isEmpty() && (procedure_map.contains(name) || label_map.contains(name));
}

static void read_input_mode(const QString& mode, SetpinRequest& request) {
  request.mode = pin_digital_in;
  if (mode != QStringLiteral("DIN")) {
    if (!accept_token(',')) {
      raise_error(QStringLiteral("Expected , and the interrupt SUB or label"));
      return;
    }
    QString routine = read_name();
    if (!routine_is_defined(routine)) {
      raise_error(QStringLiteral("Interrupt routine ") + routine + QStringLiteral(" not found"));
      return;
    }
    request.interrupt_kind = mode == QStringLiteral("INTH") ? 1 : mode == QStringLiteral("INTL") ? 2 : 3;
    request.routine = routine;
  }
  if (!accept_token(',')) return;
  if (accept_keyword(QStringLiteral("PULLUP"))) request.level = 1;
  else if (!accept_keyword(QStringLiteral("PULLDOWN"))) raise_error(QStringLiteral("Expected PULLUP or PULLDOWN"));
}

static void read_mode(SetpinRequest& request) {
  QString mode = accept_token('0') ? QStringLiteral("OFF") : read_name();
  if (mode.startsWith(QStringLiteral("PWM"))) mode = QStringLiteral("PWM");
  if (mode == QStringLiteral("DOUT")) {
    request.mode = pin_digital_out;
  } else if (mode == QStringLiteral("DIN") || mode == QStringLiteral("INTH") || mode == QStringLiteral("INTL") ||
             mode == QStringLiteral("INTB")) {
    read_input_mode(mode, request);
  } else if (mode == QStringLiteral("AIN")) {
    if (request.gp < 26 || request.gp > 28) {
      raise_error(QStringLiteral("GP") + QString::number(request.gp) +
                  QStringLiteral(" cannot be an analogue input (use GP26, GP27 or GP28)"));
      return;
    }
    request.mode = pin_analogue_in;
  } else if (mode == QStringLiteral("PWM")) {
    request.mode = pin_pwm;
    request.pwm = true;
  } else if (mode == QStringLiteral("OFF")) {
    request.mode = pin_off;
  } else if (mode == QStringLiteral("IR")) {
    request.mode = pin_reserved;
    request.level = 1;  // an IR receiver idles high
    request.infrared = true;
  } else {
    raise_error(QStringLiteral("SETPIN supports DOUT, DIN, AIN, PWM, INTH, INTL, INTB, IR and OFF for now"));
  }
}

static void apply_setpin(const SetpinRequest& request) {
  const size_t p = at(request.gp);
  const bool was_servo = pin_mode[p] == pin_pwm && servo_flag[p];
  servo_flag[p] = 0;
  pin_device_label[p].clear();
  pulse_end_time[p] = 0;
  pin_interrupt_kind[p] = request.interrupt_kind;
  pin_interrupt_routine[p] = request.routine;
  pin_interrupt_pending[p] = 0;
  pin_mode[p] = request.mode;
  pin_level[p] = request.level;
  // Set up by the program now, even as AIN: closing the ADC leaves it.
  adc_pin_reconfigured(request.gp);
  if (request.mode == pin_digital_out && first_output_pin < 0) first_output_pin = request.gp;
  if (request.pwm) {
    pwm_duty[p] = 0;
    // A servo set to PWM again keeps driving its position: its duty in
    // percent of the 20 ms period.
    if (was_servo) {
      servo_flag[p] = 1;
      pwm_duty[p] = servo_duty(servo_position[p]);
    }
  }
  if (request.infrared) pin_device_label[p] = QStringLiteral("IR");
  record_pin_name(request.gp, request.argument_name);
  refresh_pins_view();
}

static bool is_peripheral_device(const QString& device) {
  return device == QStringLiteral("COM1") || device == QStringLiteral("COM2") || device == QStringLiteral("I2C") ||
         device == QStringLiteral("I2C2") || device == QStringLiteral("SPI") || device == QStringLiteral("SPI2");
}

// A mistyped statement changes nothing: the whole of it is read and
// checked before the pin's fields are touched.
void setpin_command(const QString& rest) {
  QStringList items;
  split_argument_list(rest, items);
  if (items.size() >= 3) {
    QString device = items.last().trimmed().toUpper();
    if (is_peripheral_device(device)) {
      setpin_peripheral_pins(items, device);
      return;
    }
  }
  set_scan_text(rest);
  SetpinRequest request;
  request.gp = parse_pin();
  request.argument_name = pin_argument_name;
  if (error_flag) return;
  if (!accept_token(',')) {
    raise_error(QStringLiteral("Expected ,"));
    return;
  }
  read_mode(request);
  raise_syntax_error();
  if (error_flag) return;
  apply_setpin(request);
}

void setpin_peripheral_pins(const QStringList& items, const QString& device) {
  const QStringList roles = device.startsWith(QStringLiteral("COM"))   ? QStringList{"RX", "TX"}
                            : device.startsWith(QStringLiteral("I2C")) ? QStringList{"SDA", "SCL"}
                                                                        : QStringList{"RX", "TX", "CLK"};
  if (items.size() != roles.size() + 1) {
    raise_error(QStringLiteral("SETPIN ") + roles.join(QStringLiteral(", ")).toLower() + QStringLiteral(", ") +
                device + QStringLiteral(" needs ") + QString::number(roles.size()) + QStringLiteral(" pins"));
    return;
  }
  std::array<int, 3> pins{};
  std::array<QString, 3> names;
  for (qsizetype k = 0; k < roles.size(); ++k) {
    set_scan_text(items[k]);
    pins[static_cast<size_t>(k)] = parse_pin();
    names[static_cast<size_t>(k)] = pin_argument_name;
    raise_syntax_error();
    if (error_flag) return;
  }
  for (qsizetype k = 0; k < roles.size(); ++k) {
    const int gp = pins[static_cast<size_t>(k)];
    const size_t p = at(gp);
    pin_mode[p] = pin_reserved;
    pin_level[p] = 0;
    servo_flag[p] = 0;
    // An interrupt set up before cannot fire from a pin a bus holds.
    pin_interrupt_kind[p] = 0;
    pin_interrupt_routine[p].clear();
    pin_interrupt_pending[p] = 0;
    pin_device_label[p] = device + u' ' + roles[k];
    adc_pin_reconfigured(gp);
    record_pin_name(gp, names[static_cast<size_t>(k)]);
  }
  refresh_pins_view();
}

// ---- resets ----

void reset_pins() {
  pin_mode.fill(pin_off);
  pin_level.fill(0);
  for (QString& name : pin_name) name.clear();
  pwm_duty.fill(0);
  pulse_end_time.fill(0);
  servo_flag.fill(0);
  servo_position.fill(0);
  for (QString& label : pin_device_label) label.clear();
  pwm_frequency.fill(0);
  // The pins' interrupts and the SETTICK timers go together.
  clear_pin_interrupts_and_timers();
  slider_drag_pin = -1;
  pin_variable_map.clear();
  first_output_pin = -1;
  refresh_pins_view();
}

void clear_analogue_voltages() { analog_voltage.fill(0); }

}  // namespace tarvelo
