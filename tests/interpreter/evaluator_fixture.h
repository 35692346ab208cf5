#pragma once
#include <gtest/gtest.h>
#include "environment/boards.h"
#include "interpreter/block_match.h"
#include "interpreter/calls.h"
#include "interpreter/errors.h"
#include "interpreter/evaluator.h"
#include "interpreter/executor.h"
#include "interpreter/interpreter_reset.h"
#include "interpreter/program.h"
#include "interpreter/scanner.h"
#include "interpreter/variables.h"

namespace tarvelo_test {

// Every piece of state an expression can read starts from its reset.
struct EvaluatorFixture : ::testing::Test {
  void SetUp() override {
    using namespace tarvelo;
    reset_whole_interpreter();
    reset_boards();
  }

  // Evaluates the whole text; anything left unread is a syntax error.
  static tarvelo::ValueRecord evaluate(const QString& text) {
    tarvelo::ValueRecord value;
    tarvelo::set_scan_text(text);
    tarvelo::evaluate_expression(value);
    tarvelo::raise_syntax_error();
    return value;
  }

  static double number(const QString& text) {
    tarvelo::ValueRecord value = evaluate(text);
    EXPECT_EQ(tarvelo::error_flag, 0) << text.toStdString() << ": " << tarvelo::error_message.toStdString();
    EXPECT_EQ(value.kind, 0) << text.toStdString();
    return value.number;
  }

  // The message the text raises ("" when it raises none), with the error cleared.
  static std::string error_of(const QString& text) {
    evaluate(text);
    std::string message = tarvelo::error_flag ? tarvelo::error_message.toStdString() : std::string();
    tarvelo::clear_error();
    tarvelo::reset_evaluator();
    return message;
  }

  static tarvelo::VariableRecord* declare(const QString& key, int64_t kind, int64_t is_integer = 0) {
    return tarvelo::create_variable(0, key, kind, is_integer);
  }

  static void declare_array(const QString& name, int64_t kind, int64_t upper_1, int64_t upper_2 = -1) {
    tarvelo::VariableRecord* header = tarvelo::create_variable(0, name + "()", kind, name.endsWith('%'));
    header->dimensions = upper_2 < 0 ? 1 : 2;
    header->upper_bound_1 = upper_1;
    header->upper_bound_2 = upper_2 < 0 ? 0 : upper_2;
  }
};

}  // namespace tarvelo_test
