// Messages to the running program: the topic-filter match, the delivery
// rules in their order, the queue the interrupt takes from, and a run's
// network state at its start and end.

#include "network_fixture.h"
#include "environment/status_bar.h"
#include "network/wifi_sim_actions.h"

using namespace tarvelo;
using tarvelo_test::NetworkFixture;

namespace {

using MessagesTest = NetworkFixture;

// A filter and a topic are split at the slashes and compared level by level, case included. A +
// takes exactly one level, even an empty one, and a # takes whatever is left, even nothing.
TEST_F(MessagesTest, TopicFiltersMatchLevelByLevel) {
  struct Row {
    const char* filter;
    const char* topic;
    bool matches;
  } rows[] = {
      {"home/+/temp", "home/kitchen/temp", true}, {"home/+/temp", "home/kitchen", false},
      {"home/+/temp", "home/a/b/temp", false},    {"a/#", "a", true},
      {"a/#", "a/b/c", true},                     {"a/#", "b", false},
      {"a/+", "a/b", true},                       {"a/+", "a", false},
      {"a/+", "a/b/c", false},                    {"#", "anything/at/all", true},
      {"#", "", true},                            {"+", "", true},
      {"+/+", "/x", true},                        {"a/b", "a/b", true},
      {"a/b", "A/b", false},                      {"a/b", "a/b/", false},
      {"a/#/c", "a/x/y", true},                   {"", "", true},
      {"+", "a/b", false},                        {"sensors/+/#", "sensors/x", true},
  };
  // The rows that surprise: "+/+" matches "/x" because the leading slash makes an empty first
  // level. "a/b" fails on "a/b/" because the trailing slash adds an empty third one. "a/#/c"
  // matches "a/x/y" because matching ends at the #, so the c is never compared.
  for (const Row& row : rows)
    EXPECT_EQ(mqtt_topic_matches(QString::fromUtf8(row.filter), QString::fromUtf8(row.topic)), row.matches)
        << row.filter << " on " << row.topic;
}

// The rows lift one obstacle after another, and a row with several in its way shows which is
// looked at first. The second row has no WiFi, full loss and no broker, yet only the WiFi is
// named, so the WiFi check must stay ahead of the loss check.
TEST_F(MessagesTest, TheFirstRuleThatAppliesDecidesAMessagesFate) {
  struct Row {
    // Loss is only ever 0 or 100 here, so no row depends on chance.
    int running, wifi, loss, broker;
    const char* subscription;
    int kind;
    const char* logged;  // nullptr: nothing logged
    const char* value;   // what MM.MESSAGE$ holds after
  } rows[] = {
      {0, 0, 100, 0, "", 1, nullptr, ""},
      {1, 0, 100, 0, "", 1, "dropped (WiFi is not connected): m", ""},
      {1, 1, 100, 0, "", 2, "lost (Packet loss): m", ""},
      {1, 1, 0, 0, "#", 1, "MQTT t/1 | m   (dropped: the program isn't connected)", ""},
      {1, 1, 0, 1, "t/2", 1, "MQTT t/1 | m   (dropped: not subscribed)", ""},
      {1, 1, 0, 1, "t/+", 1, "MQTT t/1 | m", "m"},
      // A packet needs neither the broker nor a subscription.
      {1, 1, 0, 0, "", 2, "UDP t/1 | m", "m"},
  };
  for (const Row& row : rows) {
    // The reset has to come before the row's own settings, since it joins the WiFi again and would
    // undo them. It also empties the log, so each row sees just its own line.
    reset_network();
    status_text.clear();
    run_state = row.running;
    wifi_connected = row.wifi;
    packet_loss_percent = row.loss;
    mqtt_connected = row.broker;
    // An empty column means no subscription at all. Inserting it would add the filter "", which is
    // a filter in its own right and matches an empty topic.
    if (*row.subscription) mqtt_subscriptions.insert(QString::fromUtf8(row.subscription), 1);
    deliver_network_message(row.kind, QStringLiteral("t/1"), QStringLiteral("m"));
    // A nullptr must become an empty list here, not a list holding one empty line.
    EXPECT_EQ(message_lines(), row.logged ? QStringList({QString::fromUtf8(row.logged)}) : QStringList())
        << row.logged;
    EXPECT_EQ(mm_message, QString::fromUtf8(row.value)) << row.logged;
    // The status bar answers only when no program runs. Messages dropped or lost during a run are
    // told in the log alone.
    EXPECT_EQ(status_text, row.running ? QString() : QStringLiteral("Messages: run the program first"));
    // No interrupt routine is set in any row, so even a delivered message goes straight into the
    // values and never into the queue.
    EXPECT_TRUE(message_queue.empty());
  }
}

// Whether a routine is set for the message's kind decides the path: without one the MM values
// change during the call, with one they are left alone and the message is queued.
TEST_F(MessagesTest, WithoutARoutineTheValuesAreSetAtOnceWithOneTheyQueueInOrder) {
  pretend_running();
  mqtt_connected = 1;
  mqtt_subscriptions.insert(QStringLiteral("#"), 1);
  // Kind 1 puts its sender text in the topic and kind 2 puts it in the address, while both share
  // the one message value. So after these two calls "a/b" is still there, but "one" has been
  // replaced by "ping".
  deliver_network_message(1, QStringLiteral("a/b"), QStringLiteral("one"));
  deliver_network_message(2, QStringLiteral("10.0.0.7"), QStringLiteral("ping"));
  EXPECT_EQ(mm_topic, QStringLiteral("a/b"));
  EXPECT_EQ(mm_address, QStringLiteral("10.0.0.7"));
  EXPECT_EQ(mm_message, QStringLiteral("ping"));
  EXPECT_TRUE(message_queue.empty());

  // With both routines set, the same calls now have to queue. The "#" subscription made above
  // still lets the topic "x" through.
  mqtt_interrupt_handler = QStringLiteral("ONMQTT");
  udp_interrupt_handler = QStringLiteral("ONUDP");
  // Emptied so that the last two checks can tell values left alone from values set again.
  mm_topic.clear();
  mm_message.clear();
  deliver_network_message(1, QStringLiteral("x"), QStringLiteral("first"));
  deliver_network_message(2, QStringLiteral("10.0.0.8"), QStringLiteral("second"));
  // A looped-back message joins the same queue behind the others, so the order of arrival holds
  // across all three sources.
  deliver_looped_back_message(QStringLiteral("y"), QStringLiteral("third"));
  // This has to stop the test when it fails, because the lines below index the queue and would
  // read past its end.
  ASSERT_EQ(message_queue.size(), 3u);
  EXPECT_EQ(message_queue[0].kind, 1);
  EXPECT_EQ(message_queue[0].topic, QStringLiteral("x"));
  EXPECT_EQ(message_queue[1].kind, 2);
  EXPECT_EQ(message_queue[1].address, QStringLiteral("10.0.0.8"));
  EXPECT_EQ(message_queue[2].message, QStringLiteral("third"));
  // The values wait for the interrupt.
  EXPECT_EQ(mm_topic, QString());
  EXPECT_EQ(mm_message, QString());
}

// The limit on the log's size must not reach the queue: the 5,242,880 characters are too many for
// the log, but the program still gets each one.
TEST_F(MessagesTest, AMessageOfAnySizeReachesTheProgramWholeThoughItsLogLineIsCut) {
  pretend_running();
  udp_interrupt_handler = QStringLiteral("ONUDP");
  const QString big(5 * 1024 * 1024, u'x');
  deliver_network_message(2, QStringLiteral("10.0.0.1"), big);
  ASSERT_EQ(message_queue.size(), 1u);
  EXPECT_EQ(message_queue.front().message, big);
  // The cut line ends with the marker, and the byte count is that of the line as stored, after the
  // cut.
  EXPECT_TRUE(messages_log.lines.back().endsWith(QStringLiteral(" (cut to fit the log)")));
  EXPECT_LE(messages_log.bytes, network_log_byte_limit);
}

// The loop ends when n reaches 3, and n grows by one per call of OnMsg. So "done" comes only after
// three separate dispatches, and the numbers printed show the order in which the messages were
// taken.
TEST_F(MessagesTest, MessagesReachTheInterruptOnePerDispatchOldestFirst) {
  start(QStringLiteral("WEB MQTT CONNECT \"b\", , , , OnMsg\nWEB MQTT SUBSCRIBE \"home/#\"\n"
                       "DO WHILE n < 3\nLOOP\nPRINT \"done\"\n"
                       "SUB OnMsg\n  n = n + 1\n  PRINT n; \" \"; MM.TOPIC$; \" \"; MM.MESSAGE$\nEND SUB\n"));
  // Messages sent before the SUBSCRIBE has run would be dropped, so the program is stepped until
  // the filter is there. The limit of 20 slices keeps a program that never gets that far from
  // hanging the test.
  for (int i = 0; i < 20 && !mqtt_subscriptions.contains(QStringLiteral("home/#")); ++i) run_slice();
  ASSERT_EQ(mqtt_connected, 1);
  deliver_network_message(1, QStringLiteral("home/a"), QStringLiteral("first"));
  deliver_network_message(1, QStringLiteral("garden"), QStringLiteral("not subscribed"));
  deliver_network_message(1, QStringLiteral("home/b"), QStringLiteral("second"));
  deliver_network_message(1, QStringLiteral("home/c/d"), QStringLiteral("third"));
  // No slice runs between the deliveries, so the three that match "home/#" are all still waiting.
  // "garden" was dropped on delivery and takes no place in the queue.
  EXPECT_EQ(message_queue.size(), 3u);
  finish();
  EXPECT_EQ(lines(), QStringList({" 1 home/a first", " 2 home/b second", " 3 home/c/d third", "done"}));
  // The log keeps the order of delivery and includes the dropped message, which the program never
  // sees.
  EXPECT_EQ(message_lines(),
            QStringList({"# MQTT CONNECT b", "# SUBSCRIBE home/#", "MQTT home/a | first",
                         "MQTT garden | not subscribed   (dropped: not subscribed)", "MQTT home/b | second",
                         "MQTT home/c/d | third"}));
}

TEST_F(MessagesTest, ARunStartsAndEndsWithNoBrokerNoQueueAndNoValuesButTheWifiStays) {
  // Everything the reset must clear is first given a value that differs from its cleared state, so
  // a field it forgets shows up.
  mqtt_connected = 1;
  mqtt_subscriptions.insert(QStringLiteral("#"), 1);
  mqtt_interrupt_handler = QStringLiteral("A");
  udp_interrupt_handler = QStringLiteral("B");
  tcp_interrupt_handler = QStringLiteral("C");
  tcp_request_pending = 1;
  message_queue.push_back({1, QStringLiteral("t"), QString(), QStringLiteral("m")});
  mm_topic = mm_address = mm_message = QStringLiteral("old");
  // Moving the clock makes the log's old start time differ from now, so the check below passes
  // only if the reset takes a new one.
  advance_virtual_clock(5000);
  reset_network_state();
  EXPECT_EQ(mqtt_connected, 0);
  EXPECT_TRUE(mqtt_subscriptions.isEmpty());
  EXPECT_TRUE(message_queue.empty());
  EXPECT_TRUE(mqtt_interrupt_handler.isEmpty() && udp_interrupt_handler.isEmpty() && tcp_interrupt_handler.isEmpty());
  EXPECT_EQ(tcp_request_pending, 0);
  EXPECT_TRUE(mm_topic.isEmpty() && mm_address.isEmpty() && mm_message.isEmpty());
  EXPECT_EQ(messages_log_start_ms, milliseconds_now());
  // The fixture joined the WiFi in SetUp, and the reset of a run's state must leave that alone,
  // unlike reset_network.
  EXPECT_EQ(wifi_connected, 1);
  // A program's run leaves the WiFi as it found it, joined or not.
  run_program({"WEB CONNECT \"Guest\", \"\"", "WEB MQTT CONNECT \"b\"", "PRINT MM.INFO(IP ADDRESS)"});
  EXPECT_EQ(lines(), QStringList({"Connecting to Guest", "Connected 192.168.1.50", "192.168.1.50"}));
  EXPECT_EQ(wifi_ssid, QStringLiteral("Guest"));
  EXPECT_EQ(wifi_connected, 1);
  // The program connected to the broker and never closed the connection, so it was the end of the
  // run that dropped it.
  EXPECT_EQ(mqtt_connected, 0);
}

// The filters come out sorted, not in the order they were made: "b/#" goes in first and "a/+" is
// still named first.
TEST_F(MessagesTest, TheBrokerLabelNamesEverySubscription) {
  EXPECT_EQ(mqtt_broker_label_text(), QStringLiteral("The program isn't connected (WEB MQTT CONNECT)"));
  mqtt_connected = 1;
  EXPECT_EQ(mqtt_broker_label_text(),
            QStringLiteral("The program is connected to the broker. Subscribed to: (nothing yet)"));
  mqtt_subscriptions.insert(QStringLiteral("b/#"), 1);
  mqtt_subscriptions.insert(QStringLiteral("a/+"), 1);
  EXPECT_EQ(mqtt_broker_label_text(),
            QStringLiteral("The program is connected to the broker. Subscribed to:   a/+  b/#"));
}

}  // namespace
