// The controls of the desktop by number: their creation inside a window or
// a container, their text, state, items, fonts and colours, the multi-line
// editors and the code editor over QScintilla. A setter never raises an
// event: signals are blocked while the program changes a control.

#include <Qsci/qsciscintilla.h>
#include <algorithm>
#include <cstdint>
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMap>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProxyStyle>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QSplitter>
#include <QStyle>
#include <QStyleOption>
#include <QTabWidget>
#include <QTextBlock>
#include <QTreeWidget>
#include "platform/desktop_internal.h"
#include "platform/events.h"

namespace tarvelo {

// Null both for a number with no record and for a record whose pointer is empty, so callers test
// the result before they use it.
QWidget* control_widget(int control) {
  auto found = desktop_controls.constFind(control);
  return found == desktop_controls.constEnd() ? nullptr : found->widget.data();
}

// Climbs from the widget to its parents until one carries a number, since the widget Qt names is
// often an inner part: the line edit inside an editable combo box has no number, but the combo box
// above it has. The climb ends at the window, which gives -1.
int control_number_of(QWidget* widget) {
  for (QWidget* w = widget; w; w = w->parentWidget()) {
    QVariant number = w->property("tarvelo_control");
    if (number.isValid()) return number.toInt();
    if (w->isWindow()) break;
  }
  return -1;
}

// One null answer covers two cases, no such control and a control of another class, so a caller
// needs a single test. RowList, OpeningCombo and ElidingLabel are looked for with dynamic_cast
// instead.
template <typename T>
static T* control_as(int control) {
  return qobject_cast<T*>(control_widget(control));
}

static void give_default_name(QWidget* widget);

// The window is looked up when the event is raised, not when the control is made, so a control
// that move_control_to_window has moved reports the window it stands in now.
static void post_change(QWidget* widget, int control, int type) {
  post_control_event(window_number_of(widget), control, type);
}

// ---- lines waiting for a multi-line editor ----------------------------

// Lines added to a multi-line editor, and first lines taken from it, wait
// here until the desktop next gets to draw (flush_editor_lines) or the
// program reads the editor back: a console fed by a loop of PRINTs spent
// most of its time laying the view out again for every line.
struct PendingLines {
  // Guarded, because the editor can be destroyed while lines wait. flush_editor_lines also
  // compares it with the widget that has the number now, so a new control under an old number does
  // not receive its predecessor's lines.
  QPointer<QPlainTextEdit> editor;
  // One entry for each editor_append_line call, joined with line ends when applied. An entry may
  // be an empty string, which stands for a blank line.
  QStringList appended;
  int removed = 0;  // first lines of the editor itself, then of appended
  bool scroll_to_end = false;
};
// An entry exists from an append until the flush. While there is one, removals and scrolling are
// noted in it to keep their order with the appends; without one they act on the editor at once.
static QHash<int, PendingLines> pending_editor_lines;

static void scroll_editor_to_end(QPlainTextEdit* editor) {
  editor->verticalScrollBar()->setValue(editor->verticalScrollBar()->maximum());
}

// A QTextDocument has at least one block even when it holds nothing, so the plain block count
// would give 1 for an empty editor. Its single empty block counts as 0 lines here.
static int shown_line_count(QPlainTextEdit* editor) {
  return editor->document()->isEmpty() ? 0 : editor->document()->blockCount();
}

// Selects from the start of the document to the start of the first line to keep and deletes that,
// line ends included. With "a", "b", "c" and a count of 2, block 2 starts at position 4, so
// positions 0 to 3 go and "c" is left.
static void remove_first_blocks(QPlainTextEdit* editor, int count) {
  // apply_pending_lines passes 0 when lines were only appended.
  if (count <= 0) return;
  // By block positions: moving a cursor line by line lays the lines out.
  QTextDocument* document = editor->document();
  QTextBlock first_kept = document->findBlockByNumber(count);
  // A new cursor stands at position 0, which becomes the anchor of the selection made below.
  QTextCursor cursor(document);
  // Fewer lines than asked: the last one has no line end to take with it.
  int end = first_kept.isValid() ? first_kept.position() : document->characterCount() - 1;
  // characterCount includes the paragraph end that follows the last line, so one less is the last
  // place a cursor can stand: "a" and "b" on two lines count 4, and the end is 3.
  cursor.setPosition(end, QTextCursor::KeepAnchor);
  cursor.removeSelectedText();
}

// Removals are taken from the lines shown first and then from the oldest waiting ones. With 3
// lines shown, 5 waiting and 4 to remove, all 3 shown go, mid(1) drops one waiting line and 4
// remain.
static void apply_pending_lines(PendingLines& pending) {
  QPlainTextEdit* editor = pending.editor.data();
  if (!editor) return;
  // Keeps textChanged from posting a control_change event for what the program wrote. The blocker
  // covers the editor alone; its document is a separate object and still tells it to lay out and
  // paint.
  QSignalBlocker quiet(editor);
  int shown = shown_line_count(editor);
  // An editor that shows nothing takes the other branch: there is nothing to replace, and
  // appending to an empty document starts in its first line.
  if (pending.removed >= shown && shown > 0) {
    // Every line shown goes: the kept ones replace them at once.
    editor->setPlainText(pending.appended.mid(pending.removed - shown).join(QLatin1Char('\n')));
  } else {
    // Here either some shown lines stay or none were shown. In the second case this call finds
    // nothing to delete, and the removal falls on the waiting lines through the mid below.
    remove_first_blocks(editor, pending.removed);
    // 0 while the removals end within the shown lines, so the waiting lines all go in. With
    // nothing shown and 1 to remove, mid(1) leaves out the first waiting line.
    QStringList appended = pending.appended.mid(std::max(0, pending.removed - shown));
    // An empty list joins to an empty string, and appending that would add a blank line. A list
    // that holds one empty string passes the test, as a blank line was asked for.
    if (!appended.isEmpty()) editor->appendPlainText(appended.join(QLatin1Char('\n')));
  }
  // Last, because the scroll bar's maximum is known only once the new text is in.
  if (pending.scroll_to_end) scroll_editor_to_end(editor);
}

// The entry leaves the table whether its lines are applied or dropped, which is what lets the loop
// that flushes all editors come to an end.
void flush_editor_lines(int control) {
  auto found = pending_editor_lines.find(control);
  if (found == pending_editor_lines.end()) return;
  // Moved out before the erase, which destroys the entry that found points to.
  PendingLines pending = std::move(*found);
  pending_editor_lines.erase(found);
  // Two null pointers compare equal too, when the control is gone and its editor with it;
  // apply_pending_lines then returns at its own null test.
  if (pending.editor == control_widget(control)) apply_pending_lines(pending);
}

void flush_editor_lines() {
  while (!pending_editor_lines.isEmpty()) flush_editor_lines(pending_editor_lines.begin().key());
}

// ---- row texts waiting for a list --------------------------------------

// A list row's new text waits here, the last one for each row, until the
// desktop next gets to draw (flush_list_rows) or the program reads the row
// back: Qt lays a row's text out again on every change. A loop of 100,000
// PIN( ) = (each a new Pins In Use row) took 1.25 s setting the rows at
// once, 0.11 s with them waiting.
struct PendingRows {
  QPointer<QTreeWidget> list;
  // Keyed by the row's number when its text was set, so the numbers must stay true while texts
  // wait: remove_control_item flushes before it shifts the rows, and clear_control_items drops the
  // texts along with them.
  QMap<int, QString> texts;
};
static QHash<int, PendingRows> pending_list_rows;

// Runs over the larger of the two column counts, so that a shorter text blanks the cells it does
// not reach: "a", "b", "c" given "x" and "y" becomes "x", "y" and an empty third cell. A longer
// text adds cells.
static void show_row_text(QTreeWidgetItem* item, const QString& text) {
  QStringList columns = text.split(QLatin1Char('\t'));
  for (int i = 0; i < qMax(item->columnCount(), static_cast<int>(columns.size())); ++i)
    item->setText(i, i < columns.size() ? columns[i] : QString());
}

// Works like flush_editor_lines: the entry is taken out of the table first, then applied only if
// its list is still the widget under this number.
void flush_list_rows(int control) {
  auto found = pending_list_rows.find(control);
  if (found == pending_list_rows.end()) return;
  PendingRows pending = std::move(*found);
  pending_list_rows.erase(found);
  QTreeWidget* list = pending.list.data();
  if (!list || list != control_widget(control)) return;
  QSignalBlocker quiet(list);
  // A row number past the end finds no item, and its text is dropped.
  for (auto row = pending.texts.cbegin(); row != pending.texts.cend(); ++row)
    if (QTreeWidgetItem* item = list->topLevelItem(row.key())) show_row_text(item, row.value());
}

void flush_list_rows() {
  while (!pending_list_rows.isEmpty()) flush_list_rows(pending_list_rows.begin().key());
}

// Drops the waiting texts without showing them, unlike flush_list_rows.
void reset_pending_list_rows() { pending_list_rows.clear(); }

// ---- the code editor's notifications -----------------------------------

void (*code_editor_notice_hook)(const CodeEditorNotice& notice) = nullptr;

static void tell_code_editor_notice(CodeEditorNotice notice) {
  if (code_editor_notice_hook) code_editor_notice_hook(notice);
}

static int64_t code_line_of(QsciScintilla* editor, int64_t position) {
  return static_cast<int64_t>(editor->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, static_cast<unsigned long>(position)));
}

