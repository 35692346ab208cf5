// The Find/Replace window over the real application: text typed into its
// fields, its boxes and buttons clicked, its keys pressed, and what the
// code window, the status bar and the settings file show afterwards.

#include <gtest/gtest.h>
#include <QFile>
#include <QTemporaryDir>
#include <vector>
#include "environment/app_fixture.h"
#include "environment/code_window.h"
#include "environment/editor_messages.h"
#include "environment/find_replace.h"
#include "environment/settings.h"
#include "platform/desktop.h"
#include "platform/events.h"

namespace tarvelo {
namespace {

// The helpers work the window as a user would: they send input and then dispatch what is waiting,
// so a test can check the result on its next line. select() is the exception, as it messages the
// editor directly and needs no dispatch.
class FindReplaceTest : public AppTest {
 protected:
  static intptr_t sci(unsigned message, uintptr_t wparam = 0, intptr_t lparam = 0) {
    return code_editor_message(control_code_editor_control, message, wparam, lparam);
  }
  // The message carries the start as its unsigned parameter and the end as its signed one, hence
  // the single cast. Both are byte positions in the UTF-8 text.
  void select(int64_t start, int64_t end) { sci(sci_set_sel, static_cast<uintptr_t>(start), end); }
  int64_t selection_start() { return sci(sci_get_selection_start); }
  int64_t selection_end() { return sci(sci_get_selection_end); }
  QString selected_text() {
    return QString::fromUtf8(code_editor_bytes(control_code_editor_control, selection_start(), selection_end()));
  }
  // Edit > Find / Replace..., as the menu item sends it.
  void open_find() {
    post_menu_event(window_main, menu_find_replace);
    dispatch_waiting();
    ASSERT_TRUE(window_exists(window_find));
  }
  // Types over the whole text of a combo box.
  void type_into(int combo, const QString& text) {
    // The field needs the focus before typing, and its text has to be selected, or the new text
    // would be added to the old.
    focus_control(combo);
    select_control_text(combo);
    type_text(window_find, text);
    dispatch_waiting();
  }
  void click(int control) {
    click_control(control);
    dispatch_waiting();
  }
  void tick(int box, bool on) {
    // A click toggles the box, so it is sent only when the state differs. That lets a test ask for
    // a state without knowing what an earlier step left.
    if ((control_state(box) != 0) != on) click(box);
  }
  void key(int window, const char* key) {
    press_key(window, QLatin1String(key));
    dispatch_waiting();
  }
  // Every match from the caret at the start, Find Next after Find Next
  // until it finds no more (AutoWrap off).
  std::vector<int64_t> all_matches() {
    // With AutoWrap on, the search would go round for ever and not report an end.
    tick(control_find_auto_wrap, false);
    select(0, 0);
    std::vector<int64_t> starts;
    // The cap ends the loop even if the search keeps finding the same match; the texts used here
    // have far fewer than 20.
    for (int i = 0; i < 20; ++i) {
      click(control_find_next);
      // Both messages begin this way, the plain one and the one with the AutoWrap hint, so the
      // test of the prefix covers either.
      if (control_text(control_find_message).startsWith(QStringLiteral("Text not found"))) break;
      starts.push_back(selection_start());
    }
    return starts;
  }
};

// ---- opening and closing ---------------------------------------------------

TEST_F(FindReplaceTest, WindowHasItsControlsAtTheirPlaces) {
  open_find();
  EXPECT_EQ(window_title(window_find), QStringLiteral("Find/Replace"));
  DesktopRect inner = window_inner_rect(window_find);
  EXPECT_EQ(inner.width, 560);
  EXPECT_EQ(inner.height, 218);
  // The captions by the fields keep their right edges and are never cut.
  for (int caption : {control_find_label, control_replace_with_box}) {
    DesktopRect r = control_rect(caption);
    // The right edge is fixed and the left one follows from the caption's width: a label 70 wide
    // that ends at 110 starts at 40.
    EXPECT_EQ(r.x + r.width, caption == control_find_label ? 110 : 116);
    EXPECT_GE(r.width, control_natural_width(caption));
    EXPECT_GE(r.x, 0);
  }
  EXPECT_EQ(control_text(control_find_label), QStringLiteral("Search for:"));
  EXPECT_EQ(control_text(control_replace_with_box), QStringLiteral("Replace with:"));
  // Positions are relative to the window's inner area. The check boxes stand in two columns, at 22
  // and 290, and the buttons share one row at 160.
  struct Row {
    int control;
    const char* text;
    int x, y, w, h;
  } rows[] = {
      {control_find_case, "Case Sensitive", 22, 82, 250, 20},
      {control_find_whole_words, "Whole Words only", 22, 102, 250, 20},
      {control_find_in_selection, "Search inside Selection only", 22, 122, 250, 20},
      {control_find_no_comments, "Don't search in Comments", 290, 82, 250, 20},
      {control_find_no_strings, "Don't search in Strings", 290, 102, 250, 20},
      {control_find_auto_wrap, "AutoWrap at end of file", 290, 122, 250, 20},
      {control_find_next, "Find Next", 10, 160, 100, 26},
      {control_find_previous, "Find Previous", 116, 160, 112, 26},
      {control_replace, "Replace", 240, 160, 100, 26},
      {control_replace_all, "Replace All", 346, 160, 100, 26},
      {control_find_close, "Close", 464, 160, 86, 26},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(control_window(row.control), window_find) << row.text;
    EXPECT_EQ(control_text(row.control), QLatin1String(row.text));
    DesktopRect r = control_rect(row.control);
    EXPECT_EQ(r.x, row.x) << row.text;
    EXPECT_EQ(r.y, row.y) << row.text;
    EXPECT_EQ(r.width, row.w) << row.text;
    EXPECT_EQ(r.height, row.h) << row.text;
    // The natural width is what the caption needs, so a longer caption or wider font that no
    // longer fits fails here.
    EXPECT_GE(r.width, control_natural_width(row.control)) << row.text;
  }
  EXPECT_EQ(control_kind(control_find_text), control_editable_combo);
  EXPECT_EQ(control_kind(control_replace_text), control_editable_combo);
  EXPECT_EQ(control_kind(control_find_next), control_default_button);
  // A fresh start: AutoWrap on, the rest off; no range, so no selection box.
  EXPECT_EQ(control_state(control_find_auto_wrap), 1);
  EXPECT_EQ(control_state(control_find_case), 0);
  EXPECT_FALSE(control_enabled(control_find_in_selection));
  EXPECT_FALSE(control_enabled(control_replace_text));
  EXPECT_EQ(focused_control(), control_find_text);
}

TEST_F(FindReplaceTest, OneWordSelectionBecomesTheSearchTextSelected) {
  set_editor_text(QStringLiteral("total = total + 1\n"));
  // Bytes 8 to 13 are the second "total"; the first ends at 5 and " = " fills the gap.
  select(8, 13);
  open_find();
  EXPECT_EQ(control_text(control_find_text), QStringLiteral("total"));
  EXPECT_EQ(editor_selected_text(control_find_text), QStringLiteral("total"));
  EXPECT_EQ(control_state(control_find_in_selection), 0);
  // A start and end that are both 0 stand for no range, so the selection has served as search text
  // only.
  EXPECT_EQ(find_range_start, 0);
  EXPECT_EQ(find_range_end, 0);
}

TEST_F(FindReplaceTest, LongOrMultiLineSelectionBecomesTheRange) {
  // Five characters come before the y's, so a selection from 0 to 200 takes in 195 of them and
  // stays on the one line.
  QString long_line = QStringLiteral("x = \"") + QString(200, u'y') + QStringLiteral("\"\n");
  struct Row {
    QString text;
    int64_t start, end;
  } rows[] = {
      {QStringLiteral("a = 1\nb = 2\nc = 3\n"), 2, 9},  // two lines
      {long_line, 0, 200},                            // one line of 200 characters
  };
  for (const Row& row : rows) {
    set_editor_text(row.text);
    // A known search text shows that a selection taken as the range leaves the field alone.
    find_text = QStringLiteral("before");
    select(row.start, row.end);
    open_find();
    EXPECT_EQ(control_text(control_find_text), QStringLiteral("before"));
    EXPECT_EQ(control_state(control_find_in_selection), 1);
    EXPECT_TRUE(control_enabled(control_find_in_selection));
    EXPECT_EQ(find_range_start, row.start);
    EXPECT_EQ(find_range_end, row.end);
    // The selection is looked at when the window opens, so it is closed before the next row.
    key(window_find, "Esc");
  }
  // 199 characters on one line is still a search text.
  set_editor_text(long_line);
  // One character below the limit: 199 go into the field, while the 200 in the table became a
  // range.
  select(0, 199);
  open_find();
  EXPECT_EQ(control_text(control_find_text).size(), 199);
  EXPECT_EQ(control_state(control_find_in_selection), 0);
}

TEST_F(FindReplaceTest, EscDestroysTheWindowAndTheNextOpeningKeepsItsOptions) {
  open_find();
  type_into(control_find_text, QStringLiteral("count"));
  // From a fresh start these clicks turn the first two options on and AutoWrap off, so the
  // reopened window has to differ from the defaults.
  click(control_find_case);
  click(control_find_no_strings);
  click(control_find_auto_wrap);
  key(window_find, "Esc");
  EXPECT_FALSE(window_exists(window_find));
  // The window is gone by now, so its last state must have been copied into these globals as it
  // closed.
  EXPECT_EQ(find_text, QStringLiteral("count"));
  EXPECT_EQ(find_case, 1);
  EXPECT_EQ(find_auto_wrap, 0);
  EXPECT_EQ(focused_control(), control_code_editor_control);
  open_find();
  EXPECT_EQ(control_text(control_find_text), QStringLiteral("count"));
  EXPECT_EQ(control_state(control_find_case), 1);
  EXPECT_EQ(control_state(control_find_whole_words), 0);
  EXPECT_EQ(control_state(control_find_no_strings), 1);
  EXPECT_EQ(control_state(control_find_auto_wrap), 0);
  // The Close button and the window's own close box do the same.
  click(control_find_close);
  EXPECT_FALSE(window_exists(window_find));
  open_find();
  // The event is posted directly, as there is no control of the window's own to click for this.
  EventRecord close_box;
  close_box.kind = event_close;
  close_box.window = window_find;
  post_event(close_box);
  dispatch_waiting();
  EXPECT_FALSE(window_exists(window_find));
}

TEST_F(FindReplaceTest, F3WithNothingToFindOpensTheWindowThenSearches) {
  set_editor_text(QStringLiteral("a = 1\n"));
  // The window is closed and no search text is set, so there is nothing to search with and the key
  // opens the window instead.
  key(window_main, "F3");
  ASSERT_TRUE(window_exists(window_find));
  // With the window open an empty field is searched for, and reported.
  set_status_text(QString());
  key(window_find, "F3");
  EXPECT_EQ(status_text, QStringLiteral("Find: nothing to search for"));
  EXPECT_TRUE(window_exists(window_find));
  // Closed with a search text, F3 in the editor searches with it.
  type_into(control_find_text, QStringLiteral("1"));
  key(window_find, "Esc");
  // The caret goes to the start so that the only "1", at byte 4, lies ahead of it.
  select(0, 0);
  key(window_main, "F3");
  EXPECT_FALSE(window_exists(window_find));
  EXPECT_EQ(selection_start(), 4);
  EXPECT_EQ(selection_end(), 5);
}

TEST_F(FindReplaceTest, OpensNearTheWindowThatHoldsTheEditor) {
  for (int detached : {0, 1}) {
    set_code_window_detached(detached);
    int holder = detached ? window_code : window_main;
    move_window(holder, 900, 120);
    dispatch_waiting();
    // The place is read back after the move, so the sums below use where the window really is and
    // how wide it is.
    DesktopRect place = window_place(holder);
    open_find();
    DesktopRect find = window_place(window_find);
    // The window starts 600 in from the holder's right edge, but not left of the screen. A holder
    // at 900 that is 1000 wide gives 1300; one whose right edge is at 500 gives 0.
    EXPECT_EQ(find.x, std::max(0, place.x + place.width - 600)) << detached;
    EXPECT_EQ(find.y, place.y + 90) << detached;
    key(window_find, "Esc");
  }
  // Back to the attached state, so the editor is in the main window again when the test ends.
  set_code_window_detached(0);
}

// ---- finding ---------------------------------------------------------------

TEST_F(FindReplaceTest, FindNextAndPreviousStopAtTheEndsWithoutWrap) {
  // a at 0, 10, 14 and 22.
  set_editor_text(QStringLiteral("a = 1\nb = a + a\nPRINT a\n"));
  open_find();
  type_into(control_find_text, QStringLiteral("a"));
  // AutoWrap starts ticked, so this one click turns it off.
  click(control_find_auto_wrap);
  select(0, 0);
  // The match at 0 is found with the caret already there, so a match right at the caret counts.
  // Each later search goes on from the end of the selected match.
  for (int64_t expected : {0, 10, 14, 22}) {
    click(control_find_next);
    EXPECT_EQ(selection_start(), expected);
    EXPECT_EQ(selection_end(), expected + 1);
    EXPECT_EQ(control_text(control_find_message), QString());
  }
  // Lines are counted from 1 here: byte 22 follows two line ends.
  EXPECT_EQ(status_text, QStringLiteral("Find: line 3"));
  click(control_find_next);
  EXPECT_EQ(selection_start(), 22);  // the selection stays
  EXPECT_EQ(status_text, QStringLiteral("Find: no more matches to the end (tick AutoWrap to go round)"));
  EXPECT_EQ(control_text(control_find_message),
            QStringLiteral("Text not found... (no more matches this way; tick AutoWrap to go round)"));
  // Find Previous starts from the selection's beginning, so the match still selected at 22 is not
  // found again and 14 comes first.
  for (int64_t expected : {14, 10, 0}) {
    click(control_find_previous);
    EXPECT_EQ(selection_start(), expected);
  }
  click(control_find_previous);
  EXPECT_EQ(selection_start(), 0);
  EXPECT_EQ(status_text, QStringLiteral("Find: no more matches before this point (tick AutoWrap to go round)"));
}

TEST_F(FindReplaceTest, AutoWrapGoesRoundBothWays) {
  set_editor_text(QStringLiteral("a = 1\nb = a + a\nPRINT a\n"));
  open_find();
  type_into(control_find_text, QStringLiteral("a"));
  EXPECT_EQ(control_state(control_find_auto_wrap), 1);
  // The last match is selected, so the next one forward can only be the one at 0, reached by
  // wrapping.
  select(22, 23);
  click(control_find_next);
  EXPECT_EQ(selection_start(), 0);
  EXPECT_EQ(status_text, QStringLiteral("Find: wrapped round to the other end"));
  click(control_find_previous);
  EXPECT_EQ(selection_start(), 22);
  EXPECT_EQ(status_text, QStringLiteral("Find: wrapped round to the other end"));
  // Enter and Shift+F3 in the window are Find Next and Find Previous.
  key(window_find, "Enter");
  EXPECT_EQ(selection_start(), 0);
  key(window_find, "Shift+F3");
  EXPECT_EQ(selection_start(), 22);
  key(window_find, "F3");
  EXPECT_EQ(selection_start(), 0);
  // With AutoWrap already on, a miss covers the whole text, so the message leaves out the hint to
  // tick it.
  type_into(control_find_text, QStringLiteral("zz"));
  click(control_find_next);
  EXPECT_EQ(status_text, QStringLiteral("Find: \"zz\" not found"));
  EXPECT_EQ(control_text(control_find_message), QStringLiteral("Text not found..."));
}

TEST_F(FindReplaceTest, CaseAndWholeWordOptions) {
  // The starts are byte positions of the matches in order. In "aaa aa" whole words give only 4:
  // the match at 0 has a name character after it and the one at 1 has one before it.
  struct Row {
    const char* text;
    const char* find;
    bool match_case, whole_words;
    std::vector<int64_t> starts;
  } rows[] = {
      {"Count = count + COUNT\n", "count", false, false, {0, 8, 16}},
      {"Count = count + COUNT\n", "count", true, false, {8}},
      {"x = x1 + x.y + x_2 + x\n", "x", false, true, {0, 21}},  // "." and "_" are name characters
      {"a.b = a.bc + a.b\n", "a.b", false, true, {0, 13}},
      {"aaa aa\n", "aa", false, true, {4}},
      {"PRINT (x)\n", "(x", false, true, {6}},  // an edge that is no name character needs nothing
      {"ab = xab + ab2\n", "ab", true, true, {0}},
  };
  // One window serves all the rows; each row replaces the text and the search field, and tick()
  // sets both options whatever the row before left.
  open_find();
  for (const Row& row : rows) {
    set_editor_text(QString::fromLatin1(row.text));
    type_into(control_find_text, QString::fromLatin1(row.find));
    tick(control_find_case, row.match_case);
    tick(control_find_whole_words, row.whole_words);
    EXPECT_EQ(all_matches(), row.starts) << row.text << " / " << row.find;
  }
}

TEST_F(FindReplaceTest, CommentsAndStringsCanBeLeftOut) {
  // x at 0 (code), 8 (comment), 30 (string), 43 (REM comment), 55 (code).
  const QString text = QStringLiteral("x = 1 ' x in a comment\nPRINT \"x marks\"\nREM x again\ny = x\n");
  struct Row {
    bool no_comments, no_strings;
    std::vector<int64_t> starts;
  } rows[] = {
      {false, false, {0, 8, 30, 43, 55}},
      {true, false, {0, 30, 55}},
      {false, true, {0, 8, 43, 55}},
      {true, true, {0, 55}},
  };
  set_editor_text(text);
  open_find();
  type_into(control_find_text, QStringLiteral("x"));
  for (const Row& row : rows) {
    tick(control_find_no_comments, row.no_comments);
    tick(control_find_no_strings, row.no_strings);
    // all_matches() moves the caret back to the start itself, so the rows do not depend on each
    // other. It also leaves AutoWrap off.
    EXPECT_EQ(all_matches(), row.starts) << row.no_comments << row.no_strings;
  }
  // A text made only of comments and strings has nothing left to find.
  set_editor_text(QStringLiteral("' x\nPRINT \"x\" ' x\n"));
  // AutoWrap goes back on so that the search passes over the whole text. All three matches are
  // ruled out, and it still has to end with a report.
  tick(control_find_auto_wrap, true);
  click(control_find_next);
  EXPECT_EQ(status_text, QStringLiteral("Find: \"x\" not found"));
}

// ---- replacing -------------------------------------------------------------

TEST_F(FindReplaceTest, ReplaceChangesOnlyASelectedMatchThenFindsTheNext) {
  set_editor_text(QStringLiteral("n = 1\nn = n + 1\n"));
  open_find();
  type_into(control_find_text, QStringLiteral("n"));
  // Replace stays disabled until the "Replace with:" box is ticked, which also opens the field for
  // typing.
  EXPECT_FALSE(control_enabled(control_replace));
  click(control_replace_with_box);
  EXPECT_TRUE(control_enabled(control_replace));
  EXPECT_TRUE(control_enabled(control_replace_text));
  type_into(control_replace_text, QStringLiteral("count"));
  // The caret alone is no match: Replace only finds.
  select(0, 0);
  click(control_replace);
  EXPECT_EQ(get_program_text(), QStringLiteral("n = 1\nn = n + 1\n"));
  EXPECT_EQ(selection_start(), 0);
  EXPECT_EQ(selected_text(), QStringLiteral("n"));
  // Now the match itself is selected, so it is replaced. The first line becomes "count = 1", 10
  // bytes with its line end, which puts the next n at 10.
  click(control_replace);
  EXPECT_EQ(get_program_text(), QStringLiteral("count = 1\nn = n + 1\n"));
  EXPECT_EQ(selection_start(), 10);  // the next n
  EXPECT_EQ(selected_text(), QStringLiteral("n"));
  // A selection that is more than a match is not replaced.
  select(10, 13);
  // Bytes 10 to 13 hold "n =", which is not the search text. The search goes on from 13 and finds
  // the n at 14.
  click(control_replace);
  EXPECT_EQ(get_program_text(), QStringLiteral("count = 1\nn = n + 1\n"));
  EXPECT_EQ(selection_start(), 14);
  EXPECT_EQ(program_modified, 1);
}

TEST_F(FindReplaceTest, ReplaceAllIsOneUndo) {
  set_editor_text(QStringLiteral("a = 1\nb = a + a ' a\nPRINT a\n"));
  open_find();
  type_into(control_find_text, QStringLiteral("a"));
  click(control_replace_with_box);
  type_into(control_replace_text, QStringLiteral("abc"));
  // This leaves out the a in the comment, so four of the five are replaced.
  click(control_find_no_comments);
  click(control_replace_all);
  EXPECT_EQ(get_program_text(), QStringLiteral("abc = 1\nb = abc + abc ' a\nPRINT abc\n"));
  EXPECT_EQ(status_text, QStringLiteral("Replace All: 4 replaced"));
  EXPECT_EQ(window_title(window_find), QStringLiteral("Find/Replace  -  4 replaced"));
  // A single undo has to bring back all four replacements, so they must form one step in the
  // editor's history.
  post_menu_event(window_main, menu_undo);
  dispatch_waiting();
  EXPECT_EQ(get_program_text(), QStringLiteral("a = 1\nb = a + a ' a\nPRINT a\n"));
  // Opening again gives the plain title back.
  open_find();
  EXPECT_EQ(window_title(window_find), QStringLiteral("Find/Replace"));
}

TEST_F(FindReplaceTest, ReplaceAllInsideTheRangeOnly) {
  // Lines 2 and 3 selected: bytes 6 to 18.
  set_editor_text(QStringLiteral("a = 1\na = a\nb = a\na = 2\n"));
  // Every line is 6 bytes with its end, so this covers two whole lines with matches at 6, 10 and
  // 16. The a's in the first and last lines lie outside.
  select(6, 18);
  open_find();
  // The checks below mean nothing without a range, so the test stops here if the box is not
  // ticked.
  ASSERT_EQ(control_state(control_find_in_selection), 1);
  type_into(control_find_text, QStringLiteral("a"));
  click(control_replace_with_box);
  type_into(control_replace_text, QStringLiteral("abc"));
  click(control_replace_all);
  EXPECT_EQ(get_program_text(), QStringLiteral("a = 1\nabc = abc\nb = abc\na = 2\n"));
  EXPECT_EQ(status_text, QStringLiteral("Replace All: 3 replaced"));
  EXPECT_EQ(find_range_start, 6);
  // Three replacements of one byte by three add 6 to the old end of 18. The start stays, as
  // nothing before it changed.
  EXPECT_EQ(find_range_end, 24);  // two more per replacement
  post_menu_event(window_main, menu_undo);
  dispatch_waiting();
  EXPECT_EQ(get_program_text(), QStringLiteral("a = 1\na = a\nb = a\na = 2\n"));
}

// The range covers the same text after the user types above it, so Replace
// All still reaches exactly the lines that were selected.
TEST_F(FindReplaceTest, RangeFollowsAnEditAboveIt) {
  // The replacement here is as long as the match, so any move of the range comes from the typing
  // alone.
  set_editor_text(QStringLiteral("a = 1\na = a\nb = a\na = 2\n"));
  select(6, 18);
  open_find();
  type_into(control_find_text, QStringLiteral("a"));
  click(control_replace_with_box);
  type_into(control_replace_text, QStringLiteral("z"));
  // Typed at the start of the text while the window stays open.
  activate_window(window_main);
  focus_control(control_code_editor_control);
  select(0, 0);
  // Three bytes typed ahead of the range move it from 6 to 18 on to 9 to 21.
  type_text(window_main, QStringLiteral("yy "));
  dispatch_waiting();
  ASSERT_EQ(get_program_text(), QStringLiteral("yy a = 1\na = a\nb = a\na = 2\n"));
  click(control_replace_all);
  EXPECT_EQ(get_program_text(), QStringLiteral("yy a = 1\nz = z\nb = z\na = 2\n"));
  EXPECT_EQ(status_text, QStringLiteral("Replace All: 3 replaced"));
  EXPECT_EQ(find_range_start, 9);
  EXPECT_EQ(find_range_end, 21);
  // Typing inside the range widens it.
  select(11, 11);
  // Position 11 is just before the "=" of the range's first line, so the end moves on by two, to
  // 23. The two typed letters are then the only matches inside.
  type_text(window_main, QStringLiteral("aa"));
  dispatch_waiting();
  click(control_replace_all);
  EXPECT_EQ(get_program_text(), QStringLiteral("yy a = 1\nz zz= z\nb = z\na = 2\n"));
  EXPECT_EQ(status_text, QStringLiteral("Replace All: 2 replaced"));
  EXPECT_EQ(find_range_end, 23);
  // Deleting all of it leaves no range: the whole text is searched.
  select(9, 23);
  // The range shrinks to nothing and is dropped. The a's at 3 and 9, both outside the old range,
  // are now replaced as well.
  key(window_main, "Delete");
  ASSERT_EQ(get_program_text(), QStringLiteral("yy a = 1\na = 2\n"));
  click(control_replace_all);
  EXPECT_EQ(get_program_text(), QStringLiteral("yy z = 1\nz = 2\n"));
  EXPECT_EQ(find_range_end, 0);
}

TEST_F(FindReplaceTest, ReplaceIsRefusedWhileAProgramRuns) {
  open_find();
  type_into(control_find_text, QStringLiteral("x"));
  click(control_replace_with_box);
  type_into(control_replace_text, QStringLiteral("y"));
  start_program(endless_loop);
  // The rest relies on a program that is really running, so a failed start ends the test here.
  ASSERT_EQ(run_state, 1);
  EXPECT_FALSE(control_enabled(control_replace));
  EXPECT_FALSE(control_enabled(control_replace_all));
  // The handlers refuse on their own too, whatever calls them.
  replace_all();
  EXPECT_EQ(status_text, QStringLiteral("Replace All: stop or pause the program first"));
  // Called directly, past the disabled button, so the refusal has to come from the function
  // itself.
  replace_once();
  EXPECT_EQ(status_text, QStringLiteral("Replace: stop or pause the program first"));
  EXPECT_EQ(get_program_text(), endless_loop);
}

// ---- histories ---------------------------------------------------------------

TEST(FindHistory, PushPutsTheItemFirstWithoutRepeats) {
  // Fifteen items make a full list. Pushing "new" drops the last one, "15", while pushing "2" only
  // moves it to the front and all fifteen stay.
  QStringList fifteen;
  for (int i = 1; i <= 15; ++i) fifteen << QString::number(i);
  // Items are joined by tabs. The rows also show that an empty item changes nothing, empty entries
  // are dropped, and items differing only in case are kept apart.
  struct Row {
    QString list, item, expected;
  } rows[] = {
      {"", "a", "a"},
      {"a\tb", "", "a\tb"},
      {"a\tb\tc", "b", "b\ta\tc"},
      {"a\t\tb", "c", "c\ta\tb"},
      {fifteen.join('\t'), "new", "new\t" + fifteen.mid(0, 14).join('\t')},
      {fifteen.join('\t'), "2", "2\t1\t" + fifteen.mid(2).join('\t')},
      {"Case\tcase", "case", "case\tCase"},
  };
  for (const Row& row : rows) EXPECT_EQ(push_history_item(row.list, row.item), row.expected) << row.list.toStdString();
}

// The settings file of one test, in a folder of its own.
struct OwnSettingsFolder {
  QTemporaryDir folder;
  // Members are initialised before the constructor's body runs, so this holds the folder in use
  // before the change.
  QString old_folder = settings_folder;
  OwnSettingsFolder() { settings_folder = folder.path(); }
  // The destructor's body runs before the temporary folder is removed, so settings_folder is put
  // back while the other still exists.
  ~OwnSettingsFolder() { settings_folder = old_folder; }
};

TEST_F(FindReplaceTest, HistoriesFillTheCombosAndTheSettingsFile) {
  OwnSettingsFolder settings;
  set_editor_text(QStringLiteral("one two three\n"));
  open_find();
  // Each search puts its text first, and the second "two" moves up instead of being added: two,
  // three, one.
  for (const char* text : {"one", "two", "three", "two"}) {
    type_into(control_find_text, QLatin1String(text));
    click(control_find_next);
  }
  ASSERT_EQ(control_item_count(control_find_text), 3);
  EXPECT_EQ(control_item_text(control_find_text, 0), QStringLiteral("two"));
  EXPECT_EQ(control_item_text(control_find_text, 1), QStringLiteral("three"));
  EXPECT_EQ(control_item_text(control_find_text, 2), QStringLiteral("one"));
  click(control_replace_with_box);
  type_into(control_replace_text, QStringLiteral("2"));
  // It is the click on Replace that enters "2" in the history; typing it alone is not what is
  // tested.
  click(control_replace);
  EXPECT_EQ(control_item_text(control_replace_text, 0), QStringLiteral("2"));
  // The options are read from the open window when the settings are written.
  click(control_find_whole_words);
  ASSERT_TRUE(save_settings());
  QFile file(settings.folder.path() + QStringLiteral("/Tarvelo.ini"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  QString saved = QString::fromUtf8(file.readAll());
  // The line ends on both sides make this match a whole line, so neither a longer history nor
  // another key's ending can pass.
  EXPECT_TRUE(saved.contains(QStringLiteral("\r\nFindHistory = two\tthree\tone\r\n")));
  EXPECT_TRUE(saved.contains(QStringLiteral("\r\nReplaceHistory = 2\r\n")));
  EXPECT_TRUE(saved.contains(QStringLiteral("\r\nFindWholeWords = 1\r\n")));
  // A new start reads them back into a new window.
  shut_down_application();
  // settings is still in scope, so the new start reads the file just written.
  start_application({});
  dispatch_waiting();
  // The global is checked before the window opens, which tells a history lost in the file from one
  // lost in filling the combo.
  EXPECT_EQ(find_history, QStringLiteral("two\tthree\tone"));
  open_find();
  EXPECT_EQ(control_item_count(control_find_text), 3);
  EXPECT_EQ(control_item_text(control_find_text, 0), QStringLiteral("two"));
  EXPECT_EQ(control_item_text(control_replace_text, 0), QStringLiteral("2"));
  EXPECT_EQ(control_state(control_find_whole_words), 1);
  // Whole words was changed before saving and AutoWrap was not, so the two checks cover a changed
  // option and an untouched one.
  EXPECT_EQ(control_state(control_find_auto_wrap), 1);
}

}  // namespace
}  // namespace tarvelo
