/*
 * Drives the desktop layer through its window and control numbers and checks the results, either
 * with the layer's own getters or by looking at the Qt widget behind a control number. The tests
 * start from a shown window 0 and a hidden window 1 that it owns, with the events of that set-up
 * already taken. User actions are played with calls such as click_control, type_text and
 * press_key, and what they cause is read from the event queue, which empties as it is read. Editor
 * lines and list row texts may wait before they reach their widget, so some tests let Qt run with
 * wait_event before they look at the widget itself.
 */
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTreeWidget>
#include <QPushButton>
#include <QWidget>
#include "platform/desktop_fixture.h"
#include "platform/desktop_internal.h"

namespace tarvelo {
namespace {

// Window 1 stays hidden until a test shows it. A test that does so and then counts events takes
// the pending ones first, so that it counts only its own.
class DesktopControlsTest : public DesktopTest {
 protected:
  // The base set-up has to run first: it resets the desktop and would take these windows away
  // again. A failed ASSERT here keeps the test body from running, so the tests can rely on both
  // windows.
  void SetUp() override {
    DesktopTest::SetUp();
    ASSERT_TRUE(create_window(0, QStringLiteral("Main"), 400, 300, window_resizable, -1));
    ASSERT_TRUE(create_window(1, QStringLiteral("Tool"), 300, 200, window_minimise_box, 0));
    show_window(0, 1);
    // Throws away what showing window 0 queued.
    delivered_events();
  }
  // Only the control and menu events, without the focus moves; showing
  // windows raises size events too.
  std::vector<EventRecord> user_events() {
    // Reading takes every waiting event off the queue and drops those not asked for. A second call
    // therefore gives only newer events, and a test that needs focus, size or close events must
    // use delivered_events instead.
    std::vector<EventRecord> events;
    for (const EventRecord& e : delivered_events())
      if ((e.kind == event_control && e.type != control_focus && e.type != control_lost_focus) ||
          e.kind == event_menu)
        events.push_back(e);
    return events;
  }
};

TEST_F(DesktopControlsTest, ControlNumbersAreUniqueAcrossWindows) {
  EXPECT_TRUE(create_control(5, 0, control_label, -1, QStringLiteral("one")));
  // Number 5 is taken by window 0, so window 1 is refused it, and the refused call must leave the
  // first control's window and text as they were.
  EXPECT_FALSE(create_control(5, 1, control_label, -1, QStringLiteral("two")));
  EXPECT_EQ(control_window(5), 0);
  EXPECT_EQ(control_text(5), QStringLiteral("one"));
}

// Qt's own widgets signal a change of text or state even when code makes it, so the layer has to
// keep those signals out of the queue. Otherwise a program that sets a control while handling an
// event could set itself off again.
TEST_F(DesktopControlsTest, ChangesTheProgramMakesRaiseNoEvents) {
  create_control(1, 0, control_field, -1, QString());
  create_control(2, 0, control_check_box, -1, QStringLiteral("Box"));
  create_control(3, 0, control_editor, -1, QString());
  create_control(4, 0, control_list, -1, QString());
  create_control(6, 0, control_track_bar, -1, QString());
  create_control(7, 0, control_editable_combo, -1, QString());
  set_control_text(1, QStringLiteral("typed by the program"));
  set_control_state(2, 1);
  editor_append_line(3, QStringLiteral("line"));
  add_control_item(4, QStringLiteral("a\tb"));
  set_control_selection(4, 0);
  // The range comes before the position, so that 40 already lies within 0 to 100 when it is set.
  set_track_bar_range(6, 0, 100);
  set_control_state(6, 40);
  add_control_item(7, QStringLiteral("history"));
  set_control_text(7, QStringLiteral("edit"));
  EXPECT_TRUE(user_events().empty());
  EXPECT_EQ(control_state(2), 1);
  EXPECT_EQ(control_state(6), 40);
  EXPECT_EQ(control_text(7), QStringLiteral("edit"));
}

TEST_F(DesktopControlsTest, UserActionsOnControlsQueueControlEvents) {
  create_control(10, 1, control_button, -1, QStringLiteral("Go"));
  create_control(11, 1, control_field, -1, QString());
  show_window(1, 1);
  delivered_events();
  // The widget is found by the control number kept in its tarvelo_control property. A widget
  // without that property reads as 0 and can't match 10. The button's own click() then goes the
  // way of a real press through Qt's signal.
  for (QWidget* w : QApplication::allWidgets())
    if (w->property("tarvelo_control").toInt() == 10)
      if (auto* button = qobject_cast<QPushButton*>(w)) button->click();
  // type_text names only a window, so the field needs the focus first. The focus event this may
  // queue is left out by user_events and does not shift the positions checked below.
  focus_control(11);
  type_text(1, QStringLiteral("ab"));
  std::vector<EventRecord> events = user_events();
  // One event from the button and at least one for each of the two typed letters.
  ASSERT_GE(events.size(), 3u);
  EXPECT_EQ(events[0].control, 10);
  EXPECT_EQ(events[0].window, 1);
  EXPECT_EQ(events[0].type, control_change);
  EXPECT_EQ(events[1].control, 11);
  EXPECT_EQ(control_text(11), QStringLiteral("ab"));
}

TEST_F(DesktopControlsTest, ClickTicksABoxAndADisabledControlTakesNone) {
  create_control(12, 1, control_check_box, -1, QStringLiteral("Box"));
  create_control(13, 1, control_button, -1, QStringLiteral("Go"));
  show_window(1, 1);
  delivered_events();
  click_control(12);
  EXPECT_EQ(control_state(12), 1);
  // Three clicks are made in all, but the one on the disabled button must leave no event, now or
  // after the button is enabled again. So two events remain: the box's, then the button's.
  set_control_enabled(13, 0);
  click_control(13);
  set_control_enabled(13, 1);
  click_control(13);
  std::vector<EventRecord> events = user_events();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].control, 12);
  EXPECT_EQ(events[1].control, 13);
  EXPECT_EQ(events[1].type, control_change);
}

