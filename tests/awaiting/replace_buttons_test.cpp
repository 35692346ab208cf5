// Waits for the Find/Replace window: window 3 and its buttons 34 and 35 are
// made by hand below. Back into tests/environment/menus_test.cpp
// (RunControlsTest), opening the real window with Edit > Find / Replace.

TEST_F(RunControlsTest, ReplaceButtonsFollowTheRunStateAndTheReplaceBox) {
  // The Find/Replace window's buttons, standing in until it is opened.
  if (!control_exists(34)) {
    create_window(window_find, QStringLiteral("Find/Replace"), 560, 218, window_tool_caption, 0);
    create_control(34, window_find, control_button, -1, QStringLiteral("Replace"));
    create_control(35, window_find, control_button, -1, QStringLiteral("Replace All"));
  }
  struct Row {
    RunCase state;
    int replace_box;
    bool enabled;
  } rows[] = {{stopped, 1, true}, {stopped, 0, false}, {running, 1, false}, {paused_run, 1, true}};
  for (const Row& row : rows) {
    replace_enabled = row.replace_box;
    if (row.state != stopped && run_state == 0) start_program(endless_loop);
    paused = row.state == paused_run ? 1 : 0;
    update_run_controls();
    EXPECT_EQ(control_enabled(34), row.enabled) << row.state << " box " << row.replace_box;
    EXPECT_EQ(control_enabled(35), row.enabled) << row.state << " box " << row.replace_box;
  }
  replace_enabled = 0;
}