// The editor line under a point of the editor, or the caret's line when the
// context menu came from the keyboard.
static int64_t context_menu_line_of(QsciScintilla* editor, const QPoint& at) {
  QPoint inside = editor->viewport()->mapFrom(editor, at);
  if (!editor->viewport()->rect().contains(inside)) {
    auto caret = editor->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
    return code_line_of(editor, static_cast<int64_t>(caret));
  }
  auto position = editor->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMPOINT, static_cast<unsigned long>(inside.x()),
                                        static_cast<long>(inside.y()));
  return code_line_of(editor, static_cast<int64_t>(position));
}

// Notifications reach the environment at once rather than through the event
// queue: styling has to answer before the component paints, and the change
// and character notices must be seen in the order the keys made them. Only
// the context menu is queued, as a right click of the control.
static QWidget* make_code_editor(int control, const QString& text, QWidget* parent) {
  auto* editor = new QsciScintilla(parent);
  // Set before the text goes in, so that it is held as UTF-8, the form code_editor_bytes hands
  // out. Positions and lengths in the notices therefore count bytes, not characters: "é" takes
  // two.
  editor->setUtf8(true);
  // Comes before the connections below, so the text a control starts with raises no notice.
  editor->setText(text);
  editor->setContextMenuPolicy(Qt::CustomContextMenu);
  QObject::connect(editor, &QsciScintilla::customContextMenuRequested, [editor, control](const QPoint& at) {
    CodeEditorNotice notice;
    notice.kind = code_notice_context_menu;
    notice.control = control;
    notice.line = context_menu_line_of(editor, at);
    // Sent before the event is queued, so the hook knows the line by the time the right click is
    // read from the queue; the event itself is given a point and no line.
    tell_code_editor_notice(notice);
    int window = window_number_of(editor);
    QPoint in_window = at;
    // The point is turned into the coordinates of the window's inner area, the ones popup menus
    // are shown by. An editor outside a numbered window leaves it as it came.
    if (valid_window(window) && desktop_windows[window].inner)
      in_window = editor->mapTo(desktop_windows[window].inner.data(), at);
    EventRecord event;
    event.kind = event_control;
    event.window = window;
    event.control = control;
    event.type = control_right_click;
    event.x = in_window.x();
    event.y = in_window.y();
    post_event(event);
  });
  QObject::connect(editor, &QsciScintillaBase::SCN_MODIFIED,
                   [editor, control](int position, int modification, const char*, int length, int lines_added, int,
                                     int, int, int, int) {
                     // Scintilla raises this signal for styling and marker changes as well.
                     // Without the test, a hook that styles text would be called again for its own
                     // work.
                     if (!(modification & (QsciScintillaBase::SC_MOD_INSERTTEXT | QsciScintillaBase::SC_MOD_DELETETEXT)))
                       return;
                     CodeEditorNotice notice;
                     notice.kind = code_notice_modified;
                     notice.control = control;
                     notice.position = position;
                     // The bits are passed on whole, so the hook can tell an insertion from a
                     // deletion. For a deletion lines_added is negative.
                     notice.modification = modification;
                     notice.length = length;
                     notice.lines_added = lines_added;
                     notice.line = code_line_of(editor, position);
                     tell_code_editor_notice(notice);
                   });
  QObject::connect(editor, &QsciScintillaBase::SCN_MARGINCLICK, [editor, control](int position, int, int margin) {
    CodeEditorNotice notice;
    notice.kind = code_notice_margin_click;
    notice.control = control;
    notice.position = position;
    notice.line = code_line_of(editor, position);
    notice.margin = margin;
    tell_code_editor_notice(notice);
  });
  // This notice carries the character alone: position and line keep their 0, and a hook that needs
  // the place has to ask the editor for it.
  QObject::connect(editor, &QsciScintillaBase::SCN_CHARADDED, [control](int character) {
    CodeEditorNotice notice;
    notice.kind = code_notice_char_added;
    notice.control = control;
    notice.character = character;
    tell_code_editor_notice(notice);
  });
  // The position is where the styling asked for has to reach. Where it has to begin is not in the
  // notice; the hook can ask with SCI_GETENDSTYLED.
  QObject::connect(editor, &QsciScintillaBase::SCN_STYLENEEDED, [editor, control](int position) {
    CodeEditorNotice notice;
    notice.kind = code_notice_style_needed;
    notice.control = control;
    notice.position = position;
    notice.line = code_line_of(editor, position);
    tell_code_editor_notice(notice);
  });
  return editor;
}

// ---- labels -----------------------------------------------------------

ElidingLabel::ElidingLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {
  // QLabel would otherwise guess whether a text is rich text. The widths here are measured on the
  // characters as they stand, so "<b>x</b>" has to be drawn as those eight characters.
  setTextFormat(Qt::PlainText);
}

// Taken from the size hint, so the label's margins count as well as its letters. An empty text is
// given as 0 whatever room an empty label asks for.
int ElidingLabel::text_width() const { return text().isEmpty() ? 0 : sizeHint().width(); }

// A text of several lines is as wide as its widest line, and each line is
// cut short on its own.
bool ElidingLabel::elided() const {
  // A label that wraps breaks its text to its width, so it does not count as cut short.
  if (text().isEmpty() || wordWrap()) return false;
  for (const QString& line : text().split(u'\n'))
    if (fontMetrics().horizontalAdvance(line) > contentsRect().width()) return true;
  return false;
}

QString ElidingLabel::shown_text() const {
  if (!elided()) return text();
  QStringList lines = text().split(u'\n');
  // Lines that fit come back from elidedText unchanged, so this can run over all of them once one
  // is known to be too wide.
  for (QString& line : lines) line = fontMetrics().elidedText(line, Qt::ElideRight, contentsRect().width());
  return lines.join(u'\n');
}

