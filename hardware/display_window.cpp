// The Display window: two lists to choose the panel and its orientation, the
// info line, and the screen enlarged by pixel replication. The window shows
// the screen at most once per 60 ms tick and only when it changed
// (display_dirty), however many statements drew on it.
//
// Kept: shown_image, the enlarged copy the image control shows, made again
// at each refresh.

#include "hardware/display_window.h"
#include <algorithm>
#include <vector>
#include "environment/menus.h"
#include "environment/numbers.h"
#include "hardware/display.h"
#include "platform/control_rows.h"
#include "platform/desktop.h"

namespace tarvelo {

int display_window_shown = 0;
static QImage shown_image;

static const char* const orientations[] = {"LANDSCAPE", "PORTRAIT", "RLANDSCAPE", "RPORTRAIT"};

// The image's place is set again at each refresh, for the zoomed screen.
static const ControlRow display_control_rows[] = {
    {control_display_panel_label, control_label, "Panel", 8, 12, 40, 18},
    {control_display_panel, control_list_combo, "", 50, 8, 130, 24, anchor_none, nullptr, "Panel"},
    {control_display_orientation, control_list_combo, "", 186, 8, 110, 24, anchor_none, nullptr, "Orientation"},
    {control_display_info, control_label, "", 8, 38, 404, 18},
    {control_display_image, control_image, "", 8, 62, 0, 0, anchor_none, nullptr, "Screen"},
};

void create_display_window() {
  if (!window_exists(window_display)) return;
  make_control_rows(window_display, display_control_rows);
  add_control_item(control_display_panel, QStringLiteral("(none)"));
  for (int row = 1; row <= panel_count; ++row) add_control_item(control_display_panel, panel_table_name(row));
  for (const char* o : orientations) add_control_item(control_display_orientation, QString::fromLatin1(o));
  shown_image = QImage();
  display_window_shown = 0;
  select_display_panel(panel_name, panel_orientation);
}

void show_panel_choice() {
  if (!control_exists(control_display_panel)) return;
  int panel_row = 0;
  for (int row = 1; row <= panel_count; ++row)
    if (panel_table_name(row) == panel_name) panel_row = row;
  set_control_selection(control_display_panel, panel_row);
  int orientation_row = -1;
  for (int row = 0; row < 4; ++row)
    if (panel_orientation == QLatin1String(orientations[row])) orientation_row = row;
  set_control_selection(control_display_orientation, orientation_row);
}

void update_display_info() {
  if (control_exists(control_display_info)) set_control_text(control_display_info, display_info_text());
}

// The room a frame takes around the inner area, about: borders and title.
constexpr int frame_room_width = 16;
constexpr int frame_room_height = 48;

// A window that grows where it stands would reach past the screen's
// bottom edge with a big panel; it moves up (and left) only as far as it
// must to stay whole on its monitor.
static void keep_on_monitor(int width, int height) {
  DesktopRect place = window_place(window_display);
  std::vector<DesktopRect> monitors = monitor_rects();
  if (monitors.empty()) return;
  DesktopRect m = monitors.front();
  for (const DesktopRect& r : monitors)
    if (place.x >= r.x && place.x < r.x + r.width && place.y >= r.y && place.y < r.y + r.height) m = r;
  int x = std::max(m.x, std::min(place.x, m.x + m.width - width - frame_room_width));
  int y = std::max(m.y, std::min(place.y, m.y + m.height - height - frame_room_height));
  if (x != place.x || y != place.y) move_window(window_display, x, y);
}

static void size_inner_area(int width, int height) {
  DesktopRect inner = window_inner_rect(window_display);
  if (inner.width == width && inner.height == height) return;
  set_window_inner_size(window_display, width, height);
  keep_on_monitor(width, height);
}

void refresh_display_window() {
  if (!display_dirty || !display_window_shown || !window_exists(window_display)) return;
  display_dirty = 0;
  if (!display_present()) {
    shown_image = QImage();
    set_control_image(control_display_image, shown_image);
    set_control_rect(control_display_image, 8, 62, 0, 0);
    size_inner_area(420, 64);
    return;
  }
  int zoom = display_zoom;
  int width = static_cast<int>(screen_width) * zoom, height = static_cast<int>(screen_height) * zoom;
  // Nearest neighbour: every screen pixel becomes a zoom x zoom square.
  shown_image = zoom > 1 ? screen_image.scaled(width, height, Qt::IgnoreAspectRatio, Qt::FastTransformation)
                         : screen_image.copy();
  int inner_width = std::max(width + 16, 420);
  size_inner_area(inner_width, height + 70);
  set_control_rect(control_display_image, (inner_width - width) / 2, 62, width, height);
  set_control_image(control_display_image, shown_image);
}

void show_display_window(int shown) {
  if (!window_exists(window_display)) return;
  display_window_shown = shown ? 1 : 0;
  if (shown) {
    show_window(window_display, 1);
    if (window_minimised(window_display)) restore_window(window_display);
    display_dirty = 1;
    refresh_display_window();
  } else {
    show_window(window_display, 0);
  }
  update_menu_checks();
}

void reset_display_window() {
  display_window_shown = 0;
  shown_image = QImage();
}

}  // namespace tarvelo
