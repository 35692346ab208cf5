#include <QApplication>
#include <QFontMetrics>
#include <QTemporaryDir>
#include "environment/debugger_fixture.h"
#include "environment/layout.h"
#include "environment/numbers.h"
#include "environment/settings.h"
#include "environment/variables_view.h"
#include "environment/watches.h"
#include "hardware/pin_panel.h"
#include "hardware/pins.h"
#include "interpreter/arrays.h"
#include "interpreter/immediate.h"
#include "interpreter/statement_compiler.h"
#include "platform/desktop.h"
#include "platform/dialogs.h"
#include "platform/drawing.h"
#include "platform/events.h"

namespace tarvelo {
namespace {

constexpr int lit_lamp = 0xFF1E1E;

class WatchesTest : public DebuggingTest {
 protected:
  // What the user does in a row: a change of each of its boxes arrives as
  // the control's event.
  void user_changes(int control) {
    post_control_event(window_main, control, control_change);
    dispatch_waiting();
  }
  // Chooses the variable from the row's box as the user would; false when
  // the box does not offer it.
  bool choose(int row, const QString& variable, int condition, const QString& target = QString()) {
    const int box = control_first_watch_variable + row;
    open_box(box);
    int index = -1;
    for (int i = 0; i < control_item_count(box); ++i)
      if (control_item_text(box, i) == variable) index = i;
    if (index < 0) return false;
    set_control_selection(box, index);
    user_changes(box);
    set_control_selection(control_first_watch_condition + row, condition);
    user_changes(control_first_watch_condition + row);
    set_control_text(control_first_watch_target + row, target);
    user_changes(control_first_watch_target + row);
    return true;
  }
  // Opens a variable box's list and closes it again, as a user looking
  // through it: it is filled then.
  static void open_box(int box) {
    show_combo_list(box, 1);
    show_combo_list(box, 0);
  }
  void clear_rows() {
    for (int row = 0; row < watch_row_count; ++row) {
      click_control(control_first_watch_clear + row);
      dispatch_waiting();
    }
  }
  QStringList view_rows() {
    QStringList rows;
    for (int i = 0; i < control_item_count(control_variables_list); ++i)
      rows << control_item_text(control_variables_list, i);
    return rows;
  }
  int view_row_starting(const QString& start) {
    const QStringList rows = view_rows();
    for (int i = 0; i < rows.size(); ++i)
      if (rows[i].startsWith(start)) return i;
    return -1;
  }
  // Opens or closes the array whose row's text starts so, as a click on
  // its opener does.
  bool open_row(const QString& start) {
    const int row = view_row_starting(start);
    if (row < 0) return false;
    set_control_selection(control_variables_list, row);
    post_control_event(window_main, control_variables_list, control_open_close);
    dispatch_waiting();
    return true;
  }
  // Double-clicks the view's row whose text starts so.
  bool double_click_row(const QString& start) {
    const int row = view_row_starting(start);
    if (row < 0) return false;
    set_control_selection(control_variables_list, row);
    post_control_event(window_main, control_variables_list, control_double_click);
    dispatch_waiting();
    return true;
  }
};

// Every condition, each alone in row 0, over one run of statements. The
// first statement after the start only records: without that rule Value
// Change would fire on line 1, where X first appears.
TEST_F(WatchesTest, EachConditionStopsAfterTheStatementThatMadeItTrue) {
  load(QStringLiteral("x = 0\ns$ = \"\"\nx = 5\nx = 5\nx = 3\nx = 0\nx = 7\ns$ = \"abc\"\nPRINT x\n"));
  menu(menu_run);
  ASSERT_TRUE(until_stopped());
  struct Case {
    const char* variable;
    int condition;
    const char* target;
    const char* status;
    int line;
  } cases[] = {
      {"X", break_on_change, "", "Break On: X changed (0 -> 5) at line 3 - Run to continue, or step", 3},
      {"X", break_on_increase, "", "Break On: X increased (0 -> 5) at line 3 - Run to continue, or step", 3},
      {"X", break_on_decrease, "", "Break On: X decreased (5 -> 3) at line 5 - Run to continue, or step", 5},
      {"X", break_on_equals_target, " 3 ", "Break On: X reached the target (5 -> 3) at line 5 - Run to continue, or step", 5},
      {"X", break_on_above_target, "4", "Break On: X went above the target (0 -> 5) at line 3 - Run to continue, or step", 3},
      {"X", break_on_below_target, "4", "Break On: X went below the target (5 -> 3) at line 5 - Run to continue, or step", 5},
      {"X", break_on_rising_edge, "", "Break On: X rising edge (0 -> 5) at line 3 - Run to continue, or step", 3},
      {"X", break_on_falling_edge, "", "Break On: X falling edge (3 -> 0) at line 6 - Run to continue, or step", 6},
      {"X", break_on_equals_target, "", "Program finished", 0},
      {"S$", break_on_equals_target, "\"abc\"", "Break On: S$ reached the target ( -> abc) at line 8 - Run to continue, or step", 8},
      {"S$", break_on_above_target, "ab", "Break On: S$ went above the target ( -> abc) at line 8 - Run to continue, or step", 8},
      {"S$", break_on_increase, "", "Program finished", 0},
      {"S$", break_on_rising_edge, "", "Program finished", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.variable) + " " + std::to_string(c.condition) + " " + c.target);
    ASSERT_TRUE(choose(0, QString::fromUtf8(c.variable), c.condition, QString::fromUtf8(c.target)));
    menu(menu_run);
    if (c.line == 0) {
      ASSERT_TRUE(until_stopped());
      EXPECT_EQ(status_text, QString::fromUtf8(c.status));
      continue;
    }
    ASSERT_TRUE(until_paused());
    EXPECT_EQ(status_text, QString::fromUtf8(c.status));
    EXPECT_EQ(marked_source_line, c.line);
    EXPECT_EQ(watch_lamp, 0);
    EXPECT_EQ(canvas_pixel(control_first_watch_lamp, 9, 9), lit_lamp);
    menu(menu_stop);
    ASSERT_TRUE(until_stopped());
  }
}

TEST_F(WatchesTest, EqualsTargetFiresOnEachEntryAndTheLowerRowWins) {
  load(QStringLiteral("s$ = \"\"\nx = 0\nx = 1 : s$ = \"abc\"\ns$ = \"abc\"\ns$ = \"x\"\ns$ = \"abc\"\nPRINT s$\n"));
  menu(menu_run);
  ASSERT_TRUE(until_stopped());
  ASSERT_TRUE(choose(1, QStringLiteral("S$"), break_on_equals_target, QStringLiteral("\"abc\"")));
  ASSERT_TRUE(choose(2, QStringLiteral("S$"), break_on_change));
  menu(menu_run);
  ASSERT_TRUE(until_paused());
  EXPECT_EQ(status_text, QStringLiteral("Break On: S$ reached the target ( -> abc) at line 3 - Run to continue, or step"));
  EXPECT_EQ(watch_lamp, 1);
  EXPECT_EQ(canvas_pixel(control_first_watch_lamp + 1, 9, 9), lit_lamp);
  EXPECT_NE(canvas_pixel(control_first_watch_lamp + 2, 9, 9), lit_lamp);
  // Row 2 fired too and recorded it: the same text again stops nothing.
  menu(menu_run);
  EXPECT_NE(canvas_pixel(control_first_watch_lamp + 1, 9, 9), lit_lamp);
  ASSERT_TRUE(until_paused());
  EXPECT_EQ(status_text, QStringLiteral("Break On: S$ changed (abc -> x) at line 5 - Run to continue, or step"));
  EXPECT_EQ(watch_lamp, 2);
  menu(menu_run);
  ASSERT_TRUE(until_paused());
  EXPECT_EQ(status_text, QStringLiteral("Break On: S$ reached the target (x -> abc) at line 6 - Run to continue, or step"));
  EXPECT_EQ(watch_lamp, 1);
  menu(menu_run);
  ASSERT_TRUE(until_stopped());
}

TEST_F(WatchesTest, AnUntickedRowKeepsItsSettingsButNeverFires) {
  load(QStringLiteral("x = 0\nx = 1\nx = 2\n"));
  menu(menu_run);
  ASSERT_TRUE(until_stopped());
  ASSERT_TRUE(choose(0, QStringLiteral("X"), break_on_change));
  click_control(control_first_watch_on);
  dispatch_waiting();
  EXPECT_EQ(watches_active, 0);
  menu(menu_run);
  ASSERT_TRUE(until_stopped());
  EXPECT_EQ(status_text, QStringLiteral("Program finished"));
  EXPECT_EQ(control_text(control_first_watch_variable), QStringLiteral("X"));
  click_control(control_first_watch_on);
  dispatch_waiting();
  menu(menu_run);
  ASSERT_TRUE(until_paused());
  EXPECT_EQ(status_text, QStringLiteral("Break On: X changed (0 -> 1) at line 2 - Run to continue, or step"));
  menu(menu_stop);
  clear_rows();
  EXPECT_EQ(control_text(control_first_watch_variable), QString());
  EXPECT_EQ(control_selection(control_first_watch_condition), 0);
  EXPECT_EQ(watches_active, 0);
}

TEST_F(WatchesTest, APinWatchStopsWhenItsLabelIsClicked) {
  load(QStringLiteral("btn = 4\nSETPIN btn, DIN\nSETPIN GP15, DOUT\nDO\nLOOP\n"));
  menu(menu_run);
  ASSERT_TRUE(run_passes_until([] { return pin_mode[2] == pin_digital_in && pin_mode[15] == pin_digital_out; }));
  ASSERT_TRUE(choose(0, QStringLiteral("btn (pin 4, GP2)"), break_on_rising_edge));
  // The pin labels follow the variable names in the box.
  const int box = control_first_watch_variable;
  open_box(box);
  EXPECT_EQ(control_item_text(box, control_item_count(box) - 1), QStringLiteral("GP15 (pin 20)"));
  EXPECT_EQ(control_text(control_first_watch_value), QStringLiteral("0"));
  run_passes(3);
  ASSERT_FALSE(paused);
  toggle_input_level(2);
  ASSERT_TRUE(until_paused());
  EXPECT_TRUE(status_text.startsWith(
      QStringLiteral("Break On: btn (pin 4, GP2) rising edge (0 -> 1), changed on the Pico picture while this line ran at line ")))
      << status_text.toStdString();
  EXPECT_TRUE(status_text.endsWith(QStringLiteral(" - Run to continue, or step")));
  refresh_watch_lists();
  EXPECT_EQ(control_text(control_first_watch_value), QStringLiteral("1"));
}

// A LOCAL watched while its SUB runs is gone from the list once the SUB
// returns: the row keeps it and fires when the SUB makes it again.
TEST_F(WatchesTest, AWatchedLocalIsKeptWhileItsSubIsNotRunning) {
  load(QStringLiteral("c = 0\nDO\n  c = c + 1\n  Show\nLOOP\nSUB Show\n  LOCAL t\n  t = c\nEND SUB\n"));
  toggle_breakpoint(8);
  menu(menu_run);
  ASSERT_TRUE(until_paused());
  ASSERT_TRUE(choose(0, QStringLiteral("T"), break_on_change));
  toggle_breakpoint(8);
  toggle_breakpoint(3);
  menu(menu_run);
  ASSERT_TRUE(until_paused());
  ASSERT_EQ(status_text, QStringLiteral("Breakpoint at line 3 - Run to continue, or step"));
  refresh_watch_lists();
  EXPECT_EQ(control_text(control_first_watch_value), QString());
  EXPECT_EQ(control_text(control_first_watch_variable), QStringLiteral("T"));
  // Another row's change reads every row again: T is still watched.
  set_control_text(control_first_watch_target + 1, QStringLiteral("1"));
  user_changes(control_first_watch_target + 1);
  EXPECT_EQ(conditional_breakpoints[0].variable, QStringLiteral("T"));
  toggle_breakpoint(3);
  menu(menu_run);
  ASSERT_TRUE(until_paused());
  EXPECT_EQ(status_text, QStringLiteral("Break On: T changed (1 -> 0) at line 7 - Run to continue, or step"));
}

TEST_F(WatchesTest, TheTableIsLaidOutUnderItsHeaderAcrossTheWholeRow) {
  const int w = control_rect(control_command_area).width;
  struct Place {
    int control, x, y, width, height;
  } places[] = {
      {control_watch_title, 2, 32, w - 4, 18},
      {control_watch_header, 0, 50, w, 21},
      {control_first_watch_lamp + 2, 3, 127, 18, 18},
      {control_first_watch_on + 1, 29, 101, 18, 18},
      {control_first_watch_clear, 48, 73, 22, 22},
  };
  for (const Place& p : places) {
    DesktopRect r = control_rect(p.control);
    EXPECT_EQ((std::vector<int>{r.x, r.y, r.width, r.height}), (std::vector<int>{p.x, p.y, p.width, p.height}))
        << p.control;
  }
  // The four columns follow each other from x 72 with a 2-pixel gap, the
  // last one ending 2 pixels short of the row's end: no fifth left empty.
  const int firsts[] = {control_first_watch_variable, control_first_watch_value, control_first_watch_condition,
                        control_first_watch_target};
  for (int row = 0; row < watch_row_count; ++row) {
    int x = 72;
    for (int first : firsts) {
      DesktopRect r = control_rect(first + row);
      EXPECT_EQ(r.x, x) << first + row;
      EXPECT_EQ(r.y, 72 + 26 * row) << first + row;
      EXPECT_GT(r.width, 20) << first + row;
      x = r.x + r.width + 2;
    }
    EXPECT_EQ(x, w) << row;
  }
  // The header's lines stand at the columns' starts and the row's end.
  const int target_x = control_rect(control_first_watch_target).x;
  EXPECT_EQ(canvas_pixel(control_watch_header, target_x, 10), 0xA0A0A0);
  EXPECT_EQ(canvas_pixel(control_watch_header, w - 1, 10), 0xA0A0A0);
  EXPECT_EQ(canvas_pixel(control_watch_header, target_x + 1, 20), 0xA0A0A0);
  EXPECT_EQ(control_item_text(control_first_watch_condition, 8), QStringLiteral("Falling Edge"));
  EXPECT_EQ(control_state(control_first_watch_on), 1);
}

TEST(WatchColumnShare, ColumnsShareTheRoomByWhatTheyNeed) {
  using Four = std::array<int, watch_column_count>;
  struct Case {
    int room;
    Four floors, needs, widths;
  } cases[] = {
      // Room beyond the needs is spread by need.
      {400, {50, 50, 50, 50}, {100, 100, 100, 100}, {100, 100, 100, 100}},
      {800, {50, 50, 50, 50}, {100, 100, 100, 100}, {200, 200, 200, 200}},
      {600, {50, 100, 50, 50}, {100, 100, 200, 100}, {120, 120, 240, 120}},
      // Too little room: the floors first, the rest by what is needed beyond them.
      {300, {50, 50, 50, 50}, {100, 150, 50, 50}, {83, 116, 50, 51}},
      // Not even room for the floors: shared by the floors.
      {100, {50, 50, 50, 50}, {100, 100, 100, 100}, {25, 25, 25, 25}},
      // A need below its floor counts as the floor.
      {400, {100, 100, 100, 100}, {10, 10, 10, 10}, {100, 100, 100, 100}},
      {0, {50, 50, 50, 50}, {100, 100, 100, 100}, {0, 0, 0, 0}},
      {-30, {50, 50, 50, 50}, {100, 100, 100, 100}, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(share_watch_columns(c.room, c.floors, c.needs), c.widths) << c.room;
  }
}

// On a 1024 x 768 screen, from the default size to 1600 wide.
class WatchFitTest : public WatchesTest {
 protected:
  QTemporaryDir folder;
  void SetUp() override {
    settings_folder = folder.path();
    WatchesTest::SetUp();
    shut_down_application();
    reset_events();
    set_monitor_rects_override({{0, 0, 1024, 768}});
    start_application({});
    dispatch_waiting();
  }
  void TearDown() override {
    WatchesTest::TearDown();
    set_monitor_rects_override({});
    settings_folder.clear();
  }
  // Every caption, in the header's font, from 2 pixels into its column.
  static bool captions_fit() {
    select_drawing_font(QStringLiteral("Segoe UI"), 9, 1);
    const char* captions[] = {"Variable", "Current Value", "Break On...", "Target"};
    for (int k = 0; k < watch_column_count; ++k)
      if (2 + drawing_text_width(QString::fromUtf8(captions[k])) > watch_column_widths[static_cast<size_t>(k)])
        return false;
    return true;
  }
  static bool fits(int control, const QString& text) {
    return control_text_width(control, text) <= control_text_room(control);
  }
};

// With long names, values and targets in the rows: every caption and every
// box text (each condition item too) fits its column by the font's width,
// from the default window on a 1024 x 768 screen up, and no tip has to say
// a text whole.
TEST_F(WatchFitTest, EveryCaptionAndBoxTextFitsItsColumnFromTheDefaultSizeUp) {
  DesktopRect frame = window_place(window_main);
  ASSERT_LE(frame.width, 1024);
  ASSERT_EQ(window_inner_rect(window_main).width, 1000);
  load(QStringLiteral("TOTAL = 0\nTEMPERATURE = 21.5\nREADING$ = \"sensor A\"\n"
                      "DO\n  TOTAL = TOTAL + 1\nLOOP\n"));
  toggle_breakpoint(5);
  menu(menu_run);
  ASSERT_TRUE(until_paused());
  ASSERT_TRUE(choose(0, QStringLiteral("TEMPERATURE"), break_on_above_target, QStringLiteral("25.75")));
  ASSERT_TRUE(choose(1, QStringLiteral("READING$"), break_on_equals_target, QStringLiteral("\"sensor B\"")));
  ASSERT_TRUE(choose(2, QStringLiteral("TOTAL"), break_on_falling_edge));
  const int firsts[] = {control_first_watch_variable, control_first_watch_value, control_first_watch_condition,
                        control_first_watch_target};
  const struct {
    int width, height;
  } sizes[] = {{0, 0}, {1366, 740}, {1600, 1000}};
  for (const auto& size : sizes) {
    start_at(size.width, size.height);
    refresh_watch_lists();
    dispatch_waiting();
    const int area = control_rect(control_command_area).width;
    ASSERT_EQ(control_text(control_first_watch_value + 1), QStringLiteral("\"sensor A\""));
    EXPECT_TRUE(captions_fit()) << size.width << " command area " << area;
    EXPECT_EQ(control_tooltip(control_watch_header), QString()) << size.width;
    for (int row = 0; row < watch_row_count; ++row) {
      for (int first : firsts) {
        const int control = first + row;
        EXPECT_TRUE(fits(control, control_text(control)))
            << size.width << " command area " << area << ": " << control_text(control).toStdString();
        EXPECT_FALSE(control_tooltip(control).endsWith(control_text(control)) && !control_text(control).isEmpty())
            << size.width << " " << control_text(control).toStdString();
      }
      const int condition = control_first_watch_condition + row;
      for (int item = 0; item < control_item_count(condition); ++item)
        EXPECT_TRUE(fits(condition, control_item_text(condition, item)))
            << size.width << " " << control_item_text(condition, item).toStdString();
    }
    // The columns stay within the row.
    const DesktopRect target = control_rect(control_first_watch_target);
    EXPECT_LE(target.x + target.width, area) << size.width;
  }
}

// Where a text still does not fit its column its whole text is the tip;
// once it fits again the tip is the box's own.
TEST_F(WatchFitTest, AValueTooLongForItsColumnIsOfferedWholeInTheTip) {
  const QString long_text = QString(300, u'w');
  load(QStringLiteral("A$ = \"") + long_text + QStringLiteral("\"\nDO\nLOOP\n"));
  toggle_breakpoint(3);
  menu(menu_run);
  ASSERT_TRUE(until_paused());
  ASSERT_TRUE(choose(0, QStringLiteral("A$"), break_on_change, long_text));
  refresh_watch_lists();
  const QString shown = u'"' + long_text + u'"';
  ASSERT_EQ(control_text(control_first_watch_value), shown);
  EXPECT_FALSE(fits(control_first_watch_value, shown));
  EXPECT_EQ(control_tooltip(control_first_watch_value), shown);
  EXPECT_EQ(control_tooltip(control_first_watch_target),
            QStringLiteral("The value for Equals Target (a number, or text for a string variable)\n") + long_text);
  click_control(control_first_watch_clear);
  dispatch_waiting();
  EXPECT_EQ(control_tooltip(control_first_watch_value), QString());
  EXPECT_EQ(control_tooltip(control_first_watch_target),
            QStringLiteral("The value for Equals Target (a number, or text for a string variable)"));
}

class VariablesViewTest : public WatchesTest {
 protected:
  void SetUp() override {
    WatchesTest::SetUp();
    ASSERT_EQ(settings_record.main.show_vars, 1);
  }
};

TEST_F(VariablesViewTest, ListsEveryLevelSortedWithTypesPinsAndScopes) {
  load(QStringLiteral("DIM total% = 7\nDIM name$ = \"Ada\"\nCONST limit = 3\nDIM grid(2, 3)\nDIM v(4)\n"
                      "btn = 4\nSETPIN btn, INTH, Pressed\nv(2) = 1.5\ngrid(1, 2) = 8\nOuter 2\n"
                      "SUB Outer(a)\n  LOCAL x = a * 2\n  Inner x\nEND SUB\n"
                      "SUB Inner(b)\n  LOCAL word$ = \"hi\"\n  PRINT b\nEND SUB\nSUB Pressed\nEND SUB\n"));
  toggle_breakpoint(17);
  menu(menu_run);
  ASSERT_TRUE(until_paused());
  refresh_variables_view();
  // The arrays closed: a row each.
  EXPECT_EQ(view_rows(), (QStringList{
                             QStringLiteral("A\tFLOAT\t2\t\t\tOUTER"),
                             QStringLiteral("B\tFLOAT\t4\t\t\tINNER"),
                             QStringLiteral("BTN\tFLOAT\t4\tGP2 (pin 4)\tInterrupt\tglobal"),
                             QStringLiteral("GRID()\tFLOAT\tarray (2, 3)\t\t\tglobal"),
                             QStringLiteral("LIMIT\tCONST FLOAT\t3\t\t\tglobal"),
                             QStringLiteral("NAME$\tSTRING\t\"Ada\"\t\t\tglobal"),
                             QStringLiteral("TOTAL%\tINTEGER\t7\t\t\tglobal"),
                             QStringLiteral("V()\tFLOAT\tarray (4)\t\t\tglobal"),
                             QStringLiteral("WORD$\tSTRING\t\"hi\"\t\t\tINNER"),
                             QStringLiteral("X\tFLOAT\t4\t\t\tOUTER"),
                         }));
  ASSERT_TRUE(open_row(QStringLiteral("GRID()\t")));
  ASSERT_TRUE(open_row(QStringLiteral("V()\t")));
  EXPECT_EQ(view_rows(), (QStringList{
                             QStringLiteral("A\tFLOAT\t2\t\t\tOUTER"),
                             QStringLiteral("B\tFLOAT\t4\t\t\tINNER"),
                             QStringLiteral("BTN\tFLOAT\t4\tGP2 (pin 4)\tInterrupt\tglobal"),
                             QStringLiteral("GRID()\tFLOAT\tarray (2, 3)\t\t\tglobal"),
                             QStringLiteral("GRID(1,2)\tFLOAT\t8\t\t\tglobal"),
                             QStringLiteral("LIMIT\tCONST FLOAT\t3\t\t\tglobal"),
                             QStringLiteral("NAME$\tSTRING\t\"Ada\"\t\t\tglobal"),
                             QStringLiteral("TOTAL%\tINTEGER\t7\t\t\tglobal"),
                             QStringLiteral("V()\tFLOAT\tarray (4)\t\t\tglobal"),
                             QStringLiteral("V(2)\tFLOAT\t1.5\t\t\tglobal"),
                             QStringLiteral("WORD$\tSTRING\t\"hi\"\t\t\tINNER"),
                             QStringLiteral("X\tFLOAT\t4\t\t\tOUTER"),
                         }));
  // The watch boxes offer the same names (no constants), then the pins.
  const int box = control_first_watch_variable;
  open_box(box);
  QStringList offered;
  for (int i = 0; i < control_item_count(box); ++i) offered << control_item_text(box, i);
  EXPECT_EQ(offered, (QStringList{QString(), QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("BTN"),
                                  QStringLiteral("GRID()"), QStringLiteral("GRID(1,2)"), QStringLiteral("NAME$"),
                                  QStringLiteral("TOTAL%"), QStringLiteral("V()"), QStringLiteral("V(2)"),
                                  QStringLiteral("WORD$"), QStringLiteral("X"), QStringLiteral("btn (pin 4, GP2)")}));
  ASSERT_TRUE(choose(0, QStringLiteral("GRID()"), break_on_change));
  EXPECT_EQ(control_text(control_first_watch_value), QStringLiteral("array (2, 3)"));
  ASSERT_TRUE(choose(1, QStringLiteral("NAME$"), break_on_change));
  EXPECT_EQ(control_text(control_first_watch_value + 1), QStringLiteral("\"Ada\""));
}

// A structure and an array of them, as DIM ... AS makes them: the entry
// NAME{} shows its TYPE as written and its bounds; its members are rows of
// their own, the array's members as their member arrays.
TEST_F(VariablesViewTest, StructureEntriesShowTheirTypeAndBounds) {
  load(QStringLiteral("TYPE Point\n  x AS INTEGER\n  label AS STRING LENGTH 8\nEND TYPE\n"
                      "DIM p AS Point\nDIM row(5) AS Point\np.x = 3\np.label = \"top\"\nrow(2).x = 7\n"));
  menu(menu_run);
  ASSERT_TRUE(until_stopped());
  refresh_variables_view();
  ASSERT_TRUE(open_row(QStringLiteral("ROW.X()\t")));
  EXPECT_EQ(view_rows(), (QStringList{QStringLiteral("P\tSTRUCT\tAS Point\t\t\tglobal"),
                                      QStringLiteral("P.LABEL\tSTRING\t\"top\"\t\t\tglobal"),
                                      QStringLiteral("P.X\tINTEGER\t3\t\t\tglobal"),
                                      QStringLiteral("ROW\tSTRUCT\tAS Point (5)\t\t\tglobal"),
                                      QStringLiteral("ROW.LABEL()\tSTRING\tarray (5)\t\t\tglobal"),
                                      QStringLiteral("ROW.X()\tINTEGER\tarray (5)\t\t\tglobal"),
                                      QStringLiteral("ROW.X(2)\tINTEGER\t7\t\t\tglobal")}));
  ASSERT_TRUE(double_click_row(QStringLiteral("P\t")));
  EXPECT_EQ(status_text,
            QStringLiteral("P can't be changed here (a constant, an array or a structure: change its elements)"));
  EXPECT_TRUE(shown_requesters.empty());
}

TEST_F(VariablesViewTest, ChangingAValueThroughTheRequester) {
  load(QStringLiteral("DIM n% = 5\nDIM f = 1.25\nDIM s$ = \"abc\"\nCONST k = 2\nDIM a(3)\na(1) = 4\n"));
  menu(menu_run);
  ASSERT_TRUE(until_stopped());
  refresh_variables_view();
  ASSERT_TRUE(open_row(QStringLiteral("A()\t")));
  struct Case {
    const char* row;
    const char* answer;  // nullptr: Cancel
    const char* status;
    const char* shown;   // the row afterwards
  } cases[] = {
      {"N%\t", "2.6", "N% changed to 2.6", "N%\tINTEGER\t3\t\t\tglobal"},
      {"F\t", "-7.5e2", "F changed to -7.5e2", "F\tFLOAT\t-750\t\t\tglobal"},
      {"F\t", "abc", "F not changed: \"abc\" is not a number", "F\tFLOAT\t-750\t\t\tglobal"},
      {"F\t", "12x", "F not changed: \"12x\" is not a number", "F\tFLOAT\t-750\t\t\tglobal"},
      {"F\t", "", "", "F\tFLOAT\t-750\t\t\tglobal"},
      {"N%\t", "1e30", "N% not changed: 1e30 is outside what an INTEGER holds", "N%\tINTEGER\t3\t\t\tglobal"},
      {"S$\t", nullptr, "", "S$\tSTRING\t\"abc\"\t\t\tglobal"},
      {"S$\t", " x y ", "S$ changed to  x y ", "S$\tSTRING\t\" x y \"\t\t\tglobal"},
      {"S$\t", "", "S$ changed to ", "S$\tSTRING\t\"\"\t\t\tglobal"},
      {"A(1)\t", "9", "A(1) changed to 9", "A(1)\tFLOAT\t9\t\t\tglobal"},
      {"K\t", "5", "K can't be changed here (a constant, an array or a structure: change its elements)",
       "K\tCONST FLOAT\t2\t\t\tglobal"},
      {"A()\t", "5", "A() can't be changed here (a constant, an array or a structure: change its elements)",
       "A()\tFLOAT\tarray (3)\t\t\tglobal"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.row) + (c.answer ? c.answer : "(cancel)"));
    set_status_text(QString());
    shown_requesters.clear();
    scripted_requester_answers.clear();
    // An empty text is OK on an empty field; a null one is Cancel.
    scripted_requester_answers.push_back(!c.answer ? QString() : *c.answer ? QString::fromUtf8(c.answer) : QStringLiteral(""));
    ASSERT_TRUE(double_click_row(QString::fromUtf8(c.row)));
    EXPECT_EQ(status_text, QString::fromUtf8(c.status));
    const int row = view_row_starting(QString::fromUtf8(c.row));
    ASSERT_GE(row, 0);
    EXPECT_EQ(view_rows()[row], QString::fromUtf8(c.shown));
  }
  // The requester as the user sees it.
  shown_requesters.clear();
  scripted_requester_answers.push_back(QString());
  ASSERT_TRUE(double_click_row(QStringLiteral("N%\t")));
  ASSERT_EQ(shown_requesters.size(), 1u);
  EXPECT_EQ(shown_requesters[0].kind, requester_input);
  EXPECT_EQ(shown_requesters[0].title, QStringLiteral("Tarvelo - Change Value"));
  EXPECT_EQ(shown_requesters[0].pattern, QStringLiteral("New value for N%:"));
  EXPECT_EQ(shown_requesters[0].start, QStringLiteral("3"));
}

// Both levels of a recursive SUB list K under the same scope: the row
// chosen is the level changed.
TEST_F(VariablesViewTest, ChangingARowOfARecursiveSubChangesItsOwnLevel) {
  load(QStringLiteral("Deeper 1\nSUB Deeper(n)\n  LOCAL k = n * 10\n  IF n < 2 THEN Deeper n + 1\n  PRINT k\nEND SUB\n"));
  toggle_breakpoint(5);
  menu(menu_run);
  ASSERT_TRUE(until_paused());
  refresh_variables_view();
  ASSERT_GE(view_row_starting(QStringLiteral("K\tFLOAT\t20\t")), 0);
  scripted_requester_answers.push_back(QStringLiteral("99"));
  ASSERT_TRUE(double_click_row(QStringLiteral("K\tFLOAT\t10\t")));
  EXPECT_EQ(status_text, QStringLiteral("K changed to 99"));
  toggle_breakpoint(5);
  menu(menu_run);
  ASSERT_TRUE(until_stopped());
  QStringList printed;
  for (const QString& line : console_lines) printed << line.trimmed();
  EXPECT_EQ(printed, (QStringList{QStringLiteral("20"), QStringLiteral("99")}));
}

TEST_F(VariablesViewTest, TheViewKeepsItsRowsWhileOnlyValuesChange) {
  load(QStringLiteral("x = 1\ny = 2\nx = 3\n"));
  toggle_breakpoint(3);
  menu(menu_run);
  ASSERT_TRUE(until_paused());
  refresh_variables_view();
  set_control_selection(control_variables_list, 1);
  menu(menu_step);
  ASSERT_TRUE(run_passes_until([] { return run_state == 0 || paused; }));
  refresh_variables_view();
  EXPECT_EQ(view_rows(), (QStringList{QStringLiteral("X\tFLOAT\t3\t\t\tglobal"), QStringLiteral("Y\tFLOAT\t2\t\t\tglobal")}));
  EXPECT_EQ(control_selection(control_variables_list), 1);
}

// Between runs nothing moves but what the user does: a command typed at
// the prompt and a pin clicked still show at the next refresh.
TEST_F(VariablesViewTest, WhatChangesAfterTheRunShowsAtTheNextRefresh) {
  load(QStringLiteral("x = 1\nDIM a(2)\nSETPIN GP3, DIN\n"));
  menu(menu_run);
  ASSERT_TRUE(until_stopped());
  refresh_variables_view();
  ASSERT_TRUE(choose(0, QStringLiteral("GP3 (pin 5)"), break_on_change));
  refresh_variables_view();
  EXPECT_EQ(view_rows().first(), QStringLiteral("A()\tFLOAT\tarray (2)\t\t\tglobal"));
  ASSERT_TRUE(open_row(QStringLiteral("A()\t")));
  run_typed_command(QStringLiteral("x = 42"));
  run_typed_command(QStringLiteral("a(1) = 5"));
  toggle_input_level(3);
  refresh_variables_view();
  EXPECT_EQ(view_rows(), (QStringList{QStringLiteral("A()\tFLOAT\tarray (2)\t\t\tglobal"),
                                      QStringLiteral("A(1)\tFLOAT\t5\t\t\tglobal"),
                                      QStringLiteral("X\tFLOAT\t42\t\t\tglobal")}));
  EXPECT_EQ(control_text(control_first_watch_value), QStringLiteral("1"));
}

// An array is one row until it is opened; open, its elements made so far
// follow it in index order (first index fastest), drawn under it. Its
// opener answers a click and the Right and Left keys; the row chosen stays
// chosen while rows come and go above it.
TEST_F(VariablesViewTest, AnArrayOpensToItsMadeElementsInIndexOrderAndClosesAgain) {
  load(QStringLiteral("DIM a(12)\na(10) = 1\na(2) = 5\nPRINT a(11)\nDIM b$(1, 2)\nb$(1, 2) = \"z\"\n"
                      "b$(0, 1) = \"y\"\nc = 3\n"));
  menu(menu_run);
  ASSERT_TRUE(until_stopped());
  refresh_variables_view();
  const QStringList closed{QStringLiteral("A()\tFLOAT\tarray (12)\t\t\tglobal"),
                           QStringLiteral("B$()\tSTRING\tarray (1, 2)\t\t\tglobal"),
                           QStringLiteral("C\tFLOAT\t3\t\t\tglobal")};
  EXPECT_EQ(view_rows(), closed);
  auto shape = [](int row) {
    const ListRow listed = list_row(control_variables_list, row);
    return std::make_pair(listed.depth, listed.opener);
  };
  EXPECT_EQ(shape(0), std::make_pair(0, 1));
  EXPECT_EQ(shape(2), std::make_pair(0, 0));

  set_control_selection(control_variables_list, 0);
  focus_control(control_variables_list);
  press_key(window_main, QStringLiteral("Right"));
  dispatch_waiting();
  ASSERT_TRUE(open_row(QStringLiteral("B$()\t")));
  EXPECT_EQ(view_rows(), (QStringList{QStringLiteral("A()\tFLOAT\tarray (12)\t\t\tglobal"),
                                      QStringLiteral("A(2)\tFLOAT\t5\t\t\tglobal"),
                                      QStringLiteral("A(10)\tFLOAT\t1\t\t\tglobal"),
                                      QStringLiteral("A(11)\tFLOAT\t0\t\t\tglobal"),
                                      QStringLiteral("B$()\tSTRING\tarray (1, 2)\t\t\tglobal"),
                                      QStringLiteral("B$(0,1)\tSTRING\t\"y\"\t\t\tglobal"),
                                      QStringLiteral("B$(1,2)\tSTRING\t\"z\"\t\t\tglobal"),
                                      QStringLiteral("C\tFLOAT\t3\t\t\tglobal")}));
  EXPECT_EQ(shape(0), std::make_pair(0, 2));
  EXPECT_EQ(shape(1), std::make_pair(1, 0));

  // A new variable listed above the chosen element moves it down a row.
  set_control_selection(control_variables_list, view_row_starting(QStringLiteral("B$(1,2)\t")));
  run_typed_command(QStringLiteral("ab = 1"));
  refresh_variables_view();
  EXPECT_TRUE(view_rows()[control_selection(control_variables_list)].startsWith(QStringLiteral("B$(1,2)\t")));
  // An element made since shows at the next refresh, in its place.
  run_typed_command(QStringLiteral("a(0) = 7"));
  refresh_variables_view();
  EXPECT_EQ(view_rows()[1], QStringLiteral("A(0)\tFLOAT\t7\t\t\tglobal"));

  set_control_selection(control_variables_list, 0);
  press_key(window_main, QStringLiteral("Left"));
  dispatch_waiting();
  ASSERT_TRUE(open_row(QStringLiteral("B$()\t")));
  EXPECT_EQ(view_rows(), (QStringList{QStringLiteral("A()\tFLOAT\tarray (12)\t\t\tglobal"),
                                      QStringLiteral("AB\tFLOAT\t1\t\t\tglobal"),
                                      QStringLiteral("B$()\tSTRING\tarray (1, 2)\t\t\tglobal"),
                                      QStringLiteral("C\tFLOAT\t3\t\t\tglobal")}));
  // Opening is not changing: a double-click on the array's row still
  // says so.
  ASSERT_TRUE(double_click_row(QStringLiteral("A()\t")));
  EXPECT_EQ(status_text,
            QStringLiteral("A() can't be changed here (a constant, an array or a structure: change its elements)"));
}

// The variable boxes list their names (elements included) when they are
// opened; the refresh of every tick only shows the rows' current values.
TEST_F(WatchesTest, AVariableBoxIsFilledWhenItIsOpenedNotOnEveryRefresh) {
  load(QStringLiteral("DIM a(3)\na(2) = 1\nx = 5\n"));
  menu(menu_run);
  ASSERT_TRUE(until_stopped());
  const int box = control_first_watch_variable + 1;
  refresh_variables_view();
  EXPECT_EQ(control_item_count(box), 1);
  open_box(box);
  auto offered = [box] {
    QStringList items;
    for (int i = 0; i < control_item_count(box); ++i) items << control_item_text(box, i);
    return items;
  };
  EXPECT_EQ(offered(), (QStringList{QString(), QStringLiteral("A()"), QStringLiteral("A(2)"), QStringLiteral("X")}));
  run_typed_command(QStringLiteral("y = 1"));
  refresh_variables_view();
  EXPECT_EQ(offered().size(), 4);
  open_box(box);
  EXPECT_EQ(offered(), (QStringList{QString(), QStringLiteral("A()"), QStringLiteral("A(2)"), QStringLiteral("X"),
                                    QStringLiteral("Y")}));
}

// A watch and a changed value on statements that have run before, so they
// run from their compiled forms.
TEST_F(WatchesTest, AWatchStopsAfterACompiledStatement) {
  load(QStringLiteral("x = 0\nFOR i = 1 TO 5\n  x = x + 1\nNEXT i\nPRINT x\n"));
  menu(menu_run);
  ASSERT_TRUE(until_stopped());
  ASSERT_TRUE(choose(0, QStringLiteral("X"), break_on_above_target, QStringLiteral("2")));
  const int64_t compiled_before = compiled_statements_run;
  menu(menu_run);
  ASSERT_TRUE(until_paused());
  EXPECT_EQ(status_text, QStringLiteral("Break On: X went above the target (2 -> 3) at line 3 - Run to continue, or step"));
  EXPECT_EQ(find_variable(QStringLiteral("I"))->number, 3);
  EXPECT_GE(compiled_statements_run - compiled_before, 6);
  clear_rows();
  menu(menu_run);
  ASSERT_TRUE(until_stopped());
}

TEST_F(VariablesViewTest, AValueChangedWhilePausedIsWhatTheCompiledStatementUses) {
  load(QStringLiteral("n = 1\nFOR i = 1 TO 3\n  n = n * 2\nNEXT i\nPRINT n\n"));
  toggle_breakpoint(3);
  menu(menu_run);
  ASSERT_TRUE(until_paused());
  menu(menu_run);
  ASSERT_TRUE(until_paused());
  EXPECT_EQ(find_variable(QStringLiteral("N"))->number, 2);
  refresh_variables_view();
  scripted_requester_answers.push_back(QStringLiteral("100"));
  ASSERT_TRUE(double_click_row(QStringLiteral("N\t")));
  EXPECT_EQ(status_text, QStringLiteral("N changed to 100"));
  toggle_breakpoint(3);
  const int64_t compiled_before = compiled_statements_run;
  menu(menu_run);
  ASSERT_TRUE(until_stopped());
  EXPECT_GT(compiled_statements_run, compiled_before);
  ASSERT_FALSE(console_lines.isEmpty());
  EXPECT_EQ(console_lines.last().trimmed(), QStringLiteral("400"));
}

// The Name column is as wide as its widest name on show, so a long name is
// never cut ("READING..."); it does not shrink below its first width.
TEST_F(VariablesViewTest, TheNameColumnIsAsWideAsItsWidestName) {
  const int first = list_column_width(control_variables_list, 0);
  load(QStringLiteral("x = 1\n"));
  menu(menu_run);
  ASSERT_TRUE(until_stopped());
  refresh_variables_view();
  EXPECT_EQ(list_column_width(control_variables_list, 0), first);
  load(QStringLiteral("READING_OF_THE_TEMPERATURE_SENSOR = 21.5\nx = 1\n"));
  menu(menu_run);
  ASSERT_TRUE(until_stopped());
  refresh_variables_view();
  dispatch_waiting();
  const QFontMetrics metrics(QApplication::font());
  EXPECT_GT(list_column_width(control_variables_list, 0),
            metrics.horizontalAdvance(QStringLiteral("READING_OF_THE_TEMPERATURE_SENSOR")));
}

}  // namespace
}  // namespace tarvelo
