/*
 * Runs whole programs through the editor and the run loop and checks what they leave: console
 * lines, status text, message boxes, error record and counters. Tests of a finished result use
 * run_program(); tests of slices, pauses, tracing and stopping call start() and then step with
 * run_slice() and the virtual clock. The last two tests run the same programs twice, with
 * compiler_enabled on and off, and expect the same trail from both. They depend on the counters
 * and the trace ring being global and going on from one run to the next.
 */
#include "run_fixture.h"
#include "interpreter/statement_compiler.h"
#include "interpreter/calls.h"

using namespace tarvelo;
using tarvelo_test::RunFixture;

namespace {

using RunTest = RunFixture;

// Puts each copy on its own line, so for a statement without colons the copy number is also its
// statement number and source line.
QString repeated_program(const QString& statement, int count) {
  QString text;
  for (int i = 0; i < count; ++i) text += statement + u'\n';
  return text;
}

TEST_F(RunTest, OneStatementPrintsAndFinishes) {
  run_program({"PRINT \"hello\""});
  EXPECT_EQ(lines(), QStringList{"hello"});
  EXPECT_EQ(status_text, "Program finished");
  EXPECT_EQ(run_state, 0);
  // The input box served as the key box during the run; its label and disabled state must come
  // back at the end.
  EXPECT_EQ(console_input_label, "Input:");
  EXPECT_EQ(console_input_enabled, 0);
}

// No slice has run yet: the first statement is still to come, and timer_base holds the moment of
// the start.
TEST_F(RunTest, StartShowsRunningAndKeyBox) {
  start("PRINT 1\n");
  EXPECT_EQ(run_state, 1);
  EXPECT_EQ(current_statement, 1);
  EXPECT_EQ(status_text, "Running   (Pause / Break on the toolbar, Esc = Break, Shift+F5 = Stop)");
  EXPECT_EQ(console_input_label, "Keys:");
  EXPECT_EQ(console_input_enabled, 1);
  EXPECT_EQ(timer_base, milliseconds_now());
}

TEST_F(RunTest, EmptyProgramHasNothingToRun) {
  console_add_line("old");
  run_program({"' only a comment"});
  EXPECT_EQ(status_text, "Nothing to run");
  EXPECT_EQ(run_state, 0);
}

TEST_F(RunTest, RunClearsTheConsoleAndThePendingLine) {
  console_add_line("old");
  // Left in place, the half line could end up in front of the first text the new run prints.
  pending_console_line = "half";
  run_program({"PRINT \"new\""});
  EXPECT_EQ(lines(), QStringList{"new"});
}

TEST_F(RunTest, EndStatementEndsTheRun) {
  run_program({"PRINT \"a\"", "END", "PRINT \"b\""});
  EXPECT_EQ(lines(), QStringList{"a"});
  // END has a status of its own; running off the last statement gives "Program finished" instead.
  EXPECT_EQ(status_text, "Program ended (END)");
}

// 5000 statements take slices of 2000, 2000 and 1000. current_statement names the next one to run,
// hence 2001 after the first slice.
TEST_F(RunTest, SliceStopsAfterTwoThousandStatements) {
  start(repeated_program("A = A + 1", 5000));
  run_slice();
  EXPECT_EQ(statement_counter, 2000);
  EXPECT_EQ(current_statement, 2001);
  EXPECT_EQ(run_state, 1);
  finish();
  EXPECT_EQ(statement_counter, 5000);
  EXPECT_EQ(global_number("A"), 5000);
  EXPECT_EQ(status_text, "Program finished");
}

TEST_F(RunTest, HundredThousandPrintedLinesKeepTwoThousand) {
  // That is 100001 statements, or 51 slices of two thousand, well inside the slice limit of
  // finish().
  start(repeated_program("PRINT \"line\"", 100000) + "PRINT \"last\"\n");
  finish();
  EXPECT_EQ(status_text, "Program finished");
  EXPECT_EQ(console_lines.size(), console_line_limit);
  EXPECT_EQ(console_lines.last(), "last");
}

TEST_F(RunTest, SliceReturnsOnceMoreThanTwentyMillisecondsHavePassed) {
  start(repeated_program("A = Slow()", 20) + "FUNCTION Slow()\n  PAUSE 5\n  Slow = 1\nEND FUNCTION\n");
  run_slice();
  EXPECT_EQ(run_state, 1);
  // The PAUSE inside the function moves the virtual clock by 5 ms a call. After four calls exactly
  // 20 ms have passed, which is not yet more than 20; the fifth makes 25, so the slice returns
  // with statement 6 next.
  EXPECT_EQ(current_statement, 6);
  finish();
  EXPECT_EQ(status_text, "Program finished");
}

TEST_F(RunTest, PauseWaitsUntilItsTime) {
  start("PAUSE 100\nPRINT \"after\"\n");
  run_slice();
  EXPECT_EQ(run_state, 2);
  // The run has already moved on to the PRINT while it waits, so the end of the pause does not run
  // PAUSE again.
  EXPECT_EQ(current_statement, 2);
  advance_virtual_clock(99);
  run_slice();
  EXPECT_EQ(run_state, 2);
  EXPECT_TRUE(lines().isEmpty());
  advance_virtual_clock(1);
  run_slice();
  EXPECT_EQ(lines(), QStringList{"after"});
  EXPECT_EQ(status_text, "Program finished");
}

// Steps the virtual clock 10 ms at a time; gives the time the console first
// held the line, or -1.
int64_t time_until_line(const QString& line, int64_t limit_ms) {
  int64_t start = milliseconds_now();
  while (milliseconds_now() - start < limit_ms && run_state != 0) {
    // The slice comes before the clock step, so work already due is credited to the present time.
    // With steps of 10 ms a line can be seen up to 10 ms late, which the callers' ranges allow
    // for.
    run_slice();
    if (console_lines.contains(line)) return milliseconds_now() - start;
    advance_virtual_clock(10);
  }
  return console_lines.contains(line) ? milliseconds_now() - start : -1;
}

TEST_F(RunTest, InterruptCutsAPauseShortAndThePauseGoesOn) {
  // END stands before the handler so that the main program does not run on into it.
  start("SETTICK 300, tick\nPAUSE 1000\nPRINT \"done\"\nEND\ntick: PRINT \"tick\"\nIRETURN\n");
  int64_t tick_at = time_until_line("tick", 2000);
  EXPECT_GE(tick_at, 300);
  EXPECT_LE(tick_at, 310);
  // Still state 2 after the handler has returned: the main program has gone back to its pause.
  EXPECT_EQ(run_state, 2);
  // The first call returned without moving the clock, so the second counts on from tick_at and the
  // sum is measured from the start of the run. A pause begun afresh after the tick would end near
  // 1300, not 1000.
  int64_t done_at = tick_at + time_until_line("done", 2000);
  EXPECT_GE(done_at, 1000);
  EXPECT_LE(done_at, 1020);
  EXPECT_EQ(status_text, "Program ended (END)");
}

TEST_F(RunTest, TraceModeRunsOneStatementPerQuarterSecond) {
  ide_trace = 1;
  start("A = 1\nA = 2 : A = 3\n");
  run_slice();
  EXPECT_EQ(statement_counter, 1);
  EXPECT_EQ(status_text, "Trace: line 1");
  EXPECT_EQ(marked_source_line, 1);
  advance_virtual_clock(249);
  run_slice();
  EXPECT_EQ(statement_counter, 1);
  advance_virtual_clock(1);
  run_slice();
  EXPECT_EQ(statement_counter, 2);
  EXPECT_EQ(status_text, "Trace: line 2");
  advance_virtual_clock(250);
  run_slice();
  EXPECT_EQ(global_number("A"), 3);
  ide_trace = 0;
}

TEST_F(RunTest, RuntimeErrorEndsTheRunWithItsLine) {
  run_program({"PRINT \"before\";", "A = 1", "ERROR \"boom\"", "PRINT \"never\""});
  EXPECT_EQ(status_text, "Error in line 3: boom");
  // The semicolon left "before" as a pending line; the end by error still brings it to the
  // console.
  EXPECT_EQ(lines(), QStringList{"before"});
  EXPECT_EQ(marked_source_line, 3);
  ASSERT_EQ(shown_boxes.size(), 1u);
  EXPECT_EQ(shown_boxes[0].kind, box_error);
  EXPECT_EQ(shown_boxes[0].icon, icon_error);
  EXPECT_EQ(shown_boxes[0].title, "Tarvelo - Error");
  EXPECT_EQ(shown_boxes[0].text, "Line 3:\n    ERROR \"boom\"\n\nboom");
  EXPECT_EQ(run_state, 0);
}

TEST_F(RunTest, SecondStatementOfALineReportsThatLine) {
  run_program({"A = 1", "B = 2 : ERROR \"x\""});
  EXPECT_EQ(status_text, "Error in line 2: x");
  ASSERT_EQ(shown_boxes.size(), 1u);
  // The box quotes the failing statement alone, without the B = 2 that shares its line.
  EXPECT_EQ(shown_boxes[0].text, "Line 2:\n    ERROR \"x\"\n\nx");
}

TEST_F(RunTest, OnErrorSkipIgnoresOnlyTheNextStatement) {
  run_program({"ON ERROR SKIP", "ERROR \"first\"", "PRINT \"on\"", "ERROR \"second\""});
  EXPECT_EQ(lines(), QStringList{"on"});
  EXPECT_EQ(mm_errno, 16);
  // The record still tells of the skipped error: the one that ends the run goes to the status line
  // and does not replace it.
  EXPECT_EQ(mm_errmsg, "first");
  EXPECT_EQ(mm_errline, 2);
  EXPECT_EQ(status_text, "Error in line 4: second");
}

// A statement without an error uses up the count too: A = 1, 2 and 3 spend it, so the ERROR after
// them ends the run. Since no error was skipped, mm_errno stays 0.
TEST_F(RunTest, OnErrorSkipCountsStatementsWithoutErrors) {
  run_program({"ON ERROR SKIP 3", "A = 1", "A = 2", "A = 3", "ERROR \"stops\""});
  EXPECT_EQ(status_text, "Error in line 5: stops");
  EXPECT_EQ(mm_errno, 0);
}

// Both errors fall within the count, and the later one overwrites the record of the first.
TEST_F(RunTest, OnErrorSkipCountCoversTheErrorsInside) {
  run_program({"ON ERROR SKIP 2", "ERROR \"one\"", "ERROR \"two\"", "PRINT \"done\""});
  EXPECT_EQ(lines(), QStringList{"done"});
  EXPECT_EQ(mm_errmsg, "two");
  EXPECT_EQ(mm_errline, 3);
  EXPECT_EQ(status_text, "Program finished");
}

// IGNORE has no count, so it holds until ABORT; the record keeps "b", the last error that was
// ignored.
TEST_F(RunTest, OnErrorIgnoreUntilAbort) {
  run_program({"ON ERROR IGNORE", "ERROR \"a\"", "ERROR \"b\"", "PRINT \"going\"", "ON ERROR ABORT",
               "ERROR \"c\""});
  EXPECT_EQ(lines(), QStringList{"going"});
  EXPECT_EQ(mm_errmsg, "b");
  EXPECT_EQ(status_text, "Error in line 6: c");
}

// The second error comes after CLEAR and is still ignored, which shows that CLEAR touches the
// record and leaves the mode alone.
TEST_F(RunTest, OnErrorClearKeepsTheMode) {
  run_program({"ON ERROR IGNORE", "ERROR \"a\"", "ON ERROR CLEAR", "PRINT \"x\"", "ERROR \"b\""});
  EXPECT_EQ(status_text, "Program finished");
  EXPECT_EQ(mm_errmsg, "b");
  EXPECT_EQ(mm_errline, 5);
}

TEST_F(RunTest, OnErrorClearEmptiesTheRecordButNotTheLine) {
  run_program({"ON ERROR IGNORE", "ERROR \"a\"", "ON ERROR CLEAR"});
  EXPECT_EQ(mm_errno, 0);
  EXPECT_EQ(mm_errmsg, "");
  EXPECT_EQ(mm_errline, 2);
}

TEST_F(RunTest, OnErrorFormsRefuseOthersAndTrailingText) {
  // Text left over after a complete form is a syntax error that quotes the leftover, while an
  // unknown or missing form gets the list of valid ones. Keywords match in either case.
  struct Row {
    const char* statement;
    const char* status;
  } rows[] = {
      {"ON ERROR RESUME", "Error in line 1: Use ON ERROR ABORT, IGNORE, SKIP [n] or CLEAR"},
      {"ON ERROR", "Error in line 1: Use ON ERROR ABORT, IGNORE, SKIP [n] or CLEAR"},
      {"ON ERROR ABORT now", "Error in line 1: Syntax error near 'now'"},
      {"ON ERROR SKIP 2 x", "Error in line 1: Syntax error near 'x'"},
      {"on error ignore", "Program finished"},
  };
  for (const Row& row : rows) {
    run_program({row.statement});
    EXPECT_EQ(status_text, row.status) << row.statement;
  }
}

TEST_F(RunTest, RunStartForgetsTheLastRunsErrorRecord) {
  run_program({"ON ERROR IGNORE", "ERROR \"a\""});
  EXPECT_EQ(mm_errno, 16);
  run_program({"PRINT 1"});
  EXPECT_EQ(mm_errno, 0);
  EXPECT_EQ(mm_errmsg, "");
  EXPECT_EQ(mm_errline, 0);
  // The mode is reset as well as the record; otherwise the IGNORE of the first run would hide
  // errors in the second.
  EXPECT_EQ(on_error_mode, 0);
}

TEST_F(RunTest, StopWhileInputWaitsRestoresTheInputBox) {
  start("INPUT A\n");
  // No answers are queued, so finish() returns with the INPUT still waiting.
  finish();
  ASSERT_EQ(run_state, 3);
  EXPECT_EQ(console_input_label, "Input:");
  stop_program();
  EXPECT_EQ(status_text, "Stopped");
  EXPECT_EQ(run_state, 0);
  EXPECT_EQ(console_input_label, "Input:");
  EXPECT_EQ(console_input_enabled, 0);
}

TEST_F(RunTest, StopWhilePausedFlushesThePendingLine) {
  start("PRINT \"half\";\nPAUSE 5000\n");
  run_slice();
  ASSERT_EQ(run_state, 2);
  stop_program();
  EXPECT_EQ(lines(), QStringList{"half"});
  EXPECT_EQ(status_text, "Stopped");
}

// True means no run was active and nothing was changed, not even the status. False means a run was
// active and has been ended with the given status.
TEST_F(RunTest, StopForCommandOnlyActsWhileRunning) {
  EXPECT_TRUE(stop_for_command("Program replaced"));
  EXPECT_EQ(status_text, "");
  start("PAUSE 1000\n");
  run_slice();
  EXPECT_FALSE(stop_for_command("Program replaced"));
  EXPECT_EQ(status_text, "Program replaced");
  EXPECT_EQ(run_state, 0);
}

TEST_F(RunTest, ContinueDoesNothingWhileRunning) {
  start("PRINT 1\nPRINT 2\n");
  int64_t started_at = timer_base;
  advance_virtual_clock(50);
  run_or_continue();
  // A restart would have set timer_base to the present time, 50 ms later.
  EXPECT_EQ(timer_base, started_at);
  EXPECT_EQ(run_state, 1);
}

TEST_F(RunTest, MachineResetForgetsVariables) {
  run_program({"A = 5"});
  EXPECT_EQ(global_number("A"), 5);
  reset_machine_state();
  EXPECT_EQ(find_variable_in_level(0, "A"), nullptr);
}

// A run stopped by an error leaves the scan on the text it failed in,
// which a cache may be all that holds; letting the caches go (as the next
// run and an edit do) must leave the scan a text of its own. Under the
// address sanitizer a scan left dangling fails here.
TEST_F(RunTest, TheScanOutlivesTheCachesItBorrowedFrom) {
  // let_go is the reset that drops the text the row's failure was scanning: a block IF's condition
  // in the first row, the statement after THEN in the second. The expected text keeps the blank
  // before THEN.
  struct Row {
    std::initializer_list<const char*> program;
    void (*let_go)();
    const char* scanned;
  } rows[] = {
      {{"x = 0", "IF 1 / x THEN", "ENDIF"}, reset_control_flow, "1 / x "},
      {{"x = 0", "IF 1 THEN y = 1 / x"}, reset_executor, "y = 1 / x"},
  };
  for (const Row& row : rows) {
    run_program(row.program);
    ASSERT_EQ(status_text.left(8), "Error in") << *row.program.begin();
    // This has to come between the failure and the read below, since the test is about the scan
    // text after its source is gone.
    row.let_go();
    EXPECT_EQ(scan_text(), QString::fromLatin1(row.scanned));
  }
}

// What a run leaves that the user can see beside its console: how many
// statements it counted, where it stopped and the lines TRACE LIST shows.
struct RunTrail {
  int64_t statements = 0;
  int64_t stopped_at = 0;
  QString status;
  std::vector<int64_t> ring;
};

// Where the run stands after its statements, the trace ring newest first.
RunTrail run_trail(int64_t statements) {
  RunTrail trail{statements, current_statement, status_text, {}};
  // trace_head is the slot to be written next, so the newest entry lies just before it. With
  // trace_head at 1, k = 0 reads slot 0 and k = 1 wraps round to the last slot; adding
  // trace_ring_size keeps the index from going negative.
  for (int k = 0; k < trace_count; ++k)
    trail.ring.push_back(trace_ring[static_cast<size_t>((trace_head - 1 - k + trace_ring_size) % trace_ring_size)]);
  return trail;
}

// Statements that run on into the next ones (a SELECT into its CASEs, a
// false IF into its ELSEIFs, a CASE body into END SELECT, NEXT into a
// straight body) count, trace and stop as the text path does, slice by
// slice; a slice never runs past its two thousand statements.
TEST_F(RunTest, StatementsRunOnCountAndTraceAsTheTextPath) {
  // Several programs are built to fail late. In the fifth, CASE i / (i - 300) is first evaluated
  // once i passes 250 and divides by zero on the last pass, i = 300. In the sixth, i = 350 gives k
  // = 2, so CASE ELSE runs and divides by i - 350 = 0. An error there shows whether both paths
  // stop at the same statement with the same count.
  const char* const programs[] = {
      "FOR i = 1 TO 900\n  k = i MOD 7\n  SELECT CASE k\n    CASE 0\n      a = a + 1\n"
      "    CASE 1, 2\n      b = b + 1\n    CASE 3 TO 5\n      c = c + 1\n    CASE ELSE\n"
      "      d = d + 1\n  END SELECT\n  IF k = 0 THEN\n    a = a + 2\n  ELSEIF k = 1 THEN\n"
      "    b = b + 2\n  ELSEIF k < 5 THEN\n    c = c + 2\n  ELSE\n    d = d + 2\n  ENDIF\nNEXT i\n"
      "PRINT a; b; c; d\n",
      "N = 3000\nDIM f%(N)\nFOR i = 2 TO N\n  IF f%(i) = 0 THEN\n    c = c + 1\n"
      "    FOR j = i + i TO N STEP i\n      f%(j) = 1\n    NEXT j\n  ENDIF\nNEXT i\nPRINT c\n",
      "DIM g(40, 40)\nFOR i = 0 TO 40\n  FOR j = 0 TO 40\n    g(j, i) = i * j : s = s + 1\n"
      "    IF g(j, i) > 100 THEN t = t + 1\n  NEXT j\nNEXT i\nPRINT s; t\n",
      "DIM a(500)\nFOR j = 1 TO 900\n  a(j) = j\nNEXT j\n",
      "FOR i = 1 TO 300\n  SELECT CASE i\n    CASE 1 TO 250\n      n = n + 1\n"
      "    CASE i / (i - 300)\n  END SELECT\nNEXT i\n",
      // Loop bodies of blocks run as one unit: an error deep in a later pass,
      // a GOTO inside the body and one out of it, a DO loop inside, a string
      // selector, a nested FOR, and an ON ERROR SKIP whose count runs out
      // inside the loop before a second error stops it.
      "FOR i = 1 TO 400\n  k = i MOD 4\n  IF k = 0 THEN\n    a = a + 1\n  ELSE\n"
      "    SELECT CASE k\n      CASE 1\n        b = b + 1\n      CASE ELSE\n        c = c + 10 / (i - 350)\n"
      "    END SELECT\n  ENDIF\nNEXT i\nPRINT a; b; c\n",
      "FOR i = 1 TO 500\n  IF i MOD 3 = 0 THEN GOTO skip\n  s = s + i\nskip:\n  t = t + 1\n"
      "  IF i = 450 THEN GOTO out\nNEXT i\nout:\nPRINT s; t; i\n",
      "FOR i = 1 TO 300\n  j = 0\n  DO WHILE j < i MOD 4\n    j = j + 1\n    s = s + j\n  LOOP\nNEXT i\nPRINT s\n",
      "FOR i = 1 TO 300\n  k$ = CHR$(65 + i MOD 3)\n  SELECT CASE k$\n    CASE \"A\"\n      a = a + 1\n"
      "    CASE \"B\", \"C\"\n      b = b + 1\n  END SELECT\nNEXT i\nPRINT a; b\n",
      "FOR i = 1 TO 60\n  SELECT CASE i MOD 2\n    CASE 0\n      FOR j = 1 TO 5\n"
      "        IF j > 2 THEN s = s + j ELSE t = t + 1\n      NEXT j\n    CASE ELSE\n      u = u + 1\n"
      "  END SELECT\nNEXT i\nPRINT s; t; u\n",
      "ON ERROR SKIP 12\nFOR i = 1 TO 300\n  SELECT CASE i\n    CASE 1, 250\n      y = 1 / (i - i)\n"
      "    CASE ELSE\n      s = s + i\n  END SELECT\nNEXT i\nPRINT s\n",
  };
  // Runs one program on the chosen path and notes the statements run so far after each slice.
  // statement_counter goes on from run to run, so figures are taken relative to its value at the
  // start. compiler_enabled is set back to true before returning, so later tests run compiled
  // again.
  auto run_with = [&](const char* program, bool compiled, std::vector<int64_t>& slices) {
    compiler_enabled = compiled;
    console_lines.clear();
    const int64_t counted_before = statement_counter;
    start(QString::fromUtf8(program));
    // Programs here neither pause nor ask for input, so a state other than 1 means the run is
    // over.
    for (int i = 0; i < 100 && run_state == 1; ++i) {
      run_slice();
      slices.push_back(statement_counter - counted_before);
    }
    compiler_enabled = true;
    return run_trail(statement_counter - counted_before);
  };
  for (const char* program : programs) {
    std::vector<int64_t> compiled_slices, text_slices;
    const int64_t compiled_before = compiled_statements_run;
    const RunTrail compiled = run_with(program, true, compiled_slices);
    // Copied now, because the next run clears the console.
    const QStringList compiled_console = lines();
    // Without this the test could pass with nothing compiled, comparing the text path with itself.
    EXPECT_GT(compiled_statements_run, compiled_before) << program;
    const RunTrail text = run_with(program, false, text_slices);
    EXPECT_EQ(compiled_console, lines()) << program;
    EXPECT_EQ(compiled.statements, text.statements) << program;
    EXPECT_EQ(compiled.stopped_at, text.stopped_at) << program;
    EXPECT_EQ(compiled.status, text.status) << program;
    EXPECT_EQ(compiled.ring, text.ring) << program;
    // Shorter runs end inside their first slice and have no full slice to compare.
    if (compiled.statements > slice_statement_limit) EXPECT_EQ(compiled_slices.front(), slice_statement_limit) << program;
  }
}

// Procedures of numbers run their bodies off the statement path: the
// statements they run are counted, traced and end where the text path's do,
// with the same console, errors included, slice by slice.
TEST_F(RunTest, FunctionsOfNumbersCountAndTraceAsTheTextPath) {
  // The arguments reach both sides of the branches: i MOD 17 - 4 runs from -4 to 12, so Clamp cuts
  // at 0 and at 10. Inverse(-1) divides by 2 * -1 + 2 = 0 inside a function, and 60 / r fails at r
  // = 0 while a SUB's argument is being worked out. AddTo, Scale and Bump change the caller's
  // variable through their first parameter, including the integer i%.
  const char* const programs[] = {
      "PRINT Fib(16)\nEND\nFUNCTION Fib(n)\n  IF n < 2 THEN Fib = n ELSE Fib = Fib(n - 1) + Fib(n - 2)\n"
      "END FUNCTION\n",
      "FOR i = 1 TO 300\n  s = s + Clamp(i MOD 17 - 4) * Twice(i)\nNEXT i\nPRINT s\nEND\n"
      "FUNCTION Clamp(v)\n  Clamp = v\n  IF v > 10 THEN Clamp = 10\n  IF v < 0 THEN Clamp = 0\nEND FUNCTION\n"
      "FUNCTION Twice(x)\n  Twice = 2 * x\nEND FUNCTION\n",
      "FOR i = 5 TO -1 STEP -1\n  PRINT Inverse(i)\nNEXT i\nEND\n"
      "FUNCTION Inverse(x)\n  Inverse = Twice(x + 1) / (2 * x + 2)\nEND FUNCTION\n"
      "FUNCTION Twice(x)\n  Twice = 2 * x\nEND FUNCTION\n",
      "FOR r = 1 TO 900\n  AddTo s, r MOD 3\n  AddTo i%, 0.5\n  Scale s, r\nNEXT r\nPRINT s; i%\n"
      "FOR r = 3 TO 0 STEP -1\n  AddTo s, 60 / r\nNEXT r\nEND\n"
      "SUB AddTo(t, v)\n  t = t + v\nEND SUB\n"
      "SUB Scale(t, n)\n  IF n MOD 40 = 0 THEN t = t * 0.5 ELSE t = t + Twice(n)\nEND SUB\n"
      "FUNCTION Twice(x)\n  Twice = 2 * x\nEND FUNCTION\n",
      // SUB calls inside a loop body run as one unit, the first entered the
      // general way; an argument that raises on the last pass.
      "FOR r = 1 TO 900\n  AddTo s, r MOD 3\n  k = k + 1\n  Bump i%, s\nNEXT r\nPRINT s; i%; k\n"
      "FOR r = 3 TO 0 STEP -1\n  AddTo s, 60 / r\nNEXT r\nEND\n"
      "SUB AddTo(t, v)\n  t = t + v\nEND SUB\nSUB Bump(t, v)\n  IF v > 500 THEN t = t + 0.5\nEND SUB\n",
  };
  auto run_with = [&](const char* program, bool compiled) {
    compiler_enabled = compiled;
    console_lines.clear();
    // Only this run's lines: the ring keeps what earlier runs traced.
    trace_count = 0;
    trace_head = 0;
    const int64_t counted_before = statement_counter;
    start(QString::fromUtf8(program));
    for (int i = 0; i < 1000 && run_state == 1; ++i) run_slice();
    compiler_enabled = true;
    return run_trail(statement_counter - counted_before);
  };
  for (const char* program : programs) {
    const int64_t calls_before = number_calls_made;
    const RunTrail compiled = run_with(program, true);
    const QStringList compiled_console = lines();
    // Proof that the compiled run took the direct number calls at least once, so the comparison
    // below is between two different paths.
    EXPECT_GT(number_calls_made, calls_before) << program;
    const RunTrail text = run_with(program, false);
    EXPECT_EQ(compiled_console, lines()) << program;
    EXPECT_EQ(compiled.statements, text.statements) << program;
    EXPECT_EQ(compiled.stopped_at, text.stopped_at) << program;
    EXPECT_EQ(compiled.status, text.status) << program;
    EXPECT_EQ(compiled.ring, text.ring) << program;
  }
}

}  // namespace
