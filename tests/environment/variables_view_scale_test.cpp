// The Variables view over an array of 400,001 elements, shown and opened
// while the program waits: each refresh lists in a few milliseconds, and the
// run's peak memory is within 16 bytes an element of the same run with the
// view hidden. A view that made a row (or a box entry) per element spent
// seconds and kilobytes on each.

#include <ctime>
#include <fstream>
#include <string>
#include "environment/debugger_fixture.h"
#include "environment/numbers.h"
#include "environment/settings.h"
#include "environment/variables_view.h"
#include "platform/desktop.h"
#include "platform/events.h"

namespace tarvelo {
namespace {

constexpr int64_t elements = 400001;

// Times and peaks mean something only in an optimised build without the
// sanitizers' own bookkeeping.
#if defined(__OPTIMIZE__) && !defined(__SANITIZE_ADDRESS__)
constexpr bool measured_build = true;
#else
constexpr bool measured_build = false;
#endif

const QString filling_program = QStringLiteral(
    "DIM a(400000)\n"
    "FOR i = 0 TO 400000\n"
    "  a(i) = i\n"
    "NEXT i\n"
    "PAUSE 1000\n");

double thread_seconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The process's peak resident memory in KiB since it was last reset, or -1.
int64_t peak_kib() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::stoll(line.substr(6));
  return -1;
}

bool reset_peak() {
  std::ofstream clear("/proc/self/clear_refs");
  clear << "5";
  clear.flush();
  return static_cast<bool>(clear);
}

class VariablesViewScaleTest : public DebuggingTest {
 protected:
  int row_starting(const QString& start) {
    for (int i = 0; i < control_item_count(control_variables_list); ++i)
      if (control_item_text(control_variables_list, i).startsWith(start)) return i;
    return -1;
  }
  bool until_waiting() {
    return run_passes_until([] { return run_state == 2 || run_state == 0; }) && run_state == 2;
  }
  // One run to its end with the view shown or hidden; its peak memory in
  // KiB.
  int64_t run_once(int shown) {
    settings_record.main.show_vars = shown;
    load(filling_program);
    if (!reset_peak()) return -1;
    menu(menu_run);
    if (!until_stopped()) return -1;
    return peak_kib();
  }
};

TEST_F(VariablesViewScaleTest, AnOpenArrayOf400001ElementsCostsAFewMillisecondsATickAndNoMemoryPerElement) {
  if (peak_kib() < 0 || !reset_peak()) GTEST_SKIP() << "no peak memory to read and reset here";
  // The first run opens the array's row while the program waits.
  load(filling_program);
  menu(menu_run);
  ASSERT_TRUE(until_waiting());
  refresh_variables_view();
  const int row = row_starting(QStringLiteral("A()\t"));
  ASSERT_GE(row, 0);
  set_control_selection(control_variables_list, row);
  post_control_event(window_main, control_variables_list, control_open_close);
  dispatch_waiting();
  ASSERT_EQ(control_item_count(control_variables_list), 2 + elements);  // A(), its elements, I
  EXPECT_EQ(control_item_text(control_variables_list, static_cast<int>(elements)),
            QStringLiteral("A(400000)\tFLOAT\t400000\t\t\tglobal"));
  if (!measured_build) GTEST_SKIP() << "the bounds hold for an optimised build without sanitizers";
  double worst = 0;
  for (int tick = 0; tick < 5; ++tick) {
    const double start = thread_seconds();
    refresh_variables_view();
    worst = std::max(worst, thread_seconds() - start);
  }
  EXPECT_LT(worst * 1000.0, 5.0);
  // The ticks of the wait listed the view too.
  const int64_t listed = variables_view_listings;
  ASSERT_TRUE(until_stopped());
  EXPECT_GE(variables_view_listings - listed, 2);

  const int64_t hidden = run_once(0);
  const int64_t shown = run_once(1);
  ASSERT_GT(hidden, 0);
  ASSERT_GT(shown, 0);
  EXPECT_LE((shown - hidden) * 1024, 16 * elements) << "hidden " << hidden << " KiB, shown " << shown << " KiB";
}

// A watch box lists every element when it is opened. An item object per
// entry (and a list over the box, widened by measuring every entry on each
// opening) took seconds and hundreds of bytes an entry; the names
// themselves (about 170 bytes an entry with their list) are nearly all
// it may hold; an item an entry made it 380.
TEST_F(VariablesViewScaleTest, AWatchBoxOpensOverAnArrayOf400001ElementsHoldingLittleMoreThanTheNames) {
  load(filling_program);
  menu(menu_run);
  ASSERT_TRUE(until_waiting());
  const int box = control_first_watch_variable;
  const bool measured = measured_build && peak_kib() >= 0 && reset_peak();
  const int64_t before = peak_kib();
  show_combo_list(box, 1);
  show_combo_list(box, 0);
  const int64_t after = peak_kib();
  // The empty choice, A(), its elements in text order, I.
  ASSERT_EQ(control_item_count(box), 3 + elements);
  const QStringList first = {QString(), QStringLiteral("A()"), QStringLiteral("A(0)"), QStringLiteral("A(1)"),
                             QStringLiteral("A(10)"), QStringLiteral("A(100)")};
  for (int i = 0; i < first.size(); ++i) EXPECT_EQ(control_item_text(box, i), first[i]) << i;
  EXPECT_EQ(control_item_text(box, static_cast<int>(2 + elements)), QStringLiteral("I"));
  if (!measured) GTEST_SKIP() << "the bound holds for an optimised build without sanitizers";
  EXPECT_LE((after - before) * 1024, 240 * elements) << "before " << before << " KiB, after " << after << " KiB";
  ASSERT_TRUE(until_stopped());
}

}  // namespace
}  // namespace tarvelo
