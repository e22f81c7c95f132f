#pragma once

#include <memory>

namespace platform::sdl {

// The system's requests to end the program at once, while it lives: on
// Linux SIGINT and SIGTERM, on Windows Ctrl+C, Ctrl+Break and the closing
// of the console, logging off or shutting down. Each becomes an SDL_QUIT
// pushed from a thread of its own, which wakes an event loop asleep in
// SDL_WaitEvent (a flag set by a handler would wait for the next event),
// and Caught() names the request as a signal number (Windows: SIGINT for
// the keys, SIGTERM for the rest). Signals ignored when the program
// started (SIGINT of a background job) stay ignored. Needs SDL's events;
// SDL's own handlers must be off (SDL_HINT_NO_SIGNAL_HANDLERS).
class QuitSignals {
 public:
  QuitSignals();
  ~QuitSignals();
  QuitSignals(const QuitSignals&) = delete;
  QuitSignals& operator=(const QuitSignals&) = delete;

  // The first signal caught, or 0.
  static int Caught();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace platform::sdl
