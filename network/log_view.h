#pragma once
#include <cstdint>
#include "network/network_log.h"

namespace tarvelo {

// What a read-only editor control shows of a NetworkLog: the log's serial
// when it was last brought up to date, how many lines had been added and
// dropped by then, and how many lines the editor holds.
struct LogView {
  int64_t serial = -1;
  int64_t added = 0;
  int64_t dropped = 0;
  int64_t editor_lines = 0;
};

// Brings the editor up to the log: the lines added since are appended and
// the lines the log let go are taken from the top, with the one
// "(N earlier lines dropped)" line before the rest; the editor is filled
// anew only when the log was emptied or moved on by more than it holds.
// Nothing when the control does not exist.
void follow_network_log(int control, const NetworkLog& log, LogView& view);

// A line as the view shows it: one longer than shown_line_limit
// characters is cut there and ends in "…" (the log and its file keep it
// whole), so a huge message cannot stall the editor's layout.
constexpr qsizetype shown_line_limit = 2000;
QString shown_log_line(const QString& line);

}  // namespace tarvelo
