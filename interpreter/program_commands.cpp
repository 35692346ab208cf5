// The program commands. The program of the simulated Pico is the code
// window's text, so these load texts into it, write it to drive A:, list it
// or leave the main loop a deferred action; they never run it themselves.
// Every refusal raises its error before anything changes.

#include "interpreter/program_commands.h"
#include <cmath>
#include <limits>
#include <QStringList>
#include "environment/autosave_window.h"
#include "environment/code_window.h"
#include "environment/main_loop.h"
#include "environment/menus.h"
#include "environment/program_files.h"
#include "environment/status_bar.h"
#include "environment/what_works.h"
#include "hardware/drive.h"
#include "hardware/pico_device.h"
#include "hardware/pico_device_window.h"
#include "hardware/images.h"
#include "hardware/watchdog.h"
#include "interpreter/console.h"
#include "interpreter/errors.h"
#include "interpreter/evaluator.h"
#include "interpreter/executor.h"
#include "interpreter/files.h"
#include "interpreter/immediate.h"
#include "interpreter/not_simulated.h"
#include "interpreter/program.h"
#include "interpreter/run.h"
#include "interpreter/saved_variables.h"
#include "interpreter/scanner.h"
#include "interpreter/text_files.h"
#include "platform/clock.h"
#include "platform/files.h"

