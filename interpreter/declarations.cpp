// The statements that create and remove variables: DIM, LOCAL and CONST (one
// parser), STATIC with the store that keeps static values between calls,
// REDIM [PRESERVE], ERASE and CLEAR. The maps and their key scheme are the
// variable store's; structures declared AS a TYPE are the structures' own.

#include "interpreter/declarations.h"
#include <QStringList>
#include "environment/variables_view.h"
#include "interpreter/arrays.h"
#include "interpreter/builtins.h"
#include "interpreter/calls.h"
#include "interpreter/errors.h"
#include "interpreter/evaluator.h"
#include "interpreter/executor.h"
#include "interpreter/structures.h"
#include "interpreter/numeric.h"
#include "interpreter/program.h"
#include "interpreter/scanner.h"

namespace tarvelo {

VariableMap static_store;
QHash<QString, int64_t> declaring_statement;

const QString function_argument_counts = QStringLiteral(
    "|RGB=1,3|JSON$=2,2|STRUCT=1,4|TEMPR=1,2|BYTE=2,2|EVAL=1,1|BIN2STR$=2,3|STR2BIN=2,3|BOUND=1,2"
    "|LLEN=1,1|LGETBYTE=2,2|LGETSTR$=3,3|LINSTR=2,4|LCOMPARE=2,2|LINPUT=3,3|BIT=2,2|CHOICE=3,3"
    "|FIELD$=3,4|ACOS=1,1|ASIN=1,1|ATAN2=2,2|OCT$=1,2|BASE$=2,3|TRIM$=1,3|DATETIME$=1,1|EPOCH=1,1"
    "|DAY$=1,1|TAB=1,1|MATH=1,3|PULSIN=2,4|DISTANCE=1,2|MM.INFO=1,1|MM.INFO$=1,1|EOF=1,1|LOC=1,1"
    "|LOF=1,1|INPUT$=2,2|DIR$=0,2|CWD$=0,0|SPI=1,1|SPI2=1,1|FORMAT$=1,2|PORT=2,99|ABS=1,1|INT=1,1"
    "|FIX=1,1|CINT=1,1|SGN=1,1|SQR=1,1|SIN=1,1|COS=1,1|TAN=1,1|ATN=1,1|EXP=1,1|LOG=1,1|RND=0,1"
    "|PI=0,0|MAX=1,99|MIN=1,99|RAD=1,1|DEG=1,1|LEN=1,1|LEFT$=2,2|RIGHT$=2,2|MID$=2,3|UCASE$=1,1"
    "|LCASE$=1,1|STR$=1,4|VAL=1,1|CHR$=1,1|ASC=1,1|INSTR=2,3|SPACE$=1,1|STRING$=2,2|HEX$=1,2"
    "|BIN$=1,2|DATE$=0,0|TIME$=0,0|TIMER=0,0|INKEY$=0,0|PIN=1,1|");

int64_t least_argument_count(const QString& name) {
  QString probe = QStringLiteral("|") + name + QStringLiteral("=");
  qsizetype at = function_argument_counts.indexOf(probe);
  if (at < 0) return -1;
  qsizetype start = at + probe.size();
  qsizetype comma = function_argument_counts.indexOf(u',', start);
  return function_argument_counts.mid(start, comma - start).toLongLong();
}

bool name_resolves_as_builtin(const QString& name) {
  if (name.isEmpty()) return false;
  if (least_argument_count(name) >= 1) return true;
  // DIR$ and CWD$ are read before variables too, as is everything the
  // built-in list holds (PI, TIMER, DATE$ ...): a variable of that name
  // would never be read back.
  if (name == QStringLiteral("DIR$") || name == QStringLiteral("CWD$")) return true;
  return is_builtin_function(name);
}

bool is_builtin_function_name(const QString& key) { return name_resolves_as_builtin(name_without_index(key)); }

namespace {

// An array declared again starts without the elements of before.
void reinitialise(VariableRecord& record, int64_t kind, int64_t is_integer) {
  record.kind = kind;
  record.is_integer = is_integer;
  record.is_constant = 0;
  record.number = 0;
  record.text.clear();
  record.dimensions = 0;
  record.elements.block.reset();
  record.charge.set(entry_bytes);
}

// Declared again without "is already declared": a global the declarations
// pass made, or one the same DIM or CONST inside a SUB or FUNCTION made on an
// earlier call.
bool may_declare_again(int64_t level, const QString& key) {
  if (level != 0) return false;
  if (predeclared_names.contains(key)) {
    predeclared_names.remove(key);
    return true;
  }
  return call_depth > 0 && current_statement > 0 && declaring_statement.value(key, 0) == current_statement;
}


// "(" d1 [, d2] ")" after a name, each bound rounded half away from zero.
// The "(" has been read.
bool read_bounds(int64_t& dimensions, int64_t& bound_1, int64_t& bound_2) {
  bound_1 = rounded_integer(evaluate_number());
  if (error_flag) return false;
  dimensions = 1;
  bound_2 = 0;
  if (accept_token(',')) {
    bound_2 = rounded_integer(evaluate_number());
    if (error_flag) return false;
    dimensions = 2;
  }
  if (!accept_token(')')) {
    raise_error(QStringLiteral("Expected )"));
    return false;
  }
  return true;
}

QString element_count_text(const QString& name, int64_t count) {
  return name + QStringLiteral("() (it has ") + QString::number(count) + QStringLiteral(" elements)");
}

// "= (v1, v2 ...)" for an array: the values in flat order. "=" has been read.
void store_array_values(int64_t level, const QString& name, int64_t dimensions, int64_t bound_1, int64_t bound_2) {
  if (!accept_token('(')) {
    raise_error(QStringLiteral("Expected ( before the list of values"));
    return;
  }
  const int64_t count = array_element_count(dimensions, bound_1, bound_2);
  const QString header_key = name + QStringLiteral("()");
  int64_t k = 0;
  do {
    ValueRecord value;
    evaluate_expression(value);
    if (error_flag) return;
    if (k >= count) {
      raise_error(QStringLiteral("Too many values for ") + element_count_text(name, count));
      return;
    }
    // Found again for each value: an expression may run a FUNCTION that
    // changes the map, or the array.
    VariableRecord* header = find_variable_in_level(level, header_key);
    if (VariablePlace element = header ? flat_element(*header, k) : VariablePlace{}) assign_place(element, value);
    if (error_flag) return;
    ++k;
  } while (accept_token(','));
  if (!accept_token(')')) {
    raise_error(QStringLiteral("Expected )"));
    return;
  }
  if (k < count) raise_error(QStringLiteral("Not enough values for ") + element_count_text(name, count));
}

bool has_type_suffix(const QString& name) {
  return name.endsWith(u'$') || name.endsWith(u'%') || name.endsWith(u'!');
}

// One declaration of a DIM, LOCAL or CONST list, the name already read.
void declare_one(int64_t level, int mode, const QString& name, bool forced, int64_t forced_kind,
                 int64_t forced_integer) {
  int64_t kind = 0, is_integer = 0;
  type_from_suffix(name, kind, is_integer);
  if (forced) {
    kind = forced_kind;
    is_integer = forced_integer;
  }
  int64_t dimensions = 0, bound_1 = 0, bound_2 = 0;
  if (accept_token('(') && !read_bounds(dimensions, bound_1, bound_2)) return;
  if (mode != 2 && declare_structure_variable(level, name, dimensions, bound_1, bound_2)) return;
  if (error_flag || !read_as_type_clause(kind, is_integer)) return;
  // Read below the comparisons: the "=" after it starts the initialiser.
  if (accept_keyword(QStringLiteral("LENGTH"))) {
    ValueRecord length;
    evaluate_shift_level(length);
    if (!error_flag) require_number(length);
  }
  if (error_flag) return;
  bool has_value = accept_token('=');
  ValueRecord value;
  if (has_value && dimensions == 0) evaluate_expression(value);
  if (error_flag) return;
  if (mode == 2) {
    if (dimensions > 0 || !has_value) {
      raise_error(QStringLiteral("Expected CONST name = value"));
      return;
    }
    if (!has_type_suffix(name)) {
      kind = value.kind;
      is_integer = 0;
    }
  }
  if (dimensions == 0) {
    VariableRecord* record = declare_variable(level, name, kind, is_integer);
    if (!record) return;
    if (has_value) assign_variable(*record, value);
    if (mode == 2 && !error_flag) record->is_constant = 1;
    return;
  }
  const QString header_key = name + QStringLiteral("()");
  VariableRecord* header = declare_variable(level, header_key, kind, is_integer);
  if (!header) return;
  // An array past the limit is not declared at all.
  if (!set_array_shape(level, *header, name, dimensions, bound_1, bound_2)) {
    variable_level(level).remove(header_key);
    if (level == 0) declaring_statement.remove(header_key);
    return;
  }
  if (has_value) store_array_values(level, name, dimensions, bound_1, bound_2);
}

// Keys of a STATIC name: the scalar, the array and its elements, a
// structure and its members.
bool key_belongs_to(const QString& key, const QHash<QString, int>& names) {
  return names.contains(name_without_index(key)) || names.contains(variable_base_name(key));
}

// The array slots static_store keeps.
int64_t static_store_slots() {
  int64_t held = 0;
  for (auto it = static_store.cbegin(); it != static_store.cend(); ++it)
    if (const ArrayBlock* block = it.value().elements.get()) held += block->slot_count;
  return held;
}

// ERASE's matching keys for NAME.
bool erase_matches(const QString& key, const QString& name, bool structure) {
  if (key == name || key.startsWith(name + u'(')) return true;
  return structure && (key == name + QStringLiteral("{}") || key.startsWith(name + u'.'));
}

}  // namespace

bool accept_type_word(int64_t& kind, int64_t& is_integer) {
  if (accept_keyword(QStringLiteral("INTEGER"))) {
    kind = 0;
    is_integer = 1;
  } else if (accept_keyword(QStringLiteral("FLOAT"))) {
    kind = 0;
    is_integer = 0;
  } else if (accept_keyword(QStringLiteral("STRING"))) {
    kind = 1;
    is_integer = 0;
  } else {
    return false;
  }
  return true;
}

VariableRecord* declare_variable(int64_t level, const QString& key, int64_t kind, int64_t is_integer) {
  if (find_variable_in_level(level, key)) {
    if (!may_declare_again(level, key)) {
      raise_error(key + QStringLiteral(" is already declared"));
      return nullptr;
    }
    VariableRecord* record = find_variable_in_level(level, key);
    reinitialise(*record, kind, is_integer);
    variable_level(level).changed();
    return record;
  }
  if (is_builtin_function_name(key)) {
    raise_error(name_without_index(key) +
                QStringLiteral(" is the name of a built-in function, so it can't be a variable: choose another name"));
    return nullptr;
  }
  if (level == 0 && call_depth > 0 && current_statement > 0) declaring_statement.insert(key, current_statement);
  return create_budgeted_variable(level, key, kind, is_integer);
}

bool read_as_type_clause(int64_t& kind, int64_t& is_integer) {
  if (!accept_keyword(QStringLiteral("AS")) || accept_type_word(kind, is_integer)) return true;
  raise_error(QStringLiteral("Expected INTEGER, FLOAT or STRING"));
  return false;
}

void declare_variables(const QString& rest, int mode) {
  set_scan_text(rest);
  const int64_t level = mode == 1 ? call_depth : 0;
  int64_t forced_kind = 0, forced_integer = 0;
  const bool forced = mode != 2 && accept_type_word(forced_kind, forced_integer);
  for (;;) {
    QString name = read_name();
    if (name.isEmpty()) {
      raise_error(QStringLiteral("Variable name expected"));
      return;
    }
    declare_one(level, mode, name, forced, forced_kind, forced_integer);
    if (error_flag) return;
    if (!accept_token(',')) break;
  }
  raise_syntax_error();
}

void static_command(const QString& rest) {
  if (call_depth == 0) {
    raise_error(QStringLiteral("STATIC can only be used inside a SUB or FUNCTION"));
    return;
  }
  CallFrame& frame = call_frames[static_cast<size_t>(call_depth)];
  QStringList items;
  split_argument_list(rest, items);
  QHash<QString, int> fresh_names;
  QStringList fresh_items;
  QString leading_type;
  for (qsizetype i = 0; i < items.size(); ++i) {
    const QString& item = items[i];
    set_scan_text(item);
    QString name = read_name();
    while (name == QStringLiteral("INTEGER") || name == QStringLiteral("FLOAT") || name == QStringLiteral("STRING")) {
      if (i == 0) leading_type = name;
      name = read_name();
    }
    // Run again in the same call (in a loop): the names it holds stay as they are.
    if (name.isEmpty() || frame.static_names.contains(name)) continue;
    frame.static_names.insert(name, 1);
    fresh_names.insert(name, 1);
    fresh_items.append(item);
  }
  if (fresh_items.isEmpty()) return;

  const QString prefix = frame.procedure_name + u'|';
  VariableMap& map = variable_level(call_depth);
  bool copied = false;
  for (auto it = static_store.cbegin(); it != static_store.cend(); ++it) {
    if (!it.key().startsWith(prefix)) continue;
    QString key = it.key().mid(prefix.size());
    if (!key_belongs_to(key, fresh_names)) continue;
    // Every call, recursive ones too, restores a copy of its own: held to
    // the one limit over the arrays in use (the kept copies, one a name,
    // apart), so a call cannot hold more than a DIM could.
    if (it.value().elements.get() && !copy_of_array_fits(it.value(), name_without_index(key), static_store_slots()))
      return;
    map.insert(key, it.value());
    copied = true;
  }
  if (copied) return;
  QString text = fresh_items.join(QStringLiteral(", "));
  if (!leading_type.isEmpty() && fresh_items.first() != items.first()) text = leading_type + u' ' + text;
  declare_variables(text, 1);
}

void save_static_variables(int64_t level) {
  const CallFrame& frame = call_frames[static_cast<size_t>(level)];
  if (frame.static_names.isEmpty()) return;
  const QString prefix = frame.procedure_name + u'|';
  const VariableMap& map = frame.variables;
  for (auto it = map.cbegin(); it != map.cend(); ++it)
    if (key_belongs_to(it.key(), frame.static_names)) static_store.insert(prefix + it.key(), it.value());
}

void redim_command(const QString& rest) {
  set_scan_text(rest);
  const bool preserve = accept_keyword(QStringLiteral("PRESERVE"));
  for (;;) {
    QString name = read_name();
    if (name.isEmpty() || !accept_token('(')) {
      raise_error(QStringLiteral("Expected array(dimensions)"));
      return;
    }
    int64_t dimensions = 0, bound_1 = 0, bound_2 = 0;
    if (!read_bounds(dimensions, bound_1, bound_2)) return;
    const QString header_key = name + QStringLiteral("()");
    int64_t level = find_variable_scope(header_key);
    if (level < 0) {
      raise_error(QStringLiteral("Array ") + name + QStringLiteral(" is not declared (DIM it first)"));
      return;
    }
    VariableRecord& header = *find_variable_in_level(level, header_key);
    if (header.dimensions != dimensions) {
      raise_error(QStringLiteral("REDIM cannot change the number of dimensions of ") + name + QStringLiteral("()"));
      return;
    }
    if (bound_1 < option_base || (dimensions == 2 && bound_2 < option_base)) {
      raise_error(QStringLiteral("Dimensions out of bounds"));
      return;
    }
    // Keeping the first index range keeps every element's flat position.
    if (preserve && dimensions == 2 && bound_1 != header.upper_bound_1) {
      raise_error(QStringLiteral("With PRESERVE only the last dimension can change"));
      return;
    }
    if (!reshape_array(level, header, name, bound_1, bound_2, preserve)) return;
    if (!accept_token(',')) break;
  }
  raise_syntax_error();
}

void erase_command(const QString& rest) {
  set_scan_text(rest);
  do {
    QString name = read_name();
    if (name.isEmpty()) {
      raise_error(QStringLiteral("ERASE: variable name expected"));
      return;
    }
    if (accept_token('(') && !accept_token(')')) {
      raise_error(QStringLiteral("ERASE takes whole arrays, e.g. dat()"));
      return;
    }
    const bool structure = find_variable_scope(name + QStringLiteral("{}")) >= 0;
    bool found = false;
    for (int64_t level : {call_depth, int64_t{0}}) {
      VariableMap& map = variable_level(level);
      for (auto it = map.begin(); it != map.end();) {
        if (erase_matches(it.key(), name, structure)) {
          if (level == 0) declaring_statement.remove(it.key());
          it = map.erase(it);
          found = true;
        } else {
          ++it;
        }
      }
      if (found || level == 0) break;
    }
    if (!found) {
      raise_error(QStringLiteral("ERASE: cannot find ") + name);
      return;
    }
  } while (accept_token(','));
  raise_syntax_error();
  refresh_variables_view();
}

void clear_command(const QString& rest) {
  set_scan_text(rest);
  raise_syntax_error();
  if (error_flag) return;
  if (call_depth > 0) {
    raise_error(QStringLiteral("CLEAR cannot be used inside a SUB or FUNCTION"));
    return;
  }
  variable_level(0).clear();
  static_store.clear();
  declaring_statement.clear();
  refresh_variables_view();
}

void reset_declarations() {
  static_store.clear();
  declaring_statement.clear();
}

}  // namespace tarvelo
