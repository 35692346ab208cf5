#pragma once
#include <QString>

namespace tarvelo {

// The page-view control (control_page_view): a page of HTML that loads
// nothing by itself, neither a page nor a picture. Each navigation, a
// clicked link or an address the window hands it, is an event_control of
// type control_navigate with the address in the event's text; the
// environment allows it by giving the control the new page, or refuses it
// by doing nothing.
void set_page_view_html(int control, const QString& html);
QString page_view_html(int control);
// An address typed for the page (the window's address field): reported as a
// navigation, the same as a clicked link.
void request_page_navigation(int control, const QString& address);

}  // namespace tarvelo
