// The desktop's windows: creation by number, their places, the status bar,
// the keyboard shortcuts, the window timers and the one event filter that
// turns what the user does to windows into queued events. Controls and
// menus live in desktop_controls.cpp and desktop_menus.cpp.

#include "platform/desktop_internal.h"
#include <algorithm>
#include <QApplication>
#include <QCloseEvent>
#include <QColorDialog>
#include <QDropEvent>
#include <QFileDialog>
#include <QFontDatabase>
#include <QFontDialog>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLayout>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QScreen>
#include <QStatusBar>
#include <QToolBar>
#include <QWindow>
#include "platform/dialogs.h"
#include "platform/drawing.h"
#include "platform/events.h"
#include "platform/serial.h"

namespace tarvelo {

WindowSlot desktop_windows[max_windows];
QHash<int, ControlSlot> desktop_controls;
int last_key_window = -1;
// Monitors that tests stand in for the real ones; empty: the real ones.
static std::vector<DesktopRect> monitor_override;

bool valid_window(int window) { return window >= 0 && window < max_windows; }

QMainWindow* window_frame(int window) {
  if (!valid_window(window) || desktop_windows[window].frame.isNull()) return nullptr;
  return desktop_windows[window].frame.data();
}

int window_number_of(QWidget* widget) {
  if (!widget) return -1;
  QObject* top = widget->window();
  for (int i = 0; i < max_windows; ++i)
    if (!desktop_windows[i].frame.isNull() && desktop_windows[i].frame_object == top) return i;
  return -1;
}

// ---- key texts --------------------------------------------------------

static QString normalised_key(const QString& key) {
  QKeySequence sequence(key, QKeySequence::PortableText);
  if (sequence.isEmpty()) return QString();
  QKeyCombination combination = sequence[0];
  Qt::Key k = combination.key();
  if (k == Qt::Key_Enter) k = Qt::Key_Return;
  return QKeySequence(QKeyCombination(combination.keyboardModifiers(), k)).toString(QKeySequence::PortableText);
}

static QString key_text_of(QKeyEvent* event) {
  int key = event->key();
  if (key == Qt::Key_Control || key == Qt::Key_Shift || key == Qt::Key_Alt || key == Qt::Key_Meta || key == 0 ||
      key == Qt::Key_unknown)
    return QString();
  if (key == Qt::Key_Enter) key = Qt::Key_Return;
  Qt::KeyboardModifiers modifiers =
      event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
  return QKeySequence(QKeyCombination(modifiers, static_cast<Qt::Key>(key))).toString(QKeySequence::PortableText);
}

void add_shortcut(int window, const QString& key, int menu_id) {
  if (!valid_window(window)) return;
  QString k = normalised_key(key);
  if (!k.isEmpty()) desktop_windows[window].shortcuts.insert(k, menu_id);
}

void remove_shortcut(int window, const QString& key) {
  if (!valid_window(window)) return;
  desktop_windows[window].shortcuts.remove(normalised_key(key));
}

int shortcut_menu_id(int window, const QString& key) {
  if (!valid_window(window)) return -1;
  return desktop_windows[window].shortcuts.value(normalised_key(key), -1);
}

int shortcut_count(int window) {
  return valid_window(window) ? static_cast<int>(desktop_windows[window].shortcuts.size()) : 0;
}

void press_key(int window, const QString& key) {
  QMainWindow* frame = window_frame(window);
  if (!frame) return;
  QKeySequence sequence(key, QKeySequence::PortableText);
  if (sequence.isEmpty()) return;
  QKeyCombination combination = sequence[0];
  QWidget* target = frame->focusWidget() ? frame->focusWidget() : frame;
  QKeyEvent press(QEvent::KeyPress, combination.key(), combination.keyboardModifiers());
  QCoreApplication::sendEvent(target, &press);
  QKeyEvent release(QEvent::KeyRelease, combination.key(), combination.keyboardModifiers());
  QCoreApplication::sendEvent(target, &release);
}

void type_text(int window, const QString& text) {
  QMainWindow* frame = window_frame(window);
  if (!frame) return;
  QWidget* target = frame->focusWidget() ? frame->focusWidget() : frame;
  for (QChar c : text) {
    int key = c.toUpper().unicode();
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
    QCoreApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(c));
    QCoreApplication::sendEvent(target, &release);
  }
}

