// XMODEM, YMODEM and ZMODEM SEND, RECEIVE and CRUNCH. The simulated Pico has
// no serial line to a terminal program, so the PC end of a transfer is a
// save or open requester (platform/dialogs) and the Pico end is program
// memory (the code window's program) or a file of drive A:. Every write
// goes through an atomic write, and nothing changes until the user has
// chosen: a cancelled transfer leaves program, drive and pc_folder alone.
// Loading and crunching a program text are the program commands'.

#include "hardware/file_transfers.h"
#include <QStringList>
#include "environment/code_window.h"
#include "environment/status_bar.h"
#include "hardware/drive.h"
#include "hardware/hardware_seams.h"
#include "hardware/pico_device_window.h"
#include "interpreter/console.h"
#include "interpreter/errors.h"
#include "interpreter/evaluator.h"
#include "interpreter/immediate.h"
#include "interpreter/program.h"
#include "interpreter/program_commands.h"
#include "interpreter/run.h"
#include "interpreter/scanner.h"
#include "platform/dialogs.h"
#include "platform/files.h"

namespace tarvelo {

QString pc_folder;
int64_t ymodem_file_counter = 0;

void reset_file_transfers() { ymodem_file_counter = 0; }

namespace {

enum TransferMode { mode_send = 1, mode_receive, mode_crunch };

const QString all_files_pattern = QStringLiteral("All files (*.*)|*.*");

// A requester let the user's other events wait: a running program's slice
// ends after this statement, so a Stop or Esc given meanwhile comes first
// and a loop of transfers cannot hold the user in requesters.
void requester_was_shown() {
  if (run_state != 0) slice_end_requested = 1;
}

QString pc_start_path(const QString& name) {
  if (pc_folder.isEmpty()) return name;
  return pc_folder.endsWith(u'/') || pc_folder.endsWith(u'\\') ? pc_folder + name : pc_folder + u'/' + name;
}

// The folder a chosen PC file lies in, as pc_folder keeps it.
QString folder_of_chosen(const QString& path) { return parent_folder(absolute_file_path(path)); }

void transfer_done(const QString& activity) {
  add_activity_line(activity);
  refresh_pico_device_window();
}

QString bytes_text(int64_t size) { return QString::number(size) + QStringLiteral(" bytes"); }

// "*" or a name ending in "/*": several files into that folder.
bool is_star_name(const QString& name) {
  return name == QStringLiteral("*") || name.endsWith(QStringLiteral("/*")) || name.endsWith(QStringLiteral("\\*"));
}

void send_transfer(const QString& keyword, bool named, const QString& name) {
  QString drive_pc, pc_name, program;
  if (!named) {
    pc_name = default_pc_name(keyword);
    program = get_program_text();
  } else {
    drive_pc = drive_path_to_pc_path(name);
    if (error_flag) return;
    if (path_kind(drive_pc) != 1) {
      raise_error(QStringLiteral("File not found: ") + name);
      return;
    }
    pc_name = file_name_of(drive_pc);
  }
  const QString chosen = request_save_file(keyword + QStringLiteral(" SEND: where should the PC save ") + pc_name + u'?',
                                           pc_start_path(pc_name), all_files_pattern);
  requester_was_shown();
  if (chosen.isEmpty()) {
    print_console_line(keyword + QStringLiteral(": the PC cancelled the transfer"));
    return;
  }
  const bool written = named ? copy_file_atomically(drive_pc, chosen) : write_text_file(chosen, program);
  if (!written) {
    raise_error(QStringLiteral("The PC could not write ") + chosen);
    return;
  }
  pc_folder = folder_of_chosen(chosen);
  const QString size = bytes_text(file_size_bytes(chosen));
  print_console_line(keyword + QStringLiteral(": sent ") + size);
  transfer_done(keyword + QStringLiteral(" SEND ") + pc_name + QStringLiteral(" -> PC ") + chosen + QStringLiteral(" (") +
                size + u')');
}

void receive_transfer(const QString& keyword, bool named, const QString& name, int mode) {
  QString drive_pc;
  if (named) {
    drive_pc = drive_path_to_pc_path(name);
    if (error_flag) return;
  }
  const QString chosen = request_open_file(keyword + QStringLiteral(" RECEIVE: choose the file the PC sends"), pc_folder,
                                           QStringLiteral("MMBasic programs (*.bas)|*.bas|All files (*.*)|*.*"));
  requester_was_shown();
  if (chosen.isEmpty()) {
    print_console_line(keyword + QStringLiteral(": the PC cancelled the transfer (nothing was changed)"));
    return;
  }
  const QString could_not_read = QStringLiteral("The PC could not read ") + chosen;
  // A plain copy into a drive file takes the bytes as they are; only a
  // program or a crunched text is read as text.
  QString text;
  if (!named || mode == mode_crunch) {
    int loaded = 0;
    text = read_text_file(chosen, loaded);
    if (!loaded) {
      raise_error(could_not_read);
      return;
    }
    if (mode == mode_crunch) text = crunch_program_text(text);
  } else if (!file_is_readable(chosen)) {
    raise_error(could_not_read);
    return;
  }
  if (!named) {
    load_program_from_command(text, QString(), 0, 0, QString());
    if (error_flag) return;
    pc_folder = folder_of_chosen(chosen);
    print_console_line(keyword + QStringLiteral(": received ") + bytes_text(saved_text_size(text)) +
                       QStringLiteral(" into program memory"));
    transfer_done(keyword + QStringLiteral(" RECEIVE PC ") + chosen + QStringLiteral(" -> program memory"));
    return;
  }
  const bool written = mode == mode_crunch ? write_text_file(drive_pc, text) : copy_file_atomically(chosen, drive_pc);
  if (!written) {
    raise_error(QStringLiteral("Cannot write ") + name);
    return;
  }
  pc_folder = folder_of_chosen(chosen);
  print_console_line(keyword + QStringLiteral(": received ") + bytes_text(file_size_bytes(drive_pc)) +
                     QStringLiteral(" into ") + name);
  transfer_done(keyword + QStringLiteral(" RECEIVE PC ") + chosen + QStringLiteral(" -> ") + name);
}

// ZMODEM RECEIVE "*" or "folder/*": each chosen file, copied unchanged,
// lands in the drive folder under its own name without the PC's folders,
// mapped as every drive name is, so nothing lands outside drive A:.
void receive_several(const QString& name) {
  const QString folder = name.chopped(1);
  drive_path_to_pc_path(folder);
  if (error_flag) return;
  const QStringList chosen =
      request_open_files(QStringLiteral("ZMODEM RECEIVE: choose the files the PC sends"), pc_folder, all_files_pattern);
  requester_was_shown();
  if (chosen.isEmpty()) {
    print_console_line(QStringLiteral("ZMODEM: the PC cancelled the transfer"));
    return;
  }
  int64_t count = 0, total = 0;
  for (const QString& path : chosen) {
    const QString base = file_name_of(from_native_separators(path));
    const QString target = folder + base;
    const QString target_pc = drive_path_to_pc_path(target);
    if (error_flag) break;
    const bool named = !base.isEmpty() && base != QStringLiteral(".") && base != QStringLiteral("..");
    if (!named || path_kind(target_pc) == 2 || !copy_file_atomically(path, target_pc)) {
      raise_error(QStringLiteral("Cannot write ") + target + QStringLiteral(" (") + QString::number(count) +
                  QStringLiteral(" files received before it)"));
      break;
    }
    if (count == 0) pc_folder = folder_of_chosen(path);
    ++count;
    total += file_size_bytes(target_pc);
    add_activity_line(QStringLiteral("ZMODEM RECEIVE PC ") + path + QStringLiteral(" -> ") + target);
  }
  if (!error_flag)
    print_console_line(QStringLiteral("ZMODEM: received ") + QString::number(count) + QStringLiteral(" file") +
                       (count == 1 ? QString() : QStringLiteral("s")) + QStringLiteral(", ") + bytes_text(total));
  if (count > 0) refresh_pico_device_window();
}

}  // namespace

QString default_pc_name(const QString& keyword) {
  const QString on_drive = loaded_file_on_drive();
  if (!on_drive.isEmpty()) return on_drive;
  if (keyword == QStringLiteral("YMODEM"))
    return QStringLiteral("FILE") + QString::number(++ymodem_file_counter) + QStringLiteral(".DAT");
  if (keyword == QStringLiteral("ZMODEM")) return QStringLiteral("FILE.DAT");
  return QStringLiteral("program.bas");
}

void file_transfer_command(const QString& keyword, const QString& rest) {
  set_scan_text(rest);
  int mode = 0;
  if (accept_keyword(QStringLiteral("SEND")) || accept_keyword(QStringLiteral("S"))) mode = mode_send;
  else if (accept_keyword(QStringLiteral("RECEIVE")) || accept_keyword(QStringLiteral("R"))) mode = mode_receive;
  else if (accept_keyword(QStringLiteral("CRUNCH")) || accept_keyword(QStringLiteral("C"))) mode = mode_crunch;
  else {
    raise_error(QStringLiteral("Expected ") + keyword + QStringLiteral(" SEND, RECEIVE or CRUNCH"));
    return;
  }
  // An empty text is a name too (of no file); only a name left out means
  // program memory.
  const bool named = !at_end_of_statement();
  const QString name = named ? evaluate_string_expression() : QString();
  raise_syntax_error();
  if (error_flag) return;
  const bool several = is_star_name(name);
  if (several && (keyword != QStringLiteral("ZMODEM") || mode == mode_send)) {
    raise_error(QStringLiteral("Only ZMODEM RECEIVE takes \"*\""));
    return;
  }
  if (!named && !at_prompt) {
    raise_error(keyword + QStringLiteral(" without a file name can only be used at the command prompt"));
    return;
  }
  flush_console_line();
  if (mode == mode_send) return send_transfer(keyword, named, name);
  if (several) return receive_several(name);
  receive_transfer(keyword, named, name, mode);
}

}  // namespace tarvelo
