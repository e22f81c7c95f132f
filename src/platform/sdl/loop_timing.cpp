/*
 * Turns the frame timer's next deadline into a sleep for the message loop: -1 when no timer runs,
 * 0 when overdue, otherwise milliseconds rounded up.
 */
#include "platform/sdl/loop_timing.h"

#include <algorithm>

namespace platform::sdl {

int WaitMilliseconds(const TDXTimer& timer, bool active, Clock::time_point now) {
  if (!active || !timer.Enabled || !timer.OnTimer) return -1;
  const auto left = timer.NextDeadline() - now;
  if (left <= Clock::duration::zero()) return 0;
  const auto ms = std::chrono::ceil<std::chrono::milliseconds>(left).count();
  // Capped at 2^30 ms, so the long long count fits in an int.
  return static_cast<int>(std::min<long long>(ms, 1 << 30));
}

}  // namespace platform::sdl