// The tooltip depends on the text, the width, the font, the wrapping and the tooltip set, so a
// change to one of these has to be followed by this call. The tooltip the program set is kept
// apart in own_tooltip and comes back when the label is wide enough again.
void ElidingLabel::text_changed() { setToolTip(elided() ? text() : own_tooltip); }

void ElidingLabel::set_own_tooltip(const QString& text) {
  own_tooltip = text;
  text_changed();
}

// A least width of 0 lets a splitter or layout make the label narrower than its text. With
// QLabel's own minimum it would hold them open and would not be cut short.
QSize ElidingLabel::minimumSizeHint() const { return {0, QLabel::minimumSizeHint().height()}; }

void ElidingLabel::paintEvent(QPaintEvent* event) {
  if (!elided()) return QLabel::paintEvent(event);
  QPainter painter(this);
  // Draws the shortened text the way QLabel draws a plain one: in the label's colours, greyed when
  // disabled, with left and right exchanged in a right-to-left layout.
  style()->drawItemText(&painter, contentsRect(), QStyle::visualAlignment(layoutDirection(), alignment()), palette(),
                        isEnabled(), shown_text(), foregroundRole());
}

// A new width can start or end the cutting, so the tooltip is chosen again.
void ElidingLabel::resizeEvent(QResizeEvent* event) {
  QLabel::resizeEvent(event);
  text_changed();
}

void ElidingLabel::changeEvent(QEvent* event) {
  QLabel::changeEvent(event);
  // A new font changes the width of the text even when the label's own size stays the same.
  if (event->type() == QEvent::FontChange) text_changed();
}

// ---- creation ---------------------------------------------------------

namespace {
// The application's style but for the combo box's list: dropped below the
// box rather than shown over it.
class DroppedListStyle : public QProxyStyle {
 public:
  // Built from the style's name rather than the style object, because QProxyStyle takes ownership
  // of a style handed to it, and this one belongs to the application.
  DroppedListStyle() : QProxyStyle(QApplication::style()->name()) {}
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* returned) const override {
    if (hint == SH_ComboBox_Popup) return 0;
    return QProxyStyle::styleHint(hint, option, widget, returned);
  }
};
}  // namespace

OpeningCombo::OpeningCombo(QWidget* parent) : QComboBox(parent) {
  // One style object serves the combo boxes together, since setStyle does not take ownership. It
  // is a child of the application and dies with it; the guarded pointer then reads null, and the
  // next combo box makes a new one.
  static QPointer<DroppedListStyle> dropped_list;
  if (!dropped_list) {
    dropped_list = new DroppedListStyle;
    dropped_list->setParent(qApp);
  }
  setStyle(dropped_list);
  // A string list model lets set_control_items exchange the whole list in one step instead of
  // adding item after item.
  entries = new QStringListModel(this);
  setModel(entries);
  // The view may then measure one item and use its height for the rest, which matters when a long
  // list is opened.
  if (auto* list = qobject_cast<QListView*>(view())) list->setUniformItemSizes(true);
}

// The signals connected here decide how a setter must behave. clicked, activated and textEdited
// come from the user (and from click), but textChanged, valueChanged, currentChanged and
// itemSelectionChanged also follow changes the program makes, so setters block signals around
// them. The connections come after the first text is set, so creation raises no event.
static QWidget* make_widget(int control, int kind, const QString& text, QWidget* parent) {
  switch (kind) {
    case control_splitter:
    case control_vertical_splitter:
      return new QSplitter(kind == control_splitter ? Qt::Horizontal : Qt::Vertical, parent);
    case control_label: return new ElidingLabel(text, parent);
    case control_button:
    case control_default_button:
    case control_toggle_button: {
      auto* button = new QPushButton(text, parent);
      button->setDefault(kind == control_default_button);
      button->setCheckable(kind == control_toggle_button);
      QObject::connect(button, &QPushButton::clicked, [button, control] { post_change(button, control, control_change); });
      return button;
    }
    case control_check_box: {
      auto* box = new QCheckBox(text, parent);
      QObject::connect(box, &QCheckBox::clicked, [box, control] { post_change(box, control, control_change); });
      return box;
    }
    case control_editable_combo:
    case control_list_combo: {
      auto* combo = new OpeningCombo(parent);
      combo->setEditable(kind == control_editable_combo);
      // Otherwise Enter in an editable box would add the typed text to its items.
      combo->setInsertPolicy(QComboBox::NoInsert);
      QObject::connect(combo, &QComboBox::activated, [combo, control] { post_change(combo, control, control_change); });
      // Only an editable box has a line edit. A list-only box ignores the text given at creation,
      // as it has no item yet that could show it.
      if (combo->lineEdit()) {
        combo->lineEdit()->setText(text);
        // Typing does not raise activated, so it is reported from the line edit, as the same
        // control_change a pick from the list gives.
        QObject::connect(combo->lineEdit(), &QLineEdit::textEdited,
                         [combo, control] { post_change(combo, control, control_change); });
      }
      return combo;
    }
    case control_field: {
      auto* field = new QLineEdit(text, parent);
      QObject::connect(field, &QLineEdit::textEdited, [field, control] { post_change(field, control, control_change); });
      return field;
    }
    case control_editor: {
      auto* editor = new QPlainTextEdit(parent);
      editor->setPlainText(text);
      QObject::connect(editor, &QPlainTextEdit::textChanged,
                       [editor, control] { post_change(editor, control, control_change); });
      return editor;
    }
    case control_list: {
      auto* list = new QTreeWidget(parent);
      list->setRootIsDecorated(false);
      // Qt then measures one row and takes its height for the others, instead of measuring each
      // row of a long list.
      list->setUniformRowHeights(true);
      list->setColumnCount(1);
      // A hidden header is also the mark that no column has been added yet: add_list_column reads
      // it to know that the one column made here is still free.
      list->header()->setVisible(false);
      list->setContextMenuPolicy(Qt::CustomContextMenu);
      QObject::connect(list, &QTreeWidget::itemDoubleClicked,
                       [list, control] { post_change(list, control, control_double_click); });
      QObject::connect(list, &QTreeWidget::itemSelectionChanged,
                       [list, control] { post_change(list, control, control_change); });
      QObject::connect(list, &QTreeWidget::customContextMenuRequested,
                       [list, control] { post_change(list, control, control_right_click); });
      return list;
    }
    case control_row_list: return new RowList(control, parent);
    case control_canvas:
    case control_image: {
      auto* label = new QLabel(parent);
      // The picture starts at the label's top left corner, so a point in the control is the same
      // point in the image.
      label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
      // With tracking, a canvas receives mouse moves while no button is held; an image control
      // does not need them.
      label->setMouseTracking(kind == control_canvas);
      return label;
    }
    case control_track_bar: {
      auto* slider = new QSlider(Qt::Horizontal, parent);
      QObject::connect(slider, &QSlider::valueChanged, [slider, control] { post_change(slider, control, control_change); });
      return slider;
    }
    case control_frame: return new QGroupBox(text, parent);
    case control_panel: {
      auto* panel = new QTabWidget(parent);
      QObject::connect(panel, &QTabWidget::currentChanged, [panel, control] { post_change(panel, control, control_change); });
      return panel;
    }
    case control_code_editor: return make_code_editor(control, text, parent);
    case control_page_view: return make_page_view(control, parent);
    case control_scroll_area: {
      auto* area = new QScrollArea(parent);
      area->setFrameShape(QFrame::NoFrame);
      // The size of the content is set by set_scroll_area_content_size and must not follow the
      // visible area, or there would be nothing to scroll.
      area->setWidgetResizable(false);
      // The plain widget that parent_widget_for hands out as the parent of controls made in the
      // area. The area owns it from here on.
      area->setWidget(new QWidget);
      return area;
    }
    // Containers, and a kind number that has no case above, get a plain widget.
    default: return new QWidget(parent);
  }
}

