// The simulated Pico's flash: the folder that holds the three program slots,
// the library and the saved variables, and the FLASH and LIBRARY commands.
// Loading a program into the code window and crunching a text are the
// program commands'; the saved variables are interpreter/saved_variables'.
// Every file changes atomically, and library_text only after its file did.

#include "hardware/flash.h"
#include "environment/code_window.h"
#include "environment/main_loop.h"
#include "environment/program_files.h"
#include "environment/status_bar.h"
#include "hardware/drive.h"
#include "hardware/hardware_seams.h"
#include "hardware/pico_device_window.h"
#include "interpreter/console.h"
#include "interpreter/errors.h"
#include "interpreter/evaluator.h"
#include "interpreter/files.h"
#include "interpreter/immediate.h"
#include "interpreter/numeric.h"
#include "interpreter/program.h"
#include "interpreter/program_commands.h"
#include "interpreter/run.h"
#include "interpreter/scanner.h"
#include "platform/files.h"

namespace tarvelo {

// Reads FLASH and LIBRARY statements and carries them out on plain files. Both command functions
// give the text to the scanner, choose a handler by keyword, and the handler goes on reading from
// where the scan stands. Operands are read and checked before a file is touched, with error_flag
// telling whether an evaluation failed. The library exists twice, in library_text and in its file,
// and a non-empty library_text makes slot 3 the library's, whether or not a slot 3 file exists.
// Successful changes end in log_flash_change.
QString flash_folder;

void ensure_flash_folder() {
  // A folder set from elsewhere must end in "/", because the path functions append the file name
  // directly.
  if (flash_folder.isEmpty()) flash_folder = data_folder() + QStringLiteral("/Flash/");
  // Runs for every path asked for, not only the first, so the folder need not exist beforehand.
  // The result is not looked at here; a folder that could not be made shows up when the file in it
  // is read or written.
  make_folder(flash_folder, 0);
}

// The number is not checked: callers pass 1 to 3, and slot 2 gives flash_folder + "slot2.bas".
QString flash_slot_path(int64_t slot) {
  ensure_flash_folder();
  return flash_folder + QStringLiteral("slot") + QString::number(slot) + QStringLiteral(".bas");
}

QString library_file_path() {
  ensure_flash_folder();
  return flash_folder + QStringLiteral("library.bas");
}

static bool slot_file_exists(int64_t slot) { return path_kind(flash_slot_path(slot)) == 1; }

// Looks at the text in memory and not at the library file, so read_library_text must have run
// before this can protect a library left by an earlier session.
static bool slot_holds_library(int64_t slot) { return slot == 3 && !library_text.isEmpty(); }

bool flash_slot_used(int64_t slot) { return slot_holds_library(slot) || slot_file_exists(slot); }

// Gives 0 with the error raised for a bad expression or number, so callers test error_flag before
// they use the result.
int64_t read_flash_slot_number() {
  double value = evaluate_number();
  if (error_flag) return 0;
  // The range is tested before the conversion: 3.4 becomes 3, while 0.4, 3.5, a huge number or NaN
  // (which fails both comparisons) becomes 0 and is refused below.
  int64_t slot = value >= 0.5 && value < 3.5 ? rounded_integer(value) : 0;
  if (slot < 1 || slot > 3) {
    raise_error(QStringLiteral("Flash slot must be 1 to ") + QStringLiteral("3"));
    return 0;
  }
  return slot;
}

// The library file as text holds it; an empty text removes the file.
static bool write_library_file(const QString& text) {
  const QString path = library_file_path();
  if (text.isEmpty()) {
    // No file at all counts as success, so deleting a library that does not exist raises nothing.
    if (path_kind(path) == 0 || delete_file(path)) return true;
    raise_error(QStringLiteral("Cannot delete the library"));
    return false;
  }
  if (write_text_file(path, text)) return true;
  raise_error(QStringLiteral("Cannot write the library"));
  return false;
}

bool save_library() { return write_library_file(library_text); }

// The opposite direction of save_library: the file replaces what memory holds. No error is raised
// here when the file cannot be loaded.
void read_library_text() {
  int loaded = 0;
  library_text = read_text_file(library_file_path(), loaded);
}

// Call it after the file has changed, so that the window is refreshed from the new state.
static void log_flash_change(const QString& line) {
  add_activity_line(line);
  refresh_pico_device_window();
}

// Handlers call this before they act, so stray text after the operands stops the command while
// nothing has changed yet.
static bool statement_ends() {
  if (at_end_of_statement()) return true;
  raise_syntax_error();
  return false;
}

static const QString library_slot_text = QStringLiteral("Slot 3 holds the library (LIBRARY DELETE frees it)");

// ---- FLASH -------------------------------------------------------------

static QString first_line_of(const QString& text) {
  // The text has LF line ends: "PRINT 1", LF, "END" gives "PRINT 1", and a text without LF is its
  // own first line.
  const qsizetype end = text.indexOf(u'\n');
  return end < 0 ? text : text.left(end);
}

static void list_all_slots(int64_t channel) {
  flush_console_line();
  // An error raised while printing, for instance by the channel, ends the list instead of being
  // met again for the next slot.
  for (int64_t slot = 1; slot <= 3 && !error_flag; ++slot) {
    const QString number = QString::number(slot);
    // Asked before the slot file, so the library wins if a slot 3 file is there too.
    if (slot_holds_library(slot)) {
      print_to_channel(channel, QStringLiteral("Slot 3 in use: the library"));
    } else if (!slot_file_exists(slot)) {
      print_to_channel(channel, QStringLiteral("Slot ") + number + QStringLiteral(" available"));
    } else {
      int loaded = 0;
      const QString text = read_text_file(flash_slot_path(slot), loaded);
      print_to_channel(channel, QStringLiteral("Slot ") + number + QStringLiteral(" in use: \"") + first_line_of(text) +
                                    u'"');
    }
  }
}

static void flash_list(int64_t channel) {
  if (at_end_of_statement()) return list_all_slots(channel);
  const int64_t slot = read_flash_slot_number();
  if (error_flag) return;
  // After the slot only ", ALL" is taken, and it changes nothing in the listing; a comma with
  // anything else behind it is a syntax error.
  if (accept_token(',') && !accept_keyword(QStringLiteral("ALL"))) return raise_syntax_error();
  if (!statement_ends()) return;
  if (slot_holds_library(slot)) {
    raise_error(QStringLiteral("Slot 3 holds the library (use LIBRARY LIST)"));
    return;
  }
  if (!slot_file_exists(slot)) {
    raise_error(QStringLiteral("Flash slot ") + QString::number(slot) + QStringLiteral(" is empty"));
    return;
  }
  int loaded = 0;
  const QString text = read_text_file(flash_slot_path(slot), loaded);
  // Tells a file that could not be read from one that is merely empty, which lists without an
  // error.
  if (!loaded) {
    raise_error(QStringLiteral("Cannot read flash slot ") + QString::number(slot));
    return;
  }
  print_text_lines(channel, text);
  refresh_pico_device_window();
}

static void flash_list_command() {
  // Channel 0 is used when no #number is given.
  int64_t channel = 0;
  if (peek_char() == u'#') {
    channel = read_open_file_number();
    if (error_flag) return;
    // The comma is needed only before a slot: "#1" lists all slots to file 1, "#1, 2" prints slot
    // 2 to it.
    if (!at_end_of_statement() && !accept_token(',')) return raise_syntax_error();
  }
  flash_list(channel);
}

// A slot file that is there afterwards was not erased.
static bool erase_slot_file(int64_t slot) {
  const QString path = flash_slot_path(slot);
  // An empty slot counts as erased, which lets ERASE ALL pass over unused slots.
  if (path_kind(path) == 0 || delete_file(path)) return true;
  raise_error(QStringLiteral("Cannot erase flash slot ") + QString::number(slot));
  return false;
}

static void flash_erase() {
  if (accept_keyword(QStringLiteral("ALL"))) {
    if (!statement_ends()) return;
    // Only slot files go. The library has a file of its own, so it survives this and is not asked
    // about. A failure stops the loop: if slot 2 cannot be erased, slot 1 stays erased and slot 3
    // is not tried.
    for (int64_t slot = 1; slot <= 3; ++slot)
      if (!erase_slot_file(slot)) return;
    log_flash_change(QStringLiteral("FLASH ERASE ALL"));
    return;
  }
  const int64_t slot = read_flash_slot_number();
  if (error_flag || !statement_ends()) return;
  if (slot_holds_library(slot)) {
    raise_error(library_slot_text);
    return;
  }
  if (erase_slot_file(slot)) log_flash_change(QStringLiteral("FLASH ERASE ") + QString::number(slot));
}

static bool only_blanks_and_line_ends(const QString& text) {
  // An empty text passes as blank too; a tab counts as content.
  for (QChar c : text)
    if (c != u' ' && c != u'\n' && c != u'\r') return false;
  return true;
}

static void flash_save(bool overwrite) {
  const int64_t slot = read_flash_slot_number();
  if (error_flag || !statement_ends()) return;
  const QString number = QString::number(slot);
  // Tested apart from overwrite, so FLASH OVERWRITE 3 cannot replace the library either.
  if (slot_holds_library(slot)) {
    raise_error(library_slot_text);
    return;
  }
  if (!overwrite && slot_file_exists(slot)) {
    raise_error(QStringLiteral("Flash slot ") + number + QStringLiteral(" is already in use (FLASH OVERWRITE ") + number +
                QStringLiteral(" or FLASH ERASE ") + number + QStringLiteral(" first)"));
    return;
  }
  const QString program = get_program_text();
  if (only_blanks_and_line_ends(program)) {
    raise_error(QStringLiteral("There is no program to save"));
    return;
  }
  if (!write_text_file(flash_slot_path(slot), program)) {
    raise_error(QStringLiteral("Cannot write flash slot ") + number);
    return;
  }
  // The size is that of the text as UTF-8 with CR LF line ends, the form write_text_file gives the
  // file, not the number of characters in the editor.
  log_flash_change(QStringLiteral("FLASH ") + (overwrite ? QStringLiteral("OVERWRITE") : QStringLiteral("SAVE")) +
                   u' ' + number + QStringLiteral(" (") + QString::number(utf8_crlf_byte_count(program)) +
                   QStringLiteral(" bytes)"));
}

// word is LOAD, RUN or CHAIN.
static void flash_load(const QString& word) {
  // IMAGE is a keyword only after LOAD; after RUN or CHAIN it would be read as part of the slot
  // expression.
  if (word == QStringLiteral("LOAD") && accept_keyword(QStringLiteral("IMAGE"))) {
    raise_error(QStringLiteral("FLASH LOAD IMAGE is not simulated yet"));
    return;
  }
  const int64_t slot = read_flash_slot_number();
  if (error_flag || !statement_ends()) return;
  const QString number = QString::number(slot);
  // Only LOAD is held to the prompt. RUN and CHAIN go on with the loaded program, so a running
  // program may use them.
  if (word == QStringLiteral("LOAD") && !at_prompt) {
    raise_error(QStringLiteral("Invalid in a program: use FLASH RUN or FLASH CHAIN"));
    return;
  }
  if (slot_holds_library(slot)) {
    raise_error(QStringLiteral("Slot 3 holds the library"));
    return;
  }
  // Stays 0 when there is no slot file, so a missing and an unreadable file end in the same error
  // below.
  int loaded = 0;
  const QString text = slot_file_exists(slot) ? read_text_file(flash_slot_path(slot), loaded) : QString();
  if (!loaded) {
    raise_error(QStringLiteral("Flash slot ") + number + QStringLiteral(" is empty"));
    return;
  }
  // run and keep are 0 and 0 for LOAD, 1 and 0 for RUN, 1 and 1 for CHAIN.
  const int run = word != QStringLiteral("LOAD");
  const int keep = word == QStringLiteral("CHAIN");
  load_program_from_command(text, QString(), run, keep, QString());
  if (!error_flag) log_flash_change(QStringLiteral("FLASH ") + word + u' ' + number);
}

static void flash_disk_load() {
  if (!accept_keyword(QStringLiteral("LOAD"))) {
    raise_error(QStringLiteral("Expected FLASH DISK LOAD n, file$"));
    return;
  }
  const int64_t slot = read_flash_slot_number();
  if (error_flag) return;
  if (!accept_token(',')) {
    raise_error(QStringLiteral("Expected , and the file name"));
    return;
  }
  const QString name = evaluate_string_expression();
  if (error_flag) return;
  bool overwrite = false;
  if (accept_token(',')) {
    if (!accept_keyword(QStringLiteral("OVERWRITE")) && !accept_keyword(QStringLiteral("O"))) {
      raise_error(QStringLiteral("Expected O or OVERWRITE"));
      return;
    }
    overwrite = true;
  }
  if (!statement_ends()) return;
  const QString pc = drive_path_to_pc_path(name);
  if (error_flag) return;
  if (path_kind(pc) != 1) {
    raise_error(QStringLiteral("File not found: ") + name);
    return;
  }
  const QString number = QString::number(slot);
  // With a library in slot 3, a statement without O stops here as "in use"; with O it passes this
  // test and is refused by the next one. Both are needed to keep the library.
  if (flash_slot_used(slot) && !overwrite) {
    raise_error(QStringLiteral("Flash slot ") + number + QStringLiteral(" is already in use (add ,O to overwrite it)"));
    return;
  }
  if (slot_holds_library(slot)) {
    raise_error(library_slot_text);
    return;
  }
  // Copies the file itself instead of reading it as text, so its bytes reach the slot without a
  // change of line ends or encoding.
  if (!copy_file_atomically(pc, flash_slot_path(slot))) {
    raise_error(QStringLiteral("Cannot write flash slot ") + number);
    return;
  }
  log_flash_change(QStringLiteral("FLASH DISK LOAD ") + number + QStringLiteral(", ") + name);
}

void flash_command(const QString& rest) {
  set_scan_text(rest);
  if (accept_keyword(QStringLiteral("LIST"))) return flash_list_command();
  if (accept_keyword(QStringLiteral("ERASE"))) return flash_erase();
  if (accept_keyword(QStringLiteral("SAVE"))) return flash_save(false);
  if (accept_keyword(QStringLiteral("OVERWRITE"))) return flash_save(true);
  // The accepted word is passed on, since one handler serves all three and tells them apart by it.
  for (const char* word : {"LOAD", "RUN", "CHAIN"})
    if (accept_keyword(QString::fromLatin1(word))) return flash_load(QString::fromLatin1(word));
  if (accept_keyword(QStringLiteral("DISK"))) return flash_disk_load();
  if (accept_keyword(QStringLiteral("UF2")) || accept_keyword(QStringLiteral("MODBUFF"))) {
    raise_error(QStringLiteral("That FLASH command is not simulated yet"));
    return;
  }
  raise_error(QStringLiteral("Expected FLASH LIST, SAVE, OVERWRITE, LOAD, RUN, CHAIN, ERASE or DISK LOAD"));
}

// ---- LIBRARY -----------------------------------------------------------

static bool library_may_take_slot_3() {
  // A library that already exists owns slot 3 and may grow or be replaced; only a first library
  // needs the slot file gone. Callers ask this before replace_library, which does not check it.
  if (!library_text.isEmpty() || !slot_file_exists(3)) return true;
  raise_error(QStringLiteral("The library needs flash slot 3, which is in use (FLASH ERASE 3 first)"));
  return false;
}

// The new text is written first; library_text follows only a good write.
static bool replace_library(const QString& text) {
  if (!write_library_file(text)) return false;
  library_text = text;
  return true;
}

static void library_save() {
  if (!statement_ends()) return;
  if (!at_prompt) {
    raise_error(QStringLiteral("LIBRARY SAVE can only be used at the command prompt"));
    return;
  }
  const QString crunched = crunch_program_text(get_program_text());
  if (error_flag) return;
  // Tests the text after crunching, so a program of which crunching leaves nothing is refused as
  // well.
  if (crunched.trimmed().isEmpty()) {
    raise_error(QStringLiteral("There is no program to add to the library"));
    return;
  }
  if (!library_may_take_slot_3()) return;
  // Asked because new_program below empties the code window, and asked only after the other
  // refusals, so the user is not troubled for a command that cannot go ahead.
  if (!ask_save_changes()) {
    print_console_line(QStringLiteral("LIBRARY SAVE cancelled"));
    return;
  }
  // Adds to the end of the library, unlike the LOAD forms, which replace it. The program is
  // cleared only after this write succeeded; a failed write leaves it in the code window.
  if (!replace_library(library_text + crunched)) return;
  new_program();
  if (error_flag) return;
  print_console_line(QStringLiteral("Library: ") + QString::number(count_text_lines(library_text)) +
                     QStringLiteral(" lines"));
  log_flash_change(QStringLiteral("LIBRARY SAVE (") + QString::number(count_text_lines(crunched)) +
                   QStringLiteral(" lines added)"));
}

static void library_delete() {
  // The empty text makes write_library_file remove the file, and the empty library_text then frees
  // slot 3.
  if (!statement_ends() || !replace_library(QString())) return;
  log_flash_change(QStringLiteral("LIBRARY DELETE"));
}

static void library_list() {
  // The result is ignored: ALL may be there or not and the output is the same.
  accept_keyword(QStringLiteral("ALL"));
  int64_t channel = 0;
  if (peek_char() == u'#') {
    channel = read_open_file_number();
    if (error_flag) return;
  }
  if (!statement_ends()) return;
  if (library_text.isEmpty()) {
    flush_console_line();
    print_to_channel(channel, QStringLiteral("The library is empty"));
    return;
  }
  print_text_lines(channel, library_text);
}

// A drive A: file's text (LF line ends), or false with the error raised.
static bool read_library_source(const QString& name, QString& text) {
  const QString pc = drive_path_to_pc_path(name);
  if (error_flag) return false;
  int loaded = 0;
  text = path_kind(pc) == 1 ? read_text_file(pc, loaded) : QString();
  // loaded is still 0 for a missing path or a folder, so these give the same error as a file that
  // could not be read.
  if (!loaded) raise_error(QStringLiteral("File not found: ") + name);
  return loaded;
}

static void library_load() {
  QString text;
  // Collects all the named files, crunched and in the order given, before anything is written. An
  // error in the second file therefore leaves the old library whole.
  do {
    // In a do loop, continue goes to the condition, so the comma after O or RAM is still read and
    // the next item follows.
    if (accept_keyword(QStringLiteral("O")) || accept_keyword(QStringLiteral("RAM"))) continue;
    const QString name = add_bas_extension(evaluate_string_expression());
    if (error_flag) return;
    QString source;
    if (!read_library_source(name, source)) return;
    text += crunch_program_text(source);
    if (error_flag) return;
  } while (accept_token(','));
  if (!statement_ends()) return;
  // This ends the cycle of restarts. A program that starts with LIBRARY LOAD installs the library
  // and is started again; the second time the text is equal, and the run goes on past the
  // statement. Without it the program would restart without end.
  if (text == library_text) return;
  if (!library_may_take_slot_3() || !replace_library(text)) return;
  log_flash_change(QStringLiteral("LIBRARY LOAD (") + QString::number(count_text_lines(text)) +
                   QStringLiteral(" lines)"));
  // With no program running there is nothing to start again.
  if (at_prompt || run_state == 0) return;
  // The library is part of the preparation, so the run starts again with it.
  flush_console_line();
  print_console_line(QStringLiteral("Library installed: the program starts again"));
  // Copied before the run ends and handed over afterwards, so the new run gets the same command
  // line.
  const QString cmdline = mm_cmdline;
  end_program_run(QStringLiteral("Library installed"));
  // The restart is only noted here, after the old run was ended, and not performed from inside the
  // statement that is still executing.
  deferred_action = restart_run;
  deferred_keep_variables = 0;
  pending_cmdline = cmdline;
}

static void library_disk(bool save) {
  // The name is used as given; the ".bas" that LIBRARY LOAD adds is not added here.
  const QString name = evaluate_string_expression();
  if (error_flag || !statement_ends()) return;
  if (save) {
    if (library_text.isEmpty()) {
      raise_error(QStringLiteral("The library is empty"));
      return;
    }
    const QString pc = drive_path_to_pc_path(name);
    if (error_flag) return;
    // Writes the library as memory holds it, that is, already crunched, not the sources it was
    // made from.
    if (!write_text_file(pc, library_text)) {
      raise_error(QStringLiteral("Cannot write ") + name);
      return;
    }
    log_flash_change(QStringLiteral("LIBRARY DISK SAVE ") + name);
    return;
  }
  if (!library_may_take_slot_3()) return;
  QString source;
  if (!read_library_source(name, source)) return;
  const QString crunched = crunch_program_text(source);
  // Replaces the whole library with this one file. library_text changes only if crunching and
  // writing both succeeded.
  if (error_flag || !replace_library(crunched)) return;
  log_flash_change(QStringLiteral("LIBRARY DISK LOAD ") + name);
}

void library_command(const QString& rest) {
  set_scan_text(rest);
  if (accept_keyword(QStringLiteral("SAVE"))) return library_save();
  if (accept_keyword(QStringLiteral("DELETE"))) return library_delete();
  if (accept_keyword(QStringLiteral("LIST"))) return library_list();
  if (accept_keyword(QStringLiteral("LOAD"))) return library_load();
  if (accept_keyword(QStringLiteral("DISK"))) {
    if (accept_keyword(QStringLiteral("SAVE"))) return library_disk(true);
    if (accept_keyword(QStringLiteral("LOAD"))) return library_disk(false);
    raise_error(QStringLiteral("Expected LIBRARY DISK SAVE or LIBRARY DISK LOAD"));
    return;
  }
  raise_error(QStringLiteral("Expected LIBRARY SAVE, DELETE, LIST, LOAD or DISK SAVE / LOAD"));
}

// Forgets only the folder, so the next path asked for uses the default again; the files and
// library_text stay as they are.
void reset_flash() { flash_folder.clear(); }

}  // namespace tarvelo
