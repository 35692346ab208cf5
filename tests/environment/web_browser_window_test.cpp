// The Web Browser window as a user meets it: its texts as it starts, Go
// and Return, the path box's history, both tabs and every form a page
// takes, links followed within the WebMite and refused elsewhere, and a
// page whose pictures, style sheets and scripts point at the PC's files
// and at a host on the network, of which nothing is read.

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <gtest/gtest.h>
#include <QFile>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextBrowser>
#include "app_fixture.h"
#include "environment/boards.h"
#include "environment/numbers.h"
#include "environment/tool_windows.h"
#include "interpreter/interrupts.h"
#include "network/web_browser.h"
#include "network/web_browser_window.h"
#include "network/wifi.h"
#include "platform/desktop.h"
#include "platform/desktop_internal.h"
#include "platform/events.h"
#include "platform/page_view.h"

namespace tarvelo {
namespace {

// A server that answers each path with another form of reply.
const QString serving_program = QStringLiteral(
    "DIM b%(64), d%(64)\n"
    "WEB TCP INTERRUPT Serve\n"
    "DO : LOOP\n"
    "SUB Serve\n"
    " LOCAL cb, p$\n"
    " FOR cb = 1 TO 4\n"
    "  WEB TCP READ cb, b%()\n"
    "  IF LLEN(b%()) > 0 THEN\n"
    "   p$ = LGETSTR$(b%(), 5, LINSTR(b%(), \" HTTP/\") - 5)\n"
    "   LONGSTRING CLEAR d%()\n"
    "   SELECT CASE p$\n"
    "    CASE \"/text\"\n"
    "     LONGSTRING APPEND d%(), \"HTTP/1.1 200 OK\" + CHR$(13) + CHR$(10) + \"Content-Type: text/plain\"\n"
    "     LONGSTRING APPEND d%(), CHR$(13) + CHR$(10) + CHR$(13) + CHR$(10) + \"<b>bold</b>\"\n"
    "    CASE \"/page\"\n"
    "     LONGSTRING APPEND d%(), \"<p>Go <a href=\" + CHR$(34) + \"/text\" + CHR$(34) + \">on</a> or \"\n"
    "     LONGSTRING APPEND d%(), \"<a href=\" + CHR$(34) + \"http://example.com/\" + CHR$(34) + \">away</a></p>\"\n"
    "    CASE \"/binary\"\n"
    "     LONGSTRING APPEND d%(), \"HTTP/1.1 200 OK\" + CHR$(13) + CHR$(10) + \"Content-Type: image/png\"\n"
    "     LONGSTRING APPEND d%(), CHR$(13) + CHR$(10) + CHR$(13) + CHR$(10) + \"1234\"\n"
    "    CASE \"/code\"\n"
    "     WEB TRANSMIT CODE cb, 503\n"
    "   END SELECT\n"
    "   IF p$ <> \"/code\" THEN WEB TCP SEND cb, d%() : WEB TCP CLOSE cb\n"
    "  ENDIF\n"
    " NEXT\n"
    "END SUB\n");

// Fixture for tests that drive the window through posted events and read the result back from its
// controls. A test that needs a reply calls serve() first and then go(), because go() waits for
// the running program to answer.
struct WebBrowserTest : AppTest {
  void TearDown() override {
    // The window's visibility and board_name live outside the fixture object, so they are put back
    // here, before the base class takes the rest down. Otherwise the board chosen in serve() would
    // carry over into the next test.
    show_web_browser_window(0);
    board_name.clear();
    AppTest::TearDown();
  }
  // Returns once the program has run its WEB TCP INTERRUPT line. A path sent before that would
  // find no handler to answer it.
  void serve() {
    board_name = QStringLiteral("WebMiteRP2040");
    show_web_browser_window(1);
    start_program(serving_program);
    // A failing ASSERT in a helper returns from the helper alone. The calling test carries on, so
    // one failure here may be followed by others in the same test.
    ASSERT_TRUE(run_passes_until([] { return !tcp_interrupt_handler.isEmpty(); }));
  }
  // The path typed, then Go (or Return), and the reply awaited.
  void go(const QString& path, bool with_return = false) {
    // The box is filled before the event is posted, since the handler reads it during
    // dispatch_waiting(). The passes that follow let the BASIC program run until the request is
    // closed.
    set_control_text(control_browser_address, path);
    if (with_return) post_menu_event(window_web_browser, menu_browser_enter);
    else post_control_event(window_web_browser, control_browser_go, control_change);
    dispatch_waiting();
    ASSERT_TRUE(run_passes_until([] { return !http_request_open; }));
  }
  static QString reply_tab() {
    // Replies carry CR LF line ends. Folding them to LF lets the expected texts be written with
    // \n.
    QString text = control_text(control_browser_reply);
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  }
  static QString page_text() { return page_view_plain_text(control_browser_page); }
  static QString status() { return control_text(control_browser_status); }
  static QStringList history() {
    QStringList items;
    // Rows are read from the top down, so the first element is the top entry of the box's list.
    for (int row = 0; row < control_item_count(control_browser_address); ++row)
      items << control_item_text(control_browser_address, row);
    return items;
  }
};

TEST_F(WebBrowserTest, TheWindowStartsWithItsTextsAndShowsTheWebMitesAddress) {
  // These texts are read while the window is still hidden, as the last check of this group
  // confirms. The controls must therefore exist before the window is first opened.
  EXPECT_EQ(window_title(window_web_browser), QStringLiteral("Tarvelo - Web Browser"));
  EXPECT_EQ(control_text(control_browser_address), QStringLiteral("/"));
  EXPECT_EQ(history(), QStringList({"/"}));
  EXPECT_EQ(status(), QStringLiteral("Run a program that sets WEB TCP INTERRUPT, then press Go"));
  EXPECT_EQ(control_kind(control_browser_go), control_default_button);
  EXPECT_EQ(control_text(control_browser_go), QStringLiteral("Go"));
  auto* tabs = qobject_cast<QTabWidget*>(control_widget(control_browser_tabs));
  ASSERT_NE(tabs, nullptr);
  ASSERT_EQ(tabs->count(), 2);
  EXPECT_EQ(tabs->tabText(0), QStringLiteral("Page"));
  EXPECT_EQ(tabs->tabText(1), QStringLiteral("Request and reply"));
  EXPECT_FALSE(window_shown(window_web_browser));

  wifi_ip_address = QStringLiteral("10.1.2.3");
  // The opening event belongs to the WiFi Sim window, whose button brings this window up.
  post_control_event(window_wifi_sim, control_open_web_browser, control_change);
  dispatch_waiting();
  EXPECT_TRUE(window_shown(window_web_browser));
  EXPECT_EQ(web_browser_visible, 1);
  EXPECT_EQ(control_text(control_browser_site_label), QStringLiteral("http://10.1.2.3"));
  const DesktopRect inner = window_inner_rect(window_web_browser);
  EXPECT_EQ(inner.width, 720);
  EXPECT_EQ(inner.height, 560);
  // The page fills its tab.
  const DesktopRect tab = control_rect(control_browser_page_tab);
  // The height has its own lower bound because the two equalities below would also hold if the tab
  // and the page had both collapsed to nothing.
  EXPECT_GT(tab.height, 300);
  EXPECT_EQ(control_rect(control_browser_page).width, tab.width);
  EXPECT_EQ(control_rect(control_browser_page).height, tab.height);
  // Resized while the other tab shows, each tab's control still fills it.
  set_control_state(control_browser_tabs, 1);
  // The size changes while tab 1 is in front, so the page is hidden at that moment. A layout that
  // sized just the visible tab would leave the page at its old width.
  set_window_inner_size(window_web_browser, 1000, 700);
  dispatch_waiting();
  set_control_state(control_browser_tabs, 0);
  dispatch_waiting();
  // The tab's rectangle is read afresh, as the earlier copy dates from before the resize. Of the
  // 1000 pixels of window width, more than 900 must reach the tab.
  const DesktopRect page_tab = control_rect(control_browser_page_tab);
  EXPECT_GT(page_tab.width, 900);
  EXPECT_EQ(control_rect(control_browser_page).width, page_tab.width);
  EXPECT_EQ(control_rect(control_browser_reply).width, page_tab.width);
  close_tool_window(window_web_browser);
  EXPECT_FALSE(window_shown(window_web_browser));
  EXPECT_EQ(web_browser_visible, 0);
}

TEST_F(WebBrowserTest, GoAndReturnSendThePathAndTheHistoryKeepsEachPathOnceNewestFirst) {
  serve();
  // Typed without its slash: "text" is sent as "/text", and the box is rewritten to match.
  go(QStringLiteral("text"));
  EXPECT_EQ(http_request_path, QStringLiteral("/text"));
  EXPECT_EQ(control_text(control_browser_address), QStringLiteral("/text"));
  go(QStringLiteral("/code"), true);
  EXPECT_EQ(http_request_path, QStringLiteral("/code"));
  // A repeated path keeps its place. The list grows from "/" to "/text", "/" and then "/code",
  // "/text", "/"; sending "/text" again neither adds a row nor moves the old one to the top.
  go(QStringLiteral("/text"), true);
  EXPECT_EQ(history(), QStringList({"/code", "/text", "/"}));
  // Three paths were sent, so the last connection is number 3. The repeated path opened a
  // connection although it added no history row.
  EXPECT_EQ(http_connection_id, 3);
  // Refused: the box keeps what was typed, the status says why.
  set_control_text(control_browser_address, QStringLiteral("http://example.com/"));
  // Posted directly and not through go(), because a refused address opens no request whose end
  // could be awaited.
  post_control_event(window_web_browser, control_browser_go, control_change);
  dispatch_waiting();
  EXPECT_EQ(status(), QStringLiteral("Tarvelo's browser only reaches the WebMite (http://192.168.1.50), not "
                                     "http://example.com/"));
  EXPECT_EQ(history().size(), 3);
}

TEST_F(WebBrowserTest, BothTabsShowEveryFormOfAReply) {
  serve();
  go(QStringLiteral("/text"));
  // The reply is declared text/plain, so its tags appear as typed characters instead of making the
  // word bold.
  EXPECT_EQ(page_text(), QStringLiteral("<b>bold</b>"));
  // The status is the reply's first line, three spaces and the time taken, as in "HTTP/1.1 200 OK
  // (12 ms)". The time varies between runs, so only the two ends are compared.
  EXPECT_TRUE(status().startsWith(QStringLiteral("HTTP/1.1 200 OK   (")));
  EXPECT_TRUE(status().endsWith(QStringLiteral(" ms)")));
  EXPECT_EQ(reply_tab(), QStringLiteral("--- request (connection 1) ---\nGET /text HTTP/1.1\nHost: 192.168.1.50\n"
                                        "User-Agent: Tarvelo Web Browser\nAccept: text/html,*/*\nConnection: close\n\n"
                                        "--- reply ---\nHTTP/1.1 200 OK\nContent-Type: text/plain\n\n<b>bold</b>"));
  // The program sends this page with no status line or header. The whole reply is then taken as
  // HTML: the tags vanish and the link words stay in the sentence.
  go(QStringLiteral("/page"));
  EXPECT_EQ(page_text(), QStringLiteral("Go on or away"));
  EXPECT_TRUE(status().startsWith(QStringLiteral("(no HTTP header)   (")));
  // A type that can't be shown as text is described instead. The four bytes are the "1234" sent
  // after the empty line; the header is not counted.
  go(QStringLiteral("/binary"));
  EXPECT_EQ(page_text(), QStringLiteral("(4 bytes of image/png)"));
  // The program answers this path with WEB TRANSMIT CODE and skips its own SEND and CLOSE. The
  // page area then shows the status line.
  go(QStringLiteral("/code"));
  EXPECT_EQ(page_text(), QStringLiteral("HTTP/1.1 503 Service Unavailable"));
  // No CASE matches this path, so d%() stays empty after LONGSTRING CLEAR and the connection
  // closes with nothing sent. The reply tab therefore ends right after its heading.
  go(QStringLiteral("/nothing"));
  EXPECT_EQ(page_text(), QStringLiteral("The connection was closed with no reply."));
  EXPECT_TRUE(reply_tab().endsWith(QStringLiteral("--- reply ---\n")));
}

TEST_F(WebBrowserTest, ALinkIsFollowedWithinTheWebMiteAndRefusedElsewhere) {
  serve();
  go(QStringLiteral("/page"));
  // The HTML is kept to compare after the refusal, which catches a change in markup that the plain
  // text would miss.
  const QString page = page_view_html(control_browser_page);
  // A link to another host: the page stays and the status says why.
  ASSERT_TRUE(click_browser_link(QStringLiteral("http://example.com/")));
  dispatch_waiting();
  EXPECT_EQ(status(), QStringLiteral("Tarvelo's browser only reaches the WebMite (http://192.168.1.50), not "
                                     "http://example.com/"));
  EXPECT_EQ(page_view_html(control_browser_page), page);
  // Still connection 1, the one that fetched the page: the refusal came before a connection was
  // opened.
  EXPECT_EQ(http_connection_id, 1);
  // The result tells whether the page holds such a link, not whether it was followed. The refused
  // link above gave true; this address is on no link of the page.
  EXPECT_FALSE(click_browser_link(QStringLiteral("/elsewhere")));
  ASSERT_TRUE(click_browser_link(QStringLiteral("/text")));
  dispatch_waiting();
  ASSERT_TRUE(run_passes_until([] { return !http_request_open; }));
  EXPECT_EQ(http_request_path, QStringLiteral("/text"));
  EXPECT_EQ(http_connection_id, 2);
  EXPECT_EQ(page_text(), QStringLiteral("<b>bold</b>"));
  // A followed link enters the history as a typed path does, while the refused address is absent.
  EXPECT_EQ(history(), QStringList({"/text", "/page", "/"}));
}

TEST_F(WebBrowserTest, APageReadsNoFileAndOpensNoSocketForItsPicturesStyleSheetsAndScripts) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const QString picture = folder.filePath(QStringLiteral("pic.png"));
  QImage image(40, 40, QImage::Format_RGB32);
  // Solid pure red makes a loaded picture easy to find in the drawn page. The save is asserted
  // because a missing file would let the pixel check pass for the wrong reason.
  image.fill(Qt::red);
  ASSERT_TRUE(image.save(picture, "PNG"));
  // A listening socket on this machine that no request may reach.
  const int listener = socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_GE(listener, 0);
  // The braces zero the structure, so the port is 0 and bind() picks a free one. getsockname()
  // then reads back the number that goes into the URLs.
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  // Once listening, the system completes connections by itself and queues them. One made while the
  // page is shown would still be waiting for accept() at the end of the test.
  ASSERT_EQ(listen(listener, 4), 0);
  socklen_t length = sizeof address;
  ASSERT_EQ(getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length), 0);
  // Without this, accept() would block for ever in the very case the test hopes for, where nobody
  // has connected.
  fcntl(listener, F_SETFL, O_NONBLOCK);
  const QString host = QStringLiteral("http://127.0.0.1:") + QString::number(ntohs(address.sin_port));
  const QString file_url = QStringLiteral("file://") + picture;
  // A picture by its URL and by its bare path, which Qt's own picture
  // handler would read straight from the disk.
  const QStringList urls = {file_url, host + QStringLiteral("/pic.png"), host + QStringLiteral("/style.css"),
                            host + QStringLiteral("/app.js"), picture};

