#pragma once
#include <cstdint>
#include <QString>
#include "interpreter/files.h"
#include "interpreter/immediate.h"

namespace tarvelo {

// Entry points of interpreter features that are not built yet; each refuses
// with the not-simulated message until its own file replaces it.
void prompt_command(const QString& keyword, const QString& rest);
void struct_command(const QString& rest);
void var_command(const QString& rest);
void longstring_command(const QString& rest);

// Names the evaluator hands to features not built yet. Each reads its own
// brackets and arguments from the scan position after the name; until its
// feature is built it raises name + " is a function that Tarvelo does not
// simulate yet".
struct ValueRecord;
struct VariableRecord;
struct VariablePlace;
void evaluate_bin2str(const QString& name, ValueRecord& out);
void evaluate_array_function(const QString& name, ValueRecord& out);
void struct_function(ValueRecord& out);
// An element of an array of structures, NAME(i).MEMBER: the member's place.
VariablePlace struct_array_member_reference(const QString& name, QString* key_out, int64_t* level_out);


// Structure types, read while the blocks are matched. find_end_type gives
// the index of the TYPE's END TYPE (0 when none); prescan_type reads the
// block into the type table and reports its own fault at its statement.
void clear_type_map();
int64_t find_end_type(int64_t type_statement);
bool prescan_type(int64_t type_statement, int64_t end_statement);
// DIM name AS typename: declares the structure and gives true; false (and
// nothing read) when the declaration does not name a TYPE.
bool declare_structure_variable(int64_t level, const QString& name, int64_t dimensions,
                                int64_t upper_bound_1, int64_t upper_bound_2);

// A structure assignment (A = B between structures): true when it was one.
bool assign_structure(const QString& text);

// Structures as call arguments and parameters. parse_structure_argument
// reads a structure reference at the scan position into the "{S}" form and
// gives true, or gives false with the scan position unchanged.
bool parse_structure_argument(ValueRecord& out);
bool is_structure_type_name(const QString& name);
// Binds a structure parameter of a new call level; gives the binding lines
// (parameter key, TAB, caller level, TAB, caller key, LF), empty on error.
QString bind_structure_argument(int64_t level, const QString& parameter, const QString& type_name, int is_array,
                                const ValueRecord* argument, int64_t argument_number, const QString& procedure);

// The flash folder's saved-variables file of VAR SAVE: removed when another
// program is opened or loaded.
void delete_savedvars();

}  // namespace tarvelo
