#pragma once
#include <QMap>
#include <QString>

namespace tarvelo {

// The program's side of the pretend broker, for one run.
extern int mqtt_connected;
// Subscription filters (value 1), visited in the map's own order.
extern QMap<QString, int> mqtt_subscriptions;

// One incoming message (kind 1 MQTT, topic) or packet (kind 2 UDP, the
// sender's address) handed to the running program: set at once as
// MM.TOPIC$ / MM.ADDRESS$ and MM.MESSAGE$ without an interrupt routine,
// queued for it otherwise; its fate is logged. A message of any size
// reaches the program whole.
void deliver_network_message(int kind, const QString& address, const QString& message);
// The same for a PUBLISH the broker hands back to its subscriber: no
// packet of it is lost.
void deliver_looped_back_message(const QString& topic, const QString& message);
// MQTT topic filter: "+" one level, "#" this level and all below.
bool mqtt_topic_matches(const QString& filter, const QString& topic);
// The Network Messages window's broker label.
QString mqtt_broker_label_text();

// The run's network state to its start, at every run's start and end:
// the TCP, MQTT and UDP routines, the browser's open request, the broker
// connection, the subscriptions, the message queue and the MM. message
// values; the Messages log's times count from now.
void reset_network_state();

}  // namespace tarvelo
