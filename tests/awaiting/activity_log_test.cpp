// Waits for the Pico Device window's Activity log: control 159 is made by
// hand below. Back into tests/environment/recent_files_test.cpp
// (RecentFilesTest) against the log the window makes.

TEST_F(RecentFilesTest, TheActivityLogKeepsItsLast300TimedLines) {
  if (!control_exists(control_activity_log))
    ASSERT_TRUE(create_control(control_activity_log, window_pico_device, control_editor, -1, QString()));
  set_control_text(control_activity_log, QString());
  for (int i = 1; i <= 305; ++i) add_activity_line(QStringLiteral("step %1").arg(i));
  QStringList lines = control_text(control_activity_log).split(u'\n');
  ASSERT_EQ(lines.size(), 300);
  QRegularExpression form(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d  step 6$"));
  EXPECT_TRUE(form.match(lines.first()).hasMatch()) << lines.first().toStdString();
  EXPECT_TRUE(lines.last().endsWith(QStringLiteral("  step 305")));
}