void post_key(int window, const QString& key) {
  QMainWindow* frame = window_frame(window);
  if (!frame || !frame->windowHandle()) return;
  QKeySequence sequence(key, QKeySequence::PortableText);
  if (sequence.isEmpty()) return;
  QKeyCombination combination = sequence[0];
  QWindow* target = frame->windowHandle();
  QCoreApplication::postEvent(target,
                              new QKeyEvent(QEvent::KeyPress, combination.key(), combination.keyboardModifiers()));
  QCoreApplication::postEvent(target,
                              new QKeyEvent(QEvent::KeyRelease, combination.key(), combination.keyboardModifiers()));
}

// ---- the event filter -------------------------------------------------

static void post_window_event(int kind, int window) {
  EventRecord event;
  event.kind = kind;
  event.window = window;
  post_event(event);
}

static void refit_when_framed(int window);

static bool window_event(int window, QEvent* event) {
  switch (event->type()) {
    case QEvent::Close:
      event->ignore();
      post_window_event(event_close, window);
      return true;
    case QEvent::Resize:
      if (desktop_windows[window].inner) {
        desktop_windows[window].inner_width = desktop_windows[window].inner->width();
        desktop_windows[window].inner_height = desktop_windows[window].inner->height();
      }
      refit_when_framed(window);
      post_window_event(event_size, window);
      return false;
    case QEvent::Move:
      refit_when_framed(window);
      post_window_event(event_move, window);
      return false;
    case QEvent::WindowActivate:
      post_window_event(event_activate, window);
      return false;
    case QEvent::DragEnter: {
      auto* drag = static_cast<QDragEnterEvent*>(event);
      if (drag->mimeData()->hasUrls()) drag->acceptProposedAction();
      return true;
    }
    case QEvent::Drop: {
      auto* drop = static_cast<QDropEvent*>(event);
      QStringList paths;
      for (const QUrl& url : drop->mimeData()->urls())
        if (url.isLocalFile()) paths << url.toLocalFile();
      drop->acceptProposedAction();
      if (!paths.isEmpty()) {
        EventRecord record;
        record.kind = event_drop;
        record.window = window;
        record.text = paths.join(QLatin1Char('\n'));
        post_event(record);
      }
      return true;
    }
    default:
      return false;
  }
}

static int mouse_event_type(QEvent* event) {
  switch (event->type()) {
    case QEvent::MouseMove: return control_mouse_move;
    case QEvent::Leave: return control_mouse_leave;
    case QEvent::MouseButtonPress:
      return static_cast<QMouseEvent*>(event)->button() == Qt::RightButton ? control_right_down : control_left_down;
    case QEvent::MouseButtonRelease:
      return static_cast<QMouseEvent*>(event)->button() == Qt::RightButton ? control_right_up : control_left_up;
    case QEvent::MouseButtonDblClick: return control_double_click;
    default: return -1;
  }
}

static bool control_event(int control, QWidget* widget, QEvent* event) {
  int kind = desktop_controls.value(control).kind;
  if (kind == control_canvas) {
    int type = mouse_event_type(event);
    if (type < 0) return false;
    EventRecord record;
    record.kind = event_control;
    record.window = window_number_of(widget);
    record.control = control;
    record.type = type;
    if (type != control_mouse_leave) {
      QPointF at = static_cast<QMouseEvent*>(event)->position();
      record.x = static_cast<int>(at.x());
      record.y = static_cast<int>(at.y());
    }
    post_event(record);
    return false;
  }
  // Only the controls that take typing report the focus; a button that
  // reported it would look clicked to a handler that takes any event type.
  bool takes_typing = kind == control_field || kind == control_editable_combo || kind == control_list_combo ||
                      kind == control_editor || kind == control_code_editor || kind == control_list ||
                      kind == control_row_list;
  if (takes_typing && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
    // Opening a combo box's list moves the focus for a moment only.
    if (static_cast<QFocusEvent*>(event)->reason() == Qt::PopupFocusReason) return false;
    post_control_event(window_number_of(widget), control,
                       event->type() == QEvent::FocusIn ? control_focus : control_lost_focus);
  }
  return false;
}

