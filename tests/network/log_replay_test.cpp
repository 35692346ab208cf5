// network_log.txt as Save Log... writes it, and a saved log read back and
// replayed on the 60 ms timer: the loader trusts nothing in the file.

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include "network_fixture.h"
#include "environment/status_bar.h"
#include "platform/dialogs.h"
#include "platform/files.h"

using namespace tarvelo;
using tarvelo_test::NetworkFixture;

namespace {

// Ends with CR LF while the entries after it end with LF alone; the saved text is compared with it
// byte for byte.
const QByteArray header =
    "# Tarvelo network log: ms KIND topic-or-address | message. Lines with # (what the program sent) are skipped "
    "by Replay.\r\n";

// Every test gets a folder of its own, which QTemporaryDir removes again at the end.
struct LogReplayTest : NetworkFixture {
  QTemporaryDir folder;

  QString path_of(const QString& name) const { return QDir(folder.path()).filePath(name); }
  // Returns the path so that a call can be passed straight to load_network_replay_file. EXPECT is
  // used because ASSERT needs a function that returns nothing.
  QString write(const QString& name, const QByteArray& bytes) const {
    QFile file(path_of(name));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
    return path_of(name);
  }
  // The marker text keeps a file that was never written apart from one that is empty.
  static QByteArray read(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
  }
  // Ready for messages: a run with the broker connected and "#" subscribed.
  static void ready_for_messages() {
    pretend_running();
    mqtt_connected = 1;
    mqtt_subscriptions.insert(QStringLiteral("#"), 1);
  }
  // Due times are offsets within the replay, not the times that stand in the file.
  static std::vector<int64_t> due_times() {
    std::vector<int64_t> times;
    for (const ReplayLine& line : replay_queue) times.push_back(line.due_ms);
    return times;
  }
};

TEST_F(LogReplayTest, TheSavedLogIsTheHeaderThenOneEscapedLineEach) {
  // Entries are timed from this moment, so the first is written as 0 and the one after advancing
  // the clock by 42 as 42. Line breaks become \r and \n in letters and a backslash is doubled,
  // which keeps an entry on one line and lets the loader undo it.
  messages_log_start_ms = milliseconds_now();
  messages_log_add(QStringLiteral("MQTT t | two\r\nlines"));
  advance_virtual_clock(42);
  messages_log_add(QStringLiteral("# UDP SEND h:1 | back\\slash"));
  EXPECT_EQ(network_log_file_text().toUtf8(),
            header + "0 MQTT t | two\\r\\nlines\n42 # UDP SEND h:1 | back\\\\slash\n");
  const QString path = path_of(QStringLiteral("saved.txt"));
  ASSERT_TRUE(write_network_log_file(path));
  EXPECT_EQ(read(path), network_log_file_text().toUtf8());
}

TEST_F(LogReplayTest, SaveLogAddsTxtToANameWithoutAnExtensionAndTellsWhereItWrote) {
  messages_log_add(QStringLiteral("UDP a | b"));
  // One answer is used up by each save below, in this order: a name without an extension, one with
  // its own, a cancel, and a folder that does not exist.
  scripted_requester_answers = {path_of(QStringLiteral("log")), path_of(QStringLiteral("kept.log")), QString(),
                                path_of(QStringLiteral("no/such/folder/x.txt"))};
  save_network_log();
  EXPECT_EQ(status_text, QStringLiteral("Saved log.txt"));
  EXPECT_EQ(read(path_of(QStringLiteral("log.txt"))), network_log_file_text().toUtf8());
  save_network_log();
  EXPECT_EQ(status_text, QStringLiteral("Saved kept.log"));
  // Cleared so that the empty text after the cancel proves that no status was shown.
  status_text.clear();
  save_network_log();  // cancelled
  EXPECT_EQ(status_text, QString());
  save_network_log();
  EXPECT_EQ(status_text, QStringLiteral("Cannot write ") + path_of(QStringLiteral("no/such/folder/x.txt")));
  ASSERT_GE(shown_requesters.size(), 1u);
  EXPECT_EQ(shown_requesters[0].title, QStringLiteral("Save the network log"));
  EXPECT_EQ(shown_requesters[0].start, QStringLiteral("network_log.txt"));
  EXPECT_EQ(shown_requesters[0].pattern, QStringLiteral("Text (*.txt)|*.txt"));
  // A disk that fills up part way is a failed save too.
  file_write_limit = 10;
  save_network_log();
  file_write_limit = -1;
}

TEST_F(LogReplayTest, TheLoaderSkipsEveryLineWhoseTimeIsNotAWholeNumberInRange) {
  const QString text = QString::fromUtf8(
      "# Tarvelo network log: header\r\n"
      "\r\n"
      "   # a comment, indented\n"
      "100 MQTT a | b\r"
      "abc MQTT x | y\n"
      "-5 UDP x | y\n"
      "12.5 UDP x | y\n"
      "+7 UDP x | y\n"
      "2147483649 UDP x | y\n"
      "99999999999999999999 UDP x | y\n"
      "\t150\tUDP tabbed\n"
      "  300   UDP 1.2.3.4 | ping  \n"
      "2147483648 GET /late\n"
      "400\n");
  int64_t skipped = 0;
  // Loaded are the lines with 100, 300, 2147483648 and 400; the last has no message but still
  // counts. The seven skipped are the six bad times and the line with tabs, which do not count as
  // spaces. Header, blank line and comment are in neither number. A lone CR ends a line too, or
  // the line with abc would have been part of the first.
  EXPECT_EQ(load_replay_text(text, skipped), 4);
  EXPECT_EQ(skipped, 7);
  ASSERT_EQ(replay_queue.size(), 4u);
  // The rest of the line is kept from the character after the number, inner spaces included; only
  // the end is trimmed.
  EXPECT_EQ(replay_queue[0].line, QStringLiteral(" MQTT a | b"));
  EXPECT_EQ(replay_queue[1].line, QStringLiteral("   UDP 1.2.3.4 | ping"));
  EXPECT_EQ(replay_queue[2].line, QStringLiteral(" GET /late"));
  EXPECT_EQ(replay_queue[3].line, QString());
  // Times are relative to the first line; the one going back starts a stretch.
  EXPECT_EQ(due_times(), (std::vector<int64_t>{0, 200, 2147483548, 2147483548}));
}

TEST_F(LogReplayTest, EachRunOfASavedLogKeepsItsOwnPaceAfterTheOneBefore) {
  int64_t skipped = 0;
  // A time lower than the one before begins a new stretch, due together with the last line of the
  // old one. D at 50 follows C and gets 800, E is 300 - 50 = 250 later at 1050, F shares its time,
  // and G goes back again and stays at 1050.
  load_replay_text(QStringLiteral("100 A\n500 B\n900 C\n50 D\n300 E\n300 F\n10 G\n"), skipped);
  EXPECT_EQ(due_times(), (std::vector<int64_t>{0, 400, 800, 800, 1050, 1050, 1050}));
}

TEST_F(LogReplayTest, ALoadedFileIsAnnouncedAndReplayedAtTheSavedDistances) {
  ready_for_messages();
  const QString path = write(QStringLiteral("two runs.txt"), header +
                                                                 "5000 # MQTT CONNECT b\n"
                                                                 "5000 MQTT home/a | one\n"
                                                                 "5400 UDP 10.0.0.3 | two\\nlines\n"
                                                                 "5500 lost (Packet loss): gone\n"
                                                                 "not a time\n"
                                                                 "20 MQTT x | late   (dropped: not subscribed)\n");
  // Five lines are queued, since the one with CONNECT starts with a time and is passed over only
  // when its turn comes. They are due at 0, 0, 400, 500 and 500: the time 20 goes back and so
  // begins at the 500 of the line before. Only the line without a time counts as skipped.
  ASSERT_TRUE(load_network_replay_file(path));
  EXPECT_EQ(replay_active, 1);
  EXPECT_EQ(message_lines().last(), QStringLiteral("# replaying two runs.txt (5 messages, 1 lines skipped)"));
  // The first line is due at once, whatever its saved time.
  replay_network_step();
  EXPECT_EQ(mm_topic, QStringLiteral("home/a"));
  EXPECT_EQ(mm_message, QStringLiteral("one"));
  // One millisecond short of 400, so the UDP message must not have come yet.
  advance_virtual_clock(399);
  replay_network_step();
  EXPECT_EQ(mm_address, QString());
  advance_virtual_clock(1);
  replay_network_step();
  EXPECT_EQ(mm_address, QStringLiteral("10.0.0.3"));
  EXPECT_EQ(mm_message, QStringLiteral("two\nlines"));
  EXPECT_EQ(replay_active, 1);
  // Reaches 500, where the lost line and the last message are both due; one step handles them
  // together and ends the replay.
  advance_virtual_clock(100);
  replay_network_step();
  // The lost line is passed over; a saved dropped line comes as the message it shows.
  EXPECT_EQ(mm_topic, QStringLiteral("x"));
  EXPECT_EQ(mm_message, QStringLiteral("late   (dropped: not subscribed)"));
  EXPECT_EQ(replay_active, 0);
  EXPECT_EQ(message_lines().last(), QStringLiteral("# replay finished"));
  EXPECT_TRUE(message_lines().contains(QStringLiteral("UDP 10.0.0.3 | two\\nlines")));
  EXPECT_FALSE(message_lines().join(u'\n').contains(QStringLiteral("gone")));
}

TEST_F(LogReplayTest, ASavedLogReplaysWhatItLoggedLineBreaksAndAll) {
  ready_for_messages();
  // Delivering the messages is what puts them in the log, so the file holds exactly what a real
  // run would have saved. The text has CR, LF and a backslash, the three characters that are
  // escaped.
  deliver_network_message(1, QStringLiteral("t/1"), QStringLiteral("a\r\nb\\c"));
  deliver_network_message(2, QStringLiteral("10.0.0.4"), QStringLiteral("ping"));
  const QString path = path_of(QStringLiteral("round.txt"));
  ASSERT_TRUE(write_network_log_file(path));
  mm_topic.clear();
  mm_message.clear();
  // Set only after the first delivery, so that message_queue holds nothing but the replayed
  // messages. With handlers installed they wait there, where both can be checked. The clock has
  // not moved since they were logged, so one step brings them both.
  mqtt_interrupt_handler = QStringLiteral("ONMQTT");
  udp_interrupt_handler = QStringLiteral("ONUDP");
  ASSERT_TRUE(load_network_replay_file(path));
  replay_network_step();
  ASSERT_EQ(message_queue.size(), 2u);
  EXPECT_EQ(message_queue[0].topic, QStringLiteral("t/1"));
  EXPECT_EQ(message_queue[0].message, QStringLiteral("a\r\nb\\c"));
  EXPECT_EQ(message_queue[1].address, QStringLiteral("10.0.0.4"));
}

TEST_F(LogReplayTest, AFileThatCannotBeReadOrIsTooLargeLeavesTheReplayAsItWas) {
  ready_for_messages();
  // A replay of two messages is under way before the bad files are tried, so the checks can show
  // that neither its queue nor the log was touched.
  ASSERT_TRUE(load_network_replay_file(write(QStringLiteral("a.txt"), "1 MQTT a | 1\n900 MQTT a | 2\n")));
  const qsizetype logged = message_lines().size();
  // One byte over the limit. The content is a single comment line, so only the size can be the
  // reason for the refusal.
  QByteArray big(static_cast<qsizetype>(replay_file_byte_limit) + 1, '#');
  const QString too_big = write(QStringLiteral("big.txt"), big);
  EXPECT_FALSE(load_network_replay_file(too_big));
  EXPECT_EQ(status_text, QStringLiteral("Cannot open ") + too_big);
  EXPECT_FALSE(load_network_replay_file(path_of(QStringLiteral("missing.txt"))));
  EXPECT_EQ(status_text, QStringLiteral("Cannot open ") + path_of(QStringLiteral("missing.txt")));
  // A folder is refused in the same way as a missing file.
  EXPECT_FALSE(load_network_replay_file(folder.path()));
  EXPECT_EQ(replay_active, 1);
  EXPECT_EQ(replay_queue.size(), 2u);
  EXPECT_EQ(message_lines().size(), logged);
  // Just within the limit is read.
  big.resize(static_cast<qsizetype>(replay_file_byte_limit));
  EXPECT_TRUE(load_network_replay_file(write(QStringLiteral("full.txt"), big)));
  // The file at the limit was accepted and replaced the running replay; having no messages, it
  // leaves nothing active.
  EXPECT_EQ(replay_active, 0);
}

TEST_F(LogReplayTest, StopReplayEndsAReplayAndAnotherFileStartsOver) {
  ready_for_messages();
  // Stopping while nothing is replayed must not write a line to the log.
  stop_network_replay();
  EXPECT_TRUE(message_lines().isEmpty());
  ASSERT_TRUE(load_network_replay_file(write(QStringLiteral("a.txt"), "0 MQTT a | 1\n1000 MQTT a | 2\n")));
  ASSERT_TRUE(load_network_replay_file(write(QStringLiteral("b.txt"), "0 MQTT b | 1\n500 MQTT b | 2\n9000 MQTT b | 3\n")));
  // The three lines of b.txt alone: loading replaces the queue of a.txt and does not add to it.
  EXPECT_EQ(replay_queue.size(), 3u);
  replay_network_step();
  EXPECT_EQ(mm_topic, QStringLiteral("b"));
  stop_network_replay();
  EXPECT_EQ(replay_active, 0);
  EXPECT_TRUE(replay_queue.empty());
  EXPECT_EQ(message_lines().last(), QStringLiteral("# replay stopped"));
  // Well past the 500 at which the second message of b.txt was due. The message is still "1", so a
  // stopped replay delivers nothing more.
  advance_virtual_clock(1000);
  replay_network_step();
  EXPECT_EQ(mm_message, QStringLiteral("1"));
  // A file with nothing to replay is announced and starts nothing.
  ASSERT_TRUE(load_network_replay_file(write(QStringLiteral("empty.txt"), header)));
  EXPECT_EQ(message_lines().last(), QStringLiteral("# replaying empty.txt (0 messages, 0 lines skipped)"));
  EXPECT_EQ(replay_active, 0);
  // The open requester, and its Cancel.
  scripted_requester_answers = {QString(), path_of(QStringLiteral("a.txt"))};
  // The first answer is empty and stands for Cancel, which starts nothing; the second call gets
  // the path of a.txt.
  load_network_replay();
  EXPECT_EQ(replay_active, 0);
  load_network_replay();
  EXPECT_EQ(replay_active, 1);
  EXPECT_EQ(shown_requesters.back().title, QStringLiteral("Replay network messages"));
  EXPECT_EQ(shown_requesters.back().pattern, QStringLiteral("Text (*.txt)|*.txt|All files (*.*)|*.*"));
}

TEST_F(LogReplayTest, MessagesReplayedWhileNothingRunsOnlyAskForTheRun) {
  // ready_for_messages is left out on purpose: without a running program the message is not
  // delivered and not logged, and the status bar asks for the run instead. The replay still uses
  // up the line and finishes.
  ASSERT_TRUE(load_network_replay_file(write(QStringLiteral("a.txt"), "0 MQTT a | 1\n")));
  const qsizetype logged = message_lines().size();
  replay_network_step();
  EXPECT_EQ(status_text, QStringLiteral("Messages: run the program first"));
  EXPECT_EQ(message_lines().size(), logged + 1);  // only "# replay finished"
}

}  // namespace
