#pragma once
#include <cstdint>
#include <QString>

namespace tarvelo {

// The program's web server, the forms of WEB after TCP and TRANSMIT; rest
// of the scan is the text after the keyword. A connection number that does
// not name the open browser request does nothing and raises nothing.
void web_tcp();
void web_transmit();

// The reply header: status line, server, content type when given, length.
QString build_http_header(int64_t code, const QString& content_type, int64_t length);
// TRANSMIT PAGE's {expression} fields replaced by their values; a field
// that fails stays as it is and is logged.
QString fill_transmit_page(const QString& page);

}  // namespace tarvelo
