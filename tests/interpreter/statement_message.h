#pragma once
#include <string>
#include <QString>
#include "interpreter/errors.h"
#include "interpreter/executor.h"

namespace tarvelo_test {

// Runs one statement text at the current level; the message it raised, or
// "", with the error cleared.
inline std::string statement_message(const QString& text) {
  tarvelo::clear_error();
  tarvelo::execute_statement(text);
  std::string message = tarvelo::error_flag ? tarvelo::error_message.toStdString() : std::string();
  tarvelo::clear_error();
  return message;
}

}  // namespace tarvelo_test
