/*
 * Drives the running desktop application and checks where its panes, splitters and windows end up,
 * which fonts they take and what survives a restart. Tests act on it by direct calls such as
 * set_splitter_position, or by posting menu, control, close and timer events and dispatching them.
 * They then read rectangles, texts and menu checks back from the controls. A splitter moved by a
 * call leaves the controls inside its panes as they were until a timer tick lays them out, so
 * tests post a tick first where they check that inner layout. settings_record, settings_folder and
 * the monitor override are global, so the fixture sets them up and clears them around each test.
 */
#include <QApplication>
#include <QFontDialog>
#include <QTemporaryDir>
#include <QTimer>
#include "environment/app_fixture.h"
#include "environment/settings.h"
#include "platform/dialogs.h"

namespace tarvelo {
namespace {

// Message numbers of the Scintilla editor, sent with code_editor_message. The positions they take
// and return are offsets from the start of the text, not lines or columns.
enum { sci_get_current_pos = 2008, sci_goto_pos = 2025, sci_get_wrap_mode = 2269 };

// The real application with a settings folder of its own, so a restart
// reads back exactly what this test saved.
class LayoutTest : public AppTest {
 protected:
  // Belongs to the fixture object, which GoogleTest builds anew for each test, so a test starts
  // without saved settings and its folder lasts through its restarts.
  QTemporaryDir folder;
  void SetUp() override {
    // Set before the base class sets up, so that a start made there already looks for its settings
    // in the test's own folder.
    settings_folder = folder.path();
    AppTest::SetUp();
  }
  void TearDown() override {
    AppTest::TearDown();
    // The override is global and would outlive the fixture. An empty list gives the real monitors
    // back to the next test.
    set_monitor_rects_override({});
    settings_folder.clear();
  }
  // Exit and start again in the same process, on the given monitors (none:
  // the real ones).
  void restart(const std::vector<DesktopRect>& monitors = {}) {
    // A failed ASSERT leaves this helper but not the test that called it: the test would go on
    // with the application that is still running.
    ASSERT_TRUE(save_settings());
    shut_down_application();
    reset_events();
    // Goes between the shutdown and the start, because the starting application checks its saved
    // window places against the monitors it finds.
    set_monitor_rects_override(monitors);
    start_application({});
    dispatch_waiting();
  }
  // A window event as the desktop posts it: a close, or a timer's tick.
  void post_and_dispatch(int kind, int window, int timer = 0) {
    // Fields not set here keep the defaults of EventRecord; a close passes timer 0.
    EventRecord event;
    event.kind = kind;
    event.window = window;
    event.timer = timer;
    post_event(event);
    dispatch_waiting();
  }
  // Takes the way of a real menu pick, through the event queue, and handles the event before it
  // returns, so the next line of a test can check the result.
  void choose(int menu_id) {
    post_menu_event(window_main, menu_id);
    dispatch_waiting();
  }
  // The size along the axis a splitter divides: width for the two whose panes stand side by side,
  // height for those whose panes are stacked. Splitter positions are measured along the same axis.
  int length(int splitter) {
    DesktopRect r = control_rect(splitter);
    return splitter == splitter_code || splitter == splitter_right ? r.width : r.height;
  }
  // Rectangles that just touch pass, here and in below. Each looks at one axis, and both
  // rectangles must be measured from the same parent to be comparable.
  static bool right_of(const DesktopRect& a, const DesktopRect& b) { return a.x >= b.x + b.width; }
  static bool below(const DesktopRect& a, const DesktopRect& b) { return a.y >= b.y + b.height; }
};

TEST_F(LayoutTest, SplittersTakeTheirStartPositionsWithoutSavedOnes) {
  EXPECT_EQ(splitter_position(splitter_code), code_pane_start_width(length(splitter_code)));
  EXPECT_EQ(splitter_position(splitter_right), length(splitter_right) - 250);
  EXPECT_EQ(splitter_position(splitter_side), length(splitter_side) / 2);
  // Length - 154 leaves the command area less than its least height once
  // the splitter's bar takes its room, so the area stands at 152.
  EXPECT_EQ(control_rect(control_command_area).height, 152);
  // The outer splitter keeps an 8-pixel margin all round.
  DesktopRect inner = window_inner_rect(window_main);
  // A margin of 8 on both sides takes 16 from the width and from the height.
  DesktopRect outer = control_rect(splitter_code);
  EXPECT_EQ(outer.x, 8);
  EXPECT_EQ(outer.y, 8);
  EXPECT_EQ(outer.width, inner.width - 16);
  EXPECT_EQ(outer.height, inner.height - 16);
}

// control_rect counts from the control's own pane, so the expected places hold wherever the
// splitters put that pane.
TEST_F(LayoutTest, PanesPlaceTheirControls) {
  DesktopRect code = control_rect(control_code_pane);
  DesktopRect editor = control_rect(control_code_editor_control);
  EXPECT_EQ(editor.y, 24);
  EXPECT_EQ(editor.width, code.width);
  EXPECT_EQ(editor.height, code.height - 24);
  DesktopRect pop_out = control_rect(control_pop_out);
  // Tied to the right edge of the pane: the button moves with the pane's width and the caption
  // gets the room to its left.
  EXPECT_EQ(pop_out.x, code.width - 90);
  // The default window leaves the hint no room beside the board button: it
  // takes a row of its own above the pin panel.
  DesktopRect pico = control_rect(control_pico_pane);
  DesktopRect hint = control_rect(control_pin_hint_label);
  EXPECT_EQ(hint.x, 0);
  EXPECT_EQ(hint.y, 28);
  EXPECT_EQ(hint.width, pico.width);
  // The panel starts 22 pixels below the hint's top at 28. With the hint beside the button it
  // starts at 28 instead, so the pin panel pays for the extra row with its height.
  EXPECT_EQ(control_rect(control_pin_panel).y, 50);
  EXPECT_EQ(control_rect(control_pin_panel).height, pico.height - 50);
  DesktopRect pins = control_rect(control_pins_pane);
  EXPECT_EQ(control_rect(control_pins_list).height, pins.height - 20);
  EXPECT_EQ(control_rect(control_variables_list).width, control_rect(control_variables_pane).width);
}

// The code pane starts at 40 % of the splitter, or as wide as its caption
// beside the Pop Out button needs while the Hardware row and the side
// panes still fit; never wider than that.
TEST_F(LayoutTest, CodePaneStartsAtFortyPercentOrAsWideAsItsCaptionRow) {
  // Measured while the test runs, because the width of the caption depends on the fonts of the
  // machine.
  const int caption_row = code_caption_row_width();
  EXPECT_GE(caption_row, control_natural_width(control_program_label) + control_natural_width(control_pop_out));
  struct Row {
    int length;
    // The lengths are those of windows 760, 1000, 1024 and 1600 wide, less the 16 pixels of
    // margin. The 40 % share is cut to whole pixels: 297, 393, 403 and 633. At 744 and 1584 the
    // share decides, at the two between the caption row does.
    bool caption_row_wins;
  } rows[] = {{744, false}, {984, true}, {1008, true}, {1584, false}};
  for (const Row& row : rows) {
    int start = code_pane_start_width(row.length);
    EXPECT_GE(start, row.length * 40 / 100) << row.length;
    EXPECT_EQ(start, row.caption_row_wins ? caption_row : row.length * 40 / 100) << row.length;
  }
}

// Window sizes from the default to a large screen's: every caption and
// both status fields show their whole text, and nothing overlaps.
TEST_F(LayoutTest, CaptionsAndStatusFieldsShowWholeFromTheDefaultTo1600Wide) {
  const QString notice =
      QStringLiteral("Break at line 12 - Continue (Esc) or Run carries on; Simulate > Stop Program ends it");
  const QString output = QStringLiteral("Last output: Hello from the Pico, this is a line of output");
  struct Row {
    int width, height;
  } rows[] = {{1000, 660}, {1024, 768}, {1600, 1000}};
  for (const Row& row : rows) {
    start_at(row.width, row.height);
    ASSERT_EQ(window_inner_rect(window_main).width, row.width);
    // The casts give the list a single type to loop over and make a failure print the control's
    // number.
    for (int label : {int(control_program_label), int(control_pin_hint_label), int(control_hardware_label)}) {
      EXPECT_GE(control_rect(label).width, control_natural_width(label)) << row.width << " label " << label;
      // A caption cut short would show a text other than its own, so equality proves it whole even
      // where the widths alone look right.
      EXPECT_EQ(control_shown_text(label), control_text(label)) << row.width << " label " << label;
    }
    DesktopRect caption = control_rect(control_program_label);
    EXPECT_TRUE(right_of(control_rect(control_pop_out), caption)) << row.width;
    DesktopRect hint = control_rect(control_pin_hint_label);
    DesktopRect button = control_rect(control_hardware_button);
    // Either place is right, depending on the width: the hint stands in a row below the button in
    // the default window and beside it at 1600.
    EXPECT_TRUE(right_of(hint, button) || below(hint, button)) << row.width;
    EXPECT_TRUE(below(control_rect(control_pin_panel), hint)) << row.width;
    EXPECT_LE(button.x + button.width, control_rect(control_pico_pane).width) << row.width;

    // Both texts are set before a field is measured, since the widths wanted are those of the
    // texts they hold now.
    set_status_text(notice);
    set_last_output_text(output);
    show_last_output();
    DesktopRect first = status_field_rect(window_main, status_notice_field);
    DesktopRect second = status_field_rect(window_main, status_output_field);
    EXPECT_GE(first.width, status_field_text_width(window_main, status_notice_field)) << row.width;
    EXPECT_GE(second.width, status_field_text_width(window_main, status_output_field)) << row.width;
    EXPECT_TRUE(right_of(second, first)) << row.width;
    EXPECT_EQ(status_field_shown_text(window_main, status_notice_field), notice) << row.width;
    EXPECT_EQ(status_field_shown_text(window_main, status_output_field), output) << row.width;
  }
}

TEST_F(LayoutTest, WideWindowKeepsTheHintBesideTheBoardButton) {
  start_at(1600, 1000);
  // At this size the splitter is 1584 long, and its 40 % share of 633 is what the code pane gets.
  EXPECT_EQ(splitter_position(splitter_code), length(splitter_code) * 40 / 100);
  DesktopRect pico = control_rect(control_pico_pane);
  DesktopRect hint = control_rect(control_pin_hint_label);
  // The hint takes all the pane's width right of 272, and with no row of its own the panel moves
  // up from 50 to 28.
  EXPECT_EQ(hint.x, 272);
  EXPECT_EQ(hint.y, 4);
  EXPECT_EQ(hint.width, pico.width - 272);
  EXPECT_EQ(control_rect(control_pin_panel).y, 28);
  EXPECT_EQ(control_rect(control_pin_panel).height, pico.height - 28);
}

// Only a pane made really narrow cuts its caption short; the whole text
// is then the caption's tooltip.
TEST_F(LayoutTest, NarrowPanesCutTheirCaptionsShortWithTheWholeTextAsTooltip) {
  const QString caption = control_text(control_program_label);
  EXPECT_EQ(control_tooltip(control_program_label), QString());
  set_splitter_position(splitter_code, 200);
  // Moving the splitter by a call leaves the caption as it was. The tick lays the pane out and
  // cuts the text.
  post_and_dispatch(event_timer, window_main, timer_every_60_ms);
  QString shown = control_shown_text(control_program_label);
  // 0x2026 is the single ellipsis character. Chopping it off must leave a true beginning of the
  // caption, so the text is cut at its end and not altered.
  EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
  EXPECT_TRUE(caption.startsWith(shown.chopped(1))) << shown.toStdString();
  EXPECT_EQ(control_tooltip(control_program_label), caption);
  // The way back matters too: once the caption fits again, the tooltip must go with the ellipsis.
  set_splitter_position(splitter_code, code_pane_start_width(length(splitter_code)));
  post_and_dispatch(event_timer, window_main, timer_every_60_ms);
  EXPECT_EQ(control_shown_text(control_program_label), caption);
  EXPECT_EQ(control_tooltip(control_program_label), QString());
}

// A long last output gives way: the notice keeps its whole text and the
// output is cut short.
TEST_F(LayoutTest, LongLastOutputGivesWayToTheNotice) {
  start_at(1024, 768);
  const QString notice = QStringLiteral("Paused at line 5 - Run to continue, or step");
  set_status_text(notice);
  // 300 letters are far more than a window 1024 wide can show beside the notice, so one of the two
  // fields has to give way.
  set_last_output_text(QStringLiteral("Last output: ") + QString(300, u'x'));
  show_last_output();
  EXPECT_EQ(status_field_shown_text(window_main, status_notice_field), notice);
  EXPECT_GE(status_field_rect(window_main, status_notice_field).width, 450);
  QString shown = status_field_shown_text(window_main, status_output_field);
  // The output is shortened, not dropped: its beginning stays readable.
  EXPECT_TRUE(shown.startsWith(QStringLiteral("Last output: xxx"))) << shown.toStdString();
  EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
  DesktopRect second = status_field_rect(window_main, status_output_field);
  EXPECT_LE(second.x + second.width, window_inner_rect(window_main).width);
  // The window is never held wider by a long text.
  set_window_inner_size(window_main, 800, 600);
  dispatch_waiting();
  // A status field that asked for the full width of its text would stop the window from shrinking
  // to 800.
  EXPECT_EQ(window_inner_rect(window_main).width, 800);
  EXPECT_EQ(status_field_shown_text(window_main, status_notice_field), notice);
}

// The board menu opens under the Hardware button, which sits two splitters
// deep: its place must be counted from the window, not from its pane.
TEST_F(LayoutTest, HardwareButtonPlaceIsCountedFromTheWindow) {
  DesktopRect editor = control_rect_in_window(control_code_editor_control);
  DesktopRect button = control_rect_in_window(control_hardware_button);
  DesktopRect pico = control_rect_in_window(control_pico_pane);
  DesktopRect local = control_rect(control_hardware_button);
  EXPECT_GE(button.x, editor.x + editor.width);
  // The window place is the pane's window place plus the button's place in the pane. Leaving out
  // one of the enclosing splitters would open the menu too far left or too high.
  EXPECT_EQ(button.x, pico.x + local.x);
  EXPECT_EQ(button.y, pico.y + local.y);
  // Guards the checks above: the pane's place in the window must differ from its local one, or the
  // conversion would have had nothing to add.
  EXPECT_GT(pico.x, control_rect(control_pico_pane).x);
}

TEST_F(LayoutTest, TimerLaysOutThePanesAfterASplitterMoves) {
  int64_t before = last_layout_signature;
  // A dragged splitter raises no size event; only the timer sees it.
  set_splitter_position(splitter_code, 260);
  // The editor must still have its old width here, or the later check would pass without the timer
  // having done anything.
  EXPECT_NE(control_rect(control_code_editor_control).width, 260);
  post_and_dispatch(event_timer, window_main, 1);
  EXPECT_EQ(control_rect(control_code_editor_control).width, 260);
  EXPECT_NE(last_layout_signature, before);
  // The signature's text is a comma-separated list that begins with the code splitter's position,
  // so a moved splitter changes the signature and the tick knows to lay out again.
  EXPECT_EQ(layout_signature_text().section(u',', 0, 0), QStringLiteral("260"));
}

TEST_F(LayoutTest, DetachAndDockKeepTheEditorsTextMarkersAndCaret) {
  set_editor_text(QStringLiteral("PRINT 1\nPRINT 2\nPRINT 3\n"));
  set_breakpoint_marker(2, 1);
  // Each line is 8 characters with its line break, so position 10 lies in the second line, after
  // "PR". The caret is placed after the text is set, as replacing the text would move it.
  code_editor_message(control_code_editor_control, sci_goto_pos, 10);
  // A position that is not the start position, so that docking is seen to give back this split and
  // not a default.
  set_splitter_position(splitter_code, 300);

  post_control_event(window_main, control_pop_out, control_change);
  dispatch_waiting();
  ASSERT_EQ(code_window_detached, 1);
  EXPECT_EQ(control_window(control_code_editor_control), window_code);
  EXPECT_TRUE(window_shown(window_code));
  EXPECT_TRUE(window_maximised(window_code));
  EXPECT_FALSE(control_visible(control_code_pane));
  // With the code pane hidden the splitter closes to 0. The 300 is kept elsewhere until the editor
  // is docked.
  EXPECT_EQ(splitter_position(splitter_code), 0);
  EXPECT_TRUE(menu_item_checked(menu_detach_code_window));
  DesktopRect inner = window_inner_rect(window_code);
  // The code window keeps 30 pixels of its height for itself.
  EXPECT_EQ(control_rect(control_code_editor_control).height, inner.height - 30);
  EXPECT_EQ(get_program_text(), QStringLiteral("PRINT 1\nPRINT 2\nPRINT 3\n"));

  // Closing window 2 docks the editor.
  post_and_dispatch(event_close, window_code);
  EXPECT_EQ(code_window_detached, 0);
  EXPECT_EQ(control_window(control_code_editor_control), window_main);
  EXPECT_FALSE(window_shown(window_code));
  EXPECT_TRUE(control_visible(control_code_pane));
  EXPECT_EQ(splitter_position(splitter_code), 300);
  EXPECT_FALSE(menu_item_checked(menu_detach_code_window));
  EXPECT_EQ(get_program_text(), QStringLiteral("PRINT 1\nPRINT 2\nPRINT 3\n"));
  // The marker and the caret belong to the editor control, and a newly filled editor would have
  // lost both. The text alone would not show that.
  EXPECT_TRUE(line_markers(1) & (1 << marker_breakpoint));
  EXPECT_EQ(code_editor_message(control_code_editor_control, sci_get_current_pos), 10);
}

TEST_F(LayoutTest, DockingNearAnEndOfTheSplitterTakesTheStartPosition) {
  // -1 stands for a place 15 pixels from the far end, which can be worked out only once the
  // splitter's length is known.
  const int rows[] = {10, 20, -1};
  for (int remembered : rows) {
    set_code_window_detached(1);
    // Written between detaching and docking, so that docking reads this value and not the split
    // remembered when the window was detached.
    detached_split1 = remembered >= 0 ? remembered : length(splitter_code) - 15;
    set_code_window_detached(0);
    EXPECT_EQ(splitter_position(splitter_code), code_pane_start_width(length(splitter_code))) << remembered;
  }
}

TEST_F(LayoutTest, HidingBothSidePanesCollapsesTheRightSplitter) {
  set_splitter_position(splitter_right, length(splitter_right) - 300);
  // Read back after setting it, so the later comparison holds even if the splitter adjusts the
  // position it was given.
  int split = splitter_position(splitter_right);
  choose(menu_pins_in_use);
  choose(menu_variables);
  EXPECT_FALSE(control_visible(control_pins_pane));
  EXPECT_FALSE(control_visible(control_variables_pane));
  // The 12 pixels allow for the splitter's bar, which may keep the position from reaching the full
  // length.
  EXPECT_GE(splitter_position(splitter_right), length(splitter_right) - 12);
  EXPECT_FALSE(menu_item_checked(menu_pins_in_use));
  EXPECT_FALSE(menu_item_checked(menu_variables));
  choose(menu_variables);
  // One of the two panes coming back is enough to open the column again, at the split it had
  // before both were hidden.
  EXPECT_EQ(splitter_position(splitter_right), split);
  EXPECT_TRUE(control_visible(control_variables_pane));
  EXPECT_TRUE(menu_item_checked(menu_variables));
}

// The command area runs under the Pico pane and the side panes alike, and
// keeps its height while the window or the side panes change.
TEST_F(LayoutTest, TheCommandAreaRunsUnderThePicoAndSidePanes) {
  const struct {
    int width, height;
  } sizes[] = {{1000, 660}, {760, 480}, {1600, 1000}};
  for (const auto& size : sizes) {
    start_at(size.width, size.height);
    const DesktopRect right = control_rect(splitter_right);
    const DesktopRect command = control_rect(control_command_area);
    EXPECT_EQ(command.x, right.x) << size.width;
    EXPECT_EQ(command.width, right.width) << size.width;
    EXPECT_TRUE(below(command, right)) << size.width;
    EXPECT_EQ(command.height, 152) << size.width;
    // Wider than both panes together, so the area cannot be sitting in the column of just one of
    // them.
    EXPECT_GT(command.width, control_rect(control_pico_pane).width + control_rect(control_pins_pane).width)
        << size.width;
  }
  // Taken at the last size of the loop, 1600 x 1000, before the side panes go.
  const int width = control_rect(control_command_area).width;
  choose(menu_pins_in_use);
  choose(menu_variables);
  post_and_dispatch(event_timer, window_main, timer_every_60_ms);
  EXPECT_EQ(control_rect(control_command_area).width, width);
  EXPECT_EQ(control_rect(control_command_area).height, 152);
  EXPECT_GE(control_rect(control_pico_pane).width, width - 12);
}

TEST_F(LayoutTest, HidingVariablesGivesPinsTheColumnUntilItReturns) {
  set_splitter_position(splitter_side, 90);
  choose(menu_variables);
  EXPECT_FALSE(control_visible(control_variables_pane));
  // The Pins pane gets the whole length of the side splitter while Variables is hidden; the 90 is
  // remembered for its return.
  EXPECT_EQ(control_rect(control_pins_pane).height, length(splitter_side));
  choose(menu_variables);
  EXPECT_EQ(splitter_position(splitter_side), 90);
  // Only Variables: the Pins pane gives up its height.
  choose(menu_pins_in_use);
  // Pins is the upper pane, so hiding it moves the splitter to 0, where hiding Variables moves it
  // to the other end.
  EXPECT_EQ(splitter_position(splitter_side), 0);
  EXPECT_EQ(control_rect(control_variables_pane).height, length(splitter_side));
}

TEST_F(LayoutTest, LayoutIsRestoredAfterARestart) {
  move_window(window_main, 40, 30);
  set_splitter_position(splitter_code, 310);
  set_splitter_position(splitter_right, 200);
  set_splitter_position(splitter_side, 110);
  set_editor_text(QStringLiteral("x = 1\n"));
  // Detaching and docking once before the restart checks that the split saved is the one docking
  // gave back, not the 0 of the detached state.
  set_code_window_detached(1);
  set_code_window_detached(0);
  restart();
  DesktopRect place = window_place(window_main);
  EXPECT_EQ(place.x, 40);
  EXPECT_EQ(place.y, 30);
  EXPECT_EQ(splitter_position(splitter_code), 310);
  EXPECT_EQ(splitter_position(splitter_right), 200);
  EXPECT_EQ(splitter_position(splitter_side), 110);
  EXPECT_EQ(code_window_detached, 0);
}

TEST_F(LayoutTest, DetachedCodeWindowAndHiddenPanesComeBackAfterARestart) {
  set_splitter_position(splitter_code, 280);
  set_splitter_position(splitter_side, 100);
  choose(menu_variables);
  // While the window is detached the code splitter stands at 0, so the 280 has to be saved apart
  // from the current position to come back after the restart.
  set_code_window_detached(1);
  restart();
  EXPECT_EQ(code_window_detached, 1);
  EXPECT_EQ(control_window(control_code_editor_control), window_code);
  EXPECT_TRUE(window_shown(window_code));
  EXPECT_FALSE(control_visible(control_variables_pane));
  EXPECT_FALSE(menu_item_checked(menu_variables));
  // Both the detached split and the side split wait to be given back.
  set_code_window_detached(0);
  EXPECT_EQ(splitter_position(splitter_code), 280);
  choose(menu_variables);
  EXPECT_EQ(splitter_position(splitter_side), 100);
}

TEST_F(LayoutTest, SavedPlaceOnAMonitorThatIsGoneIsNotUsed) {
  const std::vector<DesktopRect> two = {{0, 0, 1600, 1000}, {1600, 0, 1280, 1024}};
  set_monitor_rects_override(two);
  // x 1700 lies on the second monitor, which starts at 1600.
  move_window(window_main, 1700, 40);
  set_window_inner_size(window_main, 900, 600);
  remember_window_positions();
  // Makes sure that the place to be refused really was recorded; otherwise the restart would prove
  // nothing.
  ASSERT_EQ(settings_record.main.x, 1700);
  restart({{0, 0, 1600, 1000}});
  DesktopRect place = window_place(window_main);
  EXPECT_LT(place.x, 1600);
  // The place is given up but the size is kept, since 900 x 600 still fits the monitor that is
  // left.
  EXPECT_EQ(place.width, 900);
  EXPECT_EQ(place.height, 600);
  // Back on two monitors the place is used again.
  move_window(window_main, 1700, 40);
  restart(two);
  EXPECT_EQ(window_place(window_main).x, 1700);
}

TEST_F(LayoutTest, PositionIsOnScreenWhenItsGripPointIsOnAMonitor) {
  // The second monitor lies left of the first, so negative places can be on screen as well.
  set_monitor_rects_override({{0, 0, 1600, 1000}, {-1280, 0, 1280, 1024}});
  struct Row {
    int x, y;
    bool expected;
  } rows[] = {
      {0, 0, true},          {1539, 989, true},       {1540, 0, false},  {0, 990, false},
      {-1340, 0, true},      {-1341, 0, false},       {-60, -10, true},  {-61, 0, true},
      {0, -11, false},       {2147483647, 0, false},  {0, 2147483647, false},
  };
  for (const Row& row : rows) EXPECT_EQ(is_position_on_screen(row.x, row.y), row.expected) << row.x << "," << row.y;
}

TEST_F(LayoutTest, OutOfRangeSplitterPositionsFallBackToTheStartPositions) {
  // Values past the end and below zero are both tried. set_splitter_start_positions reads them
  // from the record, so they are put there and not on the splitters.
  settings_record.main.split1 = 100000;
  settings_record.main.split2 = -5;
  settings_record.main.right_split = 100000;
  set_splitter_start_positions();
  EXPECT_EQ(splitter_position(splitter_code), code_pane_start_width(length(splitter_code)));
  EXPECT_EQ(splitter_position(splitter_right), length(splitter_right) - 250);
  EXPECT_EQ(splitter_position(splitter_side), length(splitter_side) / 2);
}

TEST_F(LayoutTest, FontCellGrowsWithTheFontSize) {
  FontCell small = measure_font_cell(stored_font(QStringLiteral("Consolas"), 10, 0));
  FontCell large = measure_font_cell(stored_font(QStringLiteral("Consolas"), 20, 0));
  EXPECT_GT(small.width, 0);
  EXPECT_GT(large.width, small.width);
  EXPECT_GT(large.height, small.height);
  // Cells are whole pixels, so twice the font size gives about twice the width; 2 pixels cover the
  // rounding.
  EXPECT_NEAR(large.width, 2 * small.width, 2);
}

TEST_F(LayoutTest, ConsoleSizesToEightyByTwentyFiveCells) {
  struct Row {
    int size;
  } rows[] = {{20}, {6}};
  for (const Row& row : rows) {
    settings_record.options.console_font_size = row.size;
    // Measured after the size is stored, because console_font_spec takes its font from the
    // settings.
    FontCell cell = measure_font_cell(console_font_spec());
    size_windows_to_fonts(1);
    DesktopRect inner = window_inner_rect(window_console);
    // 80 columns and 30 pixels beside them, but never under 420: cells 4 wide would need 350 and
    // get 420, cells 5 wide get 430. The height has no such floor.
    EXPECT_EQ(inner.width, std::max(80 * cell.width + 30, 420)) << row.size;
    EXPECT_EQ(control_rect(control_console_output).height, 25 * cell.height) << row.size;
  }
}

TEST_F(LayoutTest, ModuleWindowsSizeToTheirFontsAndAnOddSizeIsTen) {
  // Slots count from 1 and the array from 0: modules[0] is slot 1, whose font module_slot_font(1)
  // returns.
  settings_record.modules[0].font_size = 10;
  size_windows_to_fonts(0);
  DesktopRect ten = window_inner_rect(window_serial_terminal);
  FontCell cell = measure_font_cell(module_slot_font(1));
  EXPECT_EQ(ten.width, std::max(80 * cell.width + 30, 480));
  EXPECT_EQ(ten.height, 25 * cell.height + 76);
  // 100 is stored but not accepted as a size. The window must come out exactly as it did at 10.
  settings_record.modules[0].font_size = 100;
  size_windows_to_fonts(0);
  EXPECT_EQ(window_inner_rect(window_serial_terminal).width, ten.width);
  EXPECT_EQ(window_inner_rect(window_serial_terminal).height, ten.height);
  FontCell i2c = measure_font_cell(module_slot_font(2));
  EXPECT_EQ(window_inner_rect(window_i2c_devices).height, 10 * i2c.height + 422);
  // Eighty columns of a 6-point font are narrower than the least width.
  settings_record.modules[1].font_size = 6;
  size_windows_to_fonts(0);
  // Cells up to 9 pixels wide need at most 80 * 9 + 30 = 750, which is below the least width of
  // 780.
  EXPECT_EQ(window_inner_rect(window_i2c_devices).width, 780);
}

TEST_F(LayoutTest, ModuleSlotsNameTheirWindowsAndBoxes) {
  struct Row {
    int slot, window, box;
  } rows[] = {{1, 4, 74}, {2, 5, 76}, {6, 9, 100}, {10, 14, 198}, {0, 6, 78}, {11, 6, 78}};
  for (const Row& row : rows) {
    EXPECT_EQ(module_slot_window(row.slot), row.window) << row.slot;
    EXPECT_EQ(module_slot_on_top_box(row.slot), row.box) << row.slot;
  }
}

TEST_F(LayoutTest, AlwaysOnTopFollowsTheSlot) {
  // Setting the flag changes nothing on screen by itself; apply_module_on_top carries it over to
  // the window.
  module_on_top[8] = 1;
  apply_module_on_top(8);
  EXPECT_TRUE(window_on_top(window_ds18b20));
  module_on_top[8] = 0;
  apply_module_on_top(8);
  EXPECT_FALSE(window_on_top(window_ds18b20));
  // A slot outside the table acts on slot 3, the Servos window.
  module_on_top[3] = 1;
  // 42 is used for neither the flag nor the window: the flag of slot 3, set above, is what counts.
  apply_module_on_top(42);
  EXPECT_TRUE(window_on_top(window_servos));
}

// The code font and the console font menus store name, size and the bold
// and italic bits; Cancel keeps the font; the console resizes to its cells.
TEST_F(LayoutTest, FontMenusStoreTheFontWithItsBoldAndItalicBits) {
  OptionsSettings& o = settings_record.options;
  struct Row {
    int menu;
    // Name, size, bold and italic as the scripted requester returns them. Bold is stored as 256
    // and italic as 512, so 1,1 gives 768 and 1,0 gives 256.
    const char* answer;
    // Pointers into the settings, so each row sees the values stored after its menu was chosen and
    // not those from when the table was built.
    QString* name;
    int* size;
    int* style;
    int expected_size;
    int expected_style;
    const char* status;
  } rows[] = {
      {menu_code_font, "Courier New,14,1,1", &o.font_name, &o.font_size, &o.font_style, 14, 768,
       "Code font: Courier New 14"},
      {menu_console_font, "Courier New,20,1,0", &o.console_font_name, &o.console_font_size, &o.console_font_style, 20,
       256, "Console font: Courier New 20"},
  };
  for (const Row& row : rows) {
    // One answer is queued for two menu picks: the first uses it up, and the second finds none
    // left, which counts as Cancel.
    scripted_requester_answers.push_back(QString::fromUtf8(row.answer));
    choose(row.menu);
    EXPECT_EQ(*row.name, QStringLiteral("Courier New")) << row.menu;
    EXPECT_EQ(*row.size, row.expected_size) << row.menu;
    EXPECT_EQ(*row.style, row.expected_style) << row.menu;
    EXPECT_EQ(status_field(window_main, 0), QString::fromUtf8(row.status));
    choose(row.menu);
    EXPECT_EQ(*row.size, row.expected_size) << row.menu << " after Cancel";
  }
  FontCell cell = measure_font_cell(console_font_spec());
  EXPECT_EQ(window_inner_rect(window_console).width, std::max(80 * cell.width + 30, 420));
}

// Options > Font... and Console Font... with the real requester: OK without
// a change leaves both fonts, and the code's style, as they were.
TEST_F(LayoutTest, FontRequesterOkWithoutAChangeKeepsTheStoredFonts) {
  OptionsSettings& o = settings_record.options;
  o.console_font_name = QStringLiteral("Courier New");
  o.console_font_size = 12;
  o.console_font_style = 768;
  apply_console_font();
  // Turns the scripted answers off, so that the real font dialog opens.
  scripted_boxes = 0;
  // Polls until the requester is up: it opens only when the menu event is
  // dispatched.
  QTimer accept;
  // The dialog keeps choose from returning while it is open. The timer still ticks in the dialog's
  // own event loop, and accepting the dialog there lets the test go on.
  QObject::connect(&accept, &QTimer::timeout, [] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* dialog = qobject_cast<QFontDialog*>(w); dialog && dialog->isVisible()) dialog->accept();
  });
  accept.start(5);
  // The console font comes second, so its message is the one left in the status text at the end.
  for (int menu : {119, 177}) choose(menu);
  accept.stop();
  // Put back before the checks, as the switch is global and later tests count on scripted answers.
  scripted_boxes = 1;
  EXPECT_EQ(o.font_name, QStringLiteral("Consolas"));
  EXPECT_EQ(o.font_size, 10);
  EXPECT_EQ(o.font_style, 0);
  EXPECT_EQ(o.console_font_name, QStringLiteral("Courier New"));
  EXPECT_EQ(o.console_font_size, 12);
  EXPECT_EQ(o.console_font_style, 768);
  constexpr unsigned style_get_italic = 2484;
  // The console font is bold and italic while the code font is plain. An italic code style here
  // would mean that the console's choice had reached the editor.
  EXPECT_EQ(code_editor_message(control_code_editor_control, style_get_italic, style_plain), 0);
  EXPECT_EQ(status_text, QStringLiteral("Console font: Courier New 12"));
}

