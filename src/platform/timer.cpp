#include "platform/timer.h"

namespace platform {

bool TDXTimer::Fire(Clock::time_point now) {
  if (inside_ || !Due(now)) return false;
  const auto interval = std::chrono::milliseconds(Interval);
  next_ += interval;
  // Lagging more than one interval behind: drop the missed ticks.
  if (next_ <= now) next_ = now + interval;
  inside_ = true;
  struct Reset {
    bool& flag;
    ~Reset() { flag = false; }
  } reset{inside_};
  OnTimer();
  return true;
}

}  // namespace platform
