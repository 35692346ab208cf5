// The data arguments of the bus statements, shared by I2C and SPI: the
// bytes a WRITE sends, collected from numbers, strings and whole arrays,
// and the variable or array READ's bytes are stored into. The transfers
// themselves are the buses' own.

#include "hardware/bus_data.h"
#include <algorithm>
#include "hardware/hardware_arguments.h"
#include "interpreter/arrays.h"
#include "interpreter/errors.h"
#include "interpreter/evaluator.h"
#include "interpreter/numeric.h"
#include "interpreter/scanner.h"

namespace tarvelo {

// Reads NAME() at the scan position, the brackets right after the name;
// anything else leaves the scan where it was.
static bool read_whole_array_name(QString& name) {
  // A number, a quoted string or a bracket cannot begin an array name, so such items go straight
  // to the expression reader without saving the scan.
  if (!is_name_start_char(peek_char())) return false;
  ScanState before = save_scan();
  name = read_name();
  // scan_pos counts from 1, so the next character is at scan_pos - 1; the length test comes first
  // because a name may end the text, where at() would read past it.
  if (scan_pos <= scan_len && scan_text().at(scan_pos - 1) == u'(' && accept_token('(') && accept_token(')'))
    return true;
  // For A(3) or A + 1 the name is already consumed, so the scan goes back to let the caller read
  // the item whole as an expression or variable.
  restore_scan(before);
  return false;
}

static QString not_declared_text(const QString& name) {
  return QStringLiteral("Array ") + name + QStringLiteral(" is not declared");
}

static void add_array_bytes(const QString& name, int64_t n, std::vector<uint8_t>& bytes) {
  int64_t level = 0;
  VariableRecord* header = find_array_header(name, level);
  if (!header) {
    raise_error(not_declared_text(name));
    return;
  }
  // With n = 5 and 2 bytes collected, 3 are missing: an array of 10 gives its first 3 elements,
  // and one of 2 is an error even if later items could supply the rest.
  const int64_t missing = n - static_cast<int64_t>(bytes.size());
  if (missing <= 0) return;
  if (array_element_count(*header) < missing) {
    raise_error(QStringLiteral("Array ") + name + QStringLiteral(" is too small for ") + QString::number(missing) +
                QStringLiteral(" bytes"));
    return;
  }
  for (int64_t k = 0; k < missing; ++k)
    bytes.push_back(static_cast<uint8_t>(hardware_byte(place_number(flat_element(*header, k)))));
}

static void add_expression_bytes(int64_t n, std::vector<uint8_t>& bytes) {
  ValueRecord value;
  // Evaluated even when bytes is already full, since the scan has to move past the item and its
  // errors still count.
  evaluate_expression(value);
  if (error_flag) return;
  if (value.kind == 0) {
    if (static_cast<int64_t>(bytes.size()) < n) bytes.push_back(static_cast<uint8_t>(hardware_byte(value.number)));
    return;
  }
  const int64_t room = n - static_cast<int64_t>(bytes.size());
  // With n = 4 and 3 bytes held, room is 1 and "AB" adds only its A; a full list gives room 0 and
  // adds nothing.
  const qsizetype take = static_cast<qsizetype>(std::clamp<int64_t>(room, 0, value.text.size()));
  for (qsizetype i = 0; i < take; ++i) bytes.push_back(static_cast<uint8_t>(value.text.at(i).unicode() & 0xFF));
}

bool collect_bus_bytes(int64_t n, std::vector<uint8_t>& bytes) {
  bytes.clear();
  do {
    QString name;
    if (read_whole_array_name(name)) add_array_bytes(name, n, bytes);
    else add_expression_bytes(n, bytes);
  } while (!error_flag && accept_token(','));
  if (error_flag) return false;
  if (static_cast<int64_t>(bytes.size()) < n) {
    raise_error(QStringLiteral("Not enough data: ") + QString::number(n) + QStringLiteral(" bytes needed, ") +
                QString::number(bytes.size()) + QStringLiteral(" given"));
    return false;
  }
  return true;
}

bool read_receive_target(int64_t count, ReceiveTarget& target) {
  target = ReceiveTarget();
  // An error raised while earlier arguments were read ends the work here, with target already
  // reset to empty.
  if (error_flag) return false;
  if (!is_name_start_char(peek_char())) {
    raise_error(QStringLiteral("Variable expected for the received data"));
    return false;
  }
  QString name;
  if (read_whole_array_name(name)) {
    VariableRecord* header = find_array_header(name, target.level);
    if (!header) {
      raise_error(not_declared_text(name));
      return false;
    }
    if (array_element_count(*header) < count) {
      raise_error(QStringLiteral("Array ") + name + QStringLiteral(" is too small"));
      return false;
    }
    target.is_array = true;
    target.name = name;
    return true;
  }
  // Unlike an array, this place is kept as it is and not looked up again, so its record must still
  // exist when the bytes are stored.
  target.place = read_variable_reference();
  if (error_flag || !target.place) return false;
  const VariableRecord& record = *target.place.record;
  if (record.is_constant) {
    raise_error(QStringLiteral("Cannot change a constant"));
    return false;
  }
  // Only a string's length depends on count; a number passes with any count, as it keeps just one
  // byte.
  if (record.kind == 1 && string_too_long(count)) return false;
  return true;
}

static QString bytes_as_text(const std::vector<uint8_t>& bytes) {
  // The text may start uninitialized because the loop writes every position; a zero byte becomes a
  // character like the others and does not end the string.
  QString text(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
  for (size_t k = 0; k < bytes.size(); ++k) text[static_cast<qsizetype>(k)] = QChar(static_cast<char16_t>(bytes[k]));
  return text;
}

void store_received_bytes(const ReceiveTarget& target, const std::vector<uint8_t>& bytes) {
  if (!target.is_array) {
    if (target.place.record->kind == 1) assign_place_string(target.place, bytes_as_text(bytes));
    else assign_place_number(target.place, bytes.empty() ? 0 : bytes.front());
    return;
  }
  VariableRecord* header = header_in_level(target.level, target.name);
  if (!header) {
    raise_error(not_declared_text(target.name));
    return;
  }
  // The array is measured again, as its size may differ from when it was checked; 3 bytes into 10
  // elements change elements 0 to 2 and leave the rest as they were.
  const int64_t count = std::min<int64_t>(static_cast<int64_t>(bytes.size()), array_element_count(*header));
  for (int64_t k = 0; k < count && !error_flag; ++k) {
    VariablePlace place = flat_element(*header, k);
    const uint8_t byte = bytes[static_cast<size_t>(k)];
    if (header->kind == 1) assign_place_string(place, QString(QChar(static_cast<char16_t>(byte))));
    else assign_place_number(place, byte);
  }
}

}  // namespace tarvelo
