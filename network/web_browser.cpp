// The built-in browser's side of the program's web server: the one open
// request and its growing reply, the HTTP request text, how a reply becomes
// a page, the navigation filter that keeps the page view inside the
// simulated WebMite, and the browser's network log lines.

#include "network/web_browser.h"
#include "environment/boards.h"
#include "environment/numbers.h"
#include "interpreter/interrupts.h"
#include "interpreter/run.h"
#include "network/network_log.h"
#include "network/web_browser_window.h"
#include "network/wifi.h"
#include "platform/clock.h"
#include "platform/desktop.h"
#include "platform/page_view.h"

namespace tarvelo {

// Carries one request at a time from the address typed to the page shown. browser_get fills the
// shared request state and sets when the program's TCP interrupt is due; the program then takes
// the text with take_unread_request and builds the answer with append_to_reply or replace_reply.
// show_web_reply closes the request and turns the answer into a page, while drop_open_request
// gives it up. Links in that page come back through browser_navigation_filter to browser_get. The
// open, unread and pending flags must be cleared together whenever a request ends.
int http_request_open = 0;
// Means something only while a request is open: 1 until the first read, then 0 while the reply is
// still being built.
int http_request_unread = 0;
QString http_request_text;
QString http_reply_text;
QString http_request_path;
int http_connection_id = 1;
int next_http_connection_id = 1;
int64_t http_request_time_ms = 0;
int http_reply_cut = 0;

void (*browser_page_shown_hook)() = nullptr;
void (*browser_status_hook)(const QString& text) = nullptr;

namespace {

const QString crlf = QStringLiteral("\r\n");

// Built at each call, so a changed WiFi address takes effect at once.
QString site_text() { return QStringLiteral("http://") + wifi_ip_address; }

QString refusal_text(const QString& url) {
  return QStringLiteral("Tarvelo's browser only reaches the WebMite (") + site_text() + QStringLiteral("), not ") + url;
}

// Spaces and control characters percent-encoded, so a path never adds a
// line to the request.
QString encoded_path(const QString& path) {
  QString out;
  out.reserve(path.size());
  for (QChar c : path) {
    const char16_t u = c.unicode();
    // A space becomes %20 and a tab %09. The percent sign itself is left alone, so a path already
    // encoded is not encoded twice; characters above 0x7F pass unchanged.
    if (u <= 0x20 || u == 0x7F) out += u'%' + QStringLiteral("%1").arg(u, 2, 16, QChar(u'0')).toUpper();
    else out += c;
  }
  return out;
}

// A URL of the form scheme://authority/path: true with its path and query
// when it names the WebMite by http, its host exactly (a port allowed, no
// user part); false otherwise. Not a URL at all: false with url_form 0.
bool site_path_of_url(const QString& url, QString& path, int& url_form) {
  // Tells the two kinds of false apart: 0 lets browser_get treat the text as a path, 1 makes it
  // refuse the address.
  url_form = 0;
  const qsizetype mark = url.indexOf(QStringLiteral("://"));
  if (mark <= 0) return false;
  for (qsizetype i = 0; i < mark; ++i) {
    const QChar c = url[i];
    const bool fits = c.isLetter() || (i > 0 && (c.isDigit() || c == u'+' || c == u'-' || c == u'.'));
    if (!fits || c.unicode() > 0x7F) return false;
  }
  url_form = 1;
  // Other schemes, https among them, are refused.
  if (url.left(mark).compare(QStringLiteral("http"), Qt::CaseInsensitive) != 0) return false;
  const QString rest = url.mid(mark + 3);
  qsizetype end = 0;
  while (end < rest.size() && rest[end] != u'/' && rest[end] != u'?' && rest[end] != u'#') ++end;
  const QString authority = rest.left(end);
  // A user part could read like the WebMite's address while the real host follows the @.
  if (authority.contains(u'@')) return false;
  QString host = authority;
  const qsizetype colon = authority.indexOf(u':');
  // The port must be plain ASCII digits but its value is not used, so any port number reaches the
  // same server.
  if (colon >= 0) {
    host = authority.left(colon);
    for (QChar c : QStringView(authority).mid(colon + 1))
      if (!c.isDigit() || c.unicode() > 0x7F) return false;
  }
  // The empty test matters when wifi_ip_address is empty: a URL with no host would otherwise match
  // it.
  if (host.compare(wifi_ip_address, Qt::CaseInsensitive) != 0 || host.isEmpty()) return false;
  path = rest.mid(end);
  const qsizetype fragment = path.indexOf(u'#');
  // A fragment is for the page view only and is never part of an HTTP request.
  if (fragment >= 0) path.truncate(fragment);
  // A bare host gives "/", and a host followed directly by "?x=1" gives "/?x=1".
  if (!path.startsWith(u'/')) path.prepend(u'/');
  return true;
}

// After any leading spaces, the text begins with "<".
bool starts_with_tag(const QString& body) {
  qsizetype at = 0;
  while (at < body.size() && body[at] == u' ') ++at;
  return at < body.size() && body[at] == u'<';
}

}  // namespace

// Parameters after the type do no harm: "text/html; charset=utf-8" passes by its start, and
// "image/svg+xml" passes because it contains xml.
bool textual_content_type(const QString& type) {
  const QString low = type.trimmed().toLower();
  return low.startsWith(QStringLiteral("text/")) || low.contains(QStringLiteral("html")) ||
         low.contains(QStringLiteral("json")) || low.contains(QStringLiteral("xml")) ||
         low.contains(QStringLiteral("javascript"));
}

QString html_escape(const QString& text) {
  QString out = text;
  // The ampersand goes first; done last, it would turn a fresh "&lt;" into "&amp;lt;". Quotes are
  // not escaped, so the result suits text between tags, not attribute values.
  out.replace(u'&', QStringLiteral("&amp;"));
  out.replace(u'<', QStringLiteral("&lt;"));
  out.replace(u'>', QStringLiteral("&gt;"));
  return out;
}

void set_browser_status(const QString& text) {
  if (control_exists(control_browser_status)) set_control_text(control_browser_status, text);
  // Called even without a window, so a run with no window still gets every status.
  if (browser_status_hook) browser_status_hook(text);
}

void show_request_and_reply(const QString& text) {
  if (!control_exists(control_browser_reply)) return;
  QString shown = text;
  // A picture's bytes are no text: its control characters show as dots.
  for (QChar& c : shown) {
    const char16_t u = c.unicode();
    if ((u < 0x20 && u != u'\t' && u != u'\r' && u != u'\n') || (u >= 0x7F && u < 0xA0)) c = QChar(0xB7);
  }
  // Two steps, so existing CR LF pairs do not become CR CR LF: "a\r\nb\nc" first gets plain LF
  // ends, then CR LF at both.
  shown.replace(crlf, QStringLiteral("\n"));
  shown.replace(u'\n', crlf);
  set_control_text(control_browser_reply, shown);
}

QString page_with_base(const QString& html) {
  const QString base = QStringLiteral("<base href=\"") + site_text() + QStringLiteral("/\">");
  QString page = html;
  const qsizetype head = page.indexOf(QStringLiteral("<head"), 0, Qt::CaseInsensitive);
  // Stays -1 both without a head tag and when that tag is never closed; either way the base goes
  // in front.
  const qsizetype close = head >= 0 ? page.indexOf(u'>', head) : -1;
  if (close >= 0) page.insert(close + 1, base);
  else page.prepend(base);
  return page;
}

void show_browser_page(const QString& html) {
  if (!control_exists(control_browser_page)) return;
  set_page_view_html(control_browser_page, page_with_base(html));
  // Unlike the status hook, this one is not called when the page control does not exist.
  if (browser_page_shown_hook) browser_page_shown_hook();
}

void browser_get(const QString& address) {
  QString path = address.trimmed();
  int url_form = 0;
  QString site_path;
  if (site_path_of_url(path, site_path, url_form)) {
    path = site_path;
  } else if (url_form) {
    set_browser_status(refusal_text(path));
    return;
  } else if (!path.startsWith(u'/')) {
    path.prepend(u'/');
  }
  path = encoded_path(path);
  // Noted before the checks below, so a path is in the box's list even when the request is then
  // refused. Addresses outside the WebMite have already returned and are not listed.
  note_browser_path(path);
  if (!webmite_board()) return set_browser_status(QStringLiteral("Choose a WebMite board first (Simulate > Hardware)"));
  if (!wifi_connected) return set_browser_status(QStringLiteral("WiFi is not connected (see the WiFi Sim window)"));
  if (run_state == 0 || tcp_interrupt_handler.isEmpty())
    return set_browser_status(QStringLiteral("Nothing answers at ") + site_text() +
                              QStringLiteral(": run a program that sets WEB TCP INTERRUPT"));
  // A request still open is simply replaced: its number stops matching in names_open_request and
  // its partial reply is cleared below. A request that gets lost uses up a number too.
  http_connection_id = next_http_connection_id;
  // Steps 1 to 2, 2 to 3, 3 to 4, and 4 to 4 % 4 + 1 = 1.
  next_http_connection_id = http_connection_id % 4 + 1;
  http_request_path = path;
  http_request_text = QStringLiteral("GET ") + path + QStringLiteral(" HTTP/1.1") + crlf + QStringLiteral("Host: ") +
                      wifi_ip_address + crlf + QStringLiteral("User-Agent: Tarvelo Web Browser") + crlf +
                      QStringLiteral("Accept: text/html,*/*") + crlf + QStringLiteral("Connection: close") + crlf +
                      crlf;
  http_reply_text.clear();
  // Must be cleared with the reply, since append_to_reply ignores everything while it is set.
  http_reply_cut = 0;
  http_request_time_ms = milliseconds_now();
  const QString id = QString::number(http_connection_id);
  show_request_and_reply(QStringLiteral("--- request (connection ") + id + QStringLiteral(") ---") + crlf +
                         http_request_text + QStringLiteral("--- waiting for the reply ---"));
  // A lost request keeps its text and number but is not open, so the program is never interrupted
  // for it and show_web_reply does nothing.
  if (packet_lost()) {
    http_request_open = 0;
    http_request_unread = 0;
    tcp_request_pending = 0;
    network_log_add(QStringLiteral("Browser: GET ") + path + QStringLiteral(" lost"));
    return set_browser_status(QStringLiteral("The request was lost (Packet loss in the WiFi Sim window). Try again."));
  }
  http_request_open = 1;
  http_request_unread = 1;
  // With the request made at 1000 ms and a latency of 50 ms, it is due at 1050.
  tcp_request_due_ms = http_request_time_ms + network_latency_ms;
  tcp_request_pending = 1;
  network_log_add(QStringLiteral("Browser: GET ") + path + QStringLiteral(" on connection ") + id);
  set_browser_status(QStringLiteral("Waiting for the WebMite ..."));
}

// The full 64-bit value is compared, so a cb% outside 1 to 4 just fails to match.
bool names_open_request(int64_t connection) { return http_request_open && connection == http_connection_id; }

// Reading does not close the request; it stays open for the reply.
QString take_unread_request() {
  if (!http_request_open || !http_request_unread) return QString();
  http_request_unread = 0;
  return http_request_text;
}

void append_to_reply(const QString& text) {
  if (http_reply_cut) return;
  // With 4194300 characters held, room is 4: a text of 10 adds its first 4 and sets the cut, while
  // a text of exactly 4 fits and sets nothing.
  const qsizetype room = http_reply_limit - http_reply_text.size();
  if (text.size() <= room) {
    http_reply_text += text;
    return;
  }
  http_reply_text += QStringView(text).left(std::max<qsizetype>(room, 0));
  // From here further text is ignored, so the log line appears once per request and nothing is
  // joined on after a gap.
  http_reply_cut = 1;
  network_log_add(QStringLiteral("Browser: the reply was cut at 4 MB"));
}

void replace_reply(const QString& text) {
  // A reply already cut stays as it is, even if the replacement would fit.
  if (http_reply_cut) return;
  http_reply_text.clear();
  append_to_reply(text);
}

QString web_reply_page(const QString& reply, int cut, QString& status, qsizetype& body_length) {
  QString body = reply;
  QString type;
  status = QStringLiteral("(no HTTP header)");
  const qsizetype split = reply.indexOf(QStringLiteral("\r\n\r\n"));
  // Without both the HTTP/ start and the empty line, the whole reply counts as body with no type.
  if (reply.startsWith(QStringLiteral("HTTP/")) && split >= 0) {
    const QString head = reply.left(split);
    body = reply.mid(split + 4);
    const QStringList lines = head.split(crlf);
    // A head with no header lines has no CR and is itself the status line.
    status = head.left(head.indexOf(u'\r') < 0 ? head.size() : head.indexOf(u'\r'));
    for (qsizetype n = 1; n < lines.size(); ++n) {
      const QString line = lines[n].trimmed();
      // 13 is the length of "content-type:". If the header is repeated, the last one counts.
      if (line.toLower().startsWith(QStringLiteral("content-type:"))) type = line.mid(13).trimmed().toLower();
    }
  }
  body_length = body.size();
  QString page;
  // The order of the cases matters. An HTML type wins over the empty-body case, so an empty HTML
  // reply is a blank page, while other empty bodies show their status, such as "HTTP/1.1 404 Not
  // Found", as a heading. Without a type, a leading tag decides between HTML and plain text.
  if (reply.isEmpty()) page = QStringLiteral("<p><i>The connection was closed with no reply.</i></p>");
  else if (type.contains(QStringLiteral("html")) || (type.isEmpty() && starts_with_tag(body)))
    page = body;
  else if (body.isEmpty()) page = QStringLiteral("<h3>") + html_escape(status) + QStringLiteral("</h3>");
  else if (!type.isEmpty() && !textual_content_type(type))
    page = QStringLiteral("<p><i>(") + QString::number(body.size()) + QStringLiteral(" bytes of ") + html_escape(type) +
           QStringLiteral(")</i></p>");
  else page = QStringLiteral("<pre>") + html_escape(body) + QStringLiteral("</pre>");
  if (cut) page += QStringLiteral("<p><i>(cut at 4 MB)</i></p>");
  return page;
}

void show_web_reply() {
  if (!http_request_open) return;
  // Closed before anything is shown, so a call made from the hooks below finds nothing open and
  // returns.
  http_request_open = 0;
  http_request_unread = 0;
  tcp_request_pending = 0;
  QString status;
  qsizetype body_length = 0;
  const QString page = web_reply_page(http_reply_text, http_reply_cut, status, body_length);
  show_request_and_reply(QStringLiteral("--- request (connection ") + QString::number(http_connection_id) +
                         QStringLiteral(") ---") + crlf + http_request_text + QStringLiteral("--- reply ---") + crlf +
                         http_reply_text);
  show_browser_page(page);
  // Counted from browser_get, so it includes the latency and the program's own time.
  set_browser_status(status + QStringLiteral("   (") + QString::number(milliseconds_now() - http_request_time_ms) +
                     QStringLiteral(" ms)"));
  network_log_add(QStringLiteral("Browser: reply ") + status + QStringLiteral(", ") + QString::number(body_length) +
                  QStringLiteral(" characters"));
}

// True lets the view load the address itself. A WebMite link returns false because its page
// arrives later through show_web_reply.
bool browser_navigation_filter(const QString& url) {
  const QString low = url.trimmed().toLower();
  if (low.isEmpty() || low.startsWith(QStringLiteral("about:")) || low.startsWith(u'#')) return true;
  // Links are taken as the page's base would resolve them.
  QString absolute = url.trimmed();
  // The base is the site's root, so "led.htm" becomes "/led.htm" there whatever page holds the
  // link. "mailto:x" has a colon and no "//", stays as it is, and is refused below.
  if (!absolute.contains(QStringLiteral("://"))) {
    if (absolute.startsWith(QStringLiteral("//"))) absolute = QStringLiteral("http:") + absolute;
    else if (absolute.startsWith(u'/')) absolute = site_text() + absolute;
    else if (!absolute.contains(u':')) absolute = site_text() + u'/' + absolute;
  }
  QString path;
  int url_form = 0;
  if (site_path_of_url(absolute, path, url_form)) {
    browser_get(path);
    return false;
  }
  set_browser_status(refusal_text(url));
  return false;
}

// The request and reply texts are kept; nothing is shown or logged.
void drop_open_request() {
  http_request_open = 0;
  http_request_unread = 0;
  tcp_request_pending = 0;
}

// Also restarts the connection numbers and removes both hooks, so a hook must be set after this.
void reset_web_browser() {
  drop_open_request();
  http_request_text.clear();
  http_reply_text.clear();
  http_request_path.clear();
  http_connection_id = 1;
  next_http_connection_id = 1;
  http_request_time_ms = 0;
  http_reply_cut = 0;
  browser_page_shown_hook = nullptr;
  browser_status_hook = nullptr;
}

}  // namespace tarvelo
