#pragma once
#include <optional>
#include <gtest/gtest.h>
#include "environment/boards.h"
#include "interpreter/arrays.h"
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

  static void declare_array(const QString& name, int64_t kind, int64_t upper_1, int64_t upper_2 = -1,
                            int64_t level = 0) {
    tarvelo::VariableRecord* header = tarvelo::create_variable(level, name + "()", kind, name.endsWith('%'));
    tarvelo::set_array_shape(level, *header, name, upper_2 < 0 ? 1 : 2, upper_1, upper_2 < 0 ? 0 : upper_2);
  }

  // Stores into the element (or scalar) of that key as a program's store
  // does, making it.
  static void store(int64_t level, const QString& key, double number) {
    tarvelo::ValueRecord value;
    tarvelo::set_number_value(value, number);
    tarvelo::store_variable_by_name(level, key, 0, 0, value);
  }
  static void store(int64_t level, const QString& key, const QString& text) {
    tarvelo::ValueRecord value;
    tarvelo::set_string_value(value, text);
    tarvelo::store_variable_by_name(level, key, 1, 0, value);
  }

  // The entry of key as the store lists it (a made element under its key
  // NAME(i) or NAME(i,j)); none when it lists none.
  static std::optional<tarvelo::VariableRecord> entry(int64_t level, const QString& key) {
    tarvelo::VariableRecord record;
    if (!tarvelo::listed_entry(level, key, record)) return std::nullopt;
    return record;
  }
};

}  // namespace tarvelo_test