TEST_F(DesktopControlsTest, EditableComboSelectsItsWholeText) {
  create_control(14, 1, control_editable_combo, -1, QStringLiteral("find me"));
  create_control(15, 1, control_label, -1, QStringLiteral("Right:"));
  // Window 1 is still hidden here, so selecting and reading the selection must work before the
  // combo has ever been shown.
  select_control_text(14);
  EXPECT_EQ(editor_selected_text(14), QStringLiteral("find me"));
  // Typing over the selection replaces it.
  show_window(1, 1);
  focus_control(14);
  // Selected again after the focus has moved, so that the typing finds the whole text selected
  // whatever the focus change did to the selection.
  select_control_text(14);
  type_text(1, QStringLiteral("new"));
  EXPECT_EQ(control_text(14), QStringLiteral("new"));
  set_control_alignment(15, text_align_right);
  auto* label = qobject_cast<QLabel*>(control_widget(15));
  ASSERT_NE(label, nullptr);
  // QLabel takes both directions in one value, so setting the right alignment alone would lose the
  // vertical centring.
  EXPECT_EQ(label->alignment(), Qt::AlignRight | Qt::AlignVCenter);
}

TEST_F(DesktopControlsTest, ListRowsKeepTheirColumns) {
  // Columns made while the window is hidden all stay.
  create_control(17, 1, control_list, -1, QString());
  add_list_column(17, QStringLiteral("GP"), 55);
  add_list_column(17, QStringLiteral("Mode"), 55);
  // A tab parts the cells of a row: GP0 goes to column 0 and DOUT to column 1. The same joined
  // form is read back.
  add_control_item(17, QStringLiteral("GP0\tDOUT"));
  add_control_item(17, QStringLiteral("GP1\tDIN"));
  set_control_item_text(17, 1, QStringLiteral("GP1\tAIN"));
  EXPECT_EQ(control_item_count(17), 2);
  EXPECT_EQ(control_item_text(17, 0), QStringLiteral("GP0\tDOUT"));
  EXPECT_EQ(control_item_text(17, 1), QStringLiteral("GP1\tAIN"));
  set_control_selection(17, 1);
  EXPECT_EQ(control_selection(17), 1);
  // Rows are numbered by their place, so the GP1 row moves up from 1 to 0.
  remove_control_item(17, 0);
  EXPECT_EQ(control_item_text(17, 0), QStringLiteral("GP1\tAIN"));
  clear_control_items(17);
  EXPECT_EQ(control_item_count(17), 0);
  // With no rows left there is no selection, which reads as -1 and not as row 0.
  EXPECT_EQ(control_selection(17), -1);
}

