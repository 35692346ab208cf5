// The page view shows what it is given, loads nothing itself, and turns a
// clicked link or a typed address into a navigation event that changes
// nothing until the environment answers it.
#include <QTextBrowser>
#include "platform/desktop_fixture.h"
#include "platform/desktop_internal.h"
#include "platform/page_view.h"

namespace tarvelo {
namespace {

class PageViewTest : public DesktopTest {
 protected:
  // A failed ASSERT here leaves only this helper, not the test that called it, so the test's later
  // steps would still run.
  void make_view() {
    ASSERT_TRUE(create_window(0, QStringLiteral("W"), 500, 400, window_resizable, -1));
    ASSERT_TRUE(create_control(1, 0, control_page_view, -1, QString()));
    set_control_rect(1, 0, 0, 500, 400);
    show_window(0, 1);
  }
  // Takes the waiting events out of the queue and keeps the navigations. Events of other kinds are
  // dropped, and a second call finds only what came after the first.
  std::vector<EventRecord> navigations() {
    std::vector<EventRecord> found;
    for (const EventRecord& event : delivered_events())
      if (event.kind == event_control && event.type == control_navigate) found.push_back(event);
    return found;
  }
};

TEST_F(PageViewTest, ALinkClickIsReportedAndNotFollowed) {
  make_view();
  set_page_view_html(1, QStringLiteral("<p><a href=\"http://192.168.1.50/next\">next page</a></p>"));
  // Empties the queue of whatever making and showing the view posted, so that what follows comes
  // from the click.
  delivered_events();
  auto* view = qobject_cast<QTextBrowser*>(control_widget(1));
  ASSERT_NE(view, nullptr);
  const QString before = page_view_html(1);
  // The browser's own signal for a click on the link.
  emit view->anchorClicked(QUrl(QStringLiteral("http://192.168.1.50/next")));
  std::vector<EventRecord> found = navigations();
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].window, 0);
  EXPECT_EQ(found[0].control, 1);
  EXPECT_EQ(found[0].text, QStringLiteral("http://192.168.1.50/next"));
  EXPECT_EQ(page_view_html(1), before);
  // Following the link would have given the browser a source address. It stays empty because the
  // page was set as text.
  EXPECT_TRUE(view->source().isEmpty());
}

TEST_F(PageViewTest, ATypedAddressIsReportedAsANavigation) {
  make_view();
  // The address has no scheme, and it must arrive in the event exactly as typed, with nothing
  // added.
  request_page_navigation(1, QStringLiteral("192.168.1.50/index.html"));
  std::vector<EventRecord> found = navigations();
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].text, QStringLiteral("192.168.1.50/index.html"));
  // Not a page view: nothing is reported.
  ASSERT_TRUE(create_control(2, 0, control_field, -1, QString()));
  request_page_navigation(2, QStringLiteral("x"));
  EXPECT_TRUE(navigations().empty());
}

TEST_F(PageViewTest, NothingIsLoadedFromThePcOrTheNetwork) {
  make_view();
  auto* view = qobject_cast<QTextBrowser*>(control_widget(1));
  ASSERT_NE(view, nullptr);
  // With both settings off, QTextBrowser still signals a click on a link but opens nothing by
  // itself.
  EXPECT_FALSE(view->openLinks());
  EXPECT_FALSE(view->openExternalLinks());
  // One address each for a local file, the network and the program's built-in resources.
  // loadResource is the call through which the browser fetches pictures and pages, so an invalid
  // result means nothing was loaded. Calling it directly needs no page that refers to them.
  for (const char* address : {"file:///etc/passwd", "http://example.com/logo.png", "qrc:/tarvelo-48.png"}) {
    EXPECT_FALSE(view->loadResource(QTextDocument::ImageResource, QUrl(QString::fromLatin1(address))).isValid())
        << address;
    EXPECT_FALSE(view->loadResource(QTextDocument::HtmlResource, QUrl(QString::fromLatin1(address))).isValid())
        << address;
  }
  set_page_view_html(1, QStringLiteral("<p>Temperature <b>21.5</b></p>"));
  EXPECT_TRUE(page_view_html(1).contains(QStringLiteral("21.5")));
}

}  // namespace
}  // namespace tarvelo
