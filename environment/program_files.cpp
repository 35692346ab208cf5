// The program's file life: open, save, save as, close, new, a program that a
// command loads, the question before unsaved changes are lost, and the check
// for a file changed or removed on disk. Decoding is the interpreter's text
// readers'; the editor itself is the code window's.

#include "environment/program_files.h"
#include <algorithm>
#include <QStringList>
#include "environment/code_window.h"
#include "environment/console_window.h"
#include "environment/debugger.h"
#include "environment/module_scan.h"
#include "environment/program_check.h"
#include "environment/recent_files.h"
#include "environment/status_bar.h"
#include "environment/tool_windows.h"
#include "environment/watches.h"
#include "environment/windows.h"
#include "interpreter/program.h"
#include "interpreter/run.h"
#include "interpreter/saved_variables.h"
#include "interpreter/text_files.h"
#include "platform/desktop.h"
#include "platform/dialogs.h"
#include "platform/files.h"

namespace tarvelo {

// Empty for an untitled program; save_program then goes through save_program_as, and the disk
// check does nothing.
QString program_file;
// What file_signature gave at the last load or save. Empty switches the disk check off until a
// load or save sets it again.
QString program_file_signature;
// Held at 1 while a disk check has its message box open, so a check arriving in that time returns
// at once instead of asking twice.
int disk_check_busy = 0;
// Set when the user declines to reload a file changed on disk; mark_saved and empty_program clear
// it.
int program_differs_from_disk = 0;

// Either flag is enough: text the user never edited still counts as unsaved when the file on disk
// has become different.
bool program_unsaved() { return program_modified != 0 || program_differs_from_disk != 0; }

// The input must have bare LF line ends: every LF gains a CR, so a CRLF passed in would come out
// as CR CR LF. Text from elsewhere goes through normalise_line_ends first, as in put_program_text.
static QString with_crlf(const QString& lf_text) {
  QString text = lf_text;
  text.replace(u'\n', QStringLiteral("\r\n"));
  return text;
}

// The editor's text becomes what is on disk.
static void mark_saved(const QString& lf_text) {
  saved_text = lf_text;
  program_modified = 0;
  program_differs_from_disk = 0;
}

// Modification time and size joined by a slash, for example "1700000000/512". Signatures are only
// compared for equality, so an older time counts as a change too. An empty result means no path or
// a file that could not be queried, which the disk check treats as a missing file.
QString file_signature(const QString& path) {
  int64_t modified_ns = 0, size = 0;
  if (path.isEmpty() || !file_time_and_size(path, modified_ns, size)) return QString();
  return QString::number(modified_ns) + u'/' + QString::number(size);
}

// 1 lets the caller go on and discard the text, 0 means stay. After Yes the result is that of the
// save, so a cancelled file dialog or a failed write also keeps the program.
int ask_save_changes() {
  if (!program_unsaved()) return 1;
  int answer = show_message_box(box_yes_no_cancel, box_title(QString()),
                                QStringLiteral("Save changes to the program first?"));
  if (answer == answer_yes) return save_program();
  return answer == answer_no ? 1 : 0;
}

// On failure the editor, the saved variables and the signature stay as they were. On success
// program_file is still left to the caller, because a reload keeps the same name.
int read_program_file(const QString& path) {
  int loaded = 0;
  QString text = read_text_file(path, loaded);
  if (!loaded) {
    show_message_box(box_error, box_title(QString()), QStringLiteral("Cannot open ") + path);
    return 0;
  }
  set_editor_text(with_crlf(text));
  // VAR SAVE data belongs to the program that was there before.
  delete_savedvars();
  // The text is read back from the editor rather than taken from the file, so saved_text has the
  // same form as what get_program_text returns later.
  mark_saved(get_program_text());
  program_file_signature = file_signature(path);
  return 1;
}

// The question comes before the read because the read replaces the editor's text. program_file
// changes only once the read has succeeded, so a file that cannot be opened leaves the current
// program and its name in place.
void open_program_file(const QString& path) {
  if (run_state != 0) return;
  if (!ask_save_changes()) return;
  if (!read_program_file(path)) return;
  program_file = path;
  update_title();
  clear_all_breakpoints();
  reset_machine_state();
  scan_used_modules();
  add_recent_file(path);
  clear_console();
  auto_open_modules();
  // Only the bounded declarations pass runs: opening never runs program code.
  reset_interpreter_state();
  set_status_text(QStringLiteral("Loaded ") + file_name_of(path) + QStringLiteral(" - press Run (F5)"));
}

// Writes the editor's text to path; on success path is the program's file.
static int write_program_to(const QString& path) {
  // Taken once, so the text written and the text remembered as saved are the same.
  QString text = get_program_text();
  if (!save_text_file(path, with_crlf(text))) {
    set_status_text(QStringLiteral("Cannot write ") + path);
    show_message_box(box_error, box_title(QString()), QStringLiteral("Cannot write ") + path);
    return 0;
  }
  program_saved_as(path, text);
  set_status_text(QStringLiteral("Saved ") + file_name_of(path));
  return 1;
}

int save_program_file() {
  if (program_file.isEmpty()) return 0;
  return write_program_to(program_file);
}

// 1 when the program was written, 0 when the dialog was cancelled or the write failed;
// ask_save_changes passes this on.
int save_program() { return program_file.isEmpty() ? save_program_as() : save_program_file(); }

int save_program_as() {
  QString name = request_save_file(QStringLiteral("Save MMBasic program"), program_file,
                                   QStringLiteral("MMBasic programs (*.bas)|*.bas|All files (*.*)|*.*"));
  if (name.isEmpty()) return 0;
  // Only a name without any dot gets the extension: "blink" becomes "blink.bas", while "blink.v2"
  // stays as typed.
  if (file_name_of(name).indexOf(u'.') < 0) name += QStringLiteral(".bas");
  // The program keeps its old name until the new file is written.
  if (!write_program_to(name)) return 0;
  add_recent_file(name);
  return 1;
}

// The common part of Close and New: an empty, untitled program.
static void empty_program() {
  set_editor_text(QString());
  saved_text.clear();
  program_file.clear();
  program_file_signature.clear();
  program_modified = 0;
  program_differs_from_disk = 0;
  update_title();
  clear_all_breakpoints();
}

// 1 means the program is still open, 0 that it was closed, the reverse of the sense used by
// ask_save_changes.
int close_program_file() {
  if (run_state != 0) {
    set_status_text(QStringLiteral("Stop the program before closing the file"));
    return 1;
  }
  if (!ask_save_changes()) return 1;
  // Taken before empty_program clears program_file, since the status text still needs it.
  QString old_name = file_name_of(program_file);
  empty_program();
  mark_current_line(0);
  clear_problem_markers();
  reset_machine_state();
  reset_panes();
  scan_used_modules();
  set_status_text(old_name.isEmpty() ? QStringLiteral("Closed") : QStringLiteral("Closed ") + old_name);
  return 0;
}

// Returns 0 when the new program is in place and 1 when a run or the user's answer prevented it,
// like close_program_file.
int new_untitled_program() {
  if (run_state != 0) return 1;
  if (!ask_save_changes()) return 1;
  empty_program();
  reset_machine_state();
  reset_panes();
  scan_used_modules();
  set_status_text(QStringLiteral("New program"));
  return 0;
}

// Replaces the program without asking and leaves VAR SAVE data alone; load_program_text adds both
// around it. With an empty path the program becomes untitled and the disk check is off.
void put_program_text(const QString& text, const QString& path) {
  set_editor_text(with_crlf(normalise_line_ends(text)));
  mark_saved(get_program_text());
  program_file = path;
  program_file_signature = file_signature(path);
  update_title();
  clear_all_breakpoints();
  mark_current_line(0);
  scan_used_modules();
}

int load_program_text(const QString& text, const QString& path) {
  if (!ask_save_changes()) return 0;
  put_program_text(text, path);
  // VAR SAVE data belongs to the program that was there before.
  delete_savedvars();
  return 1;
}

// Unlike new_untitled_program this asks nothing and does not refuse during a run: it stops the
// program first, then drops the unsaved text.
void new_program() {
  stop_for_command(QStringLiteral("Stopped"));
  empty_program();
  delete_savedvars();
  mark_current_line(0);
  reset_machine_state();
  scan_used_modules();
}

// Must be called after the file is written: the signature is read from the disk here, and an
// earlier one would make the program's own save look like an outside change.
void program_saved_as(const QString& path, const QString& lf_text) {
  program_file = path;
  program_file_signature = file_signature(path);
  mark_saved(lf_text);
  update_title();
}

void reset_panes() {
  clear_console();
  hide_tool_windows_for_new_program();
  for (int row = 0; row < 3; ++row) clear_watch_row(row);
  read_watch_rows();
}

// ---- changed on disk ---------------------------------------------------

static int64_t caret_editor_line() {
  if (control_kind(control_code_editor_control) != control_code_editor) return 0;
  constexpr unsigned get_current_pos = 2008, line_from_position = 2166;
  intptr_t position = code_editor_message(control_code_editor_control, get_current_pos);
  return code_editor_message(control_code_editor_control, line_from_position, static_cast<uintptr_t>(position));
}

static void reload_changed_file(const QString& name) {
  QList<int64_t> breakpoint_lines;
  int64_t lines = editor_line_count();
  for (int64_t line = 1; line <= lines; ++line)
    if (has_breakpoint(line)) breakpoint_lines << line;
  int64_t caret_line = caret_editor_line();
  if (!read_program_file(program_file)) return;
  update_title();
  clear_problem_markers();
  lines = editor_line_count();
  for (int64_t line : breakpoint_lines)
    if (line <= lines) set_breakpoint_marker(line, 1);
  show_problem_line(std::min(caret_line, lines - 1));
  set_status_text(QStringLiteral("Reloaded ") + name);
}

static void ask_about_changed_file(const QString& name, const QString& signature) {
  // Stored before asking, so after No the same version on disk is not asked about again, while a
  // later change still is.
  program_file_signature = signature;
  QString question = name + QStringLiteral(" has been changed outside Tarvelo.\n\nReload it?");
  if (program_unsaved()) question += QStringLiteral("\n\nWarning: your unsaved changes in Tarvelo will be lost.");
  int answer = show_message_box(box_yes_no, box_title(QStringLiteral("File changed")), question, icon_warning);
  if (answer == answer_yes) return reload_changed_file(name);
  // The editor now holds something other than the file, so closing or opening another program must
  // ask first, even if nothing was typed.
  program_modified = 1;
  program_differs_from_disk = 1;
  update_title();
  set_status_text(name + QStringLiteral(" was changed outside Tarvelo - not reloaded"));
}

// Does nothing during a run, so a reload never replaces the text of a running program.
void check_file_changed_on_disk() {
  if (program_file.isEmpty() || program_file_signature.isEmpty() || run_state != 0 || disk_check_busy) return;
  QString signature = file_signature(program_file);
  if (signature == program_file_signature) return;
  disk_check_busy = 1;
  QString name = file_name_of(program_file);
  if (signature.isEmpty()) {
    // Forgetting the signature makes the warning come once.
    program_file_signature.clear();
    set_status_text(name + QStringLiteral(" is no longer on the disk - Save will create it again"));
    show_message_box(box_warning, box_title(QString()),
                     name + QStringLiteral(" has been deleted or moved outside Tarvelo.\n"
                                           "The code is still here: use Save to write it back."));
  } else {
    ask_about_changed_file(name, signature);
  }
  disk_check_busy = 0;
}

void reset_program_files() {
  // saved_text and program_modified are kept with the editor but describe
  // this file's program: a fresh start has nothing unsaved.
  saved_text.clear();
  program_modified = 0;
  program_file.clear();
  program_file_signature.clear();
  disk_check_busy = 0;
  program_differs_from_disk = 0;
}

}  // namespace tarvelo
