// The Network Messages window as a user meets it: its fields as they
// start, the two Send buttons reaching a running program, the broker
// label, Save Log..., Replay File... and Stop Replay with their
// requesters, and the log it follows within its limit.

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include "app_fixture.h"
#include "environment/numbers.h"
#include "interpreter/interrupts.h"
#include "network/log_replay.h"
#include "network/network_log.h"
#include "network/network_messages_window.h"
#include "platform/desktop.h"
#include "platform/dialogs.h"
#include "platform/events.h"

namespace tarvelo {
namespace {

// Fixture for the window's tests. press() stands for a click, show() opens the window, and
// shown_texts() reads back what the Messages log displays. A line added to the log while the
// window is open is looked for in the control after a tick().
struct NetworkMessagesTest : AppTest {
  void press(int control) {
    // The press goes through the event queue and its dispatcher instead of calling a handler.
    // Without the dispatch that follows, a test would read the state from before the press.
    post_control_event(window_network_messages, control, control_change);
    dispatch_waiting();
  }
  // The Messages log's texts without their times, as the window shows them.
  static QStringList shown_texts() {
    QStringList texts;
    for (const QString& line : control_text(control_messages_log).split(u'\n')) texts << line.section(u' ', 1);
    return texts;
  }
  void show() {
    show_network_messages_window(1);
    dispatch_waiting();
  }
  // Deleted with its contents when the fixture goes, so saved logs and replay files don't outlive
  // their test.
  QTemporaryDir folder;
};

TEST_F(NetworkMessagesTest, TheFieldsAndTheReplyStartAsTheWindowGivesThem) {
  // The controls are read before show(), so their texts have to be there without the window having
  // been opened.
  EXPECT_EQ(control_text(control_mqtt_topic), QStringLiteral("tarvelo/test"));
  EXPECT_EQ(control_text(control_mqtt_message), QStringLiteral("Hello"));
  EXPECT_EQ(control_text(control_udp_sender), QStringLiteral("192.168.1.20"));
  EXPECT_EQ(control_text(control_udp_packet), QStringLiteral("ping"));
  QString reply = control_text(control_tcp_reply);
  // Either kind of line end is accepted. The third of the four lines is the empty one that ends
  // the HTTP headers.
  reply.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  EXPECT_EQ(reply.split(u'\n'), QStringList({"HTTP/1.1 200 OK", "Content-Type: application/json", "",
                                             "{\"city\":\"Sydney\",\"temp\":21.5}"}));
  EXPECT_EQ(control_text(control_mqtt_broker_label), QStringLiteral("The program isn't connected (WEB MQTT CONNECT)"));
  EXPECT_EQ(control_text(control_messages_log_label),
            QStringLiteral("Log (ms since the program started; # = sent by the program)"));
  show();
  EXPECT_TRUE(window_shown(window_network_messages));
  EXPECT_EQ(window_inner_rect(window_network_messages).width, 560);
  EXPECT_EQ(window_inner_rect(window_network_messages).height, 600);
}

TEST_F(NetworkMessagesTest, TheSendButtonsReachTheRunningProgramAndTheLogShowsTheirFate) {
  show();
  press(control_mqtt_send);
  EXPECT_EQ(status_text, QStringLiteral("Messages: run the program first"));

  // The endless loop keeps the program running while messages arrive; had it ended, Send would
  // answer as it did above.
  start_program(QStringLiteral("WEB MQTT CONNECT \"broker\"\nWEB MQTT SUBSCRIBE \"tarvelo/#\"\n"
                               "WEB UDP INTERRUPT OnUdp\nDO : LOOP\nSUB OnUdp\n n = n + 1\nEND SUB\n"));
  // The label starts without a #, so finding one there means that the subscription to tarvelo/# is
  // already displayed.
  ASSERT_TRUE(run_passes_until([] { return !message_queue.empty() || control_text(control_mqtt_broker_label).contains(u'#'); }));
  EXPECT_EQ(control_text(control_mqtt_broker_label),
            QStringLiteral("The program is connected to the broker. Subscribed to:   tarvelo/#"));
  press(control_mqtt_send);
  // Both values are in place as soon as press() returns, before any tick().
  EXPECT_EQ(mm_topic, QStringLiteral("tarvelo/test"));
  EXPECT_EQ(mm_message, QStringLiteral("Hello"));
  // Blanks around the topic and the address are dropped. The filter tarvelo/# covers tarvelo/test
  // but not other/topic, so this message is logged as dropped. The line break in the packet is
  // logged as a backslash and an n; a real one would split the entry in two.
  type_mqtt_message(QStringLiteral("  other/topic "), QStringLiteral("Hi"));
  type_udp_packet(QStringLiteral(" 10.0.0.5 "), QStringLiteral("two\nlines"));
  tick();
  EXPECT_EQ(shown_texts(), QStringList({"# MQTT CONNECT broker", "# SUBSCRIBE tarvelo/#", "MQTT tarvelo/test | Hello",
                                        "MQTT other/topic | Hi   (dropped: not subscribed)",
                                        "UDP 10.0.0.5 | two\\nlines"}));
}

TEST_F(NetworkMessagesTest, SaveLogReplayFileAndStopReplayAnswerTheirRequesters) {
  ASSERT_TRUE(folder.isValid());
  show();
  messages_log_add(QStringLiteral("MQTT a/b | saved"));
  // The answer must be waiting before the press that opens the requester. It has no extension, and
  // the file is saved as log.txt.
  scripted_requester_answers.push_back(folder.filePath(QStringLiteral("log")));
  press(control_network_save_log);
  EXPECT_EQ(shown_requesters.back().title, QStringLiteral("Save the network log"));
  EXPECT_EQ(status_text, QStringLiteral("Saved log.txt"));
  QFile saved(folder.filePath(QStringLiteral("log.txt")));
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
  EXPECT_TRUE(saved.readAll().startsWith("# Tarvelo network log: "));

  // The folders in this path don't exist, so the file can't be created. The failure names the full
  // path, where success gave the file name alone.
  const QString unwritable = folder.filePath(QStringLiteral("no/such/folder/log.txt"));
  scripted_requester_answers.push_back(unwritable);
  press(control_network_save_log);
  EXPECT_EQ(status_text, QStringLiteral("Cannot write ") + unwritable);

  QFile replay(folder.filePath(QStringLiteral("replay.txt")));
  ASSERT_TRUE(replay.open(QIODevice::WriteOnly));
  // Two lines can be replayed and one can't, which gives the "2 messages, 1 lines skipped" below.
  // The far-off 900000 keeps the replay active until Stop Replay is pressed.
  replay.write("100 MQTT a/b | first\nbad line\n900000 MQTT a/b | much later\n");
  replay.close();
  scripted_requester_answers.push_back(replay.fileName());
  press(control_network_replay_file);
  EXPECT_EQ(shown_requesters.back().title, QStringLiteral("Replay network messages"));
  EXPECT_TRUE(replay_active);
  tick();
  EXPECT_TRUE(shown_texts().contains(QStringLiteral("# replaying replay.txt (2 messages, 1 lines skipped)")));
  press(control_network_stop_replay);
  EXPECT_FALSE(replay_active);
  tick();
  EXPECT_EQ(shown_texts().back(), QStringLiteral("# replay stopped"));

  scripted_requester_answers.push_back(folder.filePath(QStringLiteral("missing.txt")));
  press(control_network_replay_file);
  EXPECT_EQ(status_text, QStringLiteral("Cannot open ") + folder.filePath(QStringLiteral("missing.txt")));
  // Cancelled requesters do nothing.
  const QString before = status_text;
  // The four answers pushed above were used up by the four requesters before this, so these two
  // find none and count as cancelled.
  press(control_network_replay_file);
  press(control_network_save_log);
  EXPECT_EQ(status_text, before);
}

TEST_F(NetworkMessagesTest, TheLogKeepsItsLastLinesAfterOneTellingHowManyWentBefore) {
  show();
  for (int i = 0; i < 2500; ++i) {
    messages_log_add(QStringLiteral("UDP 10.0.0.1 | %1").arg(i));
    // The ticks at 0, 500, 1000, 1500 and 2000 make the window follow the log in steps rather than
    // copy it once at the end.
    if (i % 500 == 0) tick();
  }
  tick();
  const QStringList shown = control_text(control_messages_log).split(u'\n');
  // The line telling how many were dropped counts towards the limit, so one message fewer than the
  // limit is shown.
  ASSERT_EQ(shown.size(), network_log_line_limit);
  EXPECT_EQ(shown.front(), QStringLiteral("(%1 earlier lines dropped)").arg(messages_log.dropped));
  EXPECT_EQ(shown, log_lines(messages_log));
  EXPECT_TRUE(shown.back().endsWith(QStringLiteral("| 2499")));
  // A hidden window catches up when it is shown again.
  show_network_messages_window(0);
  // A tick leaves the hidden window's text as it was; show() alone brings it up to date, with no
  // further tick.
  messages_log_add(QStringLiteral("UDP 10.0.0.1 | while hidden"));
  tick();
  EXPECT_FALSE(control_text(control_messages_log).endsWith(QStringLiteral("while hidden")));
  show();
  EXPECT_TRUE(control_text(control_messages_log).endsWith(QStringLiteral("while hidden")));
}

}  // namespace
}  // namespace tarvelo
