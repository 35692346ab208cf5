// The Pico Device window: its controls as rows, showing it, drawing the
// firmware line, the slot list, the library and drive lines and the drive
// list from the state, and its buttons, which type MMBasic commands into
// the command box (run_typed_command). The reset and the firmware update
// are hardware/pico_device's; the Activity log is environment/status_bar's.
//
// Kept: drive_rows, the name and kind of each row the drive list shows,
// made again at each refresh.

#include "hardware/pico_device_window.h"
#include <vector>
#include <QDateTime>
#include "environment/layout.h"
#include "environment/menus.h"
#include "environment/numbers.h"
#include "environment/status_bar.h"
#include "hardware/drive.h"
#include "hardware/flash.h"
#include "hardware/pico_device.h"
#include "interpreter/errors.h"
#include "interpreter/immediate.h"
#include "interpreter/executor.h"
#include "interpreter/program.h"
#include "interpreter/program_commands.h"
#include "interpreter/run.h"
#include "interpreter/text_files.h"
#include "platform/control_rows.h"
#include "platform/desktop.h"
#include "platform/dialogs.h"
#include "platform/files.h"

namespace tarvelo {

// Holds 1 from a show until the window is hidden, created again or reset. While it is 0,
// refresh_pico_device_window returns before it reads any file or touches a control.
int pico_device_shown = 0;

namespace {

// The values leave through selected_drive_entry's int, so they are spelled out. The ".." row has a
// kind of its own because it opens like a folder but must not be deleted like one.
enum DriveRowKind { drive_row_file = 0, drive_row_folder = 1, drive_row_up = 2 };

struct DriveRow {
  QString name;
  int kind = drive_row_file;
};
// An index here is also the row number in the drive list control: refresh_drive_list adds to this
// vector and to the displayed texts in step, and the lookups by selected row depend on that.
std::vector<DriveRow> drive_rows;

// The firmware button carries one of these two captions, chosen by bootsel_mode at each refresh.
const char update_caption[] = "Update Firmware (BOOTSEL)";
const char copy_uf2_caption[] = "Copy UF2 File...";

// Apart from making the controls, this table is walked by the caption lookups, which read each
// button's caption from its text field. The firmware button's row holds just update_caption, so
// the other caption needs its own test in pico_button_caption_known.
const ControlRow pico_control_rows[] = {
    {control_pico_device_on_top, control_check_box, "Always On Top", 6, 4, 130, 22},
    {control_firmware_line, control_label, "", 146, 8, 404, 18},
    {control_flash_slots_label, control_label, "Flash slots (FLASH SAVE / LOAD / RUN / CHAIN / ERASE n)", 10, 36, 540,
     18},
    {control_flash_slot_list, control_list, "", 10, 56, 540, 84, anchor_none, nullptr, "Flash slots"},
    {control_flash_save, control_button, "Save Program Here", 10, 144, 130, 24},
    {control_flash_load, control_button, "Load Into Editor", 146, 144, 130, 24},
    {control_flash_run, control_button, "Run", 282, 144, 90, 24},
    {control_flash_erase, control_button, "Erase", 378, 144, 90, 24},
    {control_library_line, control_label, "Library: empty", 10, 182, 330, 18},
    {control_library_list, control_button, "List Library", 350, 178, 96, 24},
    {control_library_delete, control_button, "Delete Library", 452, 178, 98, 24},
    {control_drive_line, control_label, "Drive A:", 10, 212, 540, 18},
    {control_drive_list, control_list, "", 10, 232, 540, 150, anchor_none,
     "Double-click a folder to open it, or a program to LOAD it", "Drive A: files"},
    {control_drive_from_pc, control_button, "From PC...", 10, 386, 104, 24, anchor_none,
     "ZMODEM RECEIVE \"*\": copy files from the PC to drive A:"},
    {control_drive_to_pc, control_button, "To PC...", 118, 386, 104, 24, anchor_none,
     "XMODEM SEND: copy the selected file to the PC"},
    {control_drive_delete, control_button, "Delete", 226, 386, 80, 24},
    {control_drive_open_folder, control_button, "Open Folder", 310, 386, 110, 24},
    {control_drive_refresh, control_button, "Refresh", 424, 386, 80, 24},
    {control_pico_reset, control_button, "Reset (power cycle)", 10, 420, 150, 26, anchor_none,
     "Restart the Pico; OPTION AUTORUN then runs the program or a flash slot"},
    {control_firmware_update, control_button, update_caption, 166, 420, 220, 26},
    {control_activity_label, control_label, "Activity", 10, 454, 540, 18},
    {control_activity_log, control_editor, "", 10, 474, 540, 84, anchor_none, nullptr, "Activity log"},
};

// Nothing is escaped here, so a name from the drive list has to come through usable_drive_entry
// first.
QString quoted(const QString& name) { return u'"' + name + u'"'; }

// A name the window puts into a command between double quotes: a quote
// or a control character in it would end the text early and let the rest
// of the name run as commands.
bool safe_in_command(const QString& name) {
  // A tab (0x09) fails and a space (0x20) passes. An empty name passes too, so callers test for
  // that themselves.
  for (QChar c : name)
    if (c == u'"' || c.unicode() < 0x20 || c.unicode() == 0x7F) return false;
  return true;
}

// An answer other than answer_yes counts as a refusal, so the deleting and overwriting commands
// are typed after an explicit Yes and not otherwise.
bool ask(const QString& question) {
  return show_message_box(box_yes_no, box_title(QString()), question) == answer_yes;
}

// The list shows these rows; nothing is touched when it shows them already,
// and the selected row stays where it was.
void show_list_rows(int control, const QStringList& rows, int keep_row) {
  // The counts are compared first, and the loop stops at the first difference, so no item is read
  // past the end of either list.
  bool same = control_item_count(control) == rows.size();
  for (qsizetype row = 0; same && row < rows.size(); ++row)
    same = control_item_text(control, static_cast<int>(row)) == rows[row];
  if (same) return;
  set_control_items(control, rows);
  // New rows need the selection set again. A keep_row of -1, or one beyond a list that became
  // shorter, selects nothing.
  if (keep_row >= 0 && keep_row < rows.size()) set_control_selection(control, keep_row);
}

void show_text(int control, const QString& text) {
  if (control_text(control) != text) set_control_text(control, text);
}

QString first_line_of(const QString& text) {
  // indexOf gives -1 when there is no line break, and the whole text is then the first line.
  const qsizetype end = text.indexOf(u'\n');
  return end < 0 ? text : text.left(end);
}

QString slot_row_text(int slot) {
  const QString number = QString::number(slot);
  // The library is tested before the slot's own file, so while library_text holds anything row 3
  // describes the library and slot 3's file is not read.
  if (slot == 3 && !library_text.isEmpty())
    return number + QStringLiteral("\t(the library)\t") + QString::number(saved_text_size(library_text)) + u'\t' +
           file_date_text(library_file_path());
  const QString path = flash_slot_path(slot);
  // save_into_slot makes the same path_kind test, so a slot listed as empty is also one that is
  // saved to without a question. An empty row has two fields and leaves the last two columns
  // blank.
  if (path_kind(path) != 1) return number + QStringLiteral("\t(empty)");
  int loaded = 0;
  const QString text = read_text_file(path, loaded);
  // The tabs divide the text into the columns Slot, First line, Bytes and Saved, in the order
  // create_pico_device_window adds them.
  return number + u'\t' + first_line_of(text) + u'\t' + QString::number(saved_text_size(text)) + u'\t' +
         file_date_text(path);
}

// As file_date_text gives a file's.
QString folder_date_text(const QString& path) {
  int64_t ms = 0;
  // A folder whose time cannot be read gets a blank Modified column and still keeps its row.
  if (!path_modified_ms(path, ms)) return QString();
  return QDateTime::fromMSecsSinceEpoch(ms).toLocalTime().toString(QStringLiteral("yyyy-MM-dd hh:mm"));
}

void refresh_drive_list() {
  ensure_drive_folder();
  show_text(control_drive_line, QStringLiteral("Drive A:") + drive_cwd + QStringLiteral("     (") + drive_folder + u')');
  const int selected = control_selection(control_drive_list);
  // This is a copy, not a reference, because drive_rows is cleared just below. With no valid
  // selection the kind is -1, which matches no real row, so nothing is selected afterwards.
  const DriveRow kept = selected >= 0 && static_cast<size_t>(selected) < drive_rows.size()
                            ? drive_rows[static_cast<size_t>(selected)]
                            : DriveRow{QString(), -1};
  drive_rows.clear();
  QStringList texts;
  // The root has no parent, so it gets no ".." row; in any other folder that row comes first.
  if (drive_cwd != QStringLiteral("/")) {
    drive_rows.push_back({QStringLiteral(".."), drive_row_up});
    texts << QStringLiteral("..\t<DIR>");
  }
  // When the current folder cannot be turned into a PC path the result is empty and the listing is
  // skipped. The ".." row added above remains, so the user can still leave that folder.
  const QString folder = drive_path_to_pc_path(drive_cwd);
  // A current folder that went away shows as empty; the next CHDIR says why.
  clear_error();
  std::vector<FolderEntry> entries;
  if (!folder.isEmpty()) list_folder(folder, entries);
  for (const FolderEntry& entry : entries) {
    const QString path = folder + u'/' + entry.name;
    if (entry.is_folder) {
      drive_rows.push_back({entry.name, drive_row_folder});
      texts << entry.name + QStringLiteral("\t<DIR>\t") + folder_date_text(path);
    } else {
      drive_rows.push_back({entry.name, drive_row_file});
      texts << entry.name + u'\t' + QString::number(entry.size) + u'\t' + file_date_text(path);
    }
  }
  int keep_row = -1;
  // The selection follows the entry, not the row number: if row 2 was selected and a new file
  // sorts in before it, keep_row becomes 3. Kind is compared as well, so a folder that replaced a
  // file of the same name is not selected in its place.
  for (size_t row = 0; row < drive_rows.size(); ++row)
    if (drive_rows[row].name == kept.name && drive_rows[row].kind == kept.kind)
      keep_row = static_cast<int>(row);
  show_list_rows(control_drive_list, texts, keep_row);
}

// The typed command, as if the user typed it into the command box.
void type(const QString& command) { run_typed_command(command); }

void save_into_slot() {
  const int slot = selected_flash_slot();
  // Slot 0 means none is selected, and selected_flash_slot has already put the hint in the status
  // bar.
  if (!slot) return;
  const QString n = QString::number(slot);
  // An empty slot is saved to at once with FLASH SAVE. An occupied one needs the answer Yes and
  // then the separate command FLASH OVERWRITE.
  if (path_kind(flash_slot_path(slot)) != 1) return type(QStringLiteral("FLASH SAVE ") + n);
  if (ask(QStringLiteral("Flash slot ") + n + QStringLiteral(" already holds a program. Overwrite it?")))
    type(QStringLiteral("FLASH OVERWRITE ") + n);
}

void slot_command(const QString& word) {
  // The condition is false for slot 0, so nothing is typed without a selection. With the word RUN
  // and the second row selected, the command is FLASH RUN 2.
  if (const int slot = selected_flash_slot()) type(QStringLiteral("FLASH ") + word + u' ' + QString::number(slot));
}

void erase_slot() {
  const int slot = selected_flash_slot();
  if (!slot) return;
  const QString n = QString::number(slot);
  if (ask(QStringLiteral("Erase flash slot ") + n + u'?')) type(QStringLiteral("FLASH ERASE ") + n);
}

// The selected drive row's name when it may go into a command; the empty
// text (with the reason in the status bar) otherwise.
QString usable_drive_entry(int& kind) {
  // kind is filled in even when the name comes back empty. An empty name is passed on as it is,
  // since selected_drive_entry has already given the reason.
  const QString name = selected_drive_entry(kind);
  if (name.isEmpty() || safe_in_command(name)) return name;
  // simplified() turns tabs and line breaks inside the name into single spaces, which keeps the
  // message on one line.
  set_status_text(QStringLiteral("The name ") + name.simplified() +
                  QStringLiteral(" holds a double quote or a control character: MMBasic cannot name it"));
  return QString();
}

void open_drive_row() {
  int kind = 0;
  const QString name = usable_drive_entry(kind);
  if (name.isEmpty()) return;
  // Only LOAD is held back during a run; folders and ".." can still be opened.
  if (kind == drive_row_file && run_state != 0) {
    set_status_text(QStringLiteral("Stop the program before loading another one"));
    return;
  }
  // Both remaining kinds use CHDIR, so the ".." row becomes CHDIR "..". The refresh afterwards
  // makes the list show the folder just entered.
  type((kind == drive_row_file ? QStringLiteral("LOAD ") : QStringLiteral("CHDIR ")) + quoted(name));
  refresh_pico_device_window();
}

void send_to_pc() {
  int kind = 0;
  const QString name = usable_drive_entry(kind);
  if (name.isEmpty()) return;
  // Folders and ".." have names and so get past the empty test; they are turned away here because
  // the command sends a file.
  if (kind != drive_row_file) {
    set_status_text(QStringLiteral("Click a file in the drive A: list first"));
    return;
  }
  type(QStringLiteral("XMODEM SEND ") + quoted(name));
}

void delete_drive_row() {
  int kind = 0;
  const QString name = usable_drive_entry(kind);
  // The parent row is ignored without a message, before any question is asked.
  if (name.isEmpty() || kind == drive_row_up) return;
  if (!ask(QStringLiteral("Delete ") + name + QStringLiteral(" from drive A:?"))) return;
  // Folders and files need different commands, so the kind saved with the row decides between
  // RMDIR and KILL.
  type((kind == drive_row_folder ? QStringLiteral("RMDIR ") : QStringLiteral("KILL ")) + quoted(name));
  refresh_pico_device_window();
}

void open_drive_folder() {
  ensure_drive_folder();
  const QString folder = drive_path_to_pc_path(drive_cwd);
  clear_error();
  // If the current drive folder has no PC path, the drive's root folder is opened instead, which
  // ensure_drive_folder has just seen to.
  open_folder_in_file_manager(folder.isEmpty() ? drive_folder : folder);
}

}  // namespace

void create_pico_device_window() {
  if (!window_exists(window_pico_device)) return;
  // The controls come first because the columns and the read-only setting below apply to controls
  // made from the table.
  make_control_rows(window_pico_device, pico_control_rows);
  add_list_column(control_flash_slot_list, QStringLiteral("Slot"), 40);
  add_list_column(control_flash_slot_list, QStringLiteral("First line"), 300);
  add_list_column(control_flash_slot_list, QStringLiteral("Bytes"), 70);
  add_list_column(control_flash_slot_list, QStringLiteral("Saved"), 120);
  // These match the fields built in refresh_drive_list; a folder shows <DIR> under Bytes.
  add_list_column(control_drive_list, QStringLiteral("Name"), 280);
  add_list_column(control_drive_list, QStringLiteral("Bytes"), 90);
  add_list_column(control_drive_list, QStringLiteral("Modified"), 150);
  set_editor_read_only(control_activity_log, 1);
  // The new list control starts without rows, so rows remembered from an earlier window must not
  // be matched against it.
  drive_rows.clear();
  pico_device_shown = 0;
  apply_module_on_top(7);
}

void show_pico_device_window(int shown) {
  if (!window_exists(window_pico_device)) return;
  // Any nonzero argument is stored as 1. This has to precede the refresh below, which would return
  // at once if the flag were still 0.
  pico_device_shown = shown ? 1 : 0;
  if (shown) {
    show_window(window_pico_device, 1);
    if (window_minimised(window_pico_device)) restore_window(window_pico_device);
    refresh_pico_device_window();
  } else {
    show_window(window_pico_device, 0);
  }
  update_menu_checks();
}

void refresh_pico_device_window() {
  if (!pico_device_shown || !control_exists(control_firmware_line)) return;
  // The line and the button caption change together here, while pico_device_action reads
  // bootsel_mode itself. A refresh after each mode change keeps the caption in agreement with what
  // the button does.
  if (bootsel_mode) {
    show_text(control_firmware_line, QStringLiteral("BOOTSEL mode: the RPI-RP2 drive waits for a .uf2 file"));
    show_text(control_firmware_update, QString::fromLatin1(copy_uf2_caption));
  } else {
    show_text(control_firmware_line, firmware_banner + QStringLiteral("     OPTION AUTORUN ") + autorun_setting);
    show_text(control_firmware_update, QString::fromLatin1(update_caption));
  }
  QStringList slot_texts;
  for (int slot = 1; slot <= 3; ++slot) slot_texts << slot_row_text(slot);
  // Slot rows never move, so the selected row number can be kept as it is, unlike in the drive
  // list.
  show_list_rows(control_flash_slot_list, slot_texts, control_selection(control_flash_slot_list));
  show_text(control_library_line, library_text.isEmpty()
                                      ? QStringLiteral("Library: empty")
                                      : QStringLiteral("Library: ") + QString::number(count_text_lines(library_text)) +
                                            QStringLiteral(" lines, run before every program"));
  refresh_drive_list();
}

int selected_flash_slot() {
  const int row = control_exists(control_flash_slot_list) ? control_selection(control_flash_slot_list) : -1;
  // Rows count from 0 and slots from 1, so row 0 is slot 1. A missing control gives -1 and ends in
  // the hint below.
  if (row >= 0 && row <= 2) return row + 1;
  set_status_text(QStringLiteral("Click a flash slot in the list first"));
  return 0;
}

QString selected_drive_entry(int& kind) {
  const int row = control_exists(control_drive_list) ? control_selection(control_drive_list) : -1;
  // The row is checked against drive_rows because the vector can be empty, for example after a
  // reset, while the control still has a selection.
  if (row >= 0 && static_cast<size_t>(row) < drive_rows.size()) {
    kind = drive_rows[static_cast<size_t>(row)].kind;
    return drive_rows[static_cast<size_t>(row)].name;
  }
  // The caller's kind gets a defined value even when there is no name to return.
  kind = drive_row_file;
  set_status_text(QStringLiteral("Click a file in the drive A: list first"));
  return QString();
}

// Most cases type a command; the reset, the UF2 copy, the folder opening and the refresh call
// their functions directly. Controls without a case here, such as the labels, do nothing.
void pico_device_action(int control) {
  switch (control) {
    case control_flash_save: save_into_slot(); break;
    case control_flash_load: slot_command(QStringLiteral("LOAD")); break;
    case control_flash_run: slot_command(QStringLiteral("RUN")); break;
    case control_flash_erase: erase_slot(); break;
    case control_library_list: type(QStringLiteral("LIBRARY LIST ALL")); break;
    case control_library_delete:
      // With an empty library neither the question nor the command appears.
      if (!library_text.isEmpty() && ask(QStringLiteral("Delete the library?"))) type(QStringLiteral("LIBRARY DELETE"));
      break;
    case control_drive_list: open_drive_row(); break;
    case control_drive_from_pc: type(QStringLiteral("ZMODEM RECEIVE \"*\"")); break;
    case control_drive_to_pc: send_to_pc(); break;
    case control_drive_delete: delete_drive_row(); break;
    case control_drive_open_folder: open_drive_folder(); break;
    case control_drive_refresh: refresh_pico_device_window(); break;
    case control_pico_reset: reset_pico(); break;
    case control_firmware_update:
      if (bootsel_mode) copy_uf2_file();
      else type(QStringLiteral("UPDATE FIRMWARE"));
      break;
    default: break;
  }
}

void select_flash_slot_row(int slot) {
  if (control_exists(control_flash_slot_list)) set_control_selection(control_flash_slot_list, slot - 1);
}

bool select_drive_row(const QString& name) {
  for (size_t row = 0; row < drive_rows.size(); ++row) {
    // The match is exact, including case, against the rows of the last refresh; a file created
    // since then is not found.
    if (drive_rows[row].name != name) continue;
    set_control_selection(control_drive_list, static_cast<int>(row));
    return true;
  }
  return false;
}

int pico_button_of_caption(const QString& caption) {
  for (const ControlRow& row : pico_control_rows) {
    if (row.kind != control_button) continue;
    // The caption on the control is compared, not the one in the table, so the firmware button
    // answers to the caption it shows at the moment.
    if (control_text(row.control) == caption) return row.control;
  }
  // Outside BOOTSEL mode, with the window up to date, "Copy UF2 File..." gives -1 because it is
  // known but not showing, while a caption in neither place gives 0.
  return pico_button_caption_known(caption) ? -1 : 0;
}

bool pico_button_caption_known(const QString& caption) {
  if (caption == QLatin1String(copy_uf2_caption)) return true;
  // This reads the table and no control, so it also works when the window does not exist.
  for (const ControlRow& row : pico_control_rows)
    if (row.kind == control_button && caption == QLatin1String(row.text)) return true;
  return false;
}

// Just the remembered state is dropped; the window and its controls are left alone.
void reset_pico_device_window() {
  pico_device_shown = 0;
  drive_rows.clear();
}

}  // namespace tarvelo
