#pragma once
// Shared by the desktop layer's own files only: the Qt objects behind the
// numbers. Nothing outside platform/ includes this.
#include <functional>
#include <vector>
#include <QAbstractScrollArea>
#include <QComboBox>
#include <QHash>
#include <QInputDialog>
#include <QLabel>
#include <QListView>
#include <QMainWindow>
#include <QPointer>
#include <QStringListModel>
#include <QTimer>
#include "platform/desktop.h"

class QHeaderView;
class QStandardItemModel;

namespace tarvelo {

// A label that shows as much of its text as fits, ending in "…", and then
// offers the whole text as its tooltip (the program's own tooltip while the
// text fits). Qt needs a subclass to draw a label's text cut short.
struct ElidingLabel : QLabel {
  explicit ElidingLabel(const QString& text, QWidget* parent = nullptr);
  QString own_tooltip;
  bool elided() const;
  QString shown_text() const;
  // The width its whole text asks for; 0 for no text.
  int text_width() const;
  void text_changed();
  void set_own_tooltip(const QString& text);
  // Laid out by the program: a layout may squeeze it to nothing.
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;
};

enum { refit_size = 1, refit_place = 2 };

// A control_row_list (platform/row_list.cpp): no item per row, the rows
// asked of its source as they are drawn.
class RowList : public QAbstractScrollArea {
 public:
  RowList(int control, QWidget* parent);
  void add_column(const QString& title, int width);
  void set_source(ListRowSource source);
  // Asks again for the count and for the rows on show; draws only when
  // they changed.
  void rows_changed();
  int64_t count() const { return count_; }
  ListRow row(int64_t r) const;
  int64_t selected() const { return selected_; }
  // Selects (-1: none) and scrolls it into view, raising no event.
  void select(int64_t r);
  int column_width(int column) const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  int row_height() const;
  int visible_rows() const;
  int64_t first_row() const;
  int64_t row_at(int y) const;
  QRect opener_rect(int64_t r, const ListRow& shown) const;
  void show_row(int64_t r);
  void choose(int64_t r);
  void update_scroll_bars();
  void place_header();
  void fit_first_column();

  int control_;
  ListRowSource source_;
  QStandardItemModel* columns_ = nullptr;
  QHeaderView* header_ = nullptr;
  int64_t count_ = 0;
  int64_t selected_ = -1;
  int first_width_ = 0;
  std::vector<ListRow> shown_;
};

// A combo box that runs its opening action before its list shows. Its
// list is a plain string list in rows of one height, dropped below the
// box: a list of many thousand names is neither made into an item each
// nor measured whole (a list shown over the box is widened to its widest
// entry, every entry measured, each time it opens).
class OpeningCombo : public QComboBox {
 public:
  explicit OpeningCombo(QWidget* parent);
  QStringListModel* entries = nullptr;
  std::function<void()> opening;
  void showPopup() override {
    if (opening) opening();
    QComboBox::showPopup();
  }
};

// The input requester: wide enough for its whole title in the caption.
QInputDialog* make_input_requester(QWidget* parent, const QString& title, const QString& prompt,
                                   const QString& start);

struct WindowSlot {
  QPointer<QMainWindow> frame;
  // The same frame for comparisons only: it is never dereferenced, so the
  // event filter can match a frame that Qt is in the middle of destroying.
  QObject* frame_object = nullptr;
  QPointer<QWidget> inner;
  QPointer<ElidingLabel> fields[2];
  // The status fields' box and field 0's least width.
  QPointer<QWidget> status_box;
  int status_first_width = 0;
  QHash<QString, int> shortcuts;  // normalised key text -> menu id
  QHash<int, QTimer*> timers;
  int flags = 0;
  int inner_width = 0;
  int inner_height = 0;
  int min_width = 0;
  int min_height = 0;
  // Fitted to its screen again once the window manager has framed it (its
  // borders are guessed until then): refit_size, refit_place.
  int refit = 0;
};

struct ControlSlot {
  int kind = 0;
  QPointer<QWidget> widget;
};

extern WindowSlot desktop_windows[max_windows];
extern QHash<int, ControlSlot> desktop_controls;
// The window that last received a key or a click: where "the focused
// control" is looked for.
extern int last_key_window;

bool valid_window(int window);
QMainWindow* window_frame(int window);
// The window number of a widget's top-level window, or -1.
int window_number_of(QWidget* widget);
// The control number of a widget or of the nearest control above it.
int control_number_of(QWidget* widget);
QWidget* control_widget(int control);
// The page-view control's widget (platform/page_view.cpp).
QWidget* make_page_view(int control, QWidget* parent);
// Routes close, size, move, activate, drop, keys, focus and mouse events of
// our widgets into the event queue.
QObject* desktop_event_filter();
void install_box_presenters();
// Brings the multi-line editors up to the lines added and removed since
// they last drew: before Qt handles its events or a modal window opens.
void flush_editor_lines();
void flush_editor_lines(int control);
void reset_pending_editor_lines();
// The same for the row texts of lists.
void flush_list_rows();
void flush_list_rows(int control);
void reset_pending_list_rows();
void reset_menus_and_toolbars();
// Places the two status fields in their box (after a resize or new text).
void place_status_fields(int window);

}  // namespace tarvelo
