// The variable store: one text-keyed map per call level, the key scheme for
// scalars, array headers and structures, lookup, implicit creation and the
// conversions made on a store, for scalars and array elements alike. The
// maps themselves live in the call frames; the arrays' elements and their
// access are interpreter/arrays', declaring statements and structures other
// files' concerns.

#include "interpreter/variables.h"
#include <utility>
#include "interpreter/arrays.h"
#include "interpreter/calls.h"
#include "interpreter/errors.h"
#include "interpreter/executor.h"
#include "interpreter/numeric.h"
#include "interpreter/scanner.h"

namespace tarvelo {

// Finds, creates and writes variables in the maps of the call levels. A lookup tries the current
// level and then level 0, and the access by key splits an element key from a plain one, so both
// end in a place: a record plus a slot, with slot -1 for the record itself. Stores then pass a
// shared test for constants and kind before anything changes. String stores and budgeted creation
// also ask the memory budget first, so a refused one leaves the old contents as they were.
const QString empty_element_text;

void clear_variable_levels(int first_level) {
  // The bound is inclusive, so levels deeper than the present call are emptied as well. Record
  // pointers taken from these maps must not be used afterwards.
  for (int level = first_level; level <= max_call_level; ++level) call_frames[level].variables.clear();
}

// Makes no range check: the caller must pass 0 to max_call_level. The lookups that may be handed
// -1 test the level before coming here.
VariableMap& variable_level(int64_t level) { return call_frames[static_cast<size_t>(level)].variables; }

// Levels between the current one and 0 are not searched: at depth 3, a name held only by level 2
// gives -1. A local hides a global of the same name.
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

// The key is not compared with the cache, so one cache must serve one key only. A missing name is
// cached too, as nullptr with level -1, and stays the answer until a depth or stamp differs.
VariableRecord* find_variable_cached(const QString& key, VariableLookupCache& cache) {
  const VariableMap& global = variable_level(0);
  if (cache.depth == call_depth && cache.global_stamp == global.stamp &&
      (call_depth == 0 || cache.local_stamp == variable_level(call_depth).stamp))
    return cache.record;
  // Recursion moves the depth on every call: a level bound from the same
  // header reading still answers without a search.
  if (call_depth > 0 && cache.bound_serial != 0) {
    const CallFrame& frame = call_frames[static_cast<size_t>(call_depth)];
    // With an index of 0 or more the record comes from this frame's own bound list. A negative
    // index reuses the record already cached, which is why that case also needs an unchanged
    // global stamp.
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
  // The level is set only where a record was found, so a miss in both places leaves -1.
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

// Asks no budget question; callers that must respect the memory limit use
// create_budgeted_variable.
VariableRecord* create_variable(int64_t level, const QString& key, int64_t kind, int64_t is_integer) {
  VariableRecord fresh;
  fresh.kind = kind;
  fresh.is_integer = is_integer;
  return &variable_level(level).insert(key, fresh).value();
}

VariableRecord* create_budgeted_variable(int64_t level, const QString& key, int64_t kind, int64_t is_integer) {
  // Tested before the map is touched, so a refusal adds no entry. The caller gets nullptr with the
  // error already raised and must check for it.
  if (!data_fits(entry_bytes, 0)) {
    raise_data_memory_error(key);
    return nullptr;
  }
  return create_variable(level, key, kind, is_integer);
}

// Only a refusal asks: a search of the levels in use for the record.
QString place_name(const VariablePlace& place) {
  for (int64_t level = call_depth; level >= 0; --level) {
    const VariableMap& map = variable_level(level);
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
      // Records are matched by address, since a place does not carry its key.
      if (&it.value() != place.record) continue;
      if (!place.is_element()) return it.key();
      const ArrayBlock* block = place.record->elements.get();
      // Cuts the header key's two closing characters, so that the indexes can be put after the
      // bare name.
      const QString name = it.key().left(it.key().size() - 2);
      // The fallback of 1 keeps the division below from dividing by zero. With a stride of 11,
      // slot 25 is first index 25 % 11 = 3 and second index 25 / 11 = 2.
      const int64_t stride = block && block->stride > 0 ? block->stride : 1;
      return place.record->dimensions == 2 ? element_key(name, place.slot % stride, place.slot / stride)
                                           : element_key(name, place.slot);
    }
  }
  return QStringLiteral("a variable");
}

void type_from_suffix(const QString& name, int64_t& kind, int64_t& is_integer) {
  // An empty name gives a null character, which matches no suffix and so falls through to
  // option_default. With option_default 1, A becomes an integer while A! stays a float.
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

// Resolving a name can create it, so this is not a pure read. Failures return an empty place with
// the error raised, and for a scalar the two outputs are then left unwritten.
VariablePlace read_variable_reference(QString* key_out, int64_t* level_out) {
  if (error_flag) return {};
  QString name = read_name();
  if (name.isEmpty()) {
    raise_error(QStringLiteral("Variable name expected"));
    return {};
  }
  if (peek_char() == u'(') return array_element_reference(name, key_out, level_out);
  int64_t level = find_variable_scope(name);
  if (level < 0) {
    if (option_explicit) {
      raise_error(name + QStringLiteral(" is not declared"));
      return {};
    }
    // Undeclared names become globals even inside a SUB.
    level = 0;
    int64_t kind = 0, is_integer = 0;
    type_from_suffix(name, kind, is_integer);
    if (!create_budgeted_variable(0, name, kind, is_integer)) return {};
  }
  if (key_out) *key_out = name;
  if (level_out) *level_out = level;
  return {find_variable_in_level(level, name), -1};
}

// A store of a value of kind into record is allowed: not a constant, and
// the same kind (a string never turns into a number or back).
static bool may_store(const VariableRecord& record, int64_t kind) {
  // Tested before the kind, so storing a string in a numeric constant reports the constant and not
  // the mismatch.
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

// The bytes text will be charged, or -1 (raised) when the record may not
// take it.
static int64_t string_store_bytes(VariableRecord& record, const QString& text) {
  if (!may_store(record, 1)) return -1;
  // What the record charged for its old text goes back first.
  const int64_t after = text_bytes(text);
  // After an earlier store the charge is entry_bytes plus the old text's bytes. Replacing 40 bytes
  // by 100 therefore asks for 100 with 40 given back, and the entry itself is not counted again.
  if (!data_fits(after, record.charge.bytes - entry_bytes)) {
    raise_data_memory_error(place_name({&record, -1}));
    return -1;
  }
  return after;
}

void assign_string(VariableRecord& record, const QString& text) {
  const int64_t after = string_store_bytes(record, text);
  if (after < 0) return;
  record.text = text;
  record.charge.set(entry_bytes + after);
}

void assign_string(VariableRecord& record, QString&& text) {
  // The size is taken before the move, because text can't be measured reliably afterwards. A
  // refused store has not moved anything, so the caller's text is still whole.
  const int64_t after = string_store_bytes(record, text);
  if (after < 0) return;
  record.text = std::move(text);
  record.charge.set(entry_bytes + after);
}

void assign_variable(VariableRecord& record, const ValueRecord& value) {
  if (value.kind == 1)
    assign_string(record, value.text);
  else
    assign_number(record, value.number);
}

void assign_variable(VariableRecord& record, ValueRecord&& value) {
  if (value.kind == 1)
    assign_string(record, std::move(value.text));
  else
    assign_number(record, value.number);
}

// The range test for integer arrays comes before the cast, since converting a double outside the
// int64_t range is undefined. 7.0 is stored as it is; 7.5 casts to 7, differs and goes to the
// rounding, as do NaN and huge values.
void assign_place_number(const VariablePlace& place, double number) {
  if (!place.is_element()) {
    assign_number(*place.record, number);
    return;
  }
  VariableRecord& header = *place.record;
  // Kind and constant flag belong to the header, so one test there covers whichever element is
  // written.
  if (!may_store(header, 0)) return;
  // A whole number, as an INTEGER array's values mostly are, needs no rounding.
  if (header.is_integer && !(number > -9.2e18 && number < 9.2e18 &&
                             number == static_cast<double>(static_cast<int64_t>(number))))
    number = round_half_away(number);
  // The slot is not checked here; it must already lie within the block.
  header.elements.get()->numbers[static_cast<size_t>(place.slot)] = number;
}

void assign_place_string(const VariablePlace& place, const QString& text) {
  if (!place.is_element()) {
    assign_string(*place.record, text);
    return;
  }
  if (may_store(*place.record, 1)) store_element_text(place, text);
}

void assign_place(const VariablePlace& place, const ValueRecord& value) {
  if (value.kind == 1)
    assign_place_string(place, value.text);
  else
    assign_place_number(place, value.number);
}

// A level of -1, as find_variable_scope gives for a missing key, yields an empty place, which
// callers test before use.
VariablePlace find_place_in_level(int64_t level, const QString& key) {
  if (level < 0 || level > max_call_level) return {};
  QString name;
  int64_t given = 0, first = 0, second = 0;
  if (parse_element_key(key, name, given, first, second))
    return find_element_by_key(level, name, given, first, second);
  return {find_variable_in_level(level, key), -1};
}

// The kind and integer flag count only for a new plain variable. An existing record keeps its own
// type, so a later store of the other kind raises an error there.
VariablePlace make_place_in_level(int64_t level, const QString& key, int64_t kind, int64_t is_integer) {
  if (level < 0 || level > max_call_level) return {};
  QString name;
  int64_t given = 0, first = 0, second = 0;
  if (parse_element_key(key, name, given, first, second))
    return make_element_by_key(level, name, given, first, second);
  VariableRecord* record = find_variable_in_level(level, key);
  if (!record) record = create_budgeted_variable(level, key, kind, is_integer);
  return {record, -1};
}

void read_variable_value(int64_t level, const QString& key, int64_t kind, ValueRecord& out) {
  // Reset first, so a missing key reads as the default value of the kind asked for and raises
  // nothing here. The kind stays the requested one even if the record's differs.
  out = ValueRecord();
  out.kind = kind;
  if (VariablePlace place = find_place_in_level(level, key)) {
    out.number = place_number(place);
    out.text = place_text(place);
  }
}

void store_variable_by_name(int64_t level, const QString& key, int64_t kind, int64_t is_integer,
                            const ValueRecord& value) {
  if (VariablePlace place = make_place_in_level(level, key, kind, is_integer)) assign_place(place, value);
}

void set_global_number_by_name(const QString& key, double number) {
  if (key.isEmpty()) return;
  VariableRecord* record = find_variable_in_level(0, key);
  if (!record) {
    int64_t kind = 0, is_integer = 0;
    type_from_suffix(key, kind, is_integer);
    // Only the integer flag is taken from the suffix; the new record is numeric whatever kind was
    // worked out.
    record = create_variable(0, key, 0, is_integer);
  }
  // Returns quietly for a string or a constant, where assign_number would raise an error.
  if (record->kind != 0 || record->is_constant) return;
  assign_number(*record, number);
}

void copy_variable_record(VariableRecord& destination, const VariableRecord& source) { destination = source; }

// Cuts at the first mark of any sort: P.X(3), P{} and P(3) all give P.
QString variable_base_name(const QString& key) {
  for (qsizetype i = 0; i < key.size(); ++i) {
    QChar c = key[i];
    if (c == u'.' || c == u'{' || c == u'(') return key.left(i);
  }
  return key;
}

// Cuts at the bracket alone, so P.X(3) keeps its member part and gives P.X.
QString name_without_index(const QString& key) {
  qsizetype bracket = key.indexOf(u'(');
  return bracket < 0 ? key : key.left(bracket);
}

void reset_variables() {
  clear_variable_levels(0);
  reset_arrays();
}

}  // namespace tarvelo