TEST_F(DesktopControlsTest, MultiLineEditorAppendsReplacesAndDropsLines) {
  create_control(18, 0, control_editor, -1, QString());
  // A Qt text document has one block even when it is empty, so the block count can't be passed on
  // as it is: an empty editor has 0 lines.
  EXPECT_EQ(editor_line_count(18), 0);
  set_control_text(18, QStringLiteral("one"));
  editor_append_line(18, QStringLiteral("two"));
  editor_append_line(18, QStringLiteral("three"));
  // Lines count from 0, so this replaces "two".
  editor_set_line(18, 1, QStringLiteral("TWO"));
  EXPECT_EQ(control_text(18), QStringLiteral("one\nTWO\nthree"));
  editor_remove_first_lines(18, 1);
  EXPECT_EQ(control_text(18), QStringLiteral("TWO\nthree"));
  EXPECT_EQ(editor_line_count(18), 2);
  select_control_text(18);
  // QTextCursor gives the line ends of a selection as U+2029; the caller must get plain newlines.
  EXPECT_EQ(editor_selected_text(18), QStringLiteral("TWO\nthree"));
  // Asking for more lines than the two left empties the editor and is no error.
  editor_remove_first_lines(18, 5);
  EXPECT_EQ(control_text(18), QString());
}

// Appends and first-line removals wait for the next draw; whatever their
// order, the editor must end as if each had been done at once.
TEST_F(DesktopControlsTest, WaitingEditorLinesEndAsIfDoneOneByOne) {
  // A step with a remove count takes that many lines off the top, and its text is not used.
  struct Step {
    int remove;  // 0: append text
    const char* text;
  };
  // The second row runs: one, two, three; without the first, two, three; then two, three, four;
  // and at last three, four. The row with the empty start shows that an empty editor has no line
  // to keep: "a" becomes the first line, with no blank one above it. The last row shows that an
  // appended empty text is a line like the others.
  struct Row {
    const char* start;
    std::vector<Step> steps;
    const char* expected;
  } rows[] = {
      {"one", {{0, "two"}, {0, "three"}, {1, ""}}, "two\nthree"},
      {"one\ntwo", {{0, "three"}, {1, ""}, {0, "four"}, {1, ""}}, "three\nfour"},
      // Removing more lines than there are leaves what comes after.
      {"one", {{0, "two"}, {5, ""}, {0, "three"}}, "three"},
      {"", {{3, ""}, {0, "a"}, {0, "b"}}, "a\nb"},
      // The shown lines all go and some appended ones with them.
      {"one\ntwo", {{0, "three"}, {0, "four"}, {0, "five"}, {3, ""}}, "four\nfive"},
      {"one", {{0, ""}, {0, "x"}, {1, ""}}, "\nx"},
  };
  create_control(18, 0, control_editor, -1, QString());
  for (const Row& row : rows) {
    // The same editor serves all rows, so setting the text must replace whatever the row before
    // left behind.
    set_control_text(18, QString::fromUtf8(row.start));
    for (const Step& step : row.steps) {
      if (step.remove) editor_remove_first_lines(18, step.remove);
      else editor_append_line(18, QString::fromUtf8(step.text));
    }
    // Nothing lets Qt run between the steps and this read, so control_text itself must count in
    // the waiting appends and removals.
    EXPECT_EQ(control_text(18), QString::fromUtf8(row.expected)) << row.start;
  }
}

