#pragma once
#include <cstdint>
#include <QString>

namespace tarvelo {

// The one pending error: the first raise_error wins until a new unit of work
// clears error_flag.
extern int error_flag;
extern QString error_message;
extern int64_t error_line;

int raise_error(const QString& message);
inline void clear_error() { error_flag = 0; }
void reset_errors();

// "Line 12", or "Library line 12" for the negative lines of the library.
QString line_label_text(int64_t source_line);

}  // namespace tarvelo
