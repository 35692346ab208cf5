#pragma once
// Runs whole programs through the main loop's event machinery, for the
// tests of SUB and FUNCTION calls.
#include <initializer_list>
#include <string>
#include "environment/main_loop.h"
#include "platform/events.h"
#include "run_fixture.h"

namespace tarvelo_test {

struct CallsFixture : RunFixture {
  void SetUp() override {
    RunFixture::SetUp();
    tarvelo::reset_events();
    tarvelo::reset_main_loop();
  }
  void TearDown() override {
    tarvelo::reset_events();
    tarvelo::reset_main_loop();
    RunFixture::TearDown();
  }

  // The run's output joined by "|", and "!" + the error message when it
  // ended in one.
  std::string run_lines(std::initializer_list<const char*> program) {
    run_program(program);
    QStringList out = lines();
    const QString& status = tarvelo::status_text;
    if (status.startsWith(QStringLiteral("Error in "))) out << u'!' + status.mid(status.indexOf(QStringLiteral(": ")) + 2);
    return out.join(u'|').toStdString();
  }
};

}  // namespace tarvelo_test
