// XMODEM sending against the fake board: both modes, NAKs, CAN, noise,
// silence at each stage, text instead of the protocol, Cancel, and the
// board's copy compared byte for byte with the program.
#include <QRegularExpression>
#include "device_link/xmodem.h"
#include "fake_board.h"
#include "interpreter/text_files.h"

namespace tarvelo {
namespace {

// Three blocks' worth, with a character from the code page's upper half.
QString sample_program() {
  // The é takes one byte in Windows-1252, where UTF-8 would take two, so a wrong encoding changes
  // both the bytes and the length. With CR LF after each line the text comes to 431 bytes: nine
  // lines of 19 characters, eleven of 20, and 40 bytes of line ends.
  QString text;
  for (int i = 1; i <= 20; ++i) text += QStringLiteral("PRINT \"line %1 caf\u00e9\"\n").arg(i);
  // The last newline goes because the sender ends the program with a CR LF of its own, which
  // board_copy_of() adds as well.
  text.chop(1);
  return text;
}

// Builds the bytes the board should hold without calling xmodem_program_data(), so a mistake in
// the sender's conversion cannot hide in the expected value.
QByteArray board_copy_of(const QString& text) {
  QString crlf = text;
  crlf.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
  return encode_windows_1252(crlf + QStringLiteral("\r\n"));
}

// 0x31C3 is the published check value of CRC-16/XMODEM (polynomial 0x1021, starting at 0). An
// empty input leaves the starting value, and a null pointer is accepted when the length is 0.
TEST(XmodemPacketTest, CrcOfTheNineDigitsIs31C3) {
  const QByteArray digits("123456789");
  EXPECT_EQ(xmodem_crc16(reinterpret_cast<const unsigned char*>(digits.constData()), 9), 0x31C3);
  EXPECT_EQ(xmodem_crc16(nullptr, 0), 0);
}

TEST(XmodemPacketTest, PacketsCarryNumberComplementPaddingAndCheck) {
  // 300 bytes are two full blocks and 44 bytes over, so block 3 has 44 data bytes and 84 bytes of
  // 0x1A padding. The packet adds three header bytes and two of CRC: 3 + 128 + 2 = 133.
  const QByteArray data(300, 'A');
  const QByteArray crc_packet = xmodem_packet(data, 3, true);
  ASSERT_EQ(crc_packet.size(), 133);
  EXPECT_EQ(crc_packet[0], '\x01');
  EXPECT_EQ(static_cast<unsigned char>(crc_packet[1]), 3);
  // The complement is 255 minus the block number: 255 - 3 = 252.
  EXPECT_EQ(static_cast<unsigned char>(crc_packet[2]), 252);
  EXPECT_EQ(crc_packet.mid(3, 44), QByteArray(44, 'A'));
  EXPECT_EQ(crc_packet.mid(47, 84), QByteArray(84, '\x1a'));
  // The check covers the 128 data bytes with their padding but not the three header bytes, and
  // goes out high byte first.
  const uint16_t crc = xmodem_crc16(reinterpret_cast<const unsigned char*>(crc_packet.constData()) + 3, 128);
  EXPECT_EQ(static_cast<unsigned char>(crc_packet[131]), crc >> 8);
  EXPECT_EQ(static_cast<unsigned char>(crc_packet[132]), crc & 0xFF);
  const QByteArray sum_packet = xmodem_packet(data, 1, false);
  ASSERT_EQ(sum_packet.size(), 132);
  // The checksum is the low byte of the sum: 128 * 65 = 8320 = 0x2080, which leaves 0x80.
  EXPECT_EQ(static_cast<unsigned char>(sum_packet[131]), (128 * 'A') & 0xFF);
  // Block 256 wraps to number 0 with complement 255.
  const QByteArray big(256 * 128, 'x');
  // The number keeps its low eight bits, 256 & 0xFF = 0, while the block's place in the data must
  // still be worked out from the full 256. The data is exactly 256 blocks long, so this is the
  // last one.
  const QByteArray wrapped = xmodem_packet(big, 256, true);
  EXPECT_EQ(static_cast<unsigned char>(wrapped[1]), 0);
  EXPECT_EQ(static_cast<unsigned char>(wrapped[2]), 255);
}

// The closing CR LF counts towards the block size. 126 + 2 fills one block exactly and must not
// bring an empty second one; 127 + 2 = 129 puts the LF alone into block 2, followed by 127 padding
// bytes.
TEST(XmodemPacketTest, ProgramsOf126And127BytesTakeOneAndTwoBlocks) {
  const QByteArray one = xmodem_program_data(QString(126, QLatin1Char('A')));
  EXPECT_EQ(one.size(), 128);
  EXPECT_TRUE(one.endsWith("A\r\n"));
  EXPECT_EQ(xmodem_block_count(one), 1);
  EXPECT_EQ(xmodem_packet(one, 1, true).mid(3, 128), one);
  const QByteArray two = xmodem_program_data(QString(127, QLatin1Char('A')));
  EXPECT_EQ(two.size(), 129);
  EXPECT_EQ(xmodem_block_count(two), 2);
  EXPECT_EQ(xmodem_packet(two, 2, true).mid(3, 128), QByteArray("\n") + QByteArray(127, '\x1a'));
  EXPECT_EQ(xmodem_program_data(QStringLiteral("A\nB")), QByteArray("A\r\nB\r\n"));
}

class XmodemSendTest : public LinkFixture {};

// The start bytes the board sends pick the mode: C for CRC, NAK (0x15) for the checksum. The third
// row puts a line end before the request and repeats the C, and must still count as one request
// for CRC mode.
TEST_F(XmodemSendTest, BothModesDeliverTheProgramByteForByte) {
  struct Row {
    QByteArray start;
    bool crc;
    QString mode_line;
  } rows[] = {
      {"C", true, QStringLiteral("RX: C - CRC mode, ")},
      {"\x15", false, QStringLiteral("RX: <15> NAK - checksum mode, ")},
      {"\r\nCCC", true, QStringLiteral("RX: C - CRC mode, ")},
  };
  const QString text = sample_program();
  const QByteArray expected = board_copy_of(text);
  // Rounds up to whole blocks: (431 + 127) / 128 = 4.
  const qsizetype blocks = (expected.size() + 127) / 128;
  for (const Row& row : rows) {
    board.xmodem_start = row.start;
    board.xmodem_crc = row.crc;
    // Emptied so that the copy from the row before cannot satisfy the comparison.
    board.program.clear();
    start_deploy_log();
    EXPECT_TRUE(xmodem_send_program(text)) << log();
    EXPECT_EQ(board.program, expected);
    EXPECT_TRUE(logged(row.mode_line + QString::number(blocks) + QStringLiteral(" block(s) of 128 bytes (") +
                       QString::number(expected.size()) + QStringLiteral(" bytes)")))
        << log();
    EXPECT_TRUE(logged(QStringLiteral("TX: ") + QString::number(blocks) + QStringLiteral(" block(s), all ACKed")));
    EXPECT_TRUE(logged(QStringLiteral("TX: <04> EOT")));
    EXPECT_TRUE(logged(QStringLiteral("RX: <06> ACK")));
    EXPECT_TRUE(logged(QStringLiteral("RX: XMODEM RECEIVE"))) << log();
    EXPECT_EQ(deploy_step_result(3),
              QStringLiteral("XMODEM block %1 of %1").arg(blocks));
    EXPECT_EQ(board.mode, FakeBoard::at_prompt);
  }
}

// Each log line opens with a ten-character stamp, such as "[   0.000]", with the seconds padded to
// four places. That is why mid(10) leaves the space and the text, and why the pattern wants
// exactly one space before the text.
TEST_F(XmodemSendTest, TheLogReadsAsTheJobWentWithItsSeconds) {
  ASSERT_TRUE(xmodem_send_program(QStringLiteral("PRINT 1")));
  const QStringList lines = deploy_log_text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
  ASSERT_GE(lines.size(), 6);
  EXPECT_EQ(lines[0], QStringLiteral("[   0.000] TX: XMODEM RECEIVE<CR>"));
  EXPECT_EQ(lines[1].mid(10), QStringLiteral(" Waiting for the Pico to ask for the first block (NAK = checksum, C = CRC) ..."));
  static const QRegularExpression form(QStringLiteral("^\\[[ 0-9]{3}[0-9]\\.[0-9]{3}\\] \\S"));
  for (const QString& line : lines) EXPECT_TRUE(form.match(line).hasMatch()) << line.toStdString();
  // The log control must show as many lines as the log text holds.
  EXPECT_EQ(editor_line_count(control_deploy_log), lines.size());
}

TEST_F(XmodemSendTest, NaksAreAnsweredWithTheSamePacket) {
  // One reply is used for each packet, not for each block: block 1 is acknowledged, block 2 is
  // refused twice and then taken. Blocks 3 and 4 come after the list has run out and are
  // acknowledged too.
  board.block_replies = {reply_ack, reply_nak, reply_nak, reply_ack};
  const QString text = sample_program();
  EXPECT_TRUE(xmodem_send_program(text)) << log();
  EXPECT_EQ(board.program, board_copy_of(text));
  EXPECT_TRUE(logged(QStringLiteral("Block 2: NAK, sending it again (1)")));
  EXPECT_TRUE(logged(QStringLiteral("Block 2: NAK, sending it again (2)")));
  EXPECT_EQ(board.block_numbers, (std::vector<int>{1, 2, 2, 2, 3, 4}));
}

TEST_F(XmodemSendTest, TheTenthNakGivesUpWithThreeCans) {
  // Ten NAKs allow the first sending and nine repeats, so the board counts ten packets. The tenth
  // NAK ends the transfer with no tenth repeat.
  board.block_replies.assign(10, reply_nak);
  EXPECT_FALSE(xmodem_send_program(sample_program()));
  // The CANs are the last bytes sent, so the board is drained before its counters are read.
  board.drain();
  EXPECT_EQ(board.packets, 10);
  EXPECT_EQ(board.can_bytes, 3);
  EXPECT_TRUE(logged(QStringLiteral("Block 1: NAK, sending it again (9)")));
  EXPECT_FALSE(logged(QStringLiteral("Block 1: NAK, sending it again (10)")));
  EXPECT_TRUE(logged(QStringLiteral("Block 1: NAK for the tenth time, giving up"))) << log();
  EXPECT_TRUE(logged(QStringLiteral("TX: <18><18><18> (CAN: XMODEM abandoned)")));
}

TEST_F(XmodemSendTest, ACanFromThePicoAbandonsTheTransfer) {
  // A CAN is final: block 2 is not repeated, and the sender answers with three CANs of its own.
  // Block 1 was acknowledged, yet the board keeps no part of the program.
  board.block_replies = {reply_ack, reply_can};
  EXPECT_FALSE(xmodem_send_program(sample_program()));
  board.drain();
  EXPECT_EQ(board.packets, 2);
  EXPECT_TRUE(logged(QStringLiteral("Block 2: the Pico cancelled (CAN)"))) << log();
  EXPECT_TRUE(logged(QStringLiteral("TX: <18><18><18> (CAN: XMODEM abandoned)")));
  EXPECT_TRUE(board.program.isEmpty());
}

TEST_F(XmodemSendTest, NoiseBeforeEachAnswerIsPassedOver) {
  // Bytes that are no answer must not count as a refusal. The packet count equals the block count,
  // so nothing was sent twice.
  board.block_replies.assign(4, reply_noise_ack);
  const QString text = sample_program();
  EXPECT_TRUE(xmodem_send_program(text)) << log();
  EXPECT_EQ(board.program, board_copy_of(text));
  EXPECT_EQ(board.packets, static_cast<int>((board_copy_of(text).size() + 127) / 128));
}

// With no start bytes the sender has no mode to send in, so it gives up without a single packet.
TEST_F(XmodemSendTest, SilenceAtTheStartEndsAfterFifteenSeconds) {
  board.xmodem_start.clear();
  const int64_t start = milliseconds_now();
  EXPECT_FALSE(xmodem_send_program(sample_program()));
  EXPECT_GT(milliseconds_now() - start, 15000);
  EXPECT_LT(milliseconds_now() - start, 15500);
  EXPECT_EQ(board.packets, 0);
  EXPECT_TRUE(logged(QStringLiteral("No NAK or C from the Pico in 15 seconds: XMODEM didn't start"))) << log();
}

TEST_F(XmodemSendTest, SilenceAfterABlockResendsItAfterTenSeconds) {
  // A timeout is handled like a NAK: the same block goes out again and the transfer carries on to
  // the end.
  board.block_replies = {reply_silent, reply_ack};
  const QString text = sample_program();
  const int64_t start = milliseconds_now();
  EXPECT_TRUE(xmodem_send_program(text)) << log();
  EXPECT_GE(milliseconds_now() - start, 10000);
  EXPECT_TRUE(logged(QStringLiteral("Block 1: no answer in 10 seconds (1)")));
  EXPECT_EQ(board.program, board_copy_of(text));
}

TEST_F(XmodemSendTest, SilenceAfterEotTriesItFiveTimes) {
  // Each silent wait logs -1 as the byte received, so two silences give two such lines and three
  // EOTs.
  board.eot_replies = {reply_silent, reply_silent, reply_ack};
  EXPECT_TRUE(xmodem_send_program(QStringLiteral("PRINT 1")));
  EXPECT_EQ(log_texts().count(QStringLiteral("RX: -1 (expected ACK)")), 2);
  EXPECT_EQ(log_texts().count(QStringLiteral("TX: <04> EOT")), 3);

  board.eot_replies.assign(5, reply_silent);
  // A new log makes the count start from nothing; with the three EOTs above it would reach eight.
  start_deploy_log();
  EXPECT_FALSE(xmodem_send_program(QStringLiteral("PRINT 1")));
  EXPECT_EQ(log_texts().count(QStringLiteral("TX: <04> EOT")), 5);
}

TEST_F(XmodemSendTest, TextInsteadOfAModeStopsAtOnceWithNothingSent) {
  // The second reply begins with a C, as a request for CRC mode does, but the text after it must
  // keep it from being taken for one. The third is a bare prompt with no message.
  const QByteArray replies[] = {"\r\nError : Unknown command\r\n> ", "\r\nCannot start XMODEM\r\n> ", "\r\n> "};
  for (const QByteArray& reply : replies) {
    board.mode = FakeBoard::at_prompt;
    board.xmodem_start = reply;
    board.packets = 0;
    start_deploy_log();
    const int64_t start = milliseconds_now();
    EXPECT_FALSE(xmodem_send_program(sample_program())) << reply.toStdString();
    // Far below the 15 seconds of the silent start: the text itself ends the wait.
    EXPECT_LT(milliseconds_now() - start, 1000);
    EXPECT_EQ(board.packets, 0);
    EXPECT_TRUE(board.xmodem_buffer.isEmpty());
    EXPECT_TRUE(logged(QStringLiteral("The Pico answered with text, not NAK or C: XMODEM didn't start"))) << log();
  }
}

TEST_F(XmodemSendTest, ABoardThatLeavesMidTransferIsNotSentTheBlockAgain) {
  // The board drops out at block 2 and talks in plain text. No CAN follows, since the receiver
  // that would read it has gone, and the block is not repeated.
  board.block_replies = {reply_ack, reply_text};
  EXPECT_FALSE(xmodem_send_program(sample_program()));
  board.drain();
  EXPECT_EQ(board.packets, 2);
  EXPECT_EQ(board.can_bytes, 0);
  EXPECT_TRUE(logged(QStringLiteral("Block 2: the Pico left XMODEM and answered with text"))) << log();
  EXPECT_TRUE(logged(QStringLiteral("RX: Error: out of memory<0D><0A>>")) ||
              deploy_log_text.contains(QStringLiteral("Error: out of memory")))
      << log();
}

TEST_F(XmodemSendTest, CancelWhileWaitingForAnAnswerAbandons) {
  // Cancel arrives while the answer to block 2 is awaited. It must end the wait at once rather
  // than after the ten seconds allowed for an answer, and deploy_cancel stays set after the
  // return.
  board.block_replies = {reply_ack, reply_cancel_button};
  const int64_t start = milliseconds_now();
  EXPECT_FALSE(xmodem_send_program(sample_program()));
  board.drain();
  EXPECT_LT(milliseconds_now() - start, 1000);
  EXPECT_TRUE(deploy_cancel);
  EXPECT_TRUE(logged(QStringLiteral("Block 2: cancelled"))) << log();
  EXPECT_EQ(board.can_bytes, 3);
}

TEST_F(XmodemSendTest, ALineTheCodePageCannotHoldIsRefusedBeforeAnythingIsSent) {
  // The arrow U+2192 has no place in Windows-1252. The text is checked before the XMODEM RECEIVE
  // command goes out, so the board hears nothing at all, and the message counts lines from 1.
  EXPECT_FALSE(xmodem_send_program(QString::fromUtf8("PRINT 1\nPRINT \"\u2192\"")));
  EXPECT_TRUE(board.heard.isEmpty());
  EXPECT_TRUE(logged(QString::fromUtf8("Line 2 holds \u2192, which the Pico's code page cannot carry: nothing was sent")))
      << log();
}

TEST_F(XmodemSendTest, AHangUpDuringTheBlocksFailsTheWrite) {
  board.block_replies = {reply_ack, reply_silent};
  bool hung = false;
  // The line goes when the second packet has been read.
  QObject::connect(board.notifier, &QSocketNotifier::activated, [this, &hung] {
    // The notifier can fire again, so the flag lets the line be hung up only once.
    if (board.packets == 2 && !hung) {
      hung = true;
      board.hang_up();
    }
  });
  const int64_t start = milliseconds_now();
  EXPECT_FALSE(xmodem_send_program(sample_program()));
  // Less than the ten seconds of an unanswered block: the lost port ends the transfer, not the
  // timeout. The port number is back at 0 afterwards.
  EXPECT_LT(milliseconds_now() - start, 5000);
  EXPECT_EQ(pico_port, 0);
  EXPECT_TRUE(deploy_log_text.contains(QStringLiteral("The port went away: "))) << log();
}

}  // namespace
}  // namespace tarvelo
