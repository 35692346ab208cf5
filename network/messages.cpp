// Messages from the pretend outside world to the running program: the MQTT
// broker connection and subscriptions of the run, the topic-filter match,
// and delivering a message at once or into the queue the interrupt
// dispatcher takes from (interpreter/interrupts owns the queue, the
// routines and the MM. values).

#include "network/messages.h"
#include "environment/status_bar.h"
#include "interpreter/interrupts.h"
#include "interpreter/run.h"
#include "network/network_log.h"
#include "network/network_messages_window.h"
#include "network/web_browser.h"
#include "network/wifi.h"
#include "platform/clock.h"

namespace tarvelo {

// Both last for one run: reset_network_state clears them, and deliver drops an MQTT message unless
// the connection is up and a filter matches.
int mqtt_connected = 0;
QMap<QString, int> mqtt_subscriptions;

// Compares level by level, split at "/". "#" is tested before the topic's length, so "a/#" matches
// "a" as well as "a/b/c", while "a/+" does not match "a".
bool mqtt_topic_matches(const QString& filter, const QString& topic) {
  const QStringList filter_levels = filter.split(u'/');
  const QStringList topic_levels = topic.split(u'/');
  for (qsizetype i = 0; i < filter_levels.size(); ++i) {
    if (filter_levels[i] == QStringLiteral("#")) return true;
    if (i >= topic_levels.size()) return false;
    if (filter_levels[i] != QStringLiteral("+") && filter_levels[i] != topic_levels[i]) return false;
  }
  // Every filter level matched, but the topic may go on: "a/b" against "a/b/c" is 2 levels to 3,
  // so no match.
  return filter_levels.size() == topic_levels.size();
}

// Stops at the first match, so a topic covered by several filters is still delivered once; with no
// subscriptions nothing matches.
static bool subscribed_to(const QString& topic) {
  for (auto it = mqtt_subscriptions.cbegin(); it != mqtt_subscriptions.cend(); ++it)
    if (mqtt_topic_matches(it.key(), topic)) return true;
  return false;
}

// The checks run in order and the first that fails ends the delivery, leaving the MM. values and
// the queue as they were. Any kind other than 1 is treated as UDP.
static void deliver(int kind, const QString& address, const QString& message, bool may_be_lost) {
  if (run_state == 0) {
    set_status_text(QStringLiteral("Messages: run the program first"));
    return;
  }
  if (!wifi_connected) {
    messages_log_add(QStringLiteral("dropped (WiFi is not connected): ") + message);
    return;
  }
  if (may_be_lost && packet_lost()) {
    messages_log_add(QStringLiteral("lost (Packet loss): ") + message);
    return;
  }
  const bool mqtt = kind == 1;
  // replay_line reads this shape back from a saved log: the kind up to the first space, then the
  // address and message parted at the first "|".
  const QString line = (mqtt ? QStringLiteral("MQTT ") : QStringLiteral("UDP ")) + address + QStringLiteral(" | ") + message;
  if (mqtt && !mqtt_connected) {
    messages_log_add(line + QStringLiteral("   (dropped: the program isn't connected)"));
    return;
  }
  if (mqtt && !subscribed_to(address)) {
    messages_log_add(line + QStringLiteral("   (dropped: not subscribed)"));
    return;
  }
  messages_log_add(line);
  const QString& routine = mqtt ? mqtt_interrupt_handler : udp_interrupt_handler;
  // With no routine set there is no queue: a second message overwrites the first's values.
  if (routine.isEmpty()) {
    (mqtt ? mm_topic : mm_address) = address;
    mm_message = message;
    return;
  }
  MessageQueueEntry entry;
  entry.kind = mqtt ? 1 : 2;
  (mqtt ? entry.topic : entry.address) = address;
  entry.message = message;
  message_queue.push_back(entry);
}

void deliver_network_message(int kind, const QString& address, const QString& message) {
  deliver(kind, address, message, true);
}

// Skips only the packet loss test; the run, WiFi, connection and subscription checks still apply.
void deliver_looped_back_message(const QString& topic, const QString& message) { deliver(1, topic, message, false); }

QString mqtt_broker_label_text() {
  if (!mqtt_connected) return QStringLiteral("The program isn't connected (WEB MQTT CONNECT)");
  QString text = QStringLiteral("The program is connected to the broker. Subscribed to: ");
  if (mqtt_subscriptions.isEmpty()) return text + QStringLiteral("(nothing yet)");
  for (auto it = mqtt_subscriptions.cbegin(); it != mqtt_subscriptions.cend(); ++it) text += QStringLiteral("  ") + it.key();
  return text;
}

void reset_network_state() {
  tcp_interrupt_handler.clear();
  tcp_request_pending = 0;
  tcp_request_due_ms = 0;
  drop_open_request();
  mqtt_interrupt_handler.clear();
  udp_interrupt_handler.clear();
  mqtt_connected = 0;
  mqtt_subscriptions.clear();
  message_queue.clear();
  mm_topic.clear();
  mm_address.clear();
  mm_message.clear();
  // Lines already logged keep their old times, so times in a saved log can go back;
  // load_replay_text takes that as a later run.
  messages_log_start_ms = milliseconds_now();
  // Comes after the clearing, so the pane is refreshed from the emptied state.
  refresh_mqtt_broker_pane();
}

}  // namespace tarvelo
