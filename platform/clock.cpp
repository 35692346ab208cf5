// The monotonic millisecond clock, replaceable by a virtual one for tests.

#include "platform/clock.h"
#include <chrono>
#include <ctime>
#include <QDateTime>
#include <QThread>

namespace tarvelo {

static bool virtual_clock = false;
static int64_t virtual_now = 0;
// Where the virtual clock started, on both of its dials.
static int64_t virtual_start_ms = 0;
static int64_t virtual_start_local = 0;
static int64_t virtual_zone_offset = 0;

// Read straight from the monotonic clock rather than through a timer
// object: TIMER and every deadline ask for it.
static const std::chrono::steady_clock::time_point clock_start = std::chrono::steady_clock::now();

int64_t milliseconds_now() {
  if (virtual_clock) return virtual_now;
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - clock_start).count();
}

int64_t coarse_milliseconds_now() {
  if (virtual_clock) return virtual_now;
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
  return static_cast<int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

void sleep_milliseconds(int64_t ms) {
  if (ms <= 0) return;
  if (virtual_clock) {
    virtual_now += ms;
    return;
  }
  QThread::msleep(static_cast<unsigned long>(ms));
}

static int64_t real_local_seconds() {
  QDateTime now = QDateTime::currentDateTime();
  return now.toSecsSinceEpoch() + now.offsetFromUtc();
}

void use_virtual_clock(int64_t start_ms) {
  virtual_start_local = real_local_seconds();
  virtual_zone_offset = QDateTime::currentDateTime().offsetFromUtc();
  virtual_clock = true;
  virtual_now = start_ms;
  virtual_start_ms = start_ms;
}

void use_real_clock() { virtual_clock = false; }
void advance_virtual_clock(int64_t ms) { virtual_now += ms; }
bool virtual_clock_in_use() { return virtual_clock; }

int64_t local_seconds_now() {
  if (!virtual_clock) return real_local_seconds();
  int64_t moved = virtual_now - virtual_start_ms;
  return virtual_start_local + (moved >= 0 ? moved / 1000 : -((999 - moved) / 1000));
}

int64_t local_zone_offset_seconds() {
  if (virtual_clock) return virtual_zone_offset;
  return QDateTime::currentDateTime().offsetFromUtc();
}

}  // namespace tarvelo
