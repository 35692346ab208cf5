#pragma once
#include <gtest/gtest.h>
#include <vector>
#include "environment/boards.h"
#include "interpreter/block_match.h"
#include "interpreter/calls.h"
#include "interpreter/control_flow.h"
#include "interpreter/declarations.h"
#include "interpreter/errors.h"
#include "interpreter/evaluator.h"
#include "interpreter/executor.h"
#include "interpreter/program.h"
#include "interpreter/run.h"
#include "interpreter/scanner.h"
#include "interpreter/variables.h"

namespace tarvelo_test {

// Loads a program, matches its blocks and steps its statements the way the
// run loop does. A statement "MARK expression" records the expression's
// value, so a test can see which statements ran and in what order.
struct FlowFixture : ::testing::Test {
  std::vector<double> marks;

  void SetUp() override {
    using namespace tarvelo;
    reset_errors();
    reset_scanner();
    reset_evaluator();
    reset_program_store();
    reset_executor();
    reset_calls();
    reset_variables();
    reset_block_match();
    reset_control_flow();
    reset_declarations();
    run_state = 0;
    block_jump = entered_by_jump = 0;
    board_lists_loaded = 0;
    board_commands.clear();
    board_functions.clear();
    current_statement = next_statement = 0;
    marks.clear();
  }

  // The message of the first structure fault, "" when the program matches.
  static std::string prepare(const QString& program) {
    tarvelo::load_program(program);
    int ok = tarvelo::match_blocks();
    EXPECT_EQ(ok != 0, tarvelo::block_fault_message.isEmpty());
    std::string message = tarvelo::block_fault_message.toStdString();
    tarvelo::clear_error();
    return message;
  }

  // Runs the prepared program to its end; gives the pending error's message
  // ("" when none).
  std::string run(int64_t max_steps = 100000) {
    using namespace tarvelo;
    run_state = 1;
    current_statement = 1;
    for (int64_t step = 0; step < max_steps; ++step) {
      if (current_statement < 1 || current_statement > statement_count || run_state != 1) break;
      next_statement = current_statement + 1;
      entered_by_jump = block_jump;
      block_jump = 0;
      const QString text = statement_table[current_statement].statement_text;
      if (text.startsWith(QStringLiteral("MARK "))) {
        marks.push_back(evaluate_number_text(text.mid(5)));
      } else {
        execute_statement(text);
      }
      if (error_flag) return error_message.toStdString();
      current_statement = next_statement;
    }
    run_state = 0;
    return std::string();
  }

  // A fresh state, then the program prepared and run.
  std::string run_program(const QString& program) {
    SetUp();
    std::string fault = prepare(program);
    if (!fault.empty()) return "structure: " + fault;
    return run();
  }

  struct ProgramMessage {
    const char* program;
    const char* message;  // "" when the program must run to its end
  };
  void expect_messages(std::initializer_list<ProgramMessage> rows) {
    for (const ProgramMessage& row : rows) EXPECT_EQ(run_program(row.program), row.message) << row.program;
  }

  struct ProgramMarks {
    const char* program;
    std::vector<double> marks;
  };
  void expect_marks(std::initializer_list<ProgramMarks> rows) {
    for (const ProgramMarks& row : rows) {
      EXPECT_EQ(run_program(row.program), "") << row.program;
      EXPECT_EQ(marks, row.marks) << row.program;
    }
  }

  static double global_number(const QString& key) {
    tarvelo::VariableRecord* record = tarvelo::find_variable_in_level(0, key);
    EXPECT_NE(record, nullptr) << key.toStdString();
    return record ? record->number : -999999;
  }
};

}  // namespace tarvelo_test