namespace {
// One object filters every widget of the layer: Qt needs a QObject for it.
struct DesktopFilter : QObject {
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::KeyPress && watched->isWidgetType()) {
      int window = window_number_of(static_cast<QWidget*>(watched));
      if (window < 0) return false;
      last_key_window = window;
      QString key = key_text_of(static_cast<QKeyEvent*>(event));
      auto found = desktop_windows[window].shortcuts.constFind(key);
      if (key.isEmpty() || found == desktop_windows[window].shortcuts.constEnd()) return false;
      post_menu_event(window, found.value());
      return true;
    }
    if (!watched->isWidgetType()) return false;
    auto* widget = static_cast<QWidget*>(watched);
    if (event->type() == QEvent::MouseButtonPress) {
      int window = window_number_of(widget);
      if (window >= 0) last_key_window = window;
    }
    for (int i = 0; i < max_windows; ++i)
      if (!desktop_windows[i].frame.isNull() && desktop_windows[i].frame_object == watched)
        return window_event(i, event);
    if (event->type() == QEvent::Resize) {
      QVariant status = widget->property("tarvelo_status_window");
      if (status.isValid()) place_status_fields(status.toInt());
    }
    QVariant number = widget->property("tarvelo_control");
    if (number.isValid()) return control_event(number.toInt(), widget, event);
    return false;
  }
};
}  // namespace

QObject* desktop_event_filter() {
  static DesktopFilter* filter = nullptr;
  if (!filter) {
    filter = new DesktopFilter;
    if (QCoreApplication::instance()) QCoreApplication::instance()->installEventFilter(filter);
  }
  return filter;
}

// ---- start and reset --------------------------------------------------

void start_desktop(int argc, char** argv) {
  if (!QApplication::instance()) {
    // QApplication keeps a reference to argc for its whole life.
    static int kept_argc = 0;
    static char* kept_argv[2] = {nullptr, nullptr};
    static char name[] = "tarvelo";
    kept_argc = 1;
    kept_argv[0] = argc > 0 && argv ? argv[0] : name;
    new QApplication(kept_argc, kept_argv);
    QApplication::setApplicationName(QStringLiteral("Tarvelo"));
    QApplication::setQuitOnLastWindowClosed(false);
  }
  desktop_event_filter();
  install_box_presenters();
}

bool desktop_started() { return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr; }

void reset_desktop() {
  reset_menus_and_toolbars();
  // Owned windows first, so none dies as a child of window 0.
  for (int i = max_windows - 1; i >= 0; --i) destroy_window(i);
  desktop_controls.clear();
  reset_pending_editor_lines();
  reset_pending_list_rows();
  reset_drawing();
  last_key_window = -1;
  monitor_override.clear();
  reset_serial_ports();
}

// ---- windows ----------------------------------------------------------

// A window with an owner is a dialog-type frame: on X11 Qt names the owner
// (WM_TRANSIENT_FOR) only for dialog and tool types, and without it the
// window manager lets window 0 cover its tool windows. The boxes are given
// exactly, so an owned frame keeps the ones its row asks for.
static Qt::WindowFlags frame_flags(int flags, bool owned) {
  Qt::WindowFlags f = (owned ? Qt::Dialog : Qt::Window) | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                      Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
  if (flags & window_tool_caption)
    return Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
  if (flags & window_minimise_box) f |= Qt::WindowMinimizeButtonHint;
  if (flags & window_maximise_box) f |= Qt::WindowMaximizeButtonHint;
  return f;
}

static int menu_bar_height(int window) {
  QMainWindow* frame = window_frame(window);
  if (frame->menuWidget() && !frame->menuBar()->actions().isEmpty()) return frame->menuBar()->sizeHint().height();
  return 0;
}

static int bars_height(int window) {
  QMainWindow* frame = window_frame(window);
  int height = 0;
  for (QToolBar* bar : frame->findChildren<QToolBar*>(Qt::FindDirectChildrenOnly)) height += bar->sizeHint().height();
  if (desktop_windows[window].fields[0]) height += frame->statusBar()->sizeHint().height();
  return height;
}

// What a window's given height holds beyond its inner area, and what its
// frame's height adds to the given one.
static int given_extra_height(int window) {
  return (desktop_windows[window].flags & window_sized_with_bars) ? bars_height(window) : 0;
}

