/*
 * Drives the command box from typed text to console output and checks what each command leaves
 * behind. Commands go through run_typed_command, and the tests compare the console lines added,
 * the error state and the run state. Some tests first run a program to its end so that its SUBs
 * can be called; others stop a program mid-loop, in a PAUSE or at an INPUT and type commands into
 * it. The run state, console and variables are globals shared with the interpreter, so the fixture
 * resets the box, console, events and main loop around each test.
 */
#include "environment/console_window.h"
#include "environment/main_loop.h"
#include "interpreter/immediate.h"
#include "platform/events.h"
#include "run_fixture.h"

using namespace tarvelo;
using tarvelo_test::RunFixture;

namespace {

struct ImmediateTest : RunFixture {
  void SetUp() override {
    RunFixture::SetUp();
    reset_immediate();
    reset_console_window();
    reset_events();
    reset_main_loop();
    // The box shows a hidden console first; here there is no window.
    console_visible = 1;
  }
  void TearDown() override {
    // Several tests finish with a program still looping, pausing or waiting for INPUT. That run is
    // ended here, before the resets, so it can't carry over into the next test.
    if (run_state != 0) end_program_run(QStringLiteral("Stopped"));
    reset_immediate();
    reset_console_window();
    reset_events();
    reset_main_loop();
    RunFixture::TearDown();
  }

  // The console lines a series of typed commands adds, joined by "|".
  static std::string typed(std::initializer_list<const char*> commands) {
    // The line count is taken before the first command, so the result holds only what these
    // commands added: "? 1+1" gives its echo and its answer, "> ? 1+1| 2".
    int64_t first = console_lines.size();
    for (const char* command : commands) run_typed_command(QString::fromUtf8(command));
    return console_lines.mid(first).join(u'|').toStdString();
  }

