#pragma once
#include <QString>
#include <QStringList>

namespace tarvelo {

// The serial ports a real Pico may be on: USB serial adapters first, then
// USB modems (a Pico's own port), each by number.

// The device names given as the system lists them ("ttyACM0"), as paths
// in that order; names of any other kind are left out.
QStringList order_com_ports(const QStringList& names);
QString com_ports_info_line(qsizetype found);
// Refills the Check and Deploy window's port box and its info line: the
// typed text (or the saved port) stays, and an empty box takes the last.
void refresh_com_ports();

}  // namespace tarvelo
