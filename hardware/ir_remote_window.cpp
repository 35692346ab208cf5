// The IR Remote window: its controls as rows in fixed places (the device
// code, seven rows of three buttons, the loop-back box, the status line
// and the log) and showing them as hardware/ir holds them. The log control
// only takes the lines it has not shown yet, so a program sending codes in
// a loop does not rewrite it each time.

#include "hardware/ir_remote_window.h"
#include <algorithm>
#include "environment/layout.h"
#include "environment/menus.h"
#include "environment/numbers.h"
#include "hardware/ir.h"
#include "platform/control_rows.h"
#include "platform/desktop.h"

namespace tarvelo {

int ir_remote_shown = 0;

namespace {

// What the log control holds: lines, and ir_logged_total when it was
// last brought up to date.
int shown_log_lines = 0;
int64_t shown_log_total = 0;

// Seven rows of three 86 x 30 buttons, 8 apart across and 6 down.
constexpr ButtonGrid remote_keys = {control_first_ir_key, 3, 12, 64, 86, 30, 8, 6};
constexpr ControlRow key_row(int k) { return grid_button_row(remote_keys, k, control_button); }

const ControlRow remote_control_rows[] = {
    {control_ir_remote_on_top, control_check_box, "Always On Top", 6, 4, 120, 22},
    {control_ir_device_label, control_label, "Device code sent:", 12, 34, 110, 20},
    {control_ir_device_code, control_field, "0", 124, 32, 80, 24, anchor_none,
     "The device code the buttons send, 0 to 65535", "Device code sent"},
    key_row(0),  key_row(1),  key_row(2),  key_row(3),  key_row(4),  key_row(5),  key_row(6),
    key_row(7),  key_row(8),  key_row(9),  key_row(10), key_row(11), key_row(12), key_row(13),
    key_row(14), key_row(15), key_row(16), key_row(17), key_row(18), key_row(19), key_row(20),
    {control_ir_loop_back, control_check_box, "IR SEND is heard by the receiver (loop back)", 4, 316, 292, 22},
    // Up to three lines: the receiver's line names two variables and a routine.
    {control_ir_status, control_label, "", 12, 342, 276, 50},
    {control_ir_log, control_editor, "", 8, 396, 284, 116, anchor_none, nullptr, "IR log"},
};

void show_whole_log() {
  const QStringList lines = ir_log_text();
  set_control_text(control_ir_log, lines.join(u'\n'));
  shown_log_lines = static_cast<int>(lines.size());
}

void bring_log_up_to_date() {
  const int64_t fresh = ir_logged_total - shown_log_total;
  if (fresh == 0) return;
  shown_log_total = ir_logged_total;
  const int64_t kept = static_cast<int64_t>(ir_log_lines.size());
  if (fresh < 0 || fresh >= kept || shown_log_lines == 0) {
    show_whole_log();
  } else {
    for (int64_t k = kept - fresh; k < kept; ++k) {
      const IrLogLine& line = ir_log_lines[static_cast<size_t>(k)];
      editor_append_line(control_ir_log, line.stamp + QStringLiteral("  ") + line.text);
    }
    shown_log_lines += static_cast<int>(fresh);
    if (shown_log_lines > ir_log_limit) {
      editor_remove_first_lines(control_ir_log, shown_log_lines - ir_log_limit);
      shown_log_lines = ir_log_limit;
    }
  }
  editor_scroll_to_end(control_ir_log);
}

void set_text_if_changed(int control, const QString& text) {
  if (control_text(control) != text) set_control_text(control, text);
}

}  // namespace

void create_ir_remote_window() {
  if (!window_exists(window_ir_remote)) return;
  make_control_rows(window_ir_remote, remote_control_rows);
  for (int k = 0; k < ir_key_count; ++k) set_control_text(control_first_ir_key + k, ir_key_caption(k));
  set_label_wrap(control_ir_status, 1);
  set_editor_read_only(control_ir_log, 1);
  ir_remote_shown = 0;
  shown_log_lines = 0;
  shown_log_total = ir_logged_total - static_cast<int64_t>(ir_log_lines.size());
  refresh_ir_remote_window();
  apply_module_on_top(9);
}

void refresh_ir_remote_window() {
  if (!control_exists(control_ir_log)) return;
  set_text_if_changed(control_ir_status, ir_status_text);
  set_text_if_changed(control_ir_device_code, ir_device_code_text);
  if (control_state(control_ir_loop_back) != ir_loop_back) set_control_state(control_ir_loop_back, ir_loop_back);
  bring_log_up_to_date();
}

void show_ir_remote(int shown) {
  ir_remote_shown = shown ? 1 : 0;
  if (window_exists(window_ir_remote)) {
    show_window(window_ir_remote, ir_remote_shown);
    if (shown && window_minimised(window_ir_remote)) restore_window(window_ir_remote);
    if (shown) refresh_ir_status();
  }
  update_menu_checks();
}

void reset_ir_remote_window() {
  ir_remote_shown = 0;
  shown_log_lines = 0;
  shown_log_total = 0;
}

}  // namespace tarvelo