TEST_F(DesktopControlsTest, WaitingEditorLinesReachTheWidgetBeforeQtRuns) {
  create_control(18, 0, control_editor, -1, QStringLiteral("one"));
  for (int i = 0; i < 3000; ++i) {
    editor_append_line(18, QString::number(i));
    // Removals run from i = 1999 to 2999, which makes 1001. The editor gets "one" and 3000
    // numbers, 3001 lines in all, so 2000 remain. The lines gone are "one" and 0 to 999, which
    // leaves 1000 as the first and 2999 as the last.
    if (i >= 1999) editor_remove_first_lines(18, 1);
  }
  // Asked for while lines are still waiting; the scroll bar must end at the bottom of the full
  // text, not of the text shown at this moment.
  editor_scroll_to_end(18);
  EventRecord event;
  // Called to let the waiting lines reach the widget; the event it may give is not used. The
  // checks below read the widget directly, since a getter could bring it up to date and hide a
  // missing draw.
  wait_event(0, event);
  auto* editor = qobject_cast<QPlainTextEdit*>(control_widget(18));
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->document()->blockCount(), 2000);
  EXPECT_EQ(editor->document()->firstBlock().text(), QStringLiteral("1000"));
  EXPECT_EQ(editor->document()->lastBlock().text(), QStringLiteral("2999"));
  EXPECT_EQ(editor->verticalScrollBar()->value(), editor->verticalScrollBar()->maximum());
}

// A row's text waits for the next draw; read back, or once Qt runs, it
// is the last one set, and rows added or removed meanwhile keep theirs.
TEST_F(DesktopControlsTest, WaitingListRowsReachTheWidgetBeforeQtRuns) {
  create_control(17, 0, control_list, -1, QString());
  add_list_column(17, QStringLiteral("GP"), 55);
  add_list_column(17, QStringLiteral("Value"), 55);
  add_control_item(17, QStringLiteral("GP0\t0"));
  add_control_item(17, QStringLiteral("GP1\t0"));
  // A thousand texts for one row before Qt runs: only the last one, 1000, has to be seen in the
  // widget.
  for (int i = 1; i <= 1000; ++i) set_control_item_text(17, 1, QStringLiteral("GP1\t") + QString::number(i));
  // There are just rows 0 and 1, so this must be ignored and must not add a row, as the count of 2
  // below shows.
  set_control_item_text(17, 5, QStringLiteral("no such row"));
  auto* list = qobject_cast<QTreeWidget*>(control_widget(17));
  ASSERT_NE(list, nullptr);
  EventRecord event;
  wait_event(0, event);
  EXPECT_EQ(list->topLevelItem(1)->text(1), QStringLiteral("1000"));
  EXPECT_EQ(list->topLevelItemCount(), 2);
  set_control_item_text(17, 0, QStringLiteral("GP0\t7"));
  add_control_item(17, QStringLiteral("GP2\t2"));
  // Read from the widget with no wait in between, so adding a row must already have put the
  // waiting text of row 0 in place.
  EXPECT_EQ(list->topLevelItem(0)->text(1), QStringLiteral("7"));
  set_control_item_text(17, 2, QStringLiteral("GP2\t3"));
  // Row 2's text is still waiting when row 0 goes and row 2 becomes row 1. The text must follow
  // its row; kept under the old number it would be lost or land in another row.
  remove_control_item(17, 0);
  EXPECT_EQ(control_item_text(17, 1), QStringLiteral("GP2\t3"));
  // This text waits for a row that is cleared next. It must go with that row and not turn up in
  // the new row 0.
  set_control_item_text(17, 0, QStringLiteral("GP1\tgone"));
  clear_control_items(17);
  add_control_item(17, QStringLiteral("GP9\t9"));
  wait_event(0, event);
  EXPECT_EQ(control_item_text(17, 0), QStringLiteral("GP9\t9"));
}

TEST_F(DesktopControlsTest, CodeEditorTakesTextAndScintillaMessages) {
  create_control(13, 0, control_code_editor, -1, QString());
  set_code_editor_text(13, QStringLiteral("PRINT 1\r\nPRINT 2\r\n"));
  // The carriage returns must survive both ways, as the code editor keeps the line ends it is
  // given.
  EXPECT_EQ(code_editor_text(13), QStringLiteral("PRINT 1\r\nPRINT 2\r\n"));
  const unsigned sci_get_line_count = 2154;
  // Two line ends make three lines, the last one empty.
  EXPECT_EQ(code_editor_message(13, sci_get_line_count), 3);
  EXPECT_TRUE(user_events().empty());
}