static int chrome_height(int window) {
  int height = menu_bar_height(window);
  if (!(desktop_windows[window].flags & window_sized_with_bars)) height += bars_height(window);
  return height;
}

// The least size, again whenever the bars may have changed.
static void apply_min_size(int window) {
  const WindowSlot& slot = desktop_windows[window];
  if (slot.min_width <= 0 && slot.min_height <= 0) return;
  slot.inner->setMinimumSize(slot.min_width, std::max(0, slot.min_height - given_extra_height(window)));
}

bool create_window(int window, const QString& title, int width, int height, int flags, int owner) {
  if (!valid_window(window) || !desktop_started()) return false;
  destroy_window(window);
  WindowSlot& slot = desktop_windows[window];
  auto* frame = new QMainWindow(window_frame(owner), frame_flags(flags, window_frame(owner) != nullptr));
  frame->setWindowTitle(title);
  frame->setAttribute(Qt::WA_DeleteOnClose, false);
  auto* inner = new QWidget(frame);
  frame->setCentralWidget(inner);
  slot.frame = frame;
  slot.frame_object = frame;
  slot.inner = inner;
  slot.flags = flags;
  set_window_inner_size(window, width, height);
  if (flags & window_centre_on_screen) centre_window(window, -1);
  else if (owner >= 0) centre_window(window, owner);
  return true;
}

bool window_exists(int window) { return window_frame(window) != nullptr; }

void destroy_window(int window) {
  if (!valid_window(window)) return;
  WindowSlot& slot = desktop_windows[window];
  QMainWindow* frame = window_frame(window);
  // The slot is emptied first: events sent while the frame dies must not
  // find it half destroyed.
  slot = WindowSlot();
  if (!frame) return;
  for (auto it = desktop_controls.begin(); it != desktop_controls.end();) {
    if (!it->widget || it->widget->window() == frame) it = desktop_controls.erase(it);
    else ++it;
  }
  delete frame;
}

void show_window(int window, int shown) {
  QMainWindow* frame = window_frame(window);
  if (!frame) return;
  if (shown) {
    if (!(desktop_windows[window].flags & window_resizable)) frame->layout()->setSizeConstraint(QLayout::SetFixedSize);
    frame->show();
  } else {
    frame->hide();
  }
}

void show_window_behind(int window) {
  QMainWindow* frame = window_frame(window);
  if (!frame) return;
  frame->setAttribute(Qt::WA_ShowWithoutActivating, true);
  show_window(window, 1);
  frame->setAttribute(Qt::WA_ShowWithoutActivating, false);
}

bool window_shown(int window) {
  QMainWindow* frame = window_frame(window);
  return frame && frame->isVisible();
}

void activate_window(int window) {
  QMainWindow* frame = window_frame(window);
  if (!frame) return;
  frame->raise();
  frame->activateWindow();
}

int active_window() {
  QWidget* active = QApplication::activeWindow();
  return active ? window_number_of(active) : -1;
}

bool window_minimised(int window) {
  QMainWindow* frame = window_frame(window);
  return frame && frame->isMinimized();
}

bool window_maximised(int window) {
  QMainWindow* frame = window_frame(window);
  return frame && frame->isMaximized();
}

void restore_window(int window) {
  QMainWindow* frame = window_frame(window);
  if (frame) frame->setWindowState(frame->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized));
}

void maximise_window(int window) {
  QMainWindow* frame = window_frame(window);
  if (frame) frame->setWindowState(frame->windowState() | Qt::WindowMaximized);
}

void set_window_title(int window, const QString& title) {
  if (QMainWindow* frame = window_frame(window)) frame->setWindowTitle(title);
}

QString window_title(int window) {
  QMainWindow* frame = window_frame(window);
  return frame ? frame->windowTitle() : QString();
}

void set_window_min_size(int window, int width, int height) {
  if (!window_exists(window)) return;
  desktop_windows[window].min_width = std::max(0, width);
  desktop_windows[window].min_height = std::max(0, height);
  apply_min_size(window);
}