// With a parent control given, the window number is not looked at: the control lands wherever its
// parent is. Null means there is no such window or parent, and the callers then change nothing.
static QWidget* parent_widget_for(int window, int parent) {
  if (parent < 0) return window_exists(window) ? desktop_windows[window].inner.data() : nullptr;
  // A scroll area's controls stand on the area it scrolls.
  if (auto* area = control_as<QScrollArea>(parent)) return area->widget();
  return control_widget(parent);
}

// A splitter has to take the widget through addWidget, which makes it the last pane; setting the
// parent alone would not place it among the panes.
static void place_in_parent(QWidget* widget, QWidget* parent) {
  if (auto* splitter = qobject_cast<QSplitter*>(parent)) splitter->addWidget(widget);
  else widget->setParent(parent);
  // Giving a widget a new parent hides it, so it is shown again here. A control moved to another
  // window therefore comes out visible.
  widget->show();
}

bool create_control(int control, int window, int kind, int parent, const QString& text) {
  // A number stays taken as long as it has a record, so a second control cannot replace the first
  // under it.
  if (control < 0 || desktop_controls.contains(control)) return false;
  QWidget* parent_widget = parent_widget_for(window, parent);
  if (!parent_widget) return false;
  // Made without a parent, so that place_in_parent is the one place that decides how a control
  // joins its parent, here as in a move.
  QWidget* widget = make_widget(control, kind, text, nullptr);
  // The number is put on the widget before it is placed and shown, so control_number_of can
  // already answer for it then.
  widget->setProperty("tarvelo_control", control);
  place_in_parent(widget, parent_widget);
  desktop_controls.insert(control, {kind, widget});
  give_default_name(widget);
  return true;
}

bool control_exists(int control) { return control_widget(control) != nullptr; }

int control_kind(int control) { return control_exists(control) ? desktop_controls.value(control).kind : -1; }

int control_window(int control) { return window_number_of(control_widget(control)); }

void move_control_to_window(int control, int window, int parent) {
  QWidget* widget = control_widget(control);
  QWidget* parent_widget = parent_widget_for(window, parent);
  if (!widget || !parent_widget) return;
  // Read before the move, because a widget loses the keyboard when its parent changes. It is given
  // back only if the control itself had it, not a widget inside it.
  QWidget* had_focus = QApplication::focusWidget();
  place_in_parent(widget, parent_widget);
  if (had_focus == widget) widget->setFocus();
}

// ---- common properties ------------------------------------------------

void set_control_rect(int control, int x, int y, int width, int height) {
  if (QWidget* widget = control_widget(control)) widget->setGeometry(x, y, qMax(0, width), qMax(0, height));
}

// The place is relative to the parent control, as it was set; control_rect_in_window gives it
// relative to the window.
DesktopRect control_rect(int control) {
  QWidget* widget = control_widget(control);
  if (!widget) return {};
  QRect r = widget->geometry();
  return {r.x(), r.y(), r.width(), r.height()};
}

// Looks for the window whose inner area holds the widget and adds up the offsets in between: a
// button at 5, 5 in a container at 10, 20 is at 15, 25. A control in none of the windows gives its
// place in its parent.
DesktopRect control_rect_in_window(int control) {
  QWidget* widget = control_widget(control);
  if (!widget) return {};
  for (const WindowSlot& slot : desktop_windows) {
    if (!slot.inner || !slot.inner->isAncestorOf(widget)) continue;
    QPoint at = widget->mapTo(slot.inner.data(), QPoint(0, 0));
    return {at.x(), at.y(), widget->width(), widget->height()};
  }
  return control_rect(control);
}

// A control the program has not named is read by its caption (a button,
// check box, label or frame) or else by its tooltip; "&" access marks are
// not read.
static void give_default_name(QWidget* widget) {
  // Set by set_control_accessible_name. It keeps a name the program chose from being overwritten
  // when the caption or tooltip changes later.
  if (!widget || widget->property("tarvelo_named").toBool()) return;
  QString caption;
  if (auto* label = qobject_cast<QLabel*>(widget)) caption = label->text();
  else if (auto* button = qobject_cast<QAbstractButton*>(widget)) caption = button->text();
  else if (auto* frame = qobject_cast<QGroupBox*>(widget)) caption = frame->title();
  caption.remove(u'&');
  QString tip = widget->toolTip();
  // A label cut short has its whole text as its tooltip at that moment, so the one the program set
  // is read from own_tooltip instead.
  if (auto* label = dynamic_cast<ElidingLabel*>(widget)) tip = label->own_tooltip;
  // A caption of blanks alone counts as none.
  widget->setAccessibleName(caption.trimmed().isEmpty() ? tip : caption);
}

void set_control_text(int control, const QString& text) {
  QWidget* widget = control_widget(control);
  if (!widget) return;
  // The new text replaces everything, lines still waiting included; left in the table, they would
  // be added after it at the next flush.
  pending_editor_lines.remove(control);
  pending_list_rows.remove(control);
  QSignalBlocker quiet(widget);
  if (auto* label = dynamic_cast<ElidingLabel*>(widget)) {
    label->setText(text);
    label->text_changed();
  } else if (auto* label = qobject_cast<QLabel*>(widget)) label->setText(text);
  else if (auto* button = qobject_cast<QAbstractButton*>(widget)) button->setText(text);
  else if (auto* field = qobject_cast<QLineEdit*>(widget)) field->setText(text);
  else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
    if (combo->isEditable()) {
      // The line edit is an object with signals of its own, which the blocker on the combo box
      // does not cover.
      QSignalBlocker quiet_edit(combo->lineEdit());
      combo->setEditText(text);
    } else {
      // A box that is not editable can only show one of its items. A text that matches none
      // exactly, upper and lower case included, leaves the selection as it is.
      int row = combo->findText(text);
      if (row >= 0) combo->setCurrentIndex(row);
    }
  } else if (auto* editor = qobject_cast<QPlainTextEdit*>(widget)) editor->setPlainText(text);
  else if (auto* frame = qobject_cast<QGroupBox*>(widget)) frame->setTitle(text);
  else if (auto* code = qobject_cast<QsciScintilla*>(widget)) code->setText(text);
  // The caption may be what a screen reader reads, so the name follows it.
  give_default_name(widget);
}

QString control_text(int control) {
  // Puts the waiting lines in first, so the program reads back what it has appended.
  flush_editor_lines(control);
  QWidget* widget = control_widget(control);
  if (auto* label = qobject_cast<QLabel*>(widget)) return label->text();
  if (auto* button = qobject_cast<QAbstractButton*>(widget)) return button->text();
  if (auto* field = qobject_cast<QLineEdit*>(widget)) return field->text();
  if (auto* combo = qobject_cast<QComboBox*>(widget)) return combo->currentText();
  if (auto* editor = qobject_cast<QPlainTextEdit*>(widget)) return editor->toPlainText();
  if (auto* frame = qobject_cast<QGroupBox*>(widget)) return frame->title();
  if (auto* code = qobject_cast<QsciScintilla*>(widget)) return code->text();
  return QString();
}

