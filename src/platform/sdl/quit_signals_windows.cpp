#include <SDL.h>
#include <windows.h>

#include <atomic>
#include <csignal>

#include "platform/sdl/quit_signals.h"

namespace platform::sdl {
namespace {

std::atomic<int> gCaught{0};
// Set once the game has closed what it had open; the handler of a console
// closing waits for it, since the system ends the process as it returns.
HANDLE gDone = nullptr;

// Runs on a thread the system starts for it, which may push SDL's event.
BOOL WINAPI OnConsoleEvent(DWORD event) {
  const bool keys = event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT;
  int expected = 0;
  gCaught.compare_exchange_strong(expected, keys ? SIGINT : SIGTERM);
  SDL_Event e{};
  e.type = SDL_QUIT;
  SDL_PushEvent(&e);
  // The system gives a closing console 5 s (logoff and shutdown more).
  if (!keys && gDone != nullptr) ::WaitForSingleObject(gDone, 4500);
  return TRUE;
}

}  // namespace

struct QuitSignals::State {
  bool installed = false;
};

QuitSignals::QuitSignals() : state_(std::make_unique<State>()) {
  gCaught = 0;
  gDone = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
  state_->installed = ::SetConsoleCtrlHandler(OnConsoleEvent, TRUE) != 0;
}

QuitSignals::~QuitSignals() {
  if (state_->installed) ::SetConsoleCtrlHandler(OnConsoleEvent, FALSE);
  if (gDone != nullptr) ::SetEvent(gDone);
}

int QuitSignals::Caught() { return gCaught; }

}  // namespace platform::sdl
