// The simulated watchdog: WATCHDOG arms it, the main loop tests its
// deadline once per pass, and when a program lets it run out the program
// stops and the Pico restarts with a watchdog cause. The cause of the last
// restart, which MM.WATCHDOG and MM.INFO(BOOT) read, is kept here too.

#include "hardware/watchdog.h"
#include "environment/main_loop.h"
#include "hardware/hardware_arguments.h"
#include "interpreter/console.h"
#include "interpreter/errors.h"
#include "interpreter/evaluator.h"
#include "interpreter/numeric.h"
#include "interpreter/run.h"
#include "interpreter/scanner.h"
#include "platform/clock.h"

namespace tarvelo {

int64_t watchdog_deadline = 0;
int watchdog_hw = 0;
QString reset_cause = QStringLiteral("Power On");
QString pending_reset_cause;

static void disarm_command() {
  raise_syntax_error();
  if (error_flag) return;
  watchdog_deadline = 0;
}

void watchdog_command(const QString& rest) {
  set_scan_text(rest);
  if (accept_keyword(QStringLiteral("OFF"))) return disarm_command();
  const bool hw = accept_keyword(QStringLiteral("HW"));
  if (hw && accept_keyword(QStringLiteral("OFF"))) return disarm_command();
  const double value = evaluate_number();
  if (error_flag) return;
  raise_syntax_error();
  if (error_flag) return;
  const double ms = round_half_away(value);
  // Written so that NaN fails too; a software timeout has no upper limit.
  if (!(ms >= 1) || (hw && !(ms <= longest_hw_watchdog_ms))) {
    raise_error(hw ? QStringLiteral("WATCHDOG HW: the timeout must be 1 to 8300 ms")
                   : QStringLiteral("WATCHDOG: the timeout must be 1 ms or more"));
    return;
  }
  int64_t deadline = 0;
  if (!hardware_deadline(milliseconds_now(), ms, deadline)) return;
  watchdog_hw = hw ? 1 : 0;
  watchdog_deadline = deadline;
}

void check_watchdog() {
  if (watchdog_deadline == 0 || paused || deferred_action != deferred_none) return;
  if (milliseconds_now() < watchdog_deadline) return;
  watchdog_deadline = 0;
  flush_console_line();
  pending_reset_cause = watchdog_hw ? QStringLiteral("H/W Watchdog") : QStringLiteral("S/W Watchdog");
  stop_for_command(QStringLiteral("Watchdog timeout"));
  deferred_action = restart_pico;
}

void clear_watchdog_deadline() { watchdog_deadline = 0; }

void restart_reset_cause() {
  reset_cause = pending_reset_cause.isEmpty() ? QStringLiteral("Power On") : pending_reset_cause;
  pending_reset_cause.clear();
  clear_watchdog_deadline();
}

void reset_watchdog() {
  watchdog_deadline = 0;
  watchdog_hw = 0;
  reset_cause = QStringLiteral("Power On");
  pending_reset_cause.clear();
}

}  // namespace tarvelo
