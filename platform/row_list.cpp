// The row list: a list that keeps no item per row. It asks its source for
// the number of rows and for the rows it draws, so a list of a million rows
// costs what its visible rows cost, in time and in memory. A header gives
// the columns; a row may be drawn indented under the row above it and may
// carry an opener, a triangle the user clicks to open or close what is
// under it.

#include <algorithm>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QStyle>
#include <QStyleOption>
#include "platform/desktop_internal.h"
#include "platform/events.h"

namespace tarvelo {

namespace {
// Pixels. fit_first_column, opener_rect and paintEvent must add these up alike, or the triangle,
// its click area and the name drift apart.
constexpr int indent_width = 16;
constexpr int opener_width = 14;
constexpr int cell_margin = 4;
}  // namespace

RowList::RowList(int control, QWidget* parent) : QAbstractScrollArea(parent), control_(control) {
  setFocusPolicy(Qt::StrongFocus);
  // This model stays without rows: it only feeds the column titles to the header, while the row
  // texts come from source_.
  columns_ = new QStandardItemModel(0, 0, this);
  header_ = new QHeaderView(Qt::Horizontal, this);
  header_->setModel(columns_);
  header_->setSectionsClickable(false);
  header_->setStretchLastSection(true);
  header_->setVisible(false);
  // A new column width moves the cells and changes the total width, so both the horizontal range
  // and the drawing depend on it.
  QObject::connect(header_, &QHeaderView::sectionResized, this, [this] {
    update_scroll_bars();
    viewport()->update();
  });
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

void RowList::add_column(const QString& title, int width) {
  const int column = columns_->columnCount();
  columns_->setColumnCount(column + 1);
  columns_->setHeaderData(column, Qt::Horizontal, title);
  header_->resizeSection(column, width);
  // Kept as the lower bound for fit_first_column, which resizes this column later.
  if (column == 0) first_width_ = width;
  header_->setVisible(true);
  place_header();
  update_scroll_bars();
}

void RowList::set_source(ListRowSource source) {
  source_ = std::move(source);
  rows_changed();
}

int RowList::row_height() const { return fontMetrics().height() + 4; }

// Whole rows only, and at least 1 so that paging still works in a tiny window. A viewport of 205
// pixels with rows of 20 gives 10; the loops over the rows on show add 1 for the row cut off at
// the bottom.
int RowList::visible_rows() const { return std::max(1, viewport()->height() / row_height()); }

int64_t RowList::first_row() const { return verticalScrollBar()->value(); }

// An out-of-range row gives a default ListRow instead of reaching the source, so keyPressEvent may
// ask for row -1 when nothing is selected.
ListRow RowList::row(int64_t r) const {
  if (r < 0 || r >= count_ || !source_.row) return ListRow();
  return source_.row(r);
}

void RowList::rows_changed() {
  const int64_t before = count_;
  count_ = source_.count ? std::max<int64_t>(0, source_.count()) : 0;
  // The selection is a row number, not tied to the row's content: rows inserted above leave the
  // number as it is. When the count falls from 10 to 9, a selected row 9 is dropped, and no event
  // tells of it.
  if (selected_ >= count_) selected_ = -1;
  // Must come before first_row is read: a shorter list lowers the range and may pull the scroll
  // position back. With 20 rows visible, going from 100 rows to 50 moves a first row of 80 to 30.
  update_scroll_bars();
  // The rows on show asked again: only a change among them is drawn.
  std::vector<ListRow> shown;
  const int64_t first = first_row(), last = std::min<int64_t>(count_, first + visible_rows() + 1);
  for (int64_t r = first; r < last; ++r) shown.push_back(row(r));
  // The total counts too, not just the rows on show. A change further down that keeps the total
  // causes no repaint.
  const bool same = before == count_ && shown.size() == shown_.size() &&
                    std::equal(shown.begin(), shown.end(), shown_.begin(), [](const ListRow& a, const ListRow& b) {
                      return a.text == b.text && a.depth == b.depth && a.opener == b.opener;
                    });
  shown_ = std::move(shown);
  if (!same) {
    fit_first_column();
    viewport()->update();
  }
}

// The first column as wide as its widest name on show, indent and opener
// included, and never narrower than it was made.
void RowList::fit_first_column() {
  if (columns_->columnCount() == 0) return;
  // Starting from the original width rather than the current one lets the column shrink again once
  // a long name has left the view.
  int needed = first_width_;
  const QFontMetrics metrics = fontMetrics();
  for (const ListRow& shown : shown_) {
    const QString name = shown.text.section(u'\t', 0, 0);
    // A name 100 pixels wide at depth 2 needs 8 + 32 + 14 + 100 + 2 = 156. paintEvent takes off 8
    // and 46 again and has 102 left, so the name is not elided.
    needed = std::max(needed, 2 * cell_margin + shown.depth * indent_width + opener_width +
                                  metrics.horizontalAdvance(name) + 2);
  }
  if (header_->sectionSize(0) != needed) header_->resizeSection(0, needed);
}

int RowList::column_width(int column) const { return header_->sectionSize(column); }

// Selects without posting an event, unlike choose; a row outside the list clears the selection.
void RowList::select(int64_t r) {
  const int64_t chosen = r >= 0 && r < count_ ? r : -1;
  if (chosen == selected_) return;
  selected_ = chosen;
  if (chosen >= 0) show_row(chosen);
  viewport()->update();
}

// Scrolls no further than needed. With rows 10 to 29 on show, row 35 makes 16 the first row, so 35
// becomes the last whole one.
void RowList::show_row(int64_t r) {
  const int64_t first = first_row(), shown = visible_rows();
  if (r < first) verticalScrollBar()->setValue(static_cast<int>(r));
  else if (r >= first + shown) verticalScrollBar()->setValue(static_cast<int>(r - shown + 1));
}

void RowList::update_scroll_bars() {
  const int shown = visible_rows();
  // The value is the number of the first row on show, so 100 rows with 20 visible give 0 to 80.
  // The scroll bar holds an int, hence the upper clamp on the 64-bit count.
  verticalScrollBar()->setRange(0, static_cast<int>(std::clamp<int64_t>(count_ - shown, 0, INT32_MAX)));
  verticalScrollBar()->setPageStep(shown);
  verticalScrollBar()->setSingleStep(1);
  const int width = header_->length();
  horizontalScrollBar()->setRange(0, std::max(0, width - viewport()->width()));
  horizontalScrollBar()->setPageStep(viewport()->width());
}

void RowList::place_header() {
  const int height = header_->isVisible() ? header_->sizeHint().height() : 0;
  // The margin frees a strip above the viewport for the header. The geometry is read only
  // afterwards, because the margin moves the viewport down.
  setViewportMargins(0, height, 0, 0);
  const QRect area = viewport()->geometry();
  header_->setGeometry(area.left(), area.top() - height, area.width(), height);
}

void RowList::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  // The header goes first: its margin changes the viewport's height, from which update_scroll_bars
  // works out the visible rows.
  place_header();
  update_scroll_bars();
}

void RowList::scrollContentsBy(int, int) {
  // The header does not scroll with the viewport by itself; its offset also shifts
  // sectionViewportPosition, which places the cells and openers.
  header_->setOffset(horizontalScrollBar()->value());
  rows_changed();
  // Needed even after rows_changed, which skips the repaint when the rows on show compare equal,
  // as they do after a sideways scroll.
  viewport()->update();
}

// In viewport coordinates, as mouse positions are. The area takes the full row height, while
// paintEvent draws the triangle a little smaller inside it.
QRect RowList::opener_rect(int64_t r, const ListRow& shown) const {
  const int x = header_->sectionViewportPosition(0) + cell_margin + shown.depth * indent_width;
  const int y = static_cast<int>(r - first_row()) * row_height();
  return QRect(x, y, opener_width, row_height());
}

void RowList::paintEvent(QPaintEvent*) {
  QPainter painter(viewport());
  const int height = row_height();
  const int64_t first = first_row(), last = std::min<int64_t>(count_, first + visible_rows() + 1);
  const QPalette& colours = palette();
  for (int64_t r = first; r < last; ++r) {
    // The row is asked of the source again; shown_ serves only for comparing and for fitting the
    // first column.
    const ListRow shown = row(r);
    const int y = static_cast<int>(r - first) * height;
    const bool chosen = r == selected_;
    const QRect line(0, y, viewport()->width(), height);
    if (chosen) painter.fillRect(line, colours.brush(hasFocus() ? QPalette::Active : QPalette::Inactive,
                                                     QPalette::Highlight));
    painter.setPen(colours.color(chosen ? QPalette::HighlightedText : QPalette::Text));
    const QStringList cells = shown.text.split(u'\t');
    // Cells beyond the last column are not drawn, and a row with too few cells leaves the
    // remaining columns blank.
    for (int column = 0; column < columns_->columnCount() && column < cells.size(); ++column) {
      int x = header_->sectionViewportPosition(column) + cell_margin;
      int width = header_->sectionSize(column) - 2 * cell_margin;
      if (column == 0) {
        // The opener's width is set aside even on a row without one, so names of the same depth
        // line up.
        const int lead = shown.depth * indent_width + opener_width;
        if (shown.opener) {
          QStyleOption option;
          option.initFrom(this);
          option.rect = opener_rect(r, shown).adjusted(2, 3, -2, -3);
          // The triangle takes the text colour of its row, so that it also stands out on the
          // highlight.
          option.palette.setColor(QPalette::ButtonText, painter.pen().color());
          // An opener of 2 is an open row and points down; any other nonzero value points right.
          // The Left key acts on 2 and the Right key on 1.
          style()->drawPrimitive(shown.opener == 2 ? QStyle::PE_IndicatorArrowDown : QStyle::PE_IndicatorArrowRight,
                                 &option, &painter, this);
        }
        x += lead;
        width -= lead;
      }
      if (width <= 0) continue;
      const QString text = painter.fontMetrics().elidedText(cells[column], Qt::ElideRight, width);
      painter.drawText(QRect(x, y, width, height), Qt::AlignLeft | Qt::AlignVCenter, text);
    }
  }
}

int64_t RowList::row_at(int y) const {
  const int64_t r = first_row() + y / row_height();
  // The test on y is needed because division rounds towards zero: -5 / 20 is 0 and would hit the
  // first row. The space below the last row gives -1.
  return y >= 0 && r < count_ ? r : -1;
}

// The path for the user's own choices: it selects first and posts control_change after, and only
// when the row differs. A negative row is ignored, so a click cannot clear the selection.
void RowList::choose(int64_t r) {
  if (r == selected_ || r < 0) return;
  select(r);
  post_control_event(window_number_of(this), control_, control_change);
}

void RowList::mousePressEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  const int64_t r = row_at(at.y());
  if (r < 0) return;
  // Chosen before any other event is posted: the events carry no row number, just the window, the
  // control and the type.
  choose(r);
  if (event->button() == Qt::RightButton) {
    post_control_event(window_number_of(this), control_, control_right_click);
    return;
  }
  const ListRow shown = row(r);
  if (event->button() == Qt::LeftButton && shown.opener && opener_rect(r, shown).contains(at))
    post_control_event(window_number_of(this), control_, control_open_close);
}

