#pragma once
#include <cstdint>
#include <QByteArray>
#include <QString>
#include "interpreter/immediate.h"

namespace tarvelo {

// Entry points of interpreter features that are not built yet; each refuses
// with the not-simulated message until its own file replaces it.
void prompt_command(const QString& keyword, const QString& rest);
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

// Files and COM channels for PRINT #: until they exist no file can be open.
int64_t read_open_file_number();
void write_to_channel(int64_t channel, const QString& text);
// Closes file number n whatever it is (every run starts and ends so).
void close_file_number(int64_t n);

// The open-file layer's byte transfers for STRUCT SAVE and LOAD and LINPUT: until
// it exists no file can be open, so they refuse as OPEN does.
// Kind of an open file number: 0 closed, 1 disk file, 2 COM port.
int64_t file_kind_of(int64_t file_number);
// Writes bytes at the file's position; false after an error.
bool file_write_bytes(int64_t file_number, const QByteArray& bytes);
// Reads up to count bytes from the file's position; false after an error.
bool file_read_bytes(int64_t file_number, int64_t count, QByteArray* bytes);

// The flash folder's saved-variables file of VAR SAVE: removed when another
// program is opened or loaded.
void delete_savedvars();

}  // namespace tarvelo
