/*
 * Checks how WaitMilliseconds turns a timer's deadline into the event loop's wait in milliseconds.
 * A part of a millisecond rounds up, so 10200 µs gives 11 and 300 µs gives 1 instead of a zero
 * wait that would spin. A due or overdue deadline gives 0. A disabled timer, an inactive loop or a
 * timer without an OnTimer handler gives -1, which means wait for events only. Each case reads the
 * clock once and passes that same time, so the remaining time is exact.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/sdl/loop_timing.h"

namespace platform::sdl {
namespace {

using std::chrono::microseconds;
using std::chrono::milliseconds;

struct WaitCase {
  const char* name;
  bool enabled;
  bool active;
  Clock::duration untilDeadline;  // negative: overdue
  int expected;
};

class WaitMillisecondsTest : public testing::TestWithParam<WaitCase> {};

TEST_P(WaitMillisecondsTest, SleepsUntilDeadlineOrNextEvent) {
  const WaitCase& c = GetParam();
  TDXTimer timer;
  timer.OnTimer = [] {};
  timer.Enabled = c.enabled;
  const Clock::time_point now = Clock::now();
  timer.Restart(now + c.untilDeadline);
  EXPECT_EQ(WaitMilliseconds(timer, c.active, now), c.expected) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Table, WaitMillisecondsTest,
    testing::Values(WaitCase{"running, 20 ms left", true, true, milliseconds(20), 20},
                    WaitCase{"a fraction of a ms rounds up, no spinning", true, true,
                             microseconds(10200), 11},
                    WaitCase{"just under a ms still sleeps", true, true, microseconds(300), 1},
                    WaitCase{"due now", true, true, milliseconds(0), 0},
                    WaitCase{"overdue", true, true, -milliseconds(50), 0},
                    WaitCase{"paused: wait for events only", false, true, milliseconds(5), -1},
                    WaitCase{"inactive: wait for events only", true, false, milliseconds(5), -1}),
    [](const testing::TestParamInfo<WaitCase>& info) {
      // The descriptions hold spaces and commas, which test names cannot, so the name is just the
      // index and the description appears in the failure message.
      return "Case" + std::to_string(info.index);
    });

TEST(WaitMillisecondsTest, TimerWithoutHandlerNeverWakesTheLoop) {
  TDXTimer timer;
  EXPECT_EQ(WaitMilliseconds(timer, true, Clock::now()), -1);
}

}  // namespace
}  // namespace platform::sdl