TEST_F(DesktopControlsTest, ShortcutArrivesAsMenuEventWhateverTheMenuItemState) {
  int file = add_menu(0, -1, QStringLiteral("&File"));
  // The item is made disabled, and its shortcut must still give the event.
  add_menu_item(file, 104, QStringLiteral("&Close File\tCtrl+W"), 0, 0);
  create_control(1, 0, control_field, -1, QString());
  // With the focus in a field, the key presses below could also be taken by the field.
  focus_control(1);
  add_shortcut(0, QStringLiteral("Ctrl+W"), 104);
  add_shortcut(0, QStringLiteral("Enter"), 200);
  press_key(0, QStringLiteral("Ctrl+W"));
  // Enter and Return name the same key here: the shortcut was added under one name and is pressed
  // under the other.
  press_key(0, QStringLiteral("Return"));
  std::vector<EventRecord> events = user_events();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].kind, event_menu);
  EXPECT_EQ(events[0].menu_id, 104);
  EXPECT_EQ(events[1].menu_id, 200);
  EXPECT_FALSE(menu_item_enabled(104));
  // A shortcut of another window does not fire here.
  add_shortcut(1, QStringLiteral("F5"), 107);
  press_key(0, QStringLiteral("F5"));
  EXPECT_TRUE(user_events().empty());
  remove_shortcut(0, QStringLiteral("Enter"));
  EXPECT_EQ(shortcut_menu_id(0, QStringLiteral("Enter")), -1);
}

TEST_F(DesktopControlsTest, ShortcutKeysNeverReachTheFocusedField) {
  create_control(23, 1, control_field, -1, QString());
  show_window(1, 1);
  focus_control(23);
  // Ctrl+C is also the field's own copy key, so the shortcut has to be looked up before the field
  // gets the key. Setting the text below raises no event, which leaves the shortcut's as the only
  // one.
  add_shortcut(1, QStringLiteral("Ctrl+C"), 148);
  set_control_text(23, QStringLiteral("abc"));
  press_key(1, QStringLiteral("Ctrl+C"));
  std::vector<EventRecord> events = user_events();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].menu_id, 148);
  EXPECT_EQ(events[0].window, 1);
}

TEST_F(DesktopControlsTest, MenuChecksAreTheProgramsToSet) {
  int view = add_menu(0, -1, QStringLiteral("&View"));
  add_menu_item(view, 120, QStringLiteral("&Word Wrap"), 1, 1);
  int sub = add_menu(0, view, QStringLiteral("&More"));
  add_menu_item(sub, 113, QStringLiteral("&Trace\tF8"), 1, 0);
  EXPECT_TRUE(menu_item_checked(120));
  set_menu_item_checked(113, 1);
  EXPECT_TRUE(menu_item_checked(113));
  set_menu_item_caption(113, QStringLiteral("&Trace on\tF8"));
  EXPECT_EQ(menu_item_caption(113), QStringLiteral("&Trace on\tF8"));
  // Clearing the bar must reach into submenus too: 113 lies in More, one level below View.
  clear_menu_bar(0);
  EXPECT_FALSE(menu_item_exists(120));
  EXPECT_FALSE(menu_item_exists(113));
}

TEST_F(DesktopControlsTest, PopupMenusAreMadeEmptyAndRefilled) {
  EXPECT_FALSE(popup_menu_exists(1));
  int popup = create_popup_menu(1);
  add_menu_item(popup, 500, QStringLiteral("PicoMite"), 1, 1);
  EXPECT_TRUE(popup_menu_exists(1));
  EXPECT_TRUE(popup_item_exists(1, 500));
  // Making a popup that exists gives back the same menu number with its items gone, so a number
  // kept by the caller stays good for refilling.
  EXPECT_EQ(create_popup_menu(1), popup);
  EXPECT_FALSE(popup_item_exists(1, 500));
}