void set_control_tooltip(int control, const QString& text) {
  QWidget* widget = control_widget(control);
  // An eliding label must store the text as its own tooltip, because while it is cut short it
  // offers its whole text instead.
  if (auto* label = dynamic_cast<ElidingLabel*>(widget)) label->set_own_tooltip(text);
  else if (widget) widget->setToolTip(text);
  give_default_name(widget);
}

void set_control_accessible_name(int control, const QString& name) {
  QWidget* widget = control_widget(control);
  if (!widget) return;
  // Set before give_default_name runs, which returns at once for a control marked as named. An
  // empty name takes the mark off and so brings back the name made from the caption or tooltip.
  widget->setProperty("tarvelo_named", !name.isEmpty());
  if (name.isEmpty()) give_default_name(widget);
  else widget->setAccessibleName(name);
}

void set_control_accessible_description(int control, const QString& text) {
  QWidget* widget = control_widget(control);
  // An unchanged text is not set again, so a caller may repeat it without a screen reader being
  // told of a change.
  if (widget && widget->accessibleDescription() != text) widget->setAccessibleDescription(text);
}

// As a screen reader asks for it.
static QString accessible_text(QWidget* widget, QAccessible::Text kind) {
  QAccessibleInterface* face = widget ? QAccessible::queryAccessibleInterface(widget) : nullptr;
  return face ? face->text(kind) : QString();
}

QString control_accessible_name(int control) { return accessible_text(control_widget(control), QAccessible::Name); }

QString control_accessible_description(int control) {
  return accessible_text(control_widget(control), QAccessible::Description);
}

QString control_tooltip(int control) {
  QWidget* widget = control_widget(control);
  return widget ? widget->toolTip() : QString();
}

int control_natural_width(int control) {
  QWidget* widget = control_widget(control);
  return widget ? widget->sizeHint().width() : 0;
}

// The room is asked of the style rather than computed from the width, because frame, padding and
// arrow differ from style to style. The result does not go below 0, even for a control narrower
// than its frame.
int control_text_room(int control) {
  QWidget* widget = control_widget(control);
  if (!widget) return 0;
  if (auto* field = qobject_cast<QLineEdit*>(widget)) {
    // Filled by hand, since the widget's own initStyleOption is protected. Whatever the style
    // reads for this measure, such as the frame width, has to be set here.
    QStyleOptionFrame option;
    option.initFrom(field);
    option.lineWidth = field->hasFrame() ? field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, field) : 0;
    const QRect contents = field->style()->subElementRect(QStyle::SE_LineEditContents, &option, field);
    // Margins set on the field come off as well: contents 100 pixels wide with margins of 3 and 0
    // leave 100 - 3 - 0 - 4 = 93.
    const QMargins margins = field->textMargins();
    // QLineEdit keeps 2 pixels clear on each side of its text.
    return std::max(0, contents.width() - margins.left() - margins.right() - 4);
  }
  if (auto* box = qobject_cast<QComboBox*>(widget)) {
    QStyleOptionComboBox option;
    option.initFrom(box);
    option.editable = box->isEditable();
    option.frame = box->hasFrame();
    // The edit field rectangle already leaves out the arrow and the frame; one 120 pixels wide
    // gives room for 118.
    const QRect edit = box->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, box);
    // The label is drawn a pixel in from the edit field on each side.
    return std::max(0, edit.width() - 2);
  }
  return widget->width();
}

int control_text_width(int control, const QString& text) {
  QWidget* widget = control_widget(control);
  return widget ? widget->fontMetrics().horizontalAdvance(text) : 0;
}

QString control_shown_text(int control) {
  QWidget* widget = control_widget(control);
  if (auto* label = dynamic_cast<ElidingLabel*>(widget)) return label->shown_text();
  return control_text(control);
}

void set_control_enabled(int control, int enabled) {
  if (QWidget* widget = control_widget(control)) widget->setEnabled(enabled != 0);
}

bool control_enabled(int control) {
  QWidget* widget = control_widget(control);
  // Also false while a parent of the control is disabled, even if the control itself was left
  // enabled.
  return widget && widget->isEnabled();
}

void set_control_visible(int control, int shown) {
  if (QWidget* widget = control_widget(control)) widget->setVisible(shown != 0);
}

bool control_visible(int control) {
  QWidget* widget = control_widget(control);
  // Asks whether the control was hidden, not whether it is on the screen: in a window not shown
  // yet, a control that was not hidden still counts as visible.
  return widget && !widget->isHidden();
}

void set_control_state(int control, int state) {
  QWidget* widget = control_widget(control);
  if (!widget) return;
  // Moving a slider or changing a panel's tab would otherwise post a control_change event as if
  // the user had done it.
  QSignalBlocker quiet(widget);
  if (auto* button = qobject_cast<QAbstractButton*>(widget)) button->setChecked(state != 0);
  else if (auto* slider = qobject_cast<QSlider*>(widget)) slider->setValue(state);
  else if (auto* panel = qobject_cast<QTabWidget*>(widget)) panel->setCurrentIndex(state);
}

// For a panel this is the number of the tab in front, -1 when it has no tabs. Controls without a
// state give 0.
int control_state(int control) {
  QWidget* widget = control_widget(control);
  if (auto* button = qobject_cast<QAbstractButton*>(widget)) return button->isChecked() ? 1 : 0;
  if (auto* slider = qobject_cast<QSlider*>(widget)) return slider->value();
  if (auto* panel = qobject_cast<QTabWidget*>(widget)) return panel->currentIndex();
  return 0;
}

void focus_control(int control) {
  QWidget* widget = control_widget(control);
  if (!widget) return;
  widget->setFocus(Qt::OtherFocusReason);
}

int focused_control() {
  // The window the user last typed or clicked in decides, so a shortcut's
  // handler sees the focus of the window the key was pressed in.
  QWidget* focus = nullptr;
  // A window's focusWidget is the child that has the focus or will get it back when the window
  // becomes active, so the answer holds even while another window has the keyboard.
  if (QMainWindow* frame = window_frame(last_key_window); frame && frame->isVisible()) focus = frame->focusWidget();
  if (!focus) focus = QApplication::focusWidget();
  // The focus may be on an inner part, such as the line edit of a combo box; control_number_of
  // climbs to the control that holds it.
  return control_number_of(focus);
}

void set_control_font(int control, const FontSpec& font) {
  QWidget* widget = control_widget(control);
  if (!widget) return;
  // QWidget::setFont is not virtual, so the call has to go through the QsciScintilla type to reach
  // the editor's own font setting.
  if (auto* code = qobject_cast<QsciScintilla*>(widget)) {
    code->setFont(make_font(font));
    return;
  }
  widget->setFont(make_font(font));
}

void set_control_colours(int control, int text_rgb, int back_rgb) {
  QWidget* widget = control_widget(control);
  if (!widget) return;
  // Scintilla paints with the colours of its styles and not with the widget's palette.
  if (auto* code = qobject_cast<QsciScintilla*>(widget)) {
    if (text_rgb >= 0) code->setColor(QColor(QRgb(text_rgb)));
    if (back_rgb >= 0) code->setPaper(QColor(QRgb(back_rgb)));
    return;
  }
  // Starts from the palette in use, so a colour given as -1 keeps its present value, one set by an
  // earlier call too.
  QPalette palette = widget->palette();
  if (text_rgb >= 0) {
    // Two roles for one colour: fields, editors and lists draw with Text on Base, labels and
    // containers with WindowText on Window.
    palette.setColor(QPalette::Text, QColor(QRgb(text_rgb)));
    palette.setColor(QPalette::WindowText, QColor(QRgb(text_rgb)));
  }
  if (back_rgb >= 0) {
    palette.setColor(QPalette::Base, QColor(QRgb(back_rgb)));
    palette.setColor(QPalette::Window, QColor(QRgb(back_rgb)));
    // Labels and containers leave their background to the parent unless told to fill it, so the
    // colour would not show without this.
    widget->setAutoFillBackground(true);
  }
  widget->setPalette(palette);
}

