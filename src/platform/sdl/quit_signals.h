#pragma once

#include <csignal>
#include <thread>

namespace platform::sdl {

// SIGINT and SIGTERM while it lives: each becomes an SDL_QUIT pushed from a
// thread of its own, which wakes an event loop asleep in SDL_WaitEvent (a
// flag set by a handler would wait for the next event), and Caught()
// names the signal. Signals ignored when the program started (SIGINT of a
// background job) stay ignored. Needs SDL's events; SDL's own handlers
// must be off (SDL_HINT_NO_SIGNAL_HANDLERS).
class QuitSignals {
 public:
  QuitSignals();
  ~QuitSignals();
  QuitSignals(const QuitSignals&) = delete;
  QuitSignals& operator=(const QuitSignals&) = delete;

  // The first signal caught, or 0.
  static int Caught();

 private:
  struct sigaction previous_[2];
  bool installed_[2] = {false, false};
  int pipe_[2] = {-1, -1};
  std::thread watcher_;
};

}  // namespace platform::sdl
