// The AUTOSAVE window: its controls, and what Save, Save and Run and Cancel
// do with the text typed into it.

#include "environment/autosave_window.h"
#include "environment/code_window.h"
#include "environment/main_loop.h"
#include "environment/module_scan.h"
#include "environment/numbers.h"
#include "environment/program_files.h"
#include "environment/status_bar.h"
#include "interpreter/console.h"
#include "interpreter/program_commands.h"
#include "interpreter/program.h"
#include "interpreter/run.h"
#include "interpreter/saved_variables.h"
#include "interpreter/text_files.h"
#include "environment/windows.h"
#include "platform/control_rows.h"
#include "platform/desktop.h"

namespace tarvelo {

namespace {

// Takes a program typed or pasted into the AUTOSAVE window and makes it the program in memory, or
// adds it to the end. open_autosave_window stores the two options and empties the editor;
// autosave_finish later reads both, so the options must stay unchanged while the window is open.
// Save and Run doesn't start the program itself but leaves the request in deferred_action.
const ControlRow autosave_control_rows[] = {
    {control_autosave_help, control_label, "", 10, 8, 620, 36},
    {control_autosave_editor, control_editor, "", 10, 48, 620, 346},
    {control_autosave_save, control_button, "Save (F1)", 10, 404, 140, 26},
    {control_autosave_save_and_run, control_button, "Save and Run (F2)", 156, 404, 140, 26},
    {control_autosave_cancel, control_button, "Cancel (Esc)", 490, 404, 140, 26},
};

const QString cancelled_text = QStringLiteral("AUTOSAVE cancelled: program memory unchanged");

// The program with the new text after it, on a line of its own.
void append_to_program(const QString& text) {
  QString program = get_program_text();
  // The line end is added only where it is missing: "A" and "B" become "A\nB", while an empty
  // program gets no blank first line.
  if (!program.isEmpty() && !program.endsWith(u'\n')) program += u'\n';
  program += text;
  // Counts on bare line feeds: a CR LF already in the text would become CR CR LF.
  program.replace(u'\n', QStringLiteral("\r\n"));
  set_editor_text(program);
  note_code_edit();
  update_title();
  scan_used_modules();
}

}  // namespace

void create_autosave_window() {
  if (!window_exists(window_autosave)) return;
  make_control_rows(window_autosave, autosave_control_rows);
}

void open_autosave_window(int crunch, int append) {
  autosave_crunch = crunch ? 1 : 0;
  autosave_append = append ? 1 : 0;
  QString help = QStringLiteral("Paste or type the program, then Save (F1). Save and Run = F2, Cancel = Esc.");
  // The options go on the label's second line, so the whole text shows.
  if (autosave_crunch || autosave_append) help += u'\n';
  if (autosave_crunch) help += QStringLiteral("  CRUNCH: comments and blank lines are taken out.");
  if (autosave_append) help += QStringLiteral("  APPEND: added to the end of the program.");
  set_control_text(control_autosave_help, help);
  set_control_text(control_autosave_editor, QString());
  show_window(window_autosave, 1);
  activate_window(window_autosave);
  focus_control(control_autosave_editor);
}

void autosave_finish(int how) {
  // A second call, once the window is hidden, does nothing, so the text can't be saved twice.
  if (!window_shown(window_autosave)) return;
  // Taken on Cancel too, but used only after the test of how.
  QString text = normalise_line_ends(control_text(control_autosave_editor));
  show_window(window_autosave, 0);
  activate_window(window_main);
  if (how == 0) {
    console_add_line(cancelled_text);
    return;
  }
  // Crunched before it is joined on, so with APPEND the program already in memory keeps its
  // comments and blank lines.
  if (autosave_crunch) text = crunch_program_text(text);
  if (autosave_append) {
    stop_for_command(QStringLiteral("Stopped"));
    append_to_program(text);
  } else {
    // Asked before the stop, so a Cancel leaves a running program alone.
    if (!ask_save_changes()) {
      console_add_line(cancelled_text);
      return;
    }
    stop_for_command(QStringLiteral("Stopped"));
    put_program_text(text, QString());
    // A replaced program also loses its saved variables and the machine state; an appended one
    // keeps both.
    delete_savedvars();
    reset_machine_state();
  }
  // The size of the whole program, so after an APPEND it counts the earlier text as well.
  const QString size = QString::number(saved_text_size(get_program_text()));
  console_add_line(QStringLiteral("Saved ") + size + QStringLiteral(" bytes"));
  add_activity_line(QStringLiteral("AUTOSAVE (") + size + QStringLiteral(" bytes)"));
  if (how == 2) {
    // Run with fresh variables and no command line left from an earlier run. Only a plain Save
    // resets the interpreter here.
    deferred_action = restart_run;
    deferred_keep_variables = 0;
    pending_cmdline.clear();
  } else {
    reset_interpreter_state();
  }
}

}  // namespace tarvelo
