// The infrared receiver and sender: IR dev, key, int, IR SEND and IR CLOSE,
// and what the IR Remote window's buttons send to the listening receiver.
// This file owns the receiver's state, the window's field, status line and
// log; the interrupt dispatcher (interpreter/interrupts) hands the code to
// the program's variables and runs the routine. The window
// (hardware/ir_remote_window) shows this state.

#include "hardware/ir.h"
#include <cmath>
#include "hardware/hardware_arguments.h"
#include "hardware/ir_remote_window.h"
#include "hardware/pins.h"
#include "interpreter/errors.h"
#include "interpreter/evaluator.h"
#include "interpreter/executor.h"
#include "interpreter/interrupts.h"
#include "interpreter/run.h"
#include "interpreter/scanner.h"
#include "interpreter/variables.h"
#include "platform/clock.h"

namespace tarvelo {

int ir_listening = 0;
int ir_receiver_pin = -1;
int ir_loop_back = 1;
QString ir_device_code_text = QStringLiteral("0");
QString ir_status_text;
std::deque<IrLogLine> ir_log_lines;
int64_t ir_logged_total = 0;

const std::array<const char*, ir_key_count> ir_key_labels = {
    "CH-", "CH", "CH+", "|<<", ">>|", ">||", "VOL-", "VOL+", "EQ", "0", "100+",
    "200+", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
const std::array<int, ir_key_count> ir_key_codes = {69, 70, 71, 68, 64, 67, 7,  21, 9,  22, 25,
                                                     13, 12, 24, 94, 8,  28, 90, 66, 82, 74};

int ir_key_of_code(int code) {
  for (int k = 0; k < ir_key_count; ++k)
    if (ir_key_codes[static_cast<size_t>(k)] == code) return k;
  return -1;
}

QString ir_key_caption(int key) {
  if (key < 0 || key >= ir_key_count) return QString();
  return QString::fromLatin1(ir_key_labels[static_cast<size_t>(key)]) + QStringLiteral("  (") +
         QString::number(ir_key_codes[static_cast<size_t>(key)]) + u')';
}

// ---- the log and the status line ----

static QString two_digits(int64_t n) { return QString::number(n).rightJustified(2, u'0'); }

void ir_remote_log(const QString& text) {
  const int64_t seconds = local_seconds_now();
  const int64_t of_day = ((seconds % 86400) + 86400) % 86400;
  const QString stamp = two_digits(of_day / 3600) + u':' + two_digits(of_day / 60 % 60) + u':' + two_digits(of_day % 60);
  ir_log_lines.push_back({stamp, text});
  ++ir_logged_total;
  while (ir_log_lines.size() > static_cast<size_t>(ir_log_limit)) ir_log_lines.pop_front();
  refresh_ir_remote_window();
}

QStringList ir_log_text() {
  QStringList lines;
  for (const IrLogLine& line : ir_log_lines) lines.append(line.stamp + QStringLiteral("  ") + line.text);
  return lines;
}

static void show_ir_status(const QString& text) {
  ir_status_text = text;
  refresh_ir_remote_window();
}

void refresh_ir_status() {
  if (!ir_listening) return show_ir_status(QStringLiteral("Waiting for SETPIN pin, IR and an IR dev, key, int command"));
  show_ir_status(QStringLiteral("Receiver on GP") + QString::number(ir_receiver_pin) + QStringLiteral(": codes go in ") +
                 ir_dev_variable + QStringLiteral(" and ") + ir_key_variable + QStringLiteral(", then ") +
                 ir_interrupt + QStringLiteral(" runs"));
}

// ---- IR dev, key, int ----

// A numeric variable's name followed by ",", or "" with the usage raised.
static QString read_code_variable() {
  const QString name = read_name();
  if (name.isEmpty() || name.endsWith(u'$') || !accept_token(',')) {
    raise_error(QStringLiteral("Use IR dev, key, int (numeric variables and the interrupt SUB)"));
    return QString();
  }
  return name;
}

static int lowest_receiver_pin() {
  for (int gp = 0; gp < gp_pin_count; ++gp)
    if (pin_mode[static_cast<size_t>(gp)] == pin_reserved && pin_device_label[static_cast<size_t>(gp)] == QStringLiteral("IR"))
      return gp;
  return -1;
}

static void start_listening() {
  const QString dev = read_code_variable();
  if (error_flag) return;
  const QString key = read_code_variable();
  if (error_flag) return;
  const QString routine = read_name();
  if (!routine_exists(routine)) {
    raise_error(QStringLiteral("IR: no SUB or label called ") + routine);
    return;
  }
  raise_syntax_error();
  if (error_flag) return;
  // The interrupt writes globals, so the globals are what must be there.
  if (option_explicit && (!find_variable_in_level(0, dev) || !find_variable_in_level(0, key))) {
    raise_error(QStringLiteral("IR: ") + dev + QStringLiteral(" and ") + key + QStringLiteral(" must be declared"));
    return;
  }
  const int pin = lowest_receiver_pin();
  if (pin < 0) {
    raise_error(QStringLiteral("IR: set the receiver's pin first with SETPIN pin, IR"));
    return;
  }
  ir_receiver_pin = pin;
  ir_dev_variable = dev;
  ir_key_variable = key;
  ir_interrupt = routine;
  ir_listening = 1;
  ir_pending = 0;
  for (const QString& name : {dev, key})
    if (!find_variable_in_level(0, name)) set_global_number_by_name(name, 0);
  refresh_ir_status();
}

// A code the receiver hears: handed over at once without a routine, else
// kept for it, overwriting a code not served yet.
static void receive_code(double device, double key) {
  ir_received_device = device;
  ir_received_key = key;
  if (!ir_interrupt.isEmpty()) {
    ir_pending = 1;
    return;
  }
  set_global_number_by_name(ir_dev_variable, device);
  set_global_number_by_name(ir_key_variable, key);
}

// ---- IR SEND and IR CLOSE ----

static void send_code() {
  const QString usage = QStringLiteral("Use IR SEND pin, dev, key");
  const int pin = parse_pin();
  if (error_flag) return;
  if (!accept_token(',')) {
    raise_error(usage);
    return;
  }
  const double dev_value = evaluate_number();
  if (error_flag) return;
  if (!accept_token(',')) {
    raise_error(usage);
    return;
  }
  const double key_value = evaluate_number();
  raise_syntax_error();
  if (error_flag) return;
  const QString range = QStringLiteral("IR SEND (12 bit Sony): dev must be 0 to 31 and key 0 to 127");
  int64_t dev = 0, key = 0;
  if (!hardware_integer_within(dev_value, 0, 31, range, dev) || !hardware_integer_within(key_value, 0, 127, range, key))
    return;
  claim_pin(pin, QStringLiteral("IR SEND"));
  ir_remote_log(QStringLiteral("IR SEND on GP") + QString::number(pin) + QStringLiteral(": dev ") + QString::number(dev) +
                QStringLiteral(", key ") + QString::number(key));
  if (ir_loop_back && ir_listening) receive_code(static_cast<double>(dev), static_cast<double>(key));
}

static void close_receiver() {
  raise_syntax_error();
  if (error_flag) return;
  ir_listening = 0;
  ir_pending = 0;
  refresh_ir_status();
}

void ir_command(const QString& rest) {
  set_scan_text(rest);
  if (accept_keyword(QStringLiteral("SEND"))) return send_code();
  if (accept_keyword(QStringLiteral("CLOSE"))) return close_receiver();
  start_listening();
}

void reset_ir_receiver() {
  ir_listening = 0;
  ir_pending = 0;
  refresh_ir_status();
}

// ---- the window's controls ----

// The device code as typed: a whole number 0 to 65535, else false. Text
// is read as text, so NaN, infinities and 1E30 are simply out of range.
static bool device_code_of_text(const QString& text, int& device) {
  bool ok = false;
  const double value = text.trimmed().toDouble(&ok);
  if (!ok || !std::isfinite(value) || value < 0 || value > 65535 || value != std::floor(value)) return false;
  device = static_cast<int>(value);
  return true;
}

void ir_remote_button(int key, const QString& key_code, const QString& device_code) {
  if (key < 0 || key >= ir_key_count) return;
  int device = 0;
  if (!device_code_of_text(device_code, device))
    return show_ir_status(QStringLiteral("The device code must be 0 to 65535"));
  if (run_state == 0 || !ir_listening)
    return show_ir_status(QStringLiteral("Run a program that uses SETPIN pin, IR and IR dev, key, int first"));
  ir_received_device = device;
  ir_received_key = key_code.toInt();
  ir_pending = 1;
  ir_remote_log(QStringLiteral("Received: dev ") + QString::number(device) + QStringLiteral(", key ") + key_code +
                QStringLiteral("  (") + QString::fromLatin1(ir_key_labels[static_cast<size_t>(key)]) + u')');
  // A refusal shown before gives way to the receiver's line.
  refresh_ir_status();
}

void type_ir_device_code(const QString& text) {
  ir_device_code_text = text;
  refresh_ir_remote_window();
}

void set_ir_loop_back(int on) {
  ir_loop_back = on ? 1 : 0;
  refresh_ir_remote_window();
}

void press_ir_remote_key(int key) {
  if (key < 0 || key >= ir_key_count) return;
  ir_remote_button(key, QString::number(ir_key_codes[static_cast<size_t>(key)]), ir_device_code_text);
}

}  // namespace tarvelo