// The same id in a menu bar and in two popups: each is set on its own.
TEST_F(DesktopControlsTest, AnIdInAMenuBarAndInPopupsIsSetApart) {
  int edit = add_menu(0, -1, QStringLiteral("&Edit"));
  add_menu_item(edit, 162, QStringLiteral("&Copy\tCtrl+C"), 1, 0);
  add_menu_item(create_popup_menu(2), 162, QStringLiteral("Copy Selected Text\tCtrl+C"), 1, 0);
  int other = create_popup_menu(3);
  // The submenu is made with window 0, but its parent is popup 3, and the parent decides whose it
  // is. Id 162 now stands in the menu bar, in popup 2 and one level down in popup 3.
  int sub = add_menu(0, other, QStringLiteral("More"));
  add_menu_item(sub, 162, QStringLiteral("Copy"), 1, 0);

  // Changes made through popup 2 must reach neither the menu bar nor popup 3, although all three
  // hold the id.
  set_popup_item_enabled(2, 162, 0);
  set_popup_item_caption(2, 162, QStringLiteral("Copy it"));
  set_popup_item_checked(2, 162, 1);
  EXPECT_FALSE(popup_item_enabled(2, 162));
  EXPECT_EQ(popup_item_caption(2, 162), QStringLiteral("Copy it"));
  EXPECT_TRUE(popup_item_checked(2, 162));
  EXPECT_TRUE(menu_item_enabled(162));
  EXPECT_EQ(menu_item_caption(162), QStringLiteral("&Copy\tCtrl+C"));
  EXPECT_FALSE(menu_item_checked(162));
  EXPECT_TRUE(popup_item_enabled(3, 162));

  // The other way round: the menu bar's item alone is disabled. Popup 2 reads as disabled because
  // of the call further up, and popup 3 stays enabled.
  set_menu_item_enabled(162, 0);
  EXPECT_FALSE(menu_item_enabled(162));
  EXPECT_FALSE(popup_item_enabled(2, 162));
  EXPECT_TRUE(popup_item_enabled(3, 162));
  // Popup 0 is no way into the menu bars.
  set_popup_item_enabled(0, 162, 1);
  EXPECT_FALSE(menu_item_enabled(162));
  EXPECT_FALSE(popup_item_exists(0, 162));
  // A popup's submenu is the popup's, so clearing the menu bar keeps it.
  clear_menu_bar(0);
  EXPECT_FALSE(menu_item_exists(162));
  EXPECT_TRUE(popup_item_exists(3, 162));
}

TEST_F(DesktopControlsTest, ToolbarButtonKeepsItsWidthWhenItsTextChanges) {
  create_toolbar(0, 0);
  toolbar_add_button(0, 109, QStringLiteral("Break"), QStringLiteral("Break into the program (Esc)"), 0, QImage());
  toolbar_add_button(0, 113, QStringLiteral("Trace"), QStringLiteral("Follow"), 1, QImage());
  // Both captions are given in advance, so the button gets a width that suits either and the
  // buttons after it don't move when the text changes.
  toolbar_fix_width(0, 109, QStringLiteral("Continue"), QStringLiteral("Break"));
  int width = toolbar_button_width(0, 109);
  toolbar_set_text(0, 109, QStringLiteral("Continue"));
  EXPECT_EQ(toolbar_button_text(0, 109), QStringLiteral("Continue"));
  EXPECT_EQ(toolbar_button_width(0, 109), width);
  toolbar_set_checked(0, 113, 1);
  EXPECT_TRUE(toolbar_button_checked(0, 113));
  toolbar_set_enabled(0, 109, 0);
  EXPECT_FALSE(toolbar_button_enabled(0, 109));
}

TEST_F(DesktopControlsTest, StatusBarHasTwoFields) {
  create_status_bar(0, 450);
  set_status_field(0, 0, QStringLiteral("Running"));
  // Text that looks like markup must come back letter for letter.
  set_status_field(0, 1, QStringLiteral("Last output: <b>x</b>"));
  set_status_field(0, 2, QStringLiteral("ignored"));
  EXPECT_EQ(status_field(0, 0), QStringLiteral("Running"));
  // Only fields 0 and 1 exist: setting another does nothing, and reading it gives an empty text.
  EXPECT_EQ(status_field(0, 1), QStringLiteral("Last output: <b>x</b>"));
  EXPECT_EQ(status_field(0, 2), QString());
}