// Qt sends this in place of the second press, so the row is worked out again here.
void RowList::mouseDoubleClickEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  const int64_t r = row_at(at.y());
  if (r < 0 || event->button() != Qt::LeftButton) return;
  choose(r);
  const ListRow shown = row(r);
  // A double-click on the opener is two clicks on it.
  post_control_event(window_number_of(this), control_,
                     shown.opener && opener_rect(r, shown).contains(at) ? control_open_close : control_double_click);
}

void RowList::wheelEvent(QWheelEvent* event) {
  // A usual wheel notch is 120, which makes 3 rows; the scroll bar keeps the value within its
  // range.
  const int steps = event->angleDelta().y() / 40;
  verticalScrollBar()->setValue(verticalScrollBar()->value() - steps);
  event->accept();
}

void RowList::keyPressEvent(QKeyEvent* event) {
  // One row less than a page, so a row of the old page stays in view. With 20 visible rows Page
  // Down goes from row 5 to row 24.
  const int64_t page = std::max(1, visible_rows() - 1);
  const int64_t at = selected_;
  int64_t to = at;
  switch (event->key()) {
    case Qt::Key_Up: to = at <= 0 ? 0 : at - 1; break;
    case Qt::Key_Down: to = at < 0 ? 0 : at + 1; break;
    case Qt::Key_PageUp: to = std::max<int64_t>(0, at - page); break;
    case Qt::Key_PageDown: to = at < 0 ? 0 : at + page; break;
    case Qt::Key_Home: to = 0; break;
    case Qt::Key_End: to = count_ - 1; break;
    case Qt::Key_Right:
    case Qt::Key_Left: {
      const ListRow shown = row(at);
      const bool opens = event->key() == Qt::Key_Right ? shown.opener == 1 : shown.opener == 2;
      if (at >= 0 && opens) post_control_event(window_number_of(this), control_, control_open_close);
      // Left and Right never move the selection, whether or not they open or close the row.
      return;
    }
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (at >= 0) post_control_event(window_number_of(this), control_, control_double_click);
      return;
    default: QAbstractScrollArea::keyPressEvent(event); return;
  }
  // Down on the last row is clamped back to that row, and choose then posts nothing.
  choose(std::clamp<int64_t>(to, 0, count_ - 1));
}

}  // namespace tarvelo