  // A program whose SUBs the box can call; its run has ended.
  void prepare(std::initializer_list<const char*> program) {
    // The program runs to its end first, leaving its SUBs and FUNCTIONs loaded but no run active.
    // Its own output is then cleared.
    run_program(program);
    ASSERT_EQ(run_state, 0);
    clear_console_output();
  }
};

TEST_F(ImmediateTest, TypedCommandsGiveTheirConsoleLines) {
  struct Row {
    std::initializer_list<const char*> commands;
    const char* expected;
  } rows[] = {
      {{"? 1+1"}, "> ? 1+1| 2"},
      {{"  1+2  "}, "> 1+2| 3"},
      {{"x = 5", "? x"}, "> x = 5|> ? x| 5"},
      {{"DIM a(3)", "a(2) = 7", "a(2)"}, "> DIM a(3)|> a(2) = 7|> a(2)| 7"},
      {{"PRINT \"no end\";"}, "> PRINT \"no end\";|no end"},
      {{"? 1/0"}, "> ? 1/0|Error: Divide by zero"},
      {{"FOR i = 1 TO 3"}, "> FOR i = 1 TO 3|Error: FOR can't be used in the command box (it needs the program around it)"},
      {{"end"}, "> end|Error: END can't be used in the command box (it needs the program around it)"},
      {{"LINE INPUT a$"}, "> LINE INPUT a$|Error: LINE INPUT can't be used in the command box (it needs the program around it)"},
      {{"INPUT a"}, "> INPUT a|Error: INPUT can't be used in the command box (it needs the program around it)"},
      {{"IF 1 THEN INPUT a"},
       "> IF 1 THEN INPUT a|Error: INPUT can't be used in the command box (it needs the program around it)"},
      {{"", "   "}, ""},
  };
  // Variables are dropped before each row, so the x or a() of one row can't change the next.
  // Commands within a row do share them: "x = 5" and then "? x" prints 5.
  for (const Row& row : rows) {
    reset_variables();
    clear_console_output();
    EXPECT_EQ(typed(row.commands), row.expected) << *row.commands.begin();
    EXPECT_EQ(error_flag, 0);
    EXPECT_EQ(at_prompt, 0);
    EXPECT_EQ(run_state, 0);
  }
}

// LINE is on the program-only list, yet the graphics form must get past it. Only the refusal text
// is checked, so another error from drawing would not fail this test.
TEST_F(ImmediateTest, GraphicsLineIsNotRefusedLikeLineInput) {
  std::string lines = typed({"LINE 0, 0, 10, 10"});
  EXPECT_EQ(lines.find("can't be used in the command box"), std::string::npos) << lines;
}

TEST_F(ImmediateTest, BareExpressionsBecomePrint) {
  // Gives the box a SUB and a FUNCTION to tell apart: "Hello 3" stays a call, while "Twice(4)"
  // becomes a PRINT.
  prepare({"SUB Hello(n)", "  PRINT n", "END SUB", "FUNCTION Twice(n)", "  Twice = n * 2", "END FUNCTION"});
  struct Row {
    const char* command;
    const char* statement;
  } rows[] = {
      {"PIN(GP15)", "PRINT PIN(GP15)"},
      {"PIN(GP15) = 1", "PIN(GP15) = 1"},
      {"TIMER", "PRINT TIMER"},
      {"TIMER = 0", "TIMER = 0"},
      // Any "=" after a command that is also a function keeps it a command,
      // the one of ">=" and "<=" too; "<>" has none.
      {"TIMER >= 5000", "TIMER >= 5000"},
      {"TIMER <= 5000", "TIMER <= 5000"},
      {"TIMER <> 5000", "PRINT TIMER <> 5000"},
      // A word of its own after a command that is also a function is the
      // command's form.
      {"TEMPR START GP4", "TEMPR START GP4"},
      {"TEMPR(GP4)", "PRINT TEMPR(GP4)"},
      {"MATH SET 1, a()", "MATH SET 1, a()"},
      {"MATH(SUM a())", "PRINT MATH(SUM a())"},
      {"TIMER + 5", "PRINT TIMER + 5"},
      {"SPI(1)", "PRINT SPI(1)"},
      {"SPI WRITE 1, 1", "SPI WRITE 1, 1"},
      {"x >= 1", "PRINT x >= 1"},
      {"a(1) <= 2", "a(1) <= 2"},
      {"a(1) <> 2", "PRINT a(1) <> 2"},
      {"x", "PRINT x"},
      {"x = 5", "x = 5"},
      {"a(1) = 2", "a(1) = 2"},
      {"a(1) + 2", "PRINT a(1) + 2"},
      {"2 * 3", "PRINT 2 * 3"},
      {"? 3", "? 3"},
      {"PRINT 3", "PRINT 3"},
      {"CLS", "CLS"},
      {"Hello 3", "Hello 3"},
      {"Twice(4)", "PRINT Twice(4)"},
  };
  for (const Row& row : rows)
    EXPECT_EQ(immediate_statement_text(QString::fromUtf8(row.command), nullptr).toStdString(), row.statement);
}

TEST_F(ImmediateTest, ProgramOnlyKeywordsAreTheTwentySix) {
  const char* refused[] = {"FOR",  "NEXT",   "DO",      "LOOP",   "WHILE", "WEND",     "SELECT", "CASE",  "GOTO",
                           "GOSUB", "RETURN", "EXIT",   "SUB",    "FUNCTION", "END", "ELSE",   "ELSEIF", "ENDIF",
                           "IRETURN", "CONTINUE", "DATA", "INPUT", "LINE", "PAUSE", "STATIC", "LOCAL"};
  for (const char* word : refused) EXPECT_TRUE(is_program_only_keyword(QString::fromUtf8(word))) << word;
  // The lower-case "for" is expected to fail: the keyword test matches upper case only, so a
  // caller has to convert the word first.
  for (const char* word : {"PRINT", "IF", "DIM", "LET", "SETPIN", "CALL", "for"})
    EXPECT_FALSE(is_program_only_keyword(QString::fromUtf8(word))) << word;
}

TEST_F(ImmediateTest, SubCalledFromTheBoxRunsToItsEnd) {
  prepare({"SUB Hello(n)", "  PRINT \"hi\"; n", "  PRINT \"again\"", "END SUB"});
  EXPECT_EQ(typed({"Hello 3", "CALL Hello(4)"}), "> Hello 3|hi 3|again|> CALL Hello(4)|hi 4|again");
  EXPECT_EQ(call_depth, 0);
  EXPECT_EQ(run_state, 0);
}

TEST_F(ImmediateTest, SubErrorsAreReportedAndTheLevelsDropped) {
  prepare({"SUB Fails", "  PRINT \"in\"", "  y = 1 / 0", "  PRINT \"not here\"", "END SUB",
           "SUB Asks", "  INPUT a", "END SUB"});
  // The lines printed before the fault stay, and the SUB stops at it: "not here" never appears.
  // The call level must be gone as well, or the next command would start inside the failed SUB.
  EXPECT_EQ(typed({"Fails"}), "> Fails|in|Error: Divide by zero");
  EXPECT_EQ(call_depth, 0);
  EXPECT_EQ(typed({"Asks"}), "> Asks|Error: INPUT can't be used in a SUB called from the command box");
  EXPECT_EQ(call_depth, 0);
  EXPECT_EQ(run_state, 0);
}

TEST_F(ImmediateTest, PauseInASubWaitsAndLeavesTheProgramsPauseAlone) {
  prepare({"SUB Nap", "  PAUSE 50", "  PRINT \"awake\"", "END SUB"});
  // The virtual clock only moves when told: run the wait on the real one.
  use_real_clock();
  // Read after the switch to the real clock, so both ends of the measured wait come from the same
  // clock.
  const int64_t before = milliseconds_now();
  EXPECT_EQ(typed({"Nap"}), "> Nap|awake");
  EXPECT_GE(milliseconds_now() - before, 50);
  EXPECT_EQ(run_state, 0);
}

TEST_F(ImmediateTest, CommandWhileRunningLeavesThePositionAlone) {
  start(QStringLiteral("x = 0\n10 x = x + 1\nGOTO 10\n"));
  run_slice();
  ASSERT_EQ(run_state, 1);
  paused = 1;
  // The loop is stopped between slices. A typed command must put both positions back, or the
  // program would resume at the wrong statement.
  const int64_t current = current_statement;
  const int64_t next = next_statement;
  EXPECT_EQ(typed({"? x > 0", "x = -5", "GOTO 10"}),
            "> ? x > 0| 1|> x = -5|> GOTO 10|Error: GOTO can't be used in the command box (it needs the program "
            "around it)");
  EXPECT_EQ(run_state, 1);
  EXPECT_EQ(paused, 1);
  EXPECT_EQ(current_statement, current);
  EXPECT_EQ(next_statement, next);
  // The assignment reached the program's own global: x was above 0 before and is -5 now.
  EXPECT_EQ(global_number(QStringLiteral("X")), -5);
  EXPECT_EQ(at_prompt, 0);
  EXPECT_EQ(prompt_without_run, 0);
}

TEST_F(ImmediateTest, ErrorOfACommandNeverStopsTheProgram) {
  start(QStringLiteral("10 x = x + 1\nGOTO 10\n"));
  run_slice();
  // rfind with position 0 tests for a prefix, so the wording after "Error: " is left open.
  EXPECT_EQ(typed({"? nosuch(1)"}).rfind("> ? nosuch(1)|Error: ", 0), 0u);
  EXPECT_EQ(run_state, 1);
  EXPECT_EQ(error_flag, 0);
  // One more slice shows that the loop really goes on after the failed command, with no error left
  // to stop it.
  run_slice();
  EXPECT_EQ(run_state, 1);
}

TEST_F(ImmediateTest, WaitingProgramKeepsItsDeadline) {
  prepare({"SUB Nap", "  PAUSE 5", "END SUB"});
  start(QStringLiteral("PAUSE 10000\nPRINT \"done\"\nSUB Nap\n  PAUSE 5\nEND SUB\n"));
  run_slice();
  ASSERT_EQ(run_state, 2);
  // Nap has a PAUSE of its own, which must not replace the deadline of the program's 10000 ms
  // wait.
  const int64_t deadline = pause_until;
  use_real_clock();
  EXPECT_EQ(typed({"Nap", "? 4"}), "> Nap|> ? 4| 4");
  EXPECT_EQ(run_state, 2);
  EXPECT_EQ(pause_until, deadline);
}

TEST_F(ImmediateTest, WaitingInputRefusesWithAStatusAndKeepsWaiting) {
  start(QStringLiteral("INPUT a\nPRINT a\n"));
  run_slice();
  ASSERT_EQ(run_state, 3);
  // A copy of the whole console: a refused command may not even add its echo, and the reason goes
  // to the status text instead.
  const QStringList before = console_lines;
  run_typed_command(QStringLiteral("? 1"));
  EXPECT_EQ(console_lines, before);
  EXPECT_EQ(status_text.toStdString(), "The program is waiting for INPUT - answer it in the console first");
  EXPECT_EQ(run_state, 3);
}

TEST_F(ImmediateTest, CommandFlushesThePendingLineFirst) {
  // Stands for output not yet ended by a line break. It must become a line of its own before the
  // echo, not be joined to it.
  pending_console_line = QStringLiteral("half");
  EXPECT_EQ(typed({"? 2"}), "half|> ? 2| 2");
  EXPECT_TRUE(pending_console_line.isEmpty());
}

}  // namespace