void set_window_inner_size(int window, int width, int height) {
  QMainWindow* frame = window_frame(window);
  if (!frame || width <= 0 || height <= 0) return;
  WindowSlot& slot = desktop_windows[window];
  int inner_height = std::max(1, height - given_extra_height(window));
  slot.inner_width = width;
  slot.inner_height = inner_height;
  apply_min_size(window);
  if (!(slot.flags & window_resizable)) slot.inner->setFixedSize(width, inner_height);
  frame->resize(width, inner_height + given_extra_height(window) + chrome_height(window));
}

void move_window(int window, int x, int y) {
  QMainWindow* frame = window_frame(window);
  if (!frame) return;
  // A place given is kept, not fitted again.
  desktop_windows[window].refit &= ~refit_place;
  frame->move(x, y);
}

DesktopRect window_place(int window) {
  QMainWindow* frame = window_frame(window);
  if (!frame) return {};
  DesktopRect inner = window_inner_rect(window);
  return {frame->x(), frame->y(), inner.width, inner.height + given_extra_height(window)};
}

DesktopRect window_inner_rect(int window) {
  if (!window_exists(window)) return {};
  const WindowSlot& slot = desktop_windows[window];
  if (slot.frame->isVisible()) return {0, 0, slot.inner->width(), slot.inner->height()};
  return {0, 0, slot.inner_width, slot.inner_height};
}

static QScreen* screen_of(QWidget* frame) {
  if (QScreen* screen = QGuiApplication::screenAt(frame->frameGeometry().center())) return screen;
  return frame->screen() ? frame->screen() : QGuiApplication::primaryScreen();
}

DesktopRect fit_on_screen(DesktopRect frame, DesktopRect area) {
  if (area.width <= 0 || area.height <= 0) return frame;
  // Widened: a far-off place cannot overflow the sums.
  auto fit = [](int place, int length, int start, int room) {
    int64_t last = int64_t{start} + room - length;
    int64_t fitted = std::max<int64_t>(std::min<int64_t>(place, last), start);
    return int(fitted);
  };
  frame.x = fit(frame.x, frame.width, area.x, area.width);
  frame.y = fit(frame.y, frame.height, area.y, area.height);
  return frame;
}

// The frame's borders: known once the window manager has framed it, else
// a common title bar and border stand in for them.
static QMargins frame_margins(QMainWindow* frame, bool& known) {
  QRect outer = frame->frameGeometry(), inner = frame->geometry();
  known = frame->isVisible() && outer != inner;
  if (!known) return QMargins(4, 30, 4, 4);
  return QMargins(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                  outer.bottom() - inner.bottom());
}

static void fit_size(int window) {
  QMainWindow* frame = window_frame(window);
  QRect room = screen_of(frame)->availableGeometry();
  if (room.isEmpty()) return;
  bool known = false;
  QMargins margins = frame_margins(frame, known);
  DesktopRect place = window_place(window);
  int widest = room.width() - margins.left() - margins.right();
  int highest = room.height() - margins.top() - margins.bottom() - chrome_height(window);
  int width = std::min(place.width, widest), height = std::min(place.height, highest);
  if (width != place.width || height != place.height)
    set_window_inner_size(window, std::max(1, width), std::max(1, height));
}

static void fit_place(int window) {
  QMainWindow* frame = window_frame(window);
  QRect room = screen_of(frame)->availableGeometry();
  bool known = false;
  QMargins margins = frame_margins(frame, known);
  QRect outer = frame->geometry().marginsAdded(margins);
  DesktopRect fitted =
      fit_on_screen({outer.x(), outer.y(), outer.width(), outer.height()}, {room.x(), room.y(), room.width(), room.height()});
  if (fitted.x != outer.x() || fitted.y != outer.y()) frame->move(fitted.x, fitted.y);
}

// The first move or resize after the window manager framed the window: the
// fits made with guessed borders are made again with the real ones.
static void refit_when_framed(int window) {
  WindowSlot& slot = desktop_windows[window];
  if (!slot.refit || !slot.frame) return;
  bool known = false;
  frame_margins(slot.frame, known);
  if (!known) return;
  int refit = slot.refit;
  slot.refit = 0;
  if (refit & refit_size) fit_size(window);
  if (refit & refit_place) fit_place(window);
}

