// The simulated Pico as a board: the firmware banner, BOOTSEL mode, the
// reset with its OPTION AUTORUN start, and the firmware update by a UF2
// file. The reset cause and the watchdog are hardware/watchdog's; the
// Pico Device window, which calls these, is hardware/pico_device_window's.

#include "hardware/pico_device.h"
#include <QFileInfo>
#include "environment/code_window.h"
#include "environment/console_window.h"
#include "environment/main_loop.h"
#include "environment/menus.h"
#include "environment/status_bar.h"
#include "hardware/drive.h"
#include "hardware/file_transfers.h"
#include "hardware/flash.h"
#include "hardware/pico_device_window.h"
#include "hardware/watchdog.h"
#include "interpreter/console.h"
#include "interpreter/errors.h"
#include "interpreter/executor.h"
#include "interpreter/program.h"
#include "interpreter/program_commands.h"
#include "interpreter/run.h"
#include "interpreter/text_files.h"
#include "platform/dialogs.h"
#include "platform/files.h"

namespace tarvelo {

// Both a plain reset and an accepted UF2 file go through reset_pico, which ends a running program,
// clears the machine state, prints the banner and then tries the autorun start. The UF2 path sets
// firmware_banner first, so the reset prints the new name. Failures in the flash commands and
// program loads are read from the shared error_flag, which is cleared before each such call and
// again once reported.
int bootsel_mode = 0;
QString firmware_banner = QString::fromLatin1(default_firmware_banner);
int autorun_loading = 0;

namespace {

constexpr int uf2_block_bytes = 512;
constexpr uint32_t uf2_first_magic = 0x0A324655;

// Only spaces, line feeds and carriage returns count as blank, so a text holding just a tab is
// taken as a program.
bool holds_program(const QString& text) {
  for (QChar c : text)
    if (c != u' ' && c != u'\n' && c != u'\r') return true;
  return false;
}

void autorun_flash_slot(int slot) {
  // Slot 3 is the library's while there is one.
  if (slot == 3 && !library_text.isEmpty()) return;
  const QString path = flash_slot_path(slot);
  if (path_kind(path) != 1) return;
  int loaded = 0;
  const QString text = read_text_file(path, loaded);
  if (!loaded) return;
  const QString number = QString::number(slot);
  console_add_line(QStringLiteral("OPTION AUTORUN ") + number + QStringLiteral(": running flash slot ") + number);
  // An error left from earlier would otherwise be reported below as this load's failure.
  clear_error();
  // Set only around the load call and dropped before the error check, so a failed load does not
  // leave it on.
  autorun_loading = 1;
  load_program_from_command(text, QString(), 1, 0, QString());
  autorun_loading = 0;
  if (error_flag) {
    console_add_line(QStringLiteral("Error: ") + error_message);
    clear_error();
  }
}

void start_autorun() {
  if (autorun_setting == QStringLiteral("On")) {
    if (!holds_program(get_program_text())) return;
    console_add_line(QStringLiteral("OPTION AUTORUN ON: running the program in program memory"));
    // The run is only requested here, not started, so reset_pico finishes its own work first.
    deferred_action = restart_run;
    deferred_keep_variables = 0;
    pending_cmdline.clear();
    return;
  }
  bool is_number = false;
  // A setting that is not a number leaves is_number false, and one outside 1 to 3, such as "4",
  // fails the range test; neither starts anything.
  const int slot = autorun_setting.toInt(&is_number);
  if (is_number && slot >= 1 && slot <= 3) autorun_flash_slot(slot);
}

}  // namespace

void enter_bootsel_mode() {
  bootsel_mode = 1;
  refresh_pico_device_window();
}

void reset_pico() {
  // The run is ended before the state it uses is cleared.
  if (run_state != 0) {
    flush_console_line();
    clear_current_line_marker();
    end_program_run(QStringLiteral("Reset"));
  }
  bootsel_mode = 0;
  // Comes before reset_cause is read for the watchdog line and the activity line below.
  restart_reset_cause();
  clear_console();
  reset_machine_state();
  drive_cwd = QStringLiteral("/");
  console_add_line(firmware_banner + QStringLiteral("  (simulated by Tarvelo)"));
  if (reset_cause.contains(QStringLiteral("Watchdog")))
    console_add_line(QStringLiteral("Watchdog timeout: the Pico restarted (MM.WATCHDOG = 1)"));
  add_activity_line(QStringLiteral("Reset (") + reset_cause + u')');
  set_status_text(QStringLiteral("Reset"));
  // After the banner, so the autorun lines follow it on the cleared console.
  start_autorun();
  refresh_pico_device_window();
  update_run_controls();
}

bool is_uf2_block(const QByteArray& bytes) {
  if (bytes.size() < uf2_block_bytes) return false;
  // Going through unsigned char keeps bytes of 0x80 and above from being sign-extended into the
  // upper bits.
  const auto byte = [&bytes](int i) { return static_cast<uint32_t>(static_cast<unsigned char>(bytes[i])); };
  // The first byte is the lowest: 55 46 32 0A in the file gives 0x0A324655.
  return (byte(0) | byte(1) << 8 | byte(2) << 16 | byte(3) << 24) == uf2_first_magic;
}

void copy_uf2_file() {
  const QString path = request_open_file(QStringLiteral("Copy a UF2 file to the RPI-RP2 drive"), pc_folder,
                                         QStringLiteral("UF2 firmware (*.uf2)|*.uf2|All files (*.*)|*.*"));
  if (path.isEmpty()) return;
  // Remembered even when the file is then refused.
  pc_folder = parent_folder(absolute_file_path(path));
  const QFileInfo file(path);
  // Only the first block is read: a firmware file may be megabytes, and an
  // unreadable one is no UF2 file either.
  QByteArray head;
  if (!read_file_head(path, uf2_block_bytes, head) || !is_uf2_block(head)) {
    show_message_box(box_warning, box_title(QString()), file.fileName() + QStringLiteral(" is not a UF2 firmware file."));
    return;
  }
  const int erase = show_message_box(box_yes_no, box_title(QString()),
                                     QStringLiteral("A real firmware update erases the programs in the flash slots "
                                                    "and the library.\n\nErase them in the simulation too?"));
  if (erase == answer_yes) {
    clear_error();
    flash_command(QStringLiteral("ERASE ALL"));
    // The library is emptied only once the slots were erased without error.
    if (!error_flag) {
      library_text.clear();
      save_library();
    }
    if (error_flag) {
      // The firmware is not taken: the user learns the flash was kept.
      show_message_box(box_warning, box_title(QString()),
                       QStringLiteral("The simulated flash could not be erased: ") + error_message);
      clear_error();
      refresh_pico_device_window();
      return;
    }
  }
  // Built from the default each time, so names do not pile up; "blink.v2.uf2" adds " (blink.v2)".
  firmware_banner = QString::fromLatin1(default_firmware_banner) + QStringLiteral(" (") + file.completeBaseName() +
                    u')';
  add_activity_line(QStringLiteral("Firmware ") + file.fileName() + QStringLiteral(" copied to the RPI-RP2 drive"));
  reset_pico();
}

void reset_pico_device() {
  bootsel_mode = 0;
  firmware_banner = QString::fromLatin1(default_firmware_banner);
  autorun_loading = 0;
}

}  // namespace tarvelo
