// The program's web server and the built-in browser without their window:
// the request a path becomes and its refusals, the connection numbers, the
// reply header, a page's fields, the page forms of a reply, the navigation
// filter, and a reply's limit.

#include "network_fixture.h"
#include "network/web_browser.h"
#include "network/web_command.h"
#include "network/web_server.h"

using namespace tarvelo;
using tarvelo_test::NetworkFixture;

namespace {

// Drives the server and browser code directly and compares the globals, log lines and status texts
// it leaves with expected text. Several tests pretend that a program is serving, send a request
// with browser_get, then append a reply or read the request's globals; the last test runs a real
// BASIC program whose interrupt handler answers. Status texts arrive through a hook that fills the
// list below, and log lines through wifi_lines. All this state is global, so a test must set the
// conditions a request needs before sending it.
QStringList statuses;

// The list is a global that outlives a test, so SetUp empties it; the base SetUp runs first so
// that the hook goes in on top of the state it prepares.
struct WebServerTest : NetworkFixture {
  void SetUp() override {
    NetworkFixture::SetUp();
    statuses.clear();
    // The hook captures nothing and writes to the global list, so it stays valid after the fixture
    // object is gone.
    browser_status_hook = [](const QString& text) { statuses << text; };
  }
  // A program runs and serves: what browser_get needs to send.
  static void pretend_serving() {
    // Only state is set and no handler runs, so a request stays open until the test itself
    // answers, drops or replaces it.
    pretend_running();
    tcp_interrupt_handler = QStringLiteral("SERVE");
  }
  // last() may not be called on an empty list, so no status at all reads as a null string.
  static QString last_status() { return statuses.isEmpty() ? QString() : statuses.last(); }
};

// A code without a known reason still gets a status line, ending in the space before the missing
// reason: 418 gives "HTTP/1.1 418 ", and -1 is written with its sign.
TEST_F(WebServerTest, TheReplyHeaderHasEveryReasonAndTheTypeOnlyWhenGiven) {
  struct Row {
    int code;
    const char* status_line;
  } rows[] = {{200, "HTTP/1.1 200 OK"},
              {201, "HTTP/1.1 201 Created"},
              {204, "HTTP/1.1 204 No Content"},
              {301, "HTTP/1.1 301 Moved Permanently"},
              {302, "HTTP/1.1 302 Found"},
              {304, "HTTP/1.1 304 Not Modified"},
              {400, "HTTP/1.1 400 Bad Request"},
              {401, "HTTP/1.1 401 Unauthorized"},
              {403, "HTTP/1.1 403 Forbidden"},
              {404, "HTTP/1.1 404 Not Found"},
              {500, "HTTP/1.1 500 Internal Server Error"},
              {501, "HTTP/1.1 501 Not Implemented"},
              {503, "HTTP/1.1 503 Service Unavailable"},
              {418, "HTTP/1.1 418 "},
              {-1, "HTTP/1.1 -1 "}};
  for (const Row& row : rows) {
    // A null type leaves out the whole Content-Type line, while Content-Length is written even for
    // 0.
    const QString header = build_http_header(row.code, QString(), 0);
    EXPECT_EQ(header, QString::fromUtf8(row.status_line) +
                          QStringLiteral("\r\nServer: WebMite\r\nContent-Length: 0\r\nConnection: close\r\n\r\n"))
        << row.code;
  }
  // The length is the number passed in, since the header builder is given no body to count.
  EXPECT_EQ(build_http_header(200, QStringLiteral("text/html"), 12),
            QStringLiteral("HTTP/1.1 200 OK\r\nServer: WebMite\r\nContent-Type: text/html\r\nContent-Length: 12\r\n"
                           "Connection: close\r\n\r\n"));
}

TEST_F(WebServerTest, APagesFieldsTakeTheirValuesAndAFailingFieldStaysAndIsLogged) {
  // The variables must outlive the run, because the page is filled after it. {x / 4} is then 5 / 4
  // = 1.25, and {x * 1E12} is written in full digits with no exponent. A field gets no leading
  // space, unlike a number that PRINT writes in the last test.
  run_program({"x = 5", "name$ = \"Pi\""});
  struct Row {
    const char* page;
    const char* filled;
  } rows[] = {
      {"<p>{x} and {name$ + \"!\"}</p>", "<p>5 and Pi!</p>"},
      {"{x / 4}{x * 1E12}", "1.25" "5000000000000"},
      {"no field", "no field"},
      {"{ } and {a;b} and {x", "{ } and {a;b} and {x"},
      // The search goes on inside a field that cannot be one.
      {"{{x}}", "{5}"},
      {"{line\nbreak}", "{line\nbreak}"},
      {"{1+} {2 3} {nosuch(1)}", "{1+} {2 3} {nosuch(1)}"},
      {"}{x}{", "}5{"},
  };
  for (const Row& row : rows)
    EXPECT_EQ(fill_transmit_page(QString::fromUtf8(row.page)), QString::fromUtf8(row.filled)) << row.page;
  // A failed field must leave no error behind: the page stays usable with that field as plain
  // text.
  EXPECT_EQ(error_flag, 0);
  EXPECT_TRUE(error_message.isEmpty());
  // Eight pages give three log lines. Braces that are blank, unclosed, or hold a semicolon or a
  // line break are copied silently; only a field that was evaluated and failed is logged, in page
  // order.
  const QStringList logged = wifi_lines().filter(QStringLiteral("TRANSMIT PAGE"));
  // The count is asserted, not just expected, because the lines below index the list.
  ASSERT_EQ(logged.size(), 3);
  EXPECT_TRUE(logged[0].startsWith(QStringLiteral("TRANSMIT PAGE: {1+} left as it is (")));
  // 2 is already a whole expression, so the 3 after it is what counts as extra text.
  EXPECT_EQ(logged[1], QStringLiteral("TRANSMIT PAGE: {2 3} left as it is (extra text)"));
  EXPECT_TRUE(logged[2].startsWith(QStringLiteral("TRANSMIT PAGE: {nosuch(1)} left as it is (")));
  // The statement that asked goes on reading where it was.
  set_scan_text(QStringLiteral("1, \"rest\""));
  // Taking the 1 leaves the scanner in the middle of a statement. If filling {x} moved that
  // position or replaced the text, the statement could not read its remaining arguments.
  accept_token('1');
  fill_transmit_page(QStringLiteral("{x}"));
  EXPECT_EQ(rest_of_statement(), QStringLiteral(", \"rest\""));
}

// The host must match as a whole. An address that is only the start of the WebMite's, one with
// more labels behind it, a user name before it and a port that is not a number are all refused.
// The case of the scheme is ignored, and a fragment is dropped, as browsers do not send it:
// ?x=1#top becomes /?x=1.
TEST_F(WebServerTest, APathOrAUrlOfTheWebMiteBecomesTheRequestAndAnyOtherUrlIsRefused) {
  pretend_serving();
  struct Row {
    // A typed space or line break is percent-encoded, since a raw space would end the request's
    // target early and a raw line break would begin another header line. A colon may stay as it
    // is.
    const char* typed;
    const char* path;  // null: refused
  } rows[] = {
      {"  index.html ", "/index.html"},
      {"", "/"},
      {"/led?on=1", "/led?on=1"},
      {"http://192.168.1.50:80/led?on=1", "/led?on=1"},
      {"HTTP://192.168.1.50", "/"},
      {"http://192.168.1.50?x=1#top", "/?x=1"},
      {"/a b\r\nX-Extra: 1", "/a%20b%0D%0AX-Extra:%201"},
      {"http://192.168.1.5/", nullptr},
      {"http://192.168.1.50.example/", nullptr},
      {"http://user@192.168.1.50/", nullptr},
      {"ftp://192.168.1.50/", nullptr},
      {"http://192.168.1.50:80x/", nullptr},
  };
  for (const Row& row : rows) {
    // Without this, a refused row would still show the path of an accepted row before it.
    http_request_path.clear();
    browser_get(QString::fromUtf8(row.typed));
    if (row.path) {
      EXPECT_EQ(http_request_path, QString::fromUtf8(row.path)) << row.typed;
      // No reply is given here; the next accepted row simply replaces the open request.
      EXPECT_EQ(last_status(), QStringLiteral("Waiting for the WebMite ...")) << row.typed;
    } else {
      EXPECT_TRUE(http_request_path.isEmpty()) << row.typed;
      EXPECT_EQ(last_status(), QStringLiteral("Tarvelo's browser only reaches the WebMite (http://192.168.1.50), not ") +
                                   QString::fromUtf8(row.typed))
          << row.typed;
    }
  }
  browser_get(QStringLiteral("/x"));
  // Each line ends in CR LF and an empty line closes the header, with no body after it.
  EXPECT_EQ(http_request_text, QStringLiteral("GET /x HTTP/1.1\r\nHost: 192.168.1.50\r\nUser-Agent: Tarvelo Web "
                                              "Browser\r\nAccept: text/html,*/*\r\nConnection: close\r\n\r\n"));
}

// Each row breaks one condition and keeps the other three, so every check is shown to refuse by
// itself.
TEST_F(WebServerTest, EachRefusalIsAStatusTextAndTakesNoConnectionNumber) {
  // A stopped program and a running one without a handler get the same text, since neither has
  // anything to answer with.
  const QString nothing =
      QStringLiteral("Nothing answers at http://192.168.1.50: run a program that sets WEB TCP INTERRUPT");
  struct Row {
    const char* board;
    int connected;
    int running;
    const char* handler;
    QString status;
  } rows[] = {
      {"PicoMiteRP2040", 1, 1, "SERVE", QStringLiteral("Choose a WebMite board first (Simulate > Hardware)")},
      {"WebMiteRP2040", 0, 1, "SERVE", QStringLiteral("WiFi is not connected (see the WiFi Sim window)")},
      {"WebMiteRP2040", 1, 0, "SERVE", nothing},
      {"WebMiteRP2040", 1, 1, "", nothing},
  };
  for (const Row& row : rows) {
    board_name = QString::fromUtf8(row.board);
    wifi_connected = row.connected;
    run_state = row.running;
    tcp_interrupt_handler = QString::fromUtf8(row.handler);
    browser_get(QStringLiteral("/"));
    EXPECT_EQ(last_status(), row.status) << row.board << row.connected << row.running << row.handler;
    EXPECT_EQ(http_request_open, 0);
    EXPECT_EQ(tcp_request_pending, 0);
    // Only a request that passes the checks uses up a number. A request lost on the way does use
    // one, as a later test shows.
    EXPECT_EQ(next_http_connection_id, 1);
  }
  // Refusals go to the status text alone and leave no line in the log.
  EXPECT_TRUE(wifi_lines().filter(QStringLiteral("Browser")).isEmpty());
}

TEST_F(WebServerTest, ConnectionNumbersRunOneToFourAcrossRunsAndANewRequestReplacesTheOpenOne) {
  pretend_serving();
  // Five requests go round the four numbers once. The reset falls before the third, which still
  // gets 3, and the fifth is 1 again.
  QList<int> ids;
  for (int n = 0; n < 5; ++n) {
    if (n == 2) {
      // A run's reset drops the open request but keeps the numbering.
      reset_network_state();
      // browser_get refuses unless a program serves, so the serving state is set again after the
      // reset.
      pretend_serving();
    }
    browser_get(QStringLiteral("/"));
    ids << http_connection_id;
  }
  EXPECT_EQ(ids, QList<int>({1, 2, 3, 4, 1}));
  EXPECT_TRUE(names_open_request(1));
  browser_get(QStringLiteral("/again"));
  // Number 1 stops naming anything as soon as /again takes number 2, although nothing closed it. A
  // late answer to the old request therefore cannot land in the new one.
  EXPECT_FALSE(names_open_request(1));
  EXPECT_TRUE(names_open_request(2));
  EXPECT_EQ(tcp_request_pending, 1);
  EXPECT_EQ(wifi_lines().last(), QStringLiteral("Browser: GET /again on connection 2"));
  drop_open_request();
  EXPECT_FALSE(names_open_request(2));
  // The pending mark has to go with the request, or the handler would be started for a request
  // that is no longer there.
  EXPECT_EQ(tcp_request_pending, 0);
}

TEST_F(WebServerTest, ALostRequestClosesAtOnceAndTheLatencyHoldsTheInterruptBack) {
  pretend_serving();
  // At 100 the loss is certain, so the test needs no seed.
  packet_loss_percent = 100;
  browser_get(QStringLiteral("/gone"));
  EXPECT_EQ(http_request_open, 0);
  EXPECT_EQ(tcp_request_pending, 0);
  // The number is taken before the loss is decided: the lost request has used 1, and the next one
  // gets 2.
  EXPECT_EQ(http_connection_id, 1);
  EXPECT_EQ(wifi_lines().last(), QStringLiteral("Browser: GET /gone lost"));
  EXPECT_EQ(last_status(), QStringLiteral("The request was lost (Packet loss in the WiFi Sim window). Try again."));
  packet_loss_percent = 0;
  network_latency_ms = 750;
  browser_get(QStringLiteral("/slow"));
  EXPECT_EQ(http_connection_id, 2);
  EXPECT_EQ(tcp_request_pending, 1);
  // The request is pending at once and only its due time holds the interrupt back. It counts from
  // the request's own time: one sent at 1000 ms is due at 1750.
  EXPECT_EQ(tcp_request_due_ms, http_request_time_ms + 750);
}

// A reply has a header only if the empty line that ends it is found; otherwise the whole text is
// body. A body with no type is shown as HTML when it opens with an html tag after spaces, but
// "\n<p>" is not enough and is escaped. A type that is neither HTML nor shown as text gives a note
// with its size.
TEST_F(WebServerTest, AReplyBecomesThePageOfItsTypeAndTheStatusOfItsHeader) {
  const QString ok_text = QStringLiteral("HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\n\r\n");
  struct Row {
    QString reply;
    // An empty body still gives something to see: the status line as a heading if there was a
    // header, a note if there was none.
    QString page;
    QString status;
    // This counts the body before escaping and without the header: <b> is 3 although its escaped
    // form has 9 characters.
    qsizetype body_length;
  } rows[] = {
      {QString(), QStringLiteral("<p><i>The connection was closed with no reply.</i></p>"),
       QStringLiteral("(no HTTP header)"), 0},
      {ok_text + QStringLiteral("<b>"), QStringLiteral("<pre>&lt;b&gt;</pre>"), QStringLiteral("HTTP/1.1 200 OK"), 3},
      {QStringLiteral("  <html>hi</html>"), QStringLiteral("  <html>hi</html>"), QStringLiteral("(no HTTP header)"), 17},
      {QStringLiteral("42"), QStringLiteral("<pre>42</pre>"), QStringLiteral("(no HTTP header)"), 2},
      {QStringLiteral("\n<p>"), QStringLiteral("<pre>\n&lt;p&gt;</pre>"), QStringLiteral("(no HTTP header)"), 4},
      {build_http_header(404, QString(), 0), QStringLiteral("<h3>HTTP/1.1 404 Not Found</h3>"),
       QStringLiteral("HTTP/1.1 404 Not Found"), 0},
      // The last Content-Type line wins, whatever its case and spaces.
      {QStringLiteral("HTTP/1.0 200 OK\r\ncontent-type: text/plain\r\n  CONTENT-TYPE:  Text/HTML \r\n\r\n<p>x</p>"),
       QStringLiteral("<p>x</p>"), QStringLiteral("HTTP/1.0 200 OK"), 8},
      {QStringLiteral("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n\r\n{\"a\":1}"),
       QStringLiteral("<pre>{\"a\":1}</pre>"), QStringLiteral("HTTP/1.1 200 OK"), 7},
      {QStringLiteral("HTTP/1.1 200 OK\r\nContent-Type: image/png\r\n\r\n") + QString::fromLatin1("\x89PNG\0\1", 6),
       QStringLiteral("<p><i>(6 bytes of image/png)</i></p>"), QStringLiteral("HTTP/1.1 200 OK"), 6},
      // A header without its empty line is no header.
      {QStringLiteral("HTTP/1.1 200 OK\r\n"), QStringLiteral("<pre>HTTP/1.1 200 OK\r\n</pre>"),
       QStringLiteral("(no HTTP header)"), 17},
  };
  for (const Row& row : rows) {
    QString status;
    // No reply has length -1, so an output left unset shows up even in the rows that expect 0.
    qsizetype length = -1;
    EXPECT_EQ(web_reply_page(row.reply, 0, status, length), row.page) << row.reply.toStdString();
    EXPECT_EQ(status, row.status) << row.reply.toStdString();
    EXPECT_EQ(length, row.body_length) << row.reply.toStdString();
  }
  // The ampersand must be replaced first or in the same pass. Replaced last, it would escape the
  // ampersands of the new &lt; and &gt; again.
  EXPECT_EQ(html_escape(QStringLiteral("a&b<c>&lt;")), QStringLiteral("a&amp;b&lt;c&gt;&amp;lt;"));
  const QString base = QStringLiteral("<base href=\"http://192.168.1.50/\">");
  // The base element makes a page's relative links resolve to the WebMite. It goes right behind
  // the head tag, whatever the tag's case and attributes.
  EXPECT_EQ(page_with_base(QStringLiteral("<HTML><HEAD lang=en><title>t</title>")),
            QStringLiteral("<HTML><HEAD lang=en>") + base + QStringLiteral("<title>t</title>"));
  EXPECT_EQ(page_with_base(QStringLiteral("<p>x</p>")), base + QStringLiteral("<p>x</p>"));
  // A head tag that never closes has no end to insert behind, so the base goes in front, as with
  // no head at all.
  EXPECT_EQ(page_with_base(QStringLiteral("<head")), base + QStringLiteral("<head"));
}

TEST_F(WebServerTest, ClosingShowsTheStatusWithItsTimeAndLogsTheBodysLength) {
  pretend_serving();
  browser_get(QStringLiteral("/"));
  // The clock is virtual, so the 35 ms in the status are exact however slowly the test runs.
  advance_virtual_clock(35);
  append_to_reply(QStringLiteral("HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\n\r\nhello"));
  show_web_reply();
  EXPECT_EQ(last_status(), QStringLiteral("HTTP/1.1 200 OK   (35 ms)"));
  // The 5 characters are "hello"; the header is not counted.
  EXPECT_EQ(wifi_lines().last(), QStringLiteral("Browser: reply HTTP/1.1 200 OK, 5 characters"));
  EXPECT_EQ(http_request_open, 0);
  // Closed: nothing more is shown.
  statuses.clear();
  // Showing the reply also closes the request, and an open request is the condition for showing
  // anything.
  show_web_reply();
  EXPECT_TRUE(statuses.isEmpty());
}

// True lets the view load the address itself. False stops it, and the filter then either sends the
// request through the browser's own path or reports a refusal, so links inside the WebMite are
// false as well.
TEST_F(WebServerTest, TheNavigationFilterKeepsThePageViewInsideTheWebMite) {
  pretend_serving();
  struct Row {
    // Another port is accepted and dropped, so :8080/p?q=1 asks for /p?q=1. An address beginning
    // with two slashes names a host, so it is refused and not taken for a path like /led.
    const char* url;
    bool allowed;
    const char* path;  // requested; null for none
  } rows[] = {
      {"about:blank", true, nullptr},
      {"", true, nullptr},
      {"#top", true, nullptr},
      {"/led?on=1", false, "/led?on=1"},
      {"next.html", false, "/next.html"},
      {"http://192.168.1.50/", false, "/"},
      {"http://192.168.1.50:8080/p?q=1", false, "/p?q=1"},
      {"HTTP://192.168.1.50/Case", false, "/Case"},
      {"http://example.com/", false, nullptr},
      {"http://192.168.1.50.example/", false, nullptr},
      {"http://192.168.1.5", false, nullptr},
      {"//example.com/x", false, nullptr},
      {"file:///etc/passwd", false, nullptr},
      {"javascript:alert(1)", false, nullptr},
      {"mailto:a@b.c", false, nullptr},
  };
  for (const Row& row : rows) {
    http_request_path.clear();
    statuses.clear();
    EXPECT_EQ(browser_navigation_filter(QString::fromUtf8(row.url)), row.allowed) << row.url;
    // An empty path is also checked for the allowed rows: letting the view go on must not send a
    // request.
    EXPECT_EQ(http_request_path, QString::fromUtf8(row.path ? row.path : "")) << row.url;
    if (!row.allowed && !row.path) {
      EXPECT_EQ(last_status(), QStringLiteral("Tarvelo's browser only reaches the WebMite (http://192.168.1.50), not ") +
                                   QString::fromUtf8(row.url));
    }
  }
}

TEST_F(WebServerTest, AReplyStopsAtItsLimitAndSaysSoOnce) {
  pretend_serving();
  browser_get(QStringLiteral("/big"));
  // One character short of 1 MB, so the limit falls inside a chunk and not on its edge. With 4 MB
  // as 4 * 1024 * 1024, four chunks make 4194300 characters and the fifth is cut after 4.
  const QString chunk(1024 * 1024 - 1, u'x');
  for (int n = 0; n < 6; ++n) append_to_reply(chunk);
  // Replacing a reply that was already cut changes nothing: the size stays at the limit and does
  // not become 5.
  replace_reply(QStringLiteral("short"));
  EXPECT_EQ(http_reply_text.size(), http_reply_limit);
  EXPECT_EQ(wifi_lines().filter(QStringLiteral("cut at 4 MB")), QStringList({"Browser: the reply was cut at 4 MB"}));
  QString status;
  qsizetype length = 0;
  EXPECT_TRUE(web_reply_page(http_reply_text, http_reply_cut, status, length).endsWith(
      QStringLiteral("</pre><p><i>(cut at 4 MB)</i></p>")));
  // The next request starts a reply of its own.
  browser_get(QStringLiteral("/small"));
  append_to_reply(QStringLiteral("ok"));
  EXPECT_EQ(http_reply_text, QStringLiteral("ok"));
  // If the mark outlived its request, the two characters of this reply would be shown with a note
  // that they were cut.
  EXPECT_EQ(http_reply_cut, 0);
}

// The handler tries a wrong number before the right one each time. READ 2 leaves the buffer empty,
// SEND 3 adds nothing and CLOSE 4 leaves the request open. The second READ 1 gives length 0 as
// well, because the request's text is handed over once.
TEST_F(WebServerTest, TheServerFormsAnswerOnlyTheOpenRequestAndCheckTheirArguments) {
  start(QStringLiteral("DIM b%(40), d%(8)\nWEB TCP INTERRUPT Serve\nDO : LOOP\n"
                       "SUB Serve\n WEB TCP READ 2, b%() : PRINT LLEN(b%())\n WEB TCP READ 1, b%()\n"
                       " PRINT LGETSTR$(b%(), 1, 14)\n WEB TCP READ 1, b%() : PRINT LLEN(b%())\n"
                       " LONGSTRING APPEND d%(), \"abc\"\n WEB TCP SEND 3, d%()\n WEB TCP SEND 1, d%()\n"
                       " WEB TCP CLOSE 4\n WEB TCP CLOSE 1\nEND SUB\n"));
  // The count bounds the wait, so a program that never sets its interrupt fails the check below
  // instead of hanging the test.
  for (int i = 0; i < 20 && tcp_interrupt_handler.isEmpty(); ++i) run_slice();
  ASSERT_EQ(tcp_interrupt_handler, QStringLiteral("SERVE"));
  EXPECT_EQ(wifi_lines().last(), QStringLiteral("Web server waiting at http://192.168.1.50 (interrupt SERVE)"));
  EXPECT_EQ(status_text, QStringLiteral("WEB TCP INTERRUPT set: send requests with WiFi Sim > Web Browser"));
  browser_get(QStringLiteral("/p"));
  for (int i = 0; i < 50 && http_request_open; ++i) run_slice();
  EXPECT_EQ(http_request_open, 0);
  // One "abc" and not two: the text sent to number 3 was thrown away.
  EXPECT_EQ(http_reply_text, QStringLiteral("abc"));
  // The middle line is the first 14 characters of the request, which end just after "1.".
  EXPECT_EQ(lines(), QStringList({" 0", "GET /p HTTP/1.", " 0"}));
  EXPECT_EQ(wifi_lines().last(), QStringLiteral("Browser: reply (no HTTP header), 3 characters"));
  // The program loops for ever, so its run must be ended before single statements are executed.
  end_program_run(QStringLiteral("Stopped"));

  struct Row {
    // No request is open now, yet bad arguments and a missing file are still reported. 1E300 *
    // 1E300 overflows to infinity, which no integer code can hold, hence the bounds error.
    const char* statement;
    const char* error;
  } rows[] = {
      {"WEB TCP READ 1 b%()", "Use WEB TCP READ cb%, buff%()"},
      {"WEB TCP SEND 1", "Use WEB TCP SEND cb%, data%()"},
      {"WEB TCP CLOSE 1, 2", "Syntax error near ', 2'"},
      {"WEB TCP OPEN", "Use WEB TCP INTERRUPT | READ | SEND | CLOSE | CLIENT ..."},
      {"WEB TCP INTERRUPT Nowhere", "WEB TCP INTERRUPT: no SUB or label called NOWHERE"},
      {"WEB TRANSMIT PAGE 1 \"a\"", "Use WEB TRANSMIT PAGE cb%, file$ [, buffersize]"},
      {"WEB TRANSMIT FILE 1, \"a\"", "Use WEB TRANSMIT FILE cb%, file$, content-type$"},
      {"WEB TRANSMIT CODE 1 404", "Use WEB TRANSMIT CODE cb%, code%"},
      {"WEB TRANSMIT CODE 1, 1E300 * 1E300", "Number out of bounds"},
      {"WEB TRANSMIT PAGE 1, \"missing.html\"", "Cannot find missing.html on drive A:"},
      {"WEB TRANSMIT LATER", "Use WEB TRANSMIT PAGE | FILE | CODE ..."},
  };
  for (const Row& row : rows) {
    clear_error();
    // An accepted statement would leave this empty and fail its row, where a leftover text could
    // hide it.
    error_message.clear();
    execute_statement(QString::fromUtf8(row.statement));
    EXPECT_EQ(error_message, QString::fromUtf8(row.error)) << row.statement;
  }
  clear_error();
}

}  // namespace
