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
// The page's text as the view shows it, without its markup.
QString page_view_plain_text(int control);
// The link whose href is exactly href clicked, as the user clicks it: false
// when the page shows no such link.
bool click_page_view_link(int control, const QString& href);

}  // namespace tarvelo
