#pragma once
#include <cstdint>
#include <vector>
#include <QHash>
#include <QString>
#include "interpreter/evaluator.h"
#include "interpreter/variables.h"

namespace tarvelo {

// Structure types and structure variables. A structure is no object of its
// own in the store: its level's map holds NAME{} (kind string, text the
// TYPE's name, the structure's dimensions and bounds) and one ordinary
// variable per member under NAME.MEMBER (nested: NAME.INNER.MEMBER). A
// member of an array of structures is a parallel dense array NAME.MEMBER()
// with the structure's bounds, so NAME(i).MEMBER is element i of it.

constexpr int64_t max_type_count = 32;
constexpr int64_t max_type_members = 16;
// Entries (structure headers, members, member arrays) one structure
// variable may make: nested TYPEs multiply, and this stops them before
// anything is made. The elements of arrays count against array_slot_limit.
constexpr int64_t structure_entry_limit = 65536;

struct TypeMember {
  QString name;          // upper case
  QString display_name;  // as written
  int64_t is_string = 0;
  int64_t is_integer = 0;
  int64_t is_nested = 0;
  QString nested_type;  // upper case, empty unless nested
  int64_t dimensions = 0;
  int64_t upper_bound_1 = 0;
  int64_t upper_bound_2 = 0;
  int64_t string_length = 255;
};

struct TypeDefinition {
  QString display_name;
  std::vector<TypeMember> members;
};

// Keyed by the upper-case TYPE name; rebuilt at every preparation.
extern QHash<QString, TypeDefinition> type_map;
// The statement prescan_type last reported its fault at.
extern int64_t type_fault_statement;

struct StructRef {
  int64_t level = 0;
  QString base_path;     // NAME, or NAME.INNER for a nested structure
  QString index_suffix;  // "", "(i)" or "(i,j)"
  QString type_name;
  int64_t all_elements = 0;  // NAME()
  int64_t dimensions = 0;
  int64_t upper_bound_1 = 0;
  int64_t upper_bound_2 = 0;
  QString member_name;  // NAME().MEMBER
};

struct MemberPath {
  QString key;
  int64_t kind = 0;
  int64_t is_integer = 0;
};

void clear_type_map();
// The first later statement that reads END TYPE; 0 when none.
int64_t find_end_type(int64_t type_statement);
// Reads the TYPE block into type_map; false after reporting the fault at
// its statement (type_fault_statement).
bool prescan_type(int64_t type_statement, int64_t end_statement);
bool is_structure_type_name(const QString& name);

// Makes the structure NAME{} of TYPE type_name and all its members in
// level; false after an error (a refused size makes nothing).
bool create_structure_variable(int64_t level, const QString& name, const QString& type_name, int64_t dimensions,
                               int64_t upper_bound_1, int64_t upper_bound_2);
// DIM / LOCAL name[(bounds)] AS typename [= (values)], the scan position
// after the bounds: false (nothing read) when no TYPE name follows AS.
bool declare_structure_variable(int64_t level, const QString& name, int64_t dimensions, int64_t upper_bound_1,
                                int64_t upper_bound_2);

// 0 no structure (scan position restored), 1 a structure, element, nested
// structure or whole array NAME(), 2 the form NAME().MEMBER.
int parse_structure_reference(StructRef& ref);
// The member array of NAME().MEMBER (one-dimensional only); nullptr after
// raising the message.
VariableRecord* find_member_array(const StructRef& ref, QString* header_name = nullptr);
// NAME(i).MEMBER, the scan position at "(": the member element's place.
VariablePlace struct_array_member_reference(const QString& name, QString* key_out, int64_t* level_out);

void expand_type_members(const QString& base, const QString& suffix, const QString& type_name,
                         std::vector<MemberPath>& paths);
void list_structure_members(const StructRef& ref, std::vector<MemberPath>& paths);
// Both references' member paths, walked in step by copies and swaps; false
// ("Structure type mismatch") when their TYPEs differ.
bool list_member_pairs(const StructRef& first, const StructRef& second, std::vector<MemberPath>& first_paths,
                       std::vector<MemberPath>& second_paths);
void copy_structure_members(const StructRef& destination, const StructRef& source);
// A = B between structures: true when the statement was one (done or failed).
bool assign_structure(const QString& text);
// BOUND(NAME() [, d]) of an array of structures, the scan position after
// "(": true (out set) when the argument was one.
bool bound_of_structure_array(ValueRecord& out);

// A structure call argument in the "{S}" form: true when one was read (or
// its reading raised an error), false with the scan position unchanged.
bool parse_structure_argument(ValueRecord& out);
// Binds a structure parameter of the new call level; gives the binding
// lines (parameter key, TAB, caller level, TAB, caller key, LF).
QString bind_structure_argument(int64_t level, const QString& parameter, const QString& type_name, int is_array,
                                const ValueRecord* argument, int64_t argument_number, const QString& procedure);
// The "{S}" form read back into a reference; false when it is not one.
bool structure_argument_reference(const ValueRecord& argument, StructRef& ref);

}  // namespace tarvelo
