// Waits for the Pico Device window's Activity log: control 159 is made by
// hand below. Back into tests/environment/file_transfers_test.cpp
// (FileTransfersTest) against the log the window makes.

TEST_F(FileTransfersTest, EachCompletedTransferWritesItsActivityLine) {
  // The control may already be there from an earlier test, so it is made just when missing.
  if (!control_exists(control_activity_log))
    ASSERT_TRUE(create_control(control_activity_log, window_pico_device, control_editor, -1, QString()));
  // The whole log is compared at the end, so it has to start empty.
  set_control_text(control_activity_log, QString());
  write(drive + QStringLiteral("data.txt"), "abc");
  write(pc_path(QStringLiteral("prog.bas")), "PRINT 1\n");
  // One answer for each command, in order. The fourth is empty, as when the requester is
  // cancelled, and the fifth names two files parted by a line feed.
  scripted_requester_answers = {pc_path(QStringLiteral("out.txt")), pc_path(QStringLiteral("prog.bas")),
                                pc_path(QStringLiteral("prog.bas")), QString(),
                                pc_path(QStringLiteral("prog.bas")) + u'\n' + pc_path(QStringLiteral("out.txt"))};
  for (const char* command : {"XMODEM SEND \"data.txt\"", "YMODEM RECEIVE", "ZMODEM CRUNCH \"c.bas\"",
                              "XMODEM SEND", "ZMODEM RECEIVE \"*\""})
    run_typed_command(QString::fromLatin1(command));
  QStringList lines = control_text(control_activity_log).split(u'\n');
  for (QString& line : lines) line = line.mid(10);  // "hh:mm:ss" and two blanks
  // Five commands leave five lines: one each from the first three, none from the XMODEM SEND whose
  // requester gave no file, and two from the last, which received two files. ZMODEM CRUNCH is
  // logged as a plain ZMODEM RECEIVE, and the 3 bytes are the "abc" written above.
  EXPECT_EQ(lines, (QStringList{
                       QStringLiteral("XMODEM SEND data.txt -> PC ") + pc_path(QStringLiteral("out.txt")) +
                           QStringLiteral(" (3 bytes)"),
                       QStringLiteral("YMODEM RECEIVE PC ") + pc_path(QStringLiteral("prog.bas")) +
                           QStringLiteral(" -> program memory"),
                       QStringLiteral("ZMODEM RECEIVE PC ") + pc_path(QStringLiteral("prog.bas")) +
                           QStringLiteral(" -> c.bas"),
                       QStringLiteral("ZMODEM RECEIVE PC ") + pc_path(QStringLiteral("prog.bas")) +
                           QStringLiteral(" -> prog.bas"),
                       QStringLiteral("ZMODEM RECEIVE PC ") + pc_path(QStringLiteral("out.txt")) +
                           QStringLiteral(" -> out.txt"),
                   }));
}
