// Interpreter commands whose features are not built yet.

#include "interpreter/interpreter_seams.h"
#include "interpreter/not_simulated.h"
#include "interpreter/errors.h"
#include "interpreter/evaluator.h"
#include "interpreter/variables.h"

namespace tarvelo {

void prompt_command(const QString& keyword, const QString& rest) { raise_not_simulated(keyword); }
void var_command(const QString& rest) { raise_not_simulated(QStringLiteral("VAR")); }
void input_from_file(const QString& rest, int line_mode) { raise_not_simulated(line_mode ? QStringLiteral("LINE INPUT #") : QStringLiteral("INPUT #")); }
void open_command(const QString& rest) { raise_not_simulated(QStringLiteral("OPEN")); }
void close_command(const QString& rest) { raise_not_simulated(QStringLiteral("CLOSE")); }
void seek_command(const QString& rest) { raise_not_simulated(QStringLiteral("SEEK")); }


void file_function(const QString& name, ValueRecord& out) { raise_function_not_simulated(name); }

}  // namespace tarvelo

#include "interpreter/console.h"
#include "interpreter/program.h"

namespace tarvelo {

int64_t read_open_file_number() {
  raise_not_simulated(QStringLiteral("OPEN"));
  return 0;
}
void write_to_channel(int64_t, const QString&) { raise_not_simulated(QStringLiteral("OPEN")); }
void close_file_number(int64_t) {}

int64_t file_kind_of(int64_t) { return 0; }
bool file_write_bytes(int64_t, const QByteArray&) {
  raise_not_simulated(QStringLiteral("OPEN"));
  return false;
}
bool file_read_bytes(int64_t, int64_t, QByteArray*) {
  raise_not_simulated(QStringLiteral("OPEN"));
  return false;
}

// No flash folder yet, so there is no saved-variables file to remove.
void delete_savedvars() {}

}  // namespace tarvelo
