/*
 * Runs small BASIC programs through the fixture and compares what PRINT and INPUT leave on the
 * console. Text printed without a line end is held in pending_console_line, where the next PRINT
 * or a prompt carries it on, and the end of the run moves it to the console. An INPUT without an
 * answer leaves run_state at 3 until one comes from the answers queue or from
 * submit_console_input. Errors are read from status_text, which names the source line.
 */
#include <cmath>
#include "run_fixture.h"

using namespace tarvelo;
using tarvelo_test::RunFixture;

namespace {

using PrintInputTest = RunFixture;

// The initializer_list refers to its strings without owning them, so rows are built in place in a
// local array; a copied row would not keep its program alive.
struct PrintRow {
  std::initializer_list<const char*> program;
  QStringList console;
  const char* pending;
};

// A comma moves on to the next multiple of 8 columns, so eight letters are followed by eight
// blanks. TAB counts columns from 1 and does nothing once its column is passed. @ positions divide
// by 8 across and 12 down: @(16, 24) is column 2 of row 2, counted from 0, and negative ones count
// as 0. With x alone, @ cuts the line being built at that column; with a row given, it overwrites
// a finished line in place.
TEST_F(PrintInputTest, ItemsSeparatorsAndColumns) {
  const PrintRow rows[] = {
      {{"PRINT 1; 2"}, {" 1 2"}, ""},
      {{"PRINT -1"}, {"-1"}, ""},
      {{"PRINT \"A\", \"B\""}, {"A       B"}, ""},
      {{"PRINT \"ABCDEFGH\", \"B\""}, {"ABCDEFGH        B"}, ""},
      {{"PRINT"}, {""}, ""},
      {{"PRINT \"A\" \"B\" 3"}, {"AB 3"}, ""},
      {{"? \"short\""}, {"short"}, ""},
      {{"PRINT \"X\";", "PRINT \"Y\""}, {"XY"}, ""},
      {{"PRINT \"X\","}, {"X       "}, ""},
      {{"PRINT \"X\";", "PRINT"}, {"X"}, ""},
      {{"PRINT TAB(5) \"A\""}, {"    A"}, ""},
      {{"PRINT \"ABCDEF\" TAB(3) \"G\""}, {"ABCDEFG"}, ""},
      {{"PRINT tab (3); \"x\""}, {"  x"}, ""},
      {{"TABLE = 4", "PRINT TABLE"}, {" 4"}, ""},
      {{"PRINT \"first\"", "PRINT @(16, 24) \"Z\""}, {"first", "", "  Z"}, ""},
      {{"PRINT \"HELLO\";", "PRINT @(0) \"Q\""}, {"Q"}, ""},
      {{"PRINT \"abcdef\"", "PRINT @(8, 0) \"X\""}, {"aXcdef"}, ""},
      {{"PRINT \"abc\"", "PRINT @(-8, -12) \"Z\""}, {"Zbc"}, ""},
      {{"PRINT \"abc\"", "PRINT @(40, 0, 7) \"Z\""}, {"abc  Z"}, ""},
      {{"PRINT \"pre\"; @(0, 12) \"row\""}, {"pre", "row"}, ""},
      // Items going on a pending line count their columns from its start.
      {{"PRINT \"AB\";", "PRINT TAB(5) \"C\""}, {"AB  C"}, ""},
      {{"PRINT \"AB\";", "PRINT \"C\",", "PRINT \"D\""}, {"ABC     D"}, ""},
      {{"PRINT \"AB\";", "PRINT \"C\"; POS"}, {"ABC 3"}, ""},
      {{"PRINT \"AB\";", "PRINT \"C\" + CHR$(10) + \"D\";", "PRINT \"E\""}, {"ABC", "DE"}, ""},
      {{"PRINT \"AB\";", "PRINT \"C\"; @(8) \"X\""}, {"AX"}, ""},
      // A FUNCTION among the items that prints on its own.
      {{"PRINT \"P\";", "PRINT \"a\"; F()", "FUNCTION F()", "  PRINT \"b\"", "  F = 1", "END FUNCTION"},
       {"Pb", "Pa 1"},
       ""},
  };
  for (const PrintRow& row : rows) {
    run_program(row.program);
    EXPECT_EQ(status_text, "Program finished") << *row.program.begin() << ": " << status_text.toStdString();
    EXPECT_EQ(lines(), row.console) << *row.program.begin();
    EXPECT_EQ(pending_console_line, row.pending) << *row.program.begin();
  }
}

TEST_F(PrintInputTest, PendingLineShowsWhenTheRunEnds) {
  start("PRINT \"X\";\n");
  run_slice();
  EXPECT_EQ(lines(), QStringList{"X"});
  EXPECT_TRUE(pending_console_line.isEmpty());
}

// The limit of 65535 characters holds for positions too: @(600000) stands for column 75000. A file
// number within 1 to 10 still fails when nothing is open under it.
TEST_F(PrintInputTest, PrintErrors) {
  struct Row {
    const char* statement;
    const char* message;
  } rows[] = {
      {"PRINT @5", "Expected ( after @"},
      {"PRINT @(5", "Expected )"},
      {"PRINT TAB(5", "Expected )"},
      {"PRINT TAB(70000) \"x\"", "String too long"},
      {"PRINT @(600000) \"x\"", "String too long"},
      {"PRINT #1, \"x\"", "File number #1 is not open"},
      {"PRINT #11, \"x\"", "File number must be 1 to 10"},
  };
  for (const Row& row : rows) {
    run_program({"PRINT \"kept\";", row.statement});
    EXPECT_EQ(status_text, QStringLiteral("Error in line 2: ") + row.message) << row.statement;
    // The failed PRINT changed nothing; the run's end shows the held text.
    EXPECT_EQ(lines(), QStringList{"kept"}) << row.statement;
  }
}

// Marks printed without line ends run on past the longest string: the
// pending line wraps; one PRINT's own items still may not pass it.
TEST_F(PrintInputTest, ALongPendingLineWrapsInsteadOfFailing) {
  // 7000 marks of ten letters make 70000 characters. 6553 of them fill 65530, and the next would
  // pass 65535, so it starts a new line whole; the other 447 go there.
  run_program({"FOR i = 1 TO 7000", "  PRINT \"abcdefghij\";", "NEXT", "PRINT \"end\""});
  EXPECT_EQ(status_text, "Program finished");
  ASSERT_EQ(lines().size(), 2);
  EXPECT_EQ(lines()[0], QStringLiteral("abcdefghij").repeated(6553));
  EXPECT_EQ(lines()[1], QStringLiteral("abcdefghij").repeated(447) + QStringLiteral("end"));

  // The two items together make 80000 characters in a single PRINT, which is refused rather than
  // wrapped.
  run_program({"A$ = STRING$(40000, \"x\")", "PRINT \"kept\";", "PRINT A$; A$"});
  EXPECT_EQ(status_text, QStringLiteral("Error in line 3: String too long"));
  EXPECT_EQ(lines(), QStringList{"kept"});
}

TEST_F(PrintInputTest, LineEndsInsidePrintedTextMakeLines) {
  print_command("\"a\nb\";");
  EXPECT_EQ(lines(), QStringList{"a"});
  EXPECT_EQ(pending_console_line, "b");
  // The held "b" is completed by "c". A carriage return with a line feed ends one line, and so
  // does a carriage return alone.
  print_command("\"c\r\nd\r\";");
  EXPECT_EQ(lines(), (QStringList{"a", "bc", "d"}));
  EXPECT_EQ(pending_console_line, "");
  // Without a closing semicolon PRINT adds its own line end after the one in the text, hence the
  // empty last line.
  print_command("\"e\r\n\"");
  EXPECT_EQ(lines(), (QStringList{"a", "bc", "d", "e", ""}));
}

// A semicolon after the prompt adds "? ", a comma adds nothing, and INPUT without a prompt shows
// "? " alone. LINE INPUT adds nothing with either.
TEST_F(PrintInputTest, PromptsShownByInput) {
  struct Row {
    const char* statement;
    const char* prompt;
  } rows[] = {
      {"INPUT \"Age\", A", "Age"},
      {"INPUT \"Age\"; A", "Age? "},
      {"INPUT A", "? "},
      {"LINE INPUT S$", ""},
      {"LINE INPUT \"Name: \"; S$", "Name: "},
      {"LINE INPUT \"Name\", S$", "Name"},
  };
  for (const Row& row : rows) {
    start(QString::fromUtf8(row.statement) + u'\n');
    finish();
    EXPECT_EQ(run_state, 3) << row.statement;
    EXPECT_EQ(lines(), QStringList{row.prompt}) << row.statement;
    EXPECT_EQ(status_text, "Waiting for input: type it in the console and press Enter");
    EXPECT_EQ(console_input_label, "Input:");
    // The run is still waiting for its answer and has to be ended before the next row starts
    // another.
    stop_program();
  }
}

TEST_F(PrintInputTest, PendingTextJoinsThePrompt) {
  start("PRINT \"Q1\";\nINPUT \" ok\"; A\n");
  finish();
  // The first finish comes back at the waiting INPUT; the second takes the queued answer, which is
  // echoed behind the prompt on the same line.
  EXPECT_EQ(lines(), QStringList{"Q1 ok? "});
  answers.push_back("4");
  finish();
  EXPECT_EQ(lines(), QStringList{"Q1 ok? 4"});
  EXPECT_EQ(global_number("A"), 4);
  EXPECT_EQ(status_text, "Program finished");
}

TEST_F(PrintInputTest, AnswersSplitIntoFields) {
  struct Row {
    const char* statement;
    const char* answer;
    const char* number_key;
    double number;
    const char* text_key;
    const char* text;
  } rows[] = {
      {"INPUT A, B$", "12, hello", "A", 12, "B$", "hello"},
      {"INPUT A, B$", "7", "A", 7, "B$", ""},
      {"INPUT A, B$", "ABC, x, extra", "A", 0, "B$", "x"},
      {"INPUT A, B$", "&H10,", "A", 0, "B$", ""},
      {"INPUT A, B$", " -2.5e1xyz ,  spaced  ", "A", -25, "B$", "spaced"},
      {"INPUT N%, B$", "2.5, q", "N%", 3, "B$", "q"},
      {"LINE INPUT B$", "a, b", "A", -12345, "B$", "a, b"},
      // The list is read up to the first variable not followed by ",".
      {"INPUT B$; A", "Al", "A", -12345, "B$", "Al"},
      {"INPUT A B$", "5, x", "A", 5, "B$", "<none>"},
  };
  for (const Row& row : rows) {
    // Queued before the run, so that the INPUT finds it as soon as it waits.
    answers.push_back(row.answer);
    run_program({row.statement});
    EXPECT_EQ(status_text, "Program finished") << row.statement << " / " << row.answer;
    EXPECT_EQ(global_number(row.number_key), row.number) << row.answer;
    EXPECT_EQ(global_text(row.text_key), row.text) << row.answer;
  }
}

TEST_F(PrintInputTest, InputStatementErrors) {
  struct Row {
    const char* statement;
    const char* message;
  } rows[] = {
      {"INPUT", "INPUT needs a variable"},
      {"INPUT \"Age\";", "INPUT needs a variable"},
      {"INPUT \"Age\" A", "Expected ; or , after the prompt"},
      {"LINE INPUT", "INPUT needs a variable"},
  };
  for (const Row& row : rows) {
    run_program({row.statement});
    EXPECT_EQ(status_text, QStringLiteral("Error in line 1: ") + row.message) << row.statement;
  }
}

// Unlike a missing variable, a bad one is noticed after the answer was taken: the console already
// shows the prompt with the echoed 1.
TEST_F(PrintInputTest, BadVariableListIsReportedAtTheInputLine) {
  answers.push_back("1");
  run_program({"PRINT \"x\"", "INPUT 5", "PRINT \"never\""});
  EXPECT_EQ(status_text, "Error in line 2: Variable name expected");
  EXPECT_EQ(marked_source_line, 2);
  EXPECT_EQ(lines(), (QStringList{"x", "? 1"}));
}

// During a PAUSE no INPUT is waiting, so the typed text goes to the key buffer with a carriage
// return for Enter, and the input box is emptied. Stopping the program clears the buffer.
TEST_F(PrintInputTest, EnterWhileRunningFeedsTheKeyBuffer) {
  start("PAUSE 1000\n");
  run_slice();
  ASSERT_EQ(run_state, 2);
  console_input_text = "abc";
  submit_console_input();
  EXPECT_EQ(key_buffer, "abc\r");
  EXPECT_EQ(console_input_text, "");
  stop_program();
  EXPECT_EQ(key_buffer, "");
}

// The typed text must survive the refused Enter, because the same text is submitted again once the
// pause is lifted. A is then set and the run is going again before another slice has been run.
TEST_F(PrintInputTest, EnterWhileThePausedInputWaitsDoesNothing) {
  start("INPUT A\n");
  finish();
  ASSERT_EQ(run_state, 3);
  paused = 1;
  console_input_text = "5";
  submit_console_input();
  EXPECT_EQ(run_state, 3);
  EXPECT_EQ(console_input_text, "5");
  EXPECT_EQ(find_variable_in_level(0, "A"), nullptr);
  paused = 0;
  submit_console_input();
  EXPECT_EQ(run_state, 1);
  EXPECT_EQ(status_text, "Running");
  EXPECT_EQ(global_number("A"), 5);
}

TEST_F(PrintInputTest, EnterWithNothingRunningIsIgnored) {
  console_input_text = "zz";
  submit_console_input();
  EXPECT_EQ(key_buffer, "");
  EXPECT_TRUE(console_lines.isEmpty());
}

}  // namespace
