// Every tool window row walked through what the user can do to it: made at
// start-up or on use, shown and hidden by its View item, brought forward by
// its Window item, closed, and the two ticks; a window not built yet says
// so in the status bar and stays hidden.
#include <set>
#include "environment/app_fixture.h"
#include "environment/find_window.h"
#include "environment/layout.h"
#include "environment/numbers.h"
#include "environment/status_bar.h"
#include "environment/tool_windows.h"
#include "environment/what_works.h"

namespace tarvelo {
namespace {

class ToolWindowsTest : public AppTest {
 protected:
  void post_and_dispatch(EventRecord event) {
    post_event(event);
    dispatch_waiting();
  }
  void close_box(int window) {
    EventRecord close;
    close.kind = event_close;
    close.window = window;
    post_and_dispatch(close);
  }
  void tick(int timer) {
    EventRecord event;
    event.kind = event_timer;
    event.window = window_main;
    event.timer = timer;
    post_and_dispatch(event);
  }
  void menu(int id) {
    post_menu_event(window_main, id);
    dispatch_waiting();
  }
  static QString not_built(const ToolWindowRow& row) {
    return QStringLiteral("The ") + QString::fromUtf8(row.name) + QStringLiteral(" window is not built yet");
  }
};

TEST_F(ToolWindowsTest, OneRowForEachWindowFrom1To19InOrder) {
  std::set<int> views, items, modules, module_slots;
  int expected = window_main + 1;
  for (const ToolWindowRow& row : all_tool_windows()) {
    EXPECT_EQ(row.window, expected++);
    EXPECT_EQ(tool_window_row(row.window), &row);
    EXPECT_NE(QString::fromUtf8(row.title), QString()) << row.window;
    EXPECT_NE(QString::fromUtf8(row.name), QString()) << row.window;
    // A menu id, module position or slot belongs to one row only.
    if (row.view_id) EXPECT_TRUE(views.insert(row.view_id).second) << row.window;
    if (row.window_item_id) EXPECT_TRUE(items.insert(row.window_item_id).second) << row.window;
    if (row.module) EXPECT_TRUE(modules.insert(row.module).second) << row.window;
    if (row.module_slot) EXPECT_TRUE(module_slots.insert(row.module_slot).second) << row.window;
    if (row.view_id) EXPECT_EQ(tool_window_of_item(row.view_id), &row);
    if (row.window_item_id) EXPECT_EQ(tool_window_of_item(row.window_item_id), &row);
    if (row.module) EXPECT_EQ(module_window_row(row.module), &row);
    if (row.module_slot) EXPECT_EQ(&module_slot_row(row.module_slot), &row);
  }
  EXPECT_EQ(expected, max_windows);
  EXPECT_EQ(tool_window_row(window_main), nullptr);
  EXPECT_EQ(tool_window_row(max_windows), nullptr);
}

TEST_F(ToolWindowsTest, StartUpMakesEveryRowButTheOnesMadeOnUseHiddenAndTitled) {
  for (const ToolWindowRow& row : all_tool_windows()) {
    EXPECT_EQ(window_exists(row.window), !row.made_on_use) << row.name;
    if (!window_exists(row.window)) continue;
    EXPECT_EQ(window_title(row.window), QString::fromUtf8(row.title)) << row.name;
    // The Console is the one shown at start-up.
    if (row.window != window_console) EXPECT_FALSE(window_shown(row.window)) << row.name;
  }
}

// The View item shows and hides a built window with its flag; a window not
// built yet stays hidden and tells the user. The Window item brings a
// built one forward and shows it; closing it hides it again.
TEST_F(ToolWindowsTest, ViewAndWindowItemsAndCloseOfEveryRow) {
  for (const ToolWindowRow& row : all_tool_windows()) {
    if (row.made_on_use) continue;
    show_tool_window(row.window, 0);
    dispatch_waiting();
    if (row.view_id) {
      set_status_text(QString());
      menu(row.view_id);
      if (!tool_window_built(row)) {
        EXPECT_EQ(status_text, not_built(row));
        EXPECT_FALSE(window_shown(row.window)) << row.name;
        EXPECT_FALSE(tool_window_shown(row.window)) << row.name;
      } else {
        EXPECT_TRUE(window_shown(row.window)) << row.name;
        EXPECT_TRUE(tool_window_shown(row.window)) << row.name;
        menu(row.view_id);
        EXPECT_FALSE(window_shown(row.window)) << row.name;
        EXPECT_FALSE(tool_window_shown(row.window)) << row.name;
      }
    }
    if (row.window_item_id) {
      set_status_text(QString());
      menu(row.window_item_id);
      if (!tool_window_built(row)) {
        EXPECT_EQ(status_text, not_built(row));
        EXPECT_FALSE(window_shown(row.window)) << row.name;
      } else if (row.show) {
        EXPECT_TRUE(window_shown(row.window)) << row.name;
        EXPECT_TRUE(tool_window_shown(row.window)) << row.name;
        close_box(row.window);
        EXPECT_FALSE(window_shown(row.window)) << row.name;
        EXPECT_FALSE(tool_window_shown(row.window)) << row.name;
      }
    }
  }
}

TEST_F(ToolWindowsTest, ANewProgramHidesTheRowsThatSaySo) {
  show_tool_window(window_display, 1);
  show_tool_window(window_serial_terminal, 1);
  show_tool_window(window_console, 1);
  dispatch_waiting();
  menu(menu_new);
  for (const ToolWindowRow& row : all_tool_windows()) {
    if (!row.shown) continue;
    if (row.hidden_by_new_program) EXPECT_FALSE(tool_window_shown(row.window)) << row.name;
  }
  EXPECT_TRUE(tool_window_shown(window_console));
}

// Find / Replace and What works are made when opened and destroyed when
// closed; AUTOSAVE is made at start-up and only hidden by its close.
TEST_F(ToolWindowsTest, WindowsMadeOnUseAreDestroyedByTheirClose) {
  menu(menu_find_replace);
  ASSERT_TRUE(window_exists(window_find));
  EXPECT_TRUE(window_shown(window_find));
  close_box(window_find);
  EXPECT_FALSE(window_exists(window_find));

  menu(menu_what_works);
  ASSERT_TRUE(window_exists(window_what_works));
  EXPECT_TRUE(window_shown(window_what_works));
  close_box(window_what_works);
  EXPECT_FALSE(window_exists(window_what_works));
  // Opened again, it is made again.
  menu(menu_what_works);
  EXPECT_TRUE(window_shown(window_what_works));
}

// The ticks reach every row's procedures with every built window shown and
// with all hidden; the Display's refresh runs on the 60 ms one.
TEST_F(ToolWindowsTest, TicksWithEveryWindowShownAndHidden) {
  for (int shown : {1, 0}) {
    for (const ToolWindowRow& row : all_tool_windows()) show_tool_window(row.window, shown);
    dispatch_waiting();
    tick(timer_every_60_ms);
    tick(timer_every_300_ms);
    for (const ToolWindowRow& row : all_tool_windows())
      if (row.show) EXPECT_EQ(tool_window_shown(row.window), shown == 1) << row.name;
  }
}

// The Deploy command (F2, its toolbar button) shows window 18; the
// console's monitor box without a port does not stay ticked.
TEST_F(ToolWindowsTest, DeployShowsItsWindowAndAMonitorWithoutAPortStaysOff) {
  set_status_text(QString());
  menu(menu_deploy);
  EXPECT_TRUE(window_shown(window_deploy));
  EXPECT_TRUE(tool_window_shown(window_deploy));

  // No port saved and the requester cancelled.
  settings_record.options.deploy_port.clear();
  show_tool_window(window_console, 1);
  set_control_state(control_console_monitor, 1);
  post_control_event(window_console, control_console_monitor, control_change);
  dispatch_waiting();
  EXPECT_EQ(control_state(control_console_monitor), 0);
  EXPECT_EQ(monitoring_real_pico, 0);
}

}  // namespace
}  // namespace tarvelo
