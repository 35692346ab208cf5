// The window event queue and the waits on it. Qt delivers its own events
// while we pump it; the desktop layer's signal handlers turn the ones the
// environment cares about into EventRecords here.

#include "platform/events.h"
#include "platform/desktop_internal.h"
#include "platform/drawing.h"
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

namespace tarvelo {

// Holds window events in order of arrival and hands them out one at a time. Posting only appends;
// the take and wait calls remove from the front, except take_event_if, which can take from the
// middle. When the queue is empty they let Qt run, whose handlers may post more.
std::deque<EventRecord> event_queue;
int64_t event_wait_blocks = 0;

void post_event(const EventRecord& event) {
  if (event.kind == event_timer) {
    // Keeps a slow reader from piling up ticks of one timer.
    for (const EventRecord& waiting : event_queue)
      if (waiting.kind == event_timer && waiting.window == event.window && waiting.timer == event.timer) return;
  }
  event_queue.push_back(event);
}

void post_menu_event(int window, int menu_id) {
  EventRecord event;
  event.kind = event_menu;
  event.window = window;
  event.menu_id = menu_id;
  post_event(event);
}

void post_control_event(int window, int control, int type) {
  EventRecord event;
  event.kind = event_control;
  event.window = window;
  event.control = control;
  event.type = type;
  post_event(event);
}

static bool take_front(EventRecord& out) {
  if (event_queue.empty()) return false;
  out = event_queue.front();
  event_queue.pop_front();
  return true;
}

// A single-shot timer whose only job is to wake a blocked wait at its limit.
static QTimer* wake_timer() {
  static QTimer* timer = nullptr;
  if (!timer) {
    timer = new QTimer(QCoreApplication::instance());
    timer->setSingleShot(true);
  }
  return timer;
}

void deliver_desktop_events() {
  if (!QCoreApplication::instance()) return;
  // Pending lines, rows and drawings go to the controls before Qt runs, so the repaints it
  // delivers show them.
  flush_editor_lines();
  flush_list_rows();
  paint_stale_canvases();
  QCoreApplication::processEvents(QEventLoop::AllEvents);
}

bool take_event_without_waiting(EventRecord& out) {
  if (event_queue.empty()) deliver_desktop_events();
  return take_front(out);
}

bool take_event_if(bool (*accept)(const EventRecord&), EventRecord& out) {
  for (auto event = event_queue.begin(); event != event_queue.end(); ++event) {
    if (!accept(*event)) continue;
    out = *event;
    // Erasing invalidates the deque's iterators, so the loop must end here.
    event_queue.erase(event);
    return true;
  }
  return false;
}

bool wait_event(int64_t timeout_ms, EventRecord& out) {
  // Records already waiting are taken without running Qt.
  if (!event_queue.empty()) return take_front(out);
  if (!QCoreApplication::instance()) return false;
  deliver_desktop_events();
  if (!event_queue.empty() || timeout_ms == 0) return take_front(out);
  QElapsedTimer waited;
  waited.start();
  // Qt can wake without posting a record, so the wait goes round again with only the time left: of
  // 500 ms, 120 spent leaves 380.
  while (event_queue.empty()) {
    if (timeout_ms > 0) {
      int64_t left = timeout_ms - waited.elapsed();
      if (left <= 0) break;
      wake_timer()->start(static_cast<int>(left));
    }
    ++event_wait_blocks;
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }
  // Stopped so that it can't wake a later wait.
  if (timeout_ms > 0) wake_timer()->stop();
  return take_front(out);
}

void reset_events() {
  event_queue.clear();
  event_wait_blocks = 0;
}

}  // namespace tarvelo