TEST_F(DesktopControlsTest, ClosingAWindowIsAnEventNotAClose) {
  show_window(1, 1);
  delivered_events();
  // close() sends the same close event as the window's caption button. The layer must turn it into
  // an event and leave the window shown, so that the program decides whether it goes.
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->windowTitle() == QStringLiteral("Tool")) w->close();
  EXPECT_TRUE(window_shown(1));
  bool closed = false;
  // Uses delivered_events because user_events would drop the close event.
  for (const EventRecord& e : delivered_events())
    if (e.kind == event_close && e.window == 1) closed = true;
  EXPECT_TRUE(closed);
}

TEST_F(DesktopControlsTest, ControlMovesToAnotherWindow) {
  create_control(0, 0, control_container, -1, QString());
  create_control(13, 0, control_code_editor, 0, QString());
  EXPECT_EQ(control_window(13), 0);
  // A parent of -1 puts the editor straight on window 1, outside any container; the call below
  // puts it back into container 0 of window 0.
  move_control_to_window(13, 1, -1);
  EXPECT_EQ(control_window(13), 1);
  move_control_to_window(13, 0, 0);
  EXPECT_EQ(control_window(13), 0);
}

// A scroll area's controls stand on its own area, which scrolls once it is
// larger than the scroll area.
TEST_F(DesktopControlsTest, AScrollAreaScrollsTheControlsMadeInIt) {
  ASSERT_TRUE(create_control(60, 0, control_scroll_area, -1, QString()));
  ASSERT_TRUE(create_control(61, 0, control_canvas, 60, QString()));
  EXPECT_EQ(control_window(61), 0);
  set_control_rect(60, 10, 20, 200, 100);
  set_scroll_area_content_size(60, 180, 900);
  set_control_rect(61, 0, 0, 180, 900);
  QApplication::processEvents();
  // The canvas keeps its full 900 although the scroll area shows only 100 of it.
  EXPECT_EQ(control_rect(61).height, 900);
  // The canvas stands at 0, 0 within the scroll area, which is itself at 10, 20, so its place in
  // the window is the sum of the two.
  const DesktopRect in_window = control_rect_in_window(61);
  EXPECT_EQ(in_window.x, 10);
  EXPECT_EQ(in_window.y, 20);
  EXPECT_GT(scroll_bar_extent(), 0);
}

// A wrapped label breaks its text over its lines rather than cutting it.
TEST_F(DesktopControlsTest, AWrappedLabelShowsItsWholeText) {
  const QString text = QStringLiteral("4 x 4 keypad: key code goes in KEYCODE, then KEYPRESSED runs");
  create_control(62, 0, control_label, -1, text);
  set_control_rect(62, 0, 0, 120, 60);
  // Proves that the text is too long for one line of 120; without this the check after wrapping
  // would show nothing.
  EXPECT_NE(control_shown_text(62), text);
  set_label_wrap(62, 1);
  EXPECT_EQ(control_shown_text(62), text);
}

TEST_F(DesktopControlsTest, WindowsKeepTheirNumbersTitlesAndInnerSizes) {
  EXPECT_EQ(window_title(1), QStringLiteral("Tool"));
  EXPECT_FALSE(window_shown(1));
  DesktopRect inner = window_inner_rect(1);
  // The size given to create_window is that of the inside, so the frame and caption are not taken
  // from the 300 by 200.
  EXPECT_EQ(inner.width, 300);
  EXPECT_EQ(inner.height, 200);
  EXPECT_FALSE(create_window(20, QStringLiteral("too far"), 10, 10, 0, -1));
  EXPECT_FALSE(monitor_rects().empty());
  destroy_window(1);
  EXPECT_FALSE(window_exists(1));
}

}  // namespace
}  // namespace tarvelo
