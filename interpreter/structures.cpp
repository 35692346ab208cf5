// Structure types and structure variables: TYPE blocks read while the
// blocks are matched, structure variables made by DIM and LOCAL (with their
// initial values), references to structures, elements and members, the
// fixed listing order of a structure's members, A = B, BOUND of an array
// of structures, and structures as SUB and FUNCTION arguments.
//
// Caches: none.

#include "interpreter/structures.h"
#include "interpreter/arrays.h"
#include "interpreter/console.h"
#include "interpreter/declarations.h"
#include "interpreter/errors.h"
#include "interpreter/executor.h"
#include "interpreter/numeric.h"
#include "interpreter/program.h"
#include "interpreter/scanner.h"
#include "interpreter/variables.h"

namespace tarvelo {

// Keyed by the name read_name returns, while display_name keeps the spelling of the program for
// messages. prescan_type adds an entry only after its whole block has been accepted.
QHash<QString, TypeDefinition> type_map;
// The statement of the last faulty TYPE block, or 0 when there was none. Statements count from 1,
// so 0 is free for this.
int64_t type_fault_statement = 0;

void clear_type_map() {
  type_map.clear();
  type_fault_statement = 0;
}

bool is_structure_type_name(const QString& name) { return !name.isEmpty() && type_map.contains(name); }

// ---- TYPE blocks ----

int64_t find_end_type(int64_t type_statement) {
  // The table is indexed from 1 and statement_count itself is a valid index. A result of 0
  // therefore means that no END TYPE follows.
  for (int64_t i = type_statement + 1; i <= statement_count; ++i) {
    // Upper case and simplified blanks let "end   type" match as well.
    QString text = statement_table[static_cast<size_t>(i)].statement_text.toUpper().simplified();
    if (text == QStringLiteral("END TYPE")) return i;
  }
  return 0;
}

namespace {

// Ties an error to the statement that caused it. It returns false so that prescan_type can report
// and leave in one return.
bool type_fault(int64_t statement, const QString& message) {
  type_fault_statement = statement;
  raise_error(message);
  report_statement_error(statement, message);
  return false;
}

// A name and its text as the program writes it.
QString read_name_written(QString& written) {
  // Blanks are skipped before the start is noted, so the written text doesn't begin with them.
  skip_blanks();
  const int64_t start = scan_pos;
  QString name = read_name();
  // scan_pos counts from 1 and mid from 0, hence start - 1. The length needs no correction, being
  // a difference of two positions.
  written = scan_text().mid(start - 1, scan_pos - start);
  return name;
}

// "(" d1 [, d2] ")" after a member name, rounded as DIM rounds.
bool read_member_bounds(TypeMember& member) {
  // The opening bracket has already been taken by the caller. dimensions is set after each bound
  // has been read without error, so it counts the bounds that are valid.
  member.upper_bound_1 = rounded_integer(evaluate_number());
  if (error_flag) return false;
  member.dimensions = 1;
  if (accept_token(',')) {
    member.upper_bound_2 = rounded_integer(evaluate_number());
    if (error_flag) return false;
    member.dimensions = 2;
  }
  if (!accept_token(')')) {
    raise_error(QStringLiteral("Expected )"));
    return false;
  }
  return true;
}

// The type after AS, given to every member of the statement.
bool read_member_type(const QString& own_type, TypeMember& shape) {
  // The built-in types are tried before TYPE names. FLOAT sets no flag, since a shape with all
  // three flags at 0 already means FLOAT.
  if (accept_keyword(QStringLiteral("INTEGER"))) {
    shape.is_integer = 1;
    return true;
  }
  if (accept_keyword(QStringLiteral("FLOAT"))) return true;
  if (accept_keyword(QStringLiteral("STRING"))) {
    shape.is_string = 1;
    if (accept_keyword(QStringLiteral("LENGTH"))) {
      const int64_t length = rounded_integer(evaluate_number());
      if (error_flag) return false;
      // A record stores the length of a string in one byte, which is where the upper end of 255
      // comes from.
      if (length < 1 || length > 255) {
        raise_error(QStringLiteral("STRING LENGTH must be 1 to 255"));
        return false;
      }
      shape.string_length = length;
    }
    return true;
  }
  const QString nested = read_name();
  // The TYPE being read is not in type_map until its block is complete. Without this test a
  // self-reference would be reported as a type not found.
  if (!nested.isEmpty() && nested == own_type) {
    raise_error(QStringLiteral("A TYPE can't contain itself"));
    return false;
  }
  // Requiring the nested TYPE to be in the map already rules out cycles. The recursive walks over
  // nested types in this program have no depth check and depend on that.
  if (nested.isEmpty() || !type_map.contains(nested)) {
    raise_error(QStringLiteral("Structure type not found (a TYPE used inside another must be defined first)"));
    return false;
  }
  shape.is_nested = 1;
  shape.nested_type = nested;
  return true;
}

// One member statement: its members, or false with the error raised.
bool read_member_statement(const QString& text, const QString& own_type, std::vector<TypeMember>& read) {
  // Replaces the scan text and doesn't put the old one back; prescan_type restores it after each
  // statement.
  set_scan_text(text);
  for (;;) {
    TypeMember member;
    ScanState before = save_scan();
    member.name = read_name_written(member.display_name);
    // "AS INTEGER" alone names no member.
    if (member.name == QStringLiteral("AS") && peek_char() != u'(' && peek_char() != u',') {
      restore_scan(before);
      member.name.clear();
    }
    if (member.name.isEmpty()) {
      raise_error(QStringLiteral("Member name expected, e.g. x AS INTEGER"));
      return false;
    }
    if (accept_token('(') && !read_member_bounds(member)) return false;
    read.push_back(member);
    if (!accept_token(',')) break;
  }
  if (!accept_keyword(QStringLiteral("AS"))) {
    raise_error(QStringLiteral("Expected AS, e.g. x AS INTEGER"));
    return false;
  }
  // The type comes after all the names, so it is read once into shape and then spread over them.
  // In "a, b(3) AS INTEGER" both members become INTEGER, while b alone keeps its bound.
  TypeMember shape;
  if (!read_member_type(own_type, shape)) return false;
  raise_syntax_error();
  // raise_syntax_error is called on the good path too, so error_flag is what tells whether the
  // rest of the statement was acceptable.
  if (error_flag) return false;
  for (TypeMember& member : read) {
    member.is_string = shape.is_string;
    member.is_integer = shape.is_integer;
    member.is_nested = shape.is_nested;
    member.nested_type = shape.nested_type;
    member.string_length = shape.string_length;
  }
  return true;
}

}  // namespace

// Reads the statements strictly between type_statement and end_statement. The definition is built
// in a local and inserted last, so a fault at any point leaves type_map as it was.
bool prescan_type(int64_t type_statement, int64_t end_statement) {
  ScanState caller = save_scan();
  set_scan_text(statement_table[static_cast<size_t>(type_statement)].statement_text);
  // Steps over the word TYPE itself; the next name read is that of the type.
  read_name();
  QString written;
  const QString name = read_name_written(written);
  const bool well_formed = !name.isEmpty() && at_end_of_statement();
  // The caller's scan position is restored before any test can return, because this runs while the
  // caller is still scanning its own text.
  restore_scan(caller);
  if (!well_formed)
    return type_fault(type_statement, QStringLiteral("Use TYPE name (then the members, then END TYPE)"));
  if (type_map.contains(name))
    return type_fault(type_statement, QStringLiteral("TYPE ") + written + QStringLiteral(" is defined twice"));
  if (type_map.size() >= max_type_count)
    return type_fault(type_statement, QStringLiteral("Too many TYPEs (32 at most)"));

  TypeDefinition definition;
  definition.display_name = written;
  for (int64_t i = type_statement + 1; i < end_statement; ++i) {
    std::vector<TypeMember> read;
    const bool ok = read_member_statement(statement_table[static_cast<size_t>(i)].statement_text, name, read);
    restore_scan(caller);
    // read_member_statement has only raised the error. Passing error_message on to type_fault
    // attaches it to the member's own statement i rather than to the TYPE line.
    if (!ok) return type_fault(i, error_message);
    for (const TypeMember& member : read) {
      // Members are added one at a time, so this also finds a name repeated within one statement,
      // as in "x, x AS FLOAT".
      for (const TypeMember& listed : definition.members)
        if (listed.name == member.name)
          return type_fault(i, QStringLiteral("Member ") + member.display_name + QStringLiteral(" is in TYPE ") +
                                   written + QStringLiteral(" twice"));
      if (static_cast<int64_t>(definition.members.size()) >= max_type_members)
        return type_fault(i, QStringLiteral("Too many members in TYPE ") + written + QStringLiteral(" (16 at most)"));
      definition.members.push_back(member);
    }
  }
  if (definition.members.empty())
    return type_fault(type_statement, QStringLiteral("TYPE ") + written + QStringLiteral(" has no members"));
  type_map.insert(name, definition);
  return true;
}

// ---- making structure variables ----

namespace {

// What a structure would make, measured before anything is made. The walk
// stops once past the entry limit, so nested TYPEs cost no more than that.
struct StructureSize {
  // Counts variables, not elements: one for each structure header and one for each plain member or
  // member array. For DIM a(10) AS a type with members x and y this is 3, whatever the bound.
  int64_t entries = 0;
  int64_t element_slots = 0;
  int64_t slot_bytes = 0;  // the member arrays' slots' share of the data budget
  bool member_array_in_array = false;
  bool type_missing = false;
};

int64_t add_saturating(int64_t a, int64_t b) { return a > INT64_MAX - b ? INT64_MAX : a + b; }

// Follows the same branches as make_structure without declaring anything; a change to one needs
// the same change in the other. is_array and the bounds describe the structure around the members,
// which plain nested structures inherit.
void measure_structure(const QString& type_name, bool is_array, int64_t dimensions, int64_t bound_1, int64_t bound_2,
                       StructureSize& size) {
  auto type = type_map.constFind(type_name);
  if (type == type_map.constEnd()) {
    size.type_missing = true;
    return;
  }
  // The header entry, which make_structure names with "{}".
  ++size.entries;
  for (const TypeMember& member : type->members) {
    // Once one of these holds, the totals are incomplete. create_structure_variable therefore
    // tests these three conditions before it uses the slot and byte counts.
    if (size.entries > structure_entry_limit || size.member_array_in_array || size.type_missing) return;
    // is_array is handed down through nested structures, so a member array is found here even when
    // it sits several levels below the array.
    if (member.dimensions > 0 && is_array) {
      size.member_array_in_array = true;
      return;
    }
    if (member.is_nested) {
      // An array of nested structures starts a new array with its own bounds. From here down,
      // is_array is true even if the outer structure is a single one.
      if (member.dimensions > 0)
        measure_structure(member.nested_type, true, member.dimensions, member.upper_bound_1, member.upper_bound_2,
                          size);
      else
        measure_structure(member.nested_type, is_array, dimensions, bound_1, bound_2, size);
      continue;
    }
    ++size.entries;
    int64_t slots_made = 0;
    // A member array has its own bounds. A plain member of a structure array becomes an array with
    // the bounds of the structure, one slot per element.
    if (member.dimensions > 0)
      slots_made = array_slots(member.dimensions, member.upper_bound_1, member.upper_bound_2);
    else if (is_array)
      slots_made = array_slots(dimensions, bound_1, bound_2);
    size.element_slots = add_saturating(size.element_slots, slots_made);
    // Within the slot limit, checked first, this cannot overflow.
    if (slots_made <= array_slot_limit)
      size.slot_bytes = add_saturating(
          size.slot_bytes, slots_made * static_cast<int64_t>(member.is_string ? sizeof(QString) : sizeof(double)));
  }
}

bool declare_member_array(int64_t level, const QString& path, const TypeMember& member, int64_t dimensions,
                          int64_t bound_1, int64_t bound_2) {
  // The "()" entry is the array's header, and set_array_shape gives it its bounds. A header that
  // couldn't be declared ends the expression before it is dereferenced.
  VariableRecord* header = declare_variable(level, path + QStringLiteral("()"), member.is_string, member.is_integer);
  return header && set_array_shape(level, *header, path, dimensions, bound_1, bound_2);
}

// Stores a structure as separate variables with dotted names. A single p with a nested member pos
// holding x gives p{}, p.pos{} and p.pos.x. An array a of the same type gives a{}, a.pos{} and
// a.pos.x(), so each member is one array running parallel to the others. There is no undo, which
// is why create_structure_variable checks all the limits first.
bool make_structure(int64_t level, const QString& name, const QString& type_name, int64_t dimensions, int64_t bound_1,
                    int64_t bound_2) {
  VariableRecord* record = declare_variable(level, name + QStringLiteral("{}"), 1, 0);
  if (!record) return false;
  // The header's text is the type name and its bounds are those of the structure. fill_from_entry
  // later rebuilds a reference from exactly these fields.
  record->text = type_name;
  record->dimensions = dimensions;
  record->upper_bound_1 = bound_1;
  record->upper_bound_2 = dimensions == 2 ? bound_2 : 0;
  // Copied: declaring the members may rehash type_map's neighbours' storage.
  const std::vector<TypeMember> members = type_map.value(type_name).members;
  for (const TypeMember& member : members) {
    const QString path = name + u'.' + member.name;
    bool made = false;
    if (member.is_nested && member.dimensions > 0)
      made = make_structure(level, path, member.nested_type, member.dimensions, member.upper_bound_1,
                            member.upper_bound_2);
    else if (member.is_nested)
      made = make_structure(level, path, member.nested_type, dimensions, bound_1, bound_2);
    else if (member.dimensions > 0)
      made = declare_member_array(level, path, member, member.dimensions, member.upper_bound_1, member.upper_bound_2);
    else if (dimensions > 0)
      made = declare_member_array(level, path, member, dimensions, bound_1, bound_2);
    else
      made = declare_variable(level, path, member.is_string, member.is_integer) != nullptr;
    if (!made) return false;
  }
  return true;
}

// The slots of name's member arrays already in level: declared again (the
// same DIM run a second time), they give their room back first.
int64_t slots_declared_again(int64_t level, const QString& name) {
  int64_t held = 0;
  // The dot keeps other names with the same beginning out: for a, the entry ab.x is not counted.
  const QString prefix = name + u'.';
  const VariableMap& map = variable_level(level);
  for (auto it = map.cbegin(); it != map.cend(); ++it)
    if (it.key().startsWith(prefix) && it.value().elements.get()) held += it.value().elements.get()->slot_count;
  return held;
}

// The same for the data budget: the bytes name's entries in level hold.
int64_t bytes_declared_again(int64_t level, const QString& name) {
  int64_t held = 0;
  const QString prefix = name + u'.', header = name + QStringLiteral("{}");
  const VariableMap& map = variable_level(level);
  for (auto it = map.cbegin(); it != map.cend(); ++it) {
    // Unlike the slot count, the byte count includes the structure's own "{}" header, which the
    // new declaration replaces too.
    if (!it.key().startsWith(prefix) && it.key() != header) continue;
    // An entry and its array block are charged separately, so both are added.
    held += it.value().charge.bytes;
    if (const ArrayBlock* block = it.value().elements.get()) held += block->charge.bytes;
  }
  return held;
}

}  // namespace

// Measures, checks and then declares, in that order. Each refusal raises its error before any
// variable has been touched.
bool create_structure_variable(int64_t level, const QString& name, const QString& type_name, int64_t dimensions,
                               int64_t upper_bound_1, int64_t upper_bound_2) {
  StructureSize size;
  measure_structure(type_name, dimensions > 0, dimensions, upper_bound_1, upper_bound_2, size);
  if (size.type_missing) {
    raise_error(QStringLiteral("Structure type not found"));
    return false;
  }
  if (size.member_array_in_array) {
    raise_error(QStringLiteral("Tarvelo can't make an array of structures whose members are arrays yet"));
    return false;
  }
  // This must precede the two budget tests. The measuring stops beyond this limit, so its totals
  // would be too small, and the product with entry_bytes below relies on a bounded entry count.
  if (size.entries > structure_entry_limit) {
    raise_error(QStringLiteral("Not enough memory for ") + name + QStringLiteral(": a structure may hold at most ") +
                QString::number(structure_entry_limit) + QStringLiteral(" members"));
    return false;
  }
  // The slots this name already holds count as free. With a limit of 1000, 900 held and 50 of
  // those belonging to this name, up to 150 slots are allowed.
  if (size.element_slots > array_slot_limit - array_slots_held + slots_declared_again(level, name)) {
    raise_array_memory_error(name);
    return false;
  }
  if (!data_fits(add_saturating(size.slot_bytes, size.entries * entry_bytes), bytes_declared_again(level, name))) {
    raise_data_memory_error(dimensions > 0 ? name + QStringLiteral("()") : name);
    return false;
  }
  return make_structure(level, name, type_name, dimensions, upper_bound_1, upper_bound_2);
}

// The result tells whether the text was a structure declaration, not whether it worked. False
// leaves the declaration to the caller; true means it was handled here, possibly with error_flag
// set.
bool declare_structure_variable(int64_t level, const QString& name, int64_t dimensions, int64_t upper_bound_1,
                                int64_t upper_bound_2) {
  if (type_map.isEmpty()) return false;
  ScanState start = save_scan();
  if (!accept_keyword(QStringLiteral("AS"))) return false;
  const QString type_name = read_name();
  if (!is_structure_type_name(type_name)) {
    // AS was followed by something other than a TYPE name. The scan goes back before AS so that
    // the caller can read the type itself.
    restore_scan(start);
    return false;
  }
  if (!create_structure_variable(level, name, type_name, dimensions, upper_bound_1, upper_bound_2)) return true;
  if (!accept_token('=')) return true;
  if (!accept_token('(')) {
    raise_error(QStringLiteral("Expected '(' for structure initialisation"));
    return true;
  }
  // Describes the new variable as a reference, so the initial values can use the same listing
  // order as every other operation on structures.
  StructRef whole;
  whole.level = level;
  whole.base_path = name;
  whole.type_name = type_name;
  whole.all_elements = dimensions > 0 ? 1 : 0;
  whole.dimensions = dimensions;
  whole.upper_bound_1 = upper_bound_1;
  whole.upper_bound_2 = upper_bound_2;
  std::vector<MemberPath> paths;
  // For an array the values go element by element. Two elements with members x and y take four
  // values: x and y of the first, then x and y of the second.
  list_structure_members(whole, paths);
  for (size_t k = 0; k < paths.size(); ++k) {
    // A comma is required before each value but the first, so a list that ends early is noticed
    // here.
    if (k >= 1 && !accept_token(',')) {
      raise_error(QStringLiteral("Not enough initialisation values"));
      return true;
    }
    ValueRecord value;
    evaluate_expression(value);
    if (error_flag) return true;
    // Each value is stored as soon as it is evaluated. Values read before an error therefore stay
    // in the variable.
    store_variable_by_name(level, paths[k].key, paths[k].kind, paths[k].is_integer, value);
    if (error_flag) return true;
  }
  // All the places are filled by now, so another comma can only announce a value too many.
  if (accept_token(',')) {
    raise_error(QStringLiteral("Too many initialisation values"));
    return true;
  }
  if (!accept_token(')')) raise_error(QStringLiteral("Expected )"));
  return true;
}

// ---- member paths ----

static QString element_suffix(int64_t dimensions, int64_t upper_bound_1, int64_t k) {
  // An empty name leaves just the index part of the key, which can then be appended to any
  // member's path.
  return element_key_from_index(QString(), dimensions, upper_bound_1, k);
}

// The index goes after the last member name, not after the array's name: a(2).pos.x is listed
// under the key a.pos.x(2). This matches the parallel arrays that make_structure declares. suffix
// is empty for a single structure.
void expand_type_members(const QString& base, const QString& suffix, const QString& type_name,
                         std::vector<MemberPath>& paths) {
  auto type = type_map.constFind(type_name);
  if (type == type_map.constEnd()) return;
  for (const TypeMember& member : type->members) {
    const QString path = base + u'.' + member.name;
    // With an index already in suffix, the member belongs to one element of a surrounding array
    // and is listed once. Without one, a member array is spread out into all its elements.
    const bool each_element = member.dimensions > 0 && suffix.isEmpty();
    const int64_t count =
        each_element ? array_element_count(member.dimensions, member.upper_bound_1, member.upper_bound_2) : 1;
    for (int64_t k = 0; k < count; ++k) {
      const QString at = each_element ? element_suffix(member.dimensions, member.upper_bound_1, k) : suffix;
      // The element's index travels down as the suffix of the nested members. Element 3 of a
      // nested array pts gives keys such as p.pts.x(3).
      if (member.is_nested)
        expand_type_members(path, at, member.nested_type, paths);
      else
        paths.push_back({path + at, member.is_string, member.is_integer});
    }
  }
}

// Replaces whatever paths held. For a whole array the outer loop runs over the elements and the
// inner one over the members, which is the order initial values and copies rely on.
void list_structure_members(const StructRef& ref, std::vector<MemberPath>& paths) {
  paths.clear();
  if (!ref.all_elements) {
    expand_type_members(ref.base_path, ref.index_suffix, ref.type_name, paths);
    return;
  }
  const int64_t count = array_element_count(ref.dimensions, ref.upper_bound_1, ref.upper_bound_2);
  for (int64_t k = 0; k < count; ++k)
    expand_type_members(ref.base_path, element_suffix(ref.dimensions, ref.upper_bound_1, k), ref.type_name, paths);
}

// ---- references ----

static void fill_from_entry(StructRef& ref, int64_t level, const QString& base, const VariableRecord& entry) {
  ref.level = level;
  ref.base_path = base;
  // make_structure keeps the type name in the header's text.
  ref.type_name = entry.text;
  ref.dimensions = entry.dimensions;
  ref.upper_bound_1 = entry.upper_bound_1;
  ref.upper_bound_2 = entry.upper_bound_2;
}

// Returns 1 for a structure, one element or a whole array, and 2 for NAME().MEMBER with the name
// in member_name. 0 means something else, or an error when error_flag is set. Callers must check
// error_flag on 0, because the scan goes back to the start only when the text is simply not a
// structure.
int parse_structure_reference(StructRef& ref) {
  ref = StructRef();
  if (type_map.isEmpty()) return 0;
  ScanState start = save_scan();
  if (!is_name_start_char(peek_char())) return 0;
  const QString name = read_name();
  // The "{}" header decides whether the name is a structure, and the level it is found in serves
  // all further lookups.
  const int64_t level = find_variable_scope(name + QStringLiteral("{}"));
  const VariableRecord* entry = find_variable_in_level(level, name + QStringLiteral("{}"));
  if (!entry) {
    restore_scan(start);
    return 0;
  }
  fill_from_entry(ref, level, name, *entry);
  if (ref.dimensions == 0) return 1;
  // The bare name of a structure array is not a reference: an element needs an index and the whole
  // array needs "()".
  if (peek_char() != u'(') {
    restore_scan(start);
    return 0;
  }
  accept_token('(');
  // Empty brackets mean the whole array. The index suffix then stays empty.
  if (accept_token(')')) {
    ref.all_elements = 1;
  } else {
    ref.index_suffix = read_element_suffix(name, ref.dimensions, ref.upper_bound_1, ref.upper_bound_2);
    if (error_flag) return 0;
  }
  if (peek_char() != u'.') return 1;
  accept_token('.');
  const QString member = read_name();
  if (member.isEmpty()) {
    raise_error(QStringLiteral("Structure member name expected after ."));
    return 0;
  }
  // A nested structure has its own header, so a(2).pos becomes a reference with base a.pos and
  // suffix (2). It then works like any other element.
  const QString nested_key = name + u'.' + member + QStringLiteral("{}");
  if (const VariableRecord* nested = find_variable_in_level(level, nested_key)) {
    const QString suffix = ref.index_suffix;
    const int64_t all = ref.all_elements;
    fill_from_entry(ref, level, name + u'.' + member, *nested);
    ref.index_suffix = suffix;
    ref.all_elements = all;
    return 1;
  }
  // One member across all elements, the form struct_sort takes.
  if (ref.all_elements) {
    ref.member_name = member;
    return 2;
  }
  // One element's plain member, such as a(2).x, is an ordinary value and not a structure. The scan
  // goes back so that it can be read as a variable.
  restore_scan(start);
  return 0;
}

// Turns a reference of the NAME().MEMBER form into the header of that member's array. A nested
// member has no such array header and ends in the first error.
VariableRecord* find_member_array(const StructRef& ref, QString* header_name) {
  const QString name = ref.base_path + u'.' + ref.member_name;
  VariableRecord* header = header_in_level(ref.level, name);
  if (!header) {
    raise_error(QStringLiteral("Member not found in structure"));
    return nullptr;
  }
  if (ref.dimensions != 1) {
    raise_error(QStringLiteral("Expected a one-dimensional structure array"));
    return nullptr;
  }
  if (header_name) *header_name = name;
  return header;
}

// Resolves NAME(index).MEMBER to one element of the member's array. The result is empty when an
// error was raised, and key_out and level_out are then left alone; either may be null.
VariablePlace struct_array_member_reference(const QString& name, QString* key_out, int64_t* level_out) {
  const int64_t level = find_variable_scope(name + QStringLiteral("{}"));
  const VariableRecord* entry = find_variable_in_level(level, name + QStringLiteral("{}"));
  if (!entry) {
    raise_error(array_not_declared_text(name));
    return {};
  }
  if (entry->dimensions == 0) {
    raise_error(name + QStringLiteral(" is a structure, not an array"));
    return {};
  }
  // The bounds are copied before the index expressions are evaluated. entry isn't used after that,
  // so it needn't survive what the expressions may do to the variables.
  const int64_t dimensions = entry->dimensions, bound_1 = entry->upper_bound_1, bound_2 = entry->upper_bound_2;
  accept_token('(');
  const QString suffix = read_element_suffix(name, dimensions, bound_1, bound_2);
  if (error_flag) return {};
  // An element without a member has no single value, so the message shows the form to use with the
  // index as it was evaluated.
  if (peek_char() != u'.') {
    raise_error(name + suffix + QStringLiteral(" is a structure: use a member, e.g. ") + name + suffix +
                QStringLiteral(".name"));
    return {};
  }
  accept_token('.');
  const QString member = read_name();
  const QString path = name + u'.' + member;
  VariableRecord* header = member.isEmpty() ? nullptr : header_in_level(level, path);
  if (!header) {
    // Tells a nested structure from an unknown name, because the first exists but needs one more
    // member to name a value.
    if (!member.isEmpty() && find_variable_in_level(level, path + QStringLiteral("{}")))
      raise_error(path + QStringLiteral(" is a structure: use one of its members"));
    else
      raise_error(QStringLiteral("Unknown structure member ") + member);
    return {};
  }
  QString array_name;
  int64_t given = 0, first = 0, second = 0;
  // The key is taken apart again to get the index numbers, since read_element_suffix returns them
  // as text and make_element wants them as integers.
  parse_element_key(path + suffix, array_name, given, first, second);
  VariablePlace place = make_element(header, path, given, first, second);
  if (!place) return place;
  if (key_out) *key_out = path + suffix;
  if (level_out) *level_out = level;
  return place;
}

// ---- copying ----

bool list_member_pairs(const StructRef& first, const StructRef& second, std::vector<MemberPath>& first_paths,
                       std::vector<MemberPath>& second_paths) {
  // The same type gives both lists the same members in the same order, so entries with equal
  // positions belong together. The lists can still differ in length when the arrays differ in
  // size.
  if (first.type_name != second.type_name) {
    raise_error(QStringLiteral("Structure type mismatch"));
    return false;
  }
  list_structure_members(first, first_paths);
  list_structure_members(second, second_paths);
  return true;
}

void copy_structure_members(const StructRef& destination, const StructRef& source) {
  std::vector<MemberPath> to, from;
  if (!list_member_pairs(destination, source, to, from)) return;
  // The shorter list sets the limit. With two plain members, copying five elements into a
  // one-dimensional array of three pairs 10 paths with 6, so the first three elements are copied
  // and the rest are ignored.
  const size_t count = std::min(to.size(), from.size());
  for (size_t k = 0; k < count && !error_flag; ++k) {
    ValueRecord value;
    read_variable_value(source.level, from[k].key, from[k].kind, value);
    store_variable_by_name(destination.level, to[k].key, to[k].kind, to[k].is_integer, value);
  }
}

// Returns true when the statement was a structure assignment, even a failed one. On false the scan
// is back at the start, so the statement can be tried as something else.
bool assign_structure(const QString&) {
  if (type_map.isEmpty()) return false;
  ScanState start = save_scan();
  StructRef left;
  // A result of 2, a member across all elements, is turned away here as well.
  if (parse_structure_reference(left) != 1) {
    if (error_flag) return true;
    restore_scan(start);
    return false;
  }
  // A structure without = after it is left to the caller, not reported here.
  if (!accept_token('=')) {
    restore_scan(start);
    return false;
  }
  if (left.all_elements) {
    raise_error(QStringLiteral("Use STRUCT COPY to copy a whole array of structures"));
    return true;
  }
  StructRef right;
  if (parse_structure_reference(right) != 1 || right.all_elements) {
    if (!error_flag)
      raise_error(QStringLiteral("Expected a structure (of type ") + left.type_name + QStringLiteral(") after ="));
    return true;
  }
  // The end of the statement is checked before copying, so trailing text doesn't leave the left
  // side changed.
  raise_syntax_error();
  if (!error_flag) copy_structure_members(left, right);
  return true;
}

bool bound_of_structure_array(ValueRecord& out) {
  if (type_map.isEmpty()) return false;
  ScanState start = save_scan();
  StructRef ref;
  // Only the NAME() form is handled here. A single element or an ordinary array goes back to the
  // caller with the scan restored.
  if (parse_structure_reference(ref) != 1 || !ref.all_elements) {
    if (!error_flag) restore_scan(start);
    return false;
  }
  // Without a second argument the bound of the first dimension is given.
  int64_t dimension = 1;
  if (accept_token(',')) {
    dimension = rounded_integer(evaluate_number());
    if (error_flag) return true;
  }
  double bound = 0;
  // Dimension 0 asks for the lowest index, which is the same for all arrays.
  if (dimension == 0)
    bound = static_cast<double>(option_base);
  else if (dimension == 1)
    bound = static_cast<double>(ref.upper_bound_1);
  else if (dimension == 2 && ref.dimensions == 2)
    bound = static_cast<double>(ref.upper_bound_2);
  else {
    raise_error(ref.base_path + QStringLiteral("() has no dimension ") + QString::number(dimension));
    return true;
  }
  set_number_value(out, bound);
  return true;
}

// ---- structures as arguments ----

static const QString structure_argument_mark = QStringLiteral("{S}");

bool parse_structure_argument(ValueRecord& out) {
  if (type_map.isEmpty()) return false;
  ScanState start = save_scan();
  StructRef ref;
  // Result 2 is not accepted, so NAME().MEMBER falls through to the restore below and is left to
  // the caller.
  if (parse_structure_reference(ref) == 1) {
    out = ValueRecord();
    // Packs the reference into ref_name as four fields separated by tabs. Element 2 of an array a
    // of type P becomes {S}a, (2), P and 0. The mark at the front tells it from other references,
    // and the level goes into ref_level.
    out.ref_name = structure_argument_mark + ref.base_path + u'\t' + ref.index_suffix + u'\t' + ref.type_name + u'\t' +
                   (ref.all_elements ? u'1' : u'0');
    out.ref_level = ref.level;
    return true;
  }
  if (error_flag) return true;
  restore_scan(start);
  return false;
}

// Unpacks what parse_structure_argument packed. False means that the argument is not a structure
// or that its header is no longer there; no error is raised.
bool structure_argument_reference(const ValueRecord& argument, StructRef& ref) {
  if (!argument.ref_name.startsWith(structure_argument_mark)) return false;
  const QStringList parts = argument.ref_name.mid(structure_argument_mark.size()).split(u'\t');
  if (parts.size() != 4) return false;
  ref = StructRef();
  // Type and bounds are taken from the header as it is now. The packed text supplies the base
  // path, the index suffix and the whole-array mark.
  const VariableRecord* entry = find_variable_in_level(argument.ref_level, parts[0] + QStringLiteral("{}"));
  if (!entry) return false;
  fill_from_entry(ref, argument.ref_level, parts[0], *entry);
  ref.index_suffix = parts[1];
  ref.all_elements = parts[3] == QStringLiteral("1") ? 1 : 0;
  return true;
}

namespace {

// One binding line per member: whole arrays for parallel and member
// arrays, the element's key for a member of one element.
void add_binding_lines(const QString& type_name, const QString& mine, const QString& theirs, const QString& suffix,
                       bool arrays, int64_t caller_level, QString& lines) {
  const std::vector<TypeMember> members = type_map.value(type_name).members;
  const QString level_text = QString::number(caller_level);
  for (const TypeMember& member : members) {
    const QString my_path = mine + u'.' + member.name, their_path = theirs + u'.' + member.name;
    if (member.is_nested) {
      // Below a nested member array everything is stored as arrays, so arrays turns true and stays
      // true for the deeper levels.
      add_binding_lines(member.nested_type, my_path, their_path, suffix, arrays || member.dimensions > 0, caller_level,
                        lines);
    } else if (arrays || member.dimensions > 0) {
      // Whole arrays are bound by their header names, and the suffix plays no part.
      lines += my_path + QStringLiteral("()\t") + level_text + u'\t' + their_path + QStringLiteral("()\n");
    } else {
      // Each line holds the parameter's name, the caller's level and the caller's name. For a
      // parameter q given a(2) from level 1, member x gives q.x, 1 and a.x(2).
      lines += my_path + u'\t' + level_text + u'\t' + their_path + suffix + u'\n';
    }
  }
}

}  // namespace

// Makes the parameter in level, fills it from the argument and returns the lines that link each
// member to the caller's variable. An empty result comes both from an error and from an omitted
// single structure, so error_flag has to tell them apart.
QString bind_structure_argument(int64_t level, const QString& parameter, const QString& type_name, int is_array,
                                const ValueRecord* argument, int64_t argument_number, const QString& procedure) {
  const QString argument_text =
      QStringLiteral("Argument ") + QString::number(argument_number) + QStringLiteral(" of ") + procedure;
  // An omitted single structure becomes a fresh one with nothing to link. An array can't be made
  // up this way, because its bounds come from the argument.
  if (!argument) {
    if (is_array)
      raise_error(argument_text + QStringLiteral(" (a structure array) is missing"));
    else
      create_structure_variable(level, parameter, type_name, 0, 0, 0);
    return QString();
  }
  StructRef source;
  if (!structure_argument_reference(*argument, source)) {
    // The mark shows that a structure was passed, so what failed is finding its variable. Without
    // the mark the argument was never a structure.
    if (argument->ref_name.startsWith(structure_argument_mark))
      raise_error(QStringLiteral("Expected a structure variable"));
    else
      raise_error(argument_text + QStringLiteral(" must be a structure (") + type_name + QStringLiteral(")"));
    return QString();
  }
  if (source.type_name != type_name) {
    raise_error(QStringLiteral("Structure type mismatch: argument ") + QString::number(argument_number) +
                QStringLiteral(" of ") + procedure + QStringLiteral(" must be ") + type_name);
    return QString();
  }
  // This test and the next require the parameter and the argument to be of the same form. After
  // them both lists below cover either one element or a whole array.
  if (is_array && !source.all_elements) {
    raise_error(argument_text + QStringLiteral(" must be a structure array, e.g. name()"));
    return QString();
  }
  if (!is_array && source.all_elements) {
    raise_error(argument_text + QStringLiteral(" is a whole array: pass one element, e.g. name(1)"));
    return QString();
  }
  StructRef mine;
  mine.level = level;
  mine.base_path = parameter;
  mine.type_name = type_name;
  // The parameter takes the bounds of the caller's array. For a single structure they stay 0,
  // which makes create_structure_variable declare plain members.
  if (is_array) {
    mine.all_elements = 1;
    mine.dimensions = source.dimensions;
    mine.upper_bound_1 = source.upper_bound_1;
    mine.upper_bound_2 = source.upper_bound_2;
  }
  if (!create_structure_variable(level, parameter, type_name, mine.dimensions, mine.upper_bound_1, mine.upper_bound_2))
    return QString();
  // The type and bounds agree by now, so both lists have the same order and position k is the same
  // member on each side.
  std::vector<MemberPath> to, from;
  list_structure_members(mine, to);
  list_structure_members(source, from);
  for (size_t k = 0; k < std::min(to.size(), from.size()); ++k) {
    // A member the caller has not made yet is made, so it can be written back.
    VariablePlace theirs = make_place_in_level(source.level, from[k].key, from[k].kind, from[k].is_integer);
    if (error_flag) return QString();
    ValueRecord value;
    place_to_value(theirs, value);
    // The parameter holds its own copy of each value, separate from the caller's variable.
    store_variable_by_name(level, to[k].key, to[k].kind, to[k].is_integer, value);
    if (error_flag) return QString();
  }
  QString lines;
  // Built after the copying has succeeded, so an argument that failed halfway gives no links.
  add_binding_lines(type_name, parameter, source.base_path, source.index_suffix, is_array != 0, source.level, lines);
  return lines;
}

}  // namespace tarvelo
