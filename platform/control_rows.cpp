// The one control-row type's maker: every window's controls are rows, made
// in order and placed for the window's inner size, their anchored edges
// measured from the far side so a resized window keeps them in place.

#include "platform/control_rows.h"
#include <algorithm>
#include <QString>
#include "platform/desktop.h"

namespace tarvelo {

void make_control_rows(int window, std::span<const ControlRow> rows) {
  for (const ControlRow& row : rows) {
    create_control(row.control, window, row.kind, -1, QString::fromUtf8(row.text));
    if (row.tooltip && *row.tooltip) set_control_tooltip(row.control, QString::fromUtf8(row.tooltip));
    if (row.accessible_name && *row.accessible_name)
      set_control_accessible_name(row.control, QString::fromUtf8(row.accessible_name));
  }
  place_control_rows(window, rows);
}

void place_control_rows(int window, std::span<const ControlRow> rows) {
  const DesktopRect inner = window_inner_rect(window);
  for (const ControlRow& row : rows) {
    if (!control_exists(row.control)) continue;
    const int x = row.anchors & anchor_right ? inner.width - row.x : row.x;
    const int y = row.anchors & anchor_bottom ? inner.height - row.y : row.y;
    const int width = row.anchors & stretch_width ? inner.width - row.width : row.width;
    const int height = row.anchors & stretch_height ? inner.height - row.height : row.height;
    set_control_rect(row.control, x, y, std::max(width, 0), std::max(height, 0));
  }
}

}  // namespace tarvelo
