// The page-view control over a QTextBrowser that follows no link and loads
// no resource itself: every navigation becomes an event, so the
// environment decides what the page shows.

#include "platform/page_view.h"
#include <QImage>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QUrl>
#include "platform/desktop_internal.h"
#include "platform/events.h"

namespace tarvelo {

namespace {

// A page names pictures and style sheets of a simulated network, never
// files or hosts of this PC, so nothing is loaded: the browser's own
// loader gives nothing, and so does its document, which would otherwise
// read a file: address itself. A picture shows as a grey box.
class QuietDocument : public QTextDocument {
 public:
  using QTextDocument::QTextDocument;
  QVariant loadResource(int type, const QUrl&) override {
    if (type != QTextDocument::ImageResource) return {};
    QImage box(16, 16, QImage::Format_RGB32);
    box.fill(QColor(0xC8, 0xC8, 0xC8));
    return box;
  }
};

class PageView : public QTextBrowser {
 public:
  explicit PageView(QWidget* parent) : QTextBrowser(parent) { setDocument(new QuietDocument(this)); }
  QVariant loadResource(int, const QUrl&) override { return {}; }
};

// Every picture renamed to an address no loader knows: Qt's picture
// handler loads a name its document gives nothing for straight from the
// disk, and looks for its @2x files there.
void rename_pictures(QTextDocument* document) {
  int count = 0;
  for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      if (!fragment.charFormat().isImageFormat()) continue;
      QTextImageFormat picture = fragment.charFormat().toImageFormat();
      picture.setName(QStringLiteral("tarvelo-picture:") + QString::number(count++));
      QTextCursor cursor(document);
      cursor.setPosition(fragment.position());
      cursor.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
      cursor.setCharFormat(picture);
    }
  }
}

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
  auto* view = qobject_cast<QTextBrowser*>(control_widget(control));
  if (!view) return;
  view->setHtml(html);
  rename_pictures(view->document());
}

QString page_view_html(int control) {
  auto* view = qobject_cast<QTextBrowser*>(control_widget(control));
  return view ? view->toHtml() : QString();
}

void request_page_navigation(int control, const QString& address) {
  if (auto* view = qobject_cast<QTextBrowser*>(control_widget(control))) post_navigation(view, control, address);
}

QString page_view_plain_text(int control) {
  auto* view = qobject_cast<QTextBrowser*>(control_widget(control));
  return view ? view->toPlainText() : QString();
}

bool click_page_view_link(int control, const QString& href) {
  auto* view = qobject_cast<QTextBrowser*>(control_widget(control));
  if (!view) return false;
  for (QTextBlock block = view->document()->begin(); block.isValid(); block = block.next()) {
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextCharFormat format = it.fragment().charFormat();
      if (!format.isAnchor() || format.anchorHref() != href) continue;
      emit view->anchorClicked(QUrl(href));
      return true;
    }
  }
  return false;
}

}  // namespace tarvelo
