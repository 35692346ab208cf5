#pragma once
#include <QString>

namespace tarvelo {

// Window 17, "Tarvelo - Web Browser": the WebMite's address, the path box
// with its history, Go, the status line and the tabs "Page" and "Request
// and reply". What Go asks and what comes back is network/web_browser's.
extern int web_browser_visible;

// Its controls, in the frame made from its row (start-up).
void create_web_browser_window();
// Shows and activates (1, restored when minimised, its address label
// brought up to the WebMite's address) or hides (0) the window.
void show_web_browser_window(int shown);
// The tabs and what stands on them placed for the window's size.
void layout_web_browser_window();
// The path asked for, in the path box and at the top of its list unless
// the list holds it already.
void note_browser_path(const QString& path);

// What a user does: the path typed into the box, then Go.
void type_browser_path(const QString& path);
// The link whose href is exactly href in the page shown, clicked; false
// when the page has no such link.
bool click_browser_link(const QString& href);

void reset_web_browser_window();

}  // namespace tarvelo
