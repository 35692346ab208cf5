/*
 * Drives the command box, the console window and the status bar's last output field through the
 * whole application. Most tests post the key, control or menu event that a user's action would
 * cause, let the main loop handle it, and then read the outcome from shared state such as
 * console_lines, command_history, pending_console_line and status_text. A posted event has no
 * effect until dispatch_waiting, main_loop_pass or run_passes_until has run, so checks come after
 * one of these. Because that state outlives a single test, the fixture resets the console and the
 * history on both sides of each one.
 */
#include <gtest/gtest.h>
#include "app_fixture.h"
#include "environment/console_window.h"
#include "environment/settings.h"
#include "interpreter/immediate.h"
#include "platform/files.h"

namespace tarvelo {
namespace {

class ConsoleWindowTest : public AppTest {
 protected:
  void SetUp() override {
    reset_console_window();
    AppTest::SetUp();
    command_history.clear();
    // The drop-down keeps its own items, so it is filled again from the history just emptied;
    // clearing the list alone would not change what the box shows.
    fill_command_history_list();
  }
  // Undoes SetUp in reverse: the application goes first, then the console state and the history
  // that it worked on.
  void TearDown() override {
    AppTest::TearDown();
    reset_console_window();
    command_history.clear();
  }
  // Reads the rows back from the control and not from command_history, so that a test can check
  // that the two agree.
  static QStringList drop_down_items() {
    QStringList items;
    for (int row = 0; row < control_item_count(control_command_box); ++row)
      items << control_item_text(control_command_box, row);
    return items;
  }
  // Types a command into the box and submits it with Enter.
  void enter_command(const QString& text) {
    focus_control(control_command_box);
    // The key below goes to the main window, not to the box, so the focus change has to be handled
    // before Enter is pressed.
    post_control_event(window_main, control_command_box, control_focus);
    dispatch_waiting();
    set_control_text(control_command_box, text);
    press_key(window_main, QStringLiteral("Enter"));
    dispatch_waiting();
  }
};

TEST_F(ConsoleWindowTest, EnterInTheCommandBoxRunsTheCommand) {
  enter_command(QStringLiteral("? 1+1"));
  // The console echoes the command behind "> ", and a positive number prints with a leading space,
  // hence " 2".
  EXPECT_EQ(console_lines, QStringList({"> ? 1+1", " 2"}));
  EXPECT_EQ(command_history, QStringList({"? 1+1"}));
  EXPECT_EQ(drop_down_items(), QStringList({"? 1+1"}));
  EXPECT_TRUE(control_text(control_command_box).isEmpty());
  // A hidden console is shown for the command's output.
  EXPECT_EQ(console_visible, 1);
  EXPECT_TRUE(window_shown(window_console));
}

TEST_F(ConsoleWindowTest, RunButtonRunsTheCommandAndKeepsTheFocus) {
  set_control_text(control_command_box, QStringLiteral("PRINT 6 * 7"));
  // The button reports a press as a change event. This path submits the box without
  // enter_command's focus and Enter key.
  post_control_event(window_main, control_command_run, control_change);
  dispatch_waiting();
  EXPECT_EQ(console_lines, QStringList({"> PRINT 6 * 7", " 42"}));
  EXPECT_EQ(command_history, QStringList({"PRINT 6 * 7"}));
}

// A refused statement and a failing one are both echoed first and then answered by an "Error:"
// line. Neither starts a run, so run_state stays 0.
TEST_F(ConsoleWindowTest, CommandBoxShowsRefusalsAndErrorsInTheConsole) {
  enter_command(QStringLiteral("DO"));
  enter_command(QStringLiteral("? 1/0"));
  EXPECT_EQ(console_lines,
            QStringList({"> DO", "Error: DO can't be used in the command box (it needs the program around it)",
                         "> ? 1/0", "Error: Divide by zero"}));
  EXPECT_EQ(run_state, 0);
}

// The command sees the variables of the running program: x > 0 is true there and prints as " 1".
// Afterwards the program must still be running, without having dropped to the prompt.
TEST_F(ConsoleWindowTest, CommandWhileAProgramRunsLeavesItRunning) {
  start_program(endless_loop);
  ASSERT_TRUE(run_passes_until([] { return run_state == 1; }));
  enter_command(QStringLiteral("? x > 0"));
  EXPECT_TRUE(console_lines.contains(QStringLiteral(" 1")));
  EXPECT_EQ(run_state, 1);
  EXPECT_EQ(at_prompt, 0);
}

// Traced, newest first: A gives [A], B gives [B, A], the second A moves to the front as [A, B],
// and b gives [b, A, B]. Entries are compared with case, so b does not replace B.
TEST_F(ConsoleWindowTest, SameCommandTwiceKeepsOneEntryAtTheFront) {
  for (const char* text : {"A", "B", "A", "b"}) add_to_command_history(QString::fromUtf8(text));
  EXPECT_EQ(command_history, QStringList({"b", "A", "B"}));
}

// The history holds 20 entries, newest first. Adding "? 1" to "? 21" pushes out "? 1", which
// leaves "? 2" as the last.
TEST_F(ConsoleWindowTest, TwentyFirstDistinctCommandDropsTheOldest) {
  for (int i = 1; i <= 21; ++i) add_to_command_history(QStringLiteral("? %1").arg(i));
  ASSERT_EQ(command_history.size(), 20);
  EXPECT_EQ(command_history.first(), QStringLiteral("? 21"));
  EXPECT_EQ(command_history.last(), QStringLiteral("? 2"));
}

TEST_F(ConsoleWindowTest, UpAndDownWalkTheHistory) {
  for (const char* text : {"A", "B", "C"}) add_to_command_history(QString::fromUtf8(text));
  // Direction -1 goes to older entries and 1 to newer ones. The walk stays on A at the old end;
  // past C it empties the box. The second step past C is not remembered, since a single -1 then
  // brings C back.
  struct Step {
    int direction;
    const char* box;
  } steps[] = {{-1, "C"}, {-1, "B"}, {-1, "A"}, {-1, "A"}, {1, "B"}, {1, "C"}, {1, ""}, {1, ""}, {-1, "C"}};
  for (const Step& step : steps) {
    browse_command_history(step.direction);
    EXPECT_EQ(control_text(control_command_box).toStdString(), step.box);
  }
}

TEST_F(ConsoleWindowTest, UpAndDownKeysReachTheHistoryOnlyFromTheBox) {
  enter_command(QStringLiteral("? 1"));
  enter_command(QStringLiteral("? 2"));
  // Both keys go to the main window and reach the history because enter_command left the focus in
  // the box. From the empty box the first Up shows "? 2" and the second "? 1".
  press_key(window_main, QStringLiteral("Up"));
  press_key(window_main, QStringLiteral("Up"));
  dispatch_waiting();
  EXPECT_EQ(control_text(control_command_box), QStringLiteral("? 1"));
  press_key(window_main, QStringLiteral("Down"));
  dispatch_waiting();
  EXPECT_EQ(control_text(control_command_box), QStringLiteral("? 2"));
}

TEST_F(ConsoleWindowTest, EmptyHistoryAndEmptyBoxDoNothing) {
  browse_command_history(-1);
  // An index of -1 means that no history entry is chosen, and browsing an empty history must leave
  // it so.
  EXPECT_EQ(command_history_index, -1);
  set_control_text(control_command_box, QString());
  submit_command_box();
  EXPECT_TRUE(command_history.isEmpty());
  EXPECT_TRUE(console_lines.isEmpty());
}

// A lone line feed, a lone carriage return and an existing pair each become exactly one CR LF. The
// third row guards against doubling: "a\r\nb" must not turn into "a\r\r\nb".
TEST_F(ConsoleWindowTest, CopyTextEndsLinesWithCrLf) {
  struct Row {
    const char* text;
    const char* expected;
  } rows[] = {
      {"a\nb", "a\r\nb"}, {"a\rb\r", "a\r\nb\r\n"}, {"a\r\nb", "a\r\nb"}, {"", ""}, {"one", "one"},
  };
  for (const Row& row : rows)
    EXPECT_EQ(text_with_crlf(QString::fromUtf8(row.text)).toStdString(), row.expected) << row.text;
}

// The unfinished line is copied as the last one. Line ends stand only between lines, so there is
// none after "second" when nothing is pending, and none before "only" when no finished line
// exists.
TEST_F(ConsoleWindowTest, CopyAllIncludesThePendingLine) {
  console_add_line(QStringLiteral("first"));
  console_add_line(QStringLiteral("second"));
  pending_console_line = QStringLiteral("half");
  post_menu_event(window_console, menu_copy_console_all);
  dispatch_waiting();
  EXPECT_EQ(clipboard_text(), QStringLiteral("first\r\nsecond\r\nhalf"));
  EXPECT_EQ(status_text, QStringLiteral("Console copied to the clipboard"));
  pending_console_line.clear();
  EXPECT_EQ(console_copy_text(), QStringLiteral("first\r\nsecond"));
  clear_console_output();
  pending_console_line = QStringLiteral("only");
  EXPECT_EQ(console_copy_text(), QStringLiteral("only"));
}

TEST_F(ConsoleWindowTest, CopySelectedNeedsASelection) {
  // The text put on the clipboard beforehand shows that a refused copy leaves its contents alone.
  set_clipboard_text(QStringLiteral("kept"));
  set_control_text(control_console_output, QStringLiteral("abc"));
  copy_console_selection();
  EXPECT_EQ(status_text, QStringLiteral("Select some console text first"));
  EXPECT_EQ(clipboard_text(), QStringLiteral("kept"));
  select_console_output(QStringLiteral("x\ny"));
  copy_console_selection();
  EXPECT_EQ(clipboard_text(), QStringLiteral("x\r\ny"));
  EXPECT_EQ(status_text, QStringLiteral("Selected console text copied to the clipboard"));
}

TEST_F(ConsoleWindowTest, ClearEmptiesOutputPendingLineAndLastOutput) {
  console_add_line(QStringLiteral("line"));
  pending_console_line = QStringLiteral("half");
  post_menu_event(window_console, menu_clear_console);
  dispatch_waiting();
  EXPECT_TRUE(console_lines.isEmpty());
  EXPECT_TRUE(pending_console_line.isEmpty());
  // The status field and the output view hold their own text, so emptying console_lines would not
  // be enough; both must be cleared with it.
  EXPECT_TRUE(status_field(window_main, 1).isEmpty());
  EXPECT_TRUE(control_text(control_console_output).isEmpty());
}

TEST_F(ConsoleWindowTest, ANewRunClearsTheLastOutputWithTheConsole) {
  start_program(QStringLiteral("PRINT \"first run\"\n"));
  ASSERT_TRUE(run_passes_until([] { return run_state == 0; }));
  ASSERT_EQ(status_field(window_main, 1), QStringLiteral("Last output: first run"));
  // The second run prints nothing while it loops.
  start_program(endless_loop);
  // The test makes no pass between the start and these checks, so the clearing has to belong to
  // starting a run and cannot wait for the next tick.
  ASSERT_EQ(run_state, 1);
  EXPECT_TRUE(console_lines.isEmpty());
  EXPECT_EQ(status_last_output, QString());
  EXPECT_EQ(status_field(window_main, 1), QString());
}

// The field follows the output at most once a 60 ms tick, and at once
// when a command from the box has finished and when a run ends or pauses;
// the text it will show is kept at every line.
TEST_F(ConsoleWindowTest, LastOutputShowsOnTheTickAndAtOnceAtEachEnd) {
  run_typed_command(QStringLiteral("PRINT \"zero\""));
  EXPECT_EQ(status_field(window_main, 1), QStringLiteral("Last output: zero"));
  // Run and its first slice in one pass: no tick comes between.
  set_editor_text(QStringLiteral("PRINT \"one\"\nPRINT \"two\"\nPAUSE 60000\nPRINT \"three\"\n"));
  post_menu_event(window_main, menu_run);
  main_loop_pass();
  // State 2 is the wait of the PAUSE statement. Its 60000 ms keep "three" from printing while the
  // test adds lines of its own.
  ASSERT_EQ(run_state, 2);
  // The text to show is already up to date here, while the field on the window still lags behind
  // it.
  EXPECT_EQ(status_last_output, QStringLiteral("Last output: two"));
  EXPECT_EQ(status_field(window_main, 1), QString());  // as the run's start cleared it
  ASSERT_TRUE(run_passes_until([] { return status_field(window_main, 1) == QStringLiteral("Last output: two"); }));
  // A pause shows at once what came since the last tick.
  console_add_line(QStringLiteral("four"));
  post_menu_event(window_main, menu_pause);
  main_loop_pass();
  ASSERT_EQ(paused, 1);
  EXPECT_EQ(status_field(window_main, 1), QStringLiteral("Last output: four"));
  // So does the end of the run.
  post_menu_event(window_main, menu_run);
  main_loop_pass();
  console_add_line(QStringLiteral("five"));
  post_menu_event(window_main, menu_stop);
  main_loop_pass();
  ASSERT_EQ(run_state, 0);
  EXPECT_EQ(status_field(window_main, 1), QStringLiteral("Last output: five"));
}

TEST_F(ConsoleWindowTest, ConsoleMenuShowsAndCloseHides) {
  press_key(window_main, QStringLiteral("Ctrl+K"));
  dispatch_waiting();
  EXPECT_TRUE(window_shown(window_console));
  EXPECT_EQ(console_visible, 1);
  EXPECT_TRUE(menu_item_checked(menu_view_console));
  // Closing arrives as the window's own event, not through the menu, yet the flag, the window and
  // the menu's check mark must still agree.
  EventRecord close;
  close.kind = event_close;
  close.window = window_console;
  post_event(close);
  dispatch_waiting();
  EXPECT_FALSE(window_shown(window_console));
  EXPECT_EQ(console_visible, 0);
  EXPECT_FALSE(menu_item_checked(menu_view_console));
}

TEST_F(ConsoleWindowTest, BoxesAndFontFollowTheSettings) {
  console_always_on_top = 1;
  console_word_wrap = 1;
  settings_record.options.console_font_name.clear();
  show_console(1);
  EXPECT_EQ(control_state(control_console_on_top), 1);
  EXPECT_EQ(control_state(control_console_word_wrap), 1);
  // An empty font name is replaced when the console is shown, and the replacement is stored in the
  // settings.
  EXPECT_EQ(settings_record.options.console_font_name, QStringLiteral("Consolas"));
  console_word_wrap = 0;
  apply_console_word_wrap();
  EXPECT_EQ(control_state(control_console_word_wrap), 0);
}

// The output view follows the console's lines in batches; after a run it
// must show exactly those lines, however they came.
TEST_F(ConsoleWindowTest, OutputViewShowsTheConsoleLinesAfterARun) {
  // The programs differ in how their lines arrive: blank lines, one empty line, thousands of
  // lines, lines built from several pieces, a PRINT at a screen position, and output in two parts
  // with a pause between.
  const char* programs[] = {
      "PRINT\nPRINT \"a\"\nPRINT\nPRINT \"b\"\n",
      "PRINT \"\"\n",
      "FOR i = 1 TO 2500\n  PRINT i\nNEXT\n",
      "FOR i = 1 TO 3000\n  PRINT i;\n  IF i MOD 7 = 0 THEN PRINT\nNEXT\nPRINT\n",
      "FOR i = 1 TO 40\n  PRINT i\nNEXT\nPRINT @(0, 24) \"row two\"\nPRINT \"row three\"\nFOR i = 1 TO 10\n  PRINT i\nNEXT\n",
      "FOR i = 1 TO 1990\n  PRINT i\nNEXT\nPAUSE 30\nFOR i = 1 TO 40\n  PRINT -i\nNEXT\n",
  };
  for (const char* program : programs) {
    clear_console();
    start_program(QString::fromUtf8(program));
    ASSERT_TRUE(run_passes_until([] { return run_state == 0; }));
    EXPECT_EQ(control_text(control_console_output), console_lines.join(QLatin1Char('\n'))) << program;
    // An editor holding one empty line counts none.
    bool one_empty_line = console_lines.size() == 1 && console_lines.first().isEmpty();
    // PRINT "" is that case: console_lines has one entry, but joining it gives an empty text, for
    // which the view counts 0 lines.
    EXPECT_EQ(editor_line_count(control_console_output), one_empty_line ? 0 : console_lines.size()) << program;
  }
}

}  // namespace
}  // namespace tarvelo
