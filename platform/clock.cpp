// The monotonic millisecond clock, replaceable by a virtual one for tests.

#include "platform/clock.h"
#include <QElapsedTimer>
#include <QThread>

namespace tarvelo {

static bool virtual_clock = false;
static int64_t virtual_now = 0;

static QElapsedTimer& real_timer() {
  static QElapsedTimer timer = [] {
    QElapsedTimer t;
    t.start();
    return t;
  }();
  return timer;
}

int64_t milliseconds_now() { return virtual_clock ? virtual_now : real_timer().elapsed(); }

void sleep_milliseconds(int64_t ms) {
  if (ms <= 0) return;
  if (virtual_clock) {
    virtual_now += ms;
    return;
  }
  QThread::msleep(static_cast<unsigned long>(ms));
}

void use_virtual_clock(int64_t start_ms) {
  virtual_clock = true;
  virtual_now = start_ms;
}

void use_real_clock() { virtual_clock = false; }
void advance_virtual_clock(int64_t ms) { virtual_now += ms; }
bool virtual_clock_in_use() { return virtual_clock; }

}  // namespace tarvelo
