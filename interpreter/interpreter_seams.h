#pragma once
#include <cstdint>
#include <QByteArray>
#include <QString>
#include "interpreter/immediate.h"

namespace tarvelo {

// Entry points of interpreter features that are not built yet; each refuses
// with the not-simulated message until its own file replaces it.
void prompt_command(const QString& keyword, const QString& rest);
void struct_command(const QString& rest);
void var_command(const QString& rest);
void input_from_file(const QString& rest, int line_mode);
void open_command(const QString& rest);
void close_command(const QString& rest);
void seek_command(const QString& rest);

// Names the evaluator hands to features not built yet. Each reads its own
// brackets and arguments from the scan position after the name; until its
// feature is built it raises name + " is a function that Tarvelo does not
// simulate yet".
struct ValueRecord;
struct VariableRecord;
struct VariablePlace;
void file_function(const QString& name, ValueRecord& out);
void struct_function(ValueRecord& out);
// BOUND of a whole array of structures, NAME() [, d]: gives true with the
// bound in out (or the error raised); false, nothing read, for anything
// else. Until structures exist nothing is a structure array.
bool bound_of_structure_array(ValueRecord& out);
// An element of an array of structures, NAME(i).MEMBER: the member's place.
VariablePlace struct_array_member_reference(const QString& name, QString* key_out, int64_t* level_out);

// Files and COM channels for PRINT #: until they exist no file can be open.
int64_t read_open_file_number();
// Kind of an open file number: 0 closed, 1 disk file, 2 COM port.
int64_t file_kind_of(int64_t file_number);
// Reads up to count bytes from the file's position (fewer at its end),
// one character per byte; false after raising the file's error.
bool file_read_bytes(int64_t file_number, int64_t count, QByteArray* bytes);
void write_to_channel(int64_t channel, const QString& text);
// Closes file number n whatever it is (every run starts and ends so).
void close_file_number(int64_t n);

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
