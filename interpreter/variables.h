#pragma once
#include <cstdint>
#include <QHash>
#include <QString>
#include "interpreter/evaluator.h"

namespace tarvelo {

// One entry of a call level's map: a scalar, an array header or element, a
// structure or a member, told apart by its key.
struct VariableRecord {
  int64_t kind = 0;  // 0 number, 1 string
  int64_t is_integer = 0;
  int64_t is_constant = 0;
  double number = 0;
  QString text;
  int64_t dimensions = 0;
  int64_t upper_bound_1 = 0;
  int64_t upper_bound_2 = 0;
};

using VariableEntries = QHash<QString, VariableRecord>;

// Stamps come from one counter shared by every map, so no two moments of
// any two maps share one.
extern uint64_t variable_stamp_counter;

// A call level's map. Whatever may change which entries it holds or move
// its records (an insert, a removal, a copy, the first write to storage
// still shared with a copy) gives it a fresh stamp, so a record pointer
// kept with the stamp it was found under is good exactly while the map's
// stamp is unchanged. Otherwise it is the hash it wraps.
struct VariableMap {
  using iterator = VariableEntries::iterator;
  using const_iterator = VariableEntries::const_iterator;

  VariableEntries entries;
  uint64_t stamp = ++variable_stamp_counter;

  VariableMap() = default;
  VariableMap(const VariableMap& other) : entries(other.entries) {}
  VariableMap& operator=(const VariableMap& other) {
    entries = other.entries;
    changed();
    return *this;
  }

  void changed() { stamp = ++variable_stamp_counter; }
  void changed_if_shared() {
    if (!entries.isDetached()) changed();
  }

