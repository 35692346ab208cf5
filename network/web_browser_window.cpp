// The Web Browser window: its controls as rows, the two tabs and what
// stands on them, showing it, the path box's history, and what a user does
// in it. Requests, replies and the page shown are network/web_browser's.

#include "network/web_browser_window.h"
#include "environment/numbers.h"
#include "network/web_browser.h"
#include "network/wifi.h"
#include "platform/control_rows.h"
#include "platform/desktop.h"
#include "platform/page_view.h"

namespace tarvelo {

// Builds and lays out the browser's window and keeps its list of visited paths. A path entered
// through type_browser_path goes to browser_get, which calls back note_browser_path with the path
// as it will be sent. Layout depends on the tabs, so creation makes the rows, then the tabs, then
// the controls on them, and lays out last; showing the window lays it out again.
int web_browser_visible = 0;

namespace {

// The path box's list keeps the most recent paths; older ones go.
constexpr int browser_history_limit = 50;

// The page view and the reply editor are not rows: they stand on the tabs, and fill_tabs sizes
// them.
const ControlRow browser_control_rows[] = {
    {control_browser_site_label, control_label, "", 8, 12, 170, 22},
    {control_browser_address, control_editable_combo, "/", 180, 10, 280, 26, stretch_width, nullptr, "Path"},
    {control_browser_go, control_default_button, "Go", 92, 9, 84, 28, anchor_right, "Send the request (Return)"},
    {control_browser_status, control_label, "Run a program that sets WEB TCP INTERRUPT, then press Go", 8, 44, 16, 22,
     stretch_width},
    {control_browser_tabs, control_panel, "", 6, 72, 12, 78, stretch_width | stretch_height},
};

QString site_label_text() { return QStringLiteral("http://") + wifi_ip_address; }

// Both tabs' controls take the size of the tab shown: a hidden tab keeps
// the size it last had.
void fill_tabs() {
  // State 1 is the reply tab, the second one added in create_web_browser_window; swapping the two
  // add_panel_tab calls would break this.
  const int shown = control_state(control_browser_tabs) == 1 ? control_browser_reply_tab : control_browser_page_tab;
  const DesktopRect area = control_rect(shown);
  // A tab not yet placed may have no size; both controls then keep the size they had.
  if (area.width <= 0 || area.height <= 0) return;
  set_control_rect(control_browser_page, 0, 0, area.width, area.height);
  set_control_rect(control_browser_reply, 0, 0, area.width, area.height);
}

}  // namespace

void create_web_browser_window() {
  if (!window_exists(window_web_browser)) return;
  make_control_rows(window_web_browser, browser_control_rows);
  add_panel_tab(control_browser_tabs, control_browser_page_tab, QStringLiteral("Page"));
  add_panel_tab(control_browser_tabs, control_browser_reply_tab, QStringLiteral("Request and reply"));
  create_control(control_browser_page, window_web_browser, control_page_view, control_browser_page_tab, QString());
  set_control_accessible_name(control_browser_page, QStringLiteral("Page"));
  create_control(control_browser_reply, window_web_browser, control_editor, control_browser_reply_tab, QString());
  set_editor_read_only(control_browser_reply, 1);
  set_control_accessible_name(control_browser_reply, QStringLiteral("Request and reply"));
  set_control_items(control_browser_address, {QStringLiteral("/")});
  set_control_text(control_browser_address, QStringLiteral("/"));
  set_control_text(control_browser_site_label, site_label_text());
  web_browser_visible = 0;
  layout_web_browser_window();
}

void layout_web_browser_window() {
  if (!control_exists(control_browser_tabs)) return;
  // The rows come first because they size the tab panel, which fill_tabs then measures.
  place_control_rows(window_web_browser, browser_control_rows);
  fill_tabs();
}

void show_web_browser_window(int shown) {
  // Set even without a window, so the flag tells what was last asked for.
  web_browser_visible = shown ? 1 : 0;
  if (!window_exists(window_web_browser)) return;
  show_window(window_web_browser, web_browser_visible);
  if (!shown) return;
  if (window_minimised(window_web_browser)) restore_window(window_web_browser);
  activate_window(window_web_browser);
  // The address may have changed while the window was hidden; this label is brought up to date
  // only here and at creation.
  if (control_text(control_browser_site_label) != site_label_text())
    set_control_text(control_browser_site_label, site_label_text());
  // The tabs place their pages only once shown.
  layout_web_browser_window();
}

void note_browser_path(const QString& path) {
  if (!control_exists(control_browser_address)) return;
  const int count = control_item_count(control_browser_address);
  bool listed = false;
  // An exact, case-sensitive match. A path already listed keeps its place and is not moved to the
  // top.
  for (int row = 0; row < count && !listed; ++row) listed = control_item_text(control_browser_address, row) == path;
  if (!listed) {
    QStringList items{path};
    // The new path counts towards the limit: with 50 listed, it is followed by the first 49 and
    // the last one falls off.
    for (int row = 0; row < count && items.size() < browser_history_limit; ++row)
      items << control_item_text(control_browser_address, row);
    set_control_items(control_browser_address, items);
  }
  // Done for listed paths too, and after the items are replaced, so the box shows the path as
  // sent: "status" typed becomes "/status".
  set_control_text(control_browser_address, path);
}

void type_browser_path(const QString& path) {
  if (!control_exists(control_browser_address)) return;
  set_control_text(control_browser_address, path);
  // Read back from the box, so the request uses what the box really holds.
  browser_get(control_text(control_browser_address));
}

bool click_browser_link(const QString& href) { return click_page_view_link(control_browser_page, href); }

// Clears the flag only; the window and its list of paths are left as they are.
void reset_web_browser_window() { web_browser_visible = 0; }

}  // namespace tarvelo
