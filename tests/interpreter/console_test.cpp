/*
 * Checks how text reaches the list of console lines, and how errors are reported. A line is
 * appended, or laid over the row in console_row, where -1 means append; pending_console_line goes
 * out before newer text. The list is cut at its front when it exceeds its limit, and then
 * console_row and console_input_row, the line of an INPUT prompt, have to move along with their
 * lines. The last tests look at where an error message ends up: in the problem list, the status
 * text or a box.
 */
#include "run_fixture.h"

using namespace tarvelo;
using tarvelo_test::RunFixture;

namespace {

using ConsoleTest = RunFixture;

// Each text carries its index, so the first and last line tell how many were cut.
void fill_console(int count) {
  for (int i = 0; i < count; ++i) console_add_line(QStringLiteral("L") + QString::number(i));
}

TEST_F(ConsoleTest, LineBeyondTheLimitRemovesTheFirst) {
  fill_console(2001);
  EXPECT_EQ(console_lines.size(), console_line_limit);
  EXPECT_EQ(console_lines.first(), "L1");
  EXPECT_EQ(console_lines.last(), "L2000");
  EXPECT_EQ(status_last_output, "Last output: L2000");
}

// Rows 0 and 1 exist, so choosing row 5 adds four empty lines. Writing to the last row uses up the
// choice, and the next line is appended.
TEST_F(ConsoleTest, RowBeyondTheEndAddsEmptyLines) {
  fill_console(2);
  set_console_row(5);
  EXPECT_EQ(console_lines.size(), 6);
  EXPECT_EQ(console_lines[4], "");
  write_console_line("five");
  EXPECT_EQ(console_lines[5], "five");
  EXPECT_EQ(console_row, -1);
  write_console_line("six");
  EXPECT_EQ(console_lines.size(), 7);
  EXPECT_EQ(console_lines[6], "six");
}

// Only as many characters as are written get replaced: AB over WXYZ gives ABYZ, and an empty text
// changes nothing.
TEST_F(ConsoleTest, OverwriteKeepsTheOldRowsTail) {
  struct Row {
    const char* old_text;
    const char* written;
    const char* result;
  } rows[] = {{"WXYZ", "AB", "ABYZ"}, {"AB", "WXYZ", "WXYZ"}, {"abc", "", "abc"}};
  for (const Row& row : rows) {
    clear_console_output();
    console_add_line(row.old_text);
    set_console_row(0);
    write_console_line(row.written);
    EXPECT_EQ(console_lines[0], row.result) << row.old_text << " " << row.written;
  }
}

// After row 2 there is no further row to overwrite, so "c" is appended.
TEST_F(ConsoleTest, OverwriteMovesOnToTheNextRow) {
  fill_console(3);
  set_console_row(1);
  write_console_line("a");
  write_console_line("b");
  write_console_line("c");
  EXPECT_EQ(console_lines, (QStringList{"L0", "a1", "b2", "c"}));
}

// The row is held to the last one the limit allows, and the empty console is filled up so that
// this row exists.
TEST_F(ConsoleTest, RowOfTwoThousandOrMoreIsTheLastRow) {
  set_console_row(5000);
  EXPECT_EQ(console_lines.size(), console_line_limit);
  EXPECT_EQ(console_row, console_line_limit - 1);
}

// The two functions differ on empty text: print_console_line ignores it, write_console_line adds
// an empty line.
TEST_F(ConsoleTest, EmptyTextsAndThePendingLine) {
  print_console_line("");
  EXPECT_TRUE(console_lines.isEmpty());
  write_console_line("");
  EXPECT_EQ(console_lines, QStringList{""});
  pending_console_line = "held";
  print_console_line("next");
  EXPECT_EQ(console_lines, (QStringList{"", "held", "next"}));
  EXPECT_TRUE(pending_console_line.isEmpty());
  // Nothing is pending any more, so no line is added.
  flush_console_line();
  EXPECT_EQ(console_lines.size(), 3);
}

// A carriage return with a line feed counts as one end. A trailing line end leaves an empty line
// after it.
TEST_F(ConsoleTest, PrintedTextSplitsAtEveryKindOfLineEnd) {
  console_add_line("a\r\nb\nc\rd");
  EXPECT_EQ(console_lines, (QStringList{"a", "b", "c", "d"}));
  clear_console_output();
  write_console_line("x\n");
  EXPECT_EQ(console_lines, (QStringList{"x", ""}));
}

// Cutting L0 moves L10 from row 10 to row 9. Had the row stayed at 10, the X would have hit L11.
TEST_F(ConsoleTest, TrimmingMovesTheOverwriteRowWithItsLine) {
  fill_console(2000);
  set_console_row(10);
  console_add_line("new");
  EXPECT_EQ(console_row, 9);
  write_console_line("X");
  EXPECT_EQ(console_lines[9], "X10");
  EXPECT_EQ(console_lines.last(), "new");
}

// The chosen line is the one being cut; its neighbour must not be overwritten in its place.
TEST_F(ConsoleTest, TrimmingTheOverwriteRowItselfLeavesNoRow) {
  fill_console(2000);
  set_console_row(0);
  console_add_line("new");
  EXPECT_EQ(console_row, -1);
  write_console_line("appended");
  EXPECT_EQ(console_lines.last(), "appended");
}

// The prompt itself is pushed out by the 2000 lines. The answer must still reach N$, but must not
// be added to whatever line now has the prompt's old row.
TEST_F(ConsoleTest, TrimmedPromptLineTakesNoAnswerText) {
  start("INPUT \"Name\"; N$\n");
  finish();
  ASSERT_EQ(run_state, 3);
  EXPECT_EQ(console_input_row, 0);
  fill_console(2000);
  EXPECT_EQ(console_input_row, -1);
  answers.push_back("Ada");
  finish();
  EXPECT_EQ(console_lines.first(), "L0");
  EXPECT_EQ(console_lines.last(), "L1999");
  EXPECT_EQ(global_text("N$"), "Ada");
}

TEST_F(ConsoleTest, AnswerLandsOnThePromptLineAfterTrimming) {
  start("PRINT \"first\"\nINPUT \"Name\"; N$\n");
  finish();
  ASSERT_EQ(run_state, 3);
  ASSERT_EQ(console_input_row, 1);
  // Two lines plus 1999 is one over the limit, so the prompt moves from row 1 to row 0.
  fill_console(1999);
  EXPECT_EQ(console_input_row, 0);
  EXPECT_EQ(console_lines[0], "Name? ");
  answers.push_back("Ada");
  finish();
  EXPECT_EQ(console_lines[0], "Name? Ada");
  EXPECT_EQ(console_lines.last(), "L1998");
  EXPECT_EQ(global_text("N$"), "Ada");
}

TEST_F(ConsoleTest, ViewHookMirrorsEveryChange) {
  // Static, so that the lambda can use it without a capture.
  static QStringList seen;
  seen.clear();
  console_view_hook = [](int change, int64_t row, const QString& text) {
    seen << QString::number(change) + ":" + QString::number(row) + ":" + text;
  };
  console_add_line("a");
  set_console_row(0);
  write_console_line("b");
  clear_console_output();
  // The hook is global and would otherwise go on being called in later tests.
  console_view_hook = nullptr;
  EXPECT_EQ(seen, (QStringList{"1:0:a", "2:0:b", "4:0:"}));
}

// The final line end adds no empty line here, unlike with write_console_line.
TEST_F(ConsoleTest, TextLinesGoOutAfterThePendingLine) {
  pending_console_line = "p";
  print_text_lines(0, "one\ntwo\n");
  EXPECT_EQ(console_lines, (QStringList{"p", "one", "two"}));
}

TEST_F(ConsoleTest, PreparationErrorInCheckModeIsAProblem) {
  append_statement("IF 1 THEN", 7);
  check_mode = 1;
  EXPECT_EQ(report_statement_error(1, "IF without END IF"), 0);
  // Reset before the ASSERT, which would leave the test early with the mode still on.
  check_mode = 0;
  ASSERT_EQ(problem_list.size(), 1u);
  EXPECT_EQ(problem_list[0].source_line, 7);
  EXPECT_EQ(problem_list[0].message, "IF without END IF");
  EXPECT_TRUE(shown_boxes.empty());
  clear_check_problems();
}

TEST_F(ConsoleTest, PreparationErrorOutsideTheCheckShowsTheBox) {
  append_statement("IF 1 THEN", 7);
  report_statement_error(1, "IF without END IF");
  EXPECT_EQ(status_text, "Error in line 7: IF without END IF");
  EXPECT_EQ(marked_source_line, 7);
  ASSERT_EQ(shown_boxes.size(), 1u);
  EXPECT_EQ(shown_boxes[0].text, "Line 7:\n    IF 1 THEN\n\nIF without END IF");
}

TEST_F(ConsoleTest, LibraryLineErrorsSayLibraryLine) {
  append_statement("ERROR \"lib\"", -4);
  current_statement = 1;
  run_state = 1;
  raise_error("lib");
  report_runtime_error();
  EXPECT_EQ(status_text, "Error in library line 4: lib");
  ASSERT_EQ(shown_boxes.size(), 1u);
  EXPECT_EQ(shown_boxes[0].text, "Library line 4:\n    ERROR \"lib\"\n\nlib");
  EXPECT_EQ(run_state, 0);
}

}  // namespace
