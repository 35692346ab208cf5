#pragma once
#include <cstdint>
#include <memory>
#include <vector>
#include <QHash>
#include <QString>
#include "interpreter/data_budget.h"
#include "interpreter/evaluator.h"

namespace tarvelo {

// The elements of one array, held by its header. Element (i, j) (j 0 for one
// dimension) is slot i + j * stride, its indexes counted from 0 whatever
// OPTION BASE says, so changing OPTION BASE moves nothing; a numeric array
// keeps its numbers, a string array its texts. A numeric element may carry
// a text beside its number (a long string's first element does): texts
// then holds the numeric slots up to the last such one, and is empty for a
// numeric array that has none. Bit s of made is set once
// slot s has been accessed: only those elements are listed, as the keyed
// store listed the entries it had made. The shape follows the header's
// bounds and is changed only through interpreter/arrays (set_array_shape).
struct ArrayBlock {
  int64_t stride = 0;
  int64_t slot_count = 0;
  std::vector<double> numbers;
  std::vector<QString> texts;
  std::vector<uint64_t> made;
  // The bytes of the texts in texts, and what the block has charged to the
  // data budget (its vectors and those texts).
  int64_t held_text_bytes = 0;
  DataCharge charge;

  // Every block counts its slots in array_slots_held.
  ArrayBlock() = default;
  ArrayBlock(const ArrayBlock& other);
  ArrayBlock& operator=(const ArrayBlock&) = delete;
  ~ArrayBlock();
};

// An array header's block: copying a header copies its elements, and the
// block stays where it is while the header moves inside its map.
struct HeldBlock {
  std::unique_ptr<ArrayBlock> block;
  HeldBlock() = default;
  HeldBlock(const HeldBlock& other) : block(other.block ? std::make_unique<ArrayBlock>(*other.block) : nullptr) {}
  HeldBlock& operator=(const HeldBlock& other) {
    if (this != &other) block = other.block ? std::make_unique<ArrayBlock>(*other.block) : nullptr;
    return *this;
  }
  HeldBlock(HeldBlock&&) noexcept = default;
  HeldBlock& operator=(HeldBlock&&) noexcept = default;
  ArrayBlock* get() const { return block.get(); }
};

// One entry of a call level's map: a scalar, an array header (holding its
// elements), a structure or a member, told apart by its key.
struct VariableRecord {
  int64_t kind = 0;  // 0 number, 1 string
  int64_t is_integer = 0;
  int64_t is_constant = 0;
  double number = 0;
  QString text;
  int64_t dimensions = 0;
  int64_t upper_bound_1 = 0;
  int64_t upper_bound_2 = 0;
  HeldBlock elements;  // an array header's; empty for every other entry
  // The entry's and its text's share of the data budget.
  DataCharge charge{entry_bytes};
};

// Where a value read or stored by name lives: a scalar's record, or one
// element of an array, given by its header and its slot. Good as long as a
// record pointer is (see find_variable): the map that holds the record
// keeps its stamp, which every change of an array's shape renews too.
struct VariablePlace {
  VariableRecord* record = nullptr;
  int64_t slot = -1;  // -1: the record itself
  explicit operator bool() const { return record != nullptr; }
  bool is_element() const { return slot >= 0; }
};

// An element has its array's kind and integer flag; arrays are never
// constants. A numeric element's text is empty unless one was set beside
// its number (set_numeric_element_text); a string element's number is 0.
extern const QString empty_element_text;
inline int64_t place_kind(const VariablePlace& place) { return place.record->kind; }
inline double place_number(const VariablePlace& place) {
  if (place.slot < 0) return place.record->number;
  return place.record->kind == 0 ? place.record->elements.get()->numbers[static_cast<size_t>(place.slot)] : 0;
}
inline const QString& place_text(const VariablePlace& place) {
  if (place.slot < 0) return place.record->text;
  const std::vector<QString>& texts = place.record->elements.get()->texts;
  const size_t slot = static_cast<size_t>(place.slot);
  return slot < texts.size() ? texts[slot] : empty_element_text;
}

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
// The same for an entry a program makes by its own statements: nullptr, the
// memory error raised for key and nothing made, when one more entry would
// pass the data budget.
VariableRecord* create_budgeted_variable(int64_t level, const QString& key, int64_t kind, int64_t is_integer);
// The key a record is listed under in a level in use, an element's as
// NAME(i) or NAME(i,j); "a variable" for a record no level holds.
QString place_name(const VariablePlace& place);

// Kind and integer flag of a new variable named name (suffix, else OPTION
// DEFAULT).
void type_from_suffix(const QString& name, int64_t& kind, int64_t& is_integer);

// Reads a variable name at the scan position (with its indexes for an array
// element) and gives the place to store into, creating an undeclared scalar
// in level 0 unless OPTION EXPLICIT is set; an element is made on access.
// An empty place after an error. key_out and level_out, when given, receive
// where it lives (an element's key NAME(i) or NAME(i,j) is built only then).
VariablePlace read_variable_reference(QString* key_out = nullptr, int64_t* level_out = nullptr);

// Stores value into record: refuses constants and a value of the other
// kind; INTEGER records round half away from zero.
void assign_variable(VariableRecord& record, const ValueRecord& value);
// A value or text no longer needed moves in: no share counted
// (bench/RESULTS.md, "Strings appended in place").
void assign_variable(VariableRecord& record, ValueRecord&& value);
void assign_number(VariableRecord& record, double number);
void assign_string(VariableRecord& record, const QString& text);
void assign_string(VariableRecord& record, QString&& text);
// The same for a place, scalar or element.
void assign_place(const VariablePlace& place, const ValueRecord& value);
void assign_place_number(const VariablePlace& place, double number);
void assign_place_string(const VariablePlace& place, const QString& text);

// The place of key in level as the keyed store had it: a scalar or header
// by its key, an element NAME(i) or NAME(i,j) when its array is there and
// the element has been made; an empty place otherwise. Never makes one.
VariablePlace find_place_in_level(int64_t level, const QString& key);
// The same, making what is missing: a scalar of kind and is_integer, an
// element of its array (refused, the error raised, when the array is gone
// or the indexes are outside its bounds).
VariablePlace make_place_in_level(int64_t level, const QString& key, int64_t kind, int64_t is_integer);

// out gets kind and the number and text under key (0 and "" when absent, an
// element key as find_place_in_level finds it); never creates.
void read_variable_value(int64_t level, const QString& key, int64_t kind, ValueRecord& out);

// Finds key in level, or adds it with kind and is_integer, then assigns; an
// element key stores into its array's element as make_place_in_level makes it.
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
// The same for a place, scalar or element.
inline void place_to_value(const VariablePlace& place, ValueRecord& out) {
  if (!place.is_element()) {
    variable_to_value(*place.record, out);
    return;
  }
  const VariableRecord& header = *place.record;
  const size_t slot = static_cast<size_t>(place.slot);
  out.kind = header.kind;
  if (header.kind == 1) {
    out.number = 0;
    out.text = header.elements.get()->texts[slot];
  } else {
    out.number = header.elements.get()->numbers[slot];
    if (!out.text.isNull()) out.text = QString();
  }
}
void copy_variable_record(VariableRecord& destination, const VariableRecord& source);

// The text before the first ".", "{" or "(".
QString variable_base_name(const QString& key);
// The text before the first "(".
QString name_without_index(const QString& key);

// A record a kept header bound on entry, under its name.
struct BoundRecord {
  QString name;
  VariableRecord* record = nullptr;
};

// Empties every level's map and the store's own globals (the arrays' too).
void reset_variables();

}  // namespace tarvelo
