/*
 * Checks programs for mistakes without running them and compares the problems found, the boxes
 * that report them and the text helpers for brackets, comments and type suffixes. Most tests are
 * tables: a program goes into the editor, check_program() fills problem_list, and the list is
 * compared as "line: message" strings. What counts as known depends on shared state that has to be
 * set before the check: the board lists loaded, the board selected, deploy_check_mode and
 * library_text. The same program can therefore pass in one setting and be refused in another.
 */
#include <ctime>
#include <string>
#include <vector>
#include "boards_fixture.h"
#include "interpreter/console.h"
#include "interpreter/variables.h"

using namespace tarvelo;

namespace {

// Each problem the check finds, as "line: message".
std::vector<std::string> check(const QString& program) {
  // check_program() takes its text from the editor, so that is set first. The list must start
  // afresh at each call, because rows that expect no problem follow rows that expect some.
  set_editor_text(program);
  check_program();
  std::vector<std::string> found;
  for (const CheckProblem& p : problem_list)
    found.push_back(std::to_string(p.source_line) + ": " + p.message.toStdString());
  return found;
}

// Adds to the boards fixture an empty console, which the test that nothing runs relies on, and two
// helpers that load board lists.
struct ProgramCheckTest : tarvelo_test::BoardsFixture {
  void SetUp() override {
    BoardsFixture::SetUp();
    reset_console();
  }
  void TearDown() override {
    // The library is checked ahead of the editor's program, so text left here would add its
    // problems to the next test.
    library_text.clear();
    BoardsFixture::TearDown();
  }
  void use_folder(const QString& path) {
    // The override has to be set before loading, which reads the lists from it. A failed ASSERT
    // here leaves this helper only; the test itself goes on.
    commands_folder_override = path;
    load_board_list();
    ASSERT_EQ(board_lists_loaded, 1);
  }
  void use_shipped_board(const QString& name) {
    use_folder(tarvelo_test::shipped_commands_folder());
    // An unknown name gives the index -1. Comparing board_name afterwards catches that, as well as
    // a selection that didn't take effect.
    select_board(static_cast<int>(board_names.indexOf(name)));
    ASSERT_EQ(board_name, name);
  }
};

// One row of a table: a program and the problems expected in list order, with an empty list for a
// program that must pass.
struct CheckRow {
  const char* program;
  std::vector<std::string> problems;
};

void expect_rows(const std::vector<CheckRow>& rows) {
  // A row that fails prints its program, and the remaining rows are still tried.
  for (const CheckRow& row : rows) EXPECT_EQ(check(QString::fromUtf8(row.program)), row.problems) << row.program;
}

// The check reads an MM.INFO item's first two words as the run does, so it
// refuses the items whose subsystem is not built, and only those; Check and
// Deploy leaves them to the real board.
TEST_F(ProgramCheckTest, MmInfoItemsOfUnbuiltSubsystemsAreRefusedAsTheRunRefusesThem) {
  use_shipped_board(QStringLiteral("WebMiteRP2040"));
  // All these rows must pass: the item may be in either case, have extra blanks between its words
  // or end in $, and MM.INFO may be written with a $ as well.
  expect_rows({
      {"A$ = MM.INFO(boot) + MM.INFO$(DEVICE)", {}},
      {"X = MM.INFO(adc) + MM.INFO(VERSION)", {}},
      {"X = MM.INFO$(EXISTS  dir \"logs\")", {}},
      {"X = MM.INFO(EXISTS \"logs\")", {}},
      {"A$ = MM.INFO(IP ADDRESS) + MM.INFO(PIN GP2)", {}},
      {"A$ = MM.INFO(IP)", {}},
      {"A$ = MM.INFO(BOOT$)", {}},
  });
  deploy_check_mode = 1;
  expect_rows({{"A$ = MM.INFO(BOOT)", {}}});
  deploy_check_mode = 0;
  use_shipped_board(QStringLiteral("PicoMiteRP2040"));
  // This board has no WEB command, yet the item passes here too.
  expect_rows({{"A$ = MM.INFO(IP ADDRESS)", {}}});
}

TEST_F(ProgramCheckTest, FindsEachKindOfProblemWithoutBoardLists) {
  // Some rows show where a rule stops. Two wrong SIN calls on one line give the same message,
  // which is listed once. SIN can't be a plain variable, but DIM SIN(5) passes. A SUB may be
  // called with fewer arguments than it declares, but not with more. FROB is refused as a command
  // and accepted as a variable being assigned. The items of DATA aren't checked as calls, though a
  // missing quote in them still is.
  expect_rows({
      {"PRINT \"abc", {"1: Missing closing quote"}},
      {"X = (1 + 2))", {"1: Unexpected )"}},
      {"X = ((1)", {"1: Missing )"}},
      {"X = SIN(1, 2)", {"1: SIN needs 1 argument(s), not 2"}},
      {"X = MID$(a$)", {"1: MID$ needs 2 to 3 arguments, not 1"}},
      {"X = PI()", {}},
      {"X = SIN(1, 2) + SIN(3, 4)", {"1: SIN needs 1 argument(s), not 2"}},
      {"DIM SIN", {"1: SIN is the name of a built-in function, so it can't be a variable: choose another name"}},
      {"SIN = 3", {"1: SIN is the name of a built-in function, so it can't be a variable: choose another name"}},
      {"DIM SIN(5)", {}},
      {"X = FOO(1)", {"1: FOO( ) is not a known function, or an array that has not been DIMmed"}},
      {"DIM foo(3)\nX = FOO(1)", {}},
      {"SUB Foo(a, b)\nEND SUB\nFoo 1, 2, 3\nFoo 1\nX = 1", {"3: Too many arguments for FOO (it takes 2)"}},
      {"FUNCTION Twice(n)\nTwice = n * 2\nEND FUNCTION\nX = Twice(1, 2)",
       {"4: Too many arguments for TWICE (it takes 1)"}},
      {"GOTO", {"1: GOTO: label or line number expected"}},
      {"GOSUB Nowhere", {"1: GOSUB: label or line NOWHERE not found"}},
      {"GOTO Here\nHere:\nPRINT 1", {}},
      {"CALL Missing", {"1: CALL: SUB MISSING not found"}},
      {"SUB There\nEND SUB\nCALL There", {}},
      {"FROB 1\nFROB = 1", {"1: Unknown command FROB"}},
      {"(1)", {"1: Syntax error: a command or variable name was expected"}},
      {"DATA FOO(1), \"x", {"1: Missing closing quote"}},
      {"IF 1 THEN\nPRINT 1\nELSE IF 2 THEN\nPRINT 2\nEND IF", {}},
  });
}

TEST_F(ProgramCheckTest, OptionExplicitReportsUndeclaredNames) {
  // FOR doesn't declare its variable once the option is on, so both the FOR and the NEXT line are
  // reported. DIM INTEGER n% also declares n, because the suffix isn't part of the name.
  // Parameters and LOCAL names count as declared, and labels and words inside strings aren't names
  // at all. An undeclared q() gets the message for unknown functions and arrays instead.
  expect_rows({
      {"OPTION EXPLICIT\nFOR i = 1 TO 2\nNEXT i",
       {"2: I is not declared (OPTION EXPLICIT is on)", "3: I is not declared (OPTION EXPLICIT is on)"}},
      {"FOR i = 1 TO 2\nNEXT i", {}},
      // Written after the FOR it still switches the check on, but the FOR
      // variable stays declared.
      {"FOR i = 1 TO 2\nNEXT i\nOPTION EXPLICIT\nPRINT i, j", {"4: J is not declared (OPTION EXPLICIT is on)"}},
      {"OPTION EXPLICIT\nDIM INTEGER n%, s$(3)\nCONST k = 2\nn = k + LEN(s$(1))", {}},
      {"OPTION EXPLICIT\nSUB Show(a, b())\nLOCAL t\nt = a + b(1)\nEND SUB\nShow 1, q()",
       {"6: Q( ) is not a known function, or an array that has not been DIMmed"}},
      {"OPTION EXPLICIT\nGOTO Done\nDone:\nPRINT \"undeclared words in strings\"", {}},
  });
  // Words of a command's syntax and MM.INFO's items are no undeclared names:
  // seen where the commands the simulator does not carry out yet pass.
  deploy_check_mode = 1;
  // X is the one undeclared name in the second row. FREE and SPACE belong to the MM.INFO item and
  // RED to RGB, so none of them is reported.
  expect_rows({
      {"OPTION EXPLICIT\nSETPIN GP5, DOUT\nPIN(GP5) = 1", {}},
      {"OPTION EXPLICIT\nX = MM.INFO(FREE SPACE) + RGB(RED)", {"2: X is not declared (OPTION EXPLICIT is on)"}},
  });
  deploy_check_mode = 0;
  // The results are the same with Check and Deploy off. No board lists are loaded here, so the
  // words of SETPIN and PWM are known without them.
  expect_rows({
      {"OPTION EXPLICIT\nSETPIN GP5, DOUT", {}},
      {"OPTION EXPLICIT\nPWM 1, OFF", {}},
      {"OPTION EXPLICIT\nX = MM.INFO(FREE SPACE) + RGB(RED)", {"2: X is not declared (OPTION EXPLICIT is on)"}},
  });
}

// Member lines are no statements, and a declared structure's members are
// no undeclared names; only the TYPE line itself may carry a problem.
TEST_F(ProgramCheckTest, TypeBlockMembersAreNotChecked) {
  set_editor_text("OPTION EXPLICIT\nTYPE Pt\nx AS INTEGER\ny AS INTEGER\nEND TYPE\nDIM p AS Pt\np.x = 1");
  check_program();
  for (const CheckProblem& p : problem_list) EXPECT_EQ(p.source_line, 2) << p.message.toStdString();
}

TEST_F(ProgramCheckTest, StructureFaultIsListedAtItsLine) {
  set_editor_text("PRINT 1\nIF 1 THEN\nPRINT 2");
  ASSERT_EQ(check_program(), 1);
  EXPECT_EQ(problem_list[0].source_line, 2);
  EXPECT_FALSE(problem_list[0].message.isEmpty());
  EXPECT_EQ(problem_list[0].message, block_fault_message);
  // The fault is only listed; it must not be raised as a run-time error.
  EXPECT_EQ(error_flag, 0);
}

TEST_F(ProgramCheckTest, BoardListsDecideCommandsAndFunctions) {
  use_shipped_board("PicoMiteRP2040");
  // The wording depends on the board. A word missing from its lists is unknown or not available
  // there, while one that it has but the simulator lacks is named as not simulated yet.
  expect_rows({
      {"WEB NTP", {"1: Unknown command WEB (not a PicoMiteRP2040 command)"}},
      {"GUI BUTTON 1", {"1: GUI is a PicoMiteRP2040 command that Tarvelo does not simulate yet"}},
      {"DIM a%(10)\nX$ = JSON$(a%(), \"x\")", {"2: JSON$ is not available on PicoMiteRP2040"}},
      {"X = PEEK(BYTE 1)", {"1: PEEK is a PicoMiteRP2040 function that Tarvelo does not simulate yet"}},
      {"PWM 1, OFF\nX = SIN(1) + PULSIN(GP2, 1) + DISTANCE(GP3)", {}},
      {"SETPIN GP1, DOUT\nPIN(GP1) = 1\nX = SIN(1) + PIN(GP2) + PORT(GP1, 2)", {}},
      {"SELECT CASE 1\nCASE 1\nEND SELECT", {}},
  });
  // The lists are already loaded, so choosing another board is enough to change what passes: JSON$
  // was refused above and is accepted here.
  select_board(static_cast<int>(board_names.indexOf("WebMiteRP2040")));
  // The word after WEB is compared whole, so NTP passes and NTPX doesn't. A tab separates it as
  // well as a space does.
  expect_rows({
      {"WEB FOO 1", {"1: Unknown WEB command FOO"}},
      {"WEB MQTT PUBLISH t$, m$", {}},
      {"WEB NTP", {}},
      {"WEB\tTCP INTERRUPT serve", {}},
      {"WEB TRANSMIT CODE 1, 404", {}},
      // Refused by the run alone, as needing a real network.
      {"WEB SMTP", {}},
      {"WEB TCP CLIENT STREAM", {}},
      {"WEB NTPX", {"1: Unknown WEB command NTPX"}},
      {"DIM a%(10)\nX$ = JSON$(a%(), \"x\")", {}},
      {"X$ = MM.MESSAGE$ + MM.TOPIC$ + MM.ADDRESS$", {}},
  });
  // What the board has passes in Check and Deploy, and is checked as the
  // simulator will carry it out.
  deploy_check_mode = 1;
  expect_rows({
      {"WEB FOO 1", {"1: Unknown WEB command FOO"}},
      {"WEB MQTT PUBLISH t$, m$", {}},
      {"WEB NTP", {}},
      {"DIM a%(10)\nX$ = JSON$(a%(), \"x\")", {}},
      {"PIN(GP1) = 1\nX = SIN(1) + PIN(GP2)", {}},
  });
  // The mode is global and changes what later checks accept, so it is put back.
  deploy_check_mode = 0;
}

// The check reads SETPIN's modes and bus names as the run does: SPI there
// names the bus, not the SPI( ) function, and is no undeclared name.
TEST_F(ProgramCheckTest, SetpinModesAndBusNamesAreNoNames) {
  const char* program =
      "OPTION EXPLICIT\nSETPIN GP0, GP1, SPI\nSETPIN GP2, GP3, GP4, spi2\nSETPIN GP5, GP6, COM1\n"
      "SETPIN GP7, GP8, I2C2\nSETPIN GP9, IR\nSETPIN GP10, PWM1A\nSETPIN GP11, DIN, PULLUP";
  // OPTION EXPLICIT is on in the program, so a bus name taken for a variable would be reported.
  // The second row shows that SPI( ) still works as a function. Both rows must pass without board
  // lists and, below, with them.
  expect_rows({{program, {}}, {"X = SPI(1) + SPI2(1)", {}}});
  use_shipped_board("PicoMiteRP2040");
  expect_rows({{program, {}}, {"X = SPI(1) + SPI2(1)", {}}});
}

TEST_F(ProgramCheckTest, DeployCheckLeavesOutWhatTheRealBoardHas) {
  use_shipped_board("PicoMiteRP2040");
  deploy_check_mode = 1;
  // GUI and PEEK are refused in an ordinary check because they aren't simulated; here it is enough
  // that the board has them. WEB is still refused, since the board itself lacks it.
  expect_rows({
      {"GUI BUTTON 1", {}},
      {"X = PEEK(BYTE 1)", {}},
      {"WEB NTP", {"1: Unknown command WEB (not a PicoMiteRP2040 command)"}},
  });
}

TEST_F(ProgramCheckTest, BoardWithoutSetpinRefusesItOnlyWithItsLists) {
  // This small board's lists have neither SETPIN nor SIN, so words that are known without lists
  // are refused here.
  use_folder(tarvelo_test::fixtures_folder() + QStringLiteral("/tiny_board"));
  EXPECT_EQ(check(QStringLiteral("SETPIN 1, DIN")),
            std::vector<std::string>({"1: Unknown command SETPIN (not a Tiny command)"}));
  EXPECT_EQ(check(QStringLiteral("X = SIN(1)")), std::vector<std::string>({"1: SIN is not available on Tiny"}));
  // A word of the command's syntax text is no undeclared name.
  EXPECT_EQ(check(QStringLiteral("OPTION EXPLICIT\nPRINT somevar, other")),
            std::vector<std::string>({"2: OTHER is not declared (OPTION EXPLICIT is on)"}));

  // The board chosen above has to be forgotten first, or its lists would still decide.
  reset_boards();
  commands_folder_override = folder(QStringLiteral("none"));
  load_board_list();
  // Without lists the word is known, and carried out.
  EXPECT_EQ(check(QStringLiteral("SETPIN 1, DIN")), std::vector<std::string>());
}

TEST_F(ProgramCheckTest, CheckNeverRunsTheProgram) {
  // F() stands where a value is needed at once: in a CONST, in an array size and in an assignment.
  // It prints when called, so one evaluation by the check would show in the console.
  set_editor_text(
      "FUNCTION F()\nPRINT \"ran\"\nF = 1\nEND FUNCTION\nCONST C = F()\nDIM a(F())\nX = F()\nPRINT \"main\"");
  EXPECT_EQ(check_program(), 0);
  EXPECT_TRUE(console_text_with_pending().isEmpty()) << console_text_with_pending().toStdString();
  // Neither the constant nor the variable may exist afterwards, as creating them is the work of a
  // run.
  EXPECT_EQ(find_variable_in_level(0, QStringLiteral("C")), nullptr);
  EXPECT_EQ(find_variable_in_level(0, QStringLiteral("X")), nullptr);
  // The statement table is left prepared from the text.
  EXPECT_EQ(statement_count, 8);
}

TEST_F(ProgramCheckTest, LibraryProblemsComeFirstAsLibraryLines) {
  library_text = QStringLiteral("PRINT 1\nX = SIN(1, 2)\n");
  set_editor_text("PRINT \"open");
  ASSERT_EQ(check_program(), 2);
  EXPECT_EQ(problem_list[0].source_line, -2);
  EXPECT_EQ(problem_list[1].source_line, 1);
  // The argument 0 asks for a plain report, which ends in a notice and not in a question.
  EXPECT_EQ(report_check_problems(0), 0);
  ASSERT_EQ(shown_boxes.size(), 1u);
  EXPECT_EQ(shown_boxes[0].text, QStringLiteral("2 problem(s) found:\n\nLibrary line 2:  SIN needs 1 argument(s), not 2\n"
                                                "Line 1:  Missing closing quote\n"));
}

TEST_F(ProgramCheckTest, ListStopsAtTwoHundredAndReportShowsFifteen) {
  QString program;
  // The message is the same for each line, but a problem is told apart by its line as well, so
  // they all count until the list is full.
  for (int i = 0; i < 300; ++i) program += QStringLiteral("FROB %1\n").arg(i);
  set_editor_text(program);
  EXPECT_EQ(check_program(), max_check_problems);
  EXPECT_EQ(problem_list.back().source_line, 200);
  // The list is full in both calls. The first gives 1 because that line and message are already
  // listed; the second is new, finds no room and gives 0.
  EXPECT_EQ(add_problem(5, QStringLiteral("Unknown command FROB")), 1);
  EXPECT_EQ(add_problem(999, QStringLiteral("new")), 0);
  EXPECT_EQ(static_cast<int>(problem_list.size()), max_check_problems);

  scripted_answers.push_back(answer_no);
  // With 1 the report asks whether to run anyway, and returns the choice: 0 for No here and 1 for
  // Yes at the end.
  EXPECT_EQ(report_check_problems(1), 0);
  ASSERT_EQ(shown_boxes.size(), 1u);
  const ShownBox& box = shown_boxes[0];
  EXPECT_EQ(box.kind, box_yes_no);
  // "Run anyway?" is a warning that asks.
  EXPECT_EQ(box.icon, icon_warning);
  EXPECT_EQ(box.title, QStringLiteral("Tarvelo - Check"));
  EXPECT_TRUE(box.text.startsWith("200 problem(s) found before running:\n\nLine 1:  Unknown command FROB\n"));
  // The box lists 15 of the 200 problems, which leaves the 185 in its last line. The status line
  // gives the full count.
  EXPECT_TRUE(box.text.endsWith("Line 15:  Unknown command FROB\n... and 185 more\n\nRun anyway?"));
  EXPECT_EQ(box.text.count(QStringLiteral("Line ")), 15);
  EXPECT_EQ(status_text, QStringLiteral("200 problem(s) found - marked with a red ! in the code"));
  scripted_answers.push_back(answer_yes);
  EXPECT_EQ(report_check_problems(1), 1);
}

TEST_F(ProgramCheckTest, CheckCommandReportsOrRefuses) {
  // Set by hand, with no program behind it, to make the command refuse. It has to be 0 again
  // before the checks that follow.
  run_state = 1;
  check_command();
  EXPECT_EQ(status_text, QStringLiteral("Stop the program before checking it"));
  EXPECT_TRUE(shown_boxes.empty());
  run_state = 0;

  set_editor_text("PRINT 1");
  check_command();
  // Asked for by command, the check also reports that it found nothing, in the status line and in
  // a box.
  EXPECT_EQ(status_text, QStringLiteral("Check: no problems found"));
  ASSERT_EQ(shown_boxes.size(), 1u);
  EXPECT_EQ(shown_boxes[0].kind, box_information);
  EXPECT_EQ(shown_boxes[0].icon, icon_information);
  EXPECT_EQ(shown_boxes[0].title, QStringLiteral("Tarvelo - Check"));
  EXPECT_EQ(shown_boxes[0].text, QStringLiteral("No problems found."));

  set_editor_text("FROB");
  check_command();
  ASSERT_EQ(shown_boxes.size(), 2u);
  EXPECT_EQ(shown_boxes[1].kind, box_warning);
  EXPECT_EQ(shown_boxes[1].icon, icon_warning);
  EXPECT_EQ(shown_boxes[1].text, QStringLiteral("1 problem(s) found:\n\nLine 1:  Unknown command FROB\n"));

  set_editor_text(QString());
  EXPECT_EQ(check_program(), 0);
  // With nothing to report the answer is 1 at once and no box opens, so a run isn't held up by a
  // question.
  EXPECT_EQ(report_check_problems(1), 1);
  EXPECT_EQ(shown_boxes.size(), 2u);
}

TEST_F(ProgramCheckTest, CountArgumentsTable) {
  // close is the index of the matching bracket, or -1 if there is none. Blanks alone make no
  // argument, but a single comma makes two empty ones. In (a, (b, c)) the inner comma belongs to
  // the inner bracket, so the count is 2 and the match is at index 10. Commas and brackets inside
  // quotes are skipped, and an empty string counts as one argument.
  struct Row {
    const char* text;
    int64_t count;
    qsizetype close;
  } rows[] = {{"()", 0, 1},          {"( )", 0, 2},        {"(,)", 2, 2},          {"(a)", 1, 2},
              {"(a, (b, c))", 2, 10}, {"(\"a,)\", b)", 2, 9}, {"(a, b", 2, -1},      {"(\"\")", 1, 3}};
  for (const Row& row : rows) {
    qsizetype close = 0;
    EXPECT_EQ(count_arguments(QString::fromLatin1(row.text), 0, close), row.count) << row.text;
    EXPECT_EQ(close, row.close) << row.text;
  }
}

// Counting every bracket at once gives what counting each alone gives.
TEST_F(ProgramCheckTest, EveryBracketCountedInOnePassAsEachAlone) {
  const char* texts[] = {
      "()",          "( )",           "(,)",          "(a)",           "(a, (b, c))",   "(\"a,)\", b)",
      "(a, b",       "(\"\")",        "f(g(1, 2), h()) + k(,)", "a$(\"(\", LEFT$(b$, 2))", "x(1)) + y((2, 3)",
      "(((((1)))))", "m(\"\", , \" \")", "q( ( ) )",     "z(a, \"open",   "p(1, (2, (3, 4), 5), 6) , (7)",
  };
  for (const char* text : texts) {
    const QString line = QString::fromLatin1(text);
    std::vector<BracketArguments> all;
    count_every_bracket(line, all);
    // There is one entry for each character, found by the bracket's own position. The loop below
    // indexes by position, so a wrong size has to stop the test.
    ASSERT_EQ(all.size(), static_cast<size_t>(line.size())) << text;
    bool in_string = false;
    for (qsizetype k = 0; k < line.size(); ++k) {
      // Each quote switches between code and string, so the quoted bracket in a$("(", LEFT$(b$,
      // 2)) isn't counted as one that opens arguments.
      if (line[k] == u'"') in_string = !in_string;
      if (line[k] != u'(' || in_string) continue;
      qsizetype close = 0;
      const int64_t count = count_arguments(line, k, close);
      EXPECT_EQ(all[static_cast<size_t>(k)].count, count) << text << " at " << k;
      EXPECT_EQ(all[static_cast<size_t>(k)].close, close) << text << " at " << k;
    }
  }
}

// Deep nesting costs the check its length, not its length times its
// depth: 40,000 nested calls took about 25 s when each level counted its
// arguments by scanning to its end. The bound is only a guard far above
// the linear cost, even in a sanitizer build.
TEST_F(ProgramCheckTest, DeeplyNestedCallsAreCheckedInTimeLinearInTheirDepth) {
  const int depth = 40000;
  // The second line wraps the same nest in MID$( ), whose one argument is 40,000 levels deep. The
  // single problem expected shows that the outer call's count was carried correctly across all of
  // them.
  QString program = QStringLiteral("x = ") + QStringLiteral("ABS(").repeated(depth) + u'1' +
                    QString(depth, u')') + QStringLiteral("\ny = MID$(") + QStringLiteral("ABS(").repeated(depth) +
                    u'1' + QString(depth, u')') + QStringLiteral(")\n");
  timespec start{}, end{};
  // Measures the processor time of this thread, so a busy machine or a wait doesn't count against
  // the bound.
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &start);
  const std::vector<std::string> problems = check(program);
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &end);
  // The difference in nanoseconds may be negative and still adds up: from 1 s 900000000 ns to 2 s
  // 100000000 ns is 1 - 0.8 = 0.2 seconds.
  const double seconds = static_cast<double>(end.tv_sec - start.tv_sec) + (end.tv_nsec - start.tv_nsec) * 1e-9;
  EXPECT_EQ(problems, std::vector<std::string>{"2: MID$ needs 2 to 3 arguments, not 1"});
  EXPECT_LT(seconds, 5.0);
}