void set_control_alignment(int control, int alignment) {
  // A value other than right or centre means left.
  Qt::Alignment across = alignment == text_align_right    ? Qt::AlignRight
                         : alignment == text_align_centre ? Qt::AlignHCenter
                                                          : Qt::AlignLeft;
  QWidget* widget = control_widget(control);
  if (auto* label = qobject_cast<QLabel*>(widget)) label->setAlignment(across | Qt::AlignVCenter);
  else if (auto* field = qobject_cast<QLineEdit*>(widget)) field->setAlignment(across | Qt::AlignVCenter);
}

void click_control(int control) {
  // click emits clicked just as the mouse does, so the handler connected in make_widget posts the
  // event. Qt ignores the call on a disabled button.
  if (auto* button = control_as<QAbstractButton>(control)) button->click();
}

// ---- items ------------------------------------------------------------

static RowList* row_list(int control) { return dynamic_cast<RowList*>(control_widget(control)); }

void set_list_row_source(int control, ListRowSource source) {
  if (RowList* list = row_list(control)) list->set_source(std::move(source));
}

void list_rows_changed(int control) {
  if (RowList* list = row_list(control)) list->rows_changed();
}

ListRow list_row(int control, int64_t row) {
  RowList* list = row_list(control);
  return list ? list->row(row) : ListRow();
}

void set_combo_opening_action(int control, std::function<void()> action) {
  if (auto* combo = dynamic_cast<OpeningCombo*>(control_widget(control))) combo->opening = std::move(action);
}

void show_combo_list(int control, int shown) {
  auto* combo = control_as<QComboBox>(control);
  if (!combo) return;
  if (shown) combo->showPopup();
  else combo->hidePopup();
}

void set_list_grid_lines(int control, int on) {
  auto* list = control_as<QTreeWidget>(control);
  if (!list) return;
  // A tree draws no grid of its own: each cell's right and bottom edges.
  list->setStyleSheet(on ? QStringLiteral("QTreeView::item { border-right: 1px solid palette(midlight); "
                                          "border-bottom: 1px solid palette(midlight); }")
                         : QString());
}

int list_column_width(int control, int column) {
  if (RowList* rows = row_list(control)) return rows->column_width(column);
  auto* list = control_as<QTreeWidget>(control);
  if (!list || column < 0 || column >= list->columnCount()) return 0;
  // Row texts still waiting may be wider than the ones shown, so they go in before a width is
  // measured.
  flush_list_rows(control);
  // Widths that follow the text are worked out when the list is next laid out.
  if (list->header()->sectionResizeMode(column) == QHeaderView::ResizeToContents) list->header()->resizeSections(QHeaderView::ResizeToContents);
  return list->columnWidth(column);
}

void set_list_columns_fit(int control, int on) {
  auto* list = control_as<QTreeWidget>(control);
  if (!list) return;
  list->header()->setSectionResizeMode(on ? QHeaderView::ResizeToContents : QHeaderView::Interactive);
  // Stretching the last column belongs to fixed widths alone; in a list that fits its texts, it
  // would pull that column wider than its widest text.
  list->header()->setStretchLastSection(!on);
}

void add_list_column(int control, const QString& title, int width) {
  if (RowList* rows = row_list(control)) {
    rows->add_column(title, width);
    return;
  }
  auto* list = control_as<QTreeWidget>(control);
  if (!list) return;
  // A new list already has one column under a hidden header. It counts as none here, so the first
  // title takes it over: one call leaves one column, a second call two.
  int count = list->header()->isHidden() ? 0 : list->columnCount();
  QStringList titles;
  // setHeaderLabels writes all the titles anew, so those already there are read back first.
  for (int i = 0; i < count; ++i) titles << list->headerItem()->text(i);
  titles << title;
  list->setColumnCount(titles.size());
  list->setHeaderLabels(titles);
  list->header()->setVisible(true);
  // The width can only be set now that the column exists.
  list->setColumnWidth(titles.size() - 1, width);
}

void add_control_item(int control, const QString& text) {
  flush_list_rows(control);
  QWidget* widget = control_widget(control);
  // A blocker on a null widget blocks nothing, and the casts below fail on null too, so an unknown
  // control number passes through without effect.
  QSignalBlocker quiet(widget);
  if (auto* list = qobject_cast<QTreeWidget*>(widget)) list->addTopLevelItem(new QTreeWidgetItem(text.split(QLatin1Char('\t'))));
  else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
    // The first item added to an empty box becomes its current one and would overwrite what is
    // typed in it, so the text is kept and put back.
    QString edit = combo->isEditable() ? combo->currentText() : QString();
    combo->addItem(text);
    if (combo->isEditable()) combo->setEditText(edit);
  }
}

void set_control_items(int control, const QStringList& texts) {
  // Also drops row texts still waiting for the old items, which would otherwise be written over
  // the new ones.
  clear_control_items(control);
  QWidget* widget = control_widget(control);
  QSignalBlocker quiet(widget);
  if (auto* combo = dynamic_cast<OpeningCombo*>(widget)) {
    // Exchanging the model's list resets the box and its edit text, so the typed text is saved
    // across it.
    QString edit = combo->isEditable() ? combo->currentText() : QString();
    combo->entries->setStringList(texts);
    if (combo->isEditable()) combo->setEditText(edit);
    return;
  }
  if (auto* list = qobject_cast<QTreeWidget*>(widget)) {
    // The rows are built first and added together, so the view handles one insertion instead of
    // one for each row.
    QList<QTreeWidgetItem*> items;
    items.reserve(texts.size());
    for (const QString& text : texts) items << new QTreeWidgetItem(text.split(QLatin1Char('\t')));
    list->addTopLevelItems(items);
  } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
    QString edit = combo->isEditable() ? combo->currentText() : QString();
    combo->addItems(texts);
    if (combo->isEditable()) combo->setEditText(edit);
  }
}

void remove_control_item(int control, int row) {
  // Waiting texts are keyed by row number. Removing row 2 makes row 3 the new row 2, so they have
  // to reach their rows before that.
  flush_list_rows(control);
  QWidget* widget = control_widget(control);
  QSignalBlocker quiet(widget);
  if (auto* list = qobject_cast<QTreeWidget*>(widget)) {
    // takeTopLevelItem unlinks the item and hands over its ownership, so it must be deleted here.
    if (row >= 0 && row < list->topLevelItemCount()) delete list->takeTopLevelItem(row);
  } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
    if (row >= 0 && row < combo->count()) combo->removeItem(row);
  }
}

void clear_control_items(int control) {
  // The rows these texts belong to are about to go.
  pending_list_rows.remove(control);
  QWidget* widget = control_widget(control);
  QSignalBlocker quiet(widget);
  if (auto* list = qobject_cast<QTreeWidget*>(widget)) list->clear();
  else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
    // Clearing the items would empty the edit text as well; what the user typed stays.
    QString edit = combo->isEditable() ? combo->currentText() : QString();
    combo->clear();
    if (combo->isEditable()) combo->setEditText(edit);
  }
}