int window_max_inner_height(int window) {
  QMainWindow* frame = window_frame(window);
  if (!frame) return 0;
  QRect room = screen_of(frame)->availableGeometry();
  bool known = false;
  QMargins margins = frame_margins(frame, known);
  return std::max(1, room.height() - margins.top() - margins.bottom() - chrome_height(window));
}

void keep_window_on_screen(int window) {
  if (!window_frame(window)) return;
  fit_place(window);
  desktop_windows[window].refit |= refit_place;
}

void fit_window_size_to_screen(int window) {
  if (!window_frame(window)) return;
  fit_size(window);
  desktop_windows[window].refit |= refit_size;
}

void centre_window(int window, int owner) {
  QMainWindow* frame = window_frame(window);
  if (!frame) return;
  QRect area;
  if (QMainWindow* owner_frame = window_frame(owner)) area = owner_frame->frameGeometry();
  else if (QScreen* screen = screen_of(frame)) area = screen->availableGeometry();
  if (area.isEmpty()) return;
  QSize size = frame->frameGeometry().size();
  DesktopRect place = {area.x() + (area.width() - size.width()) / 2, area.y() + (area.height() - size.height()) / 2,
                       size.width(), size.height()};
  // Centred on its owner, then moved the least way to lie wholly on the
  // owner's screen, and again once its borders are known.
  QMainWindow* on = window_frame(owner) ? window_frame(owner) : frame;
  QRect room = screen_of(on)->availableGeometry();
  place = fit_on_screen(place, {room.x(), room.y(), room.width(), room.height()});
  frame->move(place.x, place.y);
  desktop_windows[window].refit |= refit_place;
}

void set_window_on_top(int window, int on_top) {
  QMainWindow* frame = window_frame(window);
  if (!frame) return;
  bool was_shown = frame->isVisible();
  frame->setWindowFlag(Qt::WindowStaysOnTopHint, on_top != 0);
  // Changing a window flag hides the window; put it back as it was.
  if (was_shown) frame->show();
}

bool window_on_top(int window) {
  QMainWindow* frame = window_frame(window);
  return frame && frame->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
}

void accept_dropped_files(int window, int accept) {
  if (QMainWindow* frame = window_frame(window)) frame->setAcceptDrops(accept != 0);
}

void set_monitor_rects_override(const std::vector<DesktopRect>& rects) { monitor_override = rects; }

std::vector<DesktopRect> monitor_rects() {
  if (!monitor_override.empty()) return monitor_override;
  std::vector<DesktopRect> rects;
  if (!desktop_started()) return rects;
  for (QScreen* screen : QGuiApplication::screens()) {
    QRect r = screen->geometry();
    rects.push_back({r.x(), r.y(), r.width(), r.height()});
  }
  return rects;
}

QImage grab_window(int window) {
  QMainWindow* frame = window_frame(window);
  return frame ? frame->grab().toImage() : QImage();
}

// ---- status bar -------------------------------------------------------

// The gap between the two fields.
static const int status_field_gap = 8;

void create_status_bar(int window, int first_width) {
  QMainWindow* frame = window_frame(window);
  if (!frame || desktop_windows[window].fields[0]) return;
  WindowSlot& slot = desktop_windows[window];
  // The fields are placed by hand in one box that the bar stretches, so a
  // long text never makes the window wider.
  auto* box = new QWidget(frame->statusBar());
  box->setMinimumWidth(0);
  box->setProperty("tarvelo_status_window", window);
  frame->statusBar()->addWidget(box, 1);
  slot.status_box = box;
  slot.status_first_width = first_width;
  for (int field = 0; field < 2; ++field) slot.fields[field] = new ElidingLabel(QString(), box);
  box->setMinimumHeight(slot.fields[0]->sizeHint().height());
  frame->statusBar()->setSizeGripEnabled(slot.flags & window_resizable);
  place_status_fields(window);
}