TEST_F(ProgramCheckTest, StripCommentsForScanTable) {
  // keep decides about text inside quotes: 1 leaves it, 0 replaces it with as many blanks, so
  // positions in the line stay the same. Comments are cut off but line breaks stay, which keeps
  // line numbers right. An apostrophe inside quotes starts no comment, and REM counts only as a
  // whole word, so remark and FOO.REM stay. A string left open ends with its line, and the next
  // line is read as code again.
  struct Row {
    const char* text;
    int keep;
    const char* expected;
  } rows[] = {
      {"PRINT 1 ' note\nX=2", 1, "PRINT 1 \nX=2"},
      {"A$ = \"it's\" ' c", 1, "A$ = \"it's\" "},
      {"A$ = \"it's\" ' c", 0, "A$ = \"    \" "},
      {"PRINT 1: REM hi\nREM\nremark = 1", 1, "PRINT 1: \n\nremark = 1"},
      {"rem", 1, ""},
      {"FOO.REM x\nXREM y", 1, "FOO.REM x\nXREM y"},
      {"Rem(1)", 1, ""},
      {"PRINT \"open\nPRINT 2 ' x", 0, "PRINT \"    \nPRINT 2 "},
  };
  for (const Row& row : rows)
    EXPECT_EQ(strip_comments_for_scan(QString::fromLatin1(row.text), row.keep).toStdString(), std::string(row.expected))
        << row.text;
}

TEST_F(ProgramCheckTest, StripTypeSuffixTable) {
  // Only the last character is taken off, and only if it is a type sign: E%% becomes E%, while D
  // and the empty name come back unchanged.
  struct Row {
    const char* name;
    const char* expected;
  } rows[] = {{"A%", "A"}, {"B$", "B"}, {"C!", "C"}, {"D", "D"}, {"E%%", "E%"}, {"", ""}};
  for (const Row& row : rows)
    EXPECT_EQ(strip_type_suffix(QString::fromLatin1(row.name)).toStdString(), std::string(row.expected));
}

}  // namespace
