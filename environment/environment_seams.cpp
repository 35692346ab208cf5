// Development-environment entry points until their own files exist.

#include "environment/environment_seams.h"
#include "interpreter/not_simulated.h"

namespace tarvelo {

void refresh_variables_view() {}
void trace_command(const QString&) { raise_not_simulated(QStringLiteral("TRACE")); }
void record_trace_line(int64_t) {}

}  // namespace tarvelo
