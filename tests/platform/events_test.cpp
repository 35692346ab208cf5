/*
 * Exercises the event queue from both ends: records are posted directly, by a Qt single-shot timer
 * or by a window's own timer, then taken out by waiting. The first argument of wait_event picks
 * the kind of wait: 0 polls, a positive number is a limit in milliseconds, and -1 blocks until an
 * event comes. All posts share one queue, so a test that counts its entries must account for
 * everything posted and taken before.
 */
#include <QElapsedTimer>
#include <QTimer>
#include "platform/desktop_fixture.h"

namespace tarvelo {
namespace {

class EventQueueTest : public DesktopTest {};

// Builds the record by hand, so coalescing can be tested without a window or a running timer.
EventRecord timer_event(int window, int timer) {
  EventRecord event;
  event.kind = event_timer;
  event.window = window;
  event.timer = timer;
  return event;
}

TEST_F(EventQueueTest, TimerEventsAreCoalescedPerWindowAndTimer) {
  post_event(timer_event(0, 1));
  post_event(timer_event(0, 1));
  post_event(timer_event(0, 2));
  post_event(timer_event(3, 1));
  post_menu_event(0, 107);
  post_event(timer_event(0, 1));
  // Six posts leave four entries: two of them repeat window 0, timer 1. The last repeat is caught
  // although other events were queued in between.
  ASSERT_EQ(event_queue.size(), 4u);
  EventRecord first;
  ASSERT_TRUE(wait_event(0, first));
  EXPECT_EQ(first.kind, event_timer);
  // Once taken, the timer may queue again.
  post_event(timer_event(0, 1));
  EXPECT_EQ(event_queue.size(), 4u);
}

TEST_F(EventQueueTest, EventsComeOutInTheOrderPosted) {
  post_menu_event(0, 100);
  post_control_event(1, 23, control_change);
  post_menu_event(2, 104);
  std::vector<EventRecord> events = delivered_events();
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].menu_id, 100);
  EXPECT_EQ(events[1].control, 23);
  EXPECT_EQ(events[1].window, 1);
  EXPECT_EQ(events[2].menu_id, 104);
}

TEST_F(EventQueueTest, PollingWaitGivesNothingWhenNothingHappened) {
  EventRecord event;
  EXPECT_FALSE(wait_event(0, event));
  EXPECT_FALSE(take_event_without_waiting(event));
}

TEST_F(EventQueueTest, TimedWaitEndsAtItsLimitWithoutAnEvent) {
  QElapsedTimer clock;
  clock.start();
  EventRecord event;
  EXPECT_FALSE(wait_event(40, event));
  // The lower bound is a little under 40 because a timer may end slightly early, and the upper one
  // is wide enough for a slow machine.
  EXPECT_GE(clock.elapsed(), 35);
  EXPECT_LT(clock.elapsed(), 1000);
}

TEST_F(EventQueueTest, BlockingWaitReturnsWhenAQtSignalQueuesAnEvent) {
  // The post happens inside Qt's event processing after the wait has begun, so the wait must keep
  // Qt's events running or it would never end.
  QTimer::singleShot(30, [] { post_menu_event(0, 109); });
  EventRecord event;
  ASSERT_TRUE(wait_event(-1, event));
  EXPECT_EQ(event.kind, event_menu);
  EXPECT_EQ(event.menu_id, 109);
  EXPECT_GT(event_wait_blocks, 0);
}

TEST_F(EventQueueTest, WindowTimerQueuesTimerEventsOfItsNumber) {
  ASSERT_TRUE(create_window(0, QStringLiteral("Timers"), 200, 100, window_resizable, -1));
  start_window_timer(0, 2, 10);
  EXPECT_TRUE(window_timer_running(0, 2));
  EventRecord event;
  // The timer fires every 10 ms. The 2000 is only a cap that turns a dead timer into a failure
  // instead of a hang.
  ASSERT_TRUE(wait_event(2000, event));
  EXPECT_EQ(event.kind, event_timer);
  EXPECT_EQ(event.window, 0);
  EXPECT_EQ(event.timer, 2);
  stop_window_timer(0, 2);
  EXPECT_FALSE(window_timer_running(0, 2));
}

}  // namespace
}  // namespace tarvelo
