#pragma once
#include <QStringList>
#include "interpreter/immediate.h"
#include "interpreter/run_fixture.h"
#include "network/log_replay.h"
#include "network/messages.h"
#include "network/network_log.h"
#include "network/network_reset.h"
#include "network/wifi.h"

namespace tarvelo_test {

// A clean interpreter and a fresh network (the built-in networks, joined
// to "Tarvelo"), on a WebMite, on the virtual clock.
struct NetworkFixture : RunFixture {
  void SetUp() override {
    RunFixture::SetUp();
    tarvelo::reset_network();
    tarvelo::board_name = QStringLiteral("WebMiteRP2040");
  }
  void TearDown() override {
    tarvelo::run_state = 0;
    tarvelo::at_prompt = 0;
    tarvelo::reset_network();
    RunFixture::TearDown();
  }

  static QStringList wifi_lines() { return tarvelo::wifi_log_lines_without_stamps(); }
  // The Messages log's texts without their times.
  static QStringList message_lines() {
    QStringList texts;
    for (const QString& line : tarvelo::log_lines(tarvelo::messages_log)) texts << line.section(u' ', 1);
    return texts;
  }
  // A run in progress, as far as message delivery can tell.
  static void pretend_running() { tarvelo::run_state = 1; }
};

}  // namespace tarvelo_test
