// The Network Messages window: its controls as rows, showing it, the broker
// label, following the Messages log, and its two Send buttons. Save Log...,
// Replay File... and Stop Replay are log_replay's procedures, reached from
// the dispatcher.

#include "network/network_messages_window.h"
#include "environment/numbers.h"
#include "network/log_replay.h"
#include "network/log_view.h"
#include "network/messages.h"
#include "network/network_log.h"
#include "platform/control_rows.h"
#include "platform/desktop.h"

namespace tarvelo {

// Passes what the user typed to the running program and keeps the log box level with the Messages
// log. The type functions fill the frame's fields and then call the send functions, which read the
// fields back and hand them to deliver_network_message. The log is pulled, not pushed: opening the
// window and each tick while it is visible call follow_network_log with the same view state.
// Functions that need a control return quietly when it does not exist, so they may be called
// before the window is made.
int messages_window_visible = 0;

namespace {

// Handed to every follow_network_log call here. It starts afresh when the controls are made or the
// state is reset, so nothing remembered about an earlier log box carries over.
LogView messages_log_view;

// The positions are the window's own, not the frame's: the "From" label at 148 lies inside the UDP
// frame, which runs from 126 to 126 + 90 = 216. Moving a frame means moving its controls' rows
// too.
const ControlRow messages_control_rows[] = {
    {control_mqtt_frame, control_frame, "MQTT broker", 6, 4, 548, 116},
    {control_mqtt_broker_label, control_label, "", 14, 24, 532, 20},
    {control_mqtt_topic_label, control_label, "Topic", 14, 54, 60, 20},
    {control_mqtt_topic, control_field, "tarvelo/test", 76, 52, 470, 24, anchor_none, nullptr, "Topic"},
    {control_mqtt_message_label, control_label, "Message", 14, 86, 60, 20},
    {control_mqtt_message, control_field, "Hello", 76, 84, 314, 24, anchor_none, nullptr, "Message"},
    {control_mqtt_send, control_button, "Send to the program", 398, 83, 148, 26},
    {control_udp_frame, control_frame, "UDP", 6, 126, 548, 90},
    {control_udp_sender_label, control_label, "From", 14, 148, 60, 20},
    {control_udp_sender, control_field, "192.168.1.20", 76, 146, 160, 24, anchor_none, nullptr, "From"},
    {control_udp_packet_label, control_label, "Packet", 14, 180, 60, 20},
    {control_udp_packet, control_field, "ping", 76, 178, 314, 24, anchor_none, nullptr, "Packet"},
    {control_udp_send, control_button, "Send to the program", 398, 177, 148, 26},
    {control_tcp_reply_frame, control_frame, "Reply to WEB TCP CLIENT REQUEST", 6, 222, 548, 118},
    {control_tcp_reply, control_editor, "", 14, 244, 532, 88, anchor_none, nullptr, "Reply to WEB TCP CLIENT REQUEST"},
    {control_messages_log_label, control_label, "Log (ms since the program started; # = sent by the program)", 8, 346,
     544, 20},
    {control_messages_log, control_editor, "", 6, 368, 548, 192, anchor_none, nullptr, "Messages log"},
    {control_network_save_log, control_button, "Save Log...", 6, 566, 110, 28},
    {control_network_replay_file, control_button, "Replay File...", 122, 566, 110, 28},
    {control_network_stop_replay, control_button, "Stop Replay", 238, 566, 110, 28},
};

}  // namespace

void create_network_messages_window() {
  if (!window_exists(window_network_messages)) return;
  make_control_rows(window_network_messages, messages_control_rows);
  // The default is a whole HTTP reply: status line, one header, the empty line that ends the
  // headers, then a JSON body.
  set_control_text(control_tcp_reply, QStringLiteral("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n\r\n"
                                                     "{\"city\":\"Sydney\",\"temp\":21.5}"));
  set_editor_read_only(control_messages_log, 1);
  // The log box is new and empty, so the view must start over before the follow below fills it.
  messages_log_view = LogView();
  messages_window_visible = 0;
  refresh_mqtt_broker_pane();
  follow_network_log(control_messages_log, messages_log, messages_log_view);
}

void show_network_messages_window(int shown) {
  // Any nonzero value becomes 1. The flag is set even when there is no window, and the tick goes
  // by the flag alone.
  messages_window_visible = shown ? 1 : 0;
  if (!window_exists(window_network_messages)) return;
  show_window(window_network_messages, messages_window_visible);
  if (!shown) return;
  if (window_minimised(window_network_messages)) restore_window(window_network_messages);
  refresh_mqtt_broker_pane();
  // The tick leaves the log box alone while the window is hidden, so lines added meanwhile are
  // caught up here.
  follow_network_log(control_messages_log, messages_log, messages_log_view);
}

void refresh_mqtt_broker_pane() {
  if (!control_exists(control_mqtt_broker_label)) return;
  const QString text = mqtt_broker_label_text();
  // Written only when it differs, so repeated calls leave an unchanged label untouched.
  if (control_text(control_mqtt_broker_label) != text) set_control_text(control_mqtt_broker_label, text);
}

void network_messages_every_60_ms() {
  // The replay steps whether or not the window is visible, and it goes first so that lines it logs
  // can show in the same tick.
  replay_network_step();
  if (messages_window_visible) follow_network_log(control_messages_log, messages_log, messages_log_view);
}

void send_mqtt_from_window() {
  if (!control_exists(control_mqtt_topic)) return;
  // Kind 1 is MQTT. Only the topic is trimmed; spaces around the message are part of what is sent.
  deliver_network_message(1, control_text(control_mqtt_topic).trimmed(), control_text(control_mqtt_message));
}

void send_udp_from_window() {
  if (!control_exists(control_udp_sender)) return;
  // Kind 2 is UDP, with the packet passed exactly as typed.
  deliver_network_message(2, control_text(control_udp_sender).trimmed(), control_text(control_udp_packet));
}

// Goes through the fields so the topic is trimmed just as for the button; both texts stay in the
// window afterwards.
void type_mqtt_message(const QString& topic, const QString& message) {
  if (!control_exists(control_mqtt_topic)) return;
  set_control_text(control_mqtt_topic, topic);
  set_control_text(control_mqtt_message, message);
  send_mqtt_from_window();
}

void type_udp_packet(const QString& sender, const QString& packet) {
  if (!control_exists(control_udp_sender)) return;
  set_control_text(control_udp_sender, sender);
  set_control_text(control_udp_packet, packet);
  send_udp_from_window();
}

QString tcp_reply_box_text() {
  if (!control_exists(control_tcp_reply)) return QString();
  return control_text(control_tcp_reply);
}

// Without the box the text is dropped, not kept for later.
void set_tcp_reply_box_text(const QString& text) {
  if (control_exists(control_tcp_reply)) set_control_text(control_tcp_reply, text);
}

// Clears only the remembered state: the window is not hidden and its fields keep their text.
void reset_network_messages_window() {
  messages_window_visible = 0;
  messages_log_view = LogView();
}

}  // namespace tarvelo
