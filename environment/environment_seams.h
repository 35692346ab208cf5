#pragma once
#include <cstdint>
#include <QString>

namespace tarvelo {

// Development-environment entry points that are not built yet.
void refresh_variables_view();
void trace_command(const QString& rest);
void record_trace_line(int64_t source_line);

}  // namespace tarvelo
