// The real Pico link's entry points until their own files exist: deploying
// says it is not built yet, and the Check and Deploy window's controls the
// link uses are plain state here.

#include "device_link/device_link_seams.h"
#include "device_link/serial_link.h"
#include "environment/numbers.h"
#include "environment/tool_windows.h"
#include "platform/desktop.h"

namespace tarvelo {

void show_deploy_window(int) {}
void deploy_with_saved_port() { show_not_built_yet(QStringLiteral("Check and Deploy")); }
void check_and_deploy() {}
void copy_deploy_log() {}

QStringList deploy_window_ports;
QString deploy_window_port_text;
QString deploy_window_info_line;
QString deploy_window_step_results[6];
QStringList deploy_window_log_lines;

QString deploy_port_box_text() { return deploy_window_port_text; }

void fill_deploy_port_box(const QStringList& ports, const QString& text) {
  deploy_window_ports = ports;
  deploy_window_port_text = text;
}

void set_deploy_info_line(const QString& text) { deploy_window_info_line = text; }

void set_deploy_step_result(int row, const QString& text) {
  if (row >= 0 && row < 6) deploy_window_step_results[row] = text;
  pump_deploy_events();
}

void show_deploy_log_line(const QString& line) { deploy_window_log_lines.append(line); }
void clear_deploy_log_view() { deploy_window_log_lines.clear(); }

void reset_deploy_window_seam() {
  deploy_window_ports.clear();
  deploy_window_port_text.clear();
  deploy_window_info_line.clear();
  for (QString& result : deploy_window_step_results) result.clear();
  deploy_window_log_lines.clear();
}

}  // namespace tarvelo
