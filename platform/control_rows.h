#pragma once
#include <cstddef>
#include <span>

namespace tarvelo {

// How a control follows a window that is resized. With no anchor the
// row's x, y, width and height are the control's place in the window's
// inner area; each anchor measures one of them from the far edge instead.
enum ControlAnchor {
  anchor_none = 0,
  anchor_right = 1,     // x counts back from the inner area's right edge
  anchor_bottom = 2,    // y counts back from its bottom edge
  stretch_width = 4,    // the width is the inner width less the row's width
  stretch_height = 8,   // the height is the inner height less the row's height
};

// One control of a window: its number, kind (ControlKind, platform/desktop.h),
// text, place and anchors, tooltip and the name a screen reader gives it
// (when it differs from the text). Every window's controls are rows of this
// type, made by make_control_rows in row order (a frame before the boxes
// that stand on it) and placed again by place_control_rows after a resize.
struct ControlRow {
  int control = 0;
  int kind = 0;
  const char* text = "";
  int x = 0, y = 0, width = 0, height = 0;
  int anchors = anchor_none;
  const char* tooltip = nullptr;
  const char* accessible_name = nullptr;
};

// Places of a grid of buttons of one size, numbered from first, `columns`
// to a row and `gap` apart across and down.
struct ButtonGrid {
  int first = 0;
  int columns = 1;
  int left = 0, top = 0, width = 0, height = 0, gap_x = 0, gap_y = 0;
};
// Button k of the grid (its text is set after it is made).
constexpr ControlRow grid_button_row(const ButtonGrid& grid, int k, int kind) {
  return {grid.first + k, kind, "", grid.left + (k % grid.columns) * (grid.width + grid.gap_x),
          grid.top + (k / grid.columns) * (grid.height + grid.gap_y), grid.width, grid.height};
}

// Makes the rows' controls in the window's inner area and places them.
void make_control_rows(int window, std::span<const ControlRow> rows);
// Places the rows' controls for the window's inner size now.
void place_control_rows(int window, std::span<const ControlRow> rows);

}  // namespace tarvelo
