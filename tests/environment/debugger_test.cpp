/*
 * Runs small BASIC programs in the code window and checks breakpoints, steps, tracing, waits and
 * edits made while paused. A test loads its text, then sets breakpoints, since new text drops the
 * markers; it posts menu commands, makes passes until the run pauses or ends, and compares the
 * status text, the marked line, the variables and the console. A pause inside a FUNCTION is
 * different: it is held in a nested loop within a pass, so the posting call does not return and a
 * Qt timer has to act instead. Tests about waiting use a virtual clock, which the fixture switches
 * back to the real one.
 */
#include <QTimer>
#include "environment/debugger_fixture.h"
#include "environment/breakpoint_count.h"
#include "environment/debugger.h"
#include "interpreter/run.h"
#include "interpreter/statement_compiler.h"
#include "platform/desktop.h"
#include "platform/events.h"

namespace tarvelo {
namespace {

// Scintilla message numbers, which the tests send straight to the editor control.
constexpr unsigned sci_insert_text = 2003;
constexpr unsigned sci_get_read_only = 2140;

class DebuggerTest : public DebuggingTest {
 protected:
  // Types text into the editor at its start, as an edit while paused would.
  void insert_at_start(const QString& text) {
    // The message carries a raw pointer, so the UTF-8 bytes need a variable that lives until the
    // call returns.
    QByteArray bytes = text.toUtf8();
    code_editor_message(control_code_editor_control, sci_insert_text, 0, reinterpret_cast<intptr_t>(bytes.constData()));
    QString now = code_editor_text(control_code_editor_control);
    // Inserting in the control lets the markers move along with their lines, which replacing the
    // text would not. The program text is set here only if it has not followed the control
    // already.
    if (get_program_text() != now) set_editor_text(now);
  }
  // Names are looked up in capitals, so a program's a is "A" here. A missing variable gives -1;
  // tests that must tell "not yet assigned" from a value check find_variable for nullptr instead.
  double number(const char* name) {
    VariableRecord* v = find_variable(QLatin1String(name));
    return v ? v->number : -1;
  }
  // Removes the space that stands before a positive number, so that " 6" can be compared as "6".
  QStringList console_trimmed() {
    QStringList out;
    for (const QString& line : console_lines) out << line.trimmed();
    return out;
  }
};

TEST_F(DebuggerTest, BreakpointStopsBeforeTheFirstStatementOfItsLineOnce) {
  load(QStringLiteral("a = 1\nb = 2 : c = 3\nPRINT a + b + c\n"));
  toggle_breakpoint(2);
  EXPECT_EQ(status_text, QStringLiteral("Breakpoint set on line 2"));
  menu(menu_run);
  ASSERT_TRUE(until_paused());
  EXPECT_EQ(status_text, QStringLiteral("Breakpoint at line 2 - Run to continue, or step"));
  EXPECT_EQ(marked_source_line, 2);
  EXPECT_EQ(number("A"), 1);
  // B does not exist yet, which shows that the stop came before the line's first statement and not
  // after it.
  EXPECT_EQ(find_variable(QStringLiteral("B")), nullptr);
  // Run has to get past the breakpoint it stands on, and c = 3 on the same line must not stop it
  // again. The sum is then 1 + 2 + 3 = 6.
  menu(menu_run);
  ASSERT_TRUE(until_stopped());
  EXPECT_EQ(status_text, QStringLiteral("Program finished"));
  EXPECT_EQ(console_trimmed(), QStringList{QStringLiteral("6")});
}

TEST_F(DebuggerTest, OnlyLinesThatRunSomethingHoldABreakpoint) {
  // Keywords are recognized in either case and with extra spaces between them, but only as whole
  // words: REMARK and SUBTOTAL merely begin with REM and SUB and are ordinary assignments, so they
  // hold a breakpoint.
  struct Row {
    const char* line;
    bool holds;
  } rows[] = {
      {"", false},           {"   ", false},         {"' note", false},     {"REM", false},
      {"rem  a note", false}, {"SUB Show", false},   {"FUNCTION  F(x)", false}, {"END  SUB", false},
      {"end function", false}, {"CSUB x", false},     {"REMARK = 1", true},   {"  print 1", true},
      {"SUBTOTAL = 2", true},  {"\tx = 1", true},
  };
  for (const Row& row : rows) {
    load(QString::fromUtf8(row.line) + QStringLiteral("\nx = 2\n"));
    EXPECT_EQ(can_hold_breakpoint(1), row.holds) << row.line;
    toggle_breakpoint(1);
    EXPECT_EQ(has_breakpoint(1), row.holds) << row.line;
    if (!row.holds)
      EXPECT_EQ(status_text,
                QStringLiteral("No breakpoint on line 1: it is blank, a comment, or a SUB / FUNCTION line"));
    clear_all_breakpoints();
  }
}

TEST_F(DebuggerTest, ToggleRemovesAndIgnoresLinesOutsideTheText) {
  load(QStringLiteral("x = 1\ny = 2\n"));
  toggle_breakpoint(2);
  toggle_breakpoint(2);
  EXPECT_FALSE(has_breakpoint(2));
  EXPECT_EQ(status_text, QStringLiteral("Breakpoint removed from line 2"));
  toggle_breakpoint(0);
  toggle_breakpoint(99);
  EXPECT_EQ(status_text, QStringLiteral("Breakpoint removed from line 2"));
  EXPECT_FALSE(has_breakpoint(-3));
}

TEST_F(DebuggerTest, ClearBreakpointMenuClearsThePausedLine) {
  load(QStringLiteral("x = 1\ny = 2\nz = 3\n"));
  toggle_breakpoint(2);
  menu(menu_run);
  ASSERT_TRUE(until_paused());
  // While the run is paused, the line it stopped at is the one that Clear Breakpoint acts on.
  EXPECT_EQ(breakpoint_to_clear(), 2);
  menu(menu_clear_breakpoint);
  EXPECT_FALSE(has_breakpoint(2));
  toggle_breakpoint(3);
  menu(menu_clear_all_breakpoints);
  EXPECT_EQ(status_text, QStringLiteral("All breakpoints cleared"));
  EXPECT_FALSE(has_breakpoint(3));
}

const QString sub_program = QStringLiteral(
    "x = 1\n"
    "Show\n"
    "y = 2 : z = 3\n"
    "PRINT x + y + z + w\n"
    "END\n"
    "SUB Show\n"
    "  w = 5\n"
    "END SUB\n");

TEST_F(DebuggerTest, StepsMoveTheMarkerAcrossASub) {
  load(sub_program);
  // F7 with nothing running starts the run and runs nothing.
  menu(menu_step);
  ASSERT_TRUE(until_paused());
  EXPECT_EQ(marked_source_line, 1);
  EXPECT_EQ(status_text, QStringLiteral("Paused at line 1 - press Run to continue"));
  EXPECT_EQ(find_variable(QStringLiteral("X")), nullptr);
  struct Row {
    int menu_id;
    int64_t line;
  } rows[] = {{menu_step, 2}, {menu_step, 7}, {menu_step, 8}, {menu_step, 3}, {menu_step_into, 3}};
  for (const Row& row : rows) {
    menu(row.menu_id);
    ASSERT_TRUE(until_paused()) << row.line;
    EXPECT_EQ(marked_source_line, row.line);
    EXPECT_EQ(status_text, QStringLiteral("Paused at line ") + QString::number(row.line) +
                               QStringLiteral(" - press Run to continue"));
  }
  // Step Into stopped between the two statements of line 3.
  EXPECT_EQ(number("Y"), 2);
  EXPECT_EQ(find_variable(QStringLiteral("Z")), nullptr);
  // Step Over skips the rest of the line without running it.
  menu(menu_step_over);
  EXPECT_TRUE(paused);
  EXPECT_EQ(status_text, QStringLiteral("Skipped line 3, now at line 4"));
  EXPECT_EQ(marked_source_line, 4);
  menu(menu_step_over);
  EXPECT_TRUE(console_lines.isEmpty());
  EXPECT_EQ(status_text, QStringLiteral("Skipped line 4, now at line 5"));
  EXPECT_EQ(find_variable(QStringLiteral("Z")), nullptr);
}

TEST_F(DebuggerTest, StepOverOnTheLastLineEndsTheRun) {
  load(QStringLiteral("x = 1\nPRINT x\n"));
  menu(menu_step);
  ASSERT_TRUE(until_paused());
  menu(menu_step_over);
  menu(menu_step_over);
  EXPECT_EQ(run_state, 0);
  EXPECT_EQ(status_text, QStringLiteral("Skipped line 2 - end of program"));
  EXPECT_TRUE(console_lines.isEmpty());
}

const QString function_program = QStringLiteral(
    "PRINT Sq(3) + 1\n"
    "END\n"
    "FUNCTION Sq(n)\n"
    "  Sq = n * n\n"
    "END FUNCTION\n");

// Runs check once a pause inside a FUNCTION is open; the nested loop is
// entered from inside a pass, so the test acts through a Qt timer.
struct NestedPauseProbe {
  QTimer timer;
  int seen = 0;
  QString status;
  int64_t marked = 0;
  int read_only = 0;
  std::function<void()> act;
  explicit NestedPauseProbe(std::function<void()> action) : act(std::move(action)) {
    QObject::connect(&timer, &QTimer::timeout, [this] {
      // The timer keeps firing, also outside a pause. Checking seen makes the action happen once,
      // at the first firing that finds a FUNCTION paused.
      if (function_pause_depth == 0 || seen) return;
      seen = 1;
      // The state is saved before the action, because the action resumes or stops the run and
      // these values change with it.
      status = status_text;
      marked = marked_source_line;
      read_only = static_cast<int>(code_editor_message(control_code_editor_control, sci_get_read_only));
      act();
    });
    timer.start(1);
  }
};

TEST_F(DebuggerTest, BreakpointInsideAFunctionCalledFromPrintPausesThereAndFinishesThePrint) {
  load(function_program);
  toggle_breakpoint(4);
  NestedPauseProbe probe([] { post_menu_event(window_main, menu_run); });
  menu(menu_run);
  ASSERT_TRUE(until_stopped());
  ASSERT_TRUE(probe.seen);
  EXPECT_EQ(probe.status, QStringLiteral("Breakpoint at line 4 inside FUNCTION SQ (the code is read-only until it "
                                         "returns) - Step, or Run to continue"));
  EXPECT_EQ(probe.marked, 4);
  EXPECT_EQ(probe.read_only, 1);
  EXPECT_EQ(function_pause_depth, 0);
  EXPECT_EQ(status_text, QStringLiteral("Program ended (END)"));
  EXPECT_EQ(console_trimmed(), QStringList{QStringLiteral("10")});
}

TEST_F(DebuggerTest, StepEntersAFunctionAndStopThereEndsTheRun) {
  load(function_program);
  menu(menu_step);
  ASSERT_TRUE(until_paused());
  NestedPauseProbe probe([] { post_menu_event(window_main, menu_stop); });
  menu(menu_step);
  ASSERT_TRUE(until_stopped());
  ASSERT_TRUE(probe.seen);
  EXPECT_TRUE(probe.status.startsWith(QStringLiteral("Inside FUNCTION SQ at line 4")));
  EXPECT_TRUE(probe.status.endsWith(QStringLiteral(" - Step, or Run to continue")));
  EXPECT_EQ(status_text, QStringLiteral("Stopped"));
  // Stop abandons the PRINT that was waiting for the result, so nothing is printed, and the editor
  // must become writable again on this way out too.
  EXPECT_TRUE(console_lines.isEmpty());
  EXPECT_EQ(code_editor_message(control_code_editor_control, sci_get_read_only), 0);
}

TEST_F(DebuggerTest, TraceModeRunsOneStatementPer250Milliseconds) {
  use_virtual_clock(10000);
  load(QStringLiteral("a = 1\nb = 2\nc = 3\nd = 4\n"));
  menu(menu_trace);
  EXPECT_EQ(ide_trace, 1);
  menu(menu_run);
  run_passes(5);
  // The first statement runs without waiting; the 250 ms lie between one statement and the next.
  EXPECT_EQ(statement_counter, 1);
  EXPECT_EQ(status_text, QStringLiteral("Trace: line 1"));
  // For n = 2 the counter is still 1 after 249 ms and becomes 2 with one more millisecond; n = 3
  // repeats this for the next interval.
  for (int64_t n = 2; n <= 3; ++n) {
    advance_virtual_clock(249);
    run_passes(3);
    EXPECT_EQ(statement_counter, n - 1);
    advance_virtual_clock(1);
    run_passes(3);
    EXPECT_EQ(statement_counter, n);
    EXPECT_EQ(marked_source_line, n);
    EXPECT_EQ(status_text, QStringLiteral("Trace: line ") + QString::number(n));
  }
  // With trace mode off, the remaining statements need no further movement of the clock.
  menu(menu_trace);
  EXPECT_EQ(ide_trace, 0);
  ASSERT_TRUE(until_stopped());
}

// Pause comes after 2000 of the 5000 ms, so 3000 are left. The 60000 ms spent paused do not count:
// after Run the program still waits at 2999 and goes on one millisecond later.
TEST_F(DebuggerTest, PauseDuringAWaitKeepsWhatWasLeftOfIt) {
  use_virtual_clock(0);
  load(QStringLiteral("PAUSE 5000\nx = 1\n"));
  menu(menu_run);
  run_passes(2);
  ASSERT_EQ(run_state, 2);
  advance_virtual_clock(2000);
  menu(menu_pause);
  ASSERT_TRUE(paused);
  advance_virtual_clock(60000);
  menu(menu_run);
  EXPECT_FALSE(paused);
  advance_virtual_clock(2999);
  run_passes(3);
  EXPECT_EQ(run_state, 2);
  advance_virtual_clock(1);
  ASSERT_TRUE(until_stopped());
  EXPECT_EQ(number("X"), 1);
}

TEST_F(DebuggerTest, PauseInsideAnInterruptKeepsWhatWasLeftOfTheWaitItCutShort) {
  use_virtual_clock(0);
  // The SUB switches its own tick off, so it interrupts the wait just once. That happens at 1000
  // ms, which leaves 5000 - 1000 = 4000 of the PAUSE, checked below as 3999 and 1.
  load(QStringLiteral("SETTICK 1000, T\nPAUSE 5000\nx = 1\nSUB T\n  SETTICK 0, 0\n  y = 1\nEND SUB\n"));
  toggle_breakpoint(6);
  menu(107);
  run_passes(2);
  ASSERT_EQ(run_state, 2);
  advance_virtual_clock(1000);
  ASSERT_TRUE(until_paused());
  ASSERT_EQ(status_text, QStringLiteral("Breakpoint at line 6 - Run to continue, or step"));
  advance_virtual_clock(60000);
  menu(107);
  EXPECT_FALSE(paused);
  advance_virtual_clock(3999);
  run_passes(3);
  // Y shows that the interrupt finished, while the missing X shows that the program went back to
  // its wait and did not skip it.
  EXPECT_EQ(number("Y"), 1);
  EXPECT_EQ(run_state, 2);
  EXPECT_EQ(find_variable(QStringLiteral("X")), nullptr);
  advance_virtual_clock(1);
  ASSERT_TRUE(until_stopped());
  EXPECT_EQ(number("X"), 1);
}

TEST_F(DebuggerTest, LinesInsertedAboveWhilePausedKeepTheStatementAndTheForLoop) {
  load(QStringLiteral("FOR i = 1 TO 3\n  PRINT i\nNEXT\n"));
  toggle_breakpoint(2);
  menu(menu_run);
  ASSERT_TRUE(until_paused());
  insert_at_start(QStringLiteral("' one\n' two\n"));
  ASSERT_TRUE(has_breakpoint(4));
  menu(menu_run);
  ASSERT_TRUE(until_paused());
  EXPECT_EQ(status_text, QStringLiteral("Breakpoint at line 4 - Run to continue, or step"));
  // One PRINT has run since the edit, in the loop's first pass, and NEXT found its way back to the
  // moved body for the second.
  EXPECT_EQ(console_trimmed(), QStringList{QStringLiteral("1")});
  menu(menu_clear_all_breakpoints);
  menu(menu_run);
  ASSERT_TRUE(until_stopped());
  EXPECT_EQ(console_trimmed(), (QStringList{"1", "2", "3"}));
}

TEST_F(DebuggerTest, AnEditWhilePausedMovesTheGosubReturnAndTheReadPosition) {
  load(QStringLiteral("GOSUB 10\nREAD a : PRINT a\nEND\n10 READ b\nPRINT b\nRETURN\nDATA 5, 6\n"));
  toggle_breakpoint(5);
  menu(menu_run);
  ASSERT_TRUE(until_paused());
  // A new DATA statement in front: READ still goes on with the 6.
  insert_at_start(QStringLiteral("DATA 99\n"));
  menu(menu_clear_all_breakpoints);
  menu(menu_run);
  ASSERT_TRUE(until_stopped());
  EXPECT_EQ(status_text, QStringLiteral("Program ended (END)"));
  EXPECT_EQ(console_trimmed(), (QStringList{"5", "6"}));
}

TEST_F(DebuggerTest, AnEditThatBreaksTheBlocksKeepsTheRunPausedUntilMended) {
  load(QStringLiteral("x = 1\ny = 2\nPRINT x + y\n"));
  toggle_breakpoint(2);
  menu(menu_run);
  ASSERT_TRUE(until_paused());
  const QString good = get_program_text();
  // A DO without a LOOP leaves the blocks unmatched. Run then refuses to continue, but it must not
  // end the run either.
  insert_at_start(QStringLiteral("DO\n"));
  menu(menu_run);
  EXPECT_TRUE(paused);
  EXPECT_EQ(status_text, QStringLiteral("Fix the error, then press Run or Step again"));
  // The old table still runs once the text is mended.
  load(good);
  menu(menu_run);
  ASSERT_TRUE(until_stopped());
  EXPECT_EQ(console_trimmed(), QStringList{QStringLiteral("3")});
}

TEST_F(DebuggerTest, HoldersInTheLibraryKeepTheirStatement) {
  library_text = QStringLiteral("SUB Lib\n  q = 1\n  q = 2\nEND SUB\n");
  load(QStringLiteral("Lib\nPRINT q\n"));
  // The run starts at the library's SUB header; two steps enter the SUB.
  for (int press = 0; press < 3; ++press) {
    menu(menu_step);
    ASSERT_TRUE(until_paused());
  }
  // Library statements carry negative source lines, which tells them apart from the lines in the
  // code window.
  ASSERT_LT(statement_table[static_cast<size_t>(current_statement)].source_line, 0);
  const int64_t in_library = current_statement;
  insert_at_start(QStringLiteral("' note\n"));
  menu(menu_step_into);
  ASSERT_TRUE(until_paused());
  // The insertion changes the code window's text only, so the place in the library holds and one
  // statement further is simply the next index.
  EXPECT_EQ(current_statement, in_library + 1);
  menu(menu_run);
  ASSERT_TRUE(until_stopped());
  EXPECT_EQ(console_trimmed(), QStringList{QStringLiteral("2")});
  library_text.clear();
}

TEST_F(DebuggerTest, StopEndsTheRunFromEveryPausedState) {
  struct Row {
    const char* program;
    int how;  // 0 breakpoint on line 2, 1 first step, 2 Pause while waiting for INPUT, 3 Step Over
  } rows[] = {
      {"x = 1\ny = 2\n", 0}, {"x = 1\ny = 2\n", 1}, {"INPUT a\n", 2}, {"x = 1\ny = 2\nz = 3\n", 3}};
  for (const Row& row : rows) {
    load(QString::fromUtf8(row.program));
    if (row.how == 0) toggle_breakpoint(2);
    // Rows 0 and 2 begin with Run; the other two begin with Step, which pauses before the first
    // statement.
    menu(row.how == 0 || row.how == 2 ? menu_run : menu_step);
    if (row.how == 2) {
      // State 3 is the wait for INPUT. Pause is pressed only once it is reached, so that Stop is
      // tried from a pause that interrupted an input.
      ASSERT_TRUE(run_passes_until([] { return run_state == 3; }));
      menu(menu_pause);
    }
    if (row.how == 3) menu(menu_step_over);
    ASSERT_TRUE(until_paused()) << row.program;
    menu(menu_stop);
    EXPECT_EQ(run_state, 0) << row.program;
    EXPECT_EQ(status_text, QStringLiteral("Stopped"));
    EXPECT_FALSE(paused);
    // 0 means that no line is marked.
    EXPECT_EQ(marked_source_line, 0);
    clear_all_breakpoints();
  }
}

TEST_F(DebuggerTest, TraceListShowsTheLastLinesOncePerLineRun) {
  load(QStringLiteral("x = 0\n10 x = x + 1 : IF x < 2 THEN GOTO 10\ny = 1\nTRACE LIST 4\n"));
  menu(menu_run);
  ASSERT_TRUE(until_stopped());
  EXPECT_EQ(console_trimmed(), QStringList{QStringLiteral("[2][2][3][4]")});
}

TEST_F(DebuggerTest, TraceListRefusesCountsOutsideTheRing) {
  // 0 and 257 lie just outside the permitted 1 to 256.
  for (const char* count : {"0", "257", "300"}) {
    load(QStringLiteral("TRACE LIST ") + QLatin1String(count) + u'\n');
    menu(menu_run);
    ASSERT_TRUE(until_stopped());
    EXPECT_EQ(status_text, QStringLiteral("Error in line 1: TRACE LIST: 1 to 256 lines")) << count;
  }
  load(QStringLiteral("TRACE SOMETIMES\n"));
  menu(menu_run);
  ASSERT_TRUE(until_stopped());
  EXPECT_EQ(status_text, QStringLiteral("Error in line 1: Expected TRACE ON, TRACE OFF or TRACE LIST n"));
  load(QStringLiteral("TRACE ON now\n"));
  menu(menu_run);
  ASSERT_TRUE(until_stopped());
  EXPECT_TRUE(status_text.startsWith(QStringLiteral("Error in line 1: Syntax error"))) << status_text.toStdString();
}

TEST_F(DebuggerTest, TraceOnPrintsEachLineInBrackets) {
  load(QStringLiteral("TRACE ON\na = 1 : b = 2\nTRACE OFF\nc = 3\n"));
  menu(menu_run);
  ASSERT_TRUE(until_stopped());
  EXPECT_EQ(console_trimmed(), QStringList{QStringLiteral("[2][3]")});
}

TEST_F(DebuggerTest, TraceOnEndsWithItsRun) {
  load(QStringLiteral("TRACE ON\na = 1\n"));
  menu(menu_run);
  ASSERT_TRUE(until_stopped());
  EXPECT_EQ(trace_command_on, 0);
  load(QStringLiteral("b = 2\nPRINT b\n"));
  menu(menu_run);
  ASSERT_TRUE(until_stopped());
  // The second run starts with a clear console and is not traced.
  EXPECT_EQ(console_trimmed(), QStringList{QStringLiteral("2")});
}

const QString three_lines = QStringLiteral("a = 1\nb = 2\nc = 3\n");

TEST_F(DebuggerTest, CountFollowsTogglesClearAllAndNewText) {
  load(three_lines);
  struct Step {
    int toggle_line;  // 0: Clear All
    int64_t count;
  };
  const Step steps[] = {{2, 1}, {3, 2}, {2, 1}, {0, 0}, {1, 1}, {1, 0}, {2, 1}};
  for (const Step& step : steps) {
    if (step.toggle_line > 0)
      toggle_breakpoint(step.toggle_line);
    else
      clear_all_breakpoints();
    EXPECT_EQ(breakpoint_count, step.count) << "after line " << step.toggle_line;
    count_breakpoints();
    EXPECT_EQ(breakpoint_count, step.count) << "counted again after line " << step.toggle_line;
  }
  // New text drops every marker; counting again agrees.
  load(QStringLiteral("x = 1\ny = 2\n"));
  count_breakpoints();
  EXPECT_EQ(breakpoint_count, 0);
  EXPECT_FALSE(has_breakpoint(2));
}

TEST_F(DebuggerTest, NoBreakpointRunsThroughToTheEnd) {
  load(three_lines);
  menu(menu_run);
  ASSERT_TRUE(run_passes_until([] { return run_state == 0; }));
  EXPECT_EQ(status_text, QStringLiteral("Program finished"));
}

// A reload puts markers back through the code window, not through Toggle:
// the run still stops at them.
TEST_F(DebuggerTest, MarkerPutBackByTheCodeWindowStopsTheRun) {
  load(three_lines);
  set_breakpoint_marker(2, 1);
  menu(menu_run);
  ASSERT_TRUE(until_paused());
  EXPECT_EQ(status_text, QStringLiteral("Breakpoint at line 2 - Run to continue, or step"));
}

TEST_F(DebuggerTest, BreakpointSetWhileRunningStopsTheRun) {
  load(endless_loop);
  menu(menu_run);
  for (int pass = 0; pass < 5; ++pass) main_loop_pass();
  ASSERT_NE(run_state, 0);
  // The run is under way with no breakpoint at all, so it has to notice one that appears later.
  EXPECT_EQ(breakpoint_count, 0);
  toggle_breakpoint(3);
  ASSERT_TRUE(until_paused());
  EXPECT_EQ(status_text, QStringLiteral("Breakpoint at line 3 - Run to continue, or step"));
}

// A loop whose body of blocks its NEXT runs as one unit: a breakpoint set
// on a line inside a CASE while the loop runs stops there, with the loop
// as that line's pass leaves it; stepping on runs the next statements one
// by one.
TEST_F(DebuggerTest, BreakpointSetWhileALoopBodyRunsAsOneUnitStopsInsideIt) {
  load(QStringLiteral("DO\n"
                      "  FOR i = 1 TO 1000\n"
                      "    k = i MOD 3\n"
                      "    SELECT CASE k\n"
                      "      CASE 0\n"
                      "        a = a + 1\n"
                      "      CASE ELSE\n"
                      "        b = b + 1\n"
                      "    END SELECT\n"
                      "    IF k = 2 THEN\n"
                      "      c = c + 1\n"
                      "    ENDIF\n"
                      "  NEXT i\n"
                      "LOOP\n"));
  menu(menu_run);
  for (int pass = 0; pass < 5; ++pass) main_loop_pass();
  ASSERT_EQ(run_state, 1);
  toggle_breakpoint(11);
  ASSERT_TRUE(until_paused());
  EXPECT_EQ(status_text, QStringLiteral("Breakpoint at line 11 - Run to continue, or step"));
  EXPECT_EQ(marked_source_line, 11);
  EXPECT_EQ(number("K"), 2);
  // When the breakpoint takes effect depends on timing, so the exact pass is unknown; only i MOD 3
  // = 2 is certain. Such an i is at most 998, so the step over NEXT always has another pass to go
  // to.
  const double i = number("I");
  EXPECT_EQ(static_cast<int64_t>(i) % 3, 2);
  const double c = number("C");
  toggle_breakpoint(11);
  QList<int64_t> lines;
  for (int steps = 0; steps < 4; ++steps) {
    menu(menu_step);
    ASSERT_TRUE(until_paused());
    lines << marked_source_line;
  }
  EXPECT_EQ(lines, (QList<int64_t>{12, 13, 3, 4}));
  EXPECT_EQ(number("C"), c + 1);
  EXPECT_EQ(number("I"), i + 1);
  // The outer DO has no exit, so the run has to be stopped from here.
  stop_program();
}

// On the compiled path: the statements stopped at have run before, so they
// run from their compiled forms.
TEST_F(DebuggerTest, BreakpointInALoopStopsEveryPassOfItsCompiledStatements) {
  load(QStringLiteral("total = 0\nFOR i = 1 TO 4\n  total = total + i\nNEXT i\nPRINT total\n"));
  toggle_breakpoint(3);
  menu(menu_run);
  ASSERT_TRUE(until_paused());
  EXPECT_EQ(number("I"), 1);
  for (int pass = 2; pass <= 4; ++pass) {
    // The first stop is left out of the count, since the loop's statements have not run before it.
    const int64_t compiled_before = compiled_statements_run;
    menu(menu_run);
    ASSERT_TRUE(until_paused()) << pass;
    EXPECT_EQ(marked_source_line, 3);
    EXPECT_EQ(number("I"), pass);
    // The stop comes before the addition, so TOTAL holds the sum of the earlier passes: at pass 3
    // it is 3 * 2 / 2 = 3, which is 1 + 2.
    EXPECT_EQ(number("TOTAL"), pass * (pass - 1) / 2);
    // The assignment and the NEXT, both compiled.
    EXPECT_EQ(compiled_statements_run - compiled_before, 2);
  }
  menu(menu_run);
  ASSERT_TRUE(until_stopped());
  EXPECT_EQ(console_trimmed(), QStringList{QStringLiteral("10")});
}

// Stepping through a SELECT whose CASEs have run before stops where the
// text path stops, CASE by CASE, and counts the same statements.
TEST_F(DebuggerTest, StepsThroughACompiledSelectStopWhereTheTextPathStops) {
  const QString program = QStringLiteral(
      "FOR i = 1 TO 2\n"
      "  SELECT CASE i * 3\n"
      "    CASE 1, 2\n"
      "      PRINT \"low\"\n"
      "    CASE 6\n"
      "      n = n + 6\n"
      "    CASE ELSE\n"
      "      n = n + 1\n"
      "  END SELECT\n"
      "NEXT i\n"
      "PRINT n\n");
  // Runs the program with or without the compiler, goes through i = 1 at full speed so that the
  // SELECT has run once, and then collects the lines stepped on for i = 2. It checks with EXPECT
  // because the ASSERT macros need a function that returns void.
  auto stepped_lines = [&](bool compiled, int64_t& counted) {
    compiler_enabled = compiled;
    load(program);
    toggle_breakpoint(2);
    menu(menu_run);
    EXPECT_TRUE(until_paused());
    menu(menu_run);
    EXPECT_TRUE(until_paused());
    EXPECT_EQ(number("I"), 2);
    toggle_breakpoint(2);
    QList<int64_t> lines;
    // The limit of 20 steps ends the loop even if the run does not.
    for (int steps = 0; run_state != 0 && steps < 20; ++steps) {
      menu(menu_step);
      if (!until_paused()) break;
      lines << marked_source_line;
    }
    counted = statement_counter;
    compiler_enabled = true;
    return lines;
  };
  int64_t compiled_count = 0, text_count = 0;
  const int64_t compiled_before = compiled_statements_run;
  const QList<int64_t> compiled = stepped_lines(true, compiled_count);
  EXPECT_GT(compiled_statements_run, compiled_before);
  const QList<int64_t> text = stepped_lines(false, text_count);
  EXPECT_EQ(compiled, text);
  EXPECT_EQ(compiled_count, text_count);
  // With i = 2 the SELECT tests 6, so the steps visit CASE 6 and its statement but neither of the
  // other bodies.
  EXPECT_TRUE(compiled.contains(5) && compiled.contains(6) && !compiled.contains(4) && !compiled.contains(8));
  // The console holds the second run's output alone: CASE ELSE added 1 for i = 1 and CASE 6 added
  // 6, which makes 7.
  EXPECT_EQ(console_trimmed(), QStringList{QStringLiteral("7")});
}

// A FUNCTION called from a compiled assignment pauses at its breakpoint
// inside the call; cleared there, the loop finishes with every result.
TEST_F(DebuggerTest, BreakpointInsideAFunctionCalledFromACompiledAssignment) {
  load(QStringLiteral("FOR i = 1 TO 3\n  s = s + Sq(i)\nNEXT i\nPRINT s\nEND\n"
                      "FUNCTION Sq(n)\n  Sq = n * n\nEND FUNCTION\n"));
  int pauses = 0;
  double seen_i = 0;
  QTimer timer;
  QObject::connect(&timer, &QTimer::timeout, [&] {
    if (function_pause_depth == 0) return;
    ++pauses;
    seen_i = number("I");
    // Removes the breakpoint from within the pause, so the calls for i = 2 and i = 3 run through.
    // That gives one pause and a sum of 1 + 4 + 9 = 14.
    toggle_breakpoint(7);
    post_menu_event(window_main, menu_run);
  });
  timer.start(1);
  toggle_breakpoint(7);
  menu(menu_run);
  ASSERT_TRUE(until_stopped());
  EXPECT_EQ(pauses, 1);
  EXPECT_EQ(seen_i, 1);
  EXPECT_EQ(console_trimmed(), QStringList{QStringLiteral("14")});
}

TEST_F(DebuggerTest, BreakpointSetDuringADeepRecursionStopsInsideIt) {
  load(QStringLiteral("PRINT Fib(25)\nEND\nFUNCTION Fib(n)\n"
                      "  IF n < 2 THEN Fib = n ELSE Fib = Fib(n - 1) + Fib(n - 2)\nEND FUNCTION\n"));
  bool set = false;
  int pauses = 0;
  int64_t depth_seen = 0;
  QString status_seen;
  QTimer timer;
  QObject::connect(&timer, &QTimer::timeout, [&] {
    // The timer works in two stages. This one waits until the recursion is at least two calls deep
    // before setting the breakpoint; a later firing finds the pause, notes it, removes the
    // breakpoint and resumes.
    if (!set && function_pause_depth == 0 && call_depth >= 2) {
      toggle_breakpoint(4);
      set = true;
      return;
    }
    if (function_pause_depth == 0) return;
    ++pauses;
    depth_seen = call_depth;
    status_seen = status_text;
    toggle_breakpoint(4);
    post_menu_event(window_main, menu_run);
  });
  timer.start(1);
  menu(menu_run);
  ASSERT_TRUE(until_stopped());
  ASSERT_TRUE(set);
  EXPECT_EQ(pauses, 1);
  EXPECT_GE(depth_seen, 1);
  EXPECT_TRUE(status_seen.startsWith(QStringLiteral("Breakpoint at line 4 inside FUNCTION FIB")))
      << status_seen.toStdString();
  // The interrupted calls must all return their proper results, or the total would not be Fib(25)
  // = 75025.
  EXPECT_EQ(console_trimmed(), QStringList{QStringLiteral("75025")});
}

TEST(SplitLines, FinalLineFeedAddsNoLine) {
  // A line feed ends a line and does not begin another: "a\n" is one line and "\n" one empty line,
  // while "a\n\nb" has an empty line in the middle and counts 3. Empty text has no lines.
  struct Row {
    const char* text;
    int64_t count;
  } rows[] = {{"", 0}, {"a", 1}, {"a\n", 1}, {"a\n\nb", 3}, {"\n", 1}};
  for (const Row& row : rows) {
    QStringList lines;
    EXPECT_EQ(split_lines(QString::fromUtf8(row.text), lines), row.count) << row.text;
    EXPECT_EQ(lines.size(), row.count);
  }
}

}  // namespace
}  // namespace tarvelo
