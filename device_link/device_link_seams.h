#pragma once
#include <QString>
#include <QStringList>

namespace tarvelo {

// The real Pico link's entry points until its own files exist. What a
// user asks of it says in the status bar that it is not built yet.

// Check and Deploy to Pico (F2, the toolbar's Deploy, window 18).
void show_deploy_window(int shown);
void deploy_with_saved_port();
void check_and_deploy();
void copy_deploy_log();

// What the link reads from and shows in the Check and Deploy window until
// the window exists: its port box, info line, step results and serial log
// view are kept here, and nothing is drawn.
extern QStringList deploy_window_ports;
extern QString deploy_window_port_text;
extern QString deploy_window_info_line;
extern QString deploy_window_step_results[6];
extern QStringList deploy_window_log_lines;
QString deploy_port_box_text();
void fill_deploy_port_box(const QStringList& ports, const QString& text);
void set_deploy_info_line(const QString& text);
// Sets the Result of the row when it exists, then pumps the job's events.
void set_deploy_step_result(int row, const QString& text);
void show_deploy_log_line(const QString& line);
void clear_deploy_log_view();
void reset_deploy_window_seam();

}  // namespace tarvelo
