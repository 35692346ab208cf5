#pragma once
#include <vector>
#include <cstdint>
#include <functional>
#include <QString>
#include "interpreter/executor.h"
#include "interpreter/numeric.h"
#include "interpreter/variables.h"

namespace tarvelo {

// Arrays: each header NAME() in a level's map holds its elements in one
// ArrayBlock (interpreter/variables.h). Everything that reads or writes
// elements goes through the procedures below; none builds element keys
// except to name an element in a message, a by-reference binding or a
// listing.

// All arrays' slots together may not pass this: a simulated heap some
// hundreds of times what a board's memory holds.
constexpr int64_t array_slot_limit = 16777216;
// The slots every block now holds, copies included.
extern int64_t array_slots_held;
// The one refusal of an array that would pass the limit; nothing is made.
void raise_array_memory_error(const QString& name);

// The name read_array_argument read last (without "()"), for messages.
extern QString last_array_name;

// ---- headers and shapes ----

// Slots a block of these bounds needs (indexes from 0), saturating.
int64_t array_slots(int64_t dimensions, int64_t upper_bound_1, int64_t upper_bound_2);
// Gives the header its dimensions and bounds and a fresh block of zero
// elements, none made, and renews level's stamp; false (the memory error
// raised for name, nothing changed) when the block would pass the limit.
bool set_array_shape(int64_t level, VariableRecord& header, const QString& name, int64_t dimensions,
                     int64_t upper_bound_1, int64_t upper_bound_2);
// New upper bounds, the dimension count kept; with keep, the elements inside
// both the old and the new bounds stay as they are (made or not). Renews
// level's stamp; false, nothing changed, past the limit.
bool reshape_array(int64_t level, VariableRecord& header, const QString& name, int64_t upper_bound_1,
                   int64_t upper_bound_2, bool keep);

// The header NAME() in the current level, else in the globals; level gets
// where it was found. nullptr when neither holds one.
VariableRecord* find_array_header(const QString& name, int64_t& level);
// The header NAME() in exactly level, or nullptr.
VariableRecord* header_in_level(int64_t level, const QString& name);
// "Array NAME is not declared (use DIM NAME(n))".
QString array_not_declared_text(const QString& name);

// ---- one element ----

// The scan position is at "(" after name: reads the indexes and the ")" and
// gives the element, made on access; an empty place after an error (an
// element of an array of structures goes to the structures). key_out and
// level_out as for read_variable_reference.
VariablePlace array_element_reference(const QString& name, QString* key_out = nullptr, int64_t* level_out = nullptr);

// The indexes an access read: how many, and their values.
struct ElementIndexes {
  int64_t given = 0;
  int64_t first = 0;
  int64_t second = 0;
  int64_t slot = -1;  // set where the indexes were checked against the block too
};
// What array_element_reference does once it has found the header in level:
// the scan position is at "(".
VariablePlace read_element_of(VariableRecord* header, int64_t level, const QString& name, ElementIndexes& read);

// The scan position is after "(": reads one or two indexes and the ")",
// checks them against the bounds and gives "(i)" or "(i,j)"; empty after an
// error.
QString read_element_suffix(const QString& name, int64_t dimensions, int64_t upper_bound_1,
                            int64_t upper_bound_2);

// The checks an access makes once its indexes are read (given of them):
// the dimension count, then the bounds under the current OPTION BASE; false
// after raising the message.
bool element_indexes_fit(const QString& name, int64_t dimensions, int64_t upper_bound_1, int64_t upper_bound_2,
                         int64_t given, int64_t first, int64_t second);
// The same test without a message, for every access.
inline bool element_indexes_inside(int64_t dimensions, int64_t upper_bound_1, int64_t upper_bound_2, int64_t given,
                                   int64_t first, int64_t second) {
  return given == dimensions && first >= option_base && first <= upper_bound_1 &&
         (given == 1 || (second >= option_base && second <= upper_bound_2));
}
// An index as an access takes it: rounded half away from zero ("Number out
// of bounds" outside the integers); a whole number, as most are, is taken
// as it is.
inline int64_t element_index(double value) {
  if (value > -9007199254740992.0 && value < 9007199254740992.0) {
    const int64_t whole = static_cast<int64_t>(value);
    if (static_cast<double>(whole) == value) return whole;
  }
  return rounded_integer(value);
}
// An element by its indexes (given of them), checked as an access in the
// program checks them and made: header is the array as it is now (nullptr
// when it is gone: the not-declared message), name is for the messages.
// A number stored in a numeric array's element whose indexes were checked
// against its bounds and block (at.slot set), as assign_place_number of
// make_element's place stores it.
void store_checked_element(VariableRecord& header, const ElementIndexes& at, double number);
VariablePlace make_element(VariableRecord* header, const QString& name, int64_t given, int64_t first,
                           int64_t second);

// Sets the text a numeric element keeps beside its number (a long string's
// first element holds its text so); its number is left as it is.
void set_numeric_element_text(const VariablePlace& place, const QString& text);
// Stores an element's text (a string element's, or a numeric one's beside
// its number) within the data budget; false, the memory error raised and
// nothing stored, when it would pass it.
bool store_element_text(const VariablePlace& place, const QString& text);

// The number held by NAME(index) in level, 0 when there is no such element;
// never makes it.
double find_array_element(int64_t level, const QString& name, int64_t index);

// Element keys: NAME(i) and NAME(i,j).
QString element_key(const QString& name, int64_t index);
QString element_key(const QString& name, int64_t index_1, int64_t index_2);

// ---- whole arrays ----

// Reads NAME() at the scan position and gives the array header (level_out
// gets its level); sets last_array_name. nullptr after an error.
VariableRecord* read_array_argument(int64_t* level_out = nullptr);

// Number of elements of an array with these bounds under the current
// OPTION BASE (0 when a bound is below it).
int64_t array_element_count(int64_t dimensions, int64_t upper_bound_1, int64_t upper_bound_2);
inline int64_t array_element_count(const VariableRecord& header) {
  return array_element_count(header.dimensions, header.upper_bound_1, header.upper_bound_2);
}
// Key of the k-th element (k from 0) in flat order from OPTION BASE, first
// index fastest.
QString element_key_from_index(const QString& name, int64_t dimensions, int64_t upper_bound_1, int64_t k);
// The k-th element in flat order (k from 0 to array_element_count - 1),
// made on access; an empty place when k is outside.
VariablePlace flat_element(VariableRecord& header, int64_t k);
// The same by the header's level and name; empty when there is no header.
VariablePlace array_element_at(int64_t level, const QString& name, int64_t k);

// Every element of the header made so far, in slot order, with its indexes.
void for_each_made_element(const VariableRecord& header,
                           const std::function<void(int64_t first, int64_t second, const VariablePlace&)>& visit);
// The made elements of an array in slot order, reached by their rank (k
// from 0) without visiting the others: ranks gets the number of made
// elements before each 64-slot word (and the total last);
// made_element_slot gives the k-th one's slot, -1 past the last.
void made_element_ranks(const VariableRecord& header, std::vector<int64_t>& ranks);
int64_t made_element_slot(const VariableRecord& header, const std::vector<int64_t>& ranks, int64_t k);
// The rank of the element at a slot among the made ones; -1 when it is
// not made.
int64_t made_element_rank(const VariableRecord& header, const std::vector<int64_t>& ranks, int64_t slot);
// The element at a slot as the listing gives it: its key NAME(i) or
// NAME(i,j) (name without the brackets) and a record of its own.
QString element_key_at_slot(const QString& name, const VariableRecord& header, int64_t slot);
VariableRecord element_record_at_slot(const VariableRecord& header, int64_t slot);
// The entries of a level as the keyed store held them (scalars, headers,
// structures, and every element made so far under its key NAME(i) or
// NAME(i,j)), for the Variables view and VAR SAVE. The map's order, an
// array's elements after its header in slot order.
void for_each_listed_entry(int64_t level, const std::function<void(const QString& key, const VariableRecord&)>& visit);
// One entry of that listing by its key; false when it has none.
bool listed_entry(int64_t level, const QString& key, VariableRecord& out);

// An element key NAME(i) or NAME(i,j) read back into its parts; false for
// any other key (a header NAME() among them).
bool parse_element_key(const QString& key, QString& name, int64_t& given, int64_t& first, int64_t& second);
// The element of NAME's array in exactly level, when it has been made;
// never makes it.
VariablePlace find_element_by_key(int64_t level, const QString& name, int64_t given, int64_t first,
                                  int64_t second);
// The same, made as an access makes it (with its messages).
VariablePlace make_element_by_key(int64_t level, const QString& name, int64_t given, int64_t first,
                                  int64_t second);

// ---- by-reference whole arrays ----

// Whether another copy of the array source may be made, the slots of apart
// left out of the count; false after raising the memory error for name.
bool copy_of_array_fits(const VariableRecord& source, const QString& name, int64_t apart = 0);
// Copies the caller's array (header and elements) into level as parameter's;
// false, nothing made, past the limit.
bool copy_array_into_level(int64_t level, const QString& parameter, int64_t caller_level, const QString& caller_name);
// Writes the made elements of the parameter array back to the caller's array
// at the same indexes (those its bounds hold), making them there.
void write_back_array(int64_t level, const QString& parameter, int64_t caller_level, const QString& caller_name);

void reset_arrays();

}  // namespace tarvelo
