// The WEB statement against the simulated network: the order of its
// sub-commands, joining the WiFi, the scan, the pretend MQTT broker and UDP.
// What a real WebMite would send out is written to the Messages log as "#"
// lines. The time service and the TCP client are web_client's, the
// program's web server is web_server's.

#include "network/web_command.h"
#include "interpreter/block_match.h"
#include "interpreter/console.h"
#include "interpreter/errors.h"
#include "interpreter/evaluator.h"
#include "interpreter/long_strings.h"
#include "interpreter/interrupts.h"
#include "interpreter/numeric.h"
#include "interpreter/program.h"
#include "interpreter/scanner.h"
#include "network/messages.h"
#include "network/network_log.h"
#include "network/network_messages_window.h"
#include "network/web_client.h"
#include "network/web_server.h"
#include "network/wifi.h"

namespace tarvelo {

// ---- reading arguments ----

void skip_remaining_arguments() {
  do {
    // Each pass takes one argument, and the loop ends at the first one with no comma after it.
    // What follows that argument stays unread and raises nothing.
    skip_blanks();
    if (at_end_of_statement() || error_flag) return;
    const int64_t start = scan_pos;
    ValueRecord ignored;
    evaluate_expression(ignored);
    if (error_flag) {
      // An argument that cannot be evaluated is no fault here: the error is cleared, the scan goes
      // back to the argument's start and it is read as a bare name. For buf%() the name is read
      // first and then the two brackets, so the next comma can be found.
      clear_error();
      scan_pos = start;
      read_name();
      if (accept_token('(')) accept_token(')');
    }
  } while (accept_token(','));
}

// The name is filled in even when the lookup finds nothing, so callers read into a local and copy
// it to their handler only once the whole statement has been accepted.
bool read_interrupt_target(const QString& command, QString& name) {
  name = read_name();
  if (procedure_map.contains(name) || label_map.contains(name)) return true;
  raise_error(command + QStringLiteral(": no SUB or label called ") + name);
  return false;
}

// ---- CONNECT and SCAN ----

static void web_connect() {
  // The defaults are the network last joined, so WEB CONNECT alone joins that one again with the
  // password kept from then.
  QString ssid = wifi_ssid;
  QString password = wifi_password;
  if (!at_end_of_statement()) {
    ssid = evaluate_string_expression();
    if (error_flag) return;
    if (!accept_token(',')) {
      raise_error(QStringLiteral("Use WEB CONNECT [ssid$, passwd$ [, name$] [, ipaddress$, mask$, gateway$]]"));
      return;
    }
    password = evaluate_string_expression();
    if (error_flag) return;
    QString address;
    bool lenient = false;
    if (accept_token(',')) {
      // The name is evaluated for its errors and dropped.
      evaluate_string_expression();
      if (error_flag) return;
      if (accept_token(',')) {
        address = evaluate_string_expression();
        if (error_flag) return;
        // Of the address, mask and gateway only the first is used. The rest is skipped leniently,
        // which is why the strict check for trailing text is left out on this path.
        skip_remaining_arguments();
        lenient = true;
      }
    }
    if (!lenient) raise_syntax_error();
    if (error_flag) return;
    // Set before the attempt because wifi_connect writes the address to its log line. It therefore
    // stays changed even when the join is refused.
    if (!address.isEmpty()) wifi_ip_address = address;
  }
  print_console_line(QStringLiteral("Connecting to ") + ssid);
  // The result is the reason for a refusal, empty on success. A refusal also leaves the WebMite
  // disconnected, even if it was connected before the statement.
  const QString reason = wifi_connect(ssid, password, 1);
  if (!reason.isEmpty()) {
    raise_error(QStringLiteral("WiFi connect failed: ") + reason);
    return;
  }
  print_console_line(QStringLiteral("Connected ") + wifi_ip_address);
  apply_network_latency();
}

static void web_scan() {
  const QString text = web_scan_text();
  // Splitting an empty text would give one empty line, so no networks is turned into an empty
  // list: nothing is printed, or an empty string stored.
  const QStringList lines = text.isEmpty() ? QStringList() : text.split(u'\n');
  if (at_end_of_statement()) {
    for (const QString& line : lines) print_console_line(line);
    return;
  }
  LongString target;
  if (!read_long_string_argument(target)) return;
  raise_syntax_error();
  if (error_flag) return;
  QString stored;
  // In the long string each line ends in CR LF, the last one included, while the scan text itself
  // only has LF between its lines.
  for (const QString& line : lines) stored += line + QStringLiteral("\r\n");
  store_long_string(target, stored);
}

// ---- MQTT ----

static void mqtt_connect() {
  const QString host = evaluate_string_expression();
  if (error_flag) return;
  QString target;
  // port, user$ and pwd$ are read and ignored; the routine comes fourth.
  for (int n = 1; n <= 4 && accept_token(','); ++n) {
    if (n == 4) {
      if (!read_interrupt_target(QStringLiteral("WEB MQTT CONNECT"), target)) return;
      break;
    }
    QChar next = peek_char();
    // An argument may be left empty: in host$,,,,Arrived the first three commas are each followed
    // by another or by the name's own comma, so they are passed over, and the fourth brings the
    // routine. Without this test an empty place would be evaluated and raise an error.
    if (next == u',' || at_end_of_statement()) continue;
    if (n == 1) evaluate_number();
    else evaluate_string_expression();
    if (error_flag) return;
  }
  raise_syntax_error();
  if (error_flag) return;
  apply_network_latency();
  mqtt_connected = 1;
  // Replaced on each connect. When no routine is given the name is empty, so one set by an earlier
  // connect does not live on.
  mqtt_interrupt_handler = target;
  // A new connection starts without subscriptions; the program has to subscribe again after it.
  mqtt_subscriptions.clear();
  messages_log_add(QStringLiteral("# MQTT CONNECT ") + host);
  refresh_mqtt_broker_pane();
}

static void mqtt_publish() {
  const QString topic = evaluate_string_expression();
  if (error_flag) return;
  QString message;
  if (accept_token(',')) {
    message = evaluate_string_expression();
    if (error_flag) return;
  }
  // Further arguments are accepted and have no effect on the message.
  skip_remaining_arguments();
  if (error_flag) return;
  // Tested after the arguments, so an expression's own error comes before the one about the
  // connection.
  if (!mqtt_connected) {
    raise_error(QStringLiteral("WEB MQTT PUBLISH: not connected (use WEB MQTT CONNECT)"));
    return;
  }
  messages_log_add(QStringLiteral("# PUBLISH ") + topic + QStringLiteral(" | ") + message);
  // Handed back once, however many filters match.
  for (auto it = mqtt_subscriptions.cbegin(); it != mqtt_subscriptions.cend(); ++it) {
    // The subscription is the filter and the published topic the text tested against it, so the
    // order of the two arguments matters.
    if (mqtt_topic_matches(it.key(), topic)) {
      deliver_looped_back_message(topic, message);
      return;
    }
  }
}

static void mqtt_subscribe() {
  const QString topic = evaluate_string_expression();
  if (error_flag) return;
  skip_remaining_arguments();
  if (error_flag) return;
  if (!mqtt_connected) {
    raise_error(QStringLiteral("WEB MQTT SUBSCRIBE: not connected (use WEB MQTT CONNECT)"));
    return;
  }
  // The topic is the key and the 1 only a filler: publishing looks at the keys alone.
  mqtt_subscriptions.insert(topic, 1);
  messages_log_add(QStringLiteral("# SUBSCRIBE ") + topic);
  refresh_mqtt_broker_pane();
}

static void mqtt_unsubscribe() {
  const QString topic = evaluate_string_expression();
  if (error_flag) return;
  raise_syntax_error();
  if (error_flag) return;
  // No connection is asked for, and removing a topic that was not subscribed changes nothing, yet
  // the line is logged either way.
  mqtt_subscriptions.remove(topic);
  messages_log_add(QStringLiteral("# UNSUBSCRIBE ") + topic);
  refresh_mqtt_broker_pane();
}

// Trailing text is refused, yet the broker connection still closes.
static void mqtt_close() {
  raise_syntax_error();
  // No return stands between the check above and this line, so the state is cleared whatever
  // follows CLOSE. The handler's name is left alone until the next CONNECT replaces it.
  mqtt_connected = 0;
  mqtt_subscriptions.clear();
  messages_log_add(QStringLiteral("# MQTT CLOSE"));
  refresh_mqtt_broker_pane();
}

static void web_mqtt() {
  if (accept_keyword(QStringLiteral("CONNECT"))) return mqtt_connect();
  if (accept_keyword(QStringLiteral("PUBLISH"))) return mqtt_publish();
  if (accept_keyword(QStringLiteral("SUBSCRIBE"))) return mqtt_subscribe();
  if (accept_keyword(QStringLiteral("UNSUBSCRIBE"))) return mqtt_unsubscribe();
  if (accept_keyword(QStringLiteral("CLOSE"))) return mqtt_close();
  raise_error(QStringLiteral("Use WEB MQTT CONNECT | PUBLISH | SUBSCRIBE | UNSUBSCRIBE | CLOSE"));
}

// ---- UDP ----

static void udp_send() {
  const QString address = evaluate_string_expression();
  if (error_flag) return;
  int64_t port = 0;
  QString data;
  if (accept_token(',')) {
    port = rounded_integer(evaluate_number());
    if (error_flag) return;
    if (accept_token(',')) {
      data = evaluate_string_expression();
      if (error_flag) return;
    }
  }
  raise_syntax_error();
  if (error_flag) return;
  // The log line is all a send does: no latency, no packet loss, and nothing is handed back to the
  // program's own UDP handler.
  messages_log_add(QStringLiteral("# UDP SEND ") + address + u':' + QString::number(port) + QStringLiteral(" | ") + data);
}

static void web_udp() {
  if (accept_keyword(QStringLiteral("INTERRUPT"))) {
    QString target;
    if (!read_interrupt_target(QStringLiteral("WEB UDP INTERRUPT"), target)) return;
    raise_syntax_error();
    // Set only when nothing follows the name, so a faulty statement leaves the earlier handler in
    // place.
    if (!error_flag) udp_interrupt_handler = target;
    return;
  }
  if (accept_keyword(QStringLiteral("SEND"))) return udp_send();
  raise_error(QStringLiteral("Use WEB UDP INTERRUPT | SEND ..."));
}

// ---- the statement ----

void execute_web_command(const QString& rest) {
  set_scan_text(rest);
  // CONNECT, NTP and SCAN come before the WiFi test: CONNECT and SCAN have to work while
  // disconnected, and NTP raises a message of its own.
  if (accept_keyword(QStringLiteral("CONNECT"))) return web_connect();
  if (accept_keyword(QStringLiteral("NTP"))) return web_ntp();
  if (accept_keyword(QStringLiteral("SCAN"))) return web_scan();
  // Everything else needs the WiFi, a word that is no sub-command too.
  if (!wifi_connected) {
    raise_error(QStringLiteral("WEB: WiFi is not connected (see the WiFi Sim window)"));
    return;
  }
  if (accept_keyword(QStringLiteral("MQTT"))) return web_mqtt();
  // Must come before the plain TCP branch. That one would take the word TCP, find CLIENT after it
  // and raise its usage error.
  if (web_tcp_client_command()) return;
  if (accept_keyword(QStringLiteral("TCP"))) return web_tcp();
  if (accept_keyword(QStringLiteral("TRANSMIT"))) return web_transmit();
  if (accept_keyword(QStringLiteral("UDP"))) return web_udp();
  if (web_client_command()) return;
  raise_error(QStringLiteral(
      "Unknown WEB command: use CONNECT, NTP, SCAN, MQTT, TCP, TRANSMIT, UDP, OPEN, CLOSE, SMTP or REQUEST"));
}

}  // namespace tarvelo
