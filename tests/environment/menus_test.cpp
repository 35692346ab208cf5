/*
 * Reads the built menus back as rows of text and compares them with literal lists, then checks how
 * enabling, check marks and captions follow the run state, the options, the used modules and the
 * board. Small helpers find menus and entries by caption or id. One derived fixture brings a
 * program into a run state and holds menus, toolbar and editor against one table; another loads a
 * three-board list from a temporary folder. The state lives in globals, so a test that writes it
 * directly then calls the matching rebuild, update or scan, while a posted event needs
 * dispatch_waiting before its result can be read.
 */
#include <QHash>
#include <functional>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include "environment/app_fixture.h"
#include "environment/boards_fixture.h"
#include "environment/boards.h"
#include "environment/dispatcher.h"
#include "environment/editor_messages.h"
#include "environment/menus.h"
#include "environment/module_scan.h"
#include "environment/tool_windows.h"
#include "environment/recent_files.h"
#include "environment/settings.h"
#include "environment/toolbar.h"
#include "hardware/pin_tips.h"

namespace tarvelo {
namespace {

// One menu read back as text rows: "id caption" for an item, "-" for a
// separator, "> title" for a submenu.
QStringList menu_rows(int menu) {
  QStringList rows;
  for (const MenuEntry& entry : menu_entries(menu)) {
    // A submenu handle may be 0, so only a negative value marks a plain item. Captions keep their
    // "&" and the tab before the shortcut, so the row lists check those too.
    if (entry.separator) rows << QStringLiteral("-");
    else if (entry.submenu >= 0) rows << QStringLiteral("> ") + entry.caption;
    else rows << QString::number(entry.id) + u' ' + entry.caption;
  }
  return rows;
}

QStringList rows_of(std::initializer_list<const char*> texts) {
  QStringList rows;
  for (const char* text : texts) rows << QString::fromUtf8(text);
  return rows;
}

// Matches the whole title with its "&", as in "&File", and gives -1 when the bar has no such menu.
int main_menu(const QString& title) {
  for (int menu : menu_bar_menus(window_main))
    if (menu_title(menu) == title) return menu;
  return -1;
}

// Matches only the start of the caption, because the Hardware submenu ends in the name of the
// current board. The first match wins; -1 means none.
int submenu_of(int menu, const QString& title_start) {
  for (const MenuEntry& entry : menu_entries(menu))
    if (entry.submenu >= 0 && entry.caption.startsWith(title_start)) return entry.submenu;
  return -1;
}

// The result points into the caller's vector, so that vector must outlive it; callers keep the
// entries in a local and never pass a temporary. Separators and submenus are passed over even if
// their id matches, since only plain items are commands.
const MenuEntry* entry_of(const std::vector<MenuEntry>& entries, int id) {
  for (const MenuEntry& entry : entries)
    if (entry.id == id && !entry.separator && entry.submenu < 0) return &entry;
  return nullptr;
}

class MenusTest : public AppTest {
 protected:
  // Clears globals that tests of this class write and that would otherwise carry over into the
  // next test, before the base fixture takes the rest down.
  void TearDown() override {
    paused = 0;
    recent_files.clear();
    AppTest::TearDown();
  }
};

TEST_F(MenusTest, MenuBarHoldsTheSevenMenusInOrder) {
  QStringList titles;
  for (int menu : menu_bar_menus(window_main)) titles << menu_title(menu);
  EXPECT_EQ(titles, rows_of({"&File", "&Edit", "&View", "&Options", "&Simulate", "&Window", "&Help"}));
}

TEST_F(MenusTest, EveryMenuHoldsItsItemsWithShortcutTexts) {
  // Recent files and used modules add rows of their own. Both are emptied before the rebuild, so
  // that the File, View and Window menus hold just the fixed rows listed below.
  recent_files.clear();
  for (int& used : module_used) used = 0;
  build_main_menu();
  struct Row {
    const char* menu;
    QStringList rows;
  } expected[] = {
      {"&File", rows_of({"100 &New\tCtrl+N", "101 &Open...\tCtrl+O", "> &Recent", "102 &Save\tCtrl+S",
                         "103 Save &As...", "104 &Close File\tCtrl+W", "-", "126 &Project...   (coming later)", "-",
                         "105 E&xit"})},
      {"&Edit", rows_of({"165 &Undo\tCtrl+Z", "166 &Redo\tCtrl+Y", "-", "161 Cu&t\tCtrl+X", "162 &Copy\tCtrl+C",
                         "163 &Paste\tCtrl+V", "164 Select &All\tCtrl+A", "-", "167 &Find / Replace...\tCtrl+F",
                         "168 Find &Next\tF3", "169 Find Pre&vious\tShift+F3"})},
      {"&View", rows_of({"106 &Console\tCtrl+K", "-", "117 &Pins In Use", "118 &Variables", "-",
                         "141 &Detach Code Window\tCtrl+D", "188 Pic&o Device (flash, drive A:, firmware)",
                         "127 Displa&y (LCD panel)"})},
      {"&Options", rows_of({"119 &Font...", "177 &Console Font...", "120 &Word Wrap",
                            "121 Capitalise &Keywords As You Type", "122 Pin &Hover Tips",
                            "123 &Open Used Modules On Load", "124 Capitalise Keywords &Now",
                            "125 Code &Appearance...   (coming later)", "-", "172 &Reset Pin Colours", "-",
                            "176 &Drive A: Folder..."})},
      {"&Simulate", rows_of({"149 &Check Program\tCtrl+F7", "196 Check and &Deploy to Pico...\tF2",
                             "107 &Run / Continue\tF5", "108 &Pause\tF6", "109 &Break\tEsc",
                             "142 &Stop Program\tShift+F5", "-", "110 St&ep\tF7", "111 Step &Over\tF10",
                             "112 Step &Into\tF11", "-", "113 &Trace\tF8", "-"})},
      {"&Window", rows_of({"150 &Main Window", "151 &Console", "152 C&ode Window", "189 Pico &Device"})},
      {"&Help", rows_of({"210 &What works...", "-", "209 &About"})},
  };
  for (const Row& row : expected) {
    int menu = main_menu(QString::fromUtf8(row.menu));
    ASSERT_GE(menu, 0) << row.menu;
    QStringList rows = menu_rows(menu);
    // The last row of Simulate carries the current board name, so it is checked by itself and
    // taken off before the literal comparison. takeLast needs a list that is not empty, hence the
    // assertion before it.
    if (QString::fromUtf8(row.menu) == QStringLiteral("&Simulate")) {
      ASSERT_FALSE(rows.isEmpty());
      EXPECT_EQ(rows.takeLast(), QStringLiteral("> &Hardware: ") + board_name);
    }
    EXPECT_EQ(rows, row.rows) << row.menu;
  }
}

// The access key of an item or submenu: the letter after a single "&".
QChar access_key(const QString& caption) {
  // Stopping one short of the end means a trailing "&" has no letter to give. A doubled "&" is a
  // visible character and both halves are skipped: in "a&&b&c" the pair at 1 and 2 moves the scan
  // on to 3, and the "&" at 4 yields C. Upper case makes "&s" and "&S" the same key.
  for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
    if (caption[i] != u'&') continue;
    if (caption[i + 1] == u'&') {
      ++i;
      continue;
    }
    return caption[i + 1].toUpper();
  }
  // A null character tells the caller that the caption has no access key, so such entries cannot
  // clash with each other.
  return QChar();
}

// With every module needed and the console, the code window and every
// module shown, no two entries of one menu (the bar's titles included)
// share an access key.
TEST_F(MenusTest, NoTwoItemsOfAMenuShareAnAccessKey) {
  for (int& used : module_used) used = 1;
  build_main_menu();
  // A std::function gives the lambda a name it can call itself by for submenus. The table of taken
  // keys is local to each call, so the same letter may be used again in another menu.
  std::function<void(const QString&, const std::vector<MenuEntry>&)> walk = [&](const QString& name,
                                                                               const std::vector<MenuEntry>& entries) {
    QHash<QChar, QString> taken;
    for (const MenuEntry& entry : entries) {
      if (entry.separator) continue;
      const QChar key = access_key(entry.caption);
      if (!key.isNull()) {
        EXPECT_FALSE(taken.contains(key)) << name.toStdString() << ": " << entry.caption.toStdString() << " and "
                                          << taken.value(key).toStdString();
        taken.insert(key, entry.caption);
      }
      // The submenu's own key was already checked among its neighbours above; its contents start
      // with an empty table.
      if (entry.submenu >= 0) walk(entry.caption, menu_entries(entry.submenu));
    }
  };
  std::vector<MenuEntry> bar;
  for (int menu : menu_bar_menus(window_main)) {
    // The bar's titles are wrapped as entries holding only a caption, so that the same walk can
    // compare them with one another.
    MenuEntry title;
    title.caption = menu_title(menu);
    bar.push_back(title);
    walk(menu_title(menu), menu_entries(menu));
  }
  walk(QStringLiteral("the menu bar"), bar);
  // Guards against a walk over too few items: View has 8 fixed rows, then a separator and 9 module
  // items, which makes 18.
  EXPECT_GE(menu_entries(main_menu(QStringLiteral("&View"))).size(), 18u);
  // Flags and menus are global, so the menu is rebuilt without the modules to leave nothing extra
  // for later tests.
  for (int& used : module_used) used = 0;
  build_main_menu();
}

TEST_F(MenusTest, ComingLaterItemsAreDisabled) {
  for (int id : {menu_project, menu_code_appearance}) {
    // An item missing from every menu would pass the loop unseen, so being found is checked as
    // well as being disabled.
    bool found = false;
    for (int menu : menu_bar_menus(window_main)) {
      std::vector<MenuEntry> entries = menu_entries(menu);
      if (const MenuEntry* entry = entry_of(entries, id)) {
        found = true;
        EXPECT_EQ(entry->enabled, 0) << id;
      }
    }
    EXPECT_TRUE(found) << id;
  }
}

TEST_F(MenusTest, RecentSubmenuNumbersTheEntriesAndTheTenthReadsOneAmpersandZero) {
  recent_files.clear();
  for (int i = 1; i <= 10; ++i) recent_files << QStringLiteral("/p/prog%1.bas").arg(i);
  recent_files[1] = QStringLiteral("/p/R&D.bas");
  build_main_menu();
  QStringList rows = menu_rows(submenu_of(main_menu(QStringLiteral("&File")), QStringLiteral("&Recent")));
  // Ten files, a separator and the Clear item. The ids run on from 131, so the tenth file gets
  // 140.
  ASSERT_EQ(rows.size(), 12);
  EXPECT_EQ(rows[0], QStringLiteral("131 &1  /p/prog1.bas"));
  // A "&" in a path stays visible rather than becoming a mnemonic.
  EXPECT_EQ(rows[1], QStringLiteral("132 &2  /p/R&&D.bas"));
  EXPECT_EQ(rows[8], QStringLiteral("139 &9  /p/prog9.bas"));
  // The mark stands before the 0 because "&10" would give the key 1, which the first file already
  // has.
  EXPECT_EQ(rows[9], QStringLiteral("140 1&0  /p/prog10.bas"));
  EXPECT_EQ(rows[10], QStringLiteral("-"));
  EXPECT_EQ(rows[11], QStringLiteral("130 &Clear List"));
}

TEST_F(MenusTest, EmptyRecentSubmenuHoldsOnlyADisabledPlaceholder) {
  // The list is filled first so that the placeholder must come from the Clear command. Nothing
  // here rebuilds the menu after the dispatch; the handler has to do that.
  recent_files << QStringLiteral("/p/a.bas");
  build_main_menu();
  post_menu_event(window_main, menu_clear_recent);
  dispatch_waiting();
  int recent = submenu_of(main_menu(QStringLiteral("&File")), QStringLiteral("&Recent"));
  std::vector<MenuEntry> entries = menu_entries(recent);
  ASSERT_EQ(entries.size(), 1u);
  // The placeholder carries the id of the first recent file, so it matters that it is disabled.
  EXPECT_EQ(entries[0].id, 131);
  EXPECT_EQ(entries[0].caption, QStringLiteral("(no recent files)"));
  EXPECT_EQ(entries[0].enabled, 0);
}

TEST_F(MenusTest, ChecksFollowTheOptionsAndTheWindowMenuMarks) {
  // The options are written before the rebuild, which has to take the marks from them. The
  // detached flag further down is changed afterwards, to show that update_menu_checks alone brings
  // an existing menu up to date.
  ide_trace = 1;
  code_word_wrap = 1;
  pin_hover_tips = 0;
  build_main_menu();
  EXPECT_TRUE(menu_item_checked(menu_trace));
  EXPECT_TRUE(menu_item_checked(menu_word_wrap));
  EXPECT_FALSE(menu_item_checked(menu_pin_hover_tips));
  EXPECT_TRUE(menu_item_checked(menu_window_main));
  // The code window item is only for a detached code window.
  EXPECT_FALSE(menu_item_checked(menu_window_code));
  EXPECT_FALSE(menu_item_enabled(menu_window_code));
  code_window_detached = 1;
  update_menu_checks();
  EXPECT_TRUE(menu_item_checked(menu_window_code));
  EXPECT_TRUE(menu_item_enabled(menu_window_code));
  EXPECT_TRUE(menu_item_checked(menu_detach_code_window));
  code_window_detached = 0;
  ide_trace = 0;
  code_word_wrap = 0;
}

TEST_F(MenusTest, PopupMenusHoldTheirItems) {
  // These rows share their ids with the Edit menu but have no access keys, so the captions of the
  // two menus differ for the same command.
  EXPECT_EQ(menu_rows(popup_menu_handle(2)),
            rows_of({"162 Copy Selected Text\tCtrl+C", "161 Cut\tCtrl+X", "163 Paste\tCtrl+V",
                     "164 Select All\tCtrl+A", "-", "167 Find / Replace...\tCtrl+F", "168 Find Next\tF3", "-",
                     "145 Mark All Selected as Comments", "146 Remove Selected Comments", "-",
                     "143 Clear Breakpoint", "144 Clear All Breakpoints"}));
  // The doubled "&" keeps the hexadecimal prefix visible: "(&&H68)" reads "(&H68)" on screen.
  EXPECT_EQ(menu_rows(popup_menu_handle(3)),
            rows_of({"204 DS3231 real time clock  (&&H68)", "205 LM75 temperature sensor  (&&H48)",
                     "206 PCF8574 8-bit I/O expander  (&&H20)", "207 24C32 EEPROM, 4K bytes  (&&H50)",
                     "208 Generic device (choose the registers)"}));
}

// Right-clicking sets popup 2's Cut and Copy by the selection; the Edit
// menu's items of the same ids keep their own state.
TEST_F(MenusTest, RightClickWithoutSelectionLeavesTheEditMenusCutAndCopyAlone) {
  set_editor_text(QStringLiteral("a = 1\nb = 2\n"));
  // Looks inside one given menu, since Cut and Copy occur in two menus under the same id and a
  // lookup by id alone could not tell them apart. A missing item counts as disabled.
  auto enabled_in = [](int menu, int id) {
    std::vector<MenuEntry> entries = menu_entries(menu);
    const MenuEntry* entry = entry_of(entries, id);
    return entry && entry->enabled != 0;
  };
  int edit = main_menu(QStringLiteral("&Edit"));
  int popup = popup_menu_handle(popup_code_editor);
  struct Step {
    bool select;
    bool popup_cut_and_copy;
  } steps[] = {{false, false}, {true, true}, {false, false}};
  for (const Step& step : steps) {
    // Going to a line in the editor also drops the selection. The third step repeats the first, so
    // it fails if the popup keeps the state it got while text was selected.
    if (step.select) select_control_text(control_code_editor_control);
    else code_editor_message(control_code_editor_control, sci_goto_line, 0);
    show_code_context_menu(10, 10);
    EXPECT_EQ(enabled_in(popup, menu_cut), step.popup_cut_and_copy) << step.select;
    EXPECT_EQ(enabled_in(popup, menu_copy), step.popup_cut_and_copy) << step.select;
    EXPECT_TRUE(enabled_in(edit, menu_cut)) << step.select;
    EXPECT_TRUE(enabled_in(edit, menu_copy)) << step.select;
    EXPECT_TRUE(enabled_in(edit, menu_paste)) << step.select;
  }
  // The run state still reaches the Edit menu, and only it.
  start_program(endless_loop);
  // Cut would change the text, so it goes off while the program runs; Copy only reads it and stays
  // on.
  EXPECT_FALSE(enabled_in(edit, menu_cut));
  EXPECT_TRUE(enabled_in(edit, menu_copy));
}

// ---- run controls -----------------------------------------------------

enum RunCase { stopped, running, paused_run, waiting_input };

// The order of the four flags must match the order of RunCase, because expect_table uses the state
// as the index. A row not on the toolbar is checked in the menu only.
struct EnableRow {
  int id;
  bool on_toolbar;
  bool enabled[4];  // stopped, running, paused, waiting for INPUT
};

// Run is on when stopped, where it starts a program, and when paused, where it continues one.
// Break stays on while paused because it then acts as Continue. The editing commands are on just
// where the text may be changed.
const EnableRow enable_rows[] = {
    {menu_new, true, {true, false, false, false}},        {menu_open, true, {true, false, false, false}},
    {menu_close_file, false, {true, false, false, false}}, {menu_check, true, {true, false, false, false}},
    {menu_deploy, true, {true, false, false, false}},     {menu_run, true, {true, false, true, false}},
    {menu_pause, true, {false, true, false, true}},       {menu_break, true, {false, true, true, true}},
    {menu_stop, true, {false, true, true, true}},         {menu_step, true, {true, false, true, false}},
    {menu_step_over, true, {true, false, true, false}},   {menu_step_into, true, {true, false, true, false}},
    {menu_cut, false, {true, false, true, false}},        {menu_paste, false, {true, false, true, false}},
    {menu_undo, false, {true, false, true, false}},       {menu_redo, false, {true, false, true, false}},
};

class RunControlsTest : public MenusTest {
 protected:
  // Expects an application with no program running, so the stopped case has nothing to do. Each
  // test enters a single state.
  void enter(RunCase state) {
    switch (state) {
      case stopped: break;
      case running: start_program(endless_loop); break;
      case paused_run:
        start_program(endless_loop);
        // Pausing is a flag beside run_state, not a run state of its own. Set by hand, it reaches
        // the menus and buttons only through update_run_controls.
        paused = 1;
        update_run_controls();
        break;
      case waiting_input:
        start_program(QStringLiteral("INPUT a\nPRINT a\n"));
        // The program reaches INPUT only by running passes, so the wait is for state 3. A failure
        // here leaves just this method: the test goes on and the table then reports the wrong
        // state too.
        ASSERT_TRUE(run_passes_until([] { return run_state == 3; }));
        break;
    }
    update_run_controls();
  }
  void expect_table(RunCase state) {
    const char* names[] = {"stopped", "running", "paused", "waiting for INPUT"};
    for (const EnableRow& row : enable_rows) {
      EXPECT_EQ(menu_item_enabled(row.id), row.enabled[state]) << names[state] << " menu " << row.id;
      if (row.on_toolbar) {
        EXPECT_EQ(toolbar_button_enabled(main_toolbar, row.id), row.enabled[state])
            << names[state] << " button " << row.id;
      }
    }
    // The text may be edited when stopped or paused, and the editor must be read-only otherwise.
    // The board button is stricter: a paused run still depends on its board, so only stopped
    // enables it.
    bool editable = state == stopped || state == paused_run;
    EXPECT_EQ(control_enabled(control_hardware_button), state == stopped) << names[state];
    // SCI_GETREADONLY
    EXPECT_EQ(code_editor_message(control_code_editor_control, 2140) != 0, !editable) << names[state];
  }
};

TEST_F(RunControlsTest, EnablingWhenStopped) {
  enter(stopped);
  expect_table(stopped);
}

TEST_F(RunControlsTest, EnablingWhileRunning) {
  enter(running);
  // Makes sure the program has not already ended, as the table would then be held against the
  // stopped controls.
  ASSERT_EQ(run_state, 1);
  expect_table(running);
}

TEST_F(RunControlsTest, EnablingWhilePaused) {
  enter(paused_run);
  expect_table(paused_run);
}

TEST_F(RunControlsTest, EnablingWhileWaitingForInput) {
  enter(waiting_input);
  expect_table(waiting_input);
}

TEST_F(RunControlsTest, StoppingTheRunEnablesTheStoppedCommandsAgain) {
  enter(running);
  // No update_run_controls call follows, so handling the stop command must itself refresh the
  // menus, the buttons and the editor.
  post_menu_event(window_main, menu_stop);
  dispatch_waiting();
  ASSERT_EQ(run_state, 0);
  expect_table(stopped);
}

TEST_F(RunControlsTest, PausedRunShowsContinueAndBreakReturnsAfter) {
  enter(running);
  // Measured while the button reads "Break". The longer "Continue" must fit the same width, or the
  // buttons after it would shift on every pause. Requiring more than 0 keeps the later comparisons
  // from passing on two zero widths.
  int width = toolbar_button_width(main_toolbar, menu_break);
  EXPECT_GT(width, 0);
  paused = 1;
  update_run_controls();
  EXPECT_EQ(toolbar_button_text(main_toolbar, menu_break), QStringLiteral("Continue"));
  EXPECT_EQ(toolbar_button_tooltip(main_toolbar, menu_break), QStringLiteral("Continue the program (Esc)"));
  EXPECT_EQ(menu_item_caption(menu_break), QStringLiteral("&Continue\tEsc"));
  EXPECT_EQ(toolbar_button_width(main_toolbar, menu_break), width);
  // A menu rebuilt while paused keeps the caption the button shows.
  build_main_menu();
  EXPECT_EQ(menu_item_caption(menu_break), QStringLiteral("&Continue\tEsc"));
  // Going back has to restore text, tooltip and menu caption together, since all three were
  // changed by the pause.
  paused = 0;
  update_run_controls();
  EXPECT_EQ(toolbar_button_text(main_toolbar, menu_break), QStringLiteral("Break"));
  EXPECT_EQ(toolbar_button_tooltip(main_toolbar, menu_break), QStringLiteral("Break into the program (Esc)"));
  EXPECT_EQ(menu_item_caption(menu_break), QStringLiteral("&Break\tEsc"));
  EXPECT_EQ(toolbar_button_width(main_toolbar, menu_break), width);
}

TEST_F(RunControlsTest, ReplaceButtonsFollowTheRunStateAndTheReplaceBox) {
  // The replace buttons belong to the Find window, so it is opened before their state is read.
  post_menu_event(window_main, menu_find_replace);
  dispatch_waiting();
  ASSERT_TRUE(window_exists(window_find));
  struct Row {
    RunCase state;
    int replace_box;
    bool enabled;
  } rows[] = {{stopped, 1, true}, {stopped, 0, false}, {running, 1, false}, {paused_run, 1, true}};
  for (const Row& row : rows) {
    // A click flips the box, so it is made only when the box differs from the row: 1, 0, 1 and 1
    // need a click before the second and third rows, and before the first only if the box starts
    // clear.
    if (control_state(control_replace_with_box) != row.replace_box) {
      click_control(control_replace_with_box);
      dispatch_waiting();
    }
    // The program is started once and shared by the last two rows. Nothing stops it in between, so
    // rows for the stopped state must come first.
    if (row.state != stopped && run_state == 0) start_program(endless_loop);
    paused = row.state == paused_run ? 1 : 0;
    update_run_controls();
    EXPECT_EQ(control_enabled(control_replace), row.enabled) << row.state << " box " << row.replace_box;
    EXPECT_EQ(control_enabled(control_replace_all), row.enabled) << row.state << " box " << row.replace_box;
  }
}

// ---- windows and boards -----------------------------------------------

TEST_F(MenusTest, WindowMenuLeavesADockedCodeWindowAlone) {
  code_window_detached = 0;
  bring_window_forward(window_code);
  EXPECT_FALSE(window_shown(window_code));
  // A window that does not exist is ignored.
  bring_window_forward(window_find);
  // Bringing a window forward must not create it as a side effect.
  EXPECT_FALSE(window_exists(window_find));
}

// The module scan decides which module items View and Window offer.
TEST_F(MenusTest, UsedModulesAddViewAndWindowItemsAndLeaveWhenUnused) {
  // An empty program gives the number of fixed View rows, so the growth by 2 below is exactly one
  // separator and one servo item.
  set_editor_text(QString());
  scan_used_modules();
  int view_items = static_cast<int>(menu_entries(main_menu(QStringLiteral("&View"))).size());
  set_editor_text(QStringLiteral("SERVO 1, 50\n"));
  scan_used_modules();
  QStringList view = menu_rows(main_menu(QStringLiteral("&View")));
  ASSERT_EQ(view.size(), view_items + 2);
  EXPECT_EQ(view.mid(view_items), rows_of({"-", "180 S&ervos"}));
  EXPECT_EQ(menu_rows(main_menu(QStringLiteral("&Window"))),
            rows_of({"150 &Main Window", "151 &Console", "152 C&ode Window", "189 Pico &Device", "-", "181 S&ervos"}));
  // One digit per module in table order; servos are third.
  EXPECT_EQ(menu_signature, QStringLiteral("0010000000"));

  // The same word inside a string is not code, so the servo items must leave again.
  set_editor_text(QStringLiteral("a$ = \"SERVO\"\n"));
  scan_used_modules();
  EXPECT_EQ(static_cast<int>(menu_entries(main_menu(QStringLiteral("&View"))).size()), view_items);
  EXPECT_FALSE(menu_item_exists(181));
}

TEST_F(MenusTest, ModuleItemsFollowTheTableOrderAndDisplayJoinsTheWindowMenu) {
  // Network commands count only on a WebMite, so that board is chosen first; without it the full
  // signature below could not be reached. The folder override is needed just for loading the list
  // and choosing the board.
  commands_folder_override = tarvelo_test::shipped_commands_folder();
  load_board_list();
  int webmite = static_cast<int>(board_names.indexOf(QStringLiteral("WebMiteRP2040")));
  ASSERT_GE(webmite, 0);
  select_board(webmite);
  commands_folder_override.clear();
  set_editor_text(QStringLiteral("TEXT 0, 0, \"a\"\n"));
  scan_used_modules();
  // The display alone brings its own separator.
  EXPECT_EQ(menu_rows(main_menu(QStringLiteral("&Window"))).mid(4), rows_of({"-", "128 Displa&y (LCD panel)"}));
  // Every module, in a program that names them in another order.
  set_editor_text(QStringLiteral("WEB NTP\nBOX 0, 0, 5, 5\nIR d, k, i\nt = TEMPR(1)\nx = PULSIN(1, 1)\n"
                                 "KEYPAD k, i, 1, 2, 3, 4, 5, 6, 7\nWS2812 B, 1, 1, c\nSERVO 1, 50\n"
                                 "I2C OPEN 100, 1000\nOPEN \"COM1:\" AS #1\n"));
  scan_used_modules();
  EXPECT_EQ(menu_signature, QStringLiteral("1111111111"));
  // View has 8 fixed rows and Window 4, which the two mid calls skip. The display item is a fixed
  // row of View, so 9 module items follow there but 10 in Window.
  EXPECT_EQ(menu_rows(main_menu(QStringLiteral("&View"))).mid(8),
            rows_of({"-", "173 &Serial Terminal", "178 &I2C Devices", "180 S&ervos", "182 WS2812 &LEDs",
                     "184 &Keypad", "186 P&ulse / Distance", "190 DS18B20 &Temperature", "192 I&R Remote",
                     "194 Wi&Fi Sim"}));
  EXPECT_EQ(menu_rows(main_menu(QStringLiteral("&Window"))).mid(4),
            rows_of({"-", "174 &Serial Terminal", "179 &I2C Devices", "181 S&ervos", "183 WS2812 &LEDs",
                     "185 &Keypad", "187 P&ulse / Distance", "191 DS18B20 &Temperature", "193 I&R Remote",
                     "195 Wi&Fi Sim", "128 Displa&y (LCD panel)"}));
}

// A shown module window keeps its items while the program no longer uses
// the module; hiding it takes them away at the next check.
TEST_F(MenusTest, AShownModuleWindowKeepsItsItemsUntilItIsHidden) {
  set_editor_text(QStringLiteral("OPEN \"COM1:\" AS #1\n"));
  scan_used_modules();
  // The View item works as a switch: this first event shows the window, and the same event further
  // down hides it.
  post_menu_event(window_main, menu_view_serial_terminal);
  dispatch_waiting();
  EXPECT_TRUE(window_shown(window_serial_terminal));
  EXPECT_TRUE(menu_item_checked(menu_view_serial_terminal));
  EXPECT_TRUE(menu_item_checked(menu_window_serial_terminal));
  set_editor_text(QStringLiteral("x = 1\n"));
  scan_used_modules();
  // The program no longer names a COM port, yet the item must stay, as it is the way to hide the
  // open window.
  EXPECT_TRUE(menu_item_exists(menu_view_serial_terminal));
  // No scan is called after this, so handling the event has to remove both items.
  post_menu_event(window_main, menu_view_serial_terminal);
  dispatch_waiting();
  EXPECT_FALSE(window_shown(window_serial_terminal));
  EXPECT_FALSE(menu_item_exists(menu_view_serial_terminal));
  EXPECT_FALSE(menu_item_exists(menu_window_serial_terminal));
}

// Runs the menu tests against a small board list of its own, so that names, positions and ids are
// known in advance.
class BoardMenuTest : public MenusTest {
 protected:
  QTemporaryDir folder;
  void SetUp() override {
    MenusTest::SetUp();
    ASSERT_TRUE(folder.isValid());
    QString board = tarvelo_test::fixtures_folder() + QStringLiteral("/tiny_board/");
    for (const char* name : {"common.txt", "tiny.txt"})
      ASSERT_TRUE(QFile::copy(board + QLatin1String(name), folder.filePath(QLatin1String(name))));
    QFile list(folder.filePath(QStringLiteral("hardware.lst")));
    ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    // Ghost has "-" in place of a file and so counts as not implemented; it sits in the middle to
    // show that it still takes up an index. Alpha and Beta share one file, so only their names
    // differ.
    list.write("Alpha = tiny.txt\nGhost = -\nBeta = tiny.txt\n");
    // Closing writes out the buffered text, which must be on disk before load_board_list reads it.
    list.close();
    commands_folder_override = folder.path();
    load_board_list();
  }
  void TearDown() override {
    // The temporary folder is deleted together with the fixture, so the override must not go on
    // naming it.
    commands_folder_override.clear();
    MenusTest::TearDown();
  }
};

TEST_F(BoardMenuTest, BoardListFillsPopupOneAndTheHardwareSubmenu) {
  ASSERT_GE(board_count, 3);
  EXPECT_EQ(board_menu_built, 1);
  int hardware = submenu_of(main_menu(QStringLiteral("&Simulate")), QStringLiteral("&Hardware: "));
  // The button's popup and the Hardware submenu must offer the same boards, so both go through the
  // same checks. An id is 500 plus the board's index, which makes Ghost 501.
  for (int menu : {popup_menu_handle(1), hardware}) {
    std::vector<MenuEntry> entries = menu_entries(menu);
    ASSERT_EQ(static_cast<int>(entries.size()), board_count);
    EXPECT_EQ(entries[0].id, 500);
    EXPECT_EQ(entries[0].caption, QStringLiteral("Alpha"));
    EXPECT_EQ(entries[0].checked, 1);
    EXPECT_EQ(entries[1].id, 501);
    EXPECT_EQ(entries[1].caption, QStringLiteral("Ghost   (not implemented yet)"));
    EXPECT_EQ(entries[1].enabled, 0);
    EXPECT_EQ(entries[2].caption, QStringLiteral("Beta"));
    EXPECT_EQ(entries[2].checked, 0);
  }
  EXPECT_EQ(menu_title(hardware), QStringLiteral("&Hardware: Alpha"));
  EXPECT_EQ(control_text(control_hardware_button), QStringLiteral("Alpha  ▾"));
}

TEST_F(BoardMenuTest, ChoosingABoardMovesTheMarkAndRenamesButtonAndSubmenu) {
  post_menu_event(window_main, menu_first_board + 2);
  dispatch_waiting();
  EXPECT_EQ(current_board_index, 2);
  EXPECT_EQ(control_text(control_hardware_button), QStringLiteral("Beta  ▾"));
  // The entries are read after the dispatch, so they show the new marks. The old mark is checked
  // as well, since two marked boards would also satisfy a test of Beta alone.
  std::vector<MenuEntry> popup = menu_entries(popup_menu_handle(1));
  EXPECT_EQ(popup[0].checked, 0);
  EXPECT_EQ(popup[2].checked, 1);
  int hardware = submenu_of(main_menu(QStringLiteral("&Simulate")), QStringLiteral("&Hardware: "));
  EXPECT_EQ(menu_title(hardware), QStringLiteral("&Hardware: Beta"));
  EXPECT_EQ(menu_entries(hardware)[2].checked, 1);
  // An unimplemented board is never chosen.
  post_menu_event(window_main, menu_first_board + 1);
  // Posting the event goes around the disabled menu item, so the handler itself has to refuse
  // index 1 and leave Beta chosen.
  dispatch_waiting();
  EXPECT_EQ(current_board_index, 2);
  EXPECT_EQ(control_text(control_hardware_button), QStringLiteral("Beta  ▾"));
}

}  // namespace
}  // namespace tarvelo