// Field 1 keeps the room its text needs and field 0 takes the rest; when
// both do not fit, field 0 keeps its whole text (and its least width) as
// far as the bar allows and field 1 is cut short.
void place_status_fields(int window) {
  if (!valid_window(window)) return;
  WindowSlot& slot = desktop_windows[window];
  if (!slot.status_box || !slot.fields[0] || !slot.fields[1]) return;
  int total = slot.status_box->width();
  int height = slot.status_box->height();
  int second_need = slot.fields[1]->text_width();
  int room_left = second_need > 0 ? total - second_need - status_field_gap : total;
  int first_need = std::min(total, std::max(slot.status_first_width, slot.fields[0]->text_width()));
  int first = std::clamp(std::max(room_left, first_need), 0, std::max(total, 0));
  slot.fields[0]->setGeometry(0, 0, first, height);
  int second_x = std::min(total, first + status_field_gap);
  slot.fields[1]->setGeometry(second_x, 0, std::max(0, total - second_x), height);
}

void set_status_field(int window, int field, const QString& text) {
  if (!valid_window(window) || field < 0 || field > 1) return;
  ElidingLabel* label = desktop_windows[window].fields[field];
  if (!label) return;
  label->setText(text);
  label->text_changed();
  place_status_fields(window);
}

QString status_field(int window, int field) {
  if (!valid_window(window) || field < 0 || field > 1) return QString();
  QLabel* label = desktop_windows[window].fields[field];
  return label ? label->text() : QString();
}

DesktopRect status_field_rect(int window, int field) {
  if (!valid_window(window) || field < 0 || field > 1 || !desktop_windows[window].fields[field]) return {};
  QRect r = desktop_windows[window].fields[field]->geometry();
  return {r.x(), r.y(), r.width(), r.height()};
}

QString status_field_shown_text(int window, int field) {
  if (!valid_window(window) || field < 0 || field > 1) return QString();
  ElidingLabel* label = desktop_windows[window].fields[field];
  return label ? label->shown_text() : QString();
}

int status_field_text_width(int window, int field) {
  if (!valid_window(window) || field < 0 || field > 1) return 0;
  ElidingLabel* label = desktop_windows[window].fields[field];
  return label ? label->text_width() : 0;
}

// ---- timers -----------------------------------------------------------

void start_window_timer(int window, int timer, int interval_ms) {
  QMainWindow* frame = window_frame(window);
  if (!frame || interval_ms <= 0) return;
  QTimer*& slot = desktop_windows[window].timers[timer];
  if (!slot) {
    slot = new QTimer(frame);
    QObject::connect(slot, &QTimer::timeout, [window, timer] {
      EventRecord event;
      event.kind = event_timer;
      event.window = window;
      event.timer = timer;
      post_event(event);
    });
  }
  slot->start(interval_ms);
}

void stop_window_timer(int window, int timer) {
  if (!window_exists(window)) return;
  if (QTimer* t = desktop_windows[window].timers.value(timer)) t->stop();
}

bool window_timer_running(int window, int timer) {
  if (!window_exists(window)) return false;
  QTimer* t = desktop_windows[window].timers.value(timer);
  return t && t->isActive();
}

// ---- message boxes and requesters -------------------------------------

static QWidget* box_parent() {
  if (QWidget* active = QApplication::activeWindow()) return active;
  return window_frame(0);
}

static int present_box(int kind, int icon, const QString& title, const QString& text) {
  flush_editor_lines();
  flush_list_rows();
  paint_stale_canvases();
  QMessageBox box(box_parent());
  box.setWindowTitle(title);
  // Program text is shown as it is, never read as markup.
  box.setTextFormat(Qt::PlainText);
  box.setText(text);
  switch (icon) {
    case icon_warning: box.setIcon(QMessageBox::Warning); break;
    case icon_error: box.setIcon(QMessageBox::Critical); break;
    case icon_question: box.setIcon(QMessageBox::Question); break;
    default: box.setIcon(QMessageBox::Information); break;
  }
  if (kind == box_yes_no) box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
  else if (kind == box_yes_no_cancel) box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
  else box.setStandardButtons(QMessageBox::Ok);
  int pressed = box.exec();
  if (pressed == QMessageBox::Yes) return answer_yes;
  if (pressed == QMessageBox::No) return answer_no;
  if (pressed == QMessageBox::Cancel) return answer_cancel;
  return answer_ok;
}