  show_web_browser_window(1);
  // The page asks for the style sheet twice, by link and by @import, then for the script, and for
  // pictures by file URL, by host URL and by bare path.
  show_browser_page(QStringLiteral("<html><head><link rel=\"stylesheet\" href=\"") + urls[2] +
                    QStringLiteral("\"><style>@import url(") + urls[2] + QStringLiteral(");</style><script src=\"") +
                    urls[3] + QStringLiteral("\"></script></head><body><img src=\"") + urls[0] +
                    QStringLiteral("\"><img src=\"") + urls[1] + QStringLiteral("\"><img src=\"") + urls[4] +
                    QStringLiteral("\"><p>shown</p></body></html>"));
  // Twenty passes of 5 ms give about 100 ms of event handling, so a load that is put off until
  // after the page is set has time to start before the checks.
  for (int pass = 0; pass < 20; ++pass) {
    QCoreApplication::processEvents();
    usleep(5000);
  }
  // Only the end is compared, as three images stand before the paragraph.
  EXPECT_TRUE(page_text().endsWith(QStringLiteral("shown")));
  auto* view = qobject_cast<QTextBrowser*>(control_widget(control_browser_page));
  ASSERT_NE(view, nullptr);
  // Drawn, the page shows no pixel of the red picture on the disk.
  const QImage drawn = view->grab().toImage().convertToFormat(QImage::Format_RGB32);
  ASSERT_FALSE(drawn.isNull());
  int red = 0;
  for (int y = 0; y < drawn.height(); ++y)
    for (int x = 0; x < drawn.width(); ++x) red += drawn.pixel(x, y) == qRgb(255, 0, 0);
  EXPECT_EQ(red, 0);
  // QTextDocument::resource() gives an invalid value when it has nothing for the URL, so a valid
  // one would mean that content had been obtained.
  for (const QString& url : {urls[2], urls[3]})
    EXPECT_FALSE(view->document()->resource(QTextDocument::StyleSheetResource, QUrl(url)).isValid())
        << url.toStdString();
  EXPECT_TRUE(view->source().isEmpty());
  // A descriptor of 0 or more would be a connection the page made; it is closed so that a failing
  // run doesn't leak it.
  const int connection = accept(listener, nullptr, nullptr);
  EXPECT_LT(connection, 0) << "the page opened a connection";
  if (connection >= 0) close(connection);
  close(listener);
}

}  // namespace
}  // namespace tarvelo
