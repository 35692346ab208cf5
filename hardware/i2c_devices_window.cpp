// The I2C Devices window: its controls as rows, the device list and the
// selected device's registers and type controls, the requesters of Add and
// of a register edit, and the bus log's pane. The register cells are
// rewritten only where a value changed since they were drawn.
//
// Kept: shown_values, the register values the list shows for the device
// shown_device, and log_lines_shown, how many of the bus log's lines
// (i2c_log_appended) the pane has taken.

#include "hardware/i2c_devices_window.h"
#include <algorithm>
#include <vector>
#include "environment/layout.h"
#include "environment/menus.h"
#include "environment/numbers.h"
#include "hardware/i2c.h"
#include "hardware/i2c_device_edits.h"
#include "hardware/i2c_devices.h"
#include "interpreter/date_functions.h"
#include "platform/control_rows.h"
#include "platform/desktop.h"
#include "platform/dialogs.h"

namespace tarvelo {

// Shows the simulated devices and turns the user's clicks into edits of them. i2c_device_event
// receives the control that was used and passes the work on to hardware/i2c_device_edits. Adding,
// removing or choosing a device rebuilds the view through show_selected_i2c_device, while smaller
// changes raise i2c_devices_changed and are picked up by refresh_i2c_device_view, which has
// draw_changes rewrite the cells that differ. The bus log's pane is brought up to date separately
// by refresh_i2c_bus_log_view. Functions here that can be called before the window is made test
// for that and return.
int i2c_devices_shown = 0;

namespace {

// The index is the register number and also the row in the register list; draw_changes depends on
// all three agreeing.
std::vector<int64_t> shown_values;
// A table index, or -1 for none. It does not identify a device for good: after a removal the same
// index can mean another one, so a removal has to rebuild the view.
int shown_device = -1;
// Counted on the scale of i2c_log_appended, so it goes on rising when old lines are trimmed from
// the pane, unlike log_pane_lines.
int64_t log_lines_shown = 0;
// Lines in the pane at present; 0 makes the next line replace the pane's text.
int log_pane_lines = 0;

// Used both to make the controls and to place them again. Controls of different device types
// overlap on purpose, for instance the temperature field and the pin boxes, since
// show_selected_i2c_device makes one type's controls visible at a time. The eight pin boxes need
// consecutive ids, because the bit number is found by subtracting the first.
const ControlRow i2c_control_rows[] = {
    {control_i2c_device_list, control_list, "", 4, 4, 224, 342, anchor_none, nullptr, "Devices"},
    {control_i2c_add, control_button, "Add \u25BE", 4, 350, 108, 24},
    {control_i2c_remove, control_button, "Remove", 120, 350, 108, 24},
    {control_i2c_header, control_label, "", 236, 8, 240, 20, stretch_width},
    {control_i2c_temperature_label, control_label, "Temperature (\u00B0C):", 236, 36, 110, 20},
    {control_i2c_temperature, control_field, "", 348, 32, 70, 24, anchor_none, nullptr, "Temperature"},
    {control_i2c_set_temperature, control_button, "Set", 422, 32, 50, 24},
    {control_i2c_clock_line, control_label, "", 236, 64, 260, 20},
    {control_i2c_set_pc_time, control_button, "Set to PC time", 500, 60, 130, 24},
    {control_first_pcf8574_input + 0, control_check_box, "P0", 236, 34, 44, 20, anchor_none,
     "Ticked = pin P0 is high from outside (untick = pulled low, e.g. a pressed button)"},
    {control_first_pcf8574_input + 1, control_check_box, "P1", 282, 34, 44, 20, anchor_none,
     "Ticked = pin P1 is high from outside (untick = pulled low, e.g. a pressed button)"},
    {control_first_pcf8574_input + 2, control_check_box, "P2", 328, 34, 44, 20, anchor_none,
     "Ticked = pin P2 is high from outside (untick = pulled low, e.g. a pressed button)"},
    {control_first_pcf8574_input + 3, control_check_box, "P3", 374, 34, 44, 20, anchor_none,
     "Ticked = pin P3 is high from outside (untick = pulled low, e.g. a pressed button)"},
    {control_first_pcf8574_input + 4, control_check_box, "P4", 420, 34, 44, 20, anchor_none,
     "Ticked = pin P4 is high from outside (untick = pulled low, e.g. a pressed button)"},
    {control_first_pcf8574_input + 5, control_check_box, "P5", 466, 34, 44, 20, anchor_none,
     "Ticked = pin P5 is high from outside (untick = pulled low, e.g. a pressed button)"},
    {control_first_pcf8574_input + 6, control_check_box, "P6", 512, 34, 44, 20, anchor_none,
     "Ticked = pin P6 is high from outside (untick = pulled low, e.g. a pressed button)"},
    {control_first_pcf8574_input + 7, control_check_box, "P7", 558, 34, 44, 20, anchor_none,
     "Ticked = pin P7 is high from outside (untick = pulled low, e.g. a pressed button)"},
    {control_i2c_outputs_line, control_label, "", 236, 64, 240, 20, stretch_width},
    {control_i2c_erase, control_button, "Erase (all &&HFF)", 236, 32, 150, 24},
    {control_i2c_register_list, control_list, "", 236, 90, 240, 286, stretch_width, "Double-click a register to change its value",
     "Registers"},
    {control_i2c_log_traffic, control_check_box, "Log bus traffic", 4, 384, 150, 22},
    {control_i2c_clear_log, control_button, "Clear", 160, 382, 80, 24},
    {control_i2c_log_font, control_button, "Log Font...", 246, 382, 90, 24, anchor_none,
     "Choose the font of the bus log"},
    {control_i2c_on_top, control_check_box, "Always On Top", 130, 384, 124, 22, anchor_right},
    {control_i2c_bus_log, control_editor, "", 0, 410, 0, 410, stretch_width | stretch_height, nullptr, "Bus log"},
};

// The controls of one type or another, hidden before a device is shown.
constexpr int type_controls[] = {control_i2c_temperature_label, control_i2c_temperature, control_i2c_set_temperature,
                                 control_i2c_clock_line,        control_i2c_set_pc_time, control_i2c_outputs_line,
                                 control_i2c_erase};

// One control stands for them all, as make_control_rows makes the whole table in one call.
bool window_made() { return control_exists(control_i2c_device_list); }

// Call only after i2c_selection_valid() has said yes: an index of -1 would reach far outside the
// table.
I2cDevice& selected() { return i2c_devices[static_cast<size_t>(i2c_selected_device)]; }

QString temperature_text(double t) { return QString::number(t, 'f', 2); }

// The tabs separate the cells. The name and the three value cells must match the order of the four
// columns that create_i2c_devices_window adds.
QString register_row_text(const I2cDevice& device, int64_t reg, int64_t value) {
  return i2c_register_name(device, reg) + u'\t' +
         register_value_text(value, i2c_register_width(device, reg)).join(u'\t');
}

// Bit 7 comes first, so 5 gives 00000101 and the leftmost digit is P7.
QString binary8(int64_t value) { return QString::number(value & 0xFF, 2).rightJustified(8, u'0'); }

QString header_text(const I2cDevice& device) {
  QString text = i2c_device_type_name(device.type) + QStringLiteral(" at ") + hex_byte_text(device.address);
  switch (device.type) {
    case i2c_lm75:
      return text + QStringLiteral("   -   reading ") + QString::number(device.temperature, 'f', 1) +
             QStringLiteral(" C");
    case i2c_24c32:
      // Three digits because the EEPROM's pointer runs up to 4095, which is &HFFF.
      return text + QStringLiteral("   -   address pointer &H") +
             QString::number(device.pointer & 0xFFF, 16).toUpper().rightJustified(3, u'0');
    case i2c_pcf8574: return text;
    case i2c_generic:
      return text + QStringLiteral("   -   ") + QString::number(device.register_count) +
             QStringLiteral(" registers, pointer ") + hex_byte_text(device.pointer);
    default: return text + QStringLiteral("   -   pointer ") + hex_byte_text(device.pointer);
  }
}

void show_clock_line(I2cDevice& device) {
  // Takes the time from the clock itself and not from registers 0 to 6, so it is right even when
  // those have not been updated.
  const DateParts d = date_parts_of(ds3231_seconds(device));
  auto two = [](int64_t n) { return QString::number(n).rightJustified(2, u'0'); };
  set_control_text(control_i2c_clock_line, QStringLiteral("Clock: ") + two(d.day) + u'/' + two(d.month) + u'/' +
                                               QString::number(d.year).rightJustified(4, u'0') +
                                               QStringLiteral("  ") + two(d.hour) + u':' + two(d.minute) + u':' +
                                               two(d.second));
}

// The changed cells and the header of the selected device.
void draw_changes() {
  // Cleared before the selection is tested, so a change made while nothing is selected does not
  // stay pending.
  i2c_devices_changed = 0;
  if (!i2c_selection_valid()) return;
  I2cDevice& device = selected();
  // The smaller of the two counts keeps the index inside shown_values should the list hold fewer
  // rows than the device has registers.
  const int64_t count = std::min<int64_t>(i2c_register_count(device), static_cast<int64_t>(shown_values.size()));
  for (int64_t reg = 0; reg < count; ++reg) {
    const int64_t value = i2c_read_register(device, reg);
    // Comparing is cheap beside rewriting cells: after one byte is written to the EEPROM, 4096
    // values are compared and one row is redrawn.
    if (value == shown_values[static_cast<size_t>(reg)]) continue;
    shown_values[static_cast<size_t>(reg)] = value;
    set_control_item_text(control_i2c_register_list, static_cast<int>(reg), register_row_text(device, reg, value));
  }
  // Written each time, because the pointer can move without any register changing, as when a
  // program reads from a generic device.
  set_control_text(control_i2c_header, header_text(device));
  if (device.type == i2c_pcf8574)
    set_control_text(control_i2c_outputs_line, QStringLiteral("Outputs written by the Pico: ") +
                                                   binary8(device.outputs) + QStringLiteral("     Pico reads: ") +
                                                   binary8(device.inputs & device.outputs) +
                                                   QStringLiteral("   (P7 .. P0)"));
}

// Lines should reach the pane through here, since refresh_i2c_bus_log_view trims by the count kept
// in log_pane_lines.
void append_log_pane_line(const QString& line) {
  if (log_pane_lines == 0) set_control_text(control_i2c_bus_log, line);
  else editor_append_line(control_i2c_bus_log, line);
  ++log_pane_lines;
}

}  // namespace

void create_i2c_devices_window() {
  if (!window_exists(window_i2c_devices)) return;
  make_control_rows(window_i2c_devices, i2c_control_rows);
  add_list_column(control_i2c_device_list, QStringLiteral("Address"), 70);
  add_list_column(control_i2c_device_list, QStringLiteral("Device"), 150);
  add_list_column(control_i2c_register_list, QStringLiteral("Register"), 210);
  add_list_column(control_i2c_register_list, QStringLiteral("Hex"), 70);
  add_list_column(control_i2c_register_list, QStringLiteral("Decimal"), 70);
  add_list_column(control_i2c_register_list, QStringLiteral("Binary"), 140);
  set_list_grid_lines(control_i2c_register_list, 1);
  set_editor_read_only(control_i2c_bus_log, 1);
  set_control_state(control_i2c_log_traffic, i2c_log_on);
  // The new pane is empty, so both counts start at 0 and the refresh below puts in the lines the
  // log still holds.
  log_lines_shown = 0;
  log_pane_lines = 0;
  refresh_i2c_bus_log_view();
  apply_pane_font(2);
  apply_module_on_top(2);
  refresh_i2c_device_list();
}

void layout_i2c_devices_window() {
  if (window_made()) place_control_rows(window_i2c_devices, i2c_control_rows);
}

void show_i2c_devices(int shown) {
  if (!window_exists(window_i2c_devices)) return;
  // Set before the lists are filled. While it is 0, refresh_i2c_device_view does nothing.
  i2c_devices_shown = shown ? 1 : 0;
  if (shown) {
    // The view is not refreshed while hidden, so it is rebuilt before the window appears.
    refresh_i2c_device_list();
    show_window(window_i2c_devices, 1);
    if (window_minimised(window_i2c_devices)) restore_window(window_i2c_devices);
    activate_window(window_i2c_devices);
  } else {
    show_window(window_i2c_devices, 0);
  }
  // Needed for hiding as well as showing, so it stands after both branches.
  update_menu_checks();
}

// For changes to the table itself. It rebuilds the register view even when the selected index
// stays the same, because a different device may now be at that index.
void refresh_i2c_device_list() {
  if (!window_made()) return;
  QStringList rows;
  for (int k = 0; k < i2c_device_count; ++k) {
    const I2cDevice& device = i2c_devices[static_cast<size_t>(k)];
    rows << hex_byte_text(device.address) + u'\t' + i2c_device_type_name(device.type);
  }
  set_control_items(control_i2c_device_list, rows);
  // Has to follow the change of the count: with index 2 selected and the last of three devices
  // removed, the selection becomes 1.
  clamp_i2c_selection();
  if (i2c_selection_valid()) set_control_selection(control_i2c_device_list, i2c_selected_device);
  show_selected_i2c_device();
}

// Starts from nothing: hides the controls of all types, empties the register list and then shows
// what the selected device needs. With no valid selection it stops at the hint in the header,
// leaving shown_device at -1 and shown_values empty.
void show_selected_i2c_device() {
  if (!window_made()) return;
  for (int control : type_controls) set_control_visible(control, 0);
  for (int k = control_first_pcf8574_input; k <= control_last_pcf8574_input; ++k) set_control_visible(k, 0);
  clear_control_items(control_i2c_register_list);
  shown_values.clear();
  shown_device = -1;
  if (!i2c_selection_valid()) {
    set_control_text(control_i2c_header, QStringLiteral("No device selected: use Add to put one on the bus"));
    return;
  }
  I2cDevice& device = selected();
  shown_device = i2c_selected_device;
  // Has to come before the loop, as i2c_read_register returns a DS3231's bytes just as they were
  // last left in memory.
  if (device.type == i2c_ds3231) ds3231_update_registers(device);
  const int64_t count = i2c_register_count(device);
  QStringList rows;
  shown_values.reserve(static_cast<size_t>(count));
  for (int64_t reg = 0; reg < count; ++reg) {
    const int64_t value = i2c_read_register(device, reg);
    // Remembered in the same pass that builds the rows, so the draw_changes call at the end finds
    // no differing cell and writes only the lines of text.
    shown_values.push_back(value);
    rows << register_row_text(device, reg, value);
  }
  set_control_items(control_i2c_register_list, rows);
  if (device.type == i2c_ds3231 || device.type == i2c_lm75) {
    // The field is filled here and not in draw_changes, so bus traffic does not overwrite a
    // temperature the user is still typing.
    set_control_text(control_i2c_temperature, temperature_text(device.temperature));
    for (int control : {control_i2c_temperature_label, control_i2c_temperature, control_i2c_set_temperature})
      set_control_visible(control, 1);
  }
  if (device.type == i2c_ds3231) {
    show_clock_line(device);
    set_control_visible(control_i2c_clock_line, 1);
    set_control_visible(control_i2c_set_pc_time, 1);
  }
  if (device.type == i2c_pcf8574) {
    for (int bit = 0; bit < 8; ++bit) {
      // Bit 0 belongs to P0: inputs of &HFE leave P0 unticked and the other seven ticked.
      set_control_state(control_first_pcf8574_input + bit, (device.inputs >> bit) & 1);
      set_control_visible(control_first_pcf8574_input + bit, 1);
    }
    set_control_visible(control_i2c_outputs_line, 1);
  }
  if (device.type == i2c_24c32) set_control_visible(control_i2c_erase, 1);
  // The header and the type's lines follow at once, not only on the timer.
  draw_changes();
}

// Meant to be called again and again: it returns at once when the window is hidden or nothing is
// selected, and otherwise redraws only if a change is pending.
void refresh_i2c_device_view() {
  if (!i2c_devices_shown || !window_made() || !i2c_selection_valid()) return;
  // A device moved under the selection (a removal, the RTC's clock).
  if (shown_device != i2c_selected_device) return show_selected_i2c_device();
  I2cDevice& device = selected();
  if (device.type == i2c_ds3231) {
    ds3231_update_registers(device);
    show_clock_line(device);
    // The clock moves without any transfer, so a DS3231 is compared on each call; usually just the
    // seconds row differs.
    i2c_devices_changed = 1;
  }
  if (i2c_devices_changed) draw_changes();
}

void refresh_i2c_bus_log_view() {
  if (!control_exists(control_i2c_bus_log)) return;
  const int64_t fresh = i2c_log_appended - log_lines_shown;
  if (fresh == 0) return;
  const int64_t kept = static_cast<int64_t>(i2c_log_lines.size());
  // With 100 lines kept and 3 of them new, copying starts at 97. The result would be below 0 if
  // more lines had arrived than are kept, which the next test catches.
  int64_t from = kept - fresh;
  if (fresh < 0 || fresh >= kept) {
    // Emptied, or more new lines than the log keeps: the pane starts again.
    set_control_text(control_i2c_bus_log, QString());
    log_pane_lines = 0;
    from = 0;
  }
  for (int64_t k = from; k < kept; ++k) append_log_pane_line(i2c_log_lines[static_cast<size_t>(k)]);
  log_lines_shown = i2c_log_appended;
  // Appending can take the pane past the log's own limit. The oldest lines go, so 3 lines over the
  // limit removes the first 3, and the count follows.
  if (log_pane_lines > i2c_log_limit) {
    editor_remove_first_lines(control_i2c_bus_log, log_pane_lines - i2c_log_limit);
    log_pane_lines = i2c_log_limit;
  }
  editor_scroll_to_end(control_i2c_bus_log);
}

void i2c_device_event(int control) {
  // Handled ahead of the switch because the eight boxes share one action and differ only in the
  // bit number.
  if (control >= control_first_pcf8574_input && control <= control_last_pcf8574_input)
    return toggle_pcf8574_input(control - control_first_pcf8574_input);
  switch (control) {
    case control_i2c_device_list: choose_i2c_device_row(control_selection(control_i2c_device_list)); break;
    case control_i2c_add: {
      // The menu opens at the button's lower left corner. The device is added later, by
      // add_i2c_device, once a type is known.
      const DesktopRect button = control_rect_in_window(control_i2c_add);
      show_popup_menu(popup_add_i2c_device, window_i2c_devices, button.x, button.y + button.height);
      break;
    }
    case control_i2c_remove: remove_i2c_device(); break;
    case control_i2c_set_temperature: set_i2c_temperature(); break;
    case control_i2c_set_pc_time:
      set_i2c_clock_to_pc_time(i2c_selected_device);
      // Shows the new time at once instead of at the next refresh.
      if (i2c_selection_valid()) show_clock_line(selected());
      break;
    case control_i2c_erase: erase_i2c_eeprom(i2c_selected_device); break;
    case control_i2c_register_list: edit_i2c_register(); break;
    case control_i2c_clear_log:
      clear_i2c_bus_log();
      // Without this the old lines would stay in the pane until the next refresh.
      refresh_i2c_bus_log_view();
      break;
    default: break;
  }
}

void choose_i2c_device_row(int row) {
  // A negative row means nothing is chosen and leaves the selection alone. The row already
  // selected is skipped too, so a repeated event does not rebuild the register list.
  if (row < 0 || row == i2c_selected_device) return;
  i2c_selected_device = row;
  show_selected_i2c_device();
}

// The checks run in the order the user meets them: a full bus is refused before anything is asked,
// and the address is settled before the register count. Leaving a requester, or answering with
// blanks, ends without a message and without a change to the table.
void add_i2c_device(int type) {
  const QString full = i2c_bus_full_refusal();
  if (!full.isEmpty()) {
    show_message_box(box_information, box_title(QString()), full);
    return;
  }
  QString typed;
  if (!request_input(QStringLiteral("Add ") + i2c_device_type_name(type), QStringLiteral("I2C address in hex (08 to 77):"),
                     i2c_default_address_text(type), typed) ||
      typed.trimmed().isEmpty())
    return;
  int64_t address = 0;
  // address is usable only when the refusal is empty.
  const QString refusal = i2c_address_refusal(typed, address);
  if (!refusal.isEmpty()) {
    show_message_box(box_information, box_title(QString()), refusal);
    return;
  }
  int64_t registers = i2c_default_register_count(type);
  if (type == i2c_generic) {
    QString count;
    if (!request_input(QStringLiteral("Generic I2C device"), QStringLiteral("Number of registers (1 to 256):"),
                       QStringLiteral("16"), count) ||
        count.trimmed().isEmpty())
      return;
    // Read as decimal; an unreadable answer gives 0. The range is not checked here, as
    // init_i2c_device limits a count to 1 to 256.
    registers = parse_typed_number(count, false);
  }
  // The edit has already selected the new device, so the refresh brings it into view.
  if (add_i2c_device_at(type, address, registers) >= 0) refresh_i2c_device_list();
}

void remove_i2c_device() {
  if (!i2c_selection_valid()) return;
  remove_i2c_device_at(i2c_selected_device);
  // Later devices have moved down, so the same index may now hold another device; the full rebuild
  // shows its registers.
  refresh_i2c_device_list();
}

void set_i2c_temperature() {
  if (!window_made() || !i2c_selection_valid()) return;
  const QString reading = set_i2c_temperature_text(i2c_selected_device, control_text(control_i2c_temperature));
  // An empty text means the entry was refused; the field then keeps what was typed so the user can
  // correct it.
  if (!reading.isEmpty()) set_control_text(control_i2c_temperature, reading);
}

void toggle_pcf8574_input(int bit) {
  if (!i2c_selection_valid() || bit < 0 || bit > 7) return;
  // Passes on the box's state instead of flipping the stored bit, so pin and box cannot drift
  // apart.
  set_pcf8574_input(i2c_selected_device, bit, control_state(control_first_pcf8574_input + bit) != 0);
}

void edit_i2c_register() {
  const int row = control_selection(control_i2c_register_list);
  // The row is the register number. The validity test must come first, since selected() is
  // evaluated further along the same condition.
  if (!i2c_selection_valid() || row < 0 || !i2c_register_editable(selected(), row)) return;
  QString typed;
  if (!request_input(QStringLiteral("Set register"), i2c_register_prompt(i2c_selected_device, row),
                     i2c_register_default_text(i2c_selected_device, row), typed) ||
      typed.trimmed().isEmpty())
    return;
  store_typed_register(i2c_selected_device, row, typed);
  // One store can change more than its own row: setting an LM75's register 0 also changes the
  // temperature field, which draw_changes does not write.
  show_selected_i2c_device();
  // The rebuild emptied the list, so the row is selected again.
  set_control_selection(control_i2c_register_list, row);
}

// Forgets what was drawn without touching the controls. With shown_device at -1, a later refresh
// of a shown window with a valid selection rebuilds the view in full.
void reset_i2c_devices_window() {
  i2c_devices_shown = 0;
  shown_values.clear();
  shown_device = -1;
  log_lines_shown = 0;
  log_pane_lines = 0;
}

}  // namespace tarvelo