// The style of the family with exactly the stored bold and italic, nearest
// the usual weights, so the requester never opens on another style (a
// dialog that does not find the style it asks for shows its first one).
// Oblique counts as italic; of two equally near, the shorter name is the
// plain one ("Book" before "Condensed").
static QString matching_font_style(const QString& family, bool bold, bool italic) {
  QString best;
  int best_distance = 0;
  for (const QString& style : QFontDatabase::styles(family)) {
    QFont face = QFontDatabase::font(family, style, 10);
    if ((face.style() != QFont::StyleNormal) != italic) continue;
    int weight = QFontDatabase::weight(family, style);
    if ((weight >= QFont::DemiBold) != bold) continue;
    int distance = std::abs(weight - (bold ? QFont::Bold : QFont::Normal));
    if (best.isEmpty() || distance < best_distance ||
        (distance == best_distance && style.size() < best.size())) {
      best = style;
      best_distance = distance;
    }
  }
  return best;
}

// A part the user left as the requester showed it keeps its stored value:
// the family standing in for a stored name that is not installed never
// replaces the name, and OK without a change changes nothing.
static bool present_font_requester(const ShownRequester& request, QWidget* parent, QString& answer) {
  FontSpec stored;
  font_from_text(request.start, stored);
  QFont start = make_font(stored);
  QString style = matching_font_style(start.family(), stored.bold != 0, stored.italic != 0);
  if (!style.isEmpty()) start.setStyleName(style);
  QFontDialog dialog(start, parent);
  dialog.setWindowTitle(request.title);
  QFont shown = dialog.currentFont();
  if (dialog.exec() != QDialog::Accepted) return false;
  QFont chosen = dialog.selectedFont();
  FontSpec spec = stored;
  if (chosen.family() != shown.family()) spec.name = chosen.family();
  if (chosen.pointSize() != shown.pointSize()) spec.size = chosen.pointSize();
  if (chosen.bold() != shown.bold()) spec.bold = chosen.bold() ? 1 : 0;
  if (chosen.italic() != shown.italic()) spec.italic = chosen.italic() ? 1 : 0;
  answer = font_to_text(spec);
  return true;
}

static bool present_requester(const ShownRequester& request, QString& answer) {
  flush_editor_lines();
  flush_list_rows();
  paint_stale_canvases();
  QWidget* parent = box_parent();
  QString filter = file_pattern_to_filter(request.pattern);
  switch (request.kind) {
    case requester_open_file: answer = QFileDialog::getOpenFileName(parent, request.title, request.start, filter); break;
    case requester_save_file: answer = QFileDialog::getSaveFileName(parent, request.title, request.start, filter); break;
    case requester_open_files:
      answer = QFileDialog::getOpenFileNames(parent, request.title, request.start, filter).join(QLatin1Char('\n'));
      break;
    case requester_folder: answer = QFileDialog::getExistingDirectory(parent, request.title, request.start); break;
    case requester_font: return present_font_requester(request, parent, answer);
    case requester_colour: {
      QColor colour = QColorDialog::getColor(QColor(QRgb(request.start.toInt())), parent, request.title);
      if (!colour.isValid()) return false;
      answer = QString::number(colour.rgb() & 0xFFFFFF);
      return true;
    }
    case requester_input: {
      QInputDialog* dialog = make_input_requester(parent, request.title, request.pattern, request.start);
      const bool ok = dialog->exec() == QDialog::Accepted;
      answer = dialog->textValue();
      delete dialog;
      return ok;
    }
    default: return false;
  }
  return !answer.isEmpty();
}

// The window manager's caption draws the title beside an icon and three
// boxes: a box narrower than that cuts it ("Tarvel... Value").
static const int caption_room = 150;

QInputDialog* make_input_requester(QWidget* parent, const QString& title, const QString& prompt,
                                   const QString& start) {
  auto* dialog = new QInputDialog(parent);
  dialog->setWindowTitle(title);
  dialog->setLabelText(prompt);
  dialog->setTextValue(start);
  QFont caption = QApplication::font("QMdiSubWindowTitleBar");
  caption.setBold(true);
  const int title_width = QFontMetrics(caption).horizontalAdvance(title) + caption_room;
  // The dialog's layout sets its least size from its controls, so the
  // field carries the width (the dialog's margins come on top).
  if (auto* field = dialog->findChild<QLineEdit*>()) field->setMinimumWidth(title_width - 40);
  return dialog;
}

void install_box_presenters() {
  message_box_presenter = present_box;
  requester_presenter = present_requester;
}

}  // namespace tarvelo