  bool contains(const QString& key) const { return entries.contains(key); }
  const_iterator find(const QString& key) const { return entries.find(key); }
  iterator find(const QString& key) {
    changed_if_shared();
    return entries.find(key);
  }
  const_iterator constFind(const QString& key) const { return entries.constFind(key); }
  VariableRecord value(const QString& key) const { return entries.value(key); }
  iterator insert(const QString& key, const VariableRecord& record) {
    changed();
    return entries.insert(key, record);
  }
  VariableRecord& operator[](const QString& key) {
    changed();
    return entries[key];
  }
  qsizetype remove(const QString& key) {
    changed();
    return entries.remove(key);
  }
  iterator erase(const_iterator it) {
    changed();
    return entries.erase(it);
  }
  void clear() {
    changed();
    entries.clear();
  }
  iterator begin() {
    changed_if_shared();
    return entries.begin();
  }
  iterator end() { return entries.end(); }
  const_iterator begin() const { return entries.begin(); }
  const_iterator end() const { return entries.end(); }
  const_iterator cbegin() const { return entries.cbegin(); }
  const_iterator cend() const { return entries.cend(); }
  const_iterator constBegin() const { return entries.constBegin(); }
  const_iterator constEnd() const { return entries.constEnd(); }
  bool isEmpty() const { return entries.isEmpty(); }
  qsizetype size() const { return entries.size(); }
  qsizetype count() const { return entries.size(); }
};

// What find_variable found for one name, kept with what the finding
// depended on (the call depth and the stamps of the maps it looked in).
struct VariableLookupCache {
  int64_t depth = -1;
  uint64_t local_stamp = 0;
  uint64_t global_stamp = 0;
  VariableRecord* record = nullptr;
  int64_t level = -1;
  // Set when the local level answered from its bound records: at any depth
  // whose level holds records bound under the same serial, the name is
  // bound_index among them (-1: not local, so record is the global one).
  uint64_t bound_serial = 0;
  int32_t bound_index = -1;
};

// find_variable through a cache: the kept answer while it still holds,
// else a fresh lookup kept for next time. The cache's level is where the
// record lives (-1 when there is none).
VariableRecord* find_variable_cached(const QString& key, VariableLookupCache& cache);

// The name READ_ARRAY_ARGUMENT read last (without "()"), for messages.
extern QString last_array_name;

// Empties the maps of call levels first_level to 64.
void clear_variable_levels(int first_level);

// The map of a call level (0 to 64).
VariableMap& variable_level(int64_t level);

// The level holding key: call_depth when above 0 and it holds the key, else
// 0 when the globals hold it, else -1.
int64_t find_variable_scope(const QString& key);

// The record of key in the level find_variable_scope gives, or nullptr. A
// record pointer stays valid only until that level's map gains or loses an
// entry: keep the key and level (or look it up again) across anything that
// may create variables, such as evaluating an expression.
VariableRecord* find_variable(const QString& key);

// The record of key in exactly that level, or nullptr.
VariableRecord* find_variable_in_level(int64_t level, const QString& key);

// Adds key to level as a fresh all-zero entry of the given kind (an entry
// already there is reset), and gives it.
VariableRecord* create_variable(int64_t level, const QString& key, int64_t kind, int64_t is_integer);

// Kind and integer flag of a new variable named name (suffix, else OPTION
// DEFAULT).
void type_from_suffix(const QString& name, int64_t& kind, int64_t& is_integer);

// Reads a variable name at the scan position (with its indexes for an array
// element) and gives the record to store into, creating an undeclared
// scalar in level 0 unless OPTION EXPLICIT is set. nullptr after an error.
// key_out and level_out, when given, receive where the record lives.
VariableRecord* read_variable_reference(QString* key_out = nullptr, int64_t* level_out = nullptr);

// name has been read and the scan position is at "(": reads the indexes and
// the ")" and gives the element, made on first access; nullptr after an
// error. key_out and level_out as above.
VariableRecord* array_element_reference(const QString& name, QString* key_out = nullptr,
                                        int64_t* level_out = nullptr);

// The scan position is after "(": reads one or two indexes and the ")",
// checks them against the bounds and gives "(i)" or "(i,j)"; empty after an
// error.
QString read_element_suffix(const QString& name, int64_t dimensions, int64_t upper_bound_1,
                            int64_t upper_bound_2);

// The number held by NAME(index) in level, 0 when there is no such element.
double find_array_element(int64_t level, const QString& name, int64_t index);

// Element keys: NAME(i) and NAME(i,j).
QString element_key(const QString& name, int64_t index);
QString element_key(const QString& name, int64_t index_1, int64_t index_2);

// Key of the k-th element (k from 0) in flat order from OPTION BASE, first
// index fastest.
QString element_key_from_index(const QString& name, int64_t dimensions, int64_t upper_bound_1,
                               int64_t k);

// Number of elements of an array with these bounds under the current
// OPTION BASE (0 when a bound is below it).
int64_t array_element_count(int64_t dimensions, int64_t upper_bound_1, int64_t upper_bound_2);

// The k-th element in flat order of the array NAME whose header is in level,
// made on first access with the header's kind; nullptr when there is no
// header. For whole-array walks: for k in 0 .. array_element_count - 1.
VariableRecord* array_element_at(int64_t level, const QString& name, int64_t k);

// Stores value into record: refuses constants and a value of the other
// kind; INTEGER records round half away from zero.
void assign_variable(VariableRecord& record, const ValueRecord& value);
void assign_number(VariableRecord& record, double number);
void assign_string(VariableRecord& record, const QString& text);

// out gets kind and the record's number and text (0 and "" when absent);
// never creates.
void read_variable_value(int64_t level, const QString& key, int64_t kind, ValueRecord& out);

// Finds key in level, or adds it with kind and is_integer, then assigns.
void store_variable_by_name(int64_t level, const QString& key, int64_t kind, int64_t is_integer,
                            const ValueRecord& value);

// Stores a number into a global (made when missing); a string or constant
// entry is left unchanged without an error.
void set_global_number_by_name(const QString& key, double number);

// Read for every variable operand: inline, and a number's empty text is
// not copied over an empty one.
inline void variable_to_value(const VariableRecord& record, ValueRecord& out) {
  out.kind = record.kind;
  out.number = record.number;
  if (!out.text.isNull() || !record.text.isNull()) out.text = record.text;
}
void copy_variable_record(VariableRecord& destination, const VariableRecord& source);

// The text before the first ".", "{" or "(".
QString variable_base_name(const QString& key);
// The text before the first "(".
QString name_without_index(const QString& key);

// Reads NAME() at the scan position and gives the array header (level_out
// gets its level); sets last_array_name. nullptr after an error.
VariableRecord* read_array_argument(int64_t* level_out = nullptr);

// Empties every level's map and the store's own globals.
void reset_variables();

}  // namespace tarvelo
