// The page-view control over a QTextBrowser that follows no link and loads
// no resource itself: every navigation becomes an event, so the
// environment decides what the page shows.

#include "platform/page_view.h"
#include <QTextBrowser>
#include <QUrl>
#include "platform/desktop_internal.h"
#include "platform/events.h"

namespace tarvelo {

namespace {

// Loads nothing: a page names pictures and style sheets of a simulated
// network, never files or hosts of this PC.
class PageView : public QTextBrowser {
 public:
  using QTextBrowser::QTextBrowser;
  QVariant loadResource(int, const QUrl&) override { return {}; }
};

void post_navigation(QWidget* view, int control, const QString& address) {
  EventRecord event;
  event.kind = event_control;
  event.window = window_number_of(view);
  event.control = control;
  event.type = control_navigate;
  event.text = address;
  post_event(event);
}

}  // namespace

QWidget* make_page_view(int control, QWidget* parent) {
  auto* view = new PageView(parent);
  view->setOpenLinks(false);
  view->setOpenExternalLinks(false);
  QObject::connect(view, &QTextBrowser::anchorClicked,
                   [view, control](const QUrl& url) { post_navigation(view, control, url.toString()); });
  return view;
}

void set_page_view_html(int control, const QString& html) {
  if (auto* view = qobject_cast<QTextBrowser*>(control_widget(control))) view->setHtml(html);
}

QString page_view_html(int control) {
  auto* view = qobject_cast<QTextBrowser*>(control_widget(control));
  return view ? view->toHtml() : QString();
}

void request_page_navigation(int control, const QString& address) {
  if (auto* view = qobject_cast<QTextBrowser*>(control_widget(control))) post_navigation(view, control, address);
}

}  // namespace tarvelo
