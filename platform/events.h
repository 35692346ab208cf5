#pragma once
#include <cstdint>
#include <deque>
#include <QString>

namespace tarvelo {

// The one queue of window events. Every Qt signal the desktop layer listens
// to only appends a record here; the environment takes them one at a time.
enum EventKind {
  event_none = 0,
  event_control,
  event_menu,
  event_activate,
  event_drop,
  event_timer,
  event_close,
  event_move,
  event_size,
};

// What happened to a control (event_control).
enum ControlEventType {
  control_change = 0,
  control_double_click,
  control_right_click,
  control_focus,
  control_lost_focus,
  control_mouse_move,
  control_mouse_leave,
  control_left_down,
  control_left_up,
  control_right_down,
  control_right_up,
  control_margin_click,  // x: line, y: margin
  control_char_added,    // x: the character
  control_navigate,      // a page view's link or typed address, in text
  control_open_close,    // a row list's selected row: its opener clicked, or Right / Left on it
};

struct EventRecord {
  int kind = event_none;
  int window = -1;
  int control = -1;
  int type = 0;
  int menu_id = 0;
  int timer = 0;
  int x = 0;
  int y = 0;
  QString text;  // dropped paths, one per line (LF); a navigation's address
};

extern std::deque<EventRecord> event_queue;

// Appends an event; a timer event is dropped while one for the same window
// and timer is still waiting.
void post_event(const EventRecord& event);
void post_menu_event(int window, int menu_id);
void post_control_event(int window, int control, int type);

// Waits for the next event, pumping Qt meanwhile. timeout_ms < 0 waits
// without a limit, 0 only takes what Qt has already delivered. False when
// the wait ended with no event.
bool wait_event(int64_t timeout_ms, EventRecord& out);
// The serial jobs' take: delivers what Qt has waiting, then takes one event
// if there is one; never waits.
bool take_event_without_waiting(EventRecord& out);
// Delivers what Qt has waiting (stale drawing and batched lines first),
// never waiting.
void deliver_desktop_events();
// Takes the first waiting event accept() takes, leaving the others where
// they are in the queue.
bool take_event_if(bool (*accept)(const EventRecord&), EventRecord& out);

// How many times wait_event blocked in Qt (tests use it to see the idle loop
// sleep rather than spin).
extern int64_t event_wait_blocks;

void reset_events();

}  // namespace tarvelo
