// The port list of Check and Deploy: which of the system's serial devices
// are offered, in what order, which one an empty box takes, and the info
// line. Listing the devices is the platform's; the box is the window's.

#include "device_link/com_ports.h"
#include <algorithm>
#include <QRegularExpression>
#include "device_link/deploy_window.h"
#include "environment/boards.h"
#include "environment/settings.h"
#include "platform/serial.h"

namespace tarvelo {

QStringList order_com_ports(const QStringList& names) {
  static const QRegularExpression port_name(QStringLiteral("^(?:/dev/)?tty(USB|ACM)([0-9]{1,6})$"));
  struct Port {
    int kind;  // 0 USB, 1 ACM
    int number;
    QString path;
  };
  std::vector<Port> ports;
  for (const QString& name : names) {
    const QRegularExpressionMatch match = port_name.match(name);
    if (!match.hasMatch()) continue;
    const int kind = match.captured(1) == QStringLiteral("USB") ? 0 : 1;
    const QString path = QStringLiteral("/dev/tty") + match.captured(1) + match.captured(2);
    ports.push_back({kind, match.captured(2).toInt(), path});
  }
  std::sort(ports.begin(), ports.end(),
            [](const Port& a, const Port& b) { return a.kind != b.kind ? a.kind < b.kind : a.number < b.number; });
  QStringList paths;
  for (const Port& port : ports)
    if (!paths.contains(port.path)) paths.append(port.path);
  return paths;
}

QString com_ports_info_line(qsizetype found) {
  if (found == 0) return QStringLiteral("No COM ports found. Plug the Pico in, then click Refresh.");
  return QString::number(found) + QStringLiteral(" COM port(s) found. Tarvelo is set to ") + board_name +
         QStringLiteral(".");
}

void refresh_com_ports() {
  QString keep = deploy_port_box_text();
  if (keep.isEmpty()) keep = settings_record.options.deploy_port;
  QStringList names;
  for (const SerialPortEntry& entry : list_serial_ports()) names.append(entry.name);
  const QStringList ports = order_com_ports(names);
  // A Pico shows up as the newest USB modem.
  if (keep.isEmpty() && !ports.isEmpty()) keep = ports.back();
  fill_deploy_port_box(ports, keep);
  set_deploy_info_line(com_ports_info_line(ports.size()));
}

}  // namespace tarvelo
