// AUTOSAVE sending against the fake board: a clean save, a refusal, an
// error line while typing, Cancel, a board that never answers, and a line
// the code page cannot hold.
#include "device_link/autosave_send.h"
#include "fake_board.h"
#include "interpreter/text_files.h"

namespace tarvelo {
namespace {

class AutosaveSendTest : public LinkFixture {};

// The lines are joined without a line feed after the last, so numbered_lines(3) splits back into
// exactly three lines and no empty fourth one is typed.
QString numbered_lines(int count) {
  QStringList lines;
  for (int i = 1; i <= count; ++i) lines.append(QStringLiteral("PRINT \"row %1\"").arg(i));
  return lines.join(QLatin1Char('\n'));
}

// Builds what the board should hold after a clean save: the text split at line feeds, each line in
// Windows-1252 and ended by CR LF, the last one and empty ones included.
QByteArray typed_copy_of(const QString& text) {
  QByteArray copy;
  for (const QString& line : text.split(QLatin1Char('\n'))) copy += encode_windows_1252(line) + "\r\n";
  return copy;
}

TEST_F(AutosaveSendTest, EveryLineIsTypedAndCtrlZSavesThem) {
  // A program line beginning with ERROR is only the echo of what was sent.
  const QString text = numbered_lines(11) + QString::fromUtf8("\nERROR_COUNT = 0 ' caf\u00e9\n\n  END");
  EXPECT_TRUE(autosave_send_program(text)) << log();
  EXPECT_EQ(board.program, typed_copy_of(text));
  // 11 numbered lines, the ERROR_COUNT line, the empty line and END make 14, so an empty line is
  // typed too.
  EXPECT_EQ(board.autosave_lines.size(), 14u);
  EXPECT_TRUE(logged(QStringLiteral("TX: AUTOSAVE<CR>")));
  EXPECT_TRUE(logged(QStringLiteral("TX: PRINT \"row 1\"<CR>"))) << log();
  EXPECT_TRUE(logged(QStringLiteral("TX: <1A> (Ctrl+Z: end of AUTOSAVE)")));
  EXPECT_EQ(deploy_step_result(3), QStringLiteral("AUTOSAVE line 10 of 14"));
  EXPECT_EQ(board.autosave_ctrl_c, 0);
  EXPECT_EQ(board.mode, FakeBoard::at_prompt);
}

TEST_F(AutosaveSendTest, LinesArePacedByTheLineDelay) {
  settings_record.options.deploy_line_delay = 40;
  const int64_t start = milliseconds_now();
  // With five lines at 40 ms the least time is 400 + 200 + 300 = 900 ms, and the upper bound
  // leaves 200 ms of slack above that.
  EXPECT_TRUE(autosave_send_program(numbered_lines(5)));
  // 400 ms after AUTOSAVE, five pauses, the quiet after the prompt.
  EXPECT_GE(milliseconds_now() - start, 400 + 5 * 40 + 300);
  EXPECT_LT(milliseconds_now() - start, 400 + 5 * 40 + 300 + 200);
}

TEST_F(AutosaveSendTest, ARefusalTypesNoLine) {
  board.refuse_autosave = true;
  EXPECT_FALSE(autosave_send_program(numbered_lines(3)));
  // The exact comparison also rules out a stray Ctrl+C or Ctrl+Z after the refusal.
  EXPECT_EQ(board.heard, QByteArray("AUTOSAVE\r"));
  EXPECT_TRUE(board.program.isEmpty());
}

TEST_F(AutosaveSendTest, ABoardThatNeverEchoesIsNotTypedInto) {
  board.mode = FakeBoard::dead;
  EXPECT_FALSE(autosave_send_program(numbered_lines(3)));
  EXPECT_EQ(board.heard, QByteArray("AUTOSAVE\r"));
  EXPECT_TRUE(logged(QStringLiteral("The Pico didn't start AUTOSAVE: nothing was typed"))) << log();
}

TEST_F(AutosaveSendTest, AnErrorLineStopsTheTypingAndNothingIsSaved) {
  board.autosave_error_after = 2;
  EXPECT_FALSE(autosave_send_program(numbered_lines(6)));
  // The Ctrl+C goes out at the very end of the send, so the board is drained before its counts are
  // read.
  board.drain();
  EXPECT_EQ(board.autosave_ctrl_c, 1);
  EXPECT_EQ(board.autosave_lines.size(), 2u);
  EXPECT_TRUE(board.program.isEmpty());
  // Two of the six lines were taken when the error came, and the third must not have been typed
  // after it.
  EXPECT_FALSE(board.heard.contains("row 3"));
  EXPECT_TRUE(logged(QStringLiteral("The Pico reported an error at line 2: typing stopped, nothing saved"))) << log();
}

TEST_F(AutosaveSendTest, CancelSendsCtrlCSoNothingIsSaved) {
  board.cancel_after_line = 3;
  EXPECT_FALSE(autosave_send_program(numbered_lines(8)));
  board.drain();
  EXPECT_TRUE(deploy_cancel);
  EXPECT_EQ(board.autosave_ctrl_c, 1);
  EXPECT_EQ(board.autosave_lines.size(), 3u);
  EXPECT_TRUE(board.program.isEmpty());
  EXPECT_TRUE(logged(QStringLiteral("TX: <03>")));
}

TEST_F(AutosaveSendTest, ALineTheCodePageCannotHoldIsRefusedBeforeAnythingIsSent) {
  EXPECT_FALSE(autosave_send_program(QString::fromUtf8("PRINT 1\nPRINT 2\nPRINT \"\U0001F600\"")));
  EXPECT_TRUE(board.heard.isEmpty());
  EXPECT_TRUE(logged(QString::fromUtf8("Line 3 holds \U0001F600, which the Pico's code page cannot carry: nothing was sent")))
      << log();
}

}  // namespace
}  // namespace tarvelo
