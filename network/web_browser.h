#pragma once
#include <cstdint>
#include <QString>

namespace tarvelo {

// The built-in browser's one request to the program's web server and the
// reply the program builds for it. No request ever leaves the process: the
// program is the server, reached through its TCP interrupt.
extern int http_request_open;
extern int http_request_unread;
extern QString http_request_text;
extern QString http_reply_text;
// The path the open (or last) request asked for, as sent.
extern QString http_request_path;
// The cb% the program must use; the next number runs 1, 2, 3, 4, 1, ... and
// no run resets it.
extern int http_connection_id;
extern int next_http_connection_id;
extern int64_t http_request_time_ms;
// The reply stopped growing at its limit.
extern int http_reply_cut;

// A reply holds at most this many characters; more is dropped.
constexpr qsizetype http_reply_limit = 4 * 1024 * 1024;

// Sends a request for a path or a URL of the simulated WebMite; every
// refusal is a status text of the Web Browser window.
void browser_get(const QString& address);
// Closes the open request and shows its reply; nothing when none is open.
void show_web_reply();
// Whether the page view may go to url: an address of the WebMite becomes a
// request (and the view stays), anything but about: is refused.
bool browser_navigation_filter(const QString& url);

// cb% names the open request.
bool names_open_request(int64_t connection);
// The request text for the first TCP READ of the open request, empty after.
QString take_unread_request();
// Adds to the reply (TCP SEND), or replaces it (TRANSMIT), within the limit.
void append_to_reply(const QString& text);
void replace_reply(const QString& text);

// The page forms of a reply: the HTML the page view shows.
QString web_reply_page(const QString& reply, int cut, QString& status, qsizetype& body_length);
QString html_escape(const QString& text);
// text/*, or a type naming html, json, xml or javascript: shown as text.
bool textual_content_type(const QString& type);
// "Request and reply" with CR LF line ends, control characters shown as
// dots; nothing without the window.
void show_request_and_reply(const QString& text);
// The page with a base reference to the WebMite after its head tag (in
// front without one), and that page in the page view.
QString page_with_base(const QString& html);
void show_browser_page(const QString& html);
void set_browser_status(const QString& text);

// Called after every page shown and every status text, when set (the
// runner's --pages).
extern void (*browser_page_shown_hook)();
extern void (*browser_status_hook)(const QString& text);

// A request left open by a program that stopped is dropped unanswered.
void drop_open_request();
void reset_web_browser();

}  // namespace tarvelo
