/*
 * Drives the application's dispatcher through its event queue and checks what comes out the other
 * end. Tests queue menu, control, key, drop or timer events, let the main loop or dispatch_waiting
 * take them, and then read shared globals such as run_state, paused, status_text and key_buffer,
 * or the recorded boxes and requesters. Queued events have no effect until that pass, so the order
 * is set up, post, pass, expect. Three helpers near the end read and write the editor's style
 * bytes for the restyle test.
 */
#include <QFile>
#include "environment/app_fixture.h"
#include "environment/dispatcher.h"
#include "environment/editor_messages.h"
#include "platform/files.h"

namespace tarvelo {
namespace {

class DispatcherTest : public AppTest {};

TEST_F(DispatcherTest, ShortcutsAreRegisteredPerWindow) {
  struct Row {
    int window;
    const char* key;
    // An id of -1 states that the window has no such shortcut: Esc is 147 in window 1, while
    // Ctrl+W, which is 104 in window 0, must give -1 there.
    int menu_id;
  } rows[] = {
      {0, "Ctrl+W", 104}, {0, "Esc", 109},      {0, "F5", 107},        {0, "Shift+F3", 169}, {0, "Enter", -1},
      {1, "Esc", 147},    {1, "Ctrl+C", 148},   {1, "Enter", 153},     {1, "Ctrl+W", -1},    {2, "Ctrl+W", 104},
      {2, "F11", 112},    {4, "Enter", 175},    {5, "Enter", 203},     {6, "Shift+F5", 142}, {14, "Esc", 109},
      {15, "Shift+F5", -1}, {16, "Shift+F5", -1}, {16, "F5", 107},     {17, "Enter", 129},   {18, "F2", 196},
      {18, "Esc", -1},    {11, "F1", 197},      {11, "Esc", 199},      {11, "F5", -1},
  };
  for (const Row& row : rows)
    EXPECT_EQ(shortcut_menu_id(row.window, QLatin1String(row.key)), row.menu_id)
        << "window " << row.window << " " << row.key;
}

// Every window's whole shortcut table: these keys and no others.
TEST_F(DispatcherTest, EachWindowRegistersExactlyItsShortcuts) {
  // Entries have the form "key id" and are separated by a comma and a space. The literal's pieces
  // are joined by the compiler, so each piece but the last must end with that separator or two
  // entries would merge.
  const char* editing = "Ctrl+N 100, Ctrl+O 101, Ctrl+S 102, Ctrl+W 104, Ctrl+K 106, F5 107, Ctrl+F7 149, F2 196, "
                        "F6 108, Esc 109, Shift+F5 142, F8 113, F7 110, F10 111, F11 112, Ctrl+D 141, Ctrl+F 167, "
                        "F3 168, Shift+F3 169";
  const char* tool = "F5 107, Esc 109, Shift+F5 142";
  struct Row {
    int window;
    const char* keys;
  } rows[] = {
      {0, editing},
      {1, "Enter 153, Ctrl+C 148, Ctrl+K 106, F5 107, Ctrl+F7 149, F2 196, F6 108, Esc 147, Shift+F5 142, F8 113, "
          "F7 110, F10 111, F11 112"},
      {2, editing},
      {3, "Enter 170, Esc 171, F3 168, Shift+F3 169"},
      {4, "Enter 175, F5 107, Esc 109, Shift+F5 142"},
      {5, "Enter 203, F5 107, Esc 109, Shift+F5 142"},
      {6, tool}, {7, tool}, {8, tool}, {9, tool}, {10, tool}, {12, tool}, {13, tool}, {14, tool},
      {15, "F5 107, Esc 109"},
      {16, "F5 107, Esc 109"},
      {17, "Enter 129, F5 107, Esc 109, Shift+F5 142"},
      {18, "F2 196"},
      {11, "F1 197, F2 198, Esc 199"},
  };
  // Looking up the listed keys alone would miss an extra one. The equal count closes that gap:
  // with 19 entries in the editing list, a twentieth registered key fails the size check.
  for (const Row& row : rows) {
    QStringList keys = QString::fromLatin1(row.keys).split(QStringLiteral(", "));
    EXPECT_EQ(shortcut_count(row.window), keys.size()) << "window " << row.window;
    // The entry is cut at its space, so "Ctrl+W 104" is looked up as "Ctrl+W" and must give 104.
    for (const QString& entry : keys)
      EXPECT_EQ(shortcut_menu_id(row.window, entry.section(u' ', 0, 0)), entry.section(u' ', 1).toInt())
          << "window " << row.window << " " << entry.toStdString();
  }
}

TEST_F(DispatcherTest, CommandBoxFocusAddsEnterUpAndDown) {
  post_control_event(window_main, control_command_box, control_focus);
  main_loop_pass();
  EXPECT_EQ(shortcut_menu_id(window_main, QStringLiteral("Enter")), 200);
  EXPECT_EQ(shortcut_menu_id(window_main, QStringLiteral("Up")), 201);
  EXPECT_EQ(shortcut_menu_id(window_main, QStringLiteral("Down")), 202);
  // Losing the focus must take back what gaining it added: Enter returns to -1, while Ctrl+W keeps
  // its 104 and so shows that the window's own table survived the change.
  post_control_event(window_main, control_command_box, control_lost_focus);
  main_loop_pass();
  EXPECT_EQ(shortcut_menu_id(window_main, QStringLiteral("Enter")), -1);
  EXPECT_EQ(shortcut_menu_id(window_main, QStringLiteral("Ctrl+W")), 104);
}

TEST_F(DispatcherTest, EscInTheConsoleGivesARunningProgramTheEscapeKey) {
  start_program(endless_loop);
  press_key(window_console, QStringLiteral("Esc"));
  main_loop_pass();
  EXPECT_EQ(key_buffer, QString(QChar(27)));
  EXPECT_FALSE(status_text.startsWith(QStringLiteral("Break")));
}

TEST_F(DispatcherTest, EscInTheConsoleBreaksAProgramWaitingForInput) {
  start_program(QStringLiteral("INPUT a\nPRINT a\n"));
  // State 3 is the wait for an INPUT answer. Esc pressed before it is reached would go to the key
  // buffer as character 27, as in the test above, so the test stops here if the wait never comes.
  ASSERT_TRUE(run_passes_until([] { return run_state == 3; }));
  press_key(window_console, QStringLiteral("Esc"));
  main_loop_pass();
  EXPECT_TRUE(key_buffer.isEmpty());
  EXPECT_TRUE(status_text.startsWith(QStringLiteral("Break at line ")));
}

TEST_F(DispatcherTest, BreakKeysInTheConsoleNeverResumeAPausedProgram) {
  start_program(endless_loop);
  paused = 1;
  // Works as a telltale: continuing clears step_mode, as the menu_break step at the end shows, so
  // a value still at 1 proves that neither console key resumed the program.
  step_mode = 1;
  post_menu_event(window_console, menu_console_escape);
  post_menu_event(window_console, menu_console_ctrl_c);
  run_passes(2);
  EXPECT_EQ(step_mode, 1);
  EXPECT_TRUE(key_buffer.isEmpty());
  // Break / Continue itself does continue.
  post_menu_event(window_main, menu_break);
  main_loop_pass();
  EXPECT_EQ(step_mode, 0);
  paused = 0;
}

TEST_F(DispatcherTest, CtrlCInTheConsoleBreaksOnlyARunningUnpausedProgram) {
  show_window(window_console, 1);
  // Text is selected and the clipboard emptied so that a copy would leave a trace. The clipboard
  // still being empty after the first Ctrl+C shows that the key broke the program instead of
  // copying.
  select_console_output(QStringLiteral("hello"));
  set_clipboard_text(QString());

  start_program(endless_loop);
  press_key(window_console, QStringLiteral("Ctrl+C"));
  main_loop_pass();
  EXPECT_TRUE(status_text.startsWith(QStringLiteral("Break at line ")));
  EXPECT_EQ(clipboard_text(), QString());

  paused = 1;
  // Removes the "Break at line" text left by the first half, so that an empty status afterwards
  // means the second Ctrl+C did not break again.
  set_status_text(QString());
  // The run cleared the console and moved the focus to the input box.
  select_console_output(QStringLiteral("hello"));
  press_key(window_console, QStringLiteral("Ctrl+C"));
  main_loop_pass();
  EXPECT_EQ(clipboard_text(), QStringLiteral("hello"));
  EXPECT_EQ(status_text, QString());
  paused = 0;
}

// Keys queued for the real windows, as the desktop delivers them to the
// active one: in the console Ctrl+C breaks a running program, and Esc is
// the console's own key (the character 27 for a running program, Break
// while it waits for an INPUT answer) wherever the console's focus is; in
// the main window Esc breaks.
TEST_F(DispatcherTest, KeysQueuedForTheRealWindowsReachTheirHandlers) {
  // Rows point at their program instead of holding a copy, and the loop recognises this one by its
  // address, so it has to outlive the table.
  const QString wait_for_input = QStringLiteral("INPUT a\nPRINT a\n");
  struct Row {
    int window;
    int focus;
    const QString* program;
    const char* key;
    bool breaks;
  } rows[] = {
      {window_console, control_console_input, &endless_loop, "Ctrl+C", true},
      {window_console, control_console_output, &endless_loop, "Ctrl+C", true},
      {window_console, control_console_input, &endless_loop, "Esc", false},
      {window_console, control_console_output, &endless_loop, "Esc", false},
      {window_console, control_console_input, &wait_for_input, "Esc", true},
      {window_console, control_console_input, &wait_for_input, "Ctrl+C", true},
      {window_main, control_code_editor_control, &endless_loop, "Esc", true},
  };
  show_console(1);
  for (const Row& row : rows) {
    std::string what = std::to_string(row.window) + " " + std::to_string(row.focus) + " " + row.key;
    // Ends the run left over from the row before. The buffer is cleared next because an Esc row
    // leaves character 27 in it.
    if (run_state != 0) end_program_run(QStringLiteral("Stopped"));
    key_buffer.clear();
    start_program(*row.program);
    if (row.program == &wait_for_input) ASSERT_TRUE(run_passes_until([] { return run_state == 3; })) << what;
    ASSERT_NE(run_state, 0) << what;
    activate_window(row.window);
    focus_control(row.focus);
    // Lets the window activation and focus change settle first; the key posted next is meant to
    // meet the console or editor control named in the row.
    dispatch_waiting();
    post_key(row.window, QLatin1String(row.key));
    dispatch_waiting();
    // The three results go together: a break gives paused 1, the break status and an empty buffer.
    // Both rows that do not break send Esc, hence the single character 27. Rows after a break also
    // depend on the new run having replaced the old paused flag and status text.
    EXPECT_EQ(paused, row.breaks ? 1 : 0) << what;
    EXPECT_EQ(status_text.startsWith(QStringLiteral("Break at line ")), row.breaks) << what;
    EXPECT_EQ(key_buffer, row.breaks ? QString() : QString(QChar(27))) << what;
  }
}

TEST_F(DispatcherTest, CtrlCInTheConsoleCopiesWhenNothingRuns) {
  show_window(window_console, 1);
  select_console_output(QStringLiteral("line one"));
  press_key(window_console, QStringLiteral("Ctrl+C"));
  main_loop_pass();
  EXPECT_EQ(clipboard_text(), QStringLiteral("line one"));
}

TEST_F(DispatcherTest, TypingInTheConsoleWhileRunningFillsTheKeyBuffer) {
  show_window(window_console, 1);
  start_program(endless_loop);
  ASSERT_TRUE(control_enabled(control_console_input));
  focus_control(control_console_input);
  type_text(window_console, QStringLiteral("ab"));
  // Several passes give the typed letters time to move from the input field to the key buffer; the
  // field must end up empty, not hold a second copy.
  run_passes(4);
  EXPECT_EQ(key_buffer, QStringLiteral("ab"));
  EXPECT_EQ(control_text(control_console_input), QString());
}

TEST_F(DispatcherTest, AnInputAnswerStaysInTheFieldUntilEnter) {
  show_window(window_console, 1);
  start_program(QStringLiteral("INPUT a$\nPRINT \"got \"; a$\n"));
  ASSERT_TRUE(run_passes_until([] { return run_state == 3; }));
  focus_control(control_console_input);
  type_text(window_console, QStringLiteral("pico"));
  // The same typing as in the test above, but during INPUT. The extra passes give the dispatcher
  // the chance to take the text away, which it must not do before Enter.
  run_passes(5);
  EXPECT_EQ(control_text(control_console_input), QStringLiteral("pico"));
  EXPECT_TRUE(key_buffer.isEmpty());
  press_key(window_console, QStringLiteral("Enter"));
  ASSERT_TRUE(run_passes_until([] { return run_state == 0; }));
  EXPECT_EQ(console_lines.last(), QStringLiteral("got pico"));
}

TEST_F(DispatcherTest, OpenAsksWithItsRequesterOnlyWhenNothingRuns) {
  post_menu_event(window_main, menu_open);
  main_loop_pass();
  // Stops the test when no requester was recorded, since the next lines index the first one.
  ASSERT_EQ(shown_requesters.size(), 1u);
  EXPECT_EQ(shown_requesters[0].kind, requester_open_file);
  EXPECT_EQ(shown_requesters[0].title, QStringLiteral("Open MMBasic program"));
  EXPECT_EQ(shown_requesters[0].pattern, QStringLiteral("MMBasic programs (*.bas)|*.bas|All files (*.*)|*.*"));
  start_program(endless_loop);
  press_key(window_main, QStringLiteral("Ctrl+O"));
  main_loop_pass();
  // The record from the first half is still in the list, so a size of 1 means that Ctrl+O opened
  // no second requester during the run.
  EXPECT_EQ(shown_requesters.size(), 1u);
}

TEST_F(DispatcherTest, PathsFromOutsideMustBeRegularFilesOfAtMost64MiB) {
  QTemporaryDir dir;
  QString big = dir.path() + QStringLiteral("/big.bas");
  {
    // The inner block closes the file before its path is dropped.
    QFile file(big);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // One byte over the limit: 64 * 1024 * 1024 is 67108864, so the file has 67108865 bytes.
    ASSERT_TRUE(file.resize(64LL * 1024 * 1024 + 1));
  }
  QString good = dir.path() + QStringLiteral("/good.bas");
  ASSERT_TRUE(save_text_file(good, QStringLiteral("PRINT 1\r\n")));
  struct Row {
    QString path;
    bool refused;
  } rows[] = {
      {dir.path(), true},
      {dir.path() + QStringLiteral("/missing.bas"), true},
      {big, true},
      {good, false},
  };
  for (const Row& row : rows) {
    // Forgets the boxes of the row before, so that the count below belongs to this path alone.
    reset_dialogs();
    scripted_boxes = 1;
    EventRecord drop;
    drop.kind = event_drop;
    drop.window = window_main;
    // A drop carries its paths one per line. The second is a directory, which would be refused by
    // itself, so no box for good.bas and just one for a refused path show that only the first path
    // counts.
    drop.text = row.path + QStringLiteral("\n") + dir.path();
    post_event(drop);
    main_loop_pass();
    ASSERT_EQ(shown_boxes.size(), row.refused ? 1u : 0u) << row.path.toStdString();
    if (row.refused) {
      EXPECT_EQ(shown_boxes[0].title, QStringLiteral("Tarvelo"));
      EXPECT_EQ(shown_boxes[0].text, QStringLiteral("Cannot open ") + row.path);
    }
  }
}

TEST_F(DispatcherTest, TraceMenuFlipsTraceAndItsMarks) {
  start_program(endless_loop);
  press_key(window_main, QStringLiteral("F8"));
  main_loop_pass();
  EXPECT_EQ(ide_trace, 1);
  // Emptied so that "Running" can only have been written by the second F8.
  set_status_text(QString());
  press_key(window_main, QStringLiteral("F8"));
  main_loop_pass();
  EXPECT_EQ(ide_trace, 0);
  EXPECT_EQ(status_text, QStringLiteral("Running"));
}

TEST_F(DispatcherTest, BoxesShownByTheDispatcherCarryTheirTitles) {
  post_menu_event(window_main, menu_about);
  main_loop_pass();
  ASSERT_EQ(shown_boxes.size(), 1u);
  EXPECT_EQ(shown_boxes[0].kind, box_information);
  EXPECT_EQ(shown_boxes[0].title, QStringLiteral("About Tarvelo"));
  EXPECT_EQ(shown_boxes[0].text, QStringLiteral("Tarvelo Ver 1.0 alpha for testing purposes"));
}

TEST_F(DispatcherTest, EventsForUnknownNumbersChangeNothing) {
  set_status_text(QStringLiteral("unchanged"));
  post_menu_event(window_main, 999);
  // Together with the menu number before and the event kind after, this covers an unknown number
  // at three levels. The status text and quit_requested stand as witnesses that none of them was
  // taken for a real command.
  post_control_event(window_main, 5000, control_change);
  EventRecord odd;
  odd.kind = 77;
  post_event(odd);
  run_passes(3);
  EXPECT_EQ(status_text, QStringLiteral("unchanged"));
  EXPECT_EQ(quit_requested, 0);
}

// The styles of the editor's bytes as digits, one per byte.
QString code_styles(int64_t from, int64_t to) {
  QString digits;
  // The end is exclusive. One digit per byte holds only for styles 0 to 9; style 10 would come out
  // as a colon.
  for (int64_t p = from; p < to; ++p)
    digits += QChar(u'0' + static_cast<int>(code_editor_message(control_code_editor_control, sci_get_style_at, p)));
  return digits;
}

int64_t code_line_start(int line) {
  return code_editor_message(control_code_editor_control, sci_position_from_line, static_cast<uintptr_t>(line));
}

// Every byte from the start to the end gets the style, as a stale colouring.
void stale_styles(int64_t from, int64_t to, int style) {
  constexpr unsigned sci_set_styling = 2033;
  // Sets the position from which the next message colours, so it must come first; that message
  // takes a byte count, not an end position.
  code_editor_message(control_code_editor_control, sci_start_styling, static_cast<uintptr_t>(from), 0);
  code_editor_message(control_code_editor_control, sci_set_styling, static_cast<uintptr_t>(to - from), style);
}

TEST_F(DispatcherTest, RestyleTimerClampsToTheEditorAndClearsTheRange) {
  // The lines take 5, 9 and 6 bytes with their line ends, so they start at 0, 5 and 14 and the
  // length is 20.
  set_code_editor_text(control_code_editor_control, QStringLiteral("A=1\r\nPRINT 2\r\nB$=\"x\""));
  int64_t length = code_editor_message(control_code_editor_control, sci_get_length);
  // Style 9 occurs in none of the expected colourings, so a 9 that remains marks a byte the timer
  // did not touch.
  stale_styles(0, length, 9);
  // The range runs far past the last line (2).
  dirty_first_line = 1;
  dirty_last_line = 40;
  EventRecord tick;
  tick.kind = event_timer;
  tick.window = window_main;
  tick.timer = 1;
  post_event(tick);
  main_loop_pass();
  // Line 0 lies before the range and keeps its stale styles; lines 1 and 2,
  // the last, are coloured again, their line ends plain.
  EXPECT_EQ(code_styles(0, code_line_start(1)), QStringLiteral("99999"));
  // Five 4s for PRINT, 0 for the space, 3 for the number and 00 for the carriage return and line
  // feed.
  EXPECT_EQ(code_styles(code_line_start(1), code_line_start(2)), QStringLiteral("444440300"));
  EXPECT_EQ(code_styles(code_line_start(2), length), QStringLiteral("006222"));
  // First -1 with last 0 is the empty range, left behind once the tick has done its work.
  EXPECT_EQ(dirty_first_line, -1);
  EXPECT_EQ(dirty_last_line, 0);
  // With the range forgotten, the next tick restyles nothing.
  stale_styles(code_line_start(1), length, 9);
  post_event(tick);
  main_loop_pass();
  // The 15 bytes from position 5 to the end must all still be 9.
  EXPECT_EQ(code_styles(code_line_start(1), length), QString(length - code_line_start(1), u'9'));
}

}  // namespace
}  // namespace tarvelo
