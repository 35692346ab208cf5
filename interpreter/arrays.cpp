// Arrays: the block of elements each array header holds, its shape and the
// one limit on all blocks together, element access by indexes (the text
// reading; expression_cache.cpp reads the same into trees), the flat walk
// whole-array work uses, listing the elements made so far, and copying a
// whole array into a call level and back. The maps the headers live in are
// the variable store's; DIM, REDIM and ERASE are the declarations'.
//
// Caches: none. Between calls nothing is kept: A block's address stays while its header
// lives; every change of an array's shape renews its map's stamp, so a
// place kept under an unchanged stamp is still good.

#include "interpreter/arrays.h"
#include <algorithm>
#include "interpreter/calls.h"
#include "interpreter/errors.h"
#include "interpreter/executor.h"
#include "interpreter/number_format.h"
#include "interpreter/structures.h"
#include "interpreter/numeric.h"
#include "interpreter/scanner.h"

namespace tarvelo {

// The sum of slot_count over the blocks alive now. new_block and the copy constructor add to it
// and the destructor takes away, so slots_fit can test the shared limit without walking the maps.
// It counts slots from index 0, so under OPTION BASE 1 it is higher than the number of elements a
// program can reach.
int64_t array_slots_held = 0;
// Set by read_array_argument only when the array was found. A caller that goes on to evaluate an
// expression has to copy it first, as bound_function does, because that expression may read
// another array argument.
QString last_array_name;

// Written out by hand because a copy's slots have to join array_slots_held: the destructor takes
// them away again, and a plain member copy would leave the total too low once the copy is gone.
ArrayBlock::ArrayBlock(const ArrayBlock& other)
    : stride(other.stride),
      slot_count(other.slot_count),
      numbers(other.numbers),
      texts(other.texts),
      made(other.made),
      held_text_bytes(other.held_text_bytes),
      charge(other.charge) {
  array_slots_held += slot_count;
}

// Relies on slot_count still being the number that was added, so slot_count is not to be changed
// once the block is counted.
ArrayBlock::~ArrayBlock() { array_slots_held -= slot_count; }

void raise_array_memory_error(const QString& name) {
  raise_error(QStringLiteral("Not enough memory for ") + name +
              QStringLiteral("(): all arrays together may hold at most 16777216 elements"));
}

// more slots may be added once freed have gone.
static bool slots_fit(int64_t more, int64_t freed) {
  // The first test also guards the second: more can be INT64_MAX from a saturated count, and
  // array_slot_limit - more is worked out only when more is within the limit. With a limit of
  // 16777216, 16777000 slots held, 200 freed and 400 wanted, it compares 16776800 with 16776816
  // and the block fits.
  return more <= array_slot_limit && array_slots_held - freed <= array_slot_limit - more;
}

// ---- the data budget's share of a block ----

static int64_t block_bytes(const ArrayBlock& block) {
  // Counts the vectors by size, not capacity. The texts vector gives only the QString objects;
  // what their characters take is in held_text_bytes, which put_slot_text keeps up to date.
  return static_cast<int64_t>(block.numbers.size() * sizeof(double) + block.texts.size() * sizeof(QString) +
                              block.made.size() * sizeof(uint64_t)) +
         block.held_text_bytes;
}

// To be called after a change of the vectors' sizes or of held_text_bytes. put_slot_text leaves it
// to its callers, so a loop over many elements settles the charge once at its end.
static void recharge(ArrayBlock& block) { block.charge.set(block_bytes(block)); }

// A fresh block's bytes, texts aside; slots within the slot limit.
static int64_t planned_block_bytes(int64_t kind, int64_t slot_total) {
  // Kind 1 holds texts; any other kind is stored as doubles.
  const int64_t slot_bytes = kind == 1 ? static_cast<int64_t>(sizeof(QString)) : static_cast<int64_t>(sizeof(double));
  // The made bits round up to whole 64-bit words: 11 numeric slots take 88 bytes and one word of
  // 8, 96 in all.
  return slot_total * slot_bytes + (slot_total + 63) / 64 * static_cast<int64_t>(sizeof(uint64_t));
}

// What the block was charged at its last recharge, which is what the budget gets back when the
// block goes; 0 for a header without a block.
static int64_t charged_bytes(const VariableRecord& header) {
  const ArrayBlock* block = header.elements.get();
  return block ? block->charge.bytes : 0;
}

// The slot limit, then the data budget, for a block of slot_total slots
// (and texts of kept_text_bytes) that replaces what header holds now.
static bool block_fits(const VariableRecord& header, const QString& name, int64_t kind, int64_t slot_total,
                       int64_t kept_text_bytes) {
  // Nothing is changed here, so a refusal leaves the array as it was, with the error already
  // raised.
  const ArrayBlock* block = header.elements.get();
  if (!slots_fit(slot_total, block ? block->slot_count : 0)) {
    raise_array_memory_error(name);
    return false;
  }
  // Comes after the slot limit on purpose: an oversized shape has a count saturated at INT64_MAX,
  // and multiplying that by the slot size would overflow.
  if (!data_fits(planned_block_bytes(kind, slot_total) + kept_text_bytes, charged_bytes(header))) {
    raise_data_memory_error(name + QStringLiteral("()"));
    return false;
  }
  return true;
}

// Puts text into slot of the block's texts, keeping its bytes counted.
static void put_slot_text(ArrayBlock& block, size_t slot, const QString& text) {
  // The old text's bytes are taken off before the assignment, while the slot still holds it. The
  // slot has to exist already, and the charge is not renewed here.
  block.held_text_bytes += text_bytes(text) - text_bytes(block.texts[slot]);
  block.texts[slot] = text;
}

// ---- shapes ----

// One dimension's size with indexes from base, 0 when the bound is below
// it; a bound at the top of the range saturates instead of overflowing.
static int64_t dimension_size_from(int64_t base, int64_t upper_bound) {
  int64_t size = 0;
  // Subtracting base - 1 gives bound - base + 1 in one checked step: bound 10 gives 11 from base 0
  // and 10 from base 1. Only a bound of INT64_MAX with base 0 overflows among these bases.
  if (__builtin_sub_overflow(upper_bound, base - 1, &size)) return INT64_MAX;
  return size < 0 ? 0 : size;
}

// The elements of an array of these bounds with indexes from base.
static int64_t element_count_from(int64_t base, int64_t dimensions, int64_t upper_bound_1, int64_t upper_bound_2) {
  int64_t size_1 = dimension_size_from(base, upper_bound_1);
  int64_t size_2 = dimensions == 2 ? dimension_size_from(base, upper_bound_2) : 1;
  int64_t count = 0;
  // Saturates like the sizes it multiplies, so an impossible shape still reads as too large in
  // slots_fit instead of wrapping to a small or negative count.
  if (__builtin_mul_overflow(size_1, size_2, &count)) return INT64_MAX;
  return count;
}

// Storage is laid out from index 0 whatever OPTION BASE is, so an element's slot does not depend
// on that setting. Bounds (3,2) take 4 * 3 = 12 slots.
int64_t array_slots(int64_t dimensions, int64_t upper_bound_1, int64_t upper_bound_2) {
  return element_count_from(0, dimensions, upper_bound_1, upper_bound_2);
}

// A block of zero elements, none made; the slots fit the limit.
static std::unique_ptr<ArrayBlock> new_block(int64_t kind, int64_t dimensions, int64_t upper_bound_1,
                                             int64_t upper_bound_2) {
  auto block = std::make_unique<ArrayBlock>();
  // The step between two values of the second index; the first index runs fastest. With bounds
  // (3,2) the stride is 4 and element (1,2) lies in slot 1 + 2 * 4 = 9.
  block->stride = dimension_size_from(0, upper_bound_1);
  block->slot_count = array_slots(dimensions, upper_bound_1, upper_bound_2);
  const size_t slot_count = static_cast<size_t>(block->slot_count);
  // Only one of the two vectors is sized. A numeric block starts without texts; store_element_text
  // and copy_numeric_element lengthen them when a numeric element gets a text.
  if (kind == 1)
    block->texts.resize(slot_count);
  else
    block->numbers.resize(slot_count);
  block->made.resize((slot_count + 63) / 64);
  array_slots_held += block->slot_count;
  // The sizes have to be final before the block is charged for them.
  recharge(*block);
  return block;
}

// The upper bits of the slot pick the word and the lower six the bit: slot 70 is bit 6 of word 1.
// The slot is not checked, so it has to lie inside the block.
static bool is_made(const ArrayBlock& block, int64_t slot) {
  return (block.made[static_cast<size_t>(slot) >> 6] >> (slot & 63)) & 1;
}

// Bits are only ever set in a living block; an element goes back to not made when its block is
// replaced.
static void mark_made(ArrayBlock& block, int64_t slot) {
  block.made[static_cast<size_t>(slot) >> 6] |= uint64_t{1} << (slot & 63);
}

static int64_t block_slots(const VariableRecord& header) {
  const ArrayBlock* block = header.elements.get();
  return block ? block->slot_count : 0;
}

// Gives the header a fresh block of zero elements and drops what it held; reshape_array is the one
// that can keep values. The header's kind has to be set before, since it decides which vector the
// block gets.
bool set_array_shape(int64_t level, VariableRecord& header, const QString& name, int64_t dimensions,
                     int64_t upper_bound_1, int64_t upper_bound_2) {
  if (dimensions != 2) upper_bound_2 = 0;
  // Both limits are tested before the old block is touched, so on false the array still has its
  // former shape and values.
  if (!block_fits(header, name, header.kind, array_slots(dimensions, upper_bound_1, upper_bound_2), 0)) return false;
  // The old block goes first, so the two are never held together.
  header.elements.block.reset();
  header.elements.block = new_block(header.kind, dimensions, upper_bound_1, upper_bound_2);
  header.dimensions = dimensions;
  header.upper_bound_1 = upper_bound_1;
  header.upper_bound_2 = upper_bound_2;
  // Comes last, once block and bounds agree. read_element_of compares this stamp to learn that its
  // header pointer may no longer hold.
  variable_level(level).changed();
  return true;
}

// Serves string elements and the text that goes with a numeric element. The place has to be an
// element whose header has a block; neither is checked here.
bool store_element_text(const VariablePlace& place, const QString& text) {
  ArrayBlock& block = *place.record->elements.get();
  const size_t slot = static_cast<size_t>(place.slot);
  // A numeric element's text makes the texts reach its slot.
  const int64_t grown = slot < block.texts.size() ? 0 : static_cast<int64_t>((slot + 1 - block.texts.size()) * sizeof(QString));
  // A slot the texts do not reach already counts as having no text, so an empty one needs no
  // growth.
  if (grown > 0 && text.isEmpty()) return true;
  const int64_t before = grown > 0 ? 0 : text_bytes(block.texts[slot]);
  // Asks for the new text and any growth, less the old text that goes. With 4 texts held, slot 9
  // needs 10 - 4 = 6 more QStrings. The vector grows only after the budget agrees, so a refusal
  // leaves the element unchanged.
  if (!data_fits(text_bytes(text) + grown, before)) {
    raise_data_memory_error(place_name(place));
    return false;
  }
  if (grown > 0) block.texts.resize(slot + 1);
  put_slot_text(block, slot, text);
  recharge(block);
  return true;
}

// Quietly does nothing for a plain variable or a string element. A text the budget refuses shows
// only through the error that store_element_text raises.
void set_numeric_element_text(const VariablePlace& place, const QString& text) {
  if (!place.is_element() || place.record->kind != 0) return;
  store_element_text(place, text);
}

// A numeric element's number, and its text when it has one.
static void copy_numeric_element(const ArrayBlock& from, int64_t from_slot, ArrayBlock& to, int64_t to_slot) {
  // Assumes both slots are inside their blocks. It may lengthen the target's texts without
  // renewing the charge, so the caller recharges the target after its last element.
  to.numbers[static_cast<size_t>(to_slot)] = from.numbers[static_cast<size_t>(from_slot)];
  const size_t text_slot = static_cast<size_t>(from_slot);
  if (text_slot < from.texts.size() && !from.texts[text_slot].isEmpty()) {
    if (static_cast<size_t>(to_slot) >= to.texts.size()) to.texts.resize(static_cast<size_t>(to_slot) + 1);
    put_slot_text(to, static_cast<size_t>(to_slot), from.texts[text_slot]);
  } else if (static_cast<size_t>(to_slot) < to.texts.size()) {
    // The target may still hold a text from its former value; left there, it would stand beside a
    // number it does not belong to.
    put_slot_text(to, static_cast<size_t>(to_slot), QString());
  }
}

// Copies the elements (value and made bit) of from that to's bounds hold.
static void copy_common_elements(const VariableRecord& header, const ArrayBlock& from, int64_t to_bound_1,
                                 int64_t to_bound_2, ArrayBlock& to) {
  // header still has the old bounds here, so the smaller of old and new is the last index both
  // blocks hold. Indexes start at 0, not at OPTION BASE, so slots below the base are carried too.
  const int64_t last_1 = std::min(header.upper_bound_1, to_bound_1);
  const int64_t last_2 = header.dimensions == 2 ? std::min(header.upper_bound_2, to_bound_2) : 0;
  for (int64_t j = 0; j <= last_2; ++j) {
    for (int64_t i = 0; i <= last_1; ++i) {
      // Each block uses its own stride, so an element's slot can move: going from bounds (3,2) to
      // (5,2), element (1,2) moves from slot 9 to slot 1 + 2 * 6 = 13.
      const int64_t old_slot = i + j * from.stride;
      // An element not made is left out, so it stays zero and not made in the new block as well.
      if (!is_made(from, old_slot)) continue;
      const int64_t new_slot = i + j * to.stride;
      if (header.kind == 1)
        put_slot_text(to, static_cast<size_t>(new_slot), from.texts[static_cast<size_t>(old_slot)]);
      else
        copy_numeric_element(from, old_slot, to, new_slot);
      mark_made(to, new_slot);
    }
  }
  recharge(to);
}

// Changes the bounds but not the number of dimensions or the kind. With keep, elements inside both
// shapes survive and the others are lost; without it, everything starts at zero.
bool reshape_array(int64_t level, VariableRecord& header, const QString& name, int64_t upper_bound_1,
                   int64_t upper_bound_2, bool keep) {
  const int64_t dimensions = header.dimensions;
  if (dimensions != 2) upper_bound_2 = 0;
  // Kept texts are counted whole: at most what the old block holds.
  const ArrayBlock* held = header.elements.get();
  // planned_block_bytes leaves out the characters, and for a numeric block the texts vector too,
  // so both are added when the values are kept.
  const int64_t kept_text_bytes = keep && held ? held->held_text_bytes +
                                                     static_cast<int64_t>(held->texts.size() * sizeof(QString))
                                               : 0;
  if (!block_fits(header, name, header.kind, array_slots(dimensions, upper_bound_1, upper_bound_2), kept_text_bytes))
    return false;
  std::unique_ptr<ArrayBlock> old = std::move(header.elements.block);
  // Without keep, the old block is freed before the new one is made. With keep, both exist until
  // the copy is done.
  if (!keep) old.reset();
  std::unique_ptr<ArrayBlock> fresh = new_block(header.kind, dimensions, upper_bound_1, upper_bound_2);
  // Has to run before the bounds below are assigned, as copy_common_elements reads the old shape
  // from header.
  if (old) copy_common_elements(header, *old, upper_bound_1, upper_bound_2, *fresh);
  header.elements.block = std::move(fresh);
  header.upper_bound_1 = upper_bound_1;
  header.upper_bound_2 = upper_bound_2;
  variable_level(level).changed();
  return true;
}

// The key is built in a buffer kept from call to call (lookups only).
VariableRecord* header_in_level(int64_t level, const QString& name) {
  static QString probe;
  // resize(0) keeps the buffer's allocation where clear() would give it up, so a lookup seldom
  // allocates.
  probe.resize(0);
  probe.append(name);
  probe.append(u"()");
  return find_variable_in_level(level, probe);
}

// Looks in the current call level and then in level 0, never in the levels of the callers between
// them. level tells where the header was found; when there is none it is left at 0.
VariableRecord* find_array_header(const QString& name, int64_t& level) {
  level = call_depth > 0 ? call_depth : 0;
  VariableRecord* header = header_in_level(level, name);
  if (!header && level > 0) {
    level = 0;
    header = header_in_level(0, name);
  }
  return header;
}

// ---- one element ----

QString array_not_declared_text(const QString& name) {
  return QStringLiteral("Array ") + name + QStringLiteral(" is not declared (use DIM ") + name +
         QStringLiteral("(n))");
}

// One index: evaluated, rounded half away from zero, checked against the
// bounds only once both are read.
static int64_t read_index() {
  double value = evaluate_number();
  if (error_flag) return 0;
  return element_index(value);
}

bool element_indexes_fit(const QString& name, int64_t dimensions, int64_t upper_bound_1, int64_t upper_bound_2,
                         int64_t given, int64_t first, int64_t second) {
  // The common case ends here; the rest only finds out which error to raise.
  if (element_indexes_inside(dimensions, upper_bound_1, upper_bound_2, given, first, second)) return true;
  if (given != dimensions) {
    raise_error(QStringLiteral("Array ") + name + QStringLiteral(" has ") + QString::number(dimensions) +
                QStringLiteral(" dimension(s)"));
    return false;
  }
  // The lowest index allowed is OPTION BASE, so under base 1 index 0 is refused although its slot
  // exists.
  bool outside = first < option_base || first > upper_bound_1;
  if (given == 2) outside = outside || second < option_base || second > upper_bound_2;
  if (outside) {
    raise_error(QStringLiteral("Index out of bounds"));
    return false;
  }
  return true;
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
  // Stays 0 when one index is given, so slot formulas and keys can use it without a case of their
  // own.
  second = 0;
  if (accept_token(',')) {
    second = read_index();
    if (error_flag) return 0;
    given = 2;
  }
  // A third index ends here too: after the second, only the closing bracket is accepted.
  if (!accept_token(')')) {
    raise_error(QStringLiteral("Expected )"));
    return 0;
  }
  if (!element_indexes_fit(name, dimensions, upper_bound_1, upper_bound_2, given, first, second)) return 0;
  return given;
}

// Appends n in decimal, without the formatting machinery of QString::number.
static void append_decimal(QString& text, int64_t n) {
  char16_t digits[whole_number_width];
  const int count = integer_digits(n, digits);
  // integer_digits fills the buffer from its end, so the number starts count characters before the
  // end: 305 takes the last three places.
  text.append(reinterpret_cast<const QChar*>(digits + whole_number_width - count), count);
}

// "(i)" or "(i,j)" after name (which may be empty).
static QString indexed_key(const QString& name, int64_t given, int64_t first, int64_t second) {
  QString key;
  // Enough for two 64-bit numbers of up to 20 characters each, the brackets and the comma, 43 in
  // all, so the appends do not allocate again.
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

QString read_element_suffix(const QString& name, int64_t dimensions, int64_t upper_bound_1,
                            int64_t upper_bound_2) {
  int64_t first = 0, second = 0;
  int64_t given = read_element_indexes(name, dimensions, upper_bound_1, upper_bound_2, first, second);
  // An empty string can only mean an error, since a good suffix has at least its brackets.
  if (given == 0) return QString();
  return indexed_key(QString(), given, first, second);
}

// For a caller that has already checked the indexes and worked out at.slot: neither the slot nor
// the block is tested again here.
void store_checked_element(VariableRecord& header, const ElementIndexes& at, double number) {
  ArrayBlock& block = *header.elements.get();
  mark_made(block, at.slot);
  // A whole number within the range is stored as it is: 7.0 survives the round trip through
  // int64_t, while 2.5 comes back as 2 and goes to round_half_away. The range is tested first
  // because casting a double outside int64_t is undefined; NaN fails it and takes the rounding
  // path too.
  if (header.is_integer && !(number > -9.2e18 && number < 9.2e18 &&
                             number == static_cast<double>(static_cast<int64_t>(number))))
    number = round_half_away(number);
  block.numbers[static_cast<size_t>(at.slot)] = number;
}

VariablePlace make_element(VariableRecord* header, const QString& name, int64_t given, int64_t first,
                           int64_t second) {
  if (!header) {
    raise_error(array_not_declared_text(name));
    return {};
  }
  // The quick test decides; element_indexes_fit is called only when it fails, to raise the fitting
  // error.
  if (!element_indexes_inside(header->dimensions, header->upper_bound_1, header->upper_bound_2, given, first,
                              second) &&
      !element_indexes_fit(name, header->dimensions, header->upper_bound_1, header->upper_bound_2, given, first,
                           second))
    return {};
  ArrayBlock* block = header->elements.get();
  const int64_t slot = block ? first + (given == 2 ? second * block->stride : 0) : -1;
  // A header whose block does not match its bounds has been changed by hand.
  if (slot < 0 || slot >= block->slot_count) {
    raise_error(QStringLiteral("Index out of bounds"));
    return {};
  }
  // Referring to an element makes it, even when the caller only wants to read, so it appears in
  // listings from then on.
  mark_made(*block, slot);
  return {header, slot};
}

// header must not be null. The given count and indexes are left in read, so
// array_element_reference can build the key without parsing again.
VariablePlace read_element_of(VariableRecord* header, int64_t level, const QString& name, ElementIndexes& read) {
  // The indexes are checked against the bounds read before them; evaluating
  // them may run a FUNCTION that changes the map (and the array), so the
  // header is found again when the map's stamp moved.
  const int64_t dimensions = header->dimensions;
  const int64_t bound_1 = header->upper_bound_1, bound_2 = header->upper_bound_2;
  const uint64_t stamp = variable_level(level).stamp;
  read.given = read_element_indexes(name, dimensions, bound_1, bound_2, read.first, read.second);
  if (read.given == 0) return {};
  // The header found again may be null or have other bounds; make_element deals with both by
  // checking afresh. The bounds were copied above because the old header may be gone by now.
  if (variable_level(level).stamp != stamp) header = header_in_level(level, name);
  return make_element(header, name, read.given, read.first, read.second);
}

VariablePlace array_element_reference(const QString& name, QString* key_out, int64_t* level_out) {
  if (error_flag) return {};
  int64_t level = 0;
  VariableRecord* header = find_array_header(name, level);
  if (!header) {
    // Arrays of structures are stored under the name with {} after it. They are tried only when no
    // plain array is found, and the reading is then handed over whole, outputs included.
    if (find_variable_scope(name + QStringLiteral("{}")) >= 0)
      return struct_array_member_reference(name, key_out, level_out);
    raise_error(array_not_declared_text(name));
    return {};
  }
  ElementIndexes read;
  VariablePlace place = read_element_of(header, level, name, read);
  if (!place) return place;
  // The key is built only on request, to spare the common path a string, and from the indexes as
  // read, not from the program's text.
  if (key_out) *key_out = indexed_key(name, read.given, read.first, read.second);
  if (level_out) *level_out = level;
  return place;
}

// A quiet lookup: an unknown array, a string or two-dimensional one, or an index outside gives 0,
// raises no error and makes no element. index counts from 0 whatever OPTION BASE is.
double find_array_element(int64_t level, const QString& name, int64_t index) {
  if (level < 0 || level > max_call_level) return 0;
  const VariableRecord* header = header_in_level(level, name);
  const ArrayBlock* block = header ? header->elements.get() : nullptr;
  if (!block || header->kind != 0 || header->dimensions != 1 || index < 0 || index >= block->slot_count) return 0;
  return block->numbers[static_cast<size_t>(index)];
}

QString element_key(const QString& name, int64_t index) { return indexed_key(name, 1, index, 0); }

QString element_key(const QString& name, int64_t index_1, int64_t index_2) {
  return indexed_key(name, 2, index_1, index_2);
}

// ---- whole arrays ----

VariableRecord* read_array_argument(int64_t* level_out) {
  if (error_flag) return nullptr;
  skip_blanks();
  QString name = read_name();
  if (name.isEmpty()) {
    raise_error(QStringLiteral("Array expected, e.g. a()"));
    return nullptr;
  }
  // Only empty brackets name a whole array: a(1) fails at the second accept_token.
  if (!(accept_token('(') && accept_token(')'))) {
    raise_error(QStringLiteral("Array expected, e.g. ") + name + QStringLiteral("()"));
    return nullptr;
  }
  int64_t level = 0;
  VariableRecord* header = find_array_header(name, level);
  if (!header) {
    raise_error(array_not_declared_text(name));
    return nullptr;
  }
  last_array_name = name;
  // The header pointer returned is good until the map or the array changes. A caller that
  // evaluates more text first keeps this level and the name and looks the header up again, as
  // bound_function does.
  if (level_out) *level_out = level;
  return header;
}

// One dimension's size under the current OPTION BASE.
static int64_t dimension_size(int64_t upper_bound) { return dimension_size_from(option_base, upper_bound); }

// Counts the elements a program can reach, unlike array_slots: bound 10 under OPTION BASE 1 gives
// 10 elements in 11 slots.
int64_t array_element_count(int64_t dimensions, int64_t upper_bound_1, int64_t upper_bound_2) {
  return element_count_from(option_base, dimensions, upper_bound_1, upper_bound_2);
}

// The indexes of the k-th element in flat order from OPTION BASE.
static void flat_indexes(int64_t dimensions, int64_t upper_bound_1, int64_t k, int64_t& first, int64_t& second) {
  if (dimensions < 2) {
    first = k + option_base;
    second = 0;
    return;
  }
  int64_t size_1 = dimension_size(upper_bound_1);
  // Keeps the division below from dividing by zero when the first bound lies below the base.
  if (size_1 <= 0) size_1 = 1;
  // With base 1 and a first bound of 3, k = 4 gives 4 % 3 + 1 = 2 and 4 / 3 + 1 = 2, element
  // (2,2).
  first = k % size_1 + option_base;
  second = k / size_1 + option_base;
}

// Only builds the text: k is not checked, so the key may name an element the array does not have.
QString element_key_from_index(const QString& name, int64_t dimensions, int64_t upper_bound_1, int64_t k) {
  int64_t first = 0, second = 0;
  if (dimensions >= 2 && dimension_size(upper_bound_1) <= 0) return element_key(name, option_base, k + option_base);
  flat_indexes(dimensions, upper_bound_1, k, first, second);
  return dimensions < 2 ? element_key(name, first) : element_key(name, first, second);
}

VariablePlace flat_element(VariableRecord& header, int64_t k) {
  if (k < 0 || k >= array_element_count(header)) return {};
  int64_t first = 0, second = 0;
  flat_indexes(header.dimensions, header.upper_bound_1, k, first, second);
  ArrayBlock* block = header.elements.get();
  // k is not the slot: under base 1 with a first bound of 3 the stride is still 4, so k = 4,
  // element (2,2), lies in slot 2 + 2 * 4 = 10.
  const int64_t slot = block ? first + (header.dimensions == 2 ? second * block->stride : 0) : -1;
  if (slot < 0 || slot >= block->slot_count) return {};
  mark_made(*block, slot);
  return {&header, slot};
}

// An unknown level, array or k gives an empty place without an error; a good one marks the element
// made.
VariablePlace array_element_at(int64_t level, const QString& name, int64_t k) {
  if (level < 0 || level > max_call_level) return {};
  VariableRecord* header = header_in_level(level, name);
  return header ? flat_element(*header, k) : VariablePlace{};
}

void for_each_made_element(const VariableRecord& header,
                           const std::function<void(int64_t first, int64_t second, const VariablePlace&)>& visit) {
  const ArrayBlock* block = header.elements.get();
  if (!block || block->stride <= 0) return;
  // A place holds a pointer it can write through, so the const is dropped here; whether the array
  // stays unchanged is up to visit.
  VariableRecord& target = const_cast<VariableRecord&>(header);
  for (size_t word = 0; word < block->made.size(); ++word) {
    // Walks the set bits from the lowest by clearing one at a time, so elements come in slot
    // order. bits is a copy, so an element made in this word during the walk is not visited. visit
    // must not replace the block, whose address is held throughout.
    for (uint64_t bits = block->made[word]; bits != 0; bits &= bits - 1) {
      const int64_t slot = static_cast<int64_t>(word * 64) + __builtin_ctzll(bits);
      visit(slot % block->stride, slot / block->stride, VariablePlace{&target, slot});
    }
  }
}

// Fills ranks with the number of made elements before each word, then the total: words with 3, 0
// and 2 made give 0, 3, 3, 5. The list describes the made bits as they are now and has to be
// rebuilt once more elements are made.
void made_element_ranks(const VariableRecord& header, std::vector<int64_t>& ranks) {
  ranks.clear();
  const ArrayBlock* block = header.elements.get();
  if (!block) {
    ranks.push_back(0);
    return;
  }
  ranks.reserve(block->made.size() + 1);
  int64_t before = 0;
  for (uint64_t word : block->made) {
    ranks.push_back(before);
    before += __builtin_popcountll(word);
  }
  ranks.push_back(before);
}

int64_t made_element_slot(const VariableRecord& header, const std::vector<int64_t>& ranks, int64_t k) {
  const ArrayBlock* block = header.elements.get();
  // The size test catches ranks taken from a block of another length, and a header without a
  // block; the last entry is the total that k must stay below.
  if (!block || k < 0 || ranks.size() != block->made.size() + 1 || k >= ranks.back()) return -1;
  // The word holding it: the last whose count before it is at most k.
  const size_t word = static_cast<size_t>(std::upper_bound(ranks.begin(), ranks.end() - 1, k) - ranks.begin()) - 1;
  uint64_t bits = block->made[word];
  // Drops the made elements of this word that come before the k-th, leaving its bit the lowest.
  for (int64_t skip = k - ranks[word]; skip > 0; --skip) bits &= bits - 1;
  if (bits == 0) return -1;
  return static_cast<int64_t>(word * 64) + __builtin_ctzll(bits);
}

// The reverse of made_element_slot, with -1 for an element not made.
int64_t made_element_rank(const VariableRecord& header, const std::vector<int64_t>& ranks, int64_t slot) {
  const ArrayBlock* block = header.elements.get();
  if (!block || slot < 0 || slot >= block->slot_count || ranks.size() != block->made.size() + 1) return -1;
  const size_t word = static_cast<size_t>(slot / 64);
  const uint64_t bit = uint64_t{1} << (slot % 64);
  if (!(block->made[word] & bit)) return -1;
  // bit - 1 masks the bits below the slot's own. With ranks 0, 3, 3, 5 and bits 0 and 2 set in
  // word 2, slot 130 has rank 3 + 1 = 4.
  return ranks[word] + __builtin_popcountll(block->made[word] & (bit - 1));
}

QString element_key_at_slot(const QString& name, const VariableRecord& header, int64_t slot) {
  const ArrayBlock* block = header.elements.get();
  // A stride of 0 would make the division below divide by zero. The slot itself is not checked.
  if (!block || block->stride <= 0) return QString();
  return header.dimensions == 2 ? element_key(name, slot % block->stride, slot / block->stride)
                                : element_key(name, slot % block->stride);
}

// An element as the keyed store held it: a record of its own.
static VariableRecord element_record(const VariablePlace& place) {
  // Holds the element's values only, so changing the record does not change the array.
  VariableRecord record;
  record.kind = place.record->kind;
  record.is_integer = place.record->is_integer;
  record.number = place_number(place);
  record.text = place_text(place);
  return record;
}

// Does not ask whether the element was made; a slot outside the block gives a default record.
VariableRecord element_record_at_slot(const VariableRecord& header, int64_t slot) {
  const ArrayBlock* block = header.elements.get();
  if (!block || slot < 0 || slot >= block->slot_count) return VariableRecord();
  return element_record(VariablePlace{const_cast<VariableRecord*>(&header), slot});
}

static bool ends_with_brackets(const QString& key) {
  const qsizetype n = key.size();
  return n >= 2 && key[n - 2] == u'(' && key[n - 1] == u')';
}

void for_each_listed_entry(int64_t level, const std::function<void(const QString& key, const VariableRecord&)>& visit) {
  if (level < 0 || level > max_call_level) return;
  const VariableMap& map = variable_level(level);
  for (auto it = map.cbegin(); it != map.cend(); ++it) {
    // A header is visited before its elements. The element records are temporaries, so visit must
    // copy what it wants to keep, and it must not add or remove entries while the map is being
    // walked.
    visit(it.key(), it.value());
    if (!ends_with_brackets(it.key()) || !it.value().elements.get()) continue;
    const QString name = it.key().left(it.key().size() - 2);
    const int64_t dimensions = it.value().dimensions;
    for_each_made_element(it.value(), [&](int64_t first, int64_t second, const VariablePlace& place) {
      visit(dimensions == 2 ? element_key(name, first, second) : element_key(name, first), element_record(place));
    });
  }
}

// out is left alone when the key is not found.
bool listed_entry(int64_t level, const QString& key, VariableRecord& out) {
  VariablePlace place = find_place_in_level(level, key);
  if (!place) return false;
  out = place.is_element() ? element_record(place) : *place.record;
  return true;
}

// ---- element keys read back ----

bool parse_element_key(const QString& key, QString& name, int64_t& given, int64_t& first, int64_t& second) {
  const qsizetype open = key.indexOf(u'(');
  // Refuses a key without a name before the bracket, and "a()", which is the key of the array's
  // header and not of an element.
  if (open <= 0 || !key.endsWith(u')') || open == key.size() - 2) return false;
  QStringView inside = QStringView(key).mid(open + 1, key.size() - open - 2);
  const qsizetype comma = inside.indexOf(u',');
  bool ok_1 = false, ok_2 = true;
  // In "b(2,5)" the inside is "2,5": the part before the comma gives first and the rest second. On
  // failure both may already have been written, while name and given are set only on success.
  first = (comma < 0 ? inside : inside.left(comma)).toLongLong(&ok_1);
  second = comma < 0 ? 0 : inside.mid(comma + 1).toLongLong(&ok_2);
  if (!ok_1 || !ok_2) return false;
  given = comma < 0 ? 1 : 2;
  name = key.left(open);
  return true;
}

VariablePlace find_element_by_key(int64_t level, const QString& name, int64_t given, int64_t first,
                                  int64_t second) {
  VariableRecord* header = header_in_level(level, name);
  const ArrayBlock* block = header ? header->elements.get() : nullptr;
  // The lower limit is 0, not OPTION BASE, so an element made under base 0 is still found after
  // the base changes.
  if (!block || header->dimensions != given || first < 0 || first > header->upper_bound_1) return {};
  if (given == 2 && (second < 0 || second > header->upper_bound_2)) return {};
  const int64_t slot = first + second * block->stride;
  // An element not made counts as absent, and looking does not make it; make_element_by_key is the
  // one that does, and it raises errors.
  if (slot >= block->slot_count || !is_made(*block, slot)) return {};
  return {header, slot};
}

VariablePlace make_element_by_key(int64_t level, const QString& name, int64_t given, int64_t first,
                                  int64_t second) {
  return make_element(header_in_level(level, name), name, given, first, second);
}

// ---- by-reference whole arrays ----

bool copy_of_array_fits(const VariableRecord& source, const QString& name, int64_t apart) {
  // apart is taken off the slots held now, for a caller whose total includes slots that should not
  // count against the copy.
  if (!slots_fit(block_slots(source), apart)) {
    raise_array_memory_error(name);
    return false;
  }
  // The kept copies' bytes are real memory: they stay counted.
  if (data_fits(charged_bytes(source) + entry_bytes, 0)) return true;
  raise_data_memory_error(name + QStringLiteral("()"));
  return false;
}

bool copy_array_into_level(int64_t level, const QString& parameter, int64_t caller_level,
                           const QString& caller_name) {
  const VariableRecord* source = header_in_level(caller_level, caller_name);
  // A missing source is not an error here: nothing is inserted and the call succeeds.
  if (!source) return true;
  if (!copy_of_array_fits(*source, parameter)) return false;
  variable_level(level).insert(parameter + QStringLiteral("()"), *source);
  return true;
}

// Brings a parameter's elements back into the caller's array after copy_array_into_level gave the
// level its own copy. A missing array, the same array on both sides or a different kind leaves
// everything as it is.
void write_back_array(int64_t level, const QString& parameter, int64_t caller_level, const QString& caller_name) {
  const VariableRecord* mine = header_in_level(level, parameter);
  VariableRecord* theirs = header_in_level(caller_level, caller_name);
  if (!mine || !theirs || mine == theirs || mine->kind != theirs->kind) return;
  ArrayBlock* to = theirs->elements.get();
  if (!to || !mine->elements.get()) return;
  const int64_t kind = theirs->kind;
  for_each_made_element(*mine, [&](int64_t first, int64_t second, const VariablePlace& place) {
    // The two shapes may have come to differ, so elements beyond the caller's bounds are dropped
    // and the caller's array keeps its own size.
    if (first > theirs->upper_bound_1) return;
    if (theirs->dimensions == 2 ? second > theirs->upper_bound_2 : second != 0) return;
    // Uses the caller's stride, since the same indexes can lie in another slot there.
    const int64_t slot = first + second * to->stride;
    if (slot >= to->slot_count) return;
    const size_t from = static_cast<size_t>(place.slot);
    if (kind == 1)
      put_slot_text(*to, static_cast<size_t>(slot), mine->elements.get()->texts[from]);
    else
      copy_numeric_element(*mine->elements.get(), place.slot, *to, slot);
    mark_made(*to, slot);
  });
  // Once for all elements, as the copying above changes the texts without renewing the charge.
  recharge(*to);
}

// array_slots_held is not set to 0 here: it falls as the blocks are destroyed with their headers,
// and clearing it as well would count them off twice.
void reset_arrays() { last_array_name.clear(); }

}  // namespace tarvelo
