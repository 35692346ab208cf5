// The console's monitor of a real Pico: it owns the monitored port, reads
// it from the main loop, turns what arrives into console lines through a
// small terminal (CR overwrite, BS, TAB, ESC[2J; other codes dropped) and
// writes what the user types. The console model and window are the
// interpreter's and the environment's; this file only calls them.

#include "device_link/monitor.h"
#include "device_link/pico_text.h"
#include "device_link/serial_link.h"
#include "environment/commands.h"
#include "environment/console_window.h"
#include "environment/dispatcher.h"
#include "environment/numbers.h"
#include "environment/settings.h"
#include "environment/status_bar.h"
#include "interpreter/console.h"
#include "interpreter/run.h"
#include "interpreter/text_files.h"
#include "platform/desktop.h"
#include "platform/dialogs.h"
#include "platform/serial.h"

namespace tarvelo {

int monitoring_real_pico = 0;
int monitor_port = 0;
QString monitor_port_name;
QString monitor_line;
int monitor_line_shown = 0;
int monitor_cr_pending = 0;
int monitor_escape_state = 0;
QString monitor_escape_params;

// Bytes read from the port and not yet fed; a read fills it only when it
// is empty, and a poll feeds at most monitor_read_limit of them.
static QByteArray monitor_pending_bytes;
// A send waits this long for its bytes to leave.
static constexpr int monitor_flush_ms = 1000;
// The text the shown line was last given: the console's last line is ours
// to rewrite only while it still holds it.
static QString monitor_shown_text;
// A control sequence longer than the limit has no effect when it ends.
static int monitor_escape_too_long = 0;

static const QString input_tip =
    QStringLiteral("Answers to INPUT / LINE INPUT: type here and press Enter");
static const QString send_tip =
    QStringLiteral("Keys typed here go straight to the real Pico (Enter, Backspace, arrows, Esc, Ctrl+C)");

// The keys that reach the board while monitoring; when it stops, the
// console's own Esc and Ctrl+C come back from its window's row.
static const int monitor_key_ids[] = {menu_monitor_ctrl_c, menu_monitor_escape, menu_monitor_backspace,
                                      menu_monitor_up,     menu_monitor_down,   menu_monitor_left,
                                      menu_monitor_right};

void update_console_title() {
  if (!window_exists(window_console)) return;
  set_window_title(window_console, monitoring_real_pico
                                       ? QStringLiteral("Tarvelo - Console  (monitoring the real Pico on ") +
                                             monitor_port_name + QLatin1Char(')')
                                       : QStringLiteral("Tarvelo - Console"));
}

void set_monitor_shortcuts(int on) {
  for (int id : monitor_key_ids) {
    const MenuCommand* command = find_menu_command(id);
    if (!command || !command->key) continue;
    if (on) add_shortcut(window_console, QLatin1String(command->key), id);
    else remove_shortcut(window_console, QLatin1String(command->key));
  }
  if (!on) register_window_shortcuts(window_console);
}

// ---- the console lines ------------------------------------------------

static bool shown_line_is_last() {
  return monitor_line_shown && !console_lines.isEmpty() && console_lines.back() == monitor_shown_text;
}

// The status bar keeps the board's last finished line meanwhile.
static void show_as_new_line() {
  const QString status = status_last_output;
  console_add_line(monitor_line);
  set_last_output_text(status);
  monitor_shown_text = console_lines.isEmpty() ? QString() : console_lines.back();
}

void monitor_flush_line() {
  if (shown_line_is_last()) replace_console_line(console_lines.size() - 1, monitor_line);
  else console_add_line(monitor_line);
  set_last_output_text(QStringLiteral("Real Pico: ") + monitor_line);
  monitor_line_shown = 0;
  monitor_shown_text.clear();
  monitor_line.clear();
}

void show_monitor_last_line() {
  if (shown_line_is_last()) {
    replace_console_line(console_lines.size() - 1, monitor_line);
    monitor_shown_text = monitor_line;
  } else if (!monitor_line.isEmpty()) {
    show_as_new_line();
    monitor_line_shown = 1;
  }
}

// ---- the terminal -----------------------------------------------------

// A line without an end goes on as a new console line past the limit.
static void add_to_monitor_line(QChar c) {
  if (monitor_line.size() >= monitor_line_limit) monitor_flush_line();
  monitor_line += c;
}

static void end_control_sequence(QChar final) {
  monitor_escape_state = 0;
  if (monitor_escape_too_long || final != QLatin1Char('J') || monitor_escape_params != QLatin1String("2")) return;
  clear_console_output();
  monitor_line_shown = 0;
  monitor_shown_text.clear();
  monitor_line.clear();
}

static void take_plain_character(QChar c) {
  const ushort code = c.unicode();
  switch (code) {
    case 7: return;
    case 8:
    case 127:
      if (!monitor_line.isEmpty()) monitor_line.chop(1);
      return;
    case 10:
      monitor_flush_line();
      monitor_cr_pending = 0;
      return;
    case 13: monitor_cr_pending = 1; return;
    case 27: monitor_escape_state = 1; return;
    default: break;
  }
  // A bare CR makes the next text overwrite the line.
  if (monitor_cr_pending) {
    monitor_line.clear();
    monitor_cr_pending = 0;
  }
  if (code == 9) {
    do add_to_monitor_line(QLatin1Char(' '));
    while (monitor_line.size() % 8 != 0);
    return;
  }
  // The code page's five unused bytes decode to C1 controls: shown as
  // nothing, like the other controls.
  if (code < 32 || (code >= 128 && code <= 159)) return;
  add_to_monitor_line(c);
}

void monitor_terminal_feed(const QString& text) {
  for (QChar c : text) {
    switch (monitor_escape_state) {
      case 1:
        if (c == QLatin1Char('[')) {
          monitor_escape_state = 2;
          monitor_escape_params.clear();
          monitor_escape_too_long = 0;
        } else {
          monitor_escape_state = 0;
        }
        break;
      case 2:
        if (c.unicode() >= 64 && c.unicode() <= 126) end_control_sequence(c);
        else if (monitor_escape_params.size() < monitor_escape_limit) monitor_escape_params += c;
        else monitor_escape_too_long = 1;
        break;
      default: take_plain_character(c); break;
    }
  }
  show_monitor_last_line();
}

// ---- the port ---------------------------------------------------------

static void port_went_away() {
  // The platform closed a port that failed; the handle is gone either way.
  close_serial_port(monitor_port);
  monitor_port = 0;
  stop_monitoring_real_pico(QStringLiteral("the port went away"));
}

void poll_monitor_port() {
  if (!monitoring_real_pico || !monitor_port) return;
  if (monitor_pending_bytes.isEmpty()) {
    SerialError error = serial_ok;
    if (!read_serial_port(monitor_port, monitor_pending_bytes, error)) return port_went_away();
    if (monitor_pending_bytes.isEmpty()) return;
  }
  const QByteArray bytes = monitor_pending_bytes.left(monitor_read_limit);
  monitor_pending_bytes.remove(0, bytes.size());
  const QString text = pico_bytes_to_text(bytes);
  if (!text.isEmpty()) monitor_terminal_feed(text);
}

void send_to_monitored_pico(const QString& text) {
  if (!monitoring_real_pico || !monitor_port || text.isEmpty()) return;
  SerialError error = serial_ok;
  if (!write_serial_port(monitor_port, encode_windows_1252(text), error) ||
      (!flush_serial_port(monitor_port, monitor_flush_ms, error) && error != serial_timed_out))
    port_went_away();
}

// ---- starting and stopping --------------------------------------------

static bool refuse_start() {
  set_control_state(control_console_monitor, 0);
  return false;
}

// The saved deploy port, or one the user names; empty when there is none.
static QString port_to_open() {
  QString& saved = settings_record.options.deploy_port;
  if (!saved.isEmpty()) return saved;
  QString answer;
  if (!request_input(QStringLiteral("Tarvelo - Monitor"),
                     QStringLiteral("COM port of the real Pico (e.g. COM5).\nCheck and Deploy (F2) remembers the port too."),
                     QString(), answer))
    return QString();
  // A port's name is the system's, in its own case.
  answer = answer.trimmed();
  if (!answer.isEmpty()) saved = answer;
  return answer;
}

static int open_monitor_port(const QString& name) {
  SerialError error = serial_ok;
  const int handle = open_serial_port(name, pico_baud, error);
  if (!handle)
    show_message_box(box_error, QStringLiteral("Tarvelo - Monitor"),
                     QStringLiteral("Could not open ") + name +
                         QStringLiteral(".\n\nIs the Pico plugged in? Is another program (Tera Term, MMCC, PuTTY) "
                                        "using it?\nChoose a different port in Check and Deploy (F2)."));
  return handle;
}

bool start_monitoring_real_pico(int port) {
  if (monitoring_real_pico) {
    // The monitor owns what it is given; it keeps the port it watches.
    if (port && port != monitor_port) close_serial_port(port);
    if (port && port == pico_port) pico_port = 0;
    return true;
  }
  QString name = settings_record.options.deploy_port;
  if (port) {
    if (port == pico_port) pico_port = 0;
    if (!serial_port_open(port)) return refuse_start();
  } else {
    if (run_state != 0) {
      show_message_box(box_warning, QStringLiteral("Tarvelo - Monitor"),
                       QStringLiteral("Stop the simulated program first: the console can show the simulation or "
                                      "the real Pico, not both."));
      return refuse_start();
    }
    name = port_to_open();
    if (name.isEmpty()) return refuse_start();
    port = open_monitor_port(name);
    if (!port) return refuse_start();
  }
  monitor_port = port;
  monitor_port_name = name;
  monitoring_real_pico = 1;
  monitor_line.clear();
  monitor_shown_text.clear();
  monitor_pending_bytes.clear();
  monitor_line_shown = monitor_cr_pending = monitor_escape_state = 0;
  set_control_state(control_console_monitor, 1);
  console_add_line(QStringLiteral("--- Monitoring the real Pico on ") + name +
                   QStringLiteral(". Type in the box below; Ctrl+C breaks. ---"));
  set_console_input_box(QStringLiteral("Send:"), 1, 0);
  set_control_tooltip(control_console_input, send_tip);
  toolbar_set_enabled(console_toolbar, menu_monitor_ctrl_c, 1);
  set_monitor_shortcuts(1);
  update_console_title();
  show_console(1);
  focus_control(control_console_input);
  return true;
}

void stop_monitoring_real_pico(const QString& reason) {
  if (!monitoring_real_pico) return;
  if (!monitor_line.isEmpty()) monitor_flush_line();
  if (monitor_port) close_serial_port(monitor_port);
  monitor_port = 0;
  monitor_pending_bytes.clear();
  monitoring_real_pico = 0;
  set_control_state(control_console_monitor, 0);
  console_add_line(QStringLiteral("--- Stopped monitoring ") + monitor_port_name + QStringLiteral(" (") +
                   (reason.isEmpty() ? QStringLiteral("port released") : reason) + QStringLiteral(") ---"));
  set_console_input_box(QStringLiteral("Input:"), run_state != 0 ? 1 : 0, 0);
  set_control_tooltip(control_console_input, input_tip);
  toolbar_set_enabled(console_toolbar, menu_monitor_ctrl_c, 0);
  set_monitor_shortcuts(0);
  update_console_title();
}

void reset_monitor() {
  if (monitor_port) close_serial_port(monitor_port);
  monitoring_real_pico = 0;
  monitor_port = 0;
  monitor_port_name.clear();
  monitor_line.clear();
  monitor_line_shown = 0;
  monitor_cr_pending = 0;
  monitor_escape_state = 0;
  monitor_escape_params.clear();
  monitor_pending_bytes.clear();
  monitor_shown_text.clear();
  monitor_escape_too_long = 0;
}

}  // namespace tarvelo
