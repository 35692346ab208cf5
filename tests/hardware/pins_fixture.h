#pragma once
// A clean interpreter and simulated board, on the virtual clock: the pins
// all OFF, no voltages, nothing prescanned.
#include "hardware/hardware_use.h"
#include "hardware/pin_io.h"
#include "hardware/pin_panel.h"
#include "hardware/pins.h"
#include "interpreter/run_fixture.h"
#include "interpreter/statement_message.h"

namespace tarvelo_test {

struct PinsFixture : RunFixture {
  void SetUp() override {
    RunFixture::SetUp();
    tarvelo::reset_pins();
    tarvelo::clear_analogue_voltages();
    tarvelo::reset_pin_panel();
    tarvelo::reset_hardware_use();
  }
  void TearDown() override {
    tarvelo::run_state = 0;
    tarvelo::reset_pins();
    tarvelo::clear_analogue_voltages();
    RunFixture::TearDown();
  }

  // Runs one statement as the command box would hand it over; gives the
  // error it raised, or "".
  static std::string statement_error(const QString& text) { return statement_message(text); }

  // The value of an expression that must raise no error.
  static double number_of(const QString& expression) {
    tarvelo::clear_error();
    double value = tarvelo::evaluate_number_text(expression);
    EXPECT_EQ(tarvelo::error_flag, 0) << expression.toStdString() << ": " << tarvelo::error_message.toStdString();
    return value;
  }
  // The message an expression raises, or "".
  static std::string expression_error(const QString& expression) {
    tarvelo::clear_error();
    tarvelo::evaluate_number_text(expression);
    std::string message = tarvelo::error_flag ? tarvelo::error_message.toStdString() : std::string();
    tarvelo::clear_error();
    return message;
  }
};

}  // namespace tarvelo_test
