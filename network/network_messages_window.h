#pragma once
#include <QString>

namespace tarvelo {

// Window 16, "Tarvelo - Network Messages": the pretend MQTT broker and UDP
// peer that send to the program, the reply for TCP CLIENT REQUEST, the
// Messages log and its save and replay buttons. Delivery is
// network/messages', the log network_log's, save and replay log_replay's.
extern int messages_window_visible;

// Its controls, in the frame made from its row (start-up).
void create_network_messages_window();
// Shows (1, restored when minimised, the broker label refreshed) or
// hides (0) the window.
void show_network_messages_window(int shown);
// The broker label as network/messages tells it.
void refresh_mqtt_broker_pane();
// The 60 ms tick: the replay's due lines, then the log shown brought up to
// the Messages log.
void network_messages_every_60_ms();

// The two "Send to the program" buttons: the frame's fields, the topic and
// the sender trimmed, handed to the program.
void send_mqtt_from_window();
void send_udp_from_window();
// What a user does: the frame's two fields typed, then its Send.
void type_mqtt_message(const QString& topic, const QString& message);
void type_udp_packet(const QString& sender, const QString& packet);

// The "Reply to WEB TCP CLIENT REQUEST" box's text as it stands, empty
// when the box does not exist; and the text typed over it.
QString tcp_reply_box_text();
void set_tcp_reply_box_text(const QString& text);

void reset_network_messages_window();

}  // namespace tarvelo