int control_item_count(int control) {
  // A row source counts in 64 bits and may have more rows than an int holds: 3,000,000,000 rows
  // are given as 2,147,483,647.
  if (RowList* rows = row_list(control)) return static_cast<int>(std::min<int64_t>(rows->count(), INT32_MAX));
  QWidget* widget = control_widget(control);
  if (auto* list = qobject_cast<QTreeWidget*>(widget)) return list->topLevelItemCount();
  if (auto* combo = qobject_cast<QComboBox*>(widget)) return combo->count();
  return 0;
}

QString control_item_text(int control, int row) {
  if (RowList* rows = row_list(control)) return rows->row(row).text;
  flush_list_rows(control);
  QWidget* widget = control_widget(control);
  if (auto* list = qobject_cast<QTreeWidget*>(widget)) {
    QTreeWidgetItem* item = list->topLevelItem(row);
    if (!item) return QString();
    QStringList columns;
    // Empty cells keep their TABs. A row of three cells that was given "x" and "y" reads back with
    // a TAB after the "y", for the blank third cell.
    for (int i = 0; i < item->columnCount(); ++i) columns << item->text(i);
    return columns.join(QLatin1Char('\t'));
  }
  if (auto* combo = qobject_cast<QComboBox*>(widget)) return row >= 0 && row < combo->count() ? combo->itemText(row) : QString();
  return QString();
}

void set_control_item_text(int control, int row, const QString& text) {
  QWidget* widget = control_widget(control);
  QSignalBlocker quiet(widget);
  if (auto* list = qobject_cast<QTreeWidget*>(widget)) {
    // Rows that do not exist now are refused at once, so a waiting text cannot land on a row added
    // later under that number.
    if (!list->topLevelItem(row)) return;
    PendingRows& pending = pending_list_rows[control];
    pending.list = list;
    // Replaces a text already waiting for the row, so only the last one is laid out.
    pending.texts.insert(row, text);
  } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
    if (row >= 0 && row < combo->count()) combo->setItemText(row, text);
  }
}

int control_selection(int control) {
  if (RowList* rows = row_list(control)) return static_cast<int>(rows->selected());
  QWidget* widget = control_widget(control);
  if (auto* list = qobject_cast<QTreeWidget*>(widget)) {
    // The selection is asked for rather than the current item, because a list can have a current
    // item while nothing is selected.
    QList<QTreeWidgetItem*> chosen = list->selectedItems();
    return chosen.isEmpty() ? -1 : list->indexOfTopLevelItem(chosen.first());
  }
  if (auto* combo = qobject_cast<QComboBox*>(widget)) return combo->currentIndex();
  return -1;
}

void set_control_selection(int control, int row) {
  if (RowList* rows = row_list(control)) {
    rows->select(row);
    return;
  }
  QWidget* widget = control_widget(control);
  QSignalBlocker quiet(widget);
  if (auto* list = qobject_cast<QTreeWidget*>(widget)) {
    // Done before the row is looked up, so a row that does not exist, such as -1, leaves the list
    // with no selection.
    list->clearSelection();
    if (QTreeWidgetItem* item = list->topLevelItem(row)) {
      item->setSelected(true);
      // Makes the row the current one too, so that the arrow keys go on from it.
      list->setCurrentItem(item);
    }
  } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
    QString edit = combo->isEditable() ? combo->currentText() : QString();
    combo->setCurrentIndex(row >= 0 && row < combo->count() ? row : -1);
    // Taking the selection away clears the edit text, so a negative row puts the typed text back.
    // With a valid row the box shows that item's text.
    if (combo->isEditable() && row < 0) combo->setEditText(edit);
  }
}

void set_track_bar_range(int control, int minimum, int maximum) {
  auto* slider = control_as<QSlider>(control);
  if (!slider) return;
  // A narrower range can move the slider, which would raise an event: at 80, a new range of 0 to
  // 50 sets it to 50.
  QSignalBlocker quiet(slider);
  slider->setRange(minimum, maximum);
}

bool add_panel_tab(int panel, int tab_control, const QString& text) {
  auto* tabs = control_as<QTabWidget>(panel);
  if (!tabs || tab_control < 0 || desktop_controls.contains(tab_control)) return false;
  auto* page = new QWidget;
  page->setProperty("tarvelo_control", tab_control);
  // The first tab added becomes the current one, which the panel would report as a change by the
  // user.
  QSignalBlocker quiet(tabs);
  tabs->addTab(page, text);
  // Recorded as a container, so its number can be given as the parent of the controls made in the
  // tab. The panel owns the page.
  desktop_controls.insert(tab_control, {control_container, page});
  return true;
}

void set_splitter_sizes(int control, const std::vector<int>& sizes) {
  auto* splitter = control_as<QSplitter>(control);
  if (!splitter) return;
  QList<int> list(sizes.begin(), sizes.end());
  // The numbers work as shares when they do not add up to the splitter's size: Qt spreads the
  // difference and leaves the splitter as large as it is.
  splitter->setSizes(list);
}

std::vector<int> splitter_sizes(int control) {
  auto* splitter = control_as<QSplitter>(control);
  if (!splitter) return {};
  QList<int> list = splitter->sizes();
  return std::vector<int>(list.begin(), list.end());
}

// The length the two parts share: the size along the splitter's direction less one handle. A
// splitter 400 wide with a handle of 5 gives 395.
static int splitter_extent(QSplitter* splitter) {
  int extent = splitter->orientation() == Qt::Horizontal ? splitter->width() : splitter->height();
  return qMax(0, extent - splitter->handleWidth());
}

void set_splitter_position(int control, int position) {
  auto* splitter = control_as<QSplitter>(control);
  if (!splitter || splitter->count() < 2) return;
  // A part shown or hidden just now has left a layout request that would
  // otherwise share the sizes out again after they are set here.
  QCoreApplication::sendPostedEvents(splitter, QEvent::LayoutRequest);
  int extent = splitter_extent(splitter);
  // With an extent of 395, position 100 gives the parts 100 and 295, and position 500 is cut to
  // 395 and 0. Qt then applies the parts' own minimum sizes.
  int first = qBound(0, position, extent);
  splitter->setSizes({first, extent - first});
}

int splitter_position(int control) {
  auto* splitter = control_as<QSplitter>(control);
  if (!splitter || splitter->count() < 1) return 0;
  return splitter->sizes().value(0);
}

void set_splitter_part(int control, int part, int stretch, int collapsible) {
  auto* splitter = control_as<QSplitter>(control);
  // The part has to be in the splitter already; a call made before its pane is created does
  // nothing.
  if (!splitter || part < 0 || part >= splitter->count()) return;
  splitter->setStretchFactor(part, stretch);
  splitter->setCollapsible(part, collapsible != 0);
}

void set_control_min_size(int control, int width, int height) {
  if (QWidget* widget = control_widget(control)) widget->setMinimumSize(qMax(0, width), qMax(0, height));
}

void set_control_image(int control, const QImage& image) {
  if (auto* label = control_as<QLabel>(control)) label->setPixmap(QPixmap::fromImage(image));
}

void set_scroll_area_content_size(int control, int width, int height) {
  if (auto* area = control_as<QScrollArea>(control)) area->widget()->resize(qMax(0, width), qMax(0, height));
}

int scroll_bar_extent() { return QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent); }

void set_label_wrap(int control, int wrap) {
  if (auto* label = dynamic_cast<ElidingLabel*>(control_widget(control))) {
    label->setWordWrap(wrap != 0);
    // Wrapping ends the cutting and unwrapping may start it, so the tooltip is chosen again.
    label->text_changed();
  }
}

// ---- multi-line editors -----------------------------------------------

void set_field_hides_text(int control, int hide) {
  if (auto* field = control_as<QLineEdit>(control)) field->setEchoMode(hide ? QLineEdit::Password : QLineEdit::Normal);
}

