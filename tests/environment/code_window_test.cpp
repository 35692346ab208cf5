// The code window over the real QScintilla component: colouring by style
// number, markers, capitals, comment marks, modification tracking and the
// keys the dispatcher owns.

#include <gtest/gtest.h>
#include <QImage>
#include "environment/app_fixture.h"
#include "environment/boards.h"
#include "environment/code_colouring.h"
#include "environment/code_window.h"
#include "environment/debugger.h"
#include "platform/desktop.h"
#include "platform/events.h"

namespace tarvelo {
namespace {

// Raw Scintilla message numbers. The tests send them straight to the component, so that style
// bytes, undo state and indicators are read from the editor itself and not from what the code
// window believes about it.
enum : unsigned {
  sci_insert_text = 2003,
  sci_get_length = 2006,
  sci_get_style_at = 2010,
  sci_marker_get = 2046,
  sci_style_get_fore = 2481,
  sci_can_undo = 2174,
  sci_undo = 2176,
  sci_set_sel = 2160,
  sci_indicator_value_at = 2507,
  sci_get_current_pos = 2008,
  sci_goto_pos = 2025,
};

// Both arguments default to 0 for messages that take none, such as the undo ones. The answer stays
// an intptr_t because it may be a position, a colour or a flag.
intptr_t sci(unsigned message, uintptr_t wparam = 0, intptr_t lparam = 0) {
  return code_editor_message(control_code_editor_control, message, wparam, lparam);
}

// The styles of the editor's bytes as digits, one per byte ("7" for 7).
QString editor_styles(int64_t from, int64_t to) {
  // One character per byte keeps the expected strings aligned with the source text. Adding the
  // style to '0' gives a digit only for styles 0 to 9.
  QString digits;
  for (int64_t p = from; p < to; ++p) digits += QChar(u'0' + static_cast<int>(sci(sci_get_style_at, p)));
  return digits;
}

// The same digit form for styles computed without an editor, so that the pure colouring function
// and the window can be compared with strings of one kind.
QString style_digits(const QByteArray& styles) {
  QString digits;
  for (char s : styles) digits += QChar(u'0' + s);
  return digits;
}

// The two strings must have equal length, one style digit per byte of the line. For "&HFF+.5" the
// row "3333633" gives four bytes of number, one operator and two more bytes of number.
struct StyleRow {
  const char* line;
  const char* styles;
};

// Keyword classes from the fixed lists only (no board loaded).
TEST(CodeColouring, LinesColourByToken) {
  // The board lists are globals that fill_keyword_classes reads, so they are emptied before the
  // call; entries left by another test would change which words count as keywords.
  board_commands.clear();
  board_functions.clear();
  fill_keyword_classes();
  const StyleRow rows[] = {
      {"Start: PRINT 1", "77777604444403"},    // label at a statement start
      {"x:Again: y", "7677777600"},            // a colon starts a statement
      {"REMARK = 1", "0000000603"},            // not a comment
      {"x = 1 REM note", "00603011111111"},    // REM to the line end
      {"&HFF+.5", "3333633"},                  // based and fraction numbers
      {"a.b=1", "00063"},                      // one word over the dot
      {"s$=\"a:b\"'c", "0062222211"},          // a colon in a string ends nothing
      {"\"open", "22222"},                     // an open string runs to the end
      {"print Abs(x)", "444440555606"},        // case does not matter
      {"x% = 10 ' note", "00060330111111"},
      {"Start PRINT", "00000044444"},          // no colon, no label
      {"PRINT Again: 1", "44444000000603"},    // not at a statement start
      {"a = b & c", "006000000"},              // "&" alone is no number
  };
  for (const StyleRow& row : rows)
    EXPECT_EQ(style_digits(mmbasic_line_styles(QByteArray(row.line))), QLatin1String(row.styles)) << row.line;
  // The classes filled above are shared state too, and are dropped so that later tests do not
  // inherit them.
  reset_code_colouring();
}

// Class 5 is a function and class 4 a command. PIN, MID$ and SETPIN get theirs from the board
// lists filled here, while THEN and MM.ERRNO are in neither list and must still be classed.
TEST(CodeColouring, BoardListsDecideFunctionsOverCommands) {
  board_commands.clear();
  board_functions.clear();
  board_commands.insert(QStringLiteral("SETPIN"), 1);
  board_functions.insert(QStringLiteral("PIN"), 1);
  board_functions.insert(QStringLiteral("MID$"), 1);
  fill_keyword_classes();
  EXPECT_EQ(keyword_classes.value(QStringLiteral("PIN")), 5);
  EXPECT_EQ(keyword_classes.value(QStringLiteral("MID$")), 5);
  EXPECT_EQ(keyword_classes.value(QStringLiteral("SETPIN")), 4);
  EXPECT_EQ(keyword_classes.value(QStringLiteral("THEN")), 4);
  EXPECT_EQ(keyword_classes.value(QStringLiteral("MM.ERRNO")), 5);
  board_commands.clear();
  board_functions.clear();
  reset_code_colouring();
}

// Runs each test in the whole application with its real editor component. Two counts of lines meet
// in these tests: breakpoints and the current line go by source line from 1, while line_markers
// and line_start count from 0.
class CodeWindowTest : public AppTest {
 protected:
  void TearDown() override {
    // The capitals switch is a global, so it is put back here whatever the test left in it;
    // otherwise text typed by a later test could change case.
    capitalise_as_you_type = 0;
    AppTest::TearDown();
    reset_code_window();
  }
  // Gives the byte position at which a line begins, counted from 0. It has to be asked again after
  // each edit, since inserted text moves the lines below it.
  int64_t line_start(int line) { return code_editor_message(control_code_editor_control, 2167, line); }
};

// In the first line the five letters of the label are 7 but its colon is 6, like the other
// operators. In the second, the minus before the 2 is an operator (6) and only the digit is a
// number (3).
TEST_F(CodeWindowTest, EditorColoursAProgramByStyleNumber) {
  set_editor_text(QStringLiteral("Start: PRINT \"hi\"; 1\nx = Abs(-2) ' done\nREM all\n"));
  EXPECT_EQ(editor_styles(line_start(0), line_start(0) + 20), QStringLiteral("77777604444402222603"));
  EXPECT_EQ(editor_styles(line_start(1), line_start(1) + 18), QStringLiteral("006055566360111111"));
  EXPECT_EQ(editor_styles(line_start(2), line_start(2) + 7), QStringLiteral("1111111"));
}

TEST_F(CodeWindowTest, ColoursAreStoredBlueFirstAndPainted) {
  // RGB(0, 0, 200) for commands: blue in the high byte.
  EXPECT_EQ(sci(sci_style_get_fore, style_command), 0xC80000);
  // This is RGB(163, 21, 21): red sits in the low byte. The two channels differ, so a swapped
  // order would show.
  EXPECT_EQ(sci(sci_style_get_fore, style_string), (21 << 16) | (21 << 8) | 163);
  // The breakpoint tint RGB(255, 200, 200) is painted as such, not swapped.
  set_editor_text(QStringLiteral("a = 1\nb = 2\n"));
  // Counts the pixels of exactly one colour. The mask drops the alpha byte, so only red, green and
  // blue are compared.
  auto count = [](const QImage& image, QRgb colour) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        if ((image.pixel(x, y) & 0xffffff) == (colour & 0xffffff)) ++n;
    return n;
  };
  QImage before = grab_window(window_main).convertToFormat(QImage::Format_RGB32);
  set_breakpoint_marker(2, 1);
  QImage after = grab_window(window_main).convertToFormat(QImage::Format_RGB32);
  // No pixel has the tint beforehand, so those found afterwards come from the marker. Asking for
  // more than 200 demands a painted band and not a few stray pixels.
  EXPECT_EQ(count(before, qRgb(255, 200, 200)), 0);
  EXPECT_GT(count(after, qRgb(255, 200, 200)), 200);
  EXPECT_EQ(count(after, qRgb(200, 200, 255)), 0);
}

TEST_F(CodeWindowTest, MarkersFollowTheirLinesAndGoWithTheText) {
  set_editor_text(QStringLiteral("a = 1\nb = 2\nc = 3\n"));
  set_breakpoint_marker(2, 1);
  mark_current_line(3);
  EXPECT_EQ(line_markers(1), (1 << marker_breakpoint) | (1 << marker_breakpoint_line));
  EXPECT_EQ(line_markers(2), (1 << marker_current_line) | (1 << marker_current_arrow));
  EXPECT_EQ(marked_source_line, 3);
  // Two lines inserted above carry the markers down with their lines.
  code_editor_message_text(control_code_editor_control, sci_insert_text, 0, QByteArrayLiteral("x = 0\ny = 0\n"));
  EXPECT_EQ(line_markers(3) & 1, 1);
  EXPECT_NE(line_markers(4) & (1 << marker_current_arrow), 0);
  mark_current_line(1);
  EXPECT_EQ(line_markers(4), 0);
  EXPECT_EQ(line_markers(0), (1 << marker_current_line) | (1 << marker_current_arrow));
  set_problem_markers({3});
  set_breakpoint_marker(2, 1);
  // Replacing the text leaves no marker behind, on line 0 least of all.
  set_editor_text(QStringLiteral("PRINT 1\nPRINT 2\n"));
  for (int line = 0; line < editor_line_count(); ++line) EXPECT_EQ(line_markers(line), 0) << line;
  // 0 stands for no marked line, since source lines count from 1.
  EXPECT_EQ(marked_source_line, 0);
  EXPECT_FALSE(any_line_has_marker(marker_breakpoint));
}

// Scintilla keeps a separate copy for each time a marker is added to a line, and a single delete
// removes one copy. Setting twice and removing once therefore leaves a marker behind unless the
// code guards against it.
TEST_F(CodeWindowTest, BreakpointMarkerIsSetOnceAndRemovedWhole) {
  set_editor_text(QStringLiteral("a = 1\nb = 2\n"));
  set_breakpoint_marker(1, 1);
  set_breakpoint_marker(1, 1);
  set_breakpoint_marker(1, 0);
  EXPECT_EQ(line_markers(0), 0);
  set_breakpoint_marker(0, 1);   // the library has no line here
  set_breakpoint_marker(99, 1);  // past the end
  EXPECT_FALSE(any_line_has_marker(marker_breakpoint));
}

// The line "  PRUNT 2" has nine bytes: offsets 0 and 1 are the indent, and the squiggle runs from
// offset 2 to the last character at offset 8.
TEST_F(CodeWindowTest, ProblemMarkerAndSquiggleFromIndentToLineEnd) {
  set_editor_text(QStringLiteral("a = 1\n  PRUNT 2\n\nb = 3\n"));
  set_problem_markers({1, 2});
  EXPECT_EQ(line_markers(1), 1 << marker_problem);
  int64_t start = line_start(1);
  EXPECT_EQ(sci(sci_indicator_value_at, indicator_problem, start + 1), 0);  // the indent
  EXPECT_EQ(sci(sci_indicator_value_at, indicator_problem, start + 2), 1);
  EXPECT_EQ(sci(sci_indicator_value_at, indicator_problem, start + 8), 1);
  EXPECT_EQ(sci(sci_indicator_value_at, indicator_problem, line_start(3)), 0);
  remove_problem_markers();
  EXPECT_EQ(line_markers(1), 0);
  EXPECT_EQ(sci(sci_indicator_value_at, indicator_problem, start + 3), 0);
}

// The text mixes all three line endings: CR LF, a lone CR and a lone LF. An empty undo history
// after loading keeps Undo from bringing back the text that was there before.
TEST_F(CodeWindowTest, LoadedTextHasNothingToUndoAndReadsWithLineFeeds) {
  set_editor_text(QStringLiteral("PRINT 1\r\nPRINT 2\rPRINT 3\n"));
  EXPECT_EQ(sci(sci_can_undo), 0);
  EXPECT_EQ(get_program_text(), QStringLiteral("PRINT 1\nPRINT 2\nPRINT 3\n"));
  EXPECT_EQ(editor_line_text(1), QStringLiteral("PRINT 2"));
}

TEST_F(CodeWindowTest, EscAndCtrlDReachTheDispatcher) {
  set_editor_text(QStringLiteral("x = 1\n"));
  focus_control(control_code_editor_control);
  // The queue is emptied first and not dispatched before it is read, so it holds what these two
  // keys posted, in the order they were pressed.
  reset_events();
  press_key(window_main, QStringLiteral("Ctrl+D"));
  press_key(window_main, QStringLiteral("Esc"));
  std::vector<int> menus;
  for (const EventRecord& e : event_queue)
    if (e.kind == event_menu) menus.push_back(e.menu_id);
  EXPECT_EQ(menus, (std::vector<int>{menu_detach_code_window, menu_break}));
  // The component's own Ctrl+D (duplicate the line) did not act.
  EXPECT_EQ(get_program_text(), QStringLiteral("x = 1\n"));
  // Drops the two menu events that were only looked at; the dispatch further down would otherwise
  // carry them out as well.
  reset_events();
  // Esc while running is Break: the run pauses.
  start_program(endless_loop);
  ASSERT_EQ(run_state, 1);
  focus_control(control_code_editor_control);
  press_key(window_main, QStringLiteral("Esc"));
  dispatch_waiting();
  EXPECT_EQ(paused, 1);
}

// The x$ stays as typed because it is no keyword, and abs changes although a bracket and not a
// blank follows it. With the switch off, the last print keeps its small letters.
TEST_F(CodeWindowTest, TypedBlankCapitalisesTheKeywordBeforeIt) {
  capitalise_as_you_type = 1;
  set_editor_text(QString());
  focus_control(control_code_editor_control);
  type_text(window_main, QStringLiteral("print x$ = abs(1)"));
  EXPECT_EQ(get_program_text(), QStringLiteral("PRINT x$ = ABS(1)"));
  capitalise_as_you_type = 0;
  type_text(window_main, QStringLiteral(" print "));
  EXPECT_EQ(get_program_text(), QStringLiteral("PRINT x$ = ABS(1) print "));
}

// The count is 3: one word in the first line and two in the second, where Print in mixed case
// counts as well. The third line is in capitals already.
TEST_F(CodeWindowTest, CapitaliseKeywordsNowCountsAndUndoesAtOnce) {
  set_editor_text(QStringLiteral("print 1\nPrint 2: print x$\nPRINT 3\n"));
  capitalise_keywords_now();
  EXPECT_EQ(get_program_text(), QStringLiteral("PRINT 1\nPRINT 2: PRINT x$\nPRINT 3\n"));
  EXPECT_EQ(status_field(window_main, 0),
            QStringLiteral("3 reserved words changed to capitals (Edit > Undo puts them back)"));
  capitalise_keywords_now();
  EXPECT_EQ(status_field(window_main, 0), QStringLiteral("All the reserved words were in capitals already"));
  // One undo must take back all three changes, which also needs the second call, having changed
  // nothing, to have left no undo step of its own.
  sci(sci_undo);
  EXPECT_EQ(get_program_text(), QStringLiteral("print 1\nPrint 2: print x$\nPRINT 3\n"));
  set_editor_text(QStringLiteral("if x then end\n"));
  capitalise_keywords_now();
  EXPECT_EQ(get_program_text(), QStringLiteral("IF x THEN END\n"));
}

// During a run the command answers in the status field instead of changing the text.
TEST_F(CodeWindowTest, CapitaliseKeywordsNowWaitsForARunToStop) {
  start_program(endless_loop);
  ASSERT_EQ(run_state, 1);
  capitalise_keywords_now();
  EXPECT_EQ(status_field(window_main, 0), QStringLiteral("Stop or pause the program first"));
}

TEST_F(CodeWindowTest, CommentMarksSkipEmptyLinesAndTheUntouchedLastLine) {
  const QString text = QStringLiteral("a = 1\n\n  b = 2\nc = 3\n");
  set_editor_text(text);
  sci(sci_set_sel, 0, line_start(3));
  comment_lines(1);
  EXPECT_EQ(get_program_text(), QStringLiteral("'a = 1\n\n  'b = 2\nc = 3\n"));
  EXPECT_EQ(sci(sci_get_style_at, line_start(2) + 3), style_comment);
  sci(sci_set_sel, 0, line_start(3));
  comment_lines(0);
  EXPECT_EQ(get_program_text(), text);
  // The first undo takes back the removal of the marks and the second their insertion. Two are
  // enough only if each call is a single undo step, although it changes two lines.
  sci(sci_undo);
  sci(sci_undo);
  EXPECT_EQ(get_program_text(), text);
  // A selection inside one line marks that line.
  sci(sci_set_sel, line_start(3), line_start(3));
  comment_lines(1);
  EXPECT_EQ(get_program_text(), QStringLiteral("a = 1\n\n  b = 2\n'c = 3\n"));
}

// The modified flag follows a comparison with saved_text: typing x raises it, and deleting that x
// lowers it again. The dirty range stays until the timer has restyled it.
TEST_F(CodeWindowTest, TypingMarksTheProgramModifiedAndTheLinesDirty) {
  set_editor_text(QStringLiteral("a = 1\nb = 2\n"));
  saved_text = get_program_text();
  program_modified = 0;
  // -1 means that no line is dirty, so the 1 expected later can come only from the typing.
  dirty_first_line = -1;
  focus_control(control_code_editor_control);
  sci(sci_goto_pos, line_start(1));
  type_text(window_main, QStringLiteral("x"));
  EXPECT_EQ(program_modified, 1);
  EXPECT_EQ(dirty_first_line, 1);
  EXPECT_GE(dirty_last_line, 1);
  press_key(window_main, QStringLiteral("Backspace"));
  EXPECT_EQ(program_modified, 0);
  // The 60 ms timer restyles the dirty lines and forgets them: line 1 is
  // given a stale colouring first, so only that restyling can mend it.
  int first = dirty_first_line, last = dirty_last_line;
  ASSERT_EQ(first, 1);
  constexpr unsigned sci_start_styling = 2032, sci_set_styling = 2033;
  sci(sci_start_styling, line_start(0));
  sci(sci_set_styling, line_start(2) - line_start(0), 9);
  // The timer event is posted by hand, so the test does not depend on real time passing.
  post_event({event_timer, window_main, -1, 0, 0, 1});
  dispatch_waiting();
  EXPECT_EQ(editor_styles(line_start(0), line_start(1)), QStringLiteral("999999"));
  EXPECT_EQ(editor_styles(line_start(1), line_start(2)), QStringLiteral("006030"));
  EXPECT_GE(last, first);
  EXPECT_EQ(dirty_first_line, -1);
  EXPECT_EQ(dirty_last_line, 0);
}

// The new text differs from saved_text, yet the flag stays 0: loading goes through a path that
// does not count as typing.
TEST_F(CodeWindowTest, SetTextIsNotAnEdit) {
  saved_text = QStringLiteral("old\n");
  program_modified = 0;
  set_editor_text(QStringLiteral("new\n"));
  EXPECT_EQ(program_modified, 0);
}

TEST_F(CodeWindowTest, MarginDoubleClickTogglesABreakpoint) {
  use_virtual_clock(10000);
  set_editor_text(QStringLiteral("a = 1\nb = 2\n"));
  code_margin_clicked(1);
  advance_virtual_clock(100);
  code_margin_clicked(1);
  EXPECT_TRUE(has_breakpoint(2));
  // Two slow clicks are not a double click.
  code_margin_clicked(1);
  advance_virtual_clock(double_click_interval_ms() + 1);
  // The click before this one came right after a finished double click and must not pair with it,
  // or the breakpoint would be gone. This click comes too late to pair, but starts a new pair that
  // the click 10 ms later completes.
  code_margin_clicked(1);
  EXPECT_TRUE(has_breakpoint(2));
  advance_virtual_clock(10);
  code_margin_clicked(1);
  EXPECT_FALSE(has_breakpoint(2));
  use_real_clock();
}

TEST_F(CodeWindowTest, ContextMenuNamesTheBreakpointToClear) {
  set_editor_text(QStringLiteral("a = 1\nb = 2\n"));
  context_menu_line = 1;
  show_code_context_menu(10, 10);
  EXPECT_EQ(popup_item_caption(popup_code_editor, menu_clear_breakpoint), QStringLiteral("Clear Breakpoint"));
  EXPECT_FALSE(popup_item_enabled(popup_code_editor, menu_clear_breakpoint));
  EXPECT_FALSE(popup_item_enabled(popup_code_editor, menu_clear_all_breakpoints));
  EXPECT_FALSE(popup_item_enabled(popup_code_editor, menu_copy));  // nothing selected to copy
  set_breakpoint_marker(2, 1);
  // Captions and enabled states are worked out when the menu is shown, so it has to be shown again
  // to take in the new breakpoint.
  show_code_context_menu(10, 10);
  EXPECT_EQ(popup_item_caption(popup_code_editor, menu_clear_breakpoint),
            QStringLiteral("Clear Breakpoint (line 2)"));
  EXPECT_TRUE(popup_item_enabled(popup_code_editor, menu_clear_breakpoint));
  EXPECT_TRUE(popup_item_enabled(popup_code_editor, menu_clear_all_breakpoints));
}

}  // namespace
}  // namespace tarvelo
