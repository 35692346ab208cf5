#pragma once
#include <QMap>
#include <QString>

namespace tarvelo {

struct VariableRecord;

// VAR SAVE, VAR RESTORE and VAR CLEAR, and the file that keeps the saved
// variables in the flash folder (savedvars.txt): one line per store key,
// eight TAB-separated fields, UTF-8 without a mark, CR LF after each line.

// Key (field 1) to the rest of its line (fields 2 to 8 joined by TAB).
using SavedVariables = QMap<QString, QString>;

// The saved variables may need at most this much: key, text and 8 per line.
constexpr int64_t saved_variables_limit = 16384;

void var_command(const QString& rest);

QString savedvars_path();
// Empties map, then fills it from the file; no file leaves it empty.
void read_savedvars(SavedVariables& map);
// The size check, then the whole file atomically; false with the error
// raised (the old file stays).
bool write_saved_variables(const SavedVariables& map);
// Fields 2 to 8 of a record.
QString saved_variable_text(const VariableRecord& record);
QString hex_encode_text(const QString& text);
// Four hex digits a character; false for anything else.
bool hex_decode_text(const QString& hex, QString& text);
// Removed when a different program replaces the one in memory.
void delete_savedvars();

}  // namespace tarvelo
