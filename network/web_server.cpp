// The program's web server: WEB TCP INTERRUPT, READ, SEND and CLOSE and WEB
// TRANSMIT PAGE, FILE and CODE against the built-in browser's open request,
// the reply header they build and the {expression} fields of a page. The
// request and the reply are network/web_browser's.

#include "network/web_server.h"
#include "environment/status_bar.h"
#include "hardware/drive.h"
#include "interpreter/errors.h"
#include "interpreter/evaluator.h"
#include "interpreter/interrupts.h"
#include "interpreter/long_strings.h"
#include "interpreter/number_format.h"
#include "interpreter/numeric.h"
#include "interpreter/scanner.h"
#include "network/network_log.h"
#include "network/web_browser.h"
#include "network/web_command.h"
#include "network/wifi.h"

namespace tarvelo {

namespace {

// Answers the browser's one open request from the program's statements. READ hands the request
// text over, SEND adds to the reply and CLOSE shows it, while the TRANSMIT forms replace the whole
// reply with a header and body and show it themselves. The handlers read their arguments in full
// before they use the connection number, which names_open_request then compares with the open
// request. The state they share, the request and the reply, is held by web_browser.
const QString crlf = QStringLiteral("\r\n");

QString reason_phrase(int64_t code) {
  switch (code) {
    case 200: return QStringLiteral("OK");
    case 201: return QStringLiteral("Created");
    case 204: return QStringLiteral("No Content");
    case 301: return QStringLiteral("Moved Permanently");
    case 302: return QStringLiteral("Found");
    case 304: return QStringLiteral("Not Modified");
    case 400: return QStringLiteral("Bad Request");
    case 401: return QStringLiteral("Unauthorized");
    case 403: return QStringLiteral("Forbidden");
    case 404: return QStringLiteral("Not Found");
    case 500: return QStringLiteral("Internal Server Error");
    case 501: return QStringLiteral("Not Implemented");
    case 503: return QStringLiteral("Service Unavailable");
    // A code outside the list is still sent, with an empty phrase: 418 gives "HTTP/1.1 418 " with
    // the space kept.
    default: return QString();
  }
}

// cb% and the comma after it; false after raising usage when the comma is
// missing.
bool read_connection(int64_t& connection, const char* usage) {
  connection = rounded_integer(evaluate_number());
  if (error_flag) return false;
  if (accept_token(',')) return true;
  raise_error(QString::fromLatin1(usage));
  return false;
}

void tcp_interrupt() {
  QString target;
  if (!read_interrupt_target(QStringLiteral("WEB TCP INTERRUPT"), target)) return;
  raise_syntax_error();
  if (error_flag) return;
  // Stored only after the whole statement has been read, so a faulty one keeps the handler set
  // before.
  tcp_interrupt_handler = target;
  set_status_text(QStringLiteral("WEB TCP INTERRUPT set: send requests with WiFi Sim > Web Browser"));
  network_log_add(QStringLiteral("Web server waiting at http://") + wifi_ip_address + QStringLiteral(" (interrupt ") +
                  target + u')');
}

void tcp_read() {
  int64_t connection = 0;
  if (!read_connection(connection, "Use WEB TCP READ cb%, buff%()")) return;
  LongString target;
  if (!read_long_string_argument(target)) return;
  raise_syntax_error();
  if (error_flag) return;
  // Checked for room before the request counts as read.
  const QString request = names_open_request(connection) && http_request_unread ? http_request_text : QString();
  if (long_string_too_long(target, request.size())) return;
  // request is a copy of its own, so the store below does not depend on what taking the request
  // does to the original text.
  if (!request.isEmpty()) take_unread_request();
  store_long_string(target, request);
}

void tcp_send() {
  int64_t connection = 0;
  if (!read_connection(connection, "Use WEB TCP SEND cb%, data%()")) return;
  LongString source;
  if (!read_long_string_argument(source)) return;
  raise_syntax_error();
  if (error_flag) return;
  // SEND only collects: several of them build one reply, header included if the program sends one,
  // and CLOSE shows it.
  if (names_open_request(connection)) append_to_reply(load_long_string(source));
}

void tcp_close() {
  // CLOSE has no second argument, so read_connection, which insists on a comma, cannot be used
  // here.
  const int64_t connection = rounded_integer(evaluate_number());
  if (error_flag) return;
  raise_syntax_error();
  if (error_flag) return;
  if (names_open_request(connection)) show_web_reply();
}

void transmit_page() {
  int64_t connection = 0;
  if (!read_connection(connection, "Use WEB TRANSMIT PAGE cb%, file$ [, buffersize]")) return;
  const QString name = evaluate_string_expression();
  if (error_flag) return;
  if (accept_token(',')) {
    // The buffer size is evaluated for its errors and not used.
    evaluate_number();
    if (error_flag) return;
  }
  raise_syntax_error();
  if (error_flag) return;
  QString text;
  if (!read_drive_file(name, text)) return;
  // The fields are filled in before the connection is tested, so their expressions are evaluated
  // even when the number names no open request.
  const QString page = fill_transmit_page(text);
  if (!names_open_request(connection)) return;
  // The length is counted in UTF-8 bytes, not in characters: a page holding only é is one
  // character long but gives Content-Length 2.
  replace_reply(build_http_header(200, QStringLiteral("text/html"), page.toUtf8().size()) + page);
  show_web_reply();
}

void transmit_file() {
  const char* usage = "Use WEB TRANSMIT FILE cb%, file$, content-type$";
  int64_t connection = 0;
  if (!read_connection(connection, usage)) return;
  const QString name = evaluate_string_expression();
  if (error_flag) return;
  if (!accept_token(',')) {
    raise_error(QString::fromLatin1(usage));
    return;
  }
  const QString type = evaluate_string_expression();
  if (error_flag) return;
  raise_syntax_error();
  if (error_flag) return;
  QByteArray bytes;
  // The file is read before the connection is tested, so one that cannot be read ends the
  // statement whatever the number.
  if (!read_drive_bytes(name, bytes)) return;
  if (!names_open_request(connection)) return;
  // A text is shown as its characters; other bytes one character each.
  const QString body = textual_content_type(type) ? QString::fromUtf8(bytes) : QString::fromLatin1(bytes);
  // The length is the file's own byte count, which holds for both ways of turning the bytes into
  // characters.
  replace_reply(build_http_header(200, type, bytes.size()) + body);
  show_web_reply();
}

void transmit_code() {
  int64_t connection = 0;
  if (!read_connection(connection, "Use WEB TRANSMIT CODE cb%, code%")) return;
  const int64_t code = rounded_integer(evaluate_number());
  if (error_flag) return;
  raise_syntax_error();
  if (error_flag) return;
  if (!names_open_request(connection)) return;
  // The code goes out as given, with no body: no Content-Type line and a length of 0.
  replace_reply(build_http_header(code, QString(), 0));
  show_web_reply();
}

}  // namespace

// The length is the caller's count of body bytes; nothing here checks it against a body. The
// header ends in an empty line, so callers append the body directly.
QString build_http_header(int64_t code, const QString& content_type, int64_t length) {
  QString header = QStringLiteral("HTTP/1.1 ") + QString::number(code) + u' ' + reason_phrase(code) + crlf +
                   QStringLiteral("Server: WebMite") + crlf;
  if (!content_type.isEmpty()) header += QStringLiteral("Content-Type: ") + content_type + crlf;
  header += QStringLiteral("Content-Length: ") + QString::number(length) + crlf + QStringLiteral("Connection: close") +
            crlf + crlf;
  return header;
}

QString fill_transmit_page(const QString& page) {
  // The fields are evaluated with the same scanner that is reading the WEB statement. Its state is
  // put back before the return, otherwise the caller would go on in the last field's text.
  const ScanState saved = save_scan();
  QString out;
  qsizetype c = 0;
  // Every pass moves c on by at least one character, so the loop ends.
  while (c < page.size()) {
    const qsizetype open = page.indexOf(u'{', c);
    if (open < 0) break;
    const qsizetype close = page.indexOf(u'}', open + 1);
    // A brace that is never closed ends the search, and the text from c on is copied unchanged
    // after the loop.
    if (close < 0) break;
    out += QStringView(page).mid(c, open - c);
    const QString expression = page.mid(open + 1, close - open - 1);
    // Braces of style sheets and scripts are left alone: "{color:red;}" has a semicolon and is no
    // field. Only the brace itself is copied and the search goes on right behind it, so in "{ a
    // {x} }" the outer brace stays and {x} is still found.
    if (expression.trimmed().isEmpty() || expression.contains(u'\n') || expression.contains(u';') ||
        expression.contains(u'{')) {
      out += u'{';
      c = open + 1;
      continue;
    }
    set_scan_text(expression);
    ValueRecord value;
    evaluate_expression(value);
    if (!error_flag) {
      skip_blanks();
      // An expression has to fill its field: in {1 2} the 1 evaluates but the 2 is left over, so
      // the field counts as failed and stays as it is.
      if (!at_end_of_statement()) raise_error(QStringLiteral("extra text"));
    }
    if (error_flag) {
      network_log_add(QStringLiteral("TRANSMIT PAGE: {") + expression + QStringLiteral("} left as it is (") +
                      error_message + u')');
      // The error is cleared because a failed field must not stop the program, and the next
      // field's test of error_flag has to start clean.
      clear_error();
      error_message.clear();
      out += u'{' + expression + u'}';
    } else {
      // Kind 1 is a text and goes in unchanged; other values are written as numbers. The result is
      // not searched again, so braces inside it stay as they are.
      out += value.kind == 1 ? value.text : number_to_text(value.number);
    }
    c = close + 1;
  }
  out += QStringView(page).mid(c);
  restore_scan(saved);
  return out;
}

void web_tcp() {
  if (accept_keyword(QStringLiteral("INTERRUPT"))) return tcp_interrupt();
  if (accept_keyword(QStringLiteral("READ"))) return tcp_read();
  if (accept_keyword(QStringLiteral("SEND"))) return tcp_send();
  if (accept_keyword(QStringLiteral("CLOSE"))) return tcp_close();
  // CLIENT is named in the usage although it is not tested here: execute_web_command tries the
  // client forms before it calls this.
  raise_error(QStringLiteral("Use WEB TCP INTERRUPT | READ | SEND | CLOSE | CLIENT ..."));
}

void web_transmit() {
  if (accept_keyword(QStringLiteral("PAGE"))) return transmit_page();
  if (accept_keyword(QStringLiteral("FILE"))) return transmit_file();
  if (accept_keyword(QStringLiteral("CODE"))) return transmit_code();
  raise_error(QStringLiteral("Use WEB TRANSMIT PAGE | FILE | CODE ..."));
}

}  // namespace tarvelo
