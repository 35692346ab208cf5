// The variable store: one text-keyed map per call level, the key scheme for
// arrays and structures, lookup, implicit creation and the conversions made
// on a store. The maps themselves live in the call frames; declaring
// statements and structures are other files' concerns.

#include "interpreter/variables.h"
#include "interpreter/calls.h"
#include "interpreter/errors.h"
#include "interpreter/executor.h"
#include "interpreter/interpreter_seams.h"
#include "interpreter/numeric.h"
#include "interpreter/scanner.h"

namespace tarvelo {

QString last_array_name;

void clear_variable_levels(int first_level) {
  for (int level = first_level; level <= max_call_level; ++level) call_frames[level].variables.clear();
}

VariableMap& variable_level(int64_t level) { return call_frames[static_cast<size_t>(level)].variables; }

int64_t find_variable_scope(const QString& key) {
  if (call_depth > 0 && variable_level(call_depth).contains(key)) return call_depth;
  if (variable_level(0).contains(key)) return 0;
  return -1;
}

VariableRecord* find_variable_in_level(int64_t level, const QString& key) {
  // A level of -1 (what find_variable_scope gives for a missing key) holds nothing.
  if (level < 0 || level > max_call_level) return nullptr;
  VariableMap& map = variable_level(level);
  auto it = map.find(key);
  return it == map.end() ? nullptr : &it.value();
}

VariableRecord* find_variable(const QString& key) {
  if (call_depth > 0) {
    if (VariableRecord* local = find_variable_in_level(call_depth, key)) return local;
  }
  return find_variable_in_level(0, key);
}

uint64_t variable_stamp_counter = 0;

VariableRecord* find_variable_cached(const QString& key, VariableLookupCache& cache) {
  const VariableMap& global = variable_level(0);
  if (cache.depth == call_depth && cache.global_stamp == global.stamp &&
      (call_depth == 0 || cache.local_stamp == variable_level(call_depth).stamp))
    return cache.record;
  // Recursion moves the depth on every call: a level bound from the same
  // header reading still answers without a search.
  if (call_depth > 0 && cache.bound_serial != 0) {
    const CallFrame& frame = call_frames[static_cast<size_t>(call_depth)];
    if (frame.bound_serial == cache.bound_serial && level_holds_bound(frame) &&
        cache.bound_index < static_cast<int32_t>(frame.bound.size()) &&
        (cache.bound_index >= 0 || cache.global_stamp == global.stamp)) {
      if (cache.bound_index >= 0) {
        cache.record = frame.bound[static_cast<size_t>(cache.bound_index)].record;
        cache.level = call_depth;
      }
      cache.depth = call_depth;
      cache.local_stamp = frame.variables.stamp;
      cache.global_stamp = global.stamp;
      return cache.record;
    }
  }
  VariableRecord* record = nullptr;
  int64_t level = -1;
  uint64_t bound_serial = 0;
  int32_t bound_index = -1;
  if (call_depth > 0 && (record = find_local_record(call_depth, key, &bound_serial, &bound_index)))
    level = call_depth;
  if (!record && (record = find_variable_in_level(0, key))) level = 0;
  cache.bound_serial = bound_serial;
  cache.bound_index = bound_index;
  // Read after the lookups: a first write to shared storage renews a stamp.
  cache.depth = call_depth;
  cache.global_stamp = global.stamp;
  cache.local_stamp = call_depth > 0 ? variable_level(call_depth).stamp : 0;
  cache.record = record;
  cache.level = level;
  return record;
}

VariableRecord* create_variable(int64_t level, const QString& key, int64_t kind, int64_t is_integer) {
  VariableRecord fresh;
  fresh.kind = kind;
  fresh.is_integer = is_integer;
  return &variable_level(level).insert(key, fresh).value();
}

void type_from_suffix(const QString& name, int64_t& kind, int64_t& is_integer) {
  QChar last = name.isEmpty() ? QChar() : name.back();
  kind = 0;
  is_integer = 0;
  if (last == u'$') {
    kind = 1;
  } else if (last == u'%') {
    is_integer = 1;
  } else if (last == u'!') {
    // a float whatever OPTION DEFAULT says
  } else if (option_default == 2) {
    kind = 1;
  } else if (option_default == 1) {
    is_integer = 1;
  }
}

VariableRecord* read_variable_reference(QString* key_out, int64_t* level_out) {
  if (error_flag) return nullptr;
  QString name = read_name();
  if (name.isEmpty()) {
    raise_error(QStringLiteral("Variable name expected"));
    return nullptr;
  }
  if (peek_char() == u'(') return array_element_reference(name, key_out, level_out);
  int64_t level = find_variable_scope(name);
  if (level < 0) {
    if (option_explicit) {
      raise_error(name + QStringLiteral(" is not declared"));
      return nullptr;
    }
    // Undeclared names become globals even inside a SUB.
    level = 0;
    int64_t kind = 0, is_integer = 0;
    type_from_suffix(name, kind, is_integer);
    create_variable(0, name, kind, is_integer);
  }
  if (key_out) *key_out = name;
  if (level_out) *level_out = level;
  return find_variable_in_level(level, name);
}

static QString array_not_declared_text(const QString& name) {
  return QStringLiteral("Array ") + name + QStringLiteral(" is not declared (use DIM ") + name +
         QStringLiteral("(n))");
}

// One index: evaluated, rounded half away from zero, checked against the
// bounds only by the caller once both are read.
static int64_t read_index() {
  double value = evaluate_number();
  if (error_flag) return 0;
  return rounded_integer(value);
}

// Appends n in decimal: element keys are built on every access, so without
// the formatting machinery of QString::arg or QString::number.
static void append_decimal(QString& text, int64_t n) {
  char16_t digits[24];
  int at = 24;
  uint64_t magnitude = n < 0 ? 0 - static_cast<uint64_t>(n) : static_cast<uint64_t>(n);
  do {
    digits[--at] = static_cast<char16_t>(u'0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  if (n < 0) digits[--at] = u'-';
  text.append(reinterpret_cast<const QChar*>(digits + at), 24 - at);
}

// "(i)" or "(i,j)" after name (which may be empty).
static QString indexed_key(const QString& name, int64_t given, int64_t first, int64_t second) {
  QString key;
  key.reserve(name.size() + 44);
  key.append(name);
  key.append(u'(');
  append_decimal(key, first);
  if (given == 2) {
    key.append(u',');
    append_decimal(key, second);
  }
  key.append(u')');
  return key;
}

// The scan position is after "(": reads the indexes and the ")" and checks
// them; gives how many were given (0 after an error).
static int64_t read_element_indexes(const QString& name, int64_t dimensions, int64_t upper_bound_1,
                                    int64_t upper_bound_2, int64_t& first, int64_t& second) {
  if (error_flag) return 0;
  accept_token('(');
  first = read_index();
  if (error_flag) return 0;
  int64_t given = 1;
  second = 0;
  if (accept_token(',')) {
    second = read_index();
    if (error_flag) return 0;
    given = 2;
  }
  if (!accept_token(')')) {
    raise_error(QStringLiteral("Expected )"));
    return 0;
  }
  if (given != dimensions) {
    raise_error(QStringLiteral("Array ") + name + QStringLiteral(" has ") + QString::number(dimensions) +
                QStringLiteral(" dimension(s)"));
    return 0;
  }
  bool outside = first < option_base || first > upper_bound_1;
  if (given == 2) outside = outside || second < option_base || second > upper_bound_2;
  if (outside) {
    raise_error(QStringLiteral("Index out of bounds"));
    return 0;
  }
  return given;
}

QString read_element_suffix(const QString& name, int64_t dimensions, int64_t upper_bound_1,
                            int64_t upper_bound_2) {
  int64_t first = 0, second = 0;
  int64_t given = read_element_indexes(name, dimensions, upper_bound_1, upper_bound_2, first, second);
  if (given == 0) return QString();
  return indexed_key(QString(), given, first, second);
}

// An element is made on first access with its array's kind.
static VariableRecord* find_or_create_element(int64_t level, const QString& key, const VariableRecord& header) {
  if (VariableRecord* element = find_variable_in_level(level, key)) return element;
  return create_variable(level, key, header.kind, header.is_integer);
}

// The header NAME() in the current level or the globals, and its level;
// the key is built in a buffer kept from call to call (lookups only).
static VariableRecord* find_array_header(const QString& name, int64_t& level) {
  static QString probe;
  probe.resize(0);
  probe.append(name);
  probe.append(u"()");
  level = call_depth > 0 ? call_depth : 0;
  VariableRecord* header = find_variable_in_level(level, probe);
  if (!header && level > 0) {
    level = 0;
    header = find_variable_in_level(0, probe);
  }
  return header;
}

VariableRecord* array_element_reference(const QString& name, QString* key_out, int64_t* level_out) {
  if (error_flag) return nullptr;
  int64_t level = 0;
  VariableRecord* found = find_array_header(name, level);
  if (!found) {
    if (find_variable_scope(name + QStringLiteral("{}")) >= 0)
      return struct_array_member_reference(name, key_out, level_out);
    raise_error(array_not_declared_text(name));
    return nullptr;
  }
  // What the header says is kept: evaluating the indexes may run a FUNCTION
  // that adds entries to the map and moves its records.
  const int64_t kind = found->kind, is_integer = found->is_integer, dimensions = found->dimensions;
  const int64_t bound_1 = found->upper_bound_1, bound_2 = found->upper_bound_2;
  int64_t first = 0, second = 0;
  int64_t given = read_element_indexes(name, dimensions, bound_1, bound_2, first, second);
  if (given == 0) return nullptr;
  QString key = indexed_key(name, given, first, second);
  VariableRecord* element = find_variable_in_level(level, key);
  if (!element) element = create_variable(level, key, kind, is_integer);
  if (key_out) *key_out = std::move(key);
  if (level_out) *level_out = level;
  return element;
}

double find_array_element(int64_t level, const QString& name, int64_t index) {
  VariableRecord* element = find_variable_in_level(level, element_key(name, index));
  return element ? element->number : 0;
}

QString element_key(const QString& name, int64_t index) { return indexed_key(name, 1, index, 0); }

QString element_key(const QString& name, int64_t index_1, int64_t index_2) {
  return indexed_key(name, 2, index_1, index_2);
}

// One dimension's size, 0 when the bound is below the base; a bound at the
// top of the range saturates instead of overflowing.
static int64_t dimension_size(int64_t upper_bound) {
  int64_t size = 0;
  if (__builtin_sub_overflow(upper_bound, static_cast<int64_t>(option_base) - 1, &size)) return INT64_MAX;
  return size < 0 ? 0 : size;
}

QString element_key_from_index(const QString& name, int64_t dimensions, int64_t upper_bound_1, int64_t k) {
  if (dimensions < 2) return element_key(name, k + option_base);
  int64_t size_1 = dimension_size(upper_bound_1);
  if (size_1 <= 0) return element_key(name, option_base, k + option_base);
  return element_key(name, k % size_1 + option_base, k / size_1 + option_base);
}

int64_t array_element_count(int64_t dimensions, int64_t upper_bound_1, int64_t upper_bound_2) {
  int64_t size_1 = dimension_size(upper_bound_1);
  int64_t size_2 = dimensions == 2 ? dimension_size(upper_bound_2) : 1;
  int64_t count = 0;
  if (__builtin_mul_overflow(size_1, size_2, &count)) return INT64_MAX;
  return count;
}

VariableRecord* array_element_at(int64_t level, const QString& name, int64_t k) {
  VariableRecord* header = find_variable_in_level(level, name + QStringLiteral("()"));
  if (!header) return nullptr;
  VariableRecord copy = *header;
  return find_or_create_element(level, element_key_from_index(name, copy.dimensions, copy.upper_bound_1, k), copy);
}

// A store of a value of kind into record is allowed: not a constant, and
// the same kind (a string never turns into a number or back).
static bool may_store(const VariableRecord& record, int64_t kind) {
  if (record.is_constant) {
    raise_error(QStringLiteral("Cannot change a constant"));
    return false;
  }
  if (record.kind == kind) return true;
  raise_error(record.kind == 1 ? QStringLiteral("Expected a string") : QStringLiteral("Expected a number"));
  return false;
}

void assign_number(VariableRecord& record, double number) {
  if (may_store(record, 0)) record.number = record.is_integer ? round_half_away(number) : number;
}

void assign_string(VariableRecord& record, const QString& text) {
  if (may_store(record, 1)) record.text = text;
}

void assign_variable(VariableRecord& record, const ValueRecord& value) {
  if (value.kind == 1)
    assign_string(record, value.text);
  else
    assign_number(record, value.number);
}

void read_variable_value(int64_t level, const QString& key, int64_t kind, ValueRecord& out) {
  out = ValueRecord();
  out.kind = kind;
  if (VariableRecord* record = find_variable_in_level(level, key)) {
    out.number = record->number;
    out.text = record->text;
  }
}

void store_variable_by_name(int64_t level, const QString& key, int64_t kind, int64_t is_integer,
                            const ValueRecord& value) {
  if (level < 0 || level > max_call_level) return;
  VariableRecord* record = find_variable_in_level(level, key);
  if (!record) record = create_variable(level, key, kind, is_integer);
  assign_variable(*record, value);
}

void set_global_number_by_name(const QString& key, double number) {
  if (key.isEmpty()) return;
  VariableRecord* record = find_variable_in_level(0, key);
  if (!record) {
    int64_t kind = 0, is_integer = 0;
    type_from_suffix(key, kind, is_integer);
    record = create_variable(0, key, 0, is_integer);
  }
  if (record->kind != 0 || record->is_constant) return;
  assign_number(*record, number);
}

void copy_variable_record(VariableRecord& destination, const VariableRecord& source) { destination = source; }

QString variable_base_name(const QString& key) {
  for (qsizetype i = 0; i < key.size(); ++i) {
    QChar c = key[i];
    if (c == u'.' || c == u'{' || c == u'(') return key.left(i);
  }
  return key;
}

QString name_without_index(const QString& key) {
  qsizetype bracket = key.indexOf(u'(');
  return bracket < 0 ? key : key.left(bracket);
}

VariableRecord* read_array_argument(int64_t* level_out) {
  if (error_flag) return nullptr;
  skip_blanks();
  QString name = read_name();
  if (name.isEmpty()) {
    raise_error(QStringLiteral("Array expected, e.g. a()"));
    return nullptr;
  }
  if (!(accept_token('(') && accept_token(')'))) {
    raise_error(QStringLiteral("Array expected, e.g. ") + name + QStringLiteral("()"));
    return nullptr;
  }
  QString header_key = name + QStringLiteral("()");
  int64_t level = find_variable_scope(header_key);
  if (level < 0) {
    raise_error(array_not_declared_text(name));
    return nullptr;
  }
  last_array_name = name;
  if (level_out) *level_out = level;
  return find_variable_in_level(level, header_key);
}

void reset_variables() {
  clear_variable_levels(0);
  last_array_name.clear();
}

}  // namespace tarvelo
