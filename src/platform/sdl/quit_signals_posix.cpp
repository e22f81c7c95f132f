/*
 * The handler records the first signal and writes one byte to a pipe; a watcher thread blocked on
 * its read end turns each byte into a pushed SDL_QUIT, so no SDL call runs inside the handler. The
 * destructor restores the old handlers, closes the write end so the thread's read returns 0, joins
 * it, then closes the read end.
 */
#include "platform/sdl/quit_signals.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <thread>

namespace platform::sdl {
namespace {

constexpr int kSignals[] = {SIGINT, SIGTERM};
volatile std::sig_atomic_t gCaught = 0;
volatile std::sig_atomic_t gWakeFd = -1;

void OnSignal(int sig) {
  const int saved = errno;
  if (gCaught == 0) gCaught = sig;
  const unsigned char byte = 1;
  // Only write is called, and errno is put back, so the interrupted code sees no change.
  if (gWakeFd >= 0) (void)!::write(gWakeFd, &byte, 1);
  errno = saved;
}

}  // namespace

struct QuitSignals::State {
  struct sigaction previous_[2];
  bool installed_[2] = {false, false};
  int pipe_[2] = {-1, -1};
  std::thread watcher_;
};

QuitSignals::QuitSignals() : state_(std::make_unique<State>()) {
  auto& [previous_, installed_, pipe_, watcher_] = *state_;
  gCaught = 0;
  if (::pipe2(pipe_, O_CLOEXEC) != 0) return;
  gWakeFd = pipe_[1];
  const int readEnd = pipe_[0];
  watcher_ = std::thread([readEnd] {
    unsigned char byte = 0;
    for (;;) {
      const ssize_t n = ::read(readEnd, &byte, 1);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return;  // closed: the backend is going
      SDL_Event e{};
      e.type = SDL_QUIT;
      SDL_PushEvent(&e);
    }
  });
  for (int i = 0; i < 2; ++i) {
    if (::sigaction(kSignals[i], nullptr, &previous_[i]) != 0) continue;
    // sa_handler is read only when SA_SIGINFO is clear, since with it set the union holds
    // sa_sigaction instead.
    if ((previous_[i].sa_flags & SA_SIGINFO) == 0 && previous_[i].sa_handler == SIG_IGN) continue;
    struct sigaction ours {};
    ours.sa_handler = OnSignal;
    sigemptyset(&ours.sa_mask);
    installed_[i] = ::sigaction(kSignals[i], &ours, nullptr) == 0;
  }
}

QuitSignals::~QuitSignals() {
  auto& [previous_, installed_, pipe_, watcher_] = *state_;
  for (int i = 0; i < 2; ++i) {
    if (installed_[i]) ::sigaction(kSignals[i], &previous_[i], nullptr);
  }
  // Cleared before the close so a late signal writes nowhere rather than into a closed descriptor.
  gWakeFd = -1;
  if (pipe_[1] >= 0) ::close(pipe_[1]);
  if (watcher_.joinable()) watcher_.join();
  if (pipe_[0] >= 0) ::close(pipe_[0]);
}

int QuitSignals::Caught() { return gCaught; }

}  // namespace platform::sdl