namespace tarvelo {

// Carries out the commands that replace, save, list or restart the program. prompt_command puts
// the text after the keyword into the shared scan text and calls one handler, which reads its
// arguments from there and learns of a failure through error_flag. LOAD, RUN and CHAIN of a file
// pass through read_drive_program and then load_program_from_command, which asks, stops the run,
// swaps the text and arranges what comes next. A restart is left in deferred_action, with
// pending_cmdline and deferred_keep_variables telling the main loop how to do it.
int autosave_crunch = 0;
int autosave_append = 0;

qsizetype saved_text_size(const QString& lf_text) {
  // One byte is added per LF for the CR written with it: "é" and an LF are 3 bytes in UTF-8 and
  // count as 4.
  return lf_text.toUtf8().size() + lf_text.count(u'\n');
}

static QString size_text(const QString& lf_text) {
  return QString::number(saved_text_size(lf_text)) + QStringLiteral(" bytes");
}

// ---- reading a program file of drive A: --------------------------------

struct DriveProgram {
  QString name;  // as the messages show it, ".bas" added
  // Passed on as the program's file; empty leaves the program untitled.
  QString pc_path;
  QString text;  // LF line ends
};

// The drive file of a LOAD, RUN, CHAIN or EDIT; false with the error raised.
// A missing file is an error unless missing_is_empty (EDIT of a new file).
static bool read_drive_program(const QString& given, DriveProgram& file, bool missing_is_empty, bool& missing) {
  file.name = add_bas_extension(given);
  file.pc_path = drive_path_to_pc_path(file.name);
  // A path that cannot be converted shows up in error_flag. missing is not set on this way out, so
  // a caller may read it only after a true result.
  if (error_flag) return false;
  // Only kind 1 is read as a file; any other kind of path counts as missing.
  missing = path_kind(file.pc_path) != 1;
  if (missing) {
    if (missing_is_empty) return true;
    raise_error(QStringLiteral("File not found: ") + file.name);
    return false;
  }
  // The size is tested before reading, so an oversized file is never brought into memory.
  if (file_size_bytes(file.pc_path) > max_text_file_bytes) {
    raise_error(QStringLiteral("File too large to load: ") + file.name + QStringLiteral(" (at most ") +
                QString::number(max_text_file_bytes / (1024 * 1024)) + QStringLiteral(" MiB)"));
    return false;
  }
  int loaded = 0;
  file.text = read_text_file(file.pc_path, loaded);
  // The file can still fail to open or read after the checks above, and that gets the same message
  // as a missing one.
  if (!loaded) raise_error(QStringLiteral("File not found: ") + file.name);
  return loaded != 0;
}

static bool read_drive_program(const QString& given, DriveProgram& file) {
  bool missing = false;
  return read_drive_program(given, file, false, missing);
}

// ---- loading ------------------------------------------------------------

int load_program_from_command(const QString& text, const QString& path, int run, int keep,
                              const QString& cmdline) {
  // The question comes before the stop: a Cancel leaves a running program
  // running as well as the program in the editor.
  if (!ask_save_changes()) return raise_error(QStringLiteral("Cancelled: the program in the code window was kept"));
  stop_for_command(QStringLiteral("Loading a new program"));
  put_program_text(text, path);
  if (!keep) {
    // A different program: the VAR SAVE data of the old one goes with it.
    delete_savedvars();
    reset_machine_state();
  }
  if (run) {
    deferred_action = restart_run;
    deferred_keep_variables = keep;
    pending_cmdline = cmdline;
  } else if (at_prompt) {
    // At the prompt stop_for_command can return with run_state still not 0 (prompt_without_run),
    // and reset_interpreter_state does nothing in that state. The preparation is therefore left to
    // the main loop.
    deferred_action = prepare_program;
  } else {
    // Away from the prompt the stop above has left run_state at 0, which reset_interpreter_state
    // needs to do its work.
    reset_interpreter_state();
  }
  return 0;
}

// ---- crunch -------------------------------------------------------------

// Cuts at the first apostrophe outside double quotes.
static QString without_comment(const QString& line) {
  // In a string that is never closed this stays true to the end of the line, so an apostrophe
  // there is kept.
  bool quoted = false;
  for (qsizetype i = 0; i < line.size(); ++i) {
    if (line[i] == u'"') quoted = !quoted;
    else if (line[i] == u'\'' && !quoted) return line.left(i);
  }
  return line;
}

static bool is_rem_line(const QString& line) {
  return line.left(3).toUpper() == QStringLiteral("REM") && (line.size() == 3 || line[3] == u' ');
}

static QString single_blanks_outside_strings(const QString& line) {
  QString out;
  out.reserve(line.size());
  bool quoted = false;
  for (QChar c : line) {
    if (c == u'"') quoted = !quoted;
    // A blank is dropped only when the output already ends in one: "A  =   1" becomes "A = 1",
    // while blanks between quotes all stay.
    if (c == u' ' && !quoted && out.endsWith(u' ')) continue;
    out += c;
  }
  return out;
}

QString crunch_program_text(const QString& text) {
  QString out;
  const QStringList lines = text.split(u'\n');
  for (QString line : lines) {
    // Tabs become blanks first, because the REM test and the folding of blank runs look for blanks
    // only.
    line.replace(u'\t', u' ');
    // The outer trim removes the blanks that stood before the comment: "  A = 1  ' note" ends up
    // as "A = 1".
    line = without_comment(line.trimmed()).trimmed();
    // Only a REM at the start of the line is looked for; one behind a label or a colon stays in
    // the text.
    if (line.isEmpty() || is_rem_line(line)) continue;
    out += single_blanks_outside_strings(line) + u'\n';
  }
  return out;
}

// ---- the commands -------------------------------------------------------

static bool refuse_outside_prompt(const QString& command) {
  // True means refused with the error already raised, so a caller just returns.
  if (at_prompt) return false;
  raise_error(command + QStringLiteral(" can only be used at the command prompt"));
  return true;
}

static void new_command() {
  // Called without a condition once the arguments are read: it raises only when text is left over,
  // so the error_flag test after it decides whether the command goes on. The other handlers use
  // the same pattern before they change anything.
  raise_syntax_error();
  if (error_flag || refuse_outside_prompt(QStringLiteral("NEW"))) return;
  // A Cancel here is only a console line, not an error as in load_program_from_command.
  if (!ask_save_changes()) {
    console_add_line(QStringLiteral("NEW cancelled: the program was kept"));
    return;
  }
  new_program();
  add_activity_line(QStringLiteral("NEW: program memory cleared"));
}

static void list_words(const QString& words) {
  raise_syntax_error();
  if (error_flag) return;
  QString lines = format_word_list(words);
  lines.remove(u'\r');
  print_text_lines(0, lines);
}

static void list_command() {
  if (accept_keyword(QStringLiteral("COMMANDS"))) return list_words(simulated_command_list);
  if (accept_keyword(QStringLiteral("FUNCTIONS"))) return list_words(builtin_function_list);
  if (accept_keyword(QStringLiteral("PINS")) || accept_keyword(QStringLiteral("VARIABLES")) ||
      accept_keyword(QStringLiteral("SYSTEM"))) {
    raise_error(QStringLiteral("That LIST is not simulated yet (the Pins and Variables panes show them)"));
    return;
  }
  // ALL is accepted and has no effect.
  accept_keyword(QStringLiteral("ALL"));
  int64_t channel = 0;
  if (peek_char() == u'#') {
    channel = read_open_file_number();
    if (error_flag) return;
    // The comma is needed only when something follows: "LIST #1" alone lists the program to that
    // file.
    if (!at_end_of_statement() && !accept_token(',')) return raise_syntax_error();
  }
  QString name;
  if (!at_end_of_statement()) name = evaluate_string_expression();
  raise_syntax_error();
  if (error_flag) return;
  QString text;
  // No name and an empty string both mean the text in the code window, saved or not.
  if (name.isEmpty()) {
    text = get_program_text();
  } else {
    QString pc = drive_path_to_pc_path(name);
    if (error_flag) return;
    // The name is tried as written first and with the extension second, so "notes.txt" is found as
    // it stands and "demo" finds demo.bas.
    if (path_kind(pc) != 1) {
      pc = drive_path_to_pc_path(add_bas_extension(name));
      if (error_flag) return;
    }
    // Stays 0 when neither name is a file, so one test below covers a missing file and a failed
    // read.
    int loaded = 0;
    if (path_kind(pc) == 1) text = read_text_file(pc, loaded);
    if (!loaded) {
      raise_error(QStringLiteral("File not found: ") + name);
      return;
    }
  }
  print_text_lines(channel, text);
}

static void save_command() {
  if (accept_keyword(QStringLiteral("IMAGE"))) return save_image_command(rest_of_statement());
  // These words are caught before the file name is evaluated, since they would otherwise be read
  // as part of a string expression.
  for (const char* form : {"COMPRESSED", "DATA", "CONTEXT", "PERSISTENT", "PNG"})
    if (accept_keyword(QString::fromLatin1(form))) {
      raise_error(QStringLiteral("That SAVE is not simulated yet (SAVE file$ and SAVE IMAGE are)"));
      return;
    }
  const QString name = add_bas_extension(evaluate_string_expression());
  raise_syntax_error();
  if (error_flag) return;
  const QString pc = drive_path_to_pc_path(name);
  if (error_flag) return;
  // Taken once, so the file, the record of what was saved and the reported size all speak of the
  // same text.
  const QString text = get_program_text();
  if (!write_text_file(pc, text)) {
    raise_error(QStringLiteral("Cannot write ") + name);
    return;
  }
  // Only the user at the prompt names the untitled program's file; a
  // program that saves a copy of itself leaves the code window untitled.
  if (at_prompt && program_file.isEmpty()) program_saved_as(pc, text);
  add_activity_line(QStringLiteral("SAVE ") + name + QStringLiteral(" (") + size_text(text) + u')');
  refresh_pico_device_window();
}

static void load_command() {
  static const struct {
    const char* word;
    const char* extension;
  } image_forms[] = {{"IMAGE", "bmp"}, {"BMP", "bmp"}, {"JPG", "jpg"}, {"PNG", "png"}};
  for (const auto& form : image_forms)
    if (accept_keyword(QString::fromLatin1(form.word)))
      return load_image_command(rest_of_statement(), QString::fromLatin1(form.extension));
  for (const char* form : {"DATA", "CONTEXT", "FONT"})
    if (accept_keyword(QString::fromLatin1(form))) {
      raise_error(QStringLiteral("That LOAD is not simulated yet (LOAD file$ and LOAD BMP / JPG / PNG are)"));
      return;
    }
  const QString given = evaluate_string_expression();
  int run = 0, crunch = 0;
  // The options may come in either order or be repeated. A wrong one sets error_flag, which also
  // ends the loop.
  while (!error_flag && accept_token(',')) {
    if (accept_keyword(QStringLiteral("R"))) run = 1;
    else if (accept_keyword(QStringLiteral("C"))) crunch = 1;
    else raise_error(QStringLiteral("Expected ,R or ,C"));
  }
  raise_syntax_error();
  if (error_flag) return;
  // Loading ends the running program, so inside one only the form that starts the new program is
  // accepted. The test comes before the drive is touched.
  if (!at_prompt && !run) {
    raise_error(QStringLiteral("Invalid in a program: use LOAD file$, R or RUN file$"));
    return;
  }
  DriveProgram file;
  if (!read_drive_program(given, file)) return;
  // A crunched text is no longer the file's: the program stays untitled.
  if (crunch) {
    file.text = crunch_program_text(file.text);
    file.pc_path.clear();
  }
  // The activity line is written only after the load went through; a cancelled question leaves
  // none.
  if (load_program_from_command(file.text, file.pc_path, run, 0, QString()) == 0 && !error_flag)
    add_activity_line(QStringLiteral("LOAD ") + file.name + QStringLiteral(" (") + size_text(file.text) + u')');
}

// RUN [file$] [, cmdline$] (a comma first means no file) and CHAIN
// file$ [, cmdline$].
static bool read_run_arguments(bool name_optional, QString& name, QString& cmdline) {
  // With an optional name, a comma or the end of the statement leaves name empty. CHAIN always
  // evaluates, so a missing name becomes the evaluator's error.
  if (!name_optional || (!at_end_of_statement() && peek_char() != u',')) name = evaluate_string_expression();
  if (!error_flag && accept_token(',')) cmdline = evaluate_string_expression();
  raise_syntax_error();
  return !error_flag;
}

static void run_command() {
  QString name, cmdline;
  if (!read_run_arguments(true, name, cmdline)) return;
  // RUN "" takes this way too. The text is not replaced, so there is no question about saving
  // changes.
  if (name.isEmpty()) {
    stop_for_command(QStringLiteral("Restarting"));
    deferred_action = restart_run;
    // Set even though it is 0, so that the value of an earlier CHAIN does not carry over to this
    // restart.
    deferred_keep_variables = 0;
    pending_cmdline = cmdline;
    return;
  }
  DriveProgram file;
  if (!read_drive_program(name, file)) return;
  if (load_program_from_command(file.text, file.pc_path, 1, 0, cmdline) == 0 && !error_flag)
    add_activity_line(QStringLiteral("RUN ") + file.name);
}

static void chain_command() {
  if (at_prompt) {
    raise_error(QStringLiteral("CHAIN is used inside a program (use RUN at the command prompt)"));
    return;
  }
  QString name, cmdline;
  if (!read_run_arguments(false, name, cmdline)) return;
  DriveProgram file;
  if (!read_drive_program(name, file)) return;
  // The two ones are run and keep: the new program starts at once and finds the variables and the
  // VAR SAVE data of the old one.
  if (load_program_from_command(file.text, file.pc_path, 1, 1, cmdline) == 0 && !error_flag)
    add_activity_line(QStringLiteral("CHAIN ") + file.name + QStringLiteral(" (variables kept)"));
}

static void edit_command() {
  if (!at_prompt) {
    raise_error(QStringLiteral("EDIT inside a running program is not simulated yet (use it in the command box)"));
    return;
  }
  accept_keyword(QStringLiteral("FILE"));
  QString given;
  if (!at_end_of_statement()) given = evaluate_string_expression();
  raise_syntax_error();
  if (error_flag) return;
  if (!given.isEmpty()) {
    DriveProgram file;
    bool missing = false;
    // A missing file passes here with empty text, so EDIT of a new name opens an empty program.
    if (!read_drive_program(given, file, true, missing)) return;
    // Asked before the stop, so a Cancel leaves a running program alone.
    if (!ask_save_changes()) {
      console_add_line(QStringLiteral("EDIT cancelled: the program was kept"));
      return;
    }
    stop_for_command(QStringLiteral("Stopped"));
    // The path is set even when the file does not exist yet, which lets a later Save write to it.
    put_program_text(file.text, file.pc_path);
    delete_savedvars();
    reset_machine_state();
    if (missing)
      console_add_line(file.name + QStringLiteral(" is a new file: File > Save (Ctrl+S) writes it to drive A:"));
    add_activity_line(QStringLiteral("EDIT ") + file.name);
  }
  // Without a file name this is all EDIT does: nothing is stopped, asked or cleared.
  deferred_action = focus_code_editor;
}

static void autosave_command() {
  int crunch = 0, append = 0;
  for (;;) {
    // The options may come in any order and number; N is read and changes nothing.
    if (accept_keyword(QStringLiteral("CRUNCH")) || accept_keyword(QStringLiteral("C"))) crunch = 1;
    else if (accept_keyword(QStringLiteral("APPEND"))) append = 1;
    else if (!accept_keyword(QStringLiteral("N"))) break;
  }
  raise_syntax_error();
  if (error_flag || refuse_outside_prompt(QStringLiteral("AUTOSAVE"))) return;
  open_autosave_window(crunch, append);
}

static void update_command() {
  if (!accept_keyword(QStringLiteral("FIRMWARE"))) {
    raise_error(QStringLiteral("Expected UPDATE FIRMWARE"));
    return;
  }
  raise_syntax_error();
  if (error_flag || refuse_outside_prompt(QStringLiteral("UPDATE FIRMWARE"))) return;
  stop_for_command(QStringLiteral("Stopped"));
  enter_bootsel_mode();
  // stop_for_command returns early when there is no run to end, without finishing a PRINT line
  // left open by ";" or ",". It is finished here so the messages start on their own line.
  flush_console_line();
  console_add_line(QStringLiteral("The Pico restarts in BOOTSEL mode (firmware update): MMBasic is not running."));
  console_add_line(QStringLiteral("Use Copy UF2 File or Reset in the Pico Device window."));
  add_activity_line(QStringLiteral("UPDATE FIRMWARE: BOOTSEL mode, the RPI-RP2 drive waits for a .uf2 file"));
  show_pico_device_window(1);
  set_status_text(QStringLiteral("BOOTSEL mode - see the Pico Device window"));
}

static void cpu_sleep() {
  if (at_prompt) {
    raise_error(QStringLiteral("CPU SLEEP can't be used in the command box"));
    return;
  }
  const double seconds = evaluate_number();
  raise_syntax_error();
  if (error_flag) return;
  // Read once, so the limit test and the sum below use the same time and the sum cannot overflow.
  const int64_t now = milliseconds_now();
  // Rounds to whole milliseconds: 2.5 gives 2500 and 0.0004 gives 0, a sleep that ends at the next
  // slice.
  const double ms = std::round(seconds * 1000.0);
  // NaN fails both comparisons; a value past the clock's range cannot be
  // converted to a deadline.
  if (!(ms >= 0) || !(ms < static_cast<double>(std::numeric_limits<int64_t>::max() - now))) {
    raise_error(QStringLiteral("Number out of bounds"));
    return;
  }
  pause_until = now + static_cast<int64_t>(ms);
  // State 2 makes run_slice run no statement until pause_until has come or an interrupt is due.
  // step_statement still moves on to the next statement, so the program continues after the sleep
  // and does not repeat it.
  run_state = 2;
}

static void cpu_command() {
  if (accept_keyword(QStringLiteral("RESTART"))) {
    raise_syntax_error();
    if (error_flag) return;
    stop_for_command(QStringLiteral("CPU RESTART"));
    // Set after the stop and read later, when the main loop carries out the deferred restart.
    pending_reset_cause = QStringLiteral("Restart");
    deferred_action = restart_pico;
    return;
  }
  if (accept_keyword(QStringLiteral("SLEEP"))) return cpu_sleep();
  raise_error(QStringLiteral("Expected CPU RESTART or CPU SLEEP n"));
}

void prompt_command(const QString& keyword, const QString& rest) {
  // The handlers take no parameters, so the scan text must be in place before one is called.
  set_scan_text(rest);
  static const struct {
    const char* word;
    void (*handler)();
  } commands[] = {{"NEW", new_command},   {"LIST", list_command},       {"SAVE", save_command},
                  {"LOAD", load_command}, {"RUN", run_command},         {"CHAIN", chain_command},
                  {"EDIT", edit_command}, {"AUTOSAVE", autosave_command}, {"UPDATE", update_command},
                  {"CPU", cpu_command}};
  for (const auto& command : commands)
    if (text_is_keyword(keyword, QString::fromLatin1(command.word))) return command.handler();
  // Reached only when no word of the table matches the keyword.
  raise_not_simulated(keyword);
}

void reset_program_commands() {
  // Returns the AUTOSAVE options to off; an open window is not touched here.
  autosave_crunch = 0;
  autosave_append = 0;
}

}  // namespace tarvelo
