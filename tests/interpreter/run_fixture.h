/*
 * Lets a test start a program and drive it to its end without real waiting. start() puts the text
 * in the editor and begins the run; finish() then repeats run_slice() until run_state is 0, moving
 * the virtual clock over pauses (state 2) and feeding queued answers to waiting input (state 3).
 * Tests that look at a run midway call start() and run_slice() themselves.
 */
#pragma once
#include <deque>
#include <gtest/gtest.h>
#include "environment/boards.h"
#include "environment/debugger.h"
#include "environment/watches.h"
#include "evaluator_fixture.h"
#include "environment/code_window.h"
#include "environment/program_check.h"
#include "environment/status_bar.h"
#include "interpreter/block_match.h"
#include "interpreter/builtins.h"
#include "interpreter/calls.h"
#include "interpreter/console.h"
#include "interpreter/control_flow.h"
#include "interpreter/declarations.h"
#include "interpreter/errors.h"
#include "interpreter/evaluator.h"
#include "interpreter/executor.h"
#include "interpreter/files.h"
#include "interpreter/immediate.h"
#include "interpreter/interrupts.h"
#include "interpreter/print_input.h"
#include "interpreter/program.h"
#include "interpreter/program_commands.h"
#include "interpreter/run.h"
#include "interpreter/scanner.h"
#include "interpreter/simulated_clock.h"
#include "interpreter/variables.h"
#include "platform/clock.h"
#include "platform/dialogs.h"

namespace tarvelo_test {

// A whole run from a clean interpreter, on the virtual clock, with every
// message box answered by script.
struct RunFixture : EvaluatorFixture {
  // Taken from the front, one for each time input waits; a test fills it before finish().
  std::deque<QString> answers;

  void SetUp() override {
    using namespace tarvelo;
    EvaluatorFixture::SetUp();
    reset_dialogs();
    scripted_boxes = 1;
    step_mode = 0;
    ide_trace = 0;
    watches_active = 0;
    clock_offset = 0;
    status_text.clear();
    status_last_output.clear();
    set_editor_text(QString());
    use_virtual_clock(100000);
  }
  // The clock and the box mode are globals, so they are handed back for tests that use other
  // fixtures.
  void TearDown() override {
    tarvelo::use_real_clock();
    tarvelo::scripted_boxes = 0;
  }

  // Lines joined by LF make the program; it runs until it ends or needs an
  // answer that is not there.
  void run_program(std::initializer_list<const char*> lines) {
    QString text;
    for (const char* line : lines) text += QString::fromUtf8(line) + u'\n';
    start(text);
    finish();
  }

  void start(const QString& text) {
    tarvelo::set_editor_text(text);
    tarvelo::run_or_continue();
  }

  // Drives the slices; waits move the virtual clock to their end.
  void finish(int max_slices = 100000) {
    using namespace tarvelo;
    // The slice limit keeps a program that does not end from hanging the test; the run is then
    // left as it stands.
    for (int i = 0; i < max_slices && run_state != 0; ++i) {
      if (run_state == 3) {
        // The run stays in state 3, so a test can look at the waiting input or stop it.
        if (answers.empty()) return;
        console_input_text = answers.front();
        answers.pop_front();
        submit_console_input();
        continue;
      }
      // With the clock at 100000 and pause_until at 100500 this moves it by 500, so the next slice
      // finds the pause over.
      if (run_state == 2 && milliseconds_now() < pause_until)
        advance_virtual_clock(pause_until - milliseconds_now());
      run_slice();
    }
  }

  static QStringList lines() { return tarvelo::console_lines; }

  // Looks in level 0 under the stored key, which is in capitals. A missing variable gives -12345,
  // so a comparison fails instead of reading through null.
  static double global_number(const QString& key) {
    tarvelo::VariableRecord* record = tarvelo::find_variable_in_level(0, key);
    return record ? record->number : -12345;
  }
  static QString global_text(const QString& key) {
    tarvelo::VariableRecord* record = tarvelo::find_variable_in_level(0, key);
    return record ? record->text : QStringLiteral("<none>");
  }
};

}  // namespace tarvelo_test