int field_hides_text(int control) {
  auto* field = control_as<QLineEdit>(control);
  return field && field->echoMode() == QLineEdit::Password ? 1 : 0;
}

void set_editor_read_only(int control, int read_only) {
  if (auto* editor = control_as<QPlainTextEdit>(control)) {
    editor->setReadOnly(read_only != 0);
    // Nobody can undo what a read-only view shows, and a console that
    // keeps every appended and removed line for undo grows without end.
    editor->setUndoRedoEnabled(read_only == 0);
  }
  else if (auto* code = control_as<QsciScintilla>(control)) code->setReadOnly(read_only != 0);
  else if (auto* field = control_as<QLineEdit>(control)) field->setReadOnly(read_only != 0);
}

void set_editor_wrap(int control, int wrap) {
  if (auto* editor = control_as<QPlainTextEdit>(control))
    editor->setLineWrapMode(wrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
  else if (auto* code = control_as<QsciScintilla>(control))
    code->setWrapMode(wrap ? QsciScintilla::WrapWord : QsciScintilla::WrapNone);
}

// Drops the waiting lines without showing them, unlike flush_editor_lines.
void reset_pending_editor_lines() { pending_editor_lines.clear(); }

// Touches only the table, so it costs no layout and raises no event. The lines reach the editor at
// the next flush.
void editor_append_line(int control, const QString& text) {
  auto* editor = control_as<QPlainTextEdit>(control);
  if (!editor) return;
  PendingLines& pending = pending_editor_lines[control];
  pending.editor = editor;
  pending.appended.append(text);
}

void editor_set_line(int control, int line, const QString& text) {
  // The line number counts waiting lines and leaves out removed ones, so both have to be settled
  // in the document first.
  flush_editor_lines(control);
  auto* editor = control_as<QPlainTextEdit>(control);
  if (!editor) return;
  QTextBlock block = editor->document()->findBlockByNumber(line);
  if (!block.isValid()) return;
  QSignalBlocker quiet(editor);
  QTextCursor cursor(block);
  // The selection stops before the line end, so the new text replaces this line alone and does not
  // join it to the next.
  cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
  cursor.insertText(text);
}

void editor_remove_first_lines(int control, int count) {
  auto* editor = control_as<QPlainTextEdit>(control);
  if (!editor || count <= 0) return;
  auto found = pending_editor_lines.find(control);
  // With nothing waiting there is no order to keep, so the lines are removed at once.
  if (found == pending_editor_lines.end()) {
    QSignalBlocker quiet(editor);
    remove_first_blocks(editor, count);
    return;
  }
  // Lines that are not there are not removed: what is appended later stays.
  int there = shown_line_count(editor) + static_cast<int>(found->appended.size()) - found->removed;
  // Keeps removed at or below the lines shown plus those waiting, which apply_pending_lines relies
  // on. With 3 shown, 2 waiting and 1 already removed, 4 are there; asking for 10 adds 4, and the
  // total is 5.
  found->removed += std::min(count, there);
}

int editor_line_count(int control) {
  flush_editor_lines(control);
  auto* editor = control_as<QPlainTextEdit>(control);
  if (!editor) return 0;
  return shown_line_count(editor);
}

QString editor_selected_text(int control) {
  flush_editor_lines(control);
  QWidget* widget = control_widget(control);
  // Qt separates the lines of a selection with the paragraph separator U+2029, which is turned
  // into an ordinary line end here.
  if (auto* editor = qobject_cast<QPlainTextEdit*>(widget))
    return editor->textCursor().selectedText().replace(QChar(0x2029), QLatin1Char('\n'));
  if (auto* field = qobject_cast<QLineEdit*>(widget)) return field->selectedText();
  // A box that is not editable has no line edit and so no selected text.
  if (auto* combo = qobject_cast<QComboBox*>(widget)) return combo->lineEdit() ? combo->lineEdit()->selectedText() : QString();
  if (auto* code = qobject_cast<QsciScintilla*>(widget)) return code->selectedText();
  return QString();
}

void editor_scroll_to_end(int control) {
  auto found = pending_editor_lines.find(control);
  if (found != pending_editor_lines.end()) {
    // Scrolling now would stop at the old last line. apply_pending_lines does it once the waiting
    // lines are in.
    found->scroll_to_end = true;
    return;
  }
  if (auto* editor = control_as<QPlainTextEdit>(control)) scroll_editor_to_end(editor);
}

void select_control_text(int control) {
  // Lines added after the selection was made would not be part of it, so the waiting ones go in
  // first.
  flush_editor_lines(control);
  QWidget* widget = control_widget(control);
  if (auto* editor = qobject_cast<QPlainTextEdit*>(widget)) editor->selectAll();
  else if (auto* field = qobject_cast<QLineEdit*>(widget)) field->selectAll();
  else if (auto* combo = qobject_cast<QComboBox*>(widget); combo && combo->lineEdit()) combo->lineEdit()->selectAll();
  else if (auto* code = qobject_cast<QsciScintilla*>(widget)) code->selectAll();
}

// ---- the code editor --------------------------------------------------

intptr_t code_editor_message(int control, unsigned message, uintptr_t wparam, intptr_t lparam) {
  auto* code = control_as<QsciScintilla>(control);
  if (!code) return 0;
  // The editor's notifications are signals too, so a message that changes the text sends no
  // code_notice_modified to the hook.
  QSignalBlocker quiet(code);
  return static_cast<intptr_t>(code->SendScintilla(message, static_cast<unsigned long>(wparam), static_cast<long>(lparam)));
}

QString code_editor_text(int control) {
  auto* code = control_as<QsciScintilla>(control);
  return code ? code->text() : QString();
}

void set_code_editor_text(int control, const QString& text) {
  auto* code = control_as<QsciScintilla>(control);
  if (!code) return;
  QSignalBlocker quiet(code);
  code->setText(text);
}

intptr_t code_editor_message_text(int control, unsigned message, uintptr_t wparam, const QByteArray& text) {
  auto* code = control_as<QsciScintilla>(control);
  if (!code) return 0;
  QSignalBlocker quiet(code);
  QByteArray bytes = text;  // a copy that ends in NUL whatever text shares
  // The bytes live only until this function returns, so the message must copy its text or be done
  // with it by then.
  return static_cast<intptr_t>(code->SendScintilla(message, static_cast<unsigned long>(wparam), bytes.constData()));
}

QByteArray code_editor_bytes(int control, int64_t start, int64_t end) {
  auto* code = control_as<QsciScintilla>(control);
  if (!code) return {};
  auto length = static_cast<int64_t>(code->SendScintilla(QsciScintillaBase::SCI_GETLENGTH));
  // Both ends are brought within the text, and the end not before the start. In a text of 10
  // bytes, 8 to 20 gives the last two bytes, and 6 to 3 gives none.
  start = qBound<int64_t>(0, start, length);
  end = qBound<int64_t>(start, end, length);
  if (end == start) return {};
  // Scintilla answers with a pointer into its own buffer, which holds only until the text changes,
  // so the bytes are copied into the result at once.
  auto pointer = code->SendScintilla(QsciScintillaBase::SCI_GETRANGEPOINTER, static_cast<unsigned long>(start),
                                     static_cast<long>(end - start));
  const char* bytes = reinterpret_cast<const char*>(static_cast<intptr_t>(pointer));
  return bytes ? QByteArray(bytes, static_cast<qsizetype>(end - start)) : QByteArray();
}

int double_click_interval_ms() { return QApplication::doubleClickInterval(); }

}  // namespace tarvelo
