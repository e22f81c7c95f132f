#pragma once

#include <chrono>
#include <functional>

namespace platform {

using Clock = std::chrono::steady_clock;

// The frame timer: fired from the idle loop at most every Interval ms.
// A late tick is still one tick (no catching up); deadlines are absolute,
// so ticks do not drift while the machine keeps up.
class TDXTimer {
 public:
  bool Enabled = true;
  int Interval = 34;  // ms
  std::function<void()> OnTimer;

  // True when the timer should fire at `now`.
  bool Due(Clock::time_point now) const { return Enabled && OnTimer && now >= next_; }
  // The idle loop may sleep until this moment.
  Clock::time_point NextDeadline() const { return next_; }

  // Fires once if due, never re-entrantly. Returns whether it fired.
  bool Fire(Clock::time_point now);

  // Restarts the schedule, e.g. after being disabled for a while.
  void Restart(Clock::time_point now) { next_ = now; }

 private:
  Clock::time_point next_{};
  bool inside_ = false;
};

}  // namespace platform