TEST_F(LayoutTest, PaneFontIsChosenForSlotsOneAndTwoOnly) {
  scripted_requester_answers.push_back(QStringLiteral("Courier New,12,0,1"));
  choose_pane_font(2);
  // Slot 2 is stored in modules[1]; italic without bold gives 512.
  EXPECT_EQ(settings_record.modules[1].font_name, QStringLiteral("Courier New"));
  EXPECT_EQ(settings_record.modules[1].font_size, 12);
  EXPECT_EQ(settings_record.modules[1].font_style, 512);
  size_t asked = shown_requesters.size();
  choose_pane_font(3);
  // No new requester was shown, so slot 3 is turned away before it asks the user for a font.
  EXPECT_EQ(shown_requesters.size(), asked);
}

TEST_F(LayoutTest, WordWrapMenuSetsTheEditorAndTheChecks) {
  choose(menu_word_wrap);
  EXPECT_EQ(code_word_wrap, 1);
  EXPECT_TRUE(menu_item_checked(menu_word_wrap));
  // Scintilla's wrap mode 1 wraps at words and 0 does not wrap. The variable, the menu check and
  // the editor each hold the state, so all three are checked.
  EXPECT_EQ(code_editor_message(control_code_editor_control, sci_get_wrap_mode), 1);
  choose(menu_word_wrap);
  EXPECT_FALSE(menu_item_checked(menu_word_wrap));
  EXPECT_EQ(code_editor_message(control_code_editor_control, sci_get_wrap_mode), 0);
}

}  // namespace
}  // namespace tarvelo
