// A network log shown in an editor control, kept in step with the log by
// the lines that changed, so a busy log costs its new lines, never the
// two thousand it keeps. The logs themselves are network_log's.

#include "network/log_view.h"
#include "platform/desktop.h"

namespace tarvelo {

QString shown_log_line(const QString& line) {
  if (line.size() <= shown_line_limit) return line;
  qsizetype cut = shown_line_limit;
  if (line[cut - 1].isHighSurrogate()) --cut;
  return line.left(cut) + QChar(0x2026);
}

static int64_t lines_added(const NetworkLog& log) { return log.dropped + static_cast<int64_t>(log.lines.size()); }

static void fill_anew(int control, const NetworkLog& log, LogView& view) {
  QStringList lines = log_lines(log);
  for (QString& line : lines) line = shown_log_line(line);
  set_control_text(control, lines.join(u'\n'));
  view.editor_lines = lines.size();
}

static void append_line(int control, const QString& line, LogView& view) {
  if (view.editor_lines == 0) set_control_text(control, shown_log_line(line));
  else editor_append_line(control, shown_log_line(line));
  ++view.editor_lines;
}

void follow_network_log(int control, const NetworkLog& log, LogView& view) {
  if (!control_exists(control) || log.serial == view.serial) return;
  const int64_t added = lines_added(log) - view.added;
  const int64_t dropped = log.dropped - view.dropped;
  const int64_t kept = static_cast<int64_t>(log.lines.size());
  if (added < 0 || dropped < 0 || added > kept || view.serial < 0) {
    fill_anew(control, log, view);
  } else {
    if (dropped > 0) {
      // The lines let go leave the top; the last of them (or the old
      // count line) becomes the new count line.
      const int64_t had_count_line = view.dropped > 0 ? 1 : 0;
      const int64_t removed = had_count_line + dropped - 1;
      if (removed > 0) editor_remove_first_lines(control, static_cast<int>(removed));
      view.editor_lines -= removed;
      editor_set_line(control, 0, dropped_line(log.dropped));
    }
    for (int64_t i = kept - added; i < kept; ++i) append_line(control, log.lines[static_cast<size_t>(i)], view);
  }
  if (log.lines.empty() && log.dropped == 0) {
    set_control_text(control, QString());
    view.editor_lines = 0;
  }
  editor_scroll_to_end(control);
  view.serial = log.serial;
  view.added = lines_added(log);
  view.dropped = log.dropped;
}

}  // namespace tarvelo
