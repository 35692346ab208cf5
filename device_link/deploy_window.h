#pragma once
#include <QString>
#include <QStringList>

namespace tarvelo {

// Window 18, Check and Deploy to Pico: the port and method boxes, the two
// check boxes, the six steps with their results and the serial log view.
// The job itself is check_and_deploy's.

extern int deploy_window_shown;
constexpr int deploy_step_count = 6;

void create_deploy_window();
// 1: the hardware line, the port list, the boxes as the settings give
// them, then shown and brought forward; 0: hidden.
void show_deploy_window(int shown);
// F2, the toolbar's Deploy and its menu item: the window, and the job at
// once when the saved port is one of the listed ones.
void deploy_with_saved_port();
void copy_deploy_log();

void reset_deploy_steps();
// Sets the Result of the row when it exists, then pumps the job's events.
void set_deploy_step_result(int row, const QString& text);
QString deploy_step_result(int row);
// Busy: only Cancel can be pressed.
void set_deploy_busy(int busy);

// The port box: its text trimmed, never upper-cased (device names are
// case-sensitive), and its list with the text kept.
QString deploy_port_box_text();
void set_deploy_port_box_text(const QString& text);
void fill_deploy_port_box(const QStringList& ports, const QString& text);
QStringList deploy_port_box_ports();
void set_deploy_info_line(const QString& text);
// The method box and the check boxes into the settings record.
void read_deploy_choices();

void show_deploy_log_line(const QString& line);
void clear_deploy_log_view();

void reset_deploy_window();

}  // namespace tarvelo
